// The playback engine with the real avplug and the "wav:" device at speed, on files made
// by the ffmpeg command; exact seeking and refusals with the test plug-in.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "EngineFixtures.h"
#include "platform/system/DynLib.h"
#include "player/engine/PlaybackEngine.h"

namespace {

using namespace enginetest;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Needs the variable to be set in the form shown below; the 4 skips the prefix "wav:".
std::string WavPath() {
    return std::getenv("CADENZA2_AUDIO") + 4;
}  // "wav:PATH"

// The wav: device goes on in PATH.2.wav, PATH.3.wav, ... after each change of format.
fs::path NumberedWav(int n) {
    // The number goes between stem and extension: out.wav with n = 2 gives out.2.wav in the same
    // folder.
    const fs::path first = WavPath();
    return first.parent_path() /
           (first.stem().string() + "." + std::to_string(n) + first.extension().string());
}
// Walks up from 2 and stops at the first number with no file, so the numbering must have no gaps.
// With no numbered file at all the answer is the plain path.
fs::path CurrentWav() {
    fs::path current = WavPath();
    for (int n = 2; fs::exists(NumberedWav(n)); ++n) current = NumberedWav(n);
    return current;
}

// Bytes the WAV file being written received since the mark, made once the output is open.
struct WavMark {
    // The order of these two members matters: they are initialised as declared, and the size is
    // read from the file chosen first. A mark made before Open could name the wrong file, because
    // opening a track of another format moves the output on to the next number.
    fs::path file = CurrentWav();
    size_t before = ReadWav(file).data.size();
    std::vector<uint8_t> Since() const {
        WavFile wav = ReadWav(file);
        // An EXPECT, since the ASSERT macros cannot be used in a function that returns a value. A
        // file shorter than at the mark gives an empty result instead of an invalid range.
        EXPECT_TRUE(wav.valid);
        if (wav.data.size() < before) return {};
        return std::vector<uint8_t>(wav.data.begin() + static_cast<std::ptrdiff_t>(before), wav.data.end());
    }
};

class EngineTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, as making the tones is slow. The tests share these files, so
    // a test that damages one works on its own copy. The removal loop ends at the first number
    // that has no file.
    static void SetUpTestSuite() {
        // Files of an earlier run would be taken for this run's.
        for (int n = 2; fs::remove(NumberedWav(n)); ++n) {}
        files_ = new TempDir;
        ASSERT_TRUE(MakeTone(*files_ / "tone.mp3", 4, 44100, 2, "-c:a libmp3lame -b:a 128k"));
        ASSERT_TRUE(MakeTone(*files_ / "tone.flac", 3, 48000, 2));
        ASSERT_TRUE(MakeTone(*files_ / "long.flac", 12, 44100, 2));
        // Plain text under a known extension: a codec is found by name, and the refusal has to
        // come from the plug-in itself. The temporary stream is closed at the end of the
        // statement, so the text is on disk before any test runs.
        std::ofstream(*files_ / "broken.mp3") << "this is no audio at all";
    }
    static void TearDownTestSuite() {
        // Deleting the object also removes the folder and the tones in it.
        delete files_;
        files_ = nullptr;
    }
    static std::u16string File(const std::string& name) { return SystemPath(*files_ / name); }

    // An empty folder leaves the choice of plug-ins to the engine. The assignment builds the new
    // engine before it destroys an old one, so tests that loop call engine_.reset() first and
    // never have two engines at the device.
    void MakeEngine(const std::u16string& pluginFolder = {}) {
        engine_ = std::make_unique<CPlaybackEngine>(sink_.Window(), pluginFolder, &MessageSink::Post);
    }
    // The result is that of the last command, so it is read before another one is sent.
    bool Open(const std::u16string& path) {
        engine_->SetRequestPath(path);
        engine_->SendCommand(EngineCommand::Open);
        return engine_->Succeeded();
    }
    // Periodic reports (after the one at open), in order.
    std::vector<WPARAM> Positions(LPARAM length) {
        // Works on a copy of the messages, checks the length in every position report and drops
        // the first, which must be the zero sent at open. What remains can be compared with 0, 1,
        // 2 and so on.
        std::vector<WPARAM> out;
        const auto messages = sink_.Messages();
        bool first = true;
        for (const auto& m : messages) {
            if (m.message != WM_PLAYER_POSITION) continue;
            EXPECT_EQ(m.lParam, length);
            if (first) {
                EXPECT_EQ(m.wParam, 0u) << "the report at open";
                first = false;
                continue;
            }
            out.push_back(m.wParam);
        }
        return out;
    }

