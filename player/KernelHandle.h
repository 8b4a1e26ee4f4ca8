// Ownership of kernel objects: closed when the owner lets go.
#pragma once

#include <memory>

#include "platform/Kernel.h"

struct KernelHandleCloser {
    void operator()(KernelObject* object) const { CloseHandle(object); }
};
using KernelHandle = std::unique_ptr<KernelObject, KernelHandleCloser>;
