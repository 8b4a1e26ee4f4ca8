// Blocked waits completed by the thread that signals: the signal hands the object to a
// waiter that can take it, and to no more waiters than the object can serve.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/kernel/Kernel.h"

namespace {

// Stands for "the wait has not returned yet"; it must differ from the wait results the tests
// compare with.
constexpr DWORD kUnset = 12345;

TEST(BlockedWaits, WaitAllIsCompletedOnlyWhenItCanTakeEveryObject) {
    HANDLE semaphore = CreateSemaphoreW(0, 2);
    HANDLE event = CreateEventW(FALSE, FALSE, nullptr);
    HANDLE both[2] = {semaphore, event};
    std::atomic<DWORD> allResult{kUnset};
    std::atomic<DWORD> anyResult{kUnset};
    // Started first, so it is already waiting on the semaphore when the single wait joins it.
    std::thread all([&] { allResult = WaitForMultipleObjects(2, both, TRUE, 10000); });
    Sleep(30);
    std::thread any([&] { anyResult = WaitForSingleObject(semaphore, 10000); });
    Sleep(30);
    // The wait-all cannot use the count alone, so the single wait gets it.
    ReleaseSemaphore(semaphore, 1, nullptr);
    any.join();
    EXPECT_EQ(anyResult, WAIT_OBJECT_0);
    SetEvent(event);
    // Time for a wrong wake-up to show: the event is set, but the single wait has used up the only
    // count.
    Sleep(20);
    EXPECT_EQ(allResult, kUnset) << "the semaphore is empty, so the wait-all must go on";
    ReleaseSemaphore(semaphore, 1, nullptr);
    all.join();
    EXPECT_EQ(allResult, WAIT_OBJECT_0);
    // It took both: nothing is left.
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    CloseHandle(semaphore);
    CloseHandle(event);
}

TEST(BlockedWaits, AReleaseOfTwoCompletesTwoWaitersNotThree) {
    HANDLE semaphore = CreateSemaphoreW(0, 3);
    std::atomic<int> got{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i) {
        waiters.emplace_back([&] {
            // The waiter left over must run into its own time-out. 300 ms outlasts the 50 ms
            // start-up and still lets the join below finish.
            if (WaitForSingleObject(semaphore, 300) == WAIT_OBJECT_0) ++got;
        });
    }
    Sleep(50);
    ReleaseSemaphore(semaphore, 2, nullptr);
    for (auto& t : waiters) t.join();
    EXPECT_EQ(got, 2);
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_TIMEOUT);
    CloseHandle(semaphore);
}

TEST(BlockedWaits, ShortTimedWaitsRacingReleasesTakeEveryCountOnce) {
    constexpr int kCounts = 20000;
    HANDLE semaphore = CreateSemaphoreW(0, 1000000);
    std::atomic<int> taken{0};
    std::atomic<bool> done{false};
    std::vector<std::thread> takers;
    for (int i = 0; i < 4; ++i) {
        takers.emplace_back([&] {
            while (!done) {
                // Waits of 1 ms keep running out while releases arrive. A count handed over at
                // that very moment must be reported by the wait or stay in the semaphore; a lost
                // one leaves taken below 20000, a doubled one puts it above.
                if (WaitForSingleObject(semaphore, 1) == WAIT_OBJECT_0) ++taken;
            }
        });
    }
    for (int i = 0; i < kCounts; ++i) {
        ReleaseSemaphore(semaphore, 1, nullptr);
        // Yields at every 64th release so the takers get a chance to catch up and block again.
        if (i % 64 == 0) Sleep(0);
    }
    const DWORD start = GetTickCount();
    while (taken < kCounts && GetTickCount() - start < 10000) Sleep(1);
    // Set only after the counts are taken or ten seconds have passed, so a lost count fails the
    // test instead of hanging it.
    done = true;
    for (auto& t : takers) t.join();
    EXPECT_EQ(taken, kCounts);
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_TIMEOUT);
    CloseHandle(semaphore);
}

TEST(BlockedWaits, AHandleClosedDuringAWaitEndsInATimeOut) {
    HANDLE event = CreateEventW(FALSE, FALSE, nullptr);
    std::atomic<DWORD> result{kUnset};
    // The close comes at about 30 ms, well inside this limit. The wait neither fails nor succeeds
    // then, but runs to its own end.
    std::thread waiter([&] { result = WaitForSingleObject(event, 100); });
    Sleep(30);
    CloseHandle(event);
    waiter.join();
    EXPECT_EQ(result, WAIT_TIMEOUT);
}

}  // namespace
