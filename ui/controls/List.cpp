/*
 * Fills the shared rows from one folder and turns pointer messages into calls of the host's
 * handlers, while painting, hit testing and scrolling are left to rows_. The Move operations walk
 * the entries the last LoadFolder collected; with no entry to go to they return 0 and leave the
 * current one alone.
 */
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
    if (!rows_.Load(rect_)) visible_ = 0;
}

void CList::Draw(DisplaySurface* frame) {
    if (!NeedsDraw()) return;
    // False means the selected row is still being scrolled into view: drawn_ then stays 0 so that
    // the next frame paints again.
    const bool settled = rows_.Paint(frame, rect_, 0);
    drawn_ = settled ? 1 : 0;
}

int CList::OnMouse(UINT message, UINT, const POINT* point) {
    if (!enabled_) return 0;
    if (message == WM_LBUTTONDBLCLK) {
        CallHandler(activateHandler_);
        return 0;
    }
    bool selectedRow = false;
    if (!rows_.OnPointer(message, *point, rect_, &selectedRow)) return 0;
    if (selectedRow) {
        CallHandler(selectHandler_);
        Invalidate();
    }
    return 1;
}

void CList::LoadFolder(const char16_t* folder, const char16_t* const* extensions) {
    rows_.Clear();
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
            // Moved out last, since the path above is built from the same string.
            entry.name = std::move(found.fileName);
            rows_.Append(std::move(entry));
        } while (FindNextFileW(find.get(), &found));
    }
    // Clear keeps the old current path; this empties it and requests a redraw, also for a folder
    // without matching files.
    rows_.SetCurrentPath(nullptr);
}

// The Move operations make an entry current by its position: with two files whose names
// differ only in letter case, a search by path would always find the first one and track
// advance would never get past it.
int CList::MoveFirst() {
    if (rows_.Count() == 0) return 0;
    rows_.MakeCurrent(0);
    return 1;
}

int CList::MoveLast() {
    if (rows_.Count() == 0) return 0;
    rows_.MakeCurrent(rows_.Count() - 1);
    return 1;
}

int CList::MoveNext() {
    if (rows_.Count() == 0) return 0;
    const int index = rows_.CurrentIndex();
    // Without a current entry (-1) this fails instead of starting at row 0, and the last row does
    // not wrap round.
    if (index < 0 || index + 1 >= rows_.Count()) return 0;
    rows_.MakeCurrent(index + 1);
    return 1;
}

int CList::MovePrev() {
    if (rows_.Count() == 0) return 0;
    const int index = rows_.CurrentIndex();
    if (index <= 0) return 0;
    rows_.MakeCurrent(index - 1);
    return 1;
}

int CList::MoveTo(int index) {
    if (index < 0 || index >= rows_.Count()) return 0;
    rows_.MakeCurrent(index);
    return 1;
}
