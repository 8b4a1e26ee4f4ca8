// Window classes, user data, show/hide and the foreground, the message queue across
// threads, close/destroy/quit, termination signals.
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <thread>

#include "WindowFixture.h"
#include "platform/kernel/Kernel.h"
#include "platform/system/Errors.h"

namespace {

TEST_F(WindowTest, ClassesAreRegisteredOnceAndOutliveNoWindow) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = LoggingProc;
    wc.hInstance = instance_;
    wc.lpszClassName = kClass;
    // SetUp has already registered kClass for this instance, so this is the second registration.
    EXPECT_EQ(RegisterClassW(&wc), 0);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
    EXPECT_EQ(CreateWindowExW(0, u"NoSuchClass", nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, instance_,
                              nullptr),
              nullptr);
    HWND w = Create(nullptr);
    EXPECT_FALSE(UnregisterClassW(kClass, instance_));  // a window of it still exists
    EXPECT_TRUE(DestroyWindow(w));
    EXPECT_FALSE(IsWindow(w));
}

TEST_F(WindowTest, CreateSendsCreateBeforeUserDataAndUserDataKeepsAPointer) {
    const int before = gCreatesWithoutUserData;
    MessageLog& log = NewLog();
    HWND w = Create(nullptr);
    EXPECT_EQ(gCreatesWithoutUserData, before + 1);
    // The return value is the previous user data, 0 here because Create was given no log.
    EXPECT_EQ(SetWindowLongW(w, GWL_USERDATA, reinterpret_cast<LONG_PTR>(&log)), 0);
    EXPECT_EQ(reinterpret_cast<MessageLog*>(GetWindowLongW(w, GWL_USERDATA)), &log);
    EXPECT_TRUE(UpdateWindow(w));
    // Nothing has been drained, so UpdateWindow must have called the procedure directly and not
    // through the queue.
    EXPECT_TRUE(log.Saw(WM_PAINT, 0));
    // A handle that names no window reads as 0, the same as user data that was never set.
    EXPECT_EQ(GetWindowLongW(reinterpret_cast<HWND>(uintptr_t{0xDEAD}), GWL_USERDATA), 0);
}

TEST_F(WindowTest, ShownWindowIsInFrontUntilHiddenAndActivationIsPosted) {
    MessageLog& log = NewLog();
    HWND w = Create(&log);
    EXPECT_FALSE(IsWindowVisible(w));
    EXPECT_EQ(GetForegroundWindow(), nullptr);

    // ShowWindow returns whether the window was visible before, not whether the call worked: false
    // here, true for the hide below.
    EXPECT_FALSE(ShowWindow(w, SW_SHOWNORMAL));  // was hidden
    EXPECT_TRUE(IsWindowVisible(w));
    EXPECT_EQ(GetForegroundWindow(), w);
    // WM_ACTIVATE travels through the queue, so the log is read only after Drain has dispatched
    // it.
    Drain();
    EXPECT_TRUE(log.Saw(WM_ACTIVATE, WA_ACTIVE));

    // Without clearing, a later Saw could be satisfied by a message from an earlier step.
    log.seen.clear();
    EXPECT_TRUE(ShowWindow(w, SW_HIDE));
    EXPECT_EQ(GetForegroundWindow(), nullptr);
    EXPECT_FALSE(SetForegroundWindow(w));  // hidden windows cannot come to the front
    Drain();
    EXPECT_TRUE(log.Saw(WM_ACTIVATE, WA_INACTIVE));

    // Show, then bring to the front: as the application answers a second start.
    log.seen.clear();
    ShowWindow(w, SW_SHOW);
    EXPECT_TRUE(SetForegroundWindow(w));
    EXPECT_EQ(GetForegroundWindow(), w);
    Drain();
    EXPECT_TRUE(log.Saw(WM_ACTIVATE, WA_ACTIVE));

    // Another window shown takes the front; the first hears it lost it.
    MessageLog& otherLog = NewLog();
    HWND other = Create(&otherLog);
    log.seen.clear();
    ShowWindow(other, SW_SHOW);
    EXPECT_EQ(GetForegroundWindow(), other);
    Drain();
    EXPECT_TRUE(log.Saw(WM_ACTIVATE, WA_INACTIVE));
    DestroyWindow(other);
    // The first window is still visible, yet destroying the front one does not hand the foreground
    // back to it. The quit that the destroyed window posted is left for TearDown to drain.
    EXPECT_EQ(GetForegroundWindow(), nullptr);
}

TEST_F(WindowTest, CloseDestroysTheWindowAndQuitComesAfterWhatWasPosted) {
    MessageLog& log = NewLog();
    HWND w = Create(&log);
    ASSERT_TRUE(PostMessageW(w, WM_USER + 1, 1, 2));
    ASSERT_TRUE(PostMessageW(w, WM_CLOSE, 0, 0));
    ASSERT_TRUE(PostMessageW(w, WM_USER + 2, 0, 0));
    auto taken = Drain();
    // Dispatching WM_CLOSE destroys the window, and LoggingProc then calls PostQuitMessage(7)
    // while WM_USER + 2 is still waiting. The quit comes out behind it, which makes four.
    // WM_DESTROY is not among them because it goes straight to the procedure.
    ASSERT_EQ(taken.size(), 4u);
    EXPECT_EQ(taken[0].message, WM_USER + 1u);
    EXPECT_EQ(taken[1].message, WM_CLOSE);
    EXPECT_EQ(taken[2].message, WM_USER + 2u);  // taken, but its window is gone
    EXPECT_EQ(taken[3].message, WM_QUIT);
    EXPECT_EQ(taken[3].wParam, 7u);
    EXPECT_FALSE(IsWindow(w));
    ASSERT_GE(log.seen.size(), 2u);
    EXPECT_EQ(log.seen[0].message, WM_USER + 1u);
    EXPECT_TRUE(log.Saw(WM_DESTROY, 0));
    EXPECT_FALSE(log.Saw(WM_USER + 2, 0));
    EXPECT_FALSE(PostMessageW(w, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));  // quit comes once
}

