/*
 * Exercises semaphores, events, mutexes and threads through their handles, then the interlocked
 * counters and the tick clock. Spawn runs a lambda that captures the test's locals by reference,
 * so those locals must stay alive while the thread uses them, which is why the tests wait before
 * they return. A lambda reports through its return value, read as the thread's exit code after the
 * wait, or through atomics. Short sleeps give other threads time to block, and the waits of
 * several seconds only keep a failure from hanging the run.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/kernel/Kernel.h"
#include "platform/system/Errors.h"

namespace {

// Starts a thread running a callable; joined by waiting on the returned handle.
template <typename F>
HANDLE Spawn(F* body) {
    // A lambda without captures converts to a plain function pointer, so the callable itself
    // travels as the void* argument. Only its address is passed: body must outlive the thread's
    // use of it.
    return CreateThread([](void* p) -> DWORD { return (*static_cast<F*>(p))(); }, body);
}

void Join(HANDLE thread) {
    // A failed ASSERT leaves only this helper, not the calling test, and the handle then stays
    // open.
    ASSERT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
    CloseHandle(thread);
}

TEST(Semaphores, ProducerAndConsumerPassBlocksInOrderThroughARing) {
    // The decode thread's shape: four blocks, "free" counts empty ones, "filled" full ones.
    constexpr int kBlocks = 4, kItems = 3000;
    // All four blocks start free and none filled, so the producer can run four items ahead while
    // the consumer blocks until the first release.
    HANDLE freeBlocks = CreateSemaphoreW(kBlocks, kBlocks);
    HANDLE filledBlocks = CreateSemaphoreW(0, kBlocks);
    ASSERT_TRUE(freeBlocks && filledBlocks);
    int ring[kBlocks] = {};
    std::atomic<int> maxInFlight{0};
    std::atomic<int> inFlight{0};
    auto producer = [&]() -> DWORD {
        for (int i = 0; i < kItems; ++i) {
            // Must come before the write: item 4 goes into slot 0 again, and only the consumer's
            // release after reading item 0 makes that slot free.
            if (WaitForSingleObject(freeBlocks, 5000) != WAIT_OBJECT_0) return 1;
            ring[i % kBlocks] = i;  // plain memory: the semaphores must order it
            // Counted before the release, so the consumer cannot subtract this item first. The
            // consumer subtracts before it frees the block, which keeps the count from 0 to 4.
            int now = ++inFlight;
            // Only the producer writes the maximum, so a separate load and store lose nothing.
            if (now > maxInFlight) maxInFlight = now;
            if (!ReleaseSemaphore(filledBlocks, 1, nullptr)) return 2;
        }
        return 0;
    };
    HANDLE thread = Spawn(&producer);
    ASSERT_NE(thread, nullptr);
    for (int i = 0; i < kItems; ++i) {
        ASSERT_EQ(WaitForSingleObject(filledBlocks, 5000), WAIT_OBJECT_0);
        ASSERT_EQ(ring[i % kBlocks], i);
        --inFlight;
        ASSERT_TRUE(ReleaseSemaphore(freeBlocks, 1, nullptr));
    }
    ASSERT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    // 99 is none of the producer's return values, so a code that was never written fails the check
    // below.
    DWORD code = 99;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 0u);
    EXPECT_LE(maxInFlight.load(), kBlocks);
    CloseHandle(thread);
    CloseHandle(freeBlocks);
    CloseHandle(filledBlocks);
}

TEST(Semaphores, CountsAreBoundedByTheirMaximum) {
    // The initial count must lie between 0 and the maximum; 3 of 2 and -1 of 2 both give no
    // handle.
    EXPECT_EQ(CreateSemaphoreW(3, 2), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(CreateSemaphoreW(-1, 2), nullptr);

    HANDLE s = CreateSemaphoreW(1, 3);
    LONG previous = -1;
    EXPECT_TRUE(ReleaseSemaphore(s, 2, &previous));
    EXPECT_EQ(previous, 1);
    previous = -1;
    // A release is all or nothing: 3 + 1 exceeds the maximum of 3, so the count stays at 3 and
    // previous is not written.
    EXPECT_FALSE(ReleaseSemaphore(s, 1, &previous));  // would make 4
    EXPECT_EQ(GetLastError(), ERROR_TOO_MANY_POSTS);
    EXPECT_EQ(previous, -1);
    EXPECT_FALSE(ReleaseSemaphore(s, 0, nullptr));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(WaitForSingleObject(s, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(s, 0), WAIT_TIMEOUT);  // the failed release added nothing
    CloseHandle(s);
}

TEST(Events, AutoResetWakesExactlyOneWaiterPerSet) {
    constexpr int kWaiters = 4;
    HANDLE event = CreateEventW(FALSE, FALSE, nullptr);
    std::atomic<int> woken{0};
    auto waiter = [&]() -> DWORD {
        if (WaitForSingleObject(event, 10000) != WAIT_OBJECT_0) return 1;
        ++woken;
        return 0;
    };
    std::vector<HANDLE> threads;
    for (int i = 0; i < kWaiters; ++i) threads.push_back(Spawn(&waiter));
    Sleep(50);  // let them all wait
    // One set at a time: an auto-reset event remembers a single signal, so a second set before the
    // first was taken could merge with it and leave a waiter without a wake-up.
    for (int set = 1; set <= kWaiters; ++set) {
        ASSERT_TRUE(SetEvent(event));
        // Unsigned subtraction keeps the elapsed time right even when the tick count wraps past
        // its largest value.
        DWORD start = GetTickCount();
        while (woken.load() < set && GetTickCount() - start < 5000) Sleep(1);
        Sleep(30);  // a second waiter would have woken by now
        EXPECT_EQ(woken.load(), set);
    }
    for (HANDLE t : threads) Join(t);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);  // every set was taken
    CloseHandle(event);
}

TEST(Events, ManualResetReleasesEveryWaiterUntilReset) {
    HANDLE event = CreateEventW(TRUE, FALSE, nullptr);
    std::atomic<int> woken{0};
    auto waiter = [&]() -> DWORD {
        // The wait's result becomes the exit code, so the test can tell a release from a time-out
        // for each thread.
        DWORD r = WaitForSingleObject(event, 10000);
        ++woken;
        return r;
    };
    std::vector<HANDLE> threads;
    for (int i = 0; i < 3; ++i) threads.push_back(Spawn(&waiter));
    Sleep(20);
    EXPECT_EQ(woken.load(), 0);
    SetEvent(event);
    for (HANDLE t : threads) {
        ASSERT_EQ(WaitForSingleObject(t, 10000), WAIT_OBJECT_0);
        // Starts at 1 because WAIT_OBJECT_0 is 0: a code left unwritten would otherwise pass.
        DWORD code = 1;
        GetExitCodeThread(t, &code);
        EXPECT_EQ(code, WAIT_OBJECT_0);
        CloseHandle(t);
    }
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);  // still set
    ResetEvent(event);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    HANDLE initiallySet = CreateEventW(TRUE, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(initiallySet, 0), WAIT_OBJECT_0);
    CloseHandle(initiallySet);
    CloseHandle(event);
}

TEST(Waits, ManyObjectsReportTheLowestSignalledAndTakeOnlyIt) {
    HANDLE events[3] = {CreateEventW(FALSE, FALSE, nullptr), CreateEventW(FALSE, FALSE, nullptr),
                        CreateEventW(FALSE, FALSE, nullptr)};
    // Set in reverse order to show that the array index decides, not the order of signalling. The
    // first wait takes only index 1, so the second still finds index 2, and the third finds
    // nothing.
    SetEvent(events[2]);
    SetEvent(events[1]);
    EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_OBJECT_0 + 1);
    EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_OBJECT_0 + 2);
    EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_TIMEOUT);

    DWORD start = GetTickCount();
    EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 80), WAIT_TIMEOUT);
    DWORD waited = GetTickCount() - start;
    // One millisecond less than asked, since both readings are whole ticks and may round against
    // each other.
    EXPECT_GE(waited, 79u);
    EXPECT_LT(waited, 2000u);

    // A set from another thread ends an unbounded wait with that object's index.
    auto setter = [&]() -> DWORD {
        // Gives the main thread time to block first, so the set has to wake a waiter and is not
        // just found by a fresh wait.
        Sleep(40);
        SetEvent(events[2]);
        return 0;
    };
    HANDLE thread = Spawn(&setter);
    EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, INFINITE), WAIT_OBJECT_0 + 2);
    Join(thread);
    for (HANDLE e : events) CloseHandle(e);
}

TEST(Waits, MixedObjectsAndWaitAll) {
    HANDLE semaphore = CreateSemaphoreW(0, 2);
    HANDLE event = CreateEventW(FALSE, FALSE, nullptr);
    HANDLE both[2] = {semaphore, event};
    ReleaseSemaphore(semaphore, 1, nullptr);
    // The timed-out wait-all must leave the semaphore's count alone: the next one, with no wait
    // time, succeeds only if that count is still there.
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 20), WAIT_TIMEOUT);  // event not set
    SetEvent(event);
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_TIMEOUT);  // both were taken
    // A wait-all cannot name the same object twice, and an empty list is refused too. The error
    // code checked below belongs to the empty list.
    HANDLE twice[2] = {event, event};
    EXPECT_EQ(WaitForMultipleObjects(2, twice, TRUE, 0), WAIT_FAILED);
    EXPECT_EQ(WaitForMultipleObjects(0, both, FALSE, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    CloseHandle(semaphore);
    CloseHandle(event);
}

TEST(Mutexes, AreRecursiveAndExcludeOtherThreads) {
    // Created already owned, and the wait below takes it a second time, so this thread has to
    // release it twice before another can have it.
    HANDLE mutex = CreateMutexW(TRUE);
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);  // again, by its owner
    auto other = [&]() -> DWORD {
        // Expected to run while the main thread still holds the mutex: the try times out and a
        // release by a thread that is not the owner fails. The error is read before the next call
        // can replace it.
        DWORD busy = WaitForSingleObject(mutex, 0);
        BOOL released = ReleaseMutex(mutex);
        DWORD err = GetLastError();
        DWORD later = WaitForSingleObject(mutex, 5000);
        ReleaseMutex(mutex);
        return (busy == WAIT_TIMEOUT && !released && err == ERROR_NOT_OWNER && later == WAIT_OBJECT_0) ? 0
                                                                                                       : 1;
    };
    HANDLE thread = Spawn(&other);
    Sleep(30);
    EXPECT_TRUE(ReleaseMutex(mutex));
    Sleep(30);
    DWORD code = STILL_ACTIVE;
    // For a running thread GetExitCodeThread returns false, and the code reads STILL_ACTIVE.
    EXPECT_FALSE(GetExitCodeThread(thread, &code));  // still held once
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_TRUE(ReleaseMutex(mutex));
    ASSERT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    GetExitCodeThread(thread, &code);
    EXPECT_EQ(code, 0u);
    // Both holds are gone by now, so one more release comes from a thread that owns nothing.
    EXPECT_FALSE(ReleaseMutex(mutex));
    CloseHandle(thread);
    CloseHandle(mutex);
}

TEST(Mutexes, GuardPlainMemoryUnderContention) {
    HANDLE mutex = CreateMutexW(FALSE);
    long counter = 0;  // deliberately not atomic
    auto work = [&]() -> DWORD {
        for (int i = 0; i < 2000; ++i) {
            if (WaitForSingleObject(mutex, 5000) != WAIT_OBJECT_0) return 1;
            ++counter;
            ReleaseMutex(mutex);
        }
        return 0;
    };
    std::vector<HANDLE> threads;
    for (int i = 0; i < 4; ++i) threads.push_back(Spawn(&work));
    for (HANDLE t : threads) Join(t);
    // Four threads times 2000 increments; two threads inside the guarded part at once could lose
    // an update and leave less.
    EXPECT_EQ(counter, 8000);
    CloseHandle(mutex);
}

TEST(Threads, HandleIsWaitableUntilTheEndAndOutlivesAnEarlyClose) {
    // go resets itself, so one set lets the body run once and the second thread blocks again. done
    // stays set, so it must be reset before the second run or the last wait would pass at once.
    HANDLE go = CreateEventW(FALSE, FALSE, nullptr);
    HANDLE done = CreateEventW(TRUE, FALSE, nullptr);
    auto body = [&]() -> DWORD {
        WaitForSingleObject(go, 10000);
        SetEvent(done);
        return 42;
    };
    HANDLE thread = Spawn(&body);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, 30), WAIT_TIMEOUT);
    DWORD code = 0;
    EXPECT_FALSE(GetExitCodeThread(thread, &code));
    SetEvent(go);
    ASSERT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);  // stays signalled
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 42u);
    EXPECT_TRUE(CloseHandle(thread));

    // Closed while it runs: the thread still runs to its end.
    ResetEvent(done);
    HANDLE early = Spawn(&body);
    // With the handle gone the thread can no longer be waited for, so done is the only sign that
    // it went on.
    EXPECT_TRUE(CloseHandle(early));
    SetEvent(go);
    EXPECT_EQ(WaitForSingleObject(done, 5000), WAIT_OBJECT_0);
    CloseHandle(go);
    CloseHandle(done);
}

TEST(Threads, PriorityChangesTheHostSchedulingOrStaysNormal) {
    HANDLE go = CreateEventW(FALSE, FALSE, nullptr);
    // A new thread starts at its creator's nice value.
    const int niceBefore = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    std::atomic<int> niceAfter{0};
    auto body = [&]() -> DWORD {
        WaitForSingleObject(go, 10000);
        // Read after go, when the creator has already changed the priority. On Linux the nice
        // value belongs to the single thread, hence gettid and not the process id.
        niceAfter = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
        return 0;
    };
    HANDLE thread = Spawn(&body);
    EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_NORMAL);
    EXPECT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_ABOVE_NORMAL));
    // A raise needs a lower nice value, which the host may refuse. The call still succeeds then,
    // and the priority reads as normal.
    int raised = GetThreadPriority(thread);
    EXPECT_TRUE(raised == THREAD_PRIORITY_ABOVE_NORMAL || raised == THREAD_PRIORITY_NORMAL);
    SetEvent(go);
    Join(thread);
    // One priority step is one nice step the other way: a raise of 1 gives niceBefore - 1, a
    // refused one gives 0 and leaves niceBefore.
    EXPECT_EQ(niceAfter.load(), niceBefore - raised);

    // Lowering is always allowed.
    thread = Spawn(&body);
    EXPECT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_BELOW_NORMAL));
    EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_BELOW_NORMAL);
    SetEvent(go);
    Join(thread);
    EXPECT_EQ(niceAfter.load(), niceBefore + 1);
    CloseHandle(go);
}

TEST(Threads, TheCurrentThreadChangesItsOwnPriority) {
    // Both in a thread of our own and in one the host library started.
    auto lowerSelf = []() -> DWORD {
        int before = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
        if (!SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_LOWEST)) return 1;
        if (GetThreadPriority(GetCurrentThread()) != THREAD_PRIORITY_LOWEST) return 2;
        // Lowest is two steps below normal, so the nice value goes up by 2. Each failing step has
        // its own return value.
        return getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())) == before + 2 ? 0 : 3;
    };
    HANDLE thread = Spawn(&lowerSelf);
    ASSERT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    DWORD code = 99;
    GetExitCodeThread(thread, &code);
    EXPECT_EQ(code, 0u);
    // The priority can still be read after the thread has ended, as long as its handle is open.
    EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_LOWEST);
    CloseHandle(thread);
    DWORD foreign = 99;
    std::thread([&] { foreign = lowerSelf(); }).join();
    EXPECT_EQ(foreign, 0u);
    // What GetCurrentThread returns serves the priority calls but cannot be waited for, and
    // closing it reports success.
    EXPECT_EQ(WaitForSingleObject(GetCurrentThread(), 0), WAIT_FAILED);
    EXPECT_TRUE(CloseHandle(GetCurrentThread()));
}

TEST(Handles, BadAndClosedHandlesFailCleanly) {
    EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    HANDLE semaphore = CreateSemaphoreW(0, 1);
    // A live handle of the wrong kind is refused just like a null or closed one.
    EXPECT_FALSE(SetEvent(semaphore));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(ReleaseMutex(semaphore));
    EXPECT_TRUE(CloseHandle(semaphore));
    EXPECT_FALSE(CloseHandle(semaphore));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(Interlocked, CountsFromManyThreadsWithoutLoss) {
    LONG volatile count = 0;
    auto work = [&]() -> DWORD {
        for (int i = 0; i < 10000; ++i) InterlockedIncrement(&count);
        for (int i = 0; i < 5000; ++i) InterlockedDecrement(&count);
        return 0;
    };
    std::vector<HANDLE> threads;
    for (int i = 0; i < 6; ++i) threads.push_back(Spawn(&work));
    for (HANDLE t : threads) Join(t);
    // Each of the six threads adds 10000 and takes away 5000, so 6 * 5000 remain if no update is
    // lost.
    EXPECT_EQ(count, 30000);
    EXPECT_EQ(InterlockedIncrement(&count), 30001);
    EXPECT_EQ(InterlockedDecrement(&count), 30000);
}

TEST(Time, TickCountFollowsSleep) {
    DWORD start = GetTickCount();
    Sleep(60);
    DWORD elapsed = GetTickCount() - start;
    EXPECT_GE(elapsed, 59u);
    // The upper limit is loose because a busy machine may wake the thread late.
    EXPECT_LT(elapsed, 3000u);
    EXPECT_NE(GetCurrentThreadId(), 0u);
}

}  // namespace