    static TempDir* files_;
    // Declared before engine_ and so destroyed after it: the engine posts to this object's address
    // for as long as it lives.
    MessageSink sink_;
    std::unique_ptr<CPlaybackEngine> engine_;
};
TempDir* EngineTest::files_ = nullptr;

TEST_F(EngineTest, PlaysFilesToTheEndWithEveryDecodedByteReportsAndOneEnd) {
    struct Case {
        const char* file;
        LPARAM length;
    };
    for (const Case c : {Case{"tone.mp3", 4}, Case{"tone.flac", 3}}) {
        SCOPED_TRACE(c.file);
        MakeEngine();
        ASSERT_TRUE(Open(File(c.file)));
        EXPECT_EQ(engine_->State(), EngineState::Stopped);
        // Made after Open, when the output file is settled, and before Play, so that the first
        // block is counted too.
        const WavMark mark;
        engine_->SendCommand(EngineCommand::Play);
        ASSERT_TRUE(engine_->Succeeded());
        EXPECT_EQ(engine_->State(), EngineState::Playing);
        ASSERT_TRUE(sink_.WaitFor(WM_PLAYER_END, 1, 20000));
        // Leaves time for a wrong second end message to arrive before they are counted.
        std::this_thread::sleep_for(100ms);
        EXPECT_EQ(sink_.Count(WM_PLAYER_END), 1u);
        EXPECT_EQ(engine_->State(), EngineState::Playing) << "the end alone changes nothing";

        const std::vector<uint8_t> expected = DecodeWithFfmpeg(*files_ / c.file);
        const std::vector<uint8_t> played = mark.Since();
        ASSERT_FALSE(expected.empty());
        // The size is checked first, as a difference in length says more than a failed comparison.
        // The contents are compared inside EXPECT_TRUE, which keeps a mismatch from printing the
        // byte vectors.
        ASSERT_EQ(played.size(), expected.size());
        EXPECT_TRUE(played == expected) << "PCM differs from ffmpeg's decode";

        // Every whole second appears once, in order, until the last report.
        const std::vector<WPARAM> positions = Positions(c.length);
        ASSERT_FALSE(positions.empty());
        for (size_t i = 0; i < positions.size(); ++i) EXPECT_EQ(positions[i], i);
        // The last second mark may coincide with the end and go unreported. For the length 4 the
        // last report must be at least 3, and 4 passes as well.
        EXPECT_GE(positions.back() + 1, static_cast<WPARAM>(c.length));

        engine_->SendCommand(EngineCommand::Stop);
        engine_->SendCommand(EngineCommand::Close);
        EXPECT_EQ(engine_->State(), EngineState::Closed);
        EXPECT_EQ(engine_->BlocksWritten(), engine_->BlocksDone());
        // The engine goes before the sink is cleared, so no late message of this file can be
        // counted for the next one.
        engine_.reset();
        sink_.Clear();
    }
}

TEST_F(EngineTest, PauseAndPlayGoOnWithoutLossOrRepetition) {
    MakeEngine();
    ASSERT_TRUE(Open(File("long.flac")));
    const WavMark mark;
    engine_->SendCommand(EngineCommand::Play);
    ASSERT_TRUE(sink_.WaitFor(WM_PLAYER_POSITION, 3, 10000));  // open, 0 and 1
    engine_->SendCommand(EngineCommand::Pause);
    EXPECT_EQ(engine_->State(), EngineState::Paused);
    MMTIME t = {};
    t.wType = TIME_SAMPLES;
    waveOutGetPosition(engine_->WaveOut(), &t, sizeof t);
    const DWORD at = t.u.sample;
    std::this_thread::sleep_for(150ms);
    waveOutGetPosition(engine_->WaveOut(), &t, sizeof t);
    EXPECT_EQ(t.u.sample, at) << "position moved while paused";
    // Shows that the pause came in the middle of the track; after an end the rest of the test
    // would prove nothing.
    EXPECT_EQ(sink_.Count(WM_PLAYER_END), 0u);
    engine_->SendCommand(EngineCommand::Play);
    EXPECT_EQ(engine_->State(), EngineState::Playing);
    ASSERT_TRUE(sink_.WaitFor(WM_PLAYER_END, 1, 20000));
    // The mark spans both halves of the playback, so a block lost or played twice around the pause
    // changes the size or the contents.
    EXPECT_TRUE(mark.Since() == DecodeWithFfmpeg(*files_ / "long.flac"));
    const std::vector<WPARAM> positions = Positions(12);
    // The seconds must go on across the pause too, with none skipped or reported again.
    for (size_t i = 0; i < positions.size(); ++i) EXPECT_EQ(positions[i], i);
}

