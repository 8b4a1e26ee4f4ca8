/*
 * Feeds test steps to a live application as messages posted to its own window, so they run from
 * its message loop and not on a thread of their own. RunSteps starts a pacer thread and then
 * blocks in Run; the pacer posts a step's index, and OnHostMessage runs that step, takes the
 * present figures and raises stepsDone_, which lets the pacer go on. The last step ends the loop,
 * or a give-up message does when a step stalls.
 */
#include "tests/support/AppDriver.h"

#include <chrono>
#include <thread>

#include <unistd.h>

#include "platform/text/Text.h"
#include "platform/window/Window.h"
#include "tests/support/SkinFixture.h"

namespace {

constexpr UINT kStepMessage = WM_USER + 700;
// Shares wParam with the step indices, so it is the largest value, which no index reaches.
constexpr WPARAM kGiveUp = ~WPARAM{0};

}  // namespace

AppDriver::AppDriver() {
    static std::atomic<int> serial{0};
    // The process id keeps test programs run in parallel from finding each other's event.
    eventName_ = u"Lattice2Test_" + WideFromInt(getpid()) + u"_" + WideFromInt(serial++) + u"_ShowEvent";
    app_ = CreateApplication(GetModuleHandleW(nullptr), eventName_.c_str());
    if (app_) app_->SetEventHandler(this, &AppDriver::OnHostMessage);
}

AppDriver::~AppDriver() {
    if (app_) app_->Release();
}

int32_t AppDriver::OnHostMessage(void* context, UINT message, WPARAM wParam, LPARAM) {
    auto* driver = static_cast<AppDriver*>(context);
    if (message != kStepMessage) return 0;
    if (wParam == kGiveUp) {
        driver->app_->Quit();
        return 1;
    }
    (*driver->steps_)[wParam]();
    // Both figures are stored before stepsDone_ rises: the pacer leaves its wait on that counter
    // and reads presentsAtStepEnd_ next, and an old value would release the following step too
    // early.
    driver->statsAtStepEnd_ = GetPresentStats();
    driver->presentsAtStepEnd_ = driver->statsAtStepEnd_.presents;
    driver->stepsDone_ = wParam + 1;
    if (wParam + 1 == driver->steps_->size()) driver->app_->Quit();
    return 1;
}

// An empty list is refused because Quit comes from the last step; without one the loop would keep
// running.
bool AppDriver::RunSteps(const std::vector<std::function<void()>>& steps, int idleWaitMs) {
    if (!app_ || !app_->GetWindow() || steps.empty()) return false;
    steps_ = &steps;
    stepsDone_ = 0;
    statsAtStepEnd_ = GetPresentStats();
    presentsAtStepEnd_ = statsAtStepEnd_.presents;
    HWND window = app_->GetWindow();
    std::atomic<bool> stalled{false};
    std::thread pacer([&] {
        using Clock = std::chrono::steady_clock;
        for (size_t i = 0; i < steps.size(); ++i) {
            // Two frames after the previous step: the first shows its changes, the second is idle.
            const auto idleUntil = Clock::now() + std::chrono::milliseconds(idleWaitMs);
            // With 7 presents at the end of the last step, this waits for 9. Running out of time
            // here is no failure: the step is posted anyway.
            while (GetPresentStats().presents < presentsAtStepEnd_ + 2 && Clock::now() < idleUntil) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            PostMessageW(window, kStepMessage, i, 0);
            const auto stepUntil = Clock::now() + std::chrono::seconds(20);
            while (stepsDone_ <= i && Clock::now() < stepUntil) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            if (stepsDone_ <= i) {
                stalled = true;
                PostMessageW(window, kStepMessage, kGiveUp, 0);
                return;
            }
        }
    });
    app_->Run();
    // The pacer holds references to this call's locals, so it must end before they do.
    pacer.join();
    steps_ = nullptr;
    return !stalled && stepsDone_ == steps.size();
}

void AppDriver::Post(UINT message, int x, int y, WPARAM flags) {
    PostMessageW(app_->GetWindow(), message, flags, MAKELPARAM(x, y));
}

void AppDriver::Tap(int x, int y) {
    Post(WM_LBUTTONDOWN, x, y, MK_LBUTTON);
    Post(WM_LBUTTONUP, x, y);
}

uint64_t AppDriver::PixelsSinceLastStep() const {
    return GetPresentStats().totalPixels - statsAtStepEnd_.totalPixels;
}

uint64_t AppDriver::PresentsSinceLastStep() const {
    return GetPresentStats().presents - statsAtStepEnd_.presents;
}

int AppDriver::OnClick(void* context, CControl* control) {
    auto* driver = static_cast<AppDriver*>(context);
    // A control bound under two names records both, in the order of binding.
    for (const auto& [bound, name] : driver->boundNames_) {
        if (bound == control) driver->events.push_back("click " + name);
    }
    return 0;
}

// A name that finds no control is passed over silently, and its clicks are then missing from
// events.
void AppDriver::RecordClicks(const char16_t* name) {
    auto* button = static_cast<IButton*>(app_->FindControl(name));
    if (!button) return;
    boundNames_.emplace_back(button, Utf16ToUtf8(name));
    button->SetClickHandler(&AppDriver::OnClick);
}

void AppDriver::RecordLabelClicks(const char16_t* name) {
    auto* label = static_cast<ILabel*>(app_->FindControl(name));
    if (!label) return;
    boundNames_.emplace_back(label, Utf16ToUtf8(name));
    label->SetClickHandler(&AppDriver::OnClick);
}
