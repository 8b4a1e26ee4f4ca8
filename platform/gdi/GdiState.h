// The state behind GDI handles: brushes, pens, fonts and drawing contexts.
// Internal to the platform library.
#pragma once

#include <memory>

#include "platform/gdi/Display.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/FontEngine.h"
#include "platform/kernel/HandleTable.h"

namespace platform {

enum class GdiKind { Brush, Pen, Font };

struct GdiObjectData {
    GdiKind kind = GdiKind::Brush;
    bool stock = false;
    bool empty = false;  // the null brush / null pen
    COLORREF color = 0;
    int width = 1;
    std::shared_ptr<FontInstance> font;  // null: the default font

    static GdiObjectData Brush(COLORREF color, bool empty = false) {
        GdiObjectData d;
        d.kind = GdiKind::Brush;
        d.color = color;
        d.empty = empty;
        return d;
    }
    static GdiObjectData Pen(COLORREF color, int width, bool empty = false) {
        GdiObjectData d;
        d.kind = GdiKind::Pen;
        d.color = color;
        d.width = width;
        d.empty = empty;
        return d;
    }
    static GdiObjectData Font(std::shared_ptr<FontInstance> font) {
        GdiObjectData d;
        d.kind = GdiKind::Font;
        d.font = std::move(font);
        return d;
    }
};

struct DeviceContextData {
    DisplaySurface* surface;
    HGDIOBJ brush;
    HGDIOBJ pen;
    HGDIOBJ font;
    COLORREF textColor = 0x000000;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
};

// What a drawing call needs of its context, read in one go.
struct DrawState {
    DisplaySurface* surface = nullptr;
    bool hasBrush = false;
    uint16_t brush = 0;
    bool hasPen = false;
    uint16_t pen = 0;
    int penWidth = 1;
    std::shared_ptr<FontInstance> font;
    uint16_t textColor = 0;
    uint16_t bkColor = 0;
    bool opaque = true;
};

class GdiState {
public:
    static GdiState& Instance();

    HGDIOBJ AddObject(GdiObjectData data);
    BOOL DeleteObject(HGDIOBJ object);
    HGDIOBJ Stock(int which);
    HGDIOBJ Select(HDC dc, HGDIOBJ object);
    bool ObjectColor(HGDIOBJ object, GdiKind kind, uint16_t* color);

    HDC OpenContext(DisplaySurface* surface);
    void CloseContext(HDC dc);
    // Applies change to the context's data under the lock; false for an unknown context.
    template <typename F>
    bool WithContext(HDC dc, F change) {
        std::lock_guard<std::mutex> lock(contexts_.Mutex());
        DeviceContextData* data = contexts_.Find(reinterpret_cast<uintptr_t>(dc));
        if (data == nullptr) return false;
        change(*data);
        return true;
    }
    bool ReadState(HDC dc, DrawState* state);

private:
    GdiState();
    HandleTable<GdiObjectData> objects_;
    HandleTable<DeviceContextData> contexts_;
    HGDIOBJ stock_[SYSTEM_FONT + 1] = {};
};

}  // namespace platform
