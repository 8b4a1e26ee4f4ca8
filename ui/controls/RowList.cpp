/*
 * Holds the entries with a selected and a current index, and paints the rows that fit the control.
 * Load lays out the areas and measures the font; paging, painting and hit testing all build on
 * those numbers. Dragging and ScrollToCurrent may leave top_ out of range, because Paint limits it
 * before using it. Taps move the selection, while paths or positions set the current entry, so the
 * two are independent.
 */
#include "ui/controls/RowList.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/gdi/Draw.h"
#include "platform/text/Text.h"
#include "platform/window/Window.h"
#include "ui/controls/ControlMath.h"
#include "ui/shell/Application.h"
#include "ui/shell/Scene.h"
#include "ui/shell/SkinFont.h"

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
// Rows are as high as this character of the font (plus a margin).
constexpr char16_t kMeasureText[] = u"\u963F";

// The result is at least 2, also when no drawing context can be had, so the row pitch used as a
// divisor elsewhere is never zero.
int32_t MeasureRowHeight(DisplaySurface* surface, HFONT font) {
    HDC dc = nullptr;
    if (FAILED(surface->GetDC(&dc))) return 2;
    HGDIOBJ previous = SelectObject(dc, font);
    RECT extent{0, 0, 2, 2};
    DrawTextW(dc, kMeasureText, -1, &extent, DT_CALCRECT);
    if (previous) SelectObject(dc, previous);
    surface->ReleaseDC(dc);
    return std::max<int32_t>(0, extent.bottom - extent.top) + 2;
}

}  // namespace

// "Ab" and "ab" both give 97 * 131 + 98 = 12805, so FindEntry can compare hashes first even though
// it also accepts a match in other letter case.
uint32_t PathHash(std::u16string_view path) {
    uint32_t h = 0;
    for (char16_t c : path) {
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
        h = h * 131u + c;
    }
    return h & 0x7FFFFFFFu;
}

bool RowList::Load(const RECT& controlRect) {
    const int32_t w = ClampedExtent(controlRect.left, controlRect.right);
    const int32_t h = ClampedExtent(controlRect.top, controlRect.bottom);
    // Comes first because the font and the row height below are both made with this surface.
    if (!surface_.Create(app_, w, h)) return false;

    CXmlDocument& document = app_->Document();
    scrollThumb_ = ParseImageRef(document.GetAttribute(u"ScrollThumb"));
    textColor_ = ParseColor(document.GetAttribute(u"ColorText"));
    currentColor_ = ParseColor(document.GetAttribute(u"ColorHilight"));
    font_ = CreateSkinFont(surface_.Get(), document.GetAttribute(u"Font"),
                           ParseSkinInt(document.GetAttribute(u"FontSize")));

    const int32_t tw = ClampedExtent(scrollThumb_.left, scrollThumb_.right);
    const int32_t th = ClampedExtent(scrollThumb_.top, scrollThumb_.bottom);
    // With a 200 x 100 control and a 16 x 20 thumb, the column spans x 184 to 200, the text ends
    // at 182 and the track runs from y 10 to 90. The track is shorter by half a thumb at each end
    // because it guides the thumb's centre.
    thumbColumn_ = {w - tw, 0, w, h};
    textArea_ = {0, 0, SaturateToInt(int64_t{w} - tw - 2), h};
    track_ = {w - tw, th / 2, w, SaturateToInt(int64_t{h} - th / 2)};

    framePen_.reset(CreatePen(PS_SOLID, 1, kWhite));
    rowHeight_ = MeasureRowHeight(surface_.Get(), font_.get());
    // Rows stand rowHeight + 2 apart: a page holds the rows wholly inside the text area.
    rowsPerPage_ = (textArea_.bottom - textArea_.top) / (rowHeight_ + 2);
    return true;
}

