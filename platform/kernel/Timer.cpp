// The multimedia timer: one service thread keeps every timer's next expiry and sets
// events or calls functions when they fall due.
#include "platform/kernel/Timer.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "platform/kernel/Kernel.h"

namespace {

using Clock = std::chrono::steady_clock;

// Flags decide which target counts: with an event bit set Fire uses event, otherwise callback and
// user. Callers leave due and period empty because Start fills both in under the lock.
struct TimerEntry {
    Clock::time_point due;
    std::chrono::milliseconds period;
    bool periodic;
    UINT flags;
    HANDLE event;
    LPTIMECALLBACK callback;
    DWORD_PTR user;
};

class TimerService {
public:
    static TimerService& Instance() {
        static TimerService service;
        return service;
    }

    // The flag is set under the mutex so that Run cannot miss the wake-up between testing
    // stopping_ and going to wait. The join also waits for a callback still in progress.
    ~TimerService() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    MMRESULT Start(UINT delay, TimerEntry entry) {
        std::lock_guard<std::mutex> lock(mutex_);
        // The thread starts with the first timer. It blocks on the mutex in Run until this call
        // has stored the entry and returned.
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        const MMRESULT id = nextId_++;
        // Skips 0 on wrap-around: timeSetEvent returns it for failure, and running_ uses it for no
        // callback.
        if (nextId_ == 0) nextId_ = 1;
        entry.due = Clock::now() + std::chrono::milliseconds(delay);
        entry.period = std::chrono::milliseconds(delay);
        timers_[id] = entry;
        // The new timer may fall due before the one Run is waiting for, so Run has to choose
        // again.
        wake_.notify_all();
        return id;
    }

    MMRESULT Kill(UINT id) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (timers_.erase(id) == 0) return MMSYSERR_INVALPARAM;
        // A callback of this timer that is running right now finishes first, unless it is
        // the one asking.
        if (std::this_thread::get_id() != thread_.get_id()) {
            // Waiting releases the mutex, which Fire needs to retake before it can clear running_.
            callbackDone_.wait(lock, [&] { return running_ != id; });
        }
        return TIMERR_NOERROR;
    }

private:
    void Run() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!stopping_) {
            if (timers_.empty()) {
                wake_.wait(lock);
                continue;
            }
            auto next = timers_.begin();
            for (auto it = timers_.begin(); it != timers_.end(); ++it) {
                if (it->second.due < next->second.due) next = it;
            }
            const auto now = Clock::now();
            if (next->second.due > now) {
                // A copy: timeKillEvent may erase the entry while this thread waits.
                const Clock::time_point due = next->second.due;
                // Also ends early when a timer is added or the service stops, so the loop picks
                // the earliest entry afresh.
                wake_.wait_until(lock, due);
                continue;
            }
            const MMRESULT id = next->first;
            // Copied because the map entry may be erased, below or by Kill, while the callback
            // runs unlocked.
            TimerEntry entry = next->second;
            if (entry.periodic) {
                // Stay on the grid of the start time; expiries missed while the host was busy
                // are dropped rather than fired in a burst.
                auto due = entry.due + entry.period;
                while (due <= now) due += entry.period;
                // With a period of 10, a due time of 100 and now at 125, the next expiry is 130.
                next->second.due = due;
            } else {
                timers_.erase(next);
            }
            Fire(id, entry, lock);
        }
    }

    // Entered and left with the lock held; it is released only around a callback, so callbacks can
    // start or kill timers without deadlock. All timers share this thread, so a slow callback
    // delays the others.
    void Fire(MMRESULT id, const TimerEntry& entry, std::unique_lock<std::mutex>& lock) {
        if (entry.flags & (TIME_CALLBACK_EVENT_SET | TIME_CALLBACK_EVENT_PULSE)) {
            // Under the lock, so that once timeKillEvent returns the event is left alone.
            SetEvent(entry.event);
            if (entry.flags & TIME_CALLBACK_EVENT_PULSE) ResetEvent(entry.event);
            return;
        }
        // Set before unlocking, so a concurrent Kill sees which callback to wait for.
        running_ = id;
        lock.unlock();
        entry.callback(id, 0, entry.user, 0, 0);
        lock.lock();
        running_ = 0;
        callbackDone_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable callbackDone_;
    std::map<MMRESULT, TimerEntry> timers_;
    MMRESULT nextId_ = 1;
    MMRESULT running_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace

// A zero delay is refused, as a zero period would keep Run's catch-up loop from ending.
MMRESULT timeSetEvent(UINT delay, UINT, HANDLE event, DWORD_PTR user, UINT flags) {
    if (delay == 0 || event == nullptr ||
        (flags & (TIME_CALLBACK_EVENT_SET | TIME_CALLBACK_EVENT_PULSE)) == 0) {
        return 0;
    }
    return TimerService::Instance().Start(
        delay, TimerEntry{{}, {}, (flags & TIME_PERIODIC) != 0, flags, event, nullptr, user});
}

// Event bits are refused here because Fire would then signal the null event instead of calling
// back.
MMRESULT timeSetEvent(UINT delay, UINT, LPTIMECALLBACK callback, DWORD_PTR user, UINT flags) {
    if (delay == 0 || callback == nullptr ||
        (flags & (TIME_CALLBACK_EVENT_SET | TIME_CALLBACK_EVENT_PULSE)) != 0) {
        return 0;
    }
    return TimerService::Instance().Start(
        delay, TimerEntry{{}, {}, (flags & TIME_PERIODIC) != 0, flags, nullptr, callback, user});
}

MMRESULT timeKillEvent(UINT timerId) {
    return TimerService::Instance().Kill(timerId);
}

// Truncated to a DWORD, so it wraps; compare times by unsigned subtraction.
DWORD timeGetTime() {
    return static_cast<DWORD>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count());
}
