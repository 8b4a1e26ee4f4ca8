// With a library that lacks the plug-in's entry points first on the library path, the
// plug-in makes no decoder and leaves its caller's pointer alone. Runs only as its own
// CTest test, which sets up that path.
#include <gtest/gtest.h>
#include <cstdlib>

#include "AvPlug.h"
#include "PluginFixtures.h"
#include "platform/text/Text.h"

namespace {

TEST(MissingEntryPoint, CreateCodecFailsAndStoresNothing) {
    if (!getenv("C2_STAND_IN_AVFORMAT")) GTEST_SKIP() << "needs the stand-in library on the library path";
    // Unloading FFmpeg's libraries leaks what their dependencies set up; keep them loaded.
    ASSERT_NE(LoadLibraryW(Utf8ToUtf16(REAL_AVCODEC).c_str()), nullptr);
    HMODULE standIn = LoadLibraryW(Utf8ToUtf16(STAND_IN_AVFORMAT).c_str());
    ASSERT_NE(standIn, nullptr);
    ASSERT_EQ(GetProcAddress(standIn, "avformat_open_input"), nullptr);  // the stand-in it is
    FreeLibrary(standIn);

    const PluginLibrary& plugin = Plugin();
    ASSERT_TRUE(plugin.loaded());
    ICodec* const untouched = reinterpret_cast<ICodec*>(uintptr_t{0x1234});
    ICodec* out = untouched;
    EXPECT_EQ(plugin.create()(&out), 0);
    EXPECT_EQ(out, untouched);
    EXPECT_EQ(plugin.create()(&out), 0);  // and again: what the first attempt loaded was released
    // The spectrum service needs only the utility library.
    FFTContext* fft = InitFFT();
    EXPECT_NE(fft, nullptr);
    FreeFFT(fft);
}

}  // namespace
