/*
 * Loads the libraries by soname and fills api_ with the addresses of their functions. Load hands
 * out either an object with every slot bound or null. The pointers in api_ stay valid only while
 * the object lives, because its module members keep the libraries loaded.
 */
#include "plugin/AvLibraries.h"

#include <gnu/lib-names.h>

#include <string>

#include "platform/text/Text.h"

ModulePtr LoadLibraryByName(const char* fileName) {
    std::u16string name = Utf8ToUtf16(fileName);
    return ModulePtr(LoadLibraryW(name.c_str()));
}

namespace {

// Looks up one entry point into its typed slot; false when the library lacks it.
template <typename Function>
bool Bind(LoadedLibrary* module, const char* name, Function& slot) {
    // The cast is unchecked: the slot's type comes from the headers, so the loaded library must
    // match them, which the major version in the FFmpeg sonames ensures.
    slot = reinterpret_cast<Function>(GetProcAddress(module, name));
    return slot != nullptr;
}

}  // namespace

std::unique_ptr<CAvLibraries> CAvLibraries::Load() {
    std::unique_ptr<CAvLibraries> libraries(new CAvLibraries);
    if (!libraries->LoadAll()) return nullptr;
    return libraries;
}

bool CAvLibraries::LoadAll() {
    // Same order as the members are declared, which is what fixes the order of release.
    codec_ = LoadLibraryByName(C2_AVCODEC_LIBRARY);
    format_ = LoadLibraryByName(C2_AVFORMAT_LIBRARY);
    util_ = LoadLibraryByName(C2_AVUTIL_LIBRARY);
    resample_ = LoadLibraryByName(C2_SWRESAMPLE_LIBRARY);
    libc_ = LoadLibraryByName(LIBC_SO);
    if (!codec_ || !format_ || !util_ || !resample_ || !libc_) return false;

    // A missing entry point fails the whole set rather than leaving a null to be called.
    bool bound = true;
// Bind stands before && so that it runs even after an earlier miss; one miss keeps bound false to
// the end.
#define C2_BIND_FROM(module) [&](const char* name, auto& slot) { bound = Bind(module, name, slot) && bound; }
    auto fromFormat = C2_BIND_FROM(format_.get());
    auto fromCodec = C2_BIND_FROM(codec_.get());
    auto fromUtil = C2_BIND_FROM(util_.get());
    auto fromResample = C2_BIND_FROM(resample_.get());
    auto fromLibc = C2_BIND_FROM(libc_.get());
#undef C2_BIND_FROM
// For example, av_read_frame becomes fromFormat("av_read_frame", api_.av_read_frame).
#define C2_BIND_FORMAT(name) fromFormat(#name, api_.name);
#define C2_BIND_CODEC(name) fromCodec(#name, api_.name);
#define C2_BIND_UTIL(name) fromUtil(#name, api_.name);
#define C2_BIND_RESAMPLE(name) fromResample(#name, api_.name);
#define C2_BIND_LIBC(name) fromLibc(#name, api_.name);
    C2_AVFORMAT_ENTRY_POINTS(C2_BIND_FORMAT)
    C2_AVCODEC_ENTRY_POINTS(C2_BIND_CODEC)
    C2_AVUTIL_ENTRY_POINTS(C2_BIND_UTIL)
    C2_SWRESAMPLE_ENTRY_POINTS(C2_BIND_RESAMPLE)
    C2_ICONV_ENTRY_POINTS(C2_BIND_LIBC)
#undef C2_BIND_FORMAT
#undef C2_BIND_CODEC
#undef C2_BIND_UTIL
#undef C2_BIND_RESAMPLE
#undef C2_BIND_LIBC
    return bound;
}
