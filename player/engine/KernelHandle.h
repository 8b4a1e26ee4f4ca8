// Ownership of kernel objects (closed when the owner lets go) and reading interlocked flags.
#pragma once

#include <memory>

#include "platform/kernel/Kernel.h"

struct KernelHandleCloser {
    void operator()(KernelObject* object) const { CloseHandle(object); }
};
using KernelHandle = std::unique_ptr<KernelObject, KernelHandleCloser>;

// Reads a flag raised with InterlockedIncrement by another thread.
inline LONG InterlockedRead(const LONG volatile* value) {
    return __atomic_load_n(value, __ATOMIC_ACQUIRE);
}