TEST_F(WindowTest, MessagesPostedFromOtherThreadsArriveInOrderWithoutWaiting) {
    MessageLog& log = NewLog();
    HWND w = Create(&log);
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));

    // 4 * 500 = 2000 messages stay below the 10000 at which the queue refuses posts, so no post
    // fails even if nothing has been taken yet.
    constexpr int kThreads = 4, kEach = 500;
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([w, t] {
            // wParam names the posting thread and lParam numbers its messages, which lets the
            // receiver check each thread's order by itself.
            for (int i = 0; i < kEach; ++i) ASSERT_TRUE(PostMessageW(w, WM_USER + 100, t, i));
        });
    }
    int received = 0;
    int next[kThreads] = {};
    const DWORD start = GetTickCount();
    // Takes messages while the threads are still posting; the ten seconds only bound a run in
    // which some never arrive.
    while (received < kThreads * kEach && GetTickCount() - start < 10000) {
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            Sleep(1);
            continue;
        }
        ASSERT_EQ(msg.message, WM_USER + 100u);
        ASSERT_EQ(msg.hwnd, w);
        // Guards the index into next below.
        ASSERT_LT(msg.wParam, static_cast<WPARAM>(kThreads));
        // Only the order within one thread is fixed. Messages of different threads may interleave
        // freely, so each has its own expected number.
        EXPECT_EQ(msg.lParam, next[msg.wParam]++);
        DispatchMessageW(&msg);
        ++received;
    }
    for (auto& t : posters) t.join();
    EXPECT_EQ(received, kThreads * kEach);
    EXPECT_EQ(log.seen.size(), static_cast<size_t>(kThreads * kEach));
}

TEST_F(WindowTest, PeekFiltersAndLeavesMessagesWhenNotRemoving) {
    HWND w = Create(nullptr);
    PostMessageW(w, WM_USER + 5, 0, 0);
    PostMessageW(w, WM_USER + 9, 0, 0);
    PostMessageW(nullptr, WM_USER + 7, 0, 0);  // to the thread itself
    MSG msg;
    // The range is inclusive and skips the older WM_USER + 5. Both later messages match, and the
    // one posted first wins, not the one with the lower number.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_USER + 7, WM_USER + 9, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_USER + 9u);
    // Finding the same message again shows that PM_NOREMOVE left it in place.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_USER + 7, WM_USER + 9, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 9u);
    // With no filter the oldest message comes first: the filtered peeks did not disturb WM_USER +
    // 5.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 5u);
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 7u);
    EXPECT_EQ(msg.hwnd, nullptr);
    // A message without a window has no procedure to go to, so dispatching it yields 0.
    EXPECT_EQ(DispatchMessageW(&msg), 0);
}

TEST_F(WindowTest, AFullQueueRefusesMorePosts) {
    HWND w = Create(nullptr);
    for (int i = 0; i < 10000; ++i) ASSERT_TRUE(PostMessageW(w, WM_USER, 0, i));
    EXPECT_FALSE(PostMessageW(w, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_QUOTA);
    EXPECT_EQ(Drain().size(), 10000u);
    // Draining made room again; this last message is left for TearDown.
    EXPECT_TRUE(PostMessageW(w, WM_USER, 0, 0));
}

TEST_F(WindowTest, TerminationSignalClosesTheApplicationWindow) {
    MessageLog& log = NewLog();
    HWND w = Create(&log);
    Drain();  // the signals become messages once the thread's loop takes messages
    for (int sig : {SIGTERM, SIGINT}) {
        // The SIGTERM pass destroys the window, so the SIGINT pass needs a new one, which writes
        // to the same log.
        if (!IsWindow(w)) w = Create(&log);
        log.seen.clear();
        // raise returns only after the handler has run. With no handler installed, the default
        // action of either signal would end the test program here.
        ASSERT_EQ(std::raise(sig), 0);
        auto taken = Drain();
        EXPECT_TRUE(log.Saw(WM_CLOSE, 0)) << sig;
        EXPECT_TRUE(log.Saw(WM_DESTROY, 0)) << sig;
        EXPECT_FALSE(IsWindow(w));
        ASSERT_FALSE(taken.empty());
        EXPECT_EQ(taken.back().message, WM_QUIT);
    }
}

TEST_F(WindowTest, ClientToScreenAddsTheWindowPosition) {
    HWND atOrigin = Create(nullptr);
    POINT p{0, 0};
    ASSERT_TRUE(ClientToScreen(atOrigin, &p));
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    // Size comes before position in Create: 20 x 20 at (10, 30), so the client point (1, 2) lands
    // on (11, 32).
    HWND moved = Create(nullptr, 20, 20, 10, 30);
    POINT q{1, 2};
    ASSERT_TRUE(ClientToScreen(moved, &q));
    EXPECT_EQ(q.x, 11);
    EXPECT_EQ(q.y, 32);
}

}  // namespace
