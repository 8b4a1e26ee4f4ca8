// The libraries a decoder object loads for itself: FFmpeg's format, codec, utility and
// resampling libraries and the C library's iconv, with their entry points.
#pragma once

#include <memory>

#include "platform/system/DynLib.h"
#include "plugin/AvApi.h"

struct ModuleRelease {
    void operator()(LoadedLibrary* module) const { FreeLibrary(module); }
};
using ModulePtr = std::unique_ptr<LoadedLibrary, ModuleRelease>;

// The file name a library is loaded by: the soname of the build the plug-in was made for.
ModulePtr LoadLibraryByName(const char* fileName);

class CAvLibraries {
public:
    // Null when a library or one of its entry points is missing (what did load is released).
    static std::unique_ptr<CAvLibraries> Load();

    const AvApi& api() const { return api_; }

private:
    CAvLibraries() = default;
    bool LoadAll();

    // Released in reverse order of loading.
    ModulePtr codec_;
    ModulePtr format_;
    ModulePtr util_;
    ModulePtr resample_;
    ModulePtr libc_;
    AvApi api_;
};

// Sonames of the FFmpeg the plug-in was built against.
#define C2_STRINGIFY_(x) #x
#define C2_STRINGIFY(x) C2_STRINGIFY_(x)
#define C2_AVCODEC_LIBRARY "libavcodec.so." C2_STRINGIFY(LIBAVCODEC_VERSION_MAJOR)
#define C2_AVFORMAT_LIBRARY "libavformat.so." C2_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR)
#define C2_AVUTIL_LIBRARY "libavutil.so." C2_STRINGIFY(LIBAVUTIL_VERSION_MAJOR)
#define C2_SWRESAMPLE_LIBRARY "libswresample.so." C2_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR)
