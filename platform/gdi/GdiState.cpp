/*
 * Keeps brushes, pens, fonts and drawing contexts in two handle tables, each guarded by its own
 * mutex. A context stores the handles of its selected objects, not pointers, so a deleted object
 * is noticed at the next lookup instead of being followed. Select puts an object into a context,
 * and ReadState later resolves the handles into plain values for one drawing call. No method holds
 * both mutexes at once, so there is no lock order to keep.
 */
#include "platform/gdi/GdiState.h"

#include "platform/gdi/DeviceContext.h"

namespace platform {

namespace {

// The handle is the table's number in pointer form and must not be dereferenced: the first object
// added, in slot 0 with generation 1, gets 0x100001.
HGDIOBJ ToHandle(uintptr_t value) {
    return reinterpret_cast<HGDIOBJ>(value);
}
uintptr_t FromHandle(const void* handle) {
    return reinterpret_cast<uintptr_t>(handle);
}

}  // namespace

GdiState& GdiState::Instance() {
    static GdiState state;
    return state;
}

GdiState::GdiState() {
    // Runs without the table's lock, since no other thread can reach the object until the static
    // in Instance is initialised.
    auto stock = [this](int which, GdiObjectData data) {
        data.stock = true;
        stock_[which] = ToHandle(objects_.Add(std::move(data)));
    };
    stock(WHITE_BRUSH, GdiObjectData::Brush(0xFFFFFF));
    stock(BLACK_BRUSH, GdiObjectData::Brush(0x000000));
    stock(NULL_BRUSH, GdiObjectData::Brush(0, true));
    stock(WHITE_PEN, GdiObjectData::Pen(0xFFFFFF, 1));
    stock(BLACK_PEN, GdiObjectData::Pen(0x000000, 1));
    stock(NULL_PEN, GdiObjectData::Pen(0, 1, true));
    stock(SYSTEM_FONT, GdiObjectData::Font(nullptr));  // the default font when used
}

HGDIOBJ GdiState::AddObject(GdiObjectData data) {
    std::lock_guard<std::mutex> lock(objects_.Mutex());
    return ToHandle(objects_.Add(std::move(data)));
}

BOOL GdiState::DeleteObject(HGDIOBJ object) {
    std::shared_ptr<FontInstance> released;  // dropped after the lock
    std::lock_guard<std::mutex> lock(objects_.Mutex());
    GdiObjectData* data = objects_.Find(FromHandle(object));
    if (data == nullptr) return FALSE;
    if (data->stock) return TRUE;
    // Taken out first, because Remove destroys the stored value under the lock and would drop the
    // font reference there.
    released = std::move(data->font);
    objects_.Remove(FromHandle(object));
    return TRUE;
}

HGDIOBJ GdiState::Stock(int which) {
    // Numbers in range that the constructor did not fill give null as well.
    if (which < 0 || which > SYSTEM_FONT) return nullptr;
    return stock_[which];
}

bool GdiState::ObjectColor(HGDIOBJ object, GdiKind kind, uint16_t* color) {
    std::lock_guard<std::mutex> lock(objects_.Mutex());
    GdiObjectData* data = objects_.Find(FromHandle(object));
    if (data == nullptr || data->kind != kind || data->empty) return false;
    *color = Rgb565FromColorRef(data->color);
    return true;
}

// Returns the handle that was selected before, or null if the object or the context is unknown.
HGDIOBJ GdiState::Select(HDC dc, HGDIOBJ object) {
    GdiKind kind;
    {
        std::lock_guard<std::mutex> lock(objects_.Mutex());
        GdiObjectData* data = objects_.Find(FromHandle(object));
        if (data == nullptr) return nullptr;
        kind = data->kind;
    }
    HGDIOBJ previous = nullptr;
    const bool known = WithContext(dc, [&](DeviceContextData& context) {
        HGDIOBJ* slot = kind == GdiKind::Brush ? &context.brush
                        : kind == GdiKind::Pen ? &context.pen
                                               : &context.font;
        previous = *slot;
        *slot = object;
    });
    return known ? previous : nullptr;
}

HDC GdiState::OpenContext(DisplaySurface* surface) {
    std::lock_guard<std::mutex> lock(contexts_.Mutex());
    DeviceContextData data{surface, stock_[WHITE_BRUSH], stock_[BLACK_PEN], stock_[SYSTEM_FONT]};
    return reinterpret_cast<HDC>(contexts_.Add(data));
}

void GdiState::CloseContext(HDC dc) {
    std::lock_guard<std::mutex> lock(contexts_.Mutex());
    contexts_.Remove(reinterpret_cast<uintptr_t>(dc));
}

// Fields for a missing, deleted or null object are left as they were, so state should arrive
// freshly constructed.
bool GdiState::ReadState(HDC dc, DrawState* state) {
    DeviceContextData context{};
    if (!WithContext(dc, [&](DeviceContextData& data) { context = data; })) return false;
    state->surface = context.surface;
    state->textColor = Rgb565FromColorRef(context.textColor);
    state->bkColor = Rgb565FromColorRef(context.bkColor);
    state->opaque = context.bkMode != TRANSPARENT;
    std::lock_guard<std::mutex> lock(objects_.Mutex());
    if (GdiObjectData* brush = objects_.Find(FromHandle(context.brush));
        brush && brush->kind == GdiKind::Brush && !brush->empty) {
        state->hasBrush = true;
        state->brush = Rgb565FromColorRef(brush->color);
    }
    if (GdiObjectData* pen = objects_.Find(FromHandle(context.pen));
        pen && pen->kind == GdiKind::Pen && !pen->empty) {
        state->hasPen = true;
        state->pen = Rgb565FromColorRef(pen->color);
        state->penWidth = pen->width;
    }
    if (GdiObjectData* font = objects_.Find(FromHandle(context.font)); font && font->kind == GdiKind::Font) {
        // The shared reference keeps the font alive for the caller even if its object is deleted
        // meanwhile.
        state->font = font->font;
    }
    return true;
}

HDC OpenSurfaceContext(DisplaySurface* surface) {
    return GdiState::Instance().OpenContext(surface);
}

void CloseSurfaceContext(HDC dc) {
    GdiState::Instance().CloseContext(dc);
}

}  // namespace platform
