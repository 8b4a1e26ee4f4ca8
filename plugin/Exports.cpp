// The decoder plug-in's two exports.
#include "ICodec.h"
#include "plugin/CAvCodec.h"

int32_t CreateCodec(ICodec** out) {
    if (!out) return 0;
    std::unique_ptr<CAvLibraries> libraries = CAvLibraries::Load();
    if (!libraries) return 0;
    // The system shows no diagnostics; FFmpeg would write its own to stderr.
    libraries->api().av_log_set_level(AV_LOG_QUIET);
    *out = new CAvCodec(std::move(libraries));
    return 1;
}

void FreeCodec(ICodec* codec) {
    // Every ICodec of this library is a CAvCodec; the destructor closes what is open.
    delete static_cast<CAvCodec*>(codec);
}
