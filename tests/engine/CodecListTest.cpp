// The plug-in host: discovery in a folder, the extension table, selection by extension.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "EngineFixtures.h"
#include "platform/files/Files.h"
#include "platform/files/Paths.h"
#include "platform/text/Text.h"
#include "player/engine/CodecList.h"

namespace {

using namespace enginetest;
namespace fs = std::filesystem;

std::vector<std::u16string> Table(CCodecList& list) {
    std::vector<std::u16string> out;
    for (const char16_t* const* e = list.ExtensionTable(); *e; ++e) out.emplace_back(*e);
    return out;
}

fs::path PluginFile(const std::string& name) {
    return ProgramFolder() / "engine-plugins" / name / ("lib" + name + ".so");
}

// A folder holding links to the named plug-ins.
void Link(const TempDir& dir, const std::string& name, const std::string& as) {
    fs::create_symlink(PluginFile(name), dir / as);
}

TEST(CodecList, AvplugInTheProgramFolderListsItsExtensionsAndIsChosenWhateverTheCase) {
    CCodecList list;
    list.Discover();
    ASSERT_EQ(list.Codecs().size(), 1u) << "only avplug is a plug-in among the program's libraries";
    EXPECT_EQ(Table(list), (std::vector<std::u16string>{u"mp3", u"wma", u"ogg", u"tta", u"flac", u"ape"}));
    EXPECT_EQ(list.ExtensionTable(), list.ExtensionTable());
    struct Case {
        const char16_t* path;
        bool found;
    };
    for (const Case& c :
         {Case{u"\\SDMMC\\Music\\Track.MP3", true}, Case{u"song.Flac", true}, Case{u"\\SDMMC\\readme", false},
          Case{u"a.mp3.txt", false}, Case{u"\\SDMMC\\mp3", false}, Case{u"trailing.", false}}) {
        EXPECT_EQ(list.Select(c.path), c.found) << Utf16ToUtf8(c.path);
        EXPECT_EQ(list.Selected(), c.found ? list.Codecs()[0] : nullptr);
    }
    list.UnloadAll();
    EXPECT_TRUE(list.Codecs().empty());
    EXPECT_EQ(list.ExtensionTable()[0], nullptr);
}

TEST(CodecList, SkipsFoldersLibrariesWithoutTheExportsAndFailedCreations) {
    TempDir dir;
    fs::create_directory(dir / "folder.so");
    Link(dir, "fakecodec_fails", "fails.so");
    Link(dir, "fakecodec_nofree", "nofree.so");
    Link(dir, "fakecodec", "good.so");
    fs::copy_file(ProgramFolder() / "libc2platform.so", dir / "platform.so");  // no CreateCodec
    {
        std::ofstream junk(dir / "junk.so");
        junk << "not a library";
    }
    CCodecList list;
    list.Discover(SystemPath(dir.Path()));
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
    EXPECT_EQ(exts[1] != nullptr, avplugFirst) << "avplug lists six, the other one only mp3";
}

TEST(CodecList, TableKeepsFortyNineExtensionsAndItsClosingNull) {
    TempDir dir;
    Link(dir, "fakecodec_many", "many.so");  // sixty extensions
    CCodecList list;
    list.Discover(SystemPath(dir.Path()));
    const std::vector<std::u16string> table = Table(list);
    ASSERT_EQ(table.size(), CCodecList::kExtensionSlots - 1);
    EXPECT_EQ(table.front(), u"x00");
    EXPECT_EQ(table.back(), u"x48");
    EXPECT_TRUE(list.Select(u"late.x59"));  // still played, only not listed
}

}  // namespace
