// Drives a real application in this process: Run() on the test's thread, and a list of
// steps that run on that same thread between frames, each one after at least two frames
// were presented since the previous step (or after a time-out when no frames come).
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "Lattice2.h"
#include "platform/gdi/Display.h"
#include "platform/window/Window.h"

class AppDriver {
public:
    // A new application under a show-event name of its own; null when that failed.
    AppDriver();
    ~AppDriver();
    AppDriver(const AppDriver&) = delete;
    AppDriver& operator=(const AppDriver&) = delete;

    CLTUI2Application* App() const { return app_; }
    const std::u16string& ShowEventName() const { return eventName_; }

    // Runs the loop until the last step has run; false when a step never got its turn.
    bool RunSteps(const std::vector<std::function<void()>>& steps, int idleWaitMs = 3000);

    // Pointer input as the window system posts it.
    void Post(UINT message, int x, int y, WPARAM flags = 0);
    void Tap(int x, int y);

    // Presentation figures since the current step began (taken when the previous one ended).
    uint64_t PixelsSinceLastStep() const;
    uint64_t PresentsSinceLastStep() const;

    // Control events recorded by the handlers below, in order ("click Play" ...).
    std::vector<std::string> events;
    // A click handler that records "click <name>" under the name the control was bound with.
    void RecordClicks(const char16_t* name);
    void RecordLabelClicks(const char16_t* name);
    int latchedSeenInHandler = -1;

private:
    static int32_t OnHostMessage(void* context, UINT message, WPARAM wParam, LPARAM lParam);
    static int OnClick(void* context, CControl* control);

    CLTUI2Application* app_ = nullptr;
    std::u16string eventName_;
    const std::vector<std::function<void()>>* steps_ = nullptr;
    std::atomic<size_t> stepsDone_{0};
    std::atomic<uint64_t> presentsAtStepEnd_{0};
    PresentStats statsAtStepEnd_{};
    std::vector<std::pair<CControl*, std::string>> boundNames_;
};
