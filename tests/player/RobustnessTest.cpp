// Bad input: a huge and deep card, broken audio files, and random pointer input while
// playing. The program must keep running and end cleanly (the sanitizer build watches).
#include <filesystem>
#include <fstream>
#include <random>

#include "tests/player/PlayerFixture.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Success here means that a run ends by "quit" within its time limit, with exit status 0 and no
// signal, whatever the input was.
class Robustness : public PlayerTest {};

TEST_F(Robustness, HugeAndDeepCard) {
    const std::string card = Out("card");
    for (int f = 0; f < 40; ++f) {
        const std::string folder = card + "/folder" + std::to_string(f);
        fs::create_directories(folder);
        // The 4000 files are empty but have a playable extension, so a double tap gives the player
        // a file without any audio data.
        for (int i = 0; i < 100; ++i) WriteText(folder + "/track" + std::to_string(i) + ".mp3", "");
    }
    std::string deep = card + "/deep";
    // Nests 80 folders, d0 to d79, which adds 310 characters to the path. The only real tone lies
    // at the bottom.
    for (int d = 0; d < 80; ++d) deep += "/d" + std::to_string(d);
    fs::create_directories(deep);
    MakeTone(deep + "/bottom.flac", 440, 1);
    std::string script = Wait(1500);
    // Scroll the tree, pick folders, scroll the file list, try to play.
    for (int i = 0; i < 6; ++i) {
        // Pressing on row 3 and moving to row 0 drags the tree by three rows; the file list gets
        // the same treatment below.
        script +=
            "down " + std::to_string(CX("Directory")) + " " + std::to_string(RowY("Directory", 3)) + "\n";
        script +=
            "move " + std::to_string(CX("Directory")) + " " + std::to_string(RowY("Directory", 0)) + "\n";
        script += "up " + std::to_string(CX("Directory")) + " " + std::to_string(RowY("Directory", 0)) +
                  "\n" + Wait(100);
        // Taps the visible rows 1, 2, 3 in turn. Which folder that opens depends on how far the
        // tree has scrolled.
        script += Tap(CX("Directory"), RowY("Directory", 1 + i % 3)) + Wait(200);
        script += "down " + std::to_string(CX("File")) + " " + std::to_string(RowY("File", 3)) + "\n";
        script += "move " + std::to_string(CX("File")) + " " + std::to_string(RowY("File", 0)) + "\n";
        script +=
            "up " + std::to_string(CX("File")) + " " + std::to_string(RowY("File", 0)) + "\n" + Wait(100);
        script += DblTap(CX("File"), RowY("File", 1)) + Wait(200);
    }
    RunOptions o = Options(card, script + "quit\n");
    o.timeoutMs = 180000;
    RunResult run = RunPlayer(o);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
    EXPECT_EQ(run.signal, 0);
}

