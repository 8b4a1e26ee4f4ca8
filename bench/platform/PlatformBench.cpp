// Prints the cost of the platform's synchronisation and conversions next to a peer built
// from the C++ library or iconv, measured in the same run, and their ratio.
#include <iconv.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <semaphore>
#include <string>
#include <thread>

#include "platform/kernel/Kernel.h"
#include "platform/text/Text.h"

namespace {

using Clock = std::chrono::steady_clock;

// Times event hand-overs, semaphore hand-overs and UTF-8 conversion, each beside a peer that does
// the same work. The thread tests start a helper, run a fixed number of rounds against it and
// return microseconds per round. The converters return megabytes per second instead, so there a
// ratio above 1 favours the platform, while in Report a ratio below 1 does.
double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void Report(const char* what, const char* unit, double ours, double peer) {
    std::printf("%-34s ours %9.3f %s   peer %9.3f %s   ours/peer %.2f\n", what, ours, unit, peer, unit,
                ours / peer);
}

// A command and its acknowledgement between two threads, as the engine does.
double EventRoundTrip(int rounds) {
    // Both events reset themselves and start unset, so each wait uses up one signal. The strict
    // turn-taking matters: a second SetEvent before the wait would merge with the first and leave
    // a thread waiting for ever.
    HANDLE command = CreateEventW(FALSE, FALSE, nullptr);
    HANDLE ack = CreateEventW(FALSE, FALSE, nullptr);
    std::thread engine([&] {
        for (int i = 0; i < rounds; ++i) {
            WaitForSingleObject(command, INFINITE);
            SetEvent(ack);
        }
    });
    Clock::time_point start = Clock::now();
    for (int i = 0; i < rounds; ++i) {
        SetEvent(command);
        WaitForSingleObject(ack, INFINITE);
    }
    double seconds = Seconds(start);
    // The thread has to finish before the handles it waits on are closed.
    engine.join();
    CloseHandle(command);
    CloseHandle(ack);
    // For example, 20 000 rounds in 0.2 s give 10 us per round trip.
    return seconds / rounds * 1e6;
}

// An auto-reset event from the standard library. The flag remembers a Set that comes before the
// Wait, and the predicate ignores spurious wake-ups. Wait clears the flag under the lock, so one
// Set releases one Wait.
struct StdEvent {
    std::mutex lock;
    std::condition_variable changed;
    bool set = false;
    void Set() {
        std::lock_guard<std::mutex> guard(lock);
        set = true;
        changed.notify_one();
    }
    void Wait() {
        std::unique_lock<std::mutex> guard(lock);
        changed.wait(guard, [this] { return set; });
        set = false;
    }
};

double StdRoundTrip(int rounds) {
    StdEvent command, ack;
    std::thread engine([&] {
        for (int i = 0; i < rounds; ++i) {
            command.Wait();
            ack.Set();
        }
    });
    Clock::time_point start = Clock::now();
    for (int i = 0; i < rounds; ++i) {
        command.Set();
        ack.Wait();
    }
    double seconds = Seconds(start);
    engine.join();
    return seconds / rounds * 1e6;
}

// Four blocks passed through two counting semaphores, as the decode ring does.
double SemaphoreRing(int blocks) {
    // Starts with 4 free and 0 filled. Each side takes from one semaphore before it gives to the
    // other, so neither count can pass its maximum of 4. No data moves; only the hand-over is
    // timed.
    HANDLE freeBlocks = CreateSemaphoreW(4, 4);
    HANDLE filled = CreateSemaphoreW(0, 4);
    std::thread producer([&] {
        for (int i = 0; i < blocks; ++i) {
            WaitForSingleObject(freeBlocks, INFINITE);
            ReleaseSemaphore(filled, 1, nullptr);
        }
    });
    Clock::time_point start = Clock::now();
    for (int i = 0; i < blocks; ++i) {
        WaitForSingleObject(filled, INFINITE);
        ReleaseSemaphore(freeBlocks, 1, nullptr);
    }
    double seconds = Seconds(start);
    producer.join();
    CloseHandle(freeBlocks);
    CloseHandle(filled);
    return seconds / blocks * 1e6;
}

double StdSemaphoreRing(int blocks) {
    std::counting_semaphore<4> freeBlocks(4), filled(0);
    std::thread producer([&] {
        for (int i = 0; i < blocks; ++i) {
            freeBlocks.acquire();
            filled.release();
        }
    });
    Clock::time_point start = Clock::now();
    for (int i = 0; i < blocks; ++i) {
        filled.acquire();
        freeBlocks.release();
    }
    double seconds = Seconds(start);
    producer.join();
    return seconds / blocks * 1e6;
}

// Repeats a piece of ASCII markup and Chinese text, so both one-byte and three-byte sequences are
// converted. The result is at least 1 048 576 bytes.
std::string SampleText() {
    std::string text;
    while (text.size() < (1 << 20)) text += "<Button Name=\"Play\" Rect=\"10,10,40,40\"/> 周杰伦 七里香 ";
    return text;
}

// Megabytes of UTF-8 per second into UTF-16.
double ConvertOurs(const std::string& text, int repeats) {
    // One UTF-16 unit per input byte is enough: one-, two- and three-byte sequences give one unit
    // and four-byte ones give two. The buffer is allocated before the clock starts.
    std::u16string wide(text.size(), u'\0');
    Clock::time_point start = Clock::now();
    for (int i = 0; i < repeats; ++i)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                            static_cast<int>(wide.size()));
    return text.size() * repeats / Seconds(start) / 1e6;
}

double ConvertIconv(const std::string& text, int repeats) {
    std::u16string wide(text.size(), u'\0');
    // Naming the byte order keeps iconv from writing a byte order mark, so the output is text
    // alone.
    iconv_t cd = iconv_open("UTF-16LE", "UTF-8");
    Clock::time_point start = Clock::now();
    for (int i = 0; i < repeats; ++i) {
        // iconv advances both pointers and lowers both counts, so all four are set again for each
        // repeat. outLeft is in bytes, hence twice the number of units.
        char* in = const_cast<char*>(text.data());
        size_t inLeft = text.size();
        char* out = reinterpret_cast<char*>(wide.data());
        size_t outLeft = wide.size() * 2;
        iconv(cd, &in, &inLeft, &out, &outLeft);
    }
    double rate = text.size() * repeats / Seconds(start) / 1e6;
    iconv_close(cd);
    return rate;
}

}  // namespace

int main() {
    // C++ leaves open which of the two measurements runs first, but they never overlap.
    Report("event command/ack round trip", "us", EventRoundTrip(20000), StdRoundTrip(20000));
    Report("semaphore ring, per block", "us", SemaphoreRing(200000), StdSemaphoreRing(200000));
    std::string text = SampleText();
    double ours = ConvertOurs(text, 20), peer = ConvertIconv(text, 20);
    std::printf("%-34s ours %9.1f MB/s peer %9.1f MB/s ours/peer %.2f (higher is faster)\n",
                "UTF-8 to UTF-16", ours, peer, ours / peer);
    return 0;
}