bool RowList::Paint(DisplaySurface* frame, const RECT& controlRect, int32_t indent) {
    // A list shown by the host although its surface could not be made has nothing to show.
    if (!surface_.Get()) return true;
    // 20 entries at 8 per page give 13, one more than needed to show the last row, so the end of
    // the list leaves a row's space free. A list shorter than a page gives 0.
    scrollMax_ = std::max(0, SaturateToInt(int64_t{Count()} - rowsPerPage_ + 1));
    top_ = std::max(std::min(top_, scrollMax_), 0);

    surface_.Clear();
    PaintThumb();

    bool cutOff = false;
    HDC dc = nullptr;
    if (SUCCEEDED(surface_.Get()->GetDC(&dc))) {
        SetBkColor(dc, kKeyColor);
        HGDIOBJ previousFont = SelectObject(dc, font_.get());
        cutOff = PaintRows(dc, indent);
        if (previousFont) SelectObject(dc, previousFont);
        surface_.Get()->ReleaseDC(dc);
    }

    // The background goes first: key-coloured pixels of the surface are not copied and let it show
    // through.
    app_->DrawBackground(frame, controlRect);
    surface_.CopyTo(frame, controlRect.left, controlRect.top);
    app_->GetScene().AddToRedrawList(owner_);

    // Scroll the selected row in one row per frame; once the list cannot scroll further
    // the row stays as it is, instead of redrawing the same picture on every frame.
    if (cutOff && top_ < scrollMax_) {
        ++top_;
        return false;
    }
    return true;
}

void RowList::PaintThumb() {
    const int32_t tw = ClampedExtent(scrollThumb_.left, scrollThumb_.right);
    const int32_t th = ClampedExtent(scrollThumb_.top, scrollThumb_.bottom);
    int64_t y = 0;
    // A list that cannot scroll keeps the thumb at 0 and avoids dividing by zero. Otherwise, with
    // a track from 10 to 90, a 20 pixel thumb and scrollMax_ 13, top_ 0 puts the thumb at y 0 and
    // top_ 13 at 10 + 80 - 10 = 80.
    if (scrollMax_ != scrollMin_) {
        const int64_t trackHeight = int64_t{track_.bottom} - track_.top;
        y = track_.top + trackHeight * (top_ - scrollMin_) / (int64_t{scrollMax_} - scrollMin_) - th / 2;
    }
    const int32_t x = thumbColumn_.left;
    const RECT at{x, SaturateToInt(y), SaturateToInt(int64_t{x} + tw), SaturateToInt(y + th)};
    app_->DrawImage(surface_.Get(), at, scrollThumb_);
}

bool RowList::PaintRows(HDC dc, int32_t indent) {
    bool selectedCutOff = false;
    const int64_t pitch = int64_t{rowHeight_} + 2;
    int64_t y = textArea_.top;
    // Rows before top are not drawn: start right at top, so a long list costs no more to
    // draw at its end than at its beginning.
    for (int index = top_; index < Count() && y <= textArea_.bottom; ++index, y += pitch) {
        const RowEntry& entry = entries_[static_cast<size_t>(index)];
        const int64_t textLeft = textArea_.left + int64_t{entry.depth} * indent + 1;
        RECT textRect{SaturateToInt(textLeft), SaturateToInt(y + 1),
                      SaturateToInt(int64_t{textArea_.right} - 1), SaturateToInt(y + rowHeight_ + 1)};
        if (index == selected_) {
            HGDIOBJ previousPen = SelectObject(dc, framePen_.get());
            // Rectangle also fills its inside; with the key colour there, only the white frame
            // covers the background.
            HGDIOBJ previousBrush = SelectObject(dc, surface_.KeyBrush());
            Rectangle(dc, textArea_.left, SaturateToInt(y), textArea_.right, SaturateToInt(y + pitch));
            if (previousBrush) SelectObject(dc, previousBrush);
            if (previousPen) SelectObject(dc, previousPen);
            SetTextColor(dc, kWhite);
            // Only a row the loop reaches can set this, so a selected row above top_ or far below
            // the area starts no scrolling.
            if (y + pitch > textArea_.bottom) selectedCutOff = true;
        } else {
            SetTextColor(dc, index == current_ ? currentColor_ : textColor_);
        }
        // Deep indentation can push the left edge past the right one; such a row has no room for
        // text.
        if (textRect.left < textRect.right) DrawTextW(dc, entry.name.c_str(), -1, &textRect, 0);
    }
    return selectedCutOff;
}

bool RowList::OnPointer(UINT message, const POINT& point, const RECT& controlRect, bool* selectedRow) {
    *selectedRow = false;
    switch (message) {
        case WM_LBUTTONDOWN:
            Press(point);
            return true;
        case WM_MOUSEMOVE:
            Drag(point);
            return true;
        case WM_LBUTTONUP:
            *selectedRow = Release(point, controlRect);
            return true;
        default:
            return false;
    }
}

