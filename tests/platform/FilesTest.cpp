/*
 * Checks the platform's file calls against real files in a temporary folder that is made anew for
 * each test. The folder is known by two names: host_ is used to create entries directly on the
 * host, and system_ is the same place as a system path for the calls under test. List runs a whole
 * enumeration so that tests can compare its result at once. Failing calls are followed directly by
 * a look at GetLastError, before another call can change it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/Files.h"
#include "platform/files/Paths.h"
#include "platform/files/RegularFile.h"
#include "platform/system/Errors.h"
#include "platform/text/Text.h"

namespace {

// A scratch folder on the host, removed with everything in it.
class ScratchFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this must be a writable array.
        char pattern[] = "/tmp/c2filesXXXXXX";
        ASSERT_TRUE(mkdtemp(pattern));
        host_ = pattern;
        system_ = SystemPathOf(host_);
    }
    // Symbolic links are removed themselves and not followed, so the links to the folder itself
    // and to /dev/zero do no harm here.
    void TearDown() override { std::filesystem::remove_all(host_); }

    void MakeFile(const std::string& name, const std::string& content = "x") {
        // The temporary stream closes at the end of the statement, so the content is in the file
        // before the next call looks at it.
        std::ofstream(host_ + "/" + name, std::ios::binary) << content;
    }
    void MakeFolder(const std::string& name) { ASSERT_EQ(mkdir((host_ + "/" + name).c_str(), 0755), 0); }
    std::u16string System(const std::u16string& name) const { return JoinPath(system_, name); }

    // Every entry of an enumeration, as name and whether it is a folder.
    std::vector<std::pair<std::u16string, bool>> List(const std::u16string& pattern) {
        std::vector<std::pair<std::u16string, bool>> found;
        FindData data;
        FindHandle find = FindFirstFileW(System(pattern).c_str(), &data);
        // Nothing found and a failed search both give an empty list; tests that care about the
        // difference call FindFirstFileW themselves.
        if (!find) return found;
        do {
            found.emplace_back(data.fileName, (data.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
        } while (FindNextFileW(find.get(), &data));
        // The loop must have ended because the entries ran out, not because of some other error.
        EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
        return found;
    }

    std::string host_;
    std::u16string system_;
};

using Folders = ScratchFolder;

TEST_F(Folders, EnumerationListsShowableEntriesSortedWithoutDotEntries) {
    MakeFile("b.MP3");
    MakeFile("a.mp3");
    MakeFile("c.txt");
    MakeFile("\xE6\xAD\x8C\xE6\x9B\xB2.flac");  // 歌曲.flac
    MakeFile("back\\slash.mp3");                // cannot be named inside the system
    MakeFile("bad\xFF.mp3");                    // not UTF-8
    MakeFolder("Sub");
    MakeFolder("album.mp3");
    ASSERT_EQ(symlink(".", (host_ + "/loop").c_str()), 0);
    ASSERT_EQ(symlink("missing", (host_ + "/dangling.mp3").c_str()), 0);

    using Entries = std::vector<std::pair<std::u16string, bool>>;
    // The order ignores case, which puts "loop" before "Sub", and the non-ASCII name comes last.
    // The two unusable names and the dangling link are missing, while the link to the folder
    // counts as a folder.
    EXPECT_EQ(List(u"*.*"), (Entries{{u"a.mp3", false},
                                     {u"album.mp3", true},
                                     {u"b.MP3", false},
                                     {u"c.txt", false},
                                     {u"loop", true},
                                     {u"Sub", true},
                                     {u"歌曲.flac", false}}));
    // "*.*" also matches names without a dot, such as "Sub".
    EXPECT_EQ(List(u"*"), List(u"*.*"));
    // Patterns ignore case and apply to folders as well as files.
    EXPECT_EQ(List(u"*.mp3"), (Entries{{u"a.mp3", false}, {u"album.mp3", true}, {u"b.MP3", false}}));
    EXPECT_EQ(List(u"?.TXT"), (Entries{{u"c.txt", false}}));

    // The loop is the folder itself, which is how the folder tree spots it.
    uint64_t device = 0, inode = 0, loopDevice = 1, loopInode = 1;
    ASSERT_TRUE(GetFileIdentity(system_.c_str(), &device, &inode));
    ASSERT_TRUE(GetFileIdentity(System(u"loop").c_str(), &loopDevice, &loopInode));
    EXPECT_EQ(std::make_pair(device, inode), std::make_pair(loopDevice, loopInode));
    uint64_t subDevice = 0, subInode = 0;
    ASSERT_TRUE(GetFileIdentity(System(u"Sub").c_str(), &subDevice, &subInode));
    // Both folders lie on the same file system, so the inode number alone must tell them apart.
    EXPECT_NE(subInode, inode);
    EXPECT_FALSE(GetFileIdentity(System(u"none").c_str(), &device, &inode));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

// Names that lead to something other than a file or a folder are not listed: opening
// one to play it could block for ever.
TEST_F(Folders, EnumerationListsOnlyFilesAndFolders) {
    MakeFile("a.mp3");
    MakeFolder("Sub");
    ASSERT_EQ(mkfifo((host_ + "/x.mp3").c_str(), 0600), 0);
    // The link's own name looks harmless, so the entry has to be judged by what it leads to.
    ASSERT_EQ(symlink("/dev/zero", (host_ + "/z.mp3").c_str()), 0);
    ASSERT_EQ(symlink("x.mp3", (host_ + "/fifo-link.mp3").c_str()), 0);
    ASSERT_EQ(symlink("a.mp3", (host_ + "/file-link.mp3").c_str()), 0);
    using Entries = std::vector<std::pair<std::u16string, bool>>;
    // Links are followed before deciding: the one to a regular file stays, while those to the FIFO
    // and the device are dropped along with the FIFO itself.
    EXPECT_EQ(List(u"*.*"), (Entries{{u"a.mp3", false}, {u"file-link.mp3", false}, {u"Sub", true}}));
}

TEST_F(Folders, RegularFileOpensOnlyRegularFiles) {
    MakeFile("a.bin", "0123456789");
    ASSERT_EQ(symlink("a.bin", (host_ + "/link.bin").c_str()), 0);
    // One object serves all the opens, so opening again must replace the earlier file and start
    // from position 0.
    CRegularFile file;
    for (const char16_t* name : {u"a.bin", u"link.bin"}) {
        ASSERT_TRUE(file.Open(System(name))) << Utf16ToUtf8(name);
        EXPECT_EQ(file.Size(), 10);
        char bytes[4] = {};
        EXPECT_EQ(file.Read(bytes, 4), 4);
        EXPECT_EQ(std::string(bytes, 4), "0123");
        // Only two of the ten bytes lie beyond offset 8. The next line finds the position still at
        // 4, where the ordinary read left it.
        EXPECT_EQ(file.ReadAt(8, bytes, 4), 2);  // the end, and the position stays
        EXPECT_EQ(file.Seek(0, 1), 4);
        // The second argument chooses the base: 1 is the current position and 2 the end, so -1
        // from the end of ten bytes is 9. One byte can then be read, and after that 0 marks the
        // end.
        EXPECT_EQ(file.Seek(-1, 2), 9);
        EXPECT_EQ(file.Read(bytes, 4), 1);
        EXPECT_EQ(file.Read(bytes, 4), 0);
    }
    // A FIFO without a writer would block an ordinary open for ever.
    ASSERT_EQ(mkfifo((host_ + "/x.mp3").c_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", (host_ + "/z.mp3").c_str()), 0);
    MakeFolder("dir.mp3");
    for (const char16_t* name : {u"x.mp3", u"z.mp3", u"dir.mp3"}) {
        EXPECT_FALSE(file.Open(System(name))) << Utf16ToUtf8(name);
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
        // link.bin was still open before this loop, so a failed open must also leave the earlier
        // file closed.
        EXPECT_FALSE(file.IsOpen());
    }
    EXPECT_FALSE(file.Open(System(u"none.bin")));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // Without an open file even a read of zero bytes is an error, not an empty success.
    EXPECT_EQ(file.Read(nullptr, 0), -1);
}

TEST_F(Folders, EmptyAndMissingFoldersYieldNothing) {
    FindData data;
    MakeFolder("empty");
    // A folder that exists but has no match reports a missing file, whereas a folder that does not
    // exist reports a missing path.
    EXPECT_EQ(FindFirstFileW(System(u"empty\\*.*").c_str(), &data), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    MakeFile("only.txt");
    EXPECT_EQ(FindFirstFileW(System(u"*.mp3").c_str(), &data), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(FindFirstFileW(System(u"missing\\*.*").c_str(), &data), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(FindFirstFileW(System(u"only.txt\\*.*").c_str(), &data), nullptr);
    // A path without a root is not looked up relative to the current folder; it fails as a missing
    // path.
    EXPECT_EQ(FindFirstFileW(u"relative\\*.*", &data), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST_F(Folders, FilesReadAsBytesThroughSystemPaths) {
    // The length is given because the text starts with a zero byte. The literal is split so that
    // "abc" is not read as more hex digits of \xFF.
    std::string content(
        "\x00\x01\xFF"
        "abc",
        6);
    content += std::string(100000, 'z');    // more than one read
    MakeFile("\xE9\x9F\xB3.bin", content);  // 音.bin
    // Old content shows whether the call replaces the vector or adds to it.
    std::vector<unsigned char> bytes = {1, 2, 3};
    ASSERT_TRUE(ReadFileBytes(System(u"音.bin").c_str(), bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), content);
    MakeFile("empty.bin", "");
    // An empty file is a success and must clear the 100006 bytes left from the read before.
    ASSERT_TRUE(ReadFileBytes(System(u"empty.bin").c_str(), bytes));
    EXPECT_TRUE(bytes.empty());

    EXPECT_FALSE(ReadFileBytes(System(u"none.bin").c_str(), bytes));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    MakeFolder("dir");
    // A folder exists but has no bytes to read, so the error is denied access and not a missing
    // file.
    EXPECT_FALSE(ReadFileBytes(System(u"dir").c_str(), bytes));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(ReadFileBytes(u"no\\root", bytes));

    FILE* file = OpenFileW(System(u"音.bin").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    char head[3];
    EXPECT_EQ(fread(head, 1, 3, file), 3u);
    EXPECT_EQ(std::string(head, 3), content.substr(0, 3));
    fclose(file);

    EXPECT_EQ(GetFileAttributesW(System(u"音.bin").c_str()), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(GetFileAttributesW(System(u"dir").c_str()), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesW(System(u"none").c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
