// The installed player: `cmake --install` into a staging folder and the Debian package of
// `cpack -G DEB`, each run from where it landed, with the user's music as its card.
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/player/PlayerFixture.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Runs a shell command line; its exit status and what it printed on stdout.
int Shell(const std::string& command, std::string* output = nullptr) {
    // The shell joins stderr to stdout, so a failing tool's messages reach the log that the
    // assertions print. In a line of several commands the redirection covers only the last one.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return -1;
    std::string text;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) text.append(buffer.data(), n);
    // The pipe is read to its end first, so a child with much output is not stopped by closing it
    // early; pclose then waits for the exit.
    const int status = pclose(pipe);
    if (output) *output = text;
    // A wait status is not an exit code: exit 1 arrives as 256 and is unpacked to 1. A child ended
    // by a signal gives -1, which no caller takes for success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool HasCommand(const std::string& name) {
    return Shell("command -v " + name + " >/dev/null") == 0;
}

// Gives each test a home whose only track is a 600 Hz tone in a music folder named by
// user-dirs.dirs, and one check that both the staged and the unpacked tree must pass.
class Installed : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        home_ = Out("home");
        fs::create_directories(home_ + "/.config");
        fs::create_directories(home_ + "/Lieder/A");
        MakeTone(home_ + "/Lieder/A/tone.mp3", 600, 4);
        // $HOME is written literally; whoever reads the file expands it, with the HOME that
        // PlaysTheUsersMusic sets.
        WriteText(home_ + "/.config/user-dirs.dirs", "XDG_MUSIC_DIR=\"$HOME/Lieder\"\n");
    }

    // Runs the command at prefix/bin/cadenza2 with no card set: it must play the fixture's
    // music folder.
    void PlaysTheUsersMusic(const std::string& prefix, const std::string& tag) {
        SCOPED_TRACE(prefix);
        const std::string command = prefix + "/bin/cadenza2";
        struct stat st;
        // lstat looks at the link itself; stat would follow it and report the program's regular
        // file.
        ASSERT_EQ(lstat(command.c_str(), &st), 0) << command;
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << command << " is not a link";
        RunOptions o = Options("", PlayFirstFile(1500) + "quit\n");
        o.program = command;
        o.wav = Out(tag + ".wav");
        o.extraEnv["HOME"] = home_;
        // Empty means ~/.config, so a setting inherited from the tester's environment cannot hide
        // the fixture's user-dirs.dirs.
        o.extraEnv["XDG_CONFIG_HOME"] = "";
        const Wav wav = Played(o);
        EXPECT_GT(ToneAmplitude(wav, 0, wav.Frames(), 600), 1000) << "the music folder's track did not play";
    }

    std::string home_;
};

// What an installed tree holds, below the prefix.
const char* const kInstalled[] = {
    "lib/cadenza2/Cadenza2",
    "lib/cadenza2/libLattice2.so",
    "lib/cadenza2/libavplug.so",
    "lib/cadenza2/libavplug_extra.so",
    "lib/cadenza2/libc2platform.so",
    "lib/cadenza2/skin.xml",
    "lib/cadenza2/background.png",
    "lib/cadenza2/controls.png",
    "lib/cadenza2/skins/320x240/skin.xml",
    "lib/cadenza2/skins/800x480/skin.xml",
    "lib/cadenza2/skins/800x480/controls.png",
    "share/applications/cadenza2.desktop",
    "share/icons/hicolor/48x48/apps/cadenza2.png",
    "share/icons/hicolor/128x128/apps/cadenza2.png",
    "share/icons/hicolor/256x256/apps/cadenza2.png",
    "share/doc/cadenza2/README.md",
};

