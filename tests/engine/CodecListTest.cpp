// The plug-in host: discovery in a folder, the extension table, selection by extension.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "EngineFixtures.h"
#include "platform/files/Files.h"
#include "platform/files/Paths.h"
#include "platform/system/DynLib.h"
#include "platform/text/Text.h"
#include "player/engine/CodecList.h"

namespace {

using namespace enginetest;
namespace fs = std::filesystem;

// Copies the strings up to the closing null, so the result stays usable after the list has
// unloaded its plug-ins.
std::vector<std::u16string> Table(CCodecList& list) {
    std::vector<std::u16string> out;
    for (const char16_t* const* e = list.ExtensionTable(); *e; ++e) out.emplace_back(*e);
    return out;
}

// "fakecodec" becomes engine-plugins/fakecodec/libfakecodec.so beside the test program.
fs::path PluginFile(const std::string& name) {
    return ProgramFolder() / "engine-plugins" / name / ("lib" + name + ".so");
}

// A folder holding links to the named plug-ins.
void Link(const TempDir& dir, const std::string& name, const std::string& as) {
    fs::create_symlink(PluginFile(name), dir / as);
}

TEST(CodecList, ProgramFolderOffersAvplugThenTheSecondDecoderWhateverTheCase) {
    CCodecList list;
    list.Discover();
    ASSERT_EQ(list.Codecs().size(), 2u)
        << "avplug and avplug_extra are the plug-ins among the program's libraries";
    // The sorted scan meets avplug first, so its table leads the combined one.
    const std::vector<std::u16string> avplug{u"mp3", u"wma", u"ogg", u"tta", u"flac", u"ape"};
    const std::vector<std::u16string> extra{u"m4a",  u"m4b", u"aac", u"opus", u"oga", u"wav", u"aif",
                                            u"aiff", u"wv",  u"mka", u"ac3",  u"mpc", u"dsf", u"dff"};
    std::vector<std::u16string> combined = avplug;
    combined.insert(combined.end(), extra.begin(), extra.end());
    EXPECT_EQ(Table(list), combined);
    // Repeated calls return the same pointer, not a fresh table each time.
    EXPECT_EQ(list.ExtensionTable(), list.ExtensionTable());
    struct Case {
        const char16_t* path;
        int codec;  // index in the list, -1 for none
    };
    // Only what follows the last dot counts, in either case: "a.mp3.txt" is a txt, a file named
    // "mp3" has no extension, and a trailing dot leaves an empty one.
    for (const Case& c :
         {Case{u"\\SDMMC\\Music\\Track.MP3", 0}, Case{u"song.Flac", 0}, Case{u"\\SDMMC\\Music\\Track.M4A", 1},
          Case{u"live.opus", 1}, Case{u"b.WV", 1}, Case{u"\\SDMMC\\readme", -1}, Case{u"a.mp3.txt", -1},
          Case{u"\\SDMMC\\mp3", -1}, Case{u"trailing.", -1}}) {
        EXPECT_EQ(list.Select(c.path), c.codec >= 0) << Utf16ToUtf8(c.path);
        // The misses come after hits, so the nullptr also shows that a failed Select drops the
        // earlier selection.
        EXPECT_EQ(list.Selected(), c.codec >= 0 ? list.Codecs()[c.codec] : nullptr) << Utf16ToUtf8(c.path);
    }
    // Only avplug carries the FFT service.
    EXPECT_NE(GetProcAddress(list.Codecs()[0]->GetModule(), "InitFFT"), nullptr);
    EXPECT_EQ(GetProcAddress(list.Codecs()[1]->GetModule(), "InitFFT"), nullptr);
    list.UnloadAll();
    EXPECT_TRUE(list.Codecs().empty());
    // Even after unloading, the table can be walked: it holds just its closing null.
    EXPECT_EQ(list.ExtensionTable()[0], nullptr);
}

TEST(CodecList, SkipsFoldersLibrariesWithoutTheExportsAndFailedCreations) {
    // Declared before the list, so the list is destroyed first and the folder is removed after it.
    TempDir dir;
    // Matches by its name alone; a scan that looked only at the ending would try to load a folder.
    fs::create_directory(dir / "folder.so");
    Link(dir, "fakecodec_fails", "fails.so");
    Link(dir, "fakecodec_nofree", "nofree.so");
    Link(dir, "fakecodec", "good.so");
    fs::copy_file(ProgramFolder() / "libc2platform.so", dir / "platform.so");  // no CreateCodec
    {
        // The inner block closes the stream, so the text is on disk before Discover tries to load
        // it.
        std::ofstream junk(dir / "junk.so");
        junk << "not a library";
    }
    CCodecList list;
    list.Discover(SystemPath(dir.Path()));
    // Of the five entries only good.so remains, and the ones that fail do not stop the scan.
    ASSERT_EQ(list.Codecs().size(), 1u);
    EXPECT_EQ(Table(list), (std::vector<std::u16string>{u"fake", u"tone"}));
    EXPECT_TRUE(list.Select(u"x.TONE"));
}

TEST(CodecList, EmptyFolderGivesAnEmptyTableAndNoCodec) {
    TempDir dir;
    CCodecList list;
    list.Discover(SystemPath(dir.Path()));
    EXPECT_EQ(list.ExtensionTable()[0], nullptr);
    EXPECT_FALSE(list.Select(u"a.mp3"));
}

TEST(CodecList, TwoPluginsForOneExtensionTheFirstMetWins) {
    TempDir dir;
    fs::copy_file(ProgramFolder() / "libavplug.so", dir / "avplug.so");
    Link(dir, "fakecodec_mp3", "other.so");
    std::vector<std::u16string> order;  // the enumeration's own order decides
    FindData entry;
    // Runs an enumeration of its own over the same folder to learn which plug-in comes first,
    // since the expected winner depends on that order and not on a fixed name.
    FindHandle find = FindFirstFileW(JoinPath(SystemPath(dir.Path()), u"*.so").c_str(), &entry);
    ASSERT_TRUE(find);
    do order.push_back(entry.fileName);
    while (FindNextFileW(find.get(), &entry));
    ASSERT_EQ(order.size(), 2u);

    CCodecList list;
    list.Discover(SystemPath(dir.Path()));
    ASSERT_EQ(list.Codecs().size(), 2u);
    ASSERT_TRUE(list.Select(u"x.mp3"));
    const bool avplugFirst = order[0] == u"avplug.so";
    const char16_t* const* exts = list.Selected()->GetExtensions();
    // Index 1 tells the two apart: avplug has a second extension there, while the other list
    // already has its closing null.
    EXPECT_EQ(exts[1] != nullptr, avplugFirst) << "avplug lists six, the other one only mp3";
}

TEST(CodecList, TableKeepsFortyNineExtensionsAndItsClosingNull) {
    TempDir dir;
    Link(dir, "fakecodec_many", "many.so");  // sixty extensions
    CCodecList list;
    list.Discover(SystemPath(dir.Path()));
    const std::vector<std::u16string> table = Table(list);
    // One slot is kept for the closing null, so the last of the 49 listed entries is x48, counting
    // from x00.
    ASSERT_EQ(table.size(), CCodecList::kExtensionSlots - 1);
    EXPECT_EQ(table.front(), u"x00");
    EXPECT_EQ(table.back(), u"x48");
    // x59 is absent from the table and still selects the codec, so selection cannot rest on the
    // combined table.
    EXPECT_TRUE(list.Select(u"late.x59"));  // still played, only not listed
}

}  // namespace
