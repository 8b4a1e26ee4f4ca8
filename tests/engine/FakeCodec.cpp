// A decoder plug-in for the engine's tests. It decodes nothing from disk: the file name
// says what it plays ("r8000_c2_f4410_seekfail.fake" and the like), and every frame
// carries its own index (left = low 16 bits, right = high 16 bits), so a test can tell
// from the output which frames were played. It also checks that the host keeps the
// contract's order of calls and never overlaps Decode with Seek, Stop, Open or Close.
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ICodec.h"
#include "platform/system/DynLib.h"

#if defined(FAKE_MP3_ONLY)
// The same source is built into several plug-ins that differ in these macros; the first one
// defined decides the list.
#define FAKE_EXTENSIONS u"mp3"
#elif defined(FAKE_MANY_EXTENSIONS)
// Sixty extensions, x00 to x59, for a host that has to cope with a long list.
#define FAKE_EXTENSIONS                                                                                     \
    u"x00", u"x01", u"x02", u"x03", u"x04", u"x05", u"x06", u"x07", u"x08", u"x09", u"x10", u"x11", u"x12", \
        u"x13", u"x14", u"x15", u"x16", u"x17", u"x18", u"x19", u"x20", u"x21", u"x22", u"x23", u"x24",     \
        u"x25", u"x26", u"x27", u"x28", u"x29", u"x30", u"x31", u"x32", u"x33", u"x34", u"x35", u"x36",     \
        u"x37", u"x38", u"x39", u"x40", u"x41", u"x42", u"x43", u"x44", u"x45", u"x46", u"x47", u"x48",     \
        u"x49", u"x50", u"x51", u"x52", u"x53", u"x54", u"x55", u"x56", u"x57", u"x58", u"x59"
#else
#define FAKE_EXTENSIONS u"fake", u"tone"
#endif