void RowList::Press(const POINT& point) {
    held_ = 1;
    dragged_ = 0;
    pressX_ = point.x;
    // Serves both as the height a tap is measured from and as the point from which the next drag
    // step counts.
    lastY_ = point.y;
}

void RowList::Drag(const POINT& point) {
    if (!held_) return;
    const int64_t d = int64_t{lastY_} - point.y;
    // Moving from y 100 to 60 gives d = 40, so 2 steps: top_ grows by 2 and lastY_ becomes 66,
    // which keeps the remaining 6 pixels for the next move. Exactly 17 pixels do not scroll yet.
    if (d > kDragStep || -d > kDragStep) {
        const int64_t steps = d / kDragStep;
        lastY_ = SaturateToInt(lastY_ - steps * kDragStep);
        top_ = SaturateToInt(top_ + steps);
        dragged_ = 1;
        owner_->Invalidate();
    }
}

bool RowList::Release(const POINT& point, const RECT& controlRect) {
    // Cleared ahead of the early returns, so later moves without a press scroll nothing.
    held_ = 0;
    // Once a drag has scrolled, the release selects nothing, even if the pointer came back to
    // where it started.
    if (dragged_) return false;
    const int64_t moved = int64_t{point.y} - lastY_;
    if (moved >= kTapSlop || -moved >= kTapSlop) return false;
    const int64_t offset = int64_t{point.y} - controlRect.top - textArea_.top;
    // With top_ 3 and a pitch of 20, a tap 45 pixels below the top of the text area hits row 3 + 2
    // = 5.
    const int32_t index = SaturateToInt(top_ + offset / (int64_t{rowHeight_} + 2));
    if (index == selected_) return false;
    selected_ = index;
    return true;
}

// top_ is kept; the next Paint limits it to the new number of entries.
void RowList::Clear() {
    selected_ = -1;
    entries_.clear();
    current_ = -1;
}

void RowList::Append(RowEntry entry) {
    entries_.push_back(std::move(entry));
}

// Names that differ only in letter case can stand side by side on Linux: the entry with
// exactly this path wins over an earlier one that matches without regard to case.
int RowList::FindEntry(std::u16string_view path) const {
    const uint32_t hash = PathHash(path);
    int folded = -1;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].hash != hash) continue;
        if (entries_[i].path == path) return static_cast<int>(i);
        // Remembers just the first match that ignores case and searches on, as an exact one may
        // still follow.
        if (folded < 0 && WideCompareNoCase(entries_[i].path, path) == 0) folded = static_cast<int>(i);
    }
    return folded;
}

int RowList::SetCurrentPath(const char16_t* path) {
    // The lookup is finished before currentPath_ is overwritten, so path may be the pointer
    // CurrentPath returned.
    current_ = path ? FindEntry(path) : -1;
    currentPath_ = current_ >= 0 ? entries_[static_cast<size_t>(current_)].path : std::u16string();
    owner_->Invalidate();
    return current_ >= 0 ? 1 : 0;
}

// The index must lie within the entries: it is not checked here, and CList tests it before each
// call.
void RowList::MakeCurrent(int index) {
    current_ = index;
    currentPath_ = entries_[static_cast<size_t>(index)].path;
    owner_->Invalidate();
}

const char16_t* RowList::SelectedPath() const {
    // Release stores the row under a tap without comparing it with Count(), so a tap below the
    // last entry ends up here as null.
    if (selected_ < 0 || selected_ >= Count()) return nullptr;
    return entries_[static_cast<size_t>(selected_)].path.c_str();
}

int RowList::ScrollToCurrent() {
    // No current entry counts as the position after the last, which scrolls to the end of the
    // list. A row already on the page changes nothing. Otherwise, at 8 rows per page, row 12 sets
    // top_ to 5 and stands last on the page, while row 3 becomes the top row itself.
    const int64_t k = current_ >= 0 ? current_ : Count();
    const int64_t r = rowsPerPage_;
    if (k - top_ >= 0 && k - top_ < r) return rowsPerPage_;
    top_ = SaturateToInt(k < r ? k : k - r + 1);
    owner_->Invalidate();
    return rowsPerPage_;
}
