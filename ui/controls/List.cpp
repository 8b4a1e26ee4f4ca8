#include "ui/controls/List.h"

#include <string>
#include <string_view>

#include "platform/files/Files.h"
#include "platform/files/Paths.h"
#include "platform/text/Text.h"

namespace {

// extensions: null (every file) or an array ended by a null pointer.
bool HasListedExtension(std::u16string_view name, const char16_t* const* extensions) {
    if (!extensions) return true;
    const std::u16string extension = ExtensionOf(name);
    for (const char16_t* const* wanted = extensions; *wanted; ++wanted) {
        if (WideCompareNoCase(extension, *wanted) == 0) return true;
    }
    return false;
}

}  // namespace

void CList::Load() {
    CControlBase::Load();
    if (!rows.Load(rect)) visible = 0;
}

void CList::Draw(DisplaySurface* frame) {
    if (!NeedsDraw()) return;
    const bool settled = rows.Paint(frame, rect, 0);
    drawn = settled ? 1 : 0;
}

int CList::OnMouse(UINT message, UINT, const POINT* point) {
    if (!enabled) return 0;
    if (message == WM_LBUTTONDBLCLK) {
        CallHandler(activateHandler);
        return 0;
    }
    bool selectedRow = false;
    if (!rows.OnPointer(message, *point, rect, &selectedRow)) return 0;
    if (selectedRow) {
        CallHandler(selectHandler);
        Invalidate();
    }
    return 1;
}

void CList::LoadFolder(const char16_t* folder, const char16_t* const* extensions) {
    rows.Clear();
    const std::u16string base = folder ? folder : u"";
    FindData found;
    FindHandle find = FindFirstFileW(JoinPath(base, u"*.*").c_str(), &found);
    if (find) {
        do {
            if (found.attributes & FILE_ATTRIBUTE_DIRECTORY) continue;
            if (!HasListedExtension(found.fileName, extensions)) continue;
            RowEntry entry;
            entry.path = JoinPath(base, found.fileName);
            entry.hash = PathHash(entry.path);
            entry.name = std::move(found.fileName);
            rows.Append(std::move(entry));
        } while (FindNextFileW(find.get(), &found));
    }
    rows.SetCurrentPath(nullptr);
}

// The Move operations make an entry current by its position: with two files whose names
// differ only in letter case, a search by path would always find the first one and track
// advance would never get past it.
int CList::MoveFirst() {
    if (rows.Count() == 0) return 0;
    rows.MakeCurrent(0);
    return 1;
}

int CList::MoveLast() {
    if (rows.Count() == 0) return 0;
    rows.MakeCurrent(rows.Count() - 1);
    return 1;
}

int CList::MoveNext() {
    if (rows.Count() == 0) return 0;
    const int index = rows.CurrentIndex();
    if (index < 0 || index + 1 >= rows.Count()) return 0;
    rows.MakeCurrent(index + 1);
    return 1;
}

int CList::MovePrev() {
    if (rows.Count() == 0) return 0;
    const int index = rows.CurrentIndex();
    if (index <= 0) return 0;
    rows.MakeCurrent(index - 1);
    return 1;
}

int CList::MoveTo(int index) {
    if (index < 0 || index >= rows.Count()) return 0;
    rows.MakeCurrent(index);
    return 1;
}