namespace {

// Kept outside the class so that the exported functions can read them without a codec object, and
// so that the counts outlive it. They are atomic because the host may call from more than one
// thread.
std::atomic<int> g_violations{0};
std::atomic<int> g_openFiles{0};

// Open, Seek, Decode, Stop and Close drive two flags: open_ from Open to Close, running_ from a
// successful Seek to Stop. Only inDecode_ is atomic; the other fields rely on the host not
// overlapping its calls, which is the very promise being checked. A broken promise is counted and
// the call goes on, so the test can read the total at the end.
class FakeCodec final : public ICodec {
public:
    // The address of a variable in this plug-in leads to the plug-in's own module, not to the
    // host's.
    HMODULE GetModule() override { return ModuleOfAddress(reinterpret_cast<const void*>(&g_violations)); }
    const char16_t* const* GetExtensions() override {
        // Static, so the pointer stays valid after the return; the null entry marks the end of the
        // list.
        static const char16_t* const list[] = {FAKE_EXTENSIONS, nullptr};
        return list;
    }
    // Splits the name at "_" and "." and ignores parts it does not know. "r8000_c2_f4410.fake"
    // gives 8000 Hz, two channels and 4410 frames; "fake" begins with f but is no number, so it
    // changes nothing. Parts left out keep the defaults set below.
    int32_t Open(const char* path) override {
        Check();
        if (open_) ++g_violations;  // Open without Close
        std::string name = path;
        const size_t slash = name.find_last_of("\\/");
        if (slash != std::string::npos) name = name.substr(slash + 1);
        unsigned rate = 8000, channels = 2, frames = 8000;
        // The object may be opened again, so settings from the previous name must not carry over.
        chunk_ = 0;
        seekFails_ = false;
        size_t at = 0;
        while (at < name.size()) {
            size_t end = name.find_first_of("_.", at);
            if (end == std::string::npos) end = name.size();
            const std::string token = name.substr(at, end - at);
            // Leaves before open_ and g_openFiles change: a refused Open owes no Close.
            if (token == "openfail") return 0;
            if (token == "seekfail") seekFails_ = true;
            const bool number =
                token.size() > 1 && token.find_first_not_of("0123456789", 1) == std::string::npos;
            if (number && (token[0] == 'r' || token[0] == 'c' || token[0] == 'f' || token[0] == 'k')) {
                const unsigned v = static_cast<unsigned>(std::strtoul(token.c_str() + 1, nullptr, 10));
                if (token[0] == 'r') rate = v;
                if (token[0] == 'c') channels = v;
                if (token[0] == 'f') frames = v;
                if (token[0] == 'k') chunk_ = v;  // at most this many frames per call
            }
            at = end + 1;
        }
        // 16-bit PCM throughout, two bytes per channel: 44100 Hz stereo has 4 bytes per frame and
        // 176400 bytes per second.
        format_ = {WAVE_FORMAT_PCM,
                   static_cast<uint16_t>(channels),
                   rate,
                   rate * channels * 2,
                   static_cast<uint16_t>(channels * 2),
                   16,
                   0};
        frames_ = frames;
        open_ = true;
        ++g_openFiles;
        return 1;
    }
    void Close() override {
        Check();
        if (!open_) ++g_violations;
        open_ = false;
        // Closing during a run is allowed and ends it; only a Close without an Open counts as a
        // violation.
        running_ = false;
        --g_openFiles;
    }
    uint32_t GetLength() override { return frames_; }
    const WAVEFORMATEX* GetFormat() override { return &format_; }
    int32_t GetBitRate() override { return static_cast<int32_t>(format_.nAvgBytesPerSec * 8); }
    // Starts a run. A target past the end is cut to frames_, so the first Decode then reports the
    // end at once, and the caller gets the position actually reached. On failure running_ stays
    // false and no Stop is needed.
    int32_t Seek(uint32_t frame, uint32_t* out) override {
        Check();
        if (!open_ || running_) ++g_violations;  // a run must end with Stop first
        if (seekFails_) return 0;
        position_ = frame < frames_ ? frame : frames_;
        *out = position_;
        running_ = true;
        calls_ = 0;
        return 1;
    }
    void Stop() override {
        Check();
        running_ = false;
    }
    // Returns 1 to go on and 0 at the end. The end comes in a call of its own, after the one that
    // delivered the last frames. With a "k" part in the name, every third call of a run returns 1
    // and adds no data, so the host must not take an empty call for the end.
    int32_t Decode(AudioBlock* block) override {
        if (inDecode_.exchange(true)) ++g_violations;
        if (!running_) ++g_violations;
        int32_t result = 1;
        if (position_ >= frames_) {
            block->last = 1;
            result = 0;
        } else if (chunk_ != 0 && ++calls_ % 3 == 0) {
            // Now and then a call that delivers nothing but goes on.
        } else {
            const unsigned align = format_.nBlockAlign;
            // Whole frames only, appended after what the block already holds. The count is the
            // smallest of the room left, the "k" limit and the frames remaining; k50 in stereo
            // gives at most 200 bytes per call.
            uint32_t n = (block->capacity - block->filled) / align;
            if (chunk_ != 0 && n > chunk_) n = chunk_;
            if (n > frames_ - position_) n = frames_ - position_;
            uint8_t* out = block->data + block->filled;
            for (uint32_t f = 0; f < n; ++f, ++position_) {
                for (unsigned c = 0; c < format_.nChannels; ++c) {
                    // Frame 70000 is 0x11170: left gets 0x1170 and right gets 1. In mono only the
                    // low half is kept, so values repeat after 65536 frames. Further channels
                    // carry their own number.
                    const uint16_t v = c == 0   ? position_ & 0xFFFF
                                       : c == 1 ? position_ >> 16
                                                : static_cast<uint16_t>(c);
                    *out++ = static_cast<uint8_t>(v);
                    *out++ = static_cast<uint8_t>(v >> 8);
                }
            }
            block->filled += n * align;
        }
        inDecode_ = false;
        return result;
    }
    const char16_t* GetInfo() override { return u"fake"; }

private:
    // Called first by Open, Close, Seek and Stop to catch one that arrives while Decode is at
    // work. Decode finds an overlap with itself through the exchange on the same flag.
    void Check() {
        if (inDecode_) ++g_violations;
    }
    WAVEFORMATEX format_ = {};
    uint32_t frames_ = 0;
    uint32_t position_ = 0;
    uint32_t chunk_ = 0;
    uint32_t calls_ = 0;
    bool seekFails_ = false;
    bool open_ = false;
    bool running_ = false;
    std::atomic<bool> inDecode_{false};
};

}  // namespace

CODEC_EXPORT int32_t CreateCodec(ICodec** out) {
#ifdef FAKE_CREATE_FAILS
    (void)out;
    // This build refuses to create a codec and leaves the caller's pointer untouched.
    return 0;
#else
    *out = new FakeCodec;
    return 1;
#endif
}

#ifndef FAKE_NO_FREE
// The object is deleted in the module that allocated it, so new and delete match. The cast to the
// concrete type makes this right whether or not the interface has a virtual destructor.
CODEC_EXPORT void FreeCodec(ICodec* codec) {
    delete static_cast<FakeCodec*>(codec);
}
#endif

// Broken promises seen so far, and files open now.
extern "C" __attribute__((visibility("default"))) int FakeCodecViolations() {
    return g_violations.load();
}
// C linkage keeps the name plain, so that GetProcAddress can find it.
extern "C" __attribute__((visibility("default"))) int FakeCodecOpenFiles() {
    return g_openFiles.load();
}
