#include "ui/controls/Tree.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files/Files.h"
#include "platform/files/Paths.h"

namespace {

constexpr char16_t kRootName[] = u"[根目录]";

struct Folder {
    std::u16string name;
    std::u16string path;
    int32_t depth = 0;
};

// The folders directly inside path, in the enumeration's order. hadAny tells whether the
// enumeration yielded anything at all, files included.
std::vector<Folder> SubfoldersOf(const std::u16string& path, int32_t depth, bool* hadAny) {
    std::vector<Folder> folders;
    FindData found;
    FindHandle find = FindFirstFileW(JoinPath(path, u"*.*").c_str(), &found);
    if (hadAny) *hadAny = static_cast<bool>(find);
    if (!find) return folders;
    do {
        if (!(found.attributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        std::u16string child = JoinPath(path, found.fileName);
        folders.push_back({std::move(found.fileName), std::move(child), depth});
    } while (FindNextFileW(find.get(), &found));
    return folders;
}

using FolderIdentity = std::pair<uint64_t, uint64_t>;

}  // namespace

void CTree::Load() {
    CControlBase::Load();
    if (!rows_.Load(rect_)) {
        visible_ = 0;
        return;
    }
    indent_ = ParseSkinInt(Attribute(u"Indent"));
}

void CTree::Draw(DisplaySurface* frame) {
    if (!NeedsDraw()) return;
    const bool settled = rows_.Paint(frame, rect_, indent_);
    drawn_ = settled ? 1 : 0;
}

int CTree::OnMouse(UINT message, UINT, const POINT* point) {
    if (!enabled_) return 0;
    bool selectedRow = false;
    if (!rows_.OnPointer(message, *point, rect_, &selectedRow)) return 0;
    if (selectedRow) {
        CallHandler(selectHandler_);
        Invalidate();
    }
    return 1;
}

void CTree::SetRootPath(const char16_t* root) {
    rows_.Clear();
    const std::u16string rootPath = root ? root : u"";
    AppendSubfolders(rootPath);
    // Also after an empty result, so no row of an earlier root stays on the screen.
    rows_.SetCurrentPath(nullptr);
}

// Pre-order without recursion, so a deep card cannot exhaust the stack. A symbolic link
// may lead to a folder listed elsewhere too (it is then listed again, under each name), or
// back into one of its own ancestors: that loop has no end, so such a folder is left out.
// A link to a large tree (the whole file system) is cut at kMaxRows rows.
void CTree::AppendSubfolders(const std::u16string& root) {
    bool hadAny = false;
    std::vector<Folder> pending = SubfoldersOf(root, 1, &hadAny);
    if (!hadAny) return;
    rows_.Append({kRootName, root, 0, PathHash(root)});

    // The identities of the folders from the root down to the parent of the next folder:
    // pre-order visits a folder right after its ancestors' earlier subtrees, so entry d
    // is always its ancestor at depth d.
    std::vector<FolderIdentity> ancestors;
    FolderIdentity identity;
    const bool rootKnown = GetFileIdentity(root.c_str(), &identity.first, &identity.second);
    ancestors.push_back(rootKnown ? identity : FolderIdentity{});

    std::reverse(pending.begin(), pending.end());
    while (!pending.empty() && rows_.Count() < kMaxRows) {
        Folder folder = std::move(pending.back());
        pending.pop_back();
        ancestors.resize(static_cast<size_t>(folder.depth));
        // A folder whose identity cannot be read is listed but not entered: without it a
        // loop could not be told.
        const bool known = GetFileIdentity(folder.path.c_str(), &identity.first, &identity.second);
        if (known && std::find(ancestors.begin(), ancestors.end(), identity) != ancestors.end()) continue;

        std::vector<Folder> children;
        if (known) {
            children = SubfoldersOf(folder.path, folder.depth + 1, nullptr);
            ancestors.push_back(identity);
        }
        const uint32_t hash = PathHash(folder.path);
        rows_.Append({std::move(folder.name), std::move(folder.path), folder.depth, hash});
        pending.insert(pending.end(), std::make_move_iterator(children.rbegin()),
                       std::make_move_iterator(children.rend()));
    }
}
