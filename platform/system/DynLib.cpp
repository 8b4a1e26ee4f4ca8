#include "platform/system/DynLib.h"

#include <dlfcn.h>
#include <link.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/files/Paths.h"
#include "platform/system/Errors.h"
#include "platform/text/Text.h"

// One record per library the host loader has handed out, keyed by its loader handle, so
// that every way of reaching a library (loading it again, asking which library holds an
// address) yields the same HMODULE. Records are never freed: a borrowed handle stays a
// valid pointer even after its library is gone.
struct LoadedLibrary {
    void* handle = nullptr;  // the loader's handle
    int references = 0;      // loads not yet matched by FreeLibrary
};

namespace {

class LibraryRegistry {
public:
    LoadedLibrary* RecordOf(void* handle) {
        std::unique_ptr<LoadedLibrary>& record = records_[handle];
        if (!record) {
            record = std::make_unique<LoadedLibrary>();
            record->handle = handle;
        }
        return record.get();
    }
    std::mutex& lock() { return lock_; }

private:
    std::mutex lock_;
    std::map<void*, std::unique_ptr<LoadedLibrary>> records_;
};

LibraryRegistry& Registry() {
    static LibraryRegistry* registry = new LibraryRegistry;  // lives as long as any library
    return *registry;
}

// A system path names a file; a bare name is left to the loader's search.
std::string LoaderNameOf(std::u16string_view path) {
    if (path.find(u'\\') != std::u16string_view::npos) return HostPathOf(path);
    bool ok = true;
    std::string name = Utf16ToUtf8(path, &ok);
    return ok ? name : std::string();
}

}  // namespace

HMODULE LoadLibraryW(const char16_t* path) {
    std::string name = path ? LoaderNameOf(path) : std::string();
    if (name.empty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // The loader runs the library's constructors, which may ask for modules themselves:
    // the registry is not locked while the loader works.
    // A system library asked for by its bare name (FFmpeg's, the C library) stays mapped
    // after its last FreeLibrary: such libraries keep allocations reachable only from their
    // own data, and unmapping them would strand those. Plug-ins, named by path, unload.
    const bool bareName = std::u16string_view(path).find(u'\\') == std::u16string_view::npos;
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL | (bareName ? RTLD_NODELETE : 0));
    if (!handle) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(Registry().lock());
    LoadedLibrary* record = Registry().RecordOf(handle);
    ++record->references;
    return record;
}

void* GetProcAddress(HMODULE module, const char* name) {
    if (!module || !name) {
        SetLastError(module ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return nullptr;
    }
    void* symbol = dlsym(module->handle, name);
    // The loader also searches the library's own dependencies; only the library's own
    // exports count, or every library linking a plug-in would pass for that plug-in.
    Dl_info info;
    link_map* owner = nullptr;
    link_map* self = nullptr;
    if (symbol && dladdr1(symbol, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) &&
        dlinfo(module->handle, RTLD_DI_LINKMAP, &self) == 0 && owner == self) {
        return symbol;
    }
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
}

BOOL FreeLibrary(HMODULE module) {
    if (!module) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    {
        std::lock_guard<std::mutex> guard(Registry().lock());
        if (module->references <= 0) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        --module->references;
    }
    dlclose(module->handle);
    return TRUE;
}

HMODULE ModuleOfAddress(const void* address) {
    Dl_info info;
    if (!address || !dladdr(address, &info) || !info.dli_fname) return nullptr;
    // Asking the loader for a library it already holds gives that library's handle.
    void* handle = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    if (!handle) return nullptr;
    dlclose(handle);
    std::lock_guard<std::mutex> guard(Registry().lock());
    return Registry().RecordOf(handle);
}