TEST_F(EngineTest, OpensAFileWhoseNameIsMostlyChinese) {
    // Three UTF-8 bytes for each of these units: more than twice the path's length.
    std::string name;
    // Two characters thirty times make 60 UTF-16 units but 180 UTF-8 bytes. With the extension
    // that stays below the 255 bytes common file systems allow for a name.
    for (int i = 0; i < 30; ++i) name += "歌曲";
    fs::copy_file(*files_ / "tone.flac", *files_ / (name + ".flac"));
    MakeEngine();
    ASSERT_TRUE(Open(File(name + ".flac")));
    EXPECT_EQ(engine_->State(), EngineState::Stopped);
    const auto messages = sink_.Messages();
    // The sink is new for each test, so the single message is the report sent at open.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, WM_PLAYER_POSITION);
    EXPECT_EQ(messages[0].lParam, 3) << "the length of the file";
}

TEST_F(EngineTest, StopThenPlayStartsAtTheSeekTarget) {
    MakeEngine(TestPluginFolder("fakecodec"));
    ASSERT_TRUE(Open(u"r8000_c2_f40000.fake"));  // five seconds
    engine_->SendCommand(EngineCommand::Play);
    engine_->SendCommand(EngineCommand::Stop);
    EXPECT_EQ(engine_->State(), EngineState::Stopped);
    EXPECT_EQ(engine_->BlocksWritten(), engine_->BlocksDone());
    sink_.Clear();
    // Frame 24123 lies 123 frames past a whole second, so a seek that rounds to seconds would be
    // noticed. The target is set while stopped, and the next Play starts from it.
    engine_->SetSeekTarget(3 * 8000 + 123);
    const WavMark mark;
    engine_->SendCommand(EngineCommand::Play);
    ASSERT_TRUE(sink_.WaitFor(WM_PLAYER_END, 1, 10000));
    const std::vector<uint8_t> played = mark.Since();
    // 40000 - 24123 = 15877 frames of four bytes each, 63508 bytes in all.
    ASSERT_EQ(played.size(), (40000u - 24123u) * 4);
    for (uint32_t f = 0; f < played.size() / 4; ++f) {
        // Puts the frame index back together from two little-endian samples, the left one holding
        // the low half. The first frame, 24123 or 0x5E3B, arrives as the bytes 3B 5E 00 00.
        const uint32_t frame =
            played[4 * f] | played[4 * f + 1] << 8 | (played[4 * f + 2] | played[4 * f + 3] << 8) << 16;
        ASSERT_EQ(frame, 24123u + f) << "frame " << f << " of the run";
    }
    const auto messages = sink_.Messages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0].message, WM_PLAYER_POSITION);
    // 24123 / 8000 is a little over 3, rounded down to whole seconds.
    EXPECT_EQ(messages[0].wParam, 3u) << "the position goes on from the target";
}

TEST_F(EngineTest, CommandsOutsideTheirStatesOnlyAcknowledge) {
    MakeEngine(TestPluginFolder("fakecodec"));
    // With nothing open, each command must still return and leave the state alone; a command that
    // was never acknowledged would hang the test here.
    for (EngineCommand c :
         {EngineCommand::Play, EngineCommand::Pause, EngineCommand::Stop, EngineCommand::Close}) {
        engine_->SendCommand(c);
        EXPECT_EQ(engine_->State(), EngineState::Closed) << static_cast<int>(c);
    }
    ASSERT_TRUE(Open(u"r8000_c1_f8000.fake"));
    // The repeated Open uses the same path and must end in Stopped like the other two commands,
    // with the file open and ready.
    for (EngineCommand c : {EngineCommand::Stop, EngineCommand::Pause, EngineCommand::Open}) {
        engine_->SendCommand(c);
        EXPECT_EQ(engine_->State(), EngineState::Stopped) << static_cast<int>(c);
    }
    EXPECT_NE(engine_->WaveOut(), nullptr);
    engine_->SendCommand(EngineCommand::Close);
    // The device handle exists from Open to Close, also while stopped, and is null again
    // afterwards.
    EXPECT_EQ(engine_->WaveOut(), nullptr);
}

