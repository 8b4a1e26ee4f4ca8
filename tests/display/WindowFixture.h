// A window class whose procedure logs what reaches it, and a queue drain.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "platform/window/Window.h"

struct MessageLog {
    std::vector<MSG> seen;
    // Compares the message and wParam only; lParam and the number of occurrences play no part.
    bool Saw(UINT message, WPARAM wParam) const {
        for (const MSG& m : seen) {
            if (m.message == message && m.wParam == wParam) return true;
        }
        return false;
    }
};

// Never set back, so tests compare it with a value read beforehand.
inline int gCreatesWithoutUserData = 0;

inline LRESULT LoggingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Create stores the log only after CreateWindowExW has returned, so WM_CREATE finds no user
    // data and is counted instead of logged.
    auto* log = reinterpret_cast<MessageLog*>(GetWindowLongW(window, GWL_USERDATA));
    if (log == nullptr) {
        if (message == WM_CREATE) ++gCreatesWithoutUserData;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    log->seen.push_back(MSG{window, message, wParam, lParam, 0, {}});
    // The 7 comes back as the wParam of WM_QUIT. Windows without a log never post a quit.
    if (message == WM_DESTROY) PostQuitMessage(7);
    return DefWindowProcW(window, message, wParam, lParam);
}

class WindowTest : public ::testing::Test {
protected:
    static constexpr const char16_t* kClass = u"TestWindowClass";

    void SetUp() override {
        instance_ = GetModuleHandleW(nullptr);
        WNDCLASSW wc{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = LoggingProc;
        wc.hInstance = instance_;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = kClass;
        ASSERT_NE(RegisterClassW(&wc), 0);
        Drain();
    }

    void TearDown() override {
        // Windows go before the class, which cannot be unregistered while one exists. IsWindow
        // skips those the test has already destroyed.
        for (HWND w : windows_) {
            if (IsWindow(w)) DestroyWindow(w);
        }
        Drain();
        EXPECT_TRUE(UnregisterClassW(kClass, instance_));
    }

    HWND Create(MessageLog* log, int width = 64, int height = 48, int x = 0, int y = 0) {
        HWND w = CreateWindowExW(0, kClass, nullptr, WS_POPUP, x, y, width, height, nullptr, nullptr,
                                 instance_, nullptr);
        EXPECT_NE(w, nullptr);
        if (log) SetWindowLongW(w, GWL_USERDATA, reinterpret_cast<LONG_PTR>(log));
        windows_.push_back(w);
        return w;
    }

    // Takes and dispatches everything waiting; returns what was taken.
    std::vector<MSG> Drain() {
        std::vector<MSG> taken;
        MSG msg;
        // No window and no range means no filter, so thread messages are taken too. PeekMessageW
        // also returns true for WM_QUIT, so the loop runs on until the queue is empty.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            taken.push_back(msg);
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        return taken;
    }

    // Logs live as long as the fixture, past every window that writes to one.
    MessageLog& NewLog() { return logs_.emplace_back(); }

    HINSTANCE instance_ = nullptr;
    std::vector<HWND> windows_;
    std::deque<MessageLog> logs_;
};
