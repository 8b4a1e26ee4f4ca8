// Another library's basic names first, then ours: the platform's Win32-like names must
// not clash with them (GLib defines TRUE and FALSE, MIN, MAX and the like as macros).
#include <glib.h>

#include <gtest/gtest.h>

#include "AvPlug.h"
#include "ICodec.h"
#include "Lattice2.h"
#include "platform/Api.h"
#include "platform/audio/WaveOut.h"
#include "platform/files/Files.h"
#include "platform/files/Paths.h"
#include "platform/gdi/Display.h"
#include "platform/gdi/Draw.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/Timer.h"
#include "platform/system/DynLib.h"
#include "platform/system/Errors.h"
#include "platform/system/Power.h"
#include "platform/text/Text.h"
#include "platform/window/Window.h"

namespace {

TEST(GlibTogether, BothLibrariesWorkInOneTranslationUnit) {
    // Our truth values are GLib's, so either library's results can be tested with either.
    EXPECT_EQ(TRUE, 1);
    EXPECT_EQ(FALSE, 0);
    HANDLE event = CreateEventW(TRUE, FALSE, nullptr);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(SetEvent(event), TRUE);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    EXPECT_EQ(CloseHandle(event), TRUE);
    RECT r{1, 2, 30, 40};
    EXPECT_EQ(MAX(r.right, r.bottom), 40);
    gchar* text = g_strdup_printf("%d", static_cast<int>(r.left));
    EXPECT_STREQ(text, "1");
    g_free(text);
    gboolean yes = TRUE;
    EXPECT_TRUE(yes);
}

}  // namespace
