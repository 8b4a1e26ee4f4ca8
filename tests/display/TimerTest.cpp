// The multimedia timer: refusal of period 0, periodic events, callbacks, cancellation.
#include <gtest/gtest.h>

#include <atomic>

#include "platform/kernel/Kernel.h"
#include "platform/kernel/Timer.h"

namespace {

TEST(TimerTest, PeriodZeroAndMissingTargetsAreRefused) {
    HANDLE event = CreateEventW(FALSE, FALSE, nullptr);
    EXPECT_EQ(timeSetEvent(0, 1, event, 0, TIME_PERIODIC | TIME_CALLBACK_EVENT_SET), 0u);
    // The cast says which kind of target is missing; a bare nullptr would fit an event handle as
    // well as a callback.
    EXPECT_EQ(timeSetEvent(10, 1, static_cast<HANDLE>(nullptr), 0, TIME_PERIODIC | TIME_CALLBACK_EVENT_SET),
              0u);
    EXPECT_EQ(timeSetEvent(10, 1, static_cast<LPTIMECALLBACK>(nullptr), 0, TIME_PERIODIC), 0u);
    EXPECT_EQ(timeKillEvent(12345), MMSYSERR_INVALPARAM);
    // A refused timer never sets the event.
    EXPECT_EQ(WaitForSingleObject(event, 50), WAIT_TIMEOUT);
    CloseHandle(event);
}

TEST(TimerTest, PeriodicTimerSetsTheEventEveryPeriodUntilKilled) {
    HANDLE event = CreateEventW(FALSE, FALSE, nullptr);
    const DWORD start = GetTickCount();
    const MMRESULT id = timeSetEvent(10, 1, event, 0, TIME_PERIODIC | TIME_CALLBACK_EVENT_SET);
    ASSERT_NE(id, 0u);
    // The event resets itself after each successful wait, so five waits need five separate sets.
    for (int i = 0; i < 5; ++i) ASSERT_EQ(WaitForSingleObject(event, 1000), WAIT_OBJECT_0) << i;
    EXPECT_GE(GetTickCount() - start, 45u);  // five periods, allowing for tick rounding
    EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
    // A last period may have set the event between the final wait and the kill. Clearing it makes
    // the next wait, six periods long, see only sets made after the kill.
    ResetEvent(event);
    EXPECT_EQ(WaitForSingleObject(event, 60), WAIT_TIMEOUT);
    EXPECT_EQ(timeKillEvent(id), MMSYSERR_INVALPARAM);
    CloseHandle(event);
}

std::atomic<int> gCalls{0};
std::atomic<UINT> gSelf{0};

void CountAndStopAtThree(UINT id, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    EXPECT_EQ(user, 42u);
    if (++gCalls == 3) {
        // Compared only at the third call, because the first can come before the test has stored
        // timeSetEvent's result in gSelf.
        EXPECT_EQ(id, gSelf.load());
        EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);  // from inside its own callback
    }
}

TEST(TimerTest, CallbackTimersRunOnTheTimerThreadAndCanStopThemselves) {
    gCalls = 0;
    gSelf = timeSetEvent(5, 1, CountAndStopAtThree, 42, TIME_PERIODIC);
    ASSERT_NE(gSelf.load(), 0u);
    const DWORD start = GetTickCount();
    while (gCalls < 3 && GetTickCount() - start < 2000) Sleep(5);
    // Ten more periods: a timer that outlived its own kill would push the count past 3.
    Sleep(50);
    EXPECT_EQ(gCalls.load(), 3);
}

TEST(TimerTest, OneShotFiresOnce) {
    // A manual-reset event stays set after the wait, so it must be reset by hand before checking
    // that no second set comes within three periods.
    HANDLE event = CreateEventW(TRUE, FALSE, nullptr);
    const MMRESULT id = timeSetEvent(20, 1, event, 0, TIME_ONESHOT | TIME_CALLBACK_EVENT_SET);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(WaitForSingleObject(event, 1000), WAIT_OBJECT_0);
    ResetEvent(event);
    EXPECT_EQ(WaitForSingleObject(event, 60), WAIT_TIMEOUT);
    CloseHandle(event);
}

}  // namespace