TEST_F(Robustness, BrokenAudioFiles) {
    const std::string card = Out("card");
    fs::create_directories(card + "/A");
    // The fixed seed gives the same broken bytes in each run, so a failure can be repeated.
    std::mt19937 random(7);
    auto noise = [&](size_t n) {
        std::string s(n, 0);
        for (char& c : s) c = static_cast<char>(random());
        return s;
    };
    WriteText(card + "/A/c empty.mp3", "");
    WriteText(card + "/A/d noise.flac", noise(5000));
    // The file begins with the Ogg page signature and goes on as noise, so it fails later than a
    // file whose first bytes are already wrong. The TTA file below does the same with its own
    // signature.
    WriteText(card + "/A/e noise.ogg", "OggS" + noise(3000));
    WriteText(card + "/A/f noise.wma", noise(100));
    WriteText(card + "/A/g header.tta", "TTA1" + noise(40));
    // The whole file stays outside the card, so it is not listed; only its two broken copies are.
    MakeTone(Out("whole.mp3"), 440, 2);
    {
        std::ifstream in(Out("whole.mp3"), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The cut copy is the first third of the tone, intact up to where it ends. The damage done
        // afterwards starts at the middle.
        WriteText(card + "/A/a cut.mp3", bytes.substr(0, bytes.size() / 3));
        bytes[bytes.size() / 2] ^= 0x55;
        // Overwrites up to 400 bytes from the middle on; the second bound keeps a shorter file
        // from being overrun.
        for (size_t i = bytes.size() / 2; i < bytes.size() / 2 + 400 && i < bytes.size(); ++i)
            bytes[i] = char(random());
        WriteText(card + "/A/b damaged.mp3", bytes);
    }
    std::string script = Wait(600) + Tap(CX("Directory"), RowY("Directory", 1)) + Wait(300);
    // The first rows by double taps, the rest by Next.
    for (int row = 0; row < 4; ++row)
        script += DblTap(CX("File"), RowY("File", row)) + Wait(400) + TapControl("Next") + Wait(300);
    // Goes on with Next without a double tap in between, so the player has to get from one
    // unreadable file to the next by itself.
    for (int i = 0; i < 4; ++i) script += TapControl("Next") + Wait(300);
    script += Wait(1000);
    RunOptions o = Options(card, script + "quit\n", 2);
    o.timeoutMs = 120000;
    RunResult run = RunPlayer(o);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
    EXPECT_EQ(run.signal, 0);
    // The readable part of the cut file played.
    Wav wav;
    ASSERT_TRUE(ReadWav(Out("played.wav"), &wav));
    // Silence or noise alone would not give this much 440 Hz, so some of the tone must have been
    // decoded.
    EXPECT_GT(ToneAmplitude(wav, 0, wav.Frames(), 440), 500);
}

TEST_F(Robustness, RandomTapsAndDragsWhilePlaying) {
    const std::string card = Out("card");
    fs::create_directories(card + "/A/B");
    MakeTone(card + "/A/one.mp3", 440, 3);
    MakeTone(card + "/A/two.ogg", 660, 2, 1);
    MakeTone(card + "/A/B/three.flac", 880, 2);
    MakeTone(card + "/A/short.flac", 550, 0.5);  // a length of 0 whole seconds: progress range 0..0
    const Rect exitRect = skin_.RectOf("Exit"), minimize = skin_.RectOf("Minimize");
    // Points on Exit or Minimize, or within a pixel of them, are skipped, since a tap there would
    // end the run or hide the window halfway.
    auto avoid = [&](int x, int y) {
        for (const Rect& r : {exitRect, minimize})
            if (x >= r.left - 1 && x <= r.right + 1 && y >= r.top - 1 && y <= r.bottom + 1) return true;
        return false;
    };
    // A fixed seed again, so the sequence of events is the same in each run.
    std::mt19937 random(2026);
    // The points cover a screen of 480 by 272 pixels, and kind 5 falls to the default branch
    // below.
    std::uniform_int_distribution<int> xs(0, 479), ys(0, 271), kinds(0, 5), pause(0, 60);
    std::string script =
        Wait(600) + Tap(CX("Directory"), RowY("Directory", 1)) + Wait(200) +
        DblTap(CX("File"), RowY("File", 1)) + Wait(100) + "down " + std::to_string(CX("Progress")) + " " +
        std::to_string(CY("Progress")) + "\nmove 30 " + std::to_string(CY("Progress")) + "\nup 30 " +
        std::to_string(CY("Progress")) + "\n" + DblTap(CX("File"), RowY("File", 0)) + Wait(300);
    for (int i = 0; i < 400; ++i) {
        int x = xs(random), y = ys(random);
        if (avoid(x, y)) continue;
        const std::string at = std::to_string(x) + " " + std::to_string(y);
        // Presses, moves and releases are drawn independently, so the player also gets a release
        // without a press, a second press before a release, and drags that wander across several
        // controls.
        switch (kinds(random)) {
            case 0:
                script += "tap " + at + "\n";
                break;
            case 1:
                script += "dbltap " + at + "\n";
                break;
            case 2:
                script += "down " + at + "\n";
                break;
            case 3:
                script += "move " + at + "\n";
                break;
            case 4:
                script += "up " + at + "\n";
                break;
            default:
                script += "move " + at + "\nup " + at + "\n";
                break;
        }
        // With 0 to 60 ms between events, the 400 steps last 24 s at most, well under the time
        // limit.
        script += Wait(pause(random));
    }
    // The last random event may have left the pointer pressed; this releases it before "quit".
    RunOptions o = Options(card, script + "up 1 1\n" + Wait(300) + "quit\n", 3);
    o.timeoutMs = 120000;
    RunResult run = RunPlayer(o);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
    EXPECT_EQ(run.signal, 0);
}

}  // namespace
}  // namespace e2e
