// Owners for the platform's plain handles, so every kernel and drawing object the
// library creates is released exactly once.
#pragma once

#include <memory>

#include "platform/gdi/Draw.h"
#include "platform/kernel/Kernel.h"

struct GdiObjectDeleter {
    void operator()(GdiObject* object) const { DeleteObject(object); }
};
// A brush, pen or font of platform/Draw.h.
using UniqueGdiObject = std::unique_ptr<GdiObject, GdiObjectDeleter>;
