// The wave output's binding behaviour, on the "wav:" device at speed (see CMakeLists).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "EngineFixtures.h"
#include "platform/audio/WaveOut.h"

namespace {

using namespace enginetest;
using namespace std::chrono_literals;

// The derived fields follow from rate and channels: Pcm(44100, 2) has a block align of 4 and
// 176400 bytes per second. The output refuses a format whose fields disagree.
WAVEFORMATEX Pcm(uint32_t rate, uint16_t channels) {
    return {
        WAVE_FORMAT_PCM, channels, rate, rate * channels * 2u, static_cast<uint16_t>(channels * 2), 16, 0};
}

// Collects the completion calls.
struct Completions {
    std::mutex mutex;
    std::condition_variable cv;
    std::vector<WAVEHDR*> done;
    // The instance value is the Completions pointer that was passed at the open, so that object
    // must outlive the output. Messages other than WOM_DONE carry no finished block and are
    // dropped.
    static void Proc(HWAVEOUT, UINT message, DWORD_PTR instance, DWORD_PTR header, DWORD_PTR) {
        if (message != WOM_DONE) return;
        auto* self = reinterpret_cast<Completions*>(instance);
        std::lock_guard lock(self->mutex);
        self->done.push_back(reinterpret_cast<WAVEHDR*>(header));
        self->cv.notify_all();
    }
    // Counts from the open, not from the last wait, because done is never cleared: after six
    // blocks, the next one is awaited with 7. More than n also satisfies it, so a surplus call
    // shows only through Count.
    bool WaitFor(size_t n, std::chrono::milliseconds timeout = 5000ms) {
        std::unique_lock lock(mutex);
        return cv.wait_for(lock, timeout, [&] { return done.size() >= n; });
    }
    size_t Count() {
        std::lock_guard lock(mutex);
        return done.size();
    }
};

// Gives "/tmp/a.wav" for "wav:/tmp/a.wav", and an empty path when the variable is unset or names
// another kind of device.
std::string WavPath() {
    const char* audio = std::getenv("CADENZA2_AUDIO");
    return audio && std::strncmp(audio, "wav:", 4) == 0 ? audio + 4 : "";
}

// An open output with n blocks of frames each, sample values counting up from 0.
struct Fixture {
    // Checks here are EXPECT, since a constructor cannot leave through ASSERT's return. A failed
    // open therefore shows up again in the calls that follow.
    explicit Fixture(size_t blocks, size_t frames, WAVEFORMATEX fmt = Pcm(44100, 2))
        : format(fmt), samples(blocks * frames * fmt.nChannels), headers(blocks) {
        // The value wraps at 16 bits: sample 4681 is 32767 and sample 4682 is -32762. As 7 is odd,
        // no value recurs within 65536 samples, so a swapped or repeated block changes the bytes.
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(i * 7);
        EXPECT_EQ(waveOutOpen(&out, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(&Completions::Proc),
                              reinterpret_cast<DWORD_PTR>(&completions), CALLBACK_FUNCTION),
                  MMSYSERR_NOERROR);
        // The file may already hold audio from earlier opens. Its size is noted before anything is
        // written, so that Written can skip that part.
        wavBefore = ReadWav(WavPath()).declaredBytes;
        for (size_t b = 0; b < blocks; ++b) {
            // The headers point into samples, which must not be resized while the output is open.
            // The offset counts 16-bit samples, the length below counts bytes: 1000 stereo frames
            // are 2000 samples or 4000 bytes.
            headers[b].lpData = reinterpret_cast<char*>(samples.data() + b * frames * fmt.nChannels);
            headers[b].dwBufferLength = static_cast<DWORD>(frames * fmt.nBlockAlign);
            EXPECT_EQ(waveOutPrepareHeader(out, &headers[b], sizeof(WAVEHDR)), MMSYSERR_NOERROR);
        }
    }
    // The order matters: a queued block can be neither unprepared nor left behind at the close, so
    // the reset must first hand all of them back. The members, and with them the callback's
    // target, go only after the close.
    ~Fixture() {
        waveOutReset(out);
        for (auto& h : headers) waveOutUnprepareHeader(out, &h, sizeof(WAVEHDR));
        EXPECT_EQ(waveOutClose(out), MMSYSERR_NOERROR);
    }
    void WriteAll() {
        // ASSERT leaves only WriteAll here; the calling test goes on and fails at its own checks.
        for (auto& h : headers) ASSERT_EQ(waveOutWrite(out, &h, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    }
    // The unit is frames, not single channel values: six stereo blocks of 1000 frames give 6000.
    DWORD Position() {
        MMTIME t = {};
        t.wType = TIME_SAMPLES;
        EXPECT_EQ(waveOutGetPosition(out, &t, sizeof t), MMSYSERR_NOERROR);
        return t.u.sample;
    }
    // What the WAV file received since the open.
    std::vector<uint8_t> Written() {
        WavFile wav = ReadWav(WavPath());
        EXPECT_TRUE(wav.valid);
        // A file shorter than at the open would put the start iterator past the end, so it counts
        // as nothing written.
        if (wav.data.size() < wavBefore) return {};
        return std::vector<uint8_t>(wav.data.begin() + static_cast<std::ptrdiff_t>(wavBefore),
                                    wav.data.end());
    }

    WAVEFORMATEX format;
    std::vector<int16_t> samples;
    std::vector<WAVEHDR> headers;
    Completions completions;
    HWAVEOUT out = nullptr;
    size_t wavBefore = 0;
};

TEST(WaveOut, RefusesFormatsItCannotPlay) {
    struct Case {
        const char* what;
        WAVEFORMATEX format;
    };
    // The fields are tag, channels, rate, bytes per second, block align, bits and extra size.
    // Apart from the named defect the numbers agree with each other, for instance 44100 x 6 =
    // 264600 for 24-bit, so a refusal can be traced to that defect.
    const Case cases[] = {
        {"not PCM", {3, 2, 44100, 176400, 4, 16, 0}},
        {"8-bit", {1, 2, 44100, 88200, 2, 8, 0}},
        {"24-bit", {1, 2, 44100, 264600, 6, 24, 0}},
        {"no channels", {1, 0, 44100, 0, 0, 16, 0}},
        {"nine channels", {1, 9, 8000, 144000, 18, 16, 0}},
        {"block align not channels x 2", {1, 2, 44100, 352800, 8, 16, 0}},
        {"bytes per second inconsistent", {1, 2, 44100, 100000, 4, 16, 0}},
        {"rate 0", {1, 2, 0, 0, 4, 16, 0}},
    };
    for (const Case& c : cases) {
        // A recognisable non-null value, so that even storing null into the handle on failure
        // would be noticed.
        HWAVEOUT out = reinterpret_cast<HWAVEOUT>(uintptr_t{0x1234});
        EXPECT_EQ(waveOutOpen(&out, WAVE_MAPPER, &c.format, 0, 0, CALLBACK_NULL), WAVERR_BADFORMAT) << c.what;
        EXPECT_EQ(out, reinterpret_cast<HWAVEOUT>(uintptr_t{0x1234})) << c.what << ": handle touched";
    }
    const WAVEFORMATEX good = Pcm(48000, 1);
    // A query only asks whether the format would do, so it needs no place for a handle.
    EXPECT_EQ(waveOutOpen(nullptr, WAVE_MAPPER, &good, 0, 0, WAVE_FORMAT_QUERY), MMSYSERR_NOERROR);
    HWAVEOUT out = nullptr;
    // The format is good from here on, so each error comes from one other argument: an unknown
    // device number, an unknown callback type, and a function callback without a function.
    EXPECT_EQ(waveOutOpen(&out, 7, &good, 0, 0, CALLBACK_NULL), MMSYSERR_BADDEVICEID);
    EXPECT_EQ(waveOutOpen(&out, WAVE_MAPPER, &good, 0, 0, 0x50000), MMSYSERR_INVALFLAG);
    EXPECT_EQ(waveOutOpen(&out, WAVE_MAPPER, &good, 0, 0, CALLBACK_FUNCTION), MMSYSERR_INVALPARAM);
    EXPECT_EQ(out, nullptr);
}

TEST(WaveOut, PlaysBlocksInOrderOnceEachAndWritesEveryFrame) {
    Fixture f(6, 1000);
    f.WriteAll();
    ASSERT_TRUE(f.completions.WaitFor(6));
    std::this_thread::sleep_for(50ms);  // no late second call
    // WaitFor is content with six or more calls; only this exact count, taken after the pause,
    // rules out a block reported twice.
    ASSERT_EQ(f.completions.Count(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(f.completions.done[i], &f.headers[i]) << "block " << i;
        EXPECT_TRUE(f.headers[i].dwFlags & WHDR_DONE);
        EXPECT_FALSE(f.headers[i].dwFlags & WHDR_INQUEUE);
    }
    EXPECT_EQ(f.Position(), 6000u);
    const std::vector<uint8_t> written = f.Written();
    ASSERT_EQ(written.size(), f.samples.size() * 2);
    EXPECT_EQ(std::memcmp(written.data(), f.samples.data(), written.size()), 0);
    // A prepared header may be written again.
    ASSERT_EQ(waveOutWrite(f.out, &f.headers[0], sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    // Seven is the six earlier completions plus this one. The position likewise runs on from 6000,
    // as nothing has reset it.
    ASSERT_TRUE(f.completions.WaitFor(7));
    EXPECT_EQ(f.Position(), 7000u);
}

TEST(WaveOut, VolumeSetOnTheDeviceScalesEachChannelOfTheNextOpen) {
    // With no handle the call sets the device's volume, which the output opened below must take
    // over.
    ASSERT_EQ(waveOutSetVolume(nullptr, 0x40008000u), MMSYSERR_NOERROR);  // left 0x8000, right 0x4000
    {
        Fixture f(2, 500);
        f.WriteAll();
        ASSERT_TRUE(f.completions.WaitFor(2));
        const std::vector<uint8_t> written = f.Written();
        ASSERT_EQ(written.size(), f.samples.size() * 2);
        for (size_t i = 0; i < f.samples.size(); ++i) {
            int16_t got;
            std::memcpy(&got, written.data() + 2 * i, 2);
            // Samples are interleaved, so even indexes are the left channel and odd ones the
            // right.
            const int32_t level = i % 2 == 0 ? 0x8000 : 0x4000;
            // The division drops the fraction, and the comparison is exact. Sample 1001 is 7007 on
            // the right channel: 7007 x 16384 / 65535 gives 1751.
            ASSERT_EQ(got, static_cast<int16_t>(f.samples[i] * level / 65535)) << "sample " << i;
        }
        DWORD volume = 0;
        EXPECT_EQ(waveOutGetVolume(f.out, &volume), MMSYSERR_NOERROR);
        EXPECT_EQ(volume, 0x40008000u);
    }
    // The device volume outlasts the output, so full volume is put back for the tests that open it
    // later.
    ASSERT_EQ(waveOutSetVolume(nullptr, 0xFFFFFFFFu), MMSYSERR_NOERROR);
}

TEST(WaveOut, PauseHoldsThePositionAndRestartGoesOnFromIt) {
    Fixture f(20, 4410);  // 2 s of audio
    f.WriteAll();
    // One finished block shows that playing is under way before the pause.
    ASSERT_TRUE(f.completions.WaitFor(1));
    ASSERT_EQ(waveOutPause(f.out), MMSYSERR_NOERROR);
    const DWORD paused = f.Position();
    const size_t doneAtPause = f.completions.Count();
    std::this_thread::sleep_for(150ms);  // longer than the rest of the audio at this speed
    EXPECT_EQ(f.Position(), paused);
    EXPECT_EQ(f.completions.Count(), doneAtPause);
    // Had all 88200 frames been played before the pause, the two checks above would hold without
    // any pause at all.
    EXPECT_LT(paused, 20u * 4410);
    ASSERT_EQ(waveOutRestart(f.out), MMSYSERR_NOERROR);
    ASSERT_TRUE(f.completions.WaitFor(20));
    EXPECT_EQ(f.Position(), 20u * 4410);
    const std::vector<uint8_t> written = f.Written();  // nothing lost or repeated
    ASSERT_EQ(written.size(), f.samples.size() * 2);
    EXPECT_EQ(std::memcmp(written.data(), f.samples.data(), written.size()), 0);
}

TEST(WaveOut, ResetReturnsEveryBlockBeforeItReturnsAndRestartsThePosition) {
    Fixture f(10, 44100);  // 10 s: far from played out
    f.WriteAll();
    ASSERT_TRUE(f.completions.WaitFor(1));
    ASSERT_EQ(waveOutPause(f.out), MMSYSERR_NOERROR);  // a reset also ends a pause
    EXPECT_GT(f.Position(), 0u);
    ASSERT_EQ(waveOutReset(f.out), MMSYSERR_NOERROR);
    // There is no WaitFor here on purpose: the completion calls for the queued blocks must have
    // been made by the time the reset returns. The ten include any block that was played out
    // before.
    EXPECT_EQ(f.completions.Count(), 10u);
    for (auto& h : f.headers) {
        EXPECT_TRUE(h.dwFlags & WHDR_DONE);
        // Unpreparing is refused for a queued block, so success shows that the output has let go
        // of it. Preparing again makes it ready for the write below.
        EXPECT_EQ(waveOutUnprepareHeader(f.out, &h, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
        EXPECT_EQ(waveOutPrepareHeader(f.out, &h, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    }
    EXPECT_EQ(f.Position(), 0u);
    // Playing goes on from 0 after the reset.
    ASSERT_EQ(waveOutWrite(f.out, &f.headers[0], sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    // Ten completions came before the reset, so the new block is the eleventh. The position counts
    // this block alone.
    ASSERT_TRUE(f.completions.WaitFor(11, 10000ms));
    EXPECT_EQ(f.Position(), 44100u);
}

TEST(WaveOut, MisuseIsRefused) {
    Fixture f(2, 44100);
    WAVEHDR unprepared = {};
    unprepared.lpData = reinterpret_cast<char*>(f.samples.data());
    // 400 bytes are 100 whole frames of valid data, which leaves the missing preparation as the
    // only reason to refuse.
    unprepared.dwBufferLength = 400;
    EXPECT_EQ(waveOutWrite(f.out, &unprepared, sizeof unprepared), WAVERR_UNPREPARED);
    f.WriteAll();
    // The second block is used because it waits behind a full second of audio and so is still
    // queued.
    EXPECT_EQ(waveOutWrite(f.out, &f.headers[1], sizeof(WAVEHDR)), WAVERR_STILLPLAYING);
    EXPECT_EQ(waveOutUnprepareHeader(f.out, &f.headers[1], sizeof(WAVEHDR)), WAVERR_STILLPLAYING);
    // A refused close must leave the output open and usable, since the fixture's destructor still
    // resets and closes it.
    EXPECT_EQ(waveOutClose(f.out), WAVERR_STILLPLAYING);  // blocks still queued
    EXPECT_EQ(waveOutWrite(f.out, &f.headers[0], 16), MMSYSERR_INVALPARAM);

    HWAVEOUT other = nullptr;
    const WAVEFORMATEX fmt = Pcm(44100, 2);
    // This also shows that a second output can be opened while the first one is playing.
    ASSERT_EQ(waveOutOpen(&other, WAVE_MAPPER, &fmt, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutClose(other), MMSYSERR_NOERROR);
    MMTIME t = {};
    t.wType = TIME_SAMPLES;
    // A handle is checked even after its output is gone: both calls must report it as invalid.
    EXPECT_EQ(waveOutGetPosition(other, &t, sizeof t), MMSYSERR_INVALHANDLE);  // closed
    EXPECT_EQ(waveOutClose(other), MMSYSERR_INVALHANDLE);
}

// Runs the play tool with the given environment prefix; its stdout and stderr in files.
int RunTool(const std::string& env, const std::string& args, const TempDir& dir) {
    // A cross build's tests run the tool under the same emulator as themselves.
    const char* emulator = std::getenv("C2_TEST_EMULATOR");
    // The environment prefix comes first, so that env or timeout starts the emulator or the tool.
    // The arguments stay unquoted and are split by the shell: "6 44100/2" reaches the tool as two.
    const std::string command = env + " " + (emulator ? emulator : "") + " \"" +
                                (ProgramFolder() / "engine_wave_tool").string() + "\" " + args + " >\"" +
                                (dir / "out.txt").string() + "\" 2>\"" + (dir / "err.txt").string() + "\"";
    // This is the raw status from system(), not an exit code. The callers rely only on 0 meaning
    // that the tool ended with 0.
    return std::system(command.c_str());
}

// A file that cannot be opened gives no lines, the same as an empty one.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(WaveOut, WithoutASoundDeviceTheDefaultSaysSoOnceAndPlaysToNull) {
    // One driver exists but makes no sound, the other cannot be started; both must end in the same
    // message and the same playback.
    for (const char* driver : {"dummy", "no-such-driver"}) {
        TempDir dir;
        // The test run has its own CADENZA2_AUDIO, which must be removed for the tool to fall back
        // to the default. Twelve blocks of 4410 frames make the 52920 expected below.
        const int status = RunTool(
            std::string("env -u CADENZA2_AUDIO SDL_AUDIODRIVER=") + driver + " CADENZA2_AUDIO_SPEED=50", "12",
            dir);
        EXPECT_EQ(status, 0) << driver;
        EXPECT_EQ(Lines(dir / "out.txt"), (std::vector<std::string>{"opened 0", "position 52920"})) << driver;
        const std::vector<std::string> err = Lines(dir / "err.txt");
        ASSERT_EQ(err.size(), 1u) << driver;
        EXPECT_NE(err[0].find("no sound device"), std::string::npos) << err[0];
    }
}

TEST(WaveOut, SdlDevicePlaysEveryBlockInOrderToTheCard) {
    // SDL's "disk" driver stands in for a sound card: it writes what it plays to a file.
    // The second run lets the queue play out and stay empty a while, so the device sleeps
    // and must wake for the blocks that follow; silence is all it may add.
    for (const char* gap : {"0", "400"}) {
        SCOPED_TRACE(std::string("gap ") + gap);
        TempDir dir;
        const std::filesystem::path raw = dir / "card.raw";
        const int status =
            RunTool("env CADENZA2_AUDIO=sdl SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + raw.string() +
                        " SDL_DISKAUDIODELAY=1",
                    std::string("8 44100/2 ") + gap, dir);
        ASSERT_EQ(status, 0) << "stderr: "
                             << (Lines(dir / "err.txt").empty() ? "" : Lines(dir / "err.txt")[0]);
        EXPECT_EQ(Lines(dir / "out.txt"), (std::vector<std::string>{"opened 0", "position 35280"}));
        std::ifstream in(raw, std::ios::binary);
        std::vector<int16_t> card;
        for (int16_t s; in.read(reinterpret_cast<char*>(&s), 2);) card.push_back(s);
        // The tool plays its four-block tone twice: the card must hear it whole, in order.
        // The tone's frame 0 is silent; frame 1 is the first sound.
        size_t first = 0;
        while (first < card.size() && card[first] == 0) ++first;
        // The silent frame 0 puts at least two zero samples before the first sound. Without them
        // the subtraction below would wrap around.
        ASSERT_GE(first, 2u);
        // Converts a sample index to a frame and steps back to the tone's frame 0: first = 2050 is
        // frame 1025, so the comparison starts at 1024.
        size_t at = first / 2 - 1;
        const size_t frames = 8 * 4410;
        for (size_t f = 0; f < frames; ++f, ++at) {
            // The tool's four blocks hold 17640 frames, so k returns to 0 at frame 17640, where
            // the tone starts again and the gap falls.
            const size_t k = f % (4 * 4410);
            // Looks one frame ahead and moves on while that frame is silent, stopping at the last
            // silent frame before the sound. That one serves as the tone's frame 0; without added
            // silence nothing is skipped.
            if (k == 0 && f > 0)  // a sleeping device may have played silence before this
                while (2 * at + 3 < card.size() && card[2 * at + 2] == 0) ++at;
            ASSERT_LT(2 * at + 1, card.size()) << "frame " << f;
            // The same expression, in the same order, as the tool uses, because the truncated
            // values are compared exactly. Frame 1 gives 501.
            const auto expected = static_cast<int16_t>(8000 * std::sin(k * 2 * 3.14159265 * 440 / 44100));
            ASSERT_EQ(card[2 * at], expected) << "frame " << f;
            ASSERT_EQ(card[2 * at + 1], expected) << "frame " << f;
        }
    }
}

TEST(WaveOut, WavFileIsCompleteWhenTheProgramIsEndedBySigterm) {
    TempDir dir;
    const std::filesystem::path wav = dir / "killed.wav";
    // A block count of 0 plays until the signal arrives after 0.6 s. The status is ignored, since
    // timeout reports a failure when it has to end the program.
    RunTool("timeout -s TERM 0.6 env CADENZA2_AUDIO=wav:" + wav.string() + " CADENZA2_AUDIO_SPEED=4", "0",
            dir);
    const WavFile file = ReadWav(wav);
    ASSERT_TRUE(file.valid);
    EXPECT_EQ(file.channels, 2u);
    EXPECT_EQ(file.rate, 44100u);
    EXPECT_GT(file.declaredBytes, 44100u * 4 / 10);  // more than a tenth of a second played
    // A stereo 16-bit frame takes 4 bytes, so the file must not end inside a frame.
    EXPECT_EQ(file.declaredBytes % 4, 0u);
    // The header takes 44 bytes; its stated size must agree with the real file length although the
    // program was cut off.
    EXPECT_EQ(44 + uint64_t{file.declaredBytes}, file.fileBytes);
}

TEST(WaveOut, WavDeviceKeepsEveryFormatInAFileOfItsOwn) {
    TempDir dir;
    const std::filesystem::path wav = dir / "out.wav";
    ASSERT_EQ(RunTool("env CADENZA2_AUDIO=wav:" + wav.string() + " CADENZA2_AUDIO_SPEED=50",
                      "6 44100/2,22050/1,192000/2,44100/2", dir),
              0);
    struct Expected {
        const char* name;
        unsigned rate, channels;
    };
    // Each open here changes the format from the one before. The last repeats the first format and
    // still gets a new file instead of adding to out.wav.
    const Expected files[] = {
        {"out.wav", 44100, 2}, {"out.2.wav", 22050, 1}, {"out.3.wav", 192000, 2}, {"out.4.wav", 44100, 2}};
    for (const Expected& e : files) {
        const WavFile file = ReadWav(dir / e.name);
        ASSERT_TRUE(file.valid) << e.name;
        EXPECT_EQ(file.rate, e.rate) << e.name;
        EXPECT_EQ(file.channels, e.channels) << e.name;
        // Six blocks of a tenth of a second each, all of them kept.
        EXPECT_EQ(file.declaredBytes, 6 * (e.rate / 10) * 2 * e.channels) << e.name;
        EXPECT_EQ(44 + uint64_t{file.declaredBytes}, file.fileBytes) << e.name;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "out.5.wav"));
    const std::vector<std::string> err = Lines(dir / "err.txt");
    ASSERT_EQ(err.size(), 3u);
    // Only the additional files are announced, one line each and in order, so err[0] must name
    // out.2.wav.
    for (size_t i = 0; i < err.size(); ++i)
        EXPECT_NE(err[i].find((dir / files[i + 1].name).string()), std::string::npos) << err[i];
}

TEST(WaveOut, FailedWavWritesAreReportedOnce) {
    TempDir dir;
    // Playback must carry on although nothing can be stored: the tool succeeds and both positions
    // reach the full length, 8 x 4410 and 8 x 800 frames.
    EXPECT_EQ(RunTool("env CADENZA2_AUDIO=wav:/dev/full CADENZA2_AUDIO_SPEED=50", "8 44100/2,8000/1", dir),
              0);
    EXPECT_EQ(Lines(dir / "out.txt"),
              (std::vector<std::string>{"opened 0", "position 35280", "opened 0", "position 6400"}));
    const std::vector<std::string> err = Lines(dir / "err.txt");
    // Two opens fail to write, yet the report appears once for the whole run.
    ASSERT_EQ(err.size(), 1u);
    EXPECT_NE(err[0].find("/dev/full"), std::string::npos) << err[0];
    EXPECT_NE(err[0].find("No space left"), std::string::npos) << err[0];
}

}  // namespace