TEST_F(Installed, CmakeInstallGivesAProgramThatShowsTheUsersMusic) {
    const std::string stage = Out("stage");
    std::string log;
    // DESTDIR goes in front of the prefix: with /usr, bin/cadenza2 lands in stage/usr/bin, though
    // the install is configured for /usr.
    ASSERT_EQ(Shell("DESTDIR=" + stage + " '" C2_CMAKE_COMMAND "' --install '" C2_BUILD_DIR "' --prefix /usr",
                    &log),
              0)
        << log;
    const std::string prefix = stage + "/usr";
    for (const char* path : kInstalled) EXPECT_TRUE(FileExists(prefix + "/" + path)) << path;
    EXPECT_FALSE(FileExists(prefix + "/lib/cadenza2/SDMMC")) << "the demo card is installed";
    std::ifstream entry(prefix + "/share/applications/cadenza2.desktop");
    std::stringstream text;
    text << entry.rdbuf();
    // The leading newline ties each key to the start of a line, so TryExec=cadenza2 would not pass
    // for Exec. The closing newline of the first two demands the whole value; MimeType may go on
    // after audio/.
    for (const char* line : {"\nExec=cadenza2\n", "\nIcon=cadenza2\n", "\nMimeType=audio/"})
        EXPECT_NE(text.str().find(line), std::string::npos) << line;
    PlaysTheUsersMusic(prefix, "installed");
}

TEST_F(Installed, TheDebianPackageHoldsTheTreeAndItsDependencies) {
    // GTEST_SKIP returns from the test, so nothing is packaged when a tool is missing.
    for (const char* tool : {"dpkg-deb", "dpkg-shlibdeps"})
        if (!HasCommand(tool)) GTEST_SKIP() << tool << " is not installed (scripts/deps installs it)";
    const std::string packages = Out("packages");
    std::string log;
    // cpack reads its configuration from the current folder, hence the cd; -B keeps the package
    // out of the build tree.
    ASSERT_EQ(Shell("cd '" C2_BUILD_DIR "' && '" C2_CPACK_COMMAND "' -G DEB -B '" + packages + "'", &log), 0)
        << log;
    std::string deb;
    for (const auto& file : fs::directory_iterator(packages))
        if (file.path().extension() == ".deb") deb = file.path();
    ASSERT_FALSE(deb.empty()) << log;

    std::string contents, depends, section;
    ASSERT_EQ(Shell("dpkg-deb -c '" + deb + "'", &contents), 0);
    for (const char* path : kInstalled)
        EXPECT_NE(contents.find("./usr/" + std::string(path)), std::string::npos) << path;
    // The link is relative, so it also resolves below the unpacked folder: unpacked/usr/bin/../lib
    // is unpacked/usr/lib.
    EXPECT_NE(contents.find("./usr/bin/cadenza2 -> ../lib/cadenza2/Cadenza2"), std::string::npos) << contents;
    EXPECT_NE(contents.find("./usr/share/doc/cadenza2/copyright"), std::string::npos);
    EXPECT_EQ(contents.find("SDMMC"), std::string::npos) << "the demo card is packaged";

    // Names are sought as substrings, so a library package matches whatever number or version
    // bound follows its name.
    ASSERT_EQ(Shell("dpkg-deb -f '" + deb + "' Depends", &depends), 0);
    // The font and FFmpeg are loaded at run time, so they are named besides dpkg-shlibdeps' list.
    for (const char* package : {"fonts-wqy-zenhei", "libavcodec", "libavformat", "libswresample", "libsdl2",
                                "libpng16", "libfreetype", "libc6"})
        EXPECT_NE(depends.find(package), std::string::npos) << package << " missing from: " << depends;
    ASSERT_EQ(Shell("dpkg-deb -f '" + deb + "' Section", &section), 0);
    // Asked for one field, dpkg-deb prints the bare value and a newline.
    EXPECT_EQ(section, "sound\n");

    // lintian is optional: without it the rest of the test still runs.
    if (HasCommand("lintian")) {
        std::string report;
        Shell("lintian --no-tag-display-limit '" + deb + "'", &report);
        // Errors are lines starting with "E: ". This search finds them after a newline, the next
        // one on the very first line, where rfind from 0 can match only at the start. Warnings
        // pass.
        EXPECT_EQ(report.find("\nE: "), std::string::npos) << report;
        EXPECT_NE(report.rfind("E: ", 0), 0u) << report;
    }

    // Extracting with -x needs no root and runs no package scripts, so the system stays untouched.
    const std::string unpacked = Out("unpacked");
    ASSERT_EQ(Shell("dpkg-deb -x '" + deb + "' '" + unpacked + "'", &log), 0) << log;
    PlaysTheUsersMusic(unpacked + "/usr", "unpacked");
}

}  // namespace
}  // namespace e2e
