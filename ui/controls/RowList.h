// The scrolling rows that the file list and the folder tree share: layout, drawing,
// drag scrolling, taps that select a row, the selected row and the current entry.
//
// Rows are rh + 2 pixels apart, rh being the height of one character of the font plus 2.
// Dragging scrolls one row per 17 pixels; a release within 4 pixels of the press is a tap.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Lattice2.h"
#include "platform/gdi/Display.h"
#include "ui/controls/KeyedSurface.h"
#include "ui/shell/OwnedHandles.h"
#include "ui/shell/SkinValues.h"

class CApplication;

struct RowEntry {
    std::u16string name;  // the text shown
    std::u16string path;  // full path
    int32_t depth = 0;    // indentation level (tree only)
    uint32_t hash = 0;    // PathHash (path)
};

// Entries are found by this hash of their path: ASCII capitals folded to lower case,
// h = h * 131 + c with 32-bit wrap-around, bit 31 cleared.
uint32_t PathHash(std::u16string_view path);

class RowList {
public:
    static constexpr int kDragStep = 17;  // pixels of drag per scrolled row
    static constexpr int kTapSlop = 5;    // vertical movement that is no longer a tap

    RowList(CApplication* application, CControl* ownerControl) : app_(application), owner_(ownerControl) {}

    // Reads the skin attributes of the current element and lays out a control of
    // controlRect's size; false when its surface cannot be made.
    bool Load(const RECT& controlRect);

    // Paints the rows into the frame at controlRect; each depth level moves a row's text
    // indent pixels right. False while the selected row is cut off at the bottom: the list
    // has then scrolled one row further and wants to be drawn again on the next frame.
    bool Paint(DisplaySurface* frame, const RECT& controlRect, int32_t indent);

    // Routes a press, drag or release on the rows: false for any other message. A release
    // that was a tap on another row selects it and sets *selectedRow.
    bool OnPointer(UINT message, const POINT& point, const RECT& controlRect, bool* selectedRow);

    // Removes every entry and the selection.
    void Clear();
    void Append(RowEntry entry);
    int Count() const { return static_cast<int>(entries_.size()); }
    const RowEntry& Entry(int index) const { return entries_[static_cast<size_t>(index)]; }

    // The entry whose path equals path exactly, else the first that equals it without
    // regard to case; -1 when none.
    int FindEntry(std::u16string_view path) const;
    // Makes the entry with that path current (its own letter case is kept); null or an
    // unknown path leaves no current entry. 1 found, 0 not.
    int SetCurrentPath(const char16_t* path);
    // Makes the entry at index current by its position, so that of two paths differing
    // only in letter case (possible on Linux) each can be reached.
    void MakeCurrent(int index);
    const char16_t* CurrentPath() const { return currentPath_.c_str(); }
    int CurrentIndex() const { return current_; }
    const char16_t* SelectedPath() const;
    int ScrollToCurrent();

    int Top() const { return top_; }
    int Selected() const { return selected_; }
    int RowHeight() const { return rowHeight_; }
    int RowsPerPage() const { return rowsPerPage_; }
    const RECT& TextArea() const { return textArea_; }

private:
    void Press(const POINT& point);
    void Drag(const POINT& point);
    // True when a tap selected another row.
    bool Release(const POINT& point, const RECT& controlRect);
    void PaintThumb();
    // Draws the visible rows; true when the selected row did not fit.
    bool PaintRows(HDC dc, int32_t indent);

    CApplication* app_;
    CControl* owner_;       // marked for redraw on every change
    KeyedSurface surface_;  // with the clear brush
    UniqueGdiObject font_;
    ImageRef scrollThumb_;
    COLORREF textColor_ = 0;
    COLORREF currentColor_ = 0;
    RECT thumbColumn_{};
    RECT textArea_{};
    RECT track_{};
    std::vector<RowEntry> entries_;
    std::u16string currentPath_;
    int32_t current_ = -1;  // index of the current entry, kept with currentPath
    UniqueGdiObject framePen_;
    int32_t scrollMin_ = 0;
    int32_t scrollMax_ = 0;
    int32_t top_ = 0;
    int32_t held_ = 0;
    int32_t pressX_ = 0;
    int32_t lastY_ = 0;
    int32_t dragged_ = 0;
    int32_t rowHeight_ = 2;
    int32_t selected_ = -1;
    int32_t rowsPerPage_ = 0;
};