TEST_F(EngineTest, FilesThatCannotBeOpenedLeaveTheEngineClosed) {
    struct Case {
        const char* what;
        std::u16string folder;
        std::u16string path;
    };
    // The cases fail at different depths: at the choice of codec, in the codec's own Open, or
    // later, when the codec is already open and has to be closed again by the engine.
    const Case cases[] = {
        {"no codec for the extension", {}, u"\\tmp\\song.xyz"},
        {"no extension", {}, u"\\tmp\\song"},
        {"a file the plug-in refuses", {}, File("broken.mp3")},
        {"a missing file", {}, File("missing.flac")},
        {"the plug-in's own refusal", TestPluginFolder("fakecodec"), u"openfail.fake"},
        {"nine channels: refused by the device", TestPluginFolder("fakecodec"), u"r8000_c9.fake"},
        {"96 kHz stereo: more than the ring holds", TestPluginFolder("fakecodec"), u"r96000_c2.fake"},
    };
    for (const Case& c : cases) {
        MakeEngine(c.folder);
        EXPECT_FALSE(Open(c.path)) << c.what;
        EXPECT_EQ(engine_->State(), EngineState::Closed) << c.what;
        EXPECT_EQ(engine_->WaveOut(), nullptr) << c.what;
        // The sink is not cleared between cases, so a report at open from any earlier case would
        // show here as well.
        EXPECT_EQ(sink_.Count(WM_PLAYER_POSITION), 0u) << c.what;
        if (!c.folder.empty()) {
            // Only the test plug-in exports this counter. It is asked while the engine still
            // exists, since the module is reached through the engine's codec list.
            HMODULE module = engine_->Codecs().Codecs()[0]->GetModule();
            auto openFiles = reinterpret_cast<int (*)()>(GetProcAddress(module, "FakeCodecOpenFiles"));
            ASSERT_NE(openFiles, nullptr);
            EXPECT_EQ(openFiles(), 0) << c.what << ": the codec was not closed again";
        }
        engine_.reset();
    }
}

// The test codec accepts this name in Open and refuses only in Seek, so the failure appears at
// Play. The file stays open: the state is Stopped, not Closed.
TEST_F(EngineTest, SeekThatFailsLeavesTheEngineStopped) {
    MakeEngine(TestPluginFolder("fakecodec"));
    ASSERT_TRUE(Open(u"r8000_c2_seekfail.fake"));
    engine_->SendCommand(EngineCommand::Play);
    EXPECT_FALSE(engine_->Succeeded());
    EXPECT_EQ(engine_->State(), EngineState::Stopped);
}

TEST_F(EngineTest, FileTruncatedOrDeletedWhilePlayingEndsCleanly) {
    for (const bool truncate : {true, false}) {
        SCOPED_TRACE(truncate ? "truncated" : "deleted");
        // One folder per round, removed at the end of the loop body, by which time engine_.reset()
        // has let go of the file.
        TempDir dir;
        fs::copy_file(*files_ / "long.flac", dir / "victim.flac");
        MakeEngine();
        ASSERT_TRUE(Open(SystemPath(dir / "victim.flac")));
        engine_->SendCommand(EngineCommand::Play);
        // The report at open and the one for second 0: playback has begun, and most of the twelve
        // seconds are still to come.
        ASSERT_TRUE(sink_.WaitFor(WM_PLAYER_POSITION, 2, 10000));
        if (truncate)
            fs::resize_file(dir / "victim.flac", 5000);
        else
            fs::remove(dir / "victim.flac");
        EXPECT_TRUE(sink_.WaitFor(WM_PLAYER_END, 1, 20000));
        engine_->SendCommand(EngineCommand::Stop);
        engine_->SendCommand(EngineCommand::Close);
        EXPECT_EQ(engine_->State(), EngineState::Closed);
        // Counted after Stop and Close, so neither command may add a second end.
        EXPECT_EQ(sink_.Count(WM_PLAYER_END), 1u);
        engine_.reset();
        sink_.Clear();
    }
}

}  // namespace
