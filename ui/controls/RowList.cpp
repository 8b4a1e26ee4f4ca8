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
    if (!surface.Create(app, w, h)) return false;

    CXmlDocument& document = app->Document();
    scrollThumb = ParseImageRef(document.GetAttribute(u"ScrollThumb"));
    textColor = ParseColor(document.GetAttribute(u"ColorText"));
    currentColor = ParseColor(document.GetAttribute(u"ColorHilight"));
    font = CreateSkinFont(surface.Get(), document.GetAttribute(u"Font"),
                          ParseSkinInt(document.GetAttribute(u"FontSize")));

    const int32_t tw = ClampedExtent(scrollThumb.left, scrollThumb.right);
    const int32_t th = ClampedExtent(scrollThumb.top, scrollThumb.bottom);
    thumbColumn = {w - tw, 0, w, h};
    textArea = {0, 0, SaturateToInt(int64_t{w} - tw - 2), h};
    track = {w - tw, th / 2, w, SaturateToInt(int64_t{h} - th / 2)};

    framePen.reset(CreatePen(PS_SOLID, 1, kWhite));
    rowHeight = MeasureRowHeight(surface.Get(), font.get());
    rowsPerPage = (textArea.bottom - textArea.top) / rowHeight;
    return true;
}

bool RowList::Paint(DisplaySurface* frame, const RECT& controlRect, int32_t indent) {
    // A list shown by the host although its surface could not be made has nothing to show.
    if (!surface.Get()) return true;
    scrollMax = std::max(0, SaturateToInt(int64_t{Count()} - rowsPerPage + 1));
    top = std::max(std::min(top, scrollMax), 0);

    surface.Clear();
    PaintThumb();

    bool cutOff = false;
    HDC dc = nullptr;
    if (SUCCEEDED(surface.Get()->GetDC(&dc))) {
        SetBkColor(dc, kKeyColor);
        HGDIOBJ previousFont = SelectObject(dc, font.get());
        cutOff = PaintRows(dc, indent);
        if (previousFont) SelectObject(dc, previousFont);
        surface.Get()->ReleaseDC(dc);
    }

    app->DrawBackground(frame, controlRect);
    surface.CopyTo(frame, controlRect.left, controlRect.top);
    app->GetScene().AddToRedrawList(owner);

    // Scroll the selected row in one row per frame; once the list cannot scroll further
    // the row stays as it is, instead of redrawing the same picture on every frame.
    if (cutOff && top < scrollMax) {
        ++top;
        return false;
    }
    return true;
}

void RowList::PaintThumb() {
    const int32_t tw = ClampedExtent(scrollThumb.left, scrollThumb.right);
    const int32_t th = ClampedExtent(scrollThumb.top, scrollThumb.bottom);
    int64_t y = 0;
    if (scrollMax != scrollMin) {
        const int64_t trackHeight = int64_t{track.bottom} - track.top;
        y = track.top + trackHeight * (top - scrollMin) / (int64_t{scrollMax} - scrollMin) - th / 2;
    }
    const int32_t x = thumbColumn.left;
    const RECT at{x, SaturateToInt(y), SaturateToInt(int64_t{x} + tw), SaturateToInt(y + th)};
    app->DrawImage(surface.Get(), at, scrollThumb);
}

bool RowList::PaintRows(HDC dc, int32_t indent) {
    bool selectedCutOff = false;
    const int64_t pitch = int64_t{rowHeight} + 2;
    int64_t y = textArea.top;
    // Rows before top are not drawn: start right at top, so a long list costs no more to
    // draw at its end than at its beginning.
    for (int index = top; index < Count() && y <= textArea.bottom; ++index, y += pitch) {
        const RowEntry& entry = entries[static_cast<size_t>(index)];
        const int64_t textLeft = textArea.left + int64_t{entry.depth} * indent + 1;
        RECT textRect{SaturateToInt(textLeft), SaturateToInt(y + 1),
                      SaturateToInt(int64_t{textArea.right} - 1), SaturateToInt(y + rowHeight + 1)};
        if (index == selected) {
            HGDIOBJ previousPen = SelectObject(dc, framePen.get());
            HGDIOBJ previousBrush = SelectObject(dc, surface.KeyBrush());
            Rectangle(dc, textArea.left, SaturateToInt(y), textArea.right, SaturateToInt(y + pitch));
            if (previousBrush) SelectObject(dc, previousBrush);
            if (previousPen) SelectObject(dc, previousPen);
            SetTextColor(dc, kWhite);
            if (y + pitch > textArea.bottom) selectedCutOff = true;
        } else {
            SetTextColor(dc, index == current ? currentColor : textColor);
        }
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
    held = 1;
    dragged = 0;
    pressX = point.x;
    lastY = point.y;
}

void RowList::Drag(const POINT& point) {
    if (!held) return;
    const int64_t d = int64_t{lastY} - point.y;
    if (d > kDragStep || -d > kDragStep) {
        const int64_t steps = d / kDragStep;
        lastY = SaturateToInt(lastY - steps * kDragStep);
        top = SaturateToInt(top + steps);
        dragged = 1;
        owner->Invalidate();
    }
}

bool RowList::Release(const POINT& point, const RECT& controlRect) {
    held = 0;
    if (dragged) return false;
    const int64_t moved = int64_t{point.y} - lastY;
    if (moved >= kTapSlop || -moved >= kTapSlop) return false;
    const int64_t offset = int64_t{point.y} - controlRect.top - textArea.top;
    const int32_t index = SaturateToInt(top + offset / (int64_t{rowHeight} + 2));
    if (index == selected) return false;
    selected = index;
    return true;
}

void RowList::Clear() {
    selected = -1;
    entries.clear();
    current = -1;
}

void RowList::Append(RowEntry entry) {
    entries.push_back(std::move(entry));
}

int RowList::FindEntry(std::u16string_view path) const {
    const uint32_t hash = PathHash(path);
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].hash == hash && WideCompareNoCase(entries[i].path, path) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int RowList::SetCurrentPath(const char16_t* path) {
    current = path ? FindEntry(path) : -1;
    currentPath = current >= 0 ? entries[static_cast<size_t>(current)].path : std::u16string();
    owner->Invalidate();
    return current >= 0 ? 1 : 0;
}

void RowList::MakeCurrent(int index) {
    current = index;
    currentPath = entries[static_cast<size_t>(index)].path;
    owner->Invalidate();
}

const char16_t* RowList::SelectedPath() const {
    if (selected < 0 || selected >= Count()) return nullptr;
    return entries[static_cast<size_t>(selected)].path.c_str();
}

int RowList::ScrollToCurrent() {
    const int64_t k = current >= 0 ? current : Count();
    const int64_t r = rowsPerPage;
    if (k - top >= 0 && k - top < r) return rowsPerPage;
    top = SaturateToInt(k < r ? k : k - r + 1);
    owner->Invalidate();
    return rowsPerPage;
}
