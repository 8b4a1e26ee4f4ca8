// Where the music comes from without a card beside the program: the user's music folder.
// A card folder that cannot be listed is said on stderr.
#include <algorithm>
#include <filesystem>

#include "tests/player/PlayerFixture.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

class MusicFolder : public PlayerTest {};

TEST_F(MusicFolder, WithoutACardTheTreeShowsTheUsersMusic) {
    // Each candidate folder holds A/tone.mp3 at a frequency of its own: the tone heard tells
    // which folder the tree's root stood for.
    struct Case {
        const char* what;
        const char* userDirs;              // the user-dirs.dirs text; null: no such file
        bool configInHome;                 // XDG_CONFIG_HOME unset (~/.config), else a folder outside home
        std::vector<std::string> folders;  // made below home, each with A/tone.mp3
        std::string expected;              // below home; empty: home itself
    } cases[] = {
        {"XDG_MUSIC_DIR under $HOME",
         "XDG_MUSIC_DIR=\"$HOME/Tunes\"\n",
         true,
         {"Tunes", "Music", ""},
         "Tunes"},
        {"XDG_MUSIC_DIR absolute, in XDG_CONFIG_HOME",
         "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_MUSIC_DIR=\"@HOME@/Lieder\"\n",
         false,
         {"Lieder", "Music", ""},
         "Lieder"},
        {"XDG_MUSIC_DIR missing: ~/Music", "XDG_MUSIC_DIR=\"$HOME/Gone\"\n", false, {"Music", ""}, "Music"},
        {"no music folder: home", nullptr, false, {""}, ""},
    };
    const double tones[] = {440, 660, 880};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string base = Out("case" + std::to_string(++n));
        const std::string home = base + "/home",
                          config = c.configInHome ? home + "/.config" : base + "/config";
        fs::create_directories(config);
        double expectedHz = 0;
        for (size_t i = 0; i < c.folders.size(); ++i) {
            const std::string folder = c.folders[i].empty() ? home : home + "/" + c.folders[i];
            fs::create_directories(folder + "/A");
            MakeTone(folder + "/A/tone.mp3", tones[i], 4);
            if (c.folders[i] == c.expected) expectedHz = tones[i];
        }
        if (c.userDirs) {
            std::string text = c.userDirs;
            const size_t at = text.find("@HOME@");
            if (at != std::string::npos) text.replace(at, 6, home);
            WriteText(config + "/user-dirs.dirs", text);
        }
        const std::string program = CopyProgram(base + "/prog");
        fs::copy_file(BinDir() + "/skin.xml", program + "/skin.xml");
        RunOptions o = Options("", PlayFirstFile(1500) + "quit\n");
        o.program = program + "/Cadenza2";
        o.wav = base + "/played.wav";
        o.extraEnv["HOME"] = home;
        o.extraEnv["XDG_CONFIG_HOME"] = c.configInHome ? "" : config;  // empty: ~/.config
        const Wav wav = Played(o);
        for (double hz : tones) {
            const double level = ToneAmplitude(wav, 0, wav.Frames(), hz);
            if (hz == expectedHz)
                EXPECT_GT(level, 1000) << "the tone of the expected folder was not played";
            else
                EXPECT_LT(level, 100) << "a tone of another folder (" << hz << " Hz) was played";
        }
    }
}

TEST_F(MusicFolder, ACardThatCannotBeListedIsSaidInOneLine) {
    const std::string file = Out("plain-file");
    WriteText(file, "not a folder");
    struct Case {
        std::string card, says;
    } cases[] = {
        {Out("no-such-folder"), "does not exist"},
        {file, "is not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        const RunResult run = RunPlayer(Options(c.card, "wait 1500\nquit\n"));
        ASSERT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
        EXPECT_NE(run.stderrText.find(c.card + " " + c.says), std::string::npos) << run.stderrText;
        EXPECT_NE(run.stderrText.find("CADENZA2_CARD"), std::string::npos) << run.stderrText;
        EXPECT_EQ(std::count(run.stderrText.begin(), run.stderrText.end(), '\n'), 1) << run.stderrText;
    }
}

}  // namespace
}  // namespace e2e
