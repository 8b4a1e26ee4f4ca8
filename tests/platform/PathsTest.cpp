/*
 * Checks the translation between backslash-separated system paths and host paths, the helpers that
 * split and join such paths, and the turning of host errors into codes and texts. The card folder
 * appears as \SDMMC and lies beside the program unless CADENZA2_CARD names another. That setting
 * is tested in a child process, where RunChildMode does the checks during static initialisation
 * and reports through the exit code.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ChildProcess.h"
#include "platform/files/Files.h"
#include "platform/files/Paths.h"
#include "platform/system/Errors.h"
#include "platform/text/Text.h"

namespace {

// Child "card": checks the card mapping of a fresh process whose CADENZA2_CARD is the
// argument written with a trailing slash.
int RunChildMode() {
    // Without this mode the function does nothing and the tests run as usual.
    if (testing_child::Mode() != "card") return 0;
    std::string card = testing_child::Argument();
    // The argument has no trailing slash but the environment value has one, so equality shows that
    // the slash is dropped. Each check exits with its own code, which tells the parent's failure
    // message which one failed.
    if (CardFolder() != card) _exit(30);
    if (HostPathOf(u"\\SDMMC\\Music\\a.mp3") != card + "/Music/a.mp3") _exit(31);
    if (SystemPathOf(card + "/Music") != u"\\SDMMC\\Music") _exit(32);
    if (SystemPathOf(card) != u"\\SDMMC") _exit(33);
    _exit(0);
}
// The initialiser runs the child's checks before the tests start, and _exit then ends the child
// without running any of them.
[[maybe_unused]] const int kChildMode = RunChildMode();

// One input and what the three helpers must return: the folder without its last backslash, the
// extension without its dot, the title without either.
struct PathCase {
    std::u16string path, folder, extension, title;
};

TEST(PathHelpers, SplitPathsAtTheLastBackslashAndDot) {
    const PathCase cases[] = {
        {u"\\SDMMC\\Music\\Song.mp3", u"\\SDMMC\\Music", u"mp3", u"Song"},
        {u"\\SDMMC\\a.b.flac", u"\\SDMMC", u"flac", u"a.b"},
        {u"\\SDMMC\\readme", u"\\SDMMC", u"", u"readme"},
        {u"\\SDMMC\\", u"\\SDMMC", u"", u""},
        {u"\\file.ogg", u"", u"ogg", u"file"},
        {u"plain.txt", u"", u"txt", u"plain"},
        {u"\\SDMMC\\.hidden", u"\\SDMMC", u"hidden", u""},
        {u"\\SDMMC\\trailing.", u"\\SDMMC", u"", u"trailing"},
        {u"\\SDMMC\\音乐\\歌曲.MP3", u"\\SDMMC\\音乐", u"MP3", u"歌曲"},
        // A dot in a folder's name is no extension of the file.
        {u"\\SDMMC\\Album.2009\\Track", u"\\SDMMC\\Album.2009", u"", u"Track"},
        {u"", u"", u"", u""},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.path));
        // Only a dot after the last backslash counts, and the last such dot wins: a.b.flac gives
        // flac and a.b, while .hidden is all extension and has an empty title.
        EXPECT_EQ(FolderOf(c.path), c.folder);
        EXPECT_EQ(ExtensionOf(c.path), c.extension);
        EXPECT_EQ(TitleOf(c.path), c.title);
    }
}

TEST(PathHelpers, JoinAddsOneBackslash) {
    EXPECT_EQ(JoinPath(u"\\SDMMC", u"a.mp3"), u"\\SDMMC\\a.mp3");
    EXPECT_EQ(JoinPath(u"\\SDMMC\\", u"a.mp3"), u"\\SDMMC\\a.mp3");
    // An empty folder still gets the backslash, so the result is a path from the root; an empty
    // name leaves the folder with a backslash at its end.
    EXPECT_EQ(JoinPath(u"", u"a.mp3"), u"\\a.mp3");
    EXPECT_EQ(JoinPath(u"\\", u"*.*"), u"\\*.*");
    EXPECT_EQ(JoinPath(u"\\SDMMC", u""), u"\\SDMMC\\");
}

std::string ProgramFolder() {
    char exe[PATH_MAX];
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a string.
    EXPECT_TRUE(realpath("/proc/self/exe", exe));
    std::string path = exe;
    return path.substr(0, path.rfind('/'));
}

TEST(HostPaths, ModulePathIsTheProgramAndTheCardLiesBesideIt) {
    char exe[PATH_MAX];
    ASSERT_TRUE(realpath("/proc/self/exe", exe));
    EXPECT_EQ(HostPathOf(ModulePath()), exe);
    EXPECT_EQ(ModulePath()[0], u'\\');
    EXPECT_EQ(&ModulePath(), &ModulePath());  // fetched once
    EXPECT_EQ(CardFolder(), ProgramFolder() + "/SDMMC");
}

TEST(HostPaths, MapSystemPathsBothWays) {
    const std::string& card = CardFolder();
    struct Case {
        std::u16string system;
        std::string host;
    };
    // The card's name matches in either case but only as a whole part, so \SDMMCX falls under the
    // host's root. A path without a leading backslash has no host path and gives an empty string.
    const Case cases[] = {
        {u"\\SDMMC", card},
        {u"\\SDMMC\\Music\\a.mp3", card + "/Music/a.mp3"},
        {u"\\sdmmc\\x", card + "/x"},
        {u"\\SDMMCX\\a", "/SDMMCX/a"},
        {u"\\tmp\\歌曲.mp3", "/tmp/\xE6\xAD\x8C\xE6\x9B\xB2.mp3"},
        {u"\\", "/"},
        {u"relative\\a", ""},
        {u"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(HostPathOf(c.system), c.host) << Utf16ToUtf8(c.system);
    std::u16string brokenText = u"\\tmp\\";
    // Half of a surrogate pair has no UTF-8 form, so the whole path is refused.
    brokenText.push_back(0xD800);
    EXPECT_EQ(HostPathOf(brokenText), "");

    bool ok = false;
    EXPECT_EQ(SystemPathOf(card + "/Music/a.mp3", &ok), u"\\SDMMC\\Music\\a.mp3");
    EXPECT_TRUE(ok);
    // A sibling whose name starts like the card's is not on the card.
    std::u16string sibling = Utf8ToUtf16(card + "x/a");
    // The expected result is the full host path with its slashes turned, since it lies outside the
    // card.
    for (char16_t& c : sibling)
        if (c == u'/') c = u'\\';
    EXPECT_EQ(SystemPathOf(card + "x/a", &ok), sibling);
    EXPECT_EQ(SystemPathOf("/tmp/a", &ok), u"\\tmp\\a");
    EXPECT_TRUE(ok);
    // A backslash inside a host name would read as a separator in a system path, and the byte FF
    // never occurs in UTF-8; ok reports both as not convertible.
    SystemPathOf("/tmp/back\\slash", &ok);
    EXPECT_FALSE(ok);
    SystemPathOf("/tmp/\xFF", &ok);
    EXPECT_FALSE(ok);
}

TEST(HostPaths, CardFolderComesFromTheEnvironment) {
    char folder[] = "/tmp/c2cardXXXXXX";
    ASSERT_TRUE(mkdtemp(folder));
    std::string card = folder;
    EXPECT_EQ(testing_child::Run("card", card, {"CADENZA2_CARD=" + card + "/"}), 0);
    rmdir(folder);
}

TEST(Errors, MessagesComeFromTheHostAndAreCut) {
    EXPECT_EQ(ErrorFromErrno(ENOENT), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(ErrorFromErrno(EACCES), ERROR_ACCESS_DENIED);
    EXPECT_EQ(ErrorFromErrno(0), ERROR_SUCCESS);
    EXPECT_EQ(FormatErrorMessage(ERROR_FILE_NOT_FOUND, 100), Utf8ToUtf16(std::strerror(ENOENT)));
    // The second argument limits the text's length, here to its first 7 characters.
    EXPECT_EQ(FormatErrorMessage(ERROR_ACCESS_DENIED, 7), Utf8ToUtf16(std::strerror(EACCES)).substr(0, 7));
    EXPECT_FALSE(FormatErrorMessage(ERROR_NO_MORE_FILES, 100).empty());
    // A code that is not known gives an empty text, not a placeholder.
    EXPECT_TRUE(FormatErrorMessage(123456, 100).empty());
    // A host error without a code of its own keeps its own text.
    DWORD other = ErrorFromErrno(EPIPE);
    EXPECT_NE(other, ERROR_SUCCESS);
    EXPECT_EQ(FormatErrorMessage(other, 100), Utf8ToUtf16(std::strerror(EPIPE)));

    // The code a failed open leaves behind, as the XML loader reports it.
    EXPECT_EQ(OpenFileW(u"\\tmp\\no-such-folder-c2\\skin.xml", "rb"), nullptr);
    // The folder is missing here, not just the file, and the code is still "file not found".
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    SetLastError(ERROR_INVALID_PARAMETER);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace
