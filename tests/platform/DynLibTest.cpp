#include <gtest/gtest.h>

#include "platform/files/Paths.h"
#include "platform/kernel/Kernel.h"
#include "platform/system/DynLib.h"
#include "platform/system/Errors.h"

namespace {

using CosineFunction = double (*)(double);

TEST(DynamicLibraries, LoadBySonameLookUpAndUnload) {
    HMODULE math = LoadLibraryW(u"libm.so.6");
    ASSERT_NE(math, nullptr);
    auto cosine = reinterpret_cast<CosineFunction>(GetProcAddress(math, "cos"));
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(GetProcAddress(math, "no_such_export_c2"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    // Loading again counts a reference on the same library.
    HMODULE again = LoadLibraryW(u"libm.so.6");
    EXPECT_EQ(again, math);
    EXPECT_EQ(ModuleOfAddress(reinterpret_cast<const void*>(cosine)), math);
    EXPECT_TRUE(FreeLibrary(again));
    EXPECT_TRUE(FreeLibrary(math));
    EXPECT_FALSE(FreeLibrary(nullptr));
}

TEST(DynamicLibraries, LoadByPathMatchesTheOwnerOfAnAddress) {
    // The platform library itself lies beside the program and is already loaded.
    std::u16string path = JoinPath(FolderOf(ModulePath()), u"libc2platform.so");
    HMODULE borrowed = ModuleOfAddress(reinterpret_cast<const void*>(&GetTickCount));
    ASSERT_NE(borrowed, nullptr);
    EXPECT_FALSE(FreeLibrary(borrowed));  // borrowed handles are not freed
    HMODULE platform = LoadLibraryW(path.c_str());
    ASSERT_NE(platform, nullptr);
    EXPECT_EQ(platform, borrowed);
    EXPECT_EQ(GetProcAddress(platform, "_Z12GetTickCountv"), reinterpret_cast<void*>(&GetTickCount));
    // Only the library's own exports count, not those of the libraries it links.
    EXPECT_EQ(GetProcAddress(platform, "cos"), nullptr);
    EXPECT_TRUE(FreeLibrary(platform));
    EXPECT_EQ(ModuleOfAddress(nullptr), nullptr);
}

TEST(DynamicLibraries, MissingLibrariesFail) {
    EXPECT_EQ(LoadLibraryW(u"libno-such-library-c2.so"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    EXPECT_EQ(LoadLibraryW(u"\\tmp\\no-such-folder-c2\\plugin.so"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    EXPECT_EQ(LoadLibraryW(nullptr), nullptr);
    EXPECT_EQ(GetProcAddress(nullptr, "cos"), nullptr);
}

}  // namespace
