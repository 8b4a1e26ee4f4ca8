// The window system: classes, windows, the foreground window and the routing of
// posted messages into the owning thread's queue. The first window created becomes the
// application window: the video backend shows it, its thread gathers host input, runs
// the input script and turns SIGINT/SIGTERM into WM_CLOSE.
#include "platform/window/Window.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/Paths.h"
#include "platform/kernel/Kernel.h"
#include "platform/system/Errors.h"
#include "platform/text/Text.h"
#include "platform/video/Screen.h"
#include "platform/video/VideoBackend.h"
#include "platform/window/InputScript.h"
#include "platform/window/MessageQueue.h"

namespace {

using platform::MessageQueue;

// Given to each post made here. A ring that starts at 64 slots and doubles when full reaches 16384
// slots by the time 10000 messages wait.
constexpr size_t kQueueLimit = 10000;
constexpr DWORD ERROR_CLASS_HAS_WINDOWS = 1412;
constexpr int kDefaultWidth = 320;
constexpr int kDefaultHeight = 240;
// Bounds the screen the application window opens, not the size kept in its record: a width of
// 20000 gives a screen 16384 wide, a width of 0 one that is 1 wide.
constexpr int kMaxScreenSide = 16384;

// The handler leaves its mark here and HostChores clears it. Locking a mutex or growing a queue is
// not allowed inside a signal handler, so the WM_CLOSE itself is posted later from the message
// loop.
std::atomic<int> gPendingSignal{0};
// Set once the thread's message loop takes messages: from then on it reads the flag.
std::atomic<bool> gLoopRunning{false};

extern "C" void NoteTerminationSignal(int signal) {
    if (!gLoopRunning.load()) {
        // Still starting up: nothing would read the flag, and a call that blocks would be
        // resumed. The signal's own action ends the program at once.
        struct sigaction action {};
        action.sa_handler = SIG_DFL;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
        // The signal is blocked while its handler runs, so the raised one waits until this
        // function returns and then meets the default action restored above.
        raise(signal);
        return;
    }
    gPendingSignal.store(1);
}

void InstallTerminationHandlers() {
    struct sigaction action {};
    action.sa_handler = NoteTerminationSignal;
    sigemptyset(&action.sa_mask);
    // Once the message loop runs, a system call interrupted by the signal carries on where it can
    // instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

std::shared_ptr<MessageQueue>& ThreadQueue() {
    // Held by shared_ptr because each window record keeps a copy: another thread can still post to
    // a window's queue after the thread that made it has ended.
    thread_local std::shared_ptr<MessageQueue> queue = std::make_shared<MessageQueue>();
    return queue;
}

struct WindowClass {
    std::u16string name;
    HINSTANCE instance;
    UINT style;
    WNDPROC proc;
    // Counts the records that use this class. Create raises it and Destroy lowers it, and
    // Unregister refuses while it is above zero.
    int windows = 0;
};

struct WindowRecord {
    HWND handle;
    std::shared_ptr<WindowClass> windowClass;
    LONG_PTR userData = 0;
    bool visible = false;
    // Set before WM_DESTROY is sent, so a DestroyWindow call made from inside that message fails
    // instead of tearing the window down twice.
    bool destroying = false;
    int x, y, width, height;
    // The creating thread's queue. Posts from other threads go here, which is how a message
    // reaches the thread that owns the window.
    std::shared_ptr<MessageQueue> queue;
    std::thread::id owner;
};

struct PendingPost {
    std::shared_ptr<MessageQueue> queue;
    MSG message;
};

int Clamp(int value, int low, int high) {
    return value < low ? low : value > high ? high : value;
}

// The one shared state behind the API functions below. mutex_ is not recursive, so methods copy
// what they need under it and let go before they call a window procedure, post to a queue or talk
// to the video backend; each of those may come back into this class.
class WindowSystem final : public platform::VideoEvents, public platform::InputScript::Actions {
public:
    static WindowSystem& Instance() {
        static WindowSystem system;
        return system;
    }

    ATOM Register(const WNDCLASSW& wc);
    BOOL Unregister(const char16_t* name, HINSTANCE instance);
    HWND Create(const char16_t* className, const char16_t* title, DWORD style, int x, int y, int width,
                int height, HINSTANCE instance);
    BOOL Destroy(HWND window);
    bool Exists(HWND window);
    bool Visible(HWND window);
    LONG_PTR SetUserData(HWND window, LONG_PTR value);
    LONG_PTR GetUserData(HWND window);
    BOOL Show(HWND window, int command);
    HWND Foreground();
    BOOL BringToFront(HWND window);
    BOOL ClientOrigin(HWND window, POINT* point);
    BOOL SetTitle(HWND window, const char16_t* text);
    WNDPROC ProcOf(HWND window);
    BOOL Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void HostChores();

    // VideoEvents.
    void OnPointer(UINT message, int x, int y, bool buttonHeld) override;
    void OnFocus(bool gained) override;
    void OnMinimized(bool minimized) override;
    void OnCloseRequest() override;
    void OnKey(WPARAM key) override;
    // InputScript::Actions.
    void Pointer(UINT message, int x, int y) override;
    void Key(WPARAM key) override { OnKey(key); }
    void Shot(const std::string& file) override;
    void Quit() override;

private:
    // The pointer belongs to windows_ and is good only while the lock is held, since Destroy on
    // another thread may erase the record once it is released.
    WindowRecord* Find(HWND window);  // under mutex_
    std::shared_ptr<WindowClass> FindClass(const char16_t* name, HINSTANCE instance);
    void ChangeForeground(HWND window, std::vector<PendingPost>* posts);  // under mutex_
    void DeliverPointer(UINT message, int x, int y, WPARAM wParam);
    static void Deliver(const std::vector<PendingPost>& posts);
    bool OnHostThread();
    void StartHostServices();

    std::mutex mutex_;
    // Keyed by the number inside the handle. A handle is a running count and not an address, so it
    // must not be dereferenced, and one left over from a destroyed window finds nothing here.
    std::map<uintptr_t, std::unique_ptr<WindowRecord>> windows_;
    std::vector<std::shared_ptr<WindowClass>> classes_;
    // Starts at 1 so that a null handle matches no record; ChangeForeground relies on this when
    // there is no old or no new window.
    uintptr_t nextId_ = 1;
    HWND foreground_ = nullptr;
    HWND host_ = nullptr;
    // Set together with host_ but not cleared with it, so a test for the host thread has to look
    // at host_ as well.
    std::thread::id hostThread_;
    // Stays set when the application window is destroyed. A later window that takes its place
    // keeps the same handlers and the same script, at the position the script had reached.
    bool servicesStarted_ = false;

    // Double-click detection for the application window.
    bool firstPressValid_ = false;
    DWORD firstPressTime_ = 0;
    int firstPressX_ = 0;
    int firstPressY_ = 0;

    std::unique_ptr<platform::InputScript> script_;
    bool scriptClockStarted_ = false;
    std::chrono::steady_clock::time_point scriptStart_;
};

WindowRecord* WindowSystem::Find(HWND window) {
    auto it = windows_.find(reinterpret_cast<uintptr_t>(window));
    return it == windows_.end() ? nullptr : it->second.get();
}

// Needs mutex_ held by the caller. Names are compared without regard to case, and the same name
// under another instance is a different class.
std::shared_ptr<WindowClass> WindowSystem::FindClass(const char16_t* name, HINSTANCE instance) {
    for (auto& c : classes_) {
        if (c->instance == instance && WideCompareNoCase(c->name, name) == 0) return c;
    }
    return nullptr;
}

ATOM WindowSystem::Register(const WNDCLASSW& wc) {
    if (wc.lpszClassName == nullptr || wc.lpszClassName[0] == 0 || wc.lpfnWndProc == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (FindClass(wc.lpszClassName, wc.hInstance)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    auto c = std::make_shared<WindowClass>();
    c->name = wc.lpszClassName;
    c->instance = wc.hInstance;
    c->style = wc.style;
    c->proc = wc.lpfnWndProc;
    classes_.push_back(std::move(c));
    // Guarded by mutex_, which is held here. Atoms run from 0xC000 to 0xFFFF; the increment after
    // 0xFFFF wraps the 16-bit value to 0, which the next line sends back to the start.
    static ATOM nextAtom = 0xC000;
    if (nextAtom == 0) nextAtom = 0xC000;  // 0 would read as a failure
    return nextAtom++;
}

BOOL WindowSystem::Unregister(const char16_t* name, HINSTANCE instance) {
    if (name == nullptr) return FALSE;
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = classes_.begin(); it != classes_.end(); ++it) {
        if ((*it)->instance != instance || WideCompareNoCase((*it)->name, name) != 0) continue;
        if ((*it)->windows > 0) {
            SetLastError(ERROR_CLASS_HAS_WINDOWS);
            return FALSE;
        }
        classes_.erase(it);
        return TRUE;
    }
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
}

void WindowSystem::StartHostServices() {
    // Once per process: signals, and the input script's time line.
    if (servicesStarted_) return;
    servicesStarted_ = true;
    InstallTerminationHandlers();
    if (const char* path = std::getenv("CADENZA2_SCRIPT"); path != nullptr && path[0] != 0) {
        script_ = platform::InputScript::Load(path);
    }
}

// Records the window under the lock, opens the host's display if this is the application window,
// then sends WM_CREATE and shows the window if asked. All but the first step run unlocked, because
// the window procedure may call any window function.
HWND WindowSystem::Create(const char16_t* className, const char16_t* title, DWORD style, int x, int y,
                          int width, int height, HINSTANCE instance) {
    // CW_USEDEFAULT is the most negative int, so it has to be replaced before negative sizes are
    // cut to 0; the other way round a default width would end as 0 instead of 320.
    if (width == CW_USEDEFAULT) width = kDefaultWidth;
    if (height == CW_USEDEFAULT) height = kDefaultHeight;
    if (x == CW_USEDEFAULT) x = 0;
    if (y == CW_USEDEFAULT) y = 0;
    width = width < 0 ? 0 : width;
    height = height < 0 ? 0 : height;

    HWND handle = nullptr;
    bool becomesHost = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto windowClass = className ? FindClass(className, instance) : nullptr;
        if (!windowClass) {
            SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
            return nullptr;
        }
        auto record = std::make_unique<WindowRecord>();
        handle = reinterpret_cast<HWND>(nextId_++);
        record->handle = handle;
        record->windowClass = windowClass;
        record->x = x;
        record->y = y;
        record->width = width;
        record->height = height;
        record->queue = ThreadQueue();
        record->owner = std::this_thread::get_id();
        ++windowClass->windows;
        windows_[reinterpret_cast<uintptr_t>(handle)] = std::move(record);
        // Also true after an earlier application window was destroyed: the next window created
        // takes over the role, and its thread becomes the one that does the host chores.
        if (host_ == nullptr) {
            host_ = handle;
            hostThread_ = std::this_thread::get_id();
            // A press made in the previous application window must not pair with the first press
            // in this one.
            firstPressValid_ = false;
            becomesHost = true;
        }
    }
    if (becomesHost) {
        StartHostServices();
        // The screen takes its size before the host window opens, because OpenWindow is given the
        // size read back from it.
        platform::Screen::Instance().Adopt(Clamp(width, 1, kMaxScreenSide), Clamp(height, 1, kMaxScreenSide));
        // A null or empty title falls back to one made from the program's own path.
        std::u16string name = title && title[0] ? std::u16string(title) : TitleOf(ModulePath());
        platform::Video().OpenWindow(platform::Screen::Instance().Width(),
                                     platform::Screen::Instance().Height(), Utf16ToUtf8(name));
    }
    // The window is already registered, so its handle works inside WM_CREATE. An answer of -1
    // rejects the creation: the window is destroyed, which sends it WM_DESTROY too, and the caller
    // gets null.
    if (SendMessageW(handle, WM_CREATE, 0, 0) == -1) {
        Destroy(handle);
        return nullptr;
    }
    // Showing comes after WM_CREATE so that the procedure has set up its state before the
    // activation message is queued.
    if (style & WS_VISIBLE) Show(handle, SW_SHOW);
    return handle;
}

// Works in two locked steps with WM_DESTROY sent between them, while the handle, the user data and
// the host window still exist. An unknown handle, a window already being destroyed and a call from
// a thread other than the owner all fail before anything changes.
BOOL WindowSystem::Destroy(HWND window) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        WindowRecord* record = Find(window);
        if (record == nullptr || record->destroying) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        if (record->owner != std::this_thread::get_id()) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        record->destroying = true;
    }
    SendMessageW(window, WM_DESTROY, 0, 0);
    bool wasHost = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Looked up afresh after the unlocked call. It is still there, because records are erased
        // only below and the destroying flag turns away a second caller.
        WindowRecord* record = Find(window);
        --record->windowClass->windows;
        // The foreground is cleared directly, not through ChangeForeground, so a window on its way
        // out gets no WM_ACTIVATE.
        if (foreground_ == window) foreground_ = nullptr;
        if (host_ == window) {
            host_ = nullptr;
            wasHost = true;
        }
        windows_.erase(reinterpret_cast<uintptr_t>(window));
    }
    if (wasHost) platform::Video().CloseWindow();
    return TRUE;
}

bool WindowSystem::Exists(HWND window) {
    std::lock_guard<std::mutex> lock(mutex_);
    return Find(window) != nullptr;
}

bool WindowSystem::Visible(HWND window) {
    std::lock_guard<std::mutex> lock(mutex_);
    WindowRecord* record = Find(window);
    return record != nullptr && record->visible;
}

LONG_PTR WindowSystem::SetUserData(HWND window, LONG_PTR value) {
    std::lock_guard<std::mutex> lock(mutex_);
    WindowRecord* record = Find(window);
    if (record == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // A result of 0 can be the old value or an unknown window; only the unknown window sets the
    // last error.
    LONG_PTR previous = record->userData;
    record->userData = value;
    return previous;
}

LONG_PTR WindowSystem::GetUserData(HWND window) {
    std::lock_guard<std::mutex> lock(mutex_);
    WindowRecord* record = Find(window);
    if (record == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return record->userData;
}

// Needs mutex_ held. It changes foreground_ and gathers the activation messages in posts for the
// caller to deliver after unlocking. Going from window A to window B queues WA_INACTIVE for A and
// then WA_ACTIVE for B; a null window only deactivates the old one, and naming the current
// foreground window again queues nothing.
void WindowSystem::ChangeForeground(HWND window, std::vector<PendingPost>* posts) {
    if (window == foreground_) return;
    if (WindowRecord* old = Find(foreground_)) {
        posts->push_back({old->queue, MSG{old->handle, WM_ACTIVATE, WA_INACTIVE, 0, GetTickCount(), {}}});
    }
    foreground_ = window;
    if (WindowRecord* now = Find(window)) {
        posts->push_back({now->queue, MSG{now->handle, WM_ACTIVATE, WA_ACTIVE, 0, GetTickCount(), {}}});
    }
}

// Call without mutex_. The PendingPost entries hold their queues, so these outlive a window
// destroyed in the meantime; a message for a full queue is dropped.
void WindowSystem::Deliver(const std::vector<PendingPost>& posts) {
    for (const PendingPost& post : posts) post.queue->Post(post.message, kQueueLimit);
}

bool WindowSystem::OnHostThread() {
    std::lock_guard<std::mutex> lock(mutex_);
    return host_ != nullptr && hostThread_ == std::this_thread::get_id();
}

// Updates the record and the foreground under the lock, then posts the activations, then drives
// the backend. The backend is called just for the application window and on its own thread.
BOOL WindowSystem::Show(HWND window, int command) {
    constexpr int SW_SHOWNOACTIVATE = 4, SW_SHOWNA = 8;
    std::vector<PendingPost> posts;
    bool wasVisible = false, isHost = false;
    const bool show = command != SW_HIDE;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        WindowRecord* record = Find(window);
        if (record == nullptr) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        wasVisible = record->visible;
        record->visible = show;
        if (!show && foreground_ == window) ChangeForeground(nullptr, &posts);
        // The two no-activate commands make the window visible but leave the foreground as it was.
        if (show && command != SW_SHOWNOACTIVATE && command != SW_SHOWNA) {
            ChangeForeground(window, &posts);
        }
        isHost = host_ == window && hostThread_ == std::this_thread::get_id();
    }
    Deliver(posts);
    if (isHost) {
        platform::Video().SetVisible(show);
        if (show) platform::Video().Raise();
    }
    return wasVisible ? TRUE : FALSE;
}

HWND WindowSystem::Foreground() {
    std::lock_guard<std::mutex> lock(mutex_);
    return foreground_;
}

BOOL WindowSystem::BringToFront(HWND window) {
    std::vector<PendingPost> posts;
    bool isHost = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        WindowRecord* record = Find(window);
        // A hidden window is refused, so it cannot become the foreground window through this call.
        if (record == nullptr || !record->visible) return FALSE;
        ChangeForeground(window, &posts);
        isHost = host_ == window && hostThread_ == std::this_thread::get_id();
    }
    Deliver(posts);
    if (isHost) platform::Video().Raise();
    return TRUE;
}

// Adds to the point in place: for a window at (100, 40), the point (5, 6) becomes (105, 46).
BOOL WindowSystem::ClientOrigin(HWND window, POINT* point) {
    if (point == nullptr) return FALSE;
    std::lock_guard<std::mutex> lock(mutex_);
    WindowRecord* record = Find(window);
    if (record == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    point->x += record->x;
    point->y += record->y;
    return TRUE;
}

// Gives the procedure out as a plain pointer so that SendMessageW can call it after the lock is
// released.
WNDPROC WindowSystem::ProcOf(HWND window) {
    std::lock_guard<std::mutex> lock(mutex_);
    WindowRecord* record = Find(window);
    return record ? record->windowClass->proc : nullptr;
}

BOOL WindowSystem::Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    std::shared_ptr<MessageQueue> queue;
    if (window == nullptr) {
        // No lock is needed, because the queue belongs to the calling thread and is reached
        // through its thread-local pointer.
        queue = ThreadQueue();
    } else {
        std::lock_guard<std::mutex> lock(mutex_);
        WindowRecord* record = Find(window);
        if (record == nullptr) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        // The copied pointer keeps the queue alive after the lock is released, even if the window
        // is destroyed before the post below.
        queue = record->queue;
    }
    if (!queue->Post(MSG{window, message, wParam, lParam, GetTickCount(), {}}, kQueueLimit)) {
        SetLastError(ERROR_NOT_ENOUGH_QUOTA);
        return FALSE;
    }
    return TRUE;
}

// The shared end of backend and script pointer input. It goes to the application window without a
// hit test against other windows, and is dropped when there is none. Since the double-click check
// sits here, both sources follow the same rule and share the remembered press.
void WindowSystem::DeliverPointer(UINT message, int x, int y, WPARAM wParam) {
    std::shared_ptr<MessageQueue> queue;
    MSG msg{};
    {
        std::lock_guard<std::mutex> lock(mutex_);
        WindowRecord* record = Find(host_);
        if (record == nullptr) return;
        const DWORD now = GetTickCount();
        if (message == WM_LBUTTONDOWN) {
            // The second press of a quick pair becomes a double click for classes that ask;
            // the press after a double click starts a new pair.
            const bool secondOfPair = (record->windowClass->style & CS_DBLCLKS) != 0 && firstPressValid_ &&
                                      now - firstPressTime_ <= DOUBLE_CLICK_TIME_MS &&
                                      std::abs(x - firstPressX_) <= DOUBLE_CLICK_DISTANCE &&
                                      std::abs(y - firstPressY_) <= DOUBLE_CLICK_DISTANCE;
            if (secondOfPair) {
                message = WM_LBUTTONDBLCLK;
                firstPressValid_ = false;
            } else {
                // A press that comes too late or too far away is not lost for pairing: it becomes
                // the first press of the next pair.
                firstPressValid_ = true;
                firstPressTime_ = now;
                firstPressX_ = x;
                firstPressY_ = y;
            }
        }
        queue = record->queue;
        // The coordinates are packed as 16-bit halves: (300, 200) gives 0x00C8012C. An x of -1
        // reads back through LOWORD as 65535, while pt keeps the signed value.
        msg = MSG{host_, message, wParam, MAKELPARAM(x, y), now, POINT{x, y}};
    }
    queue->Post(msg, kQueueLimit);
}

void WindowSystem::OnPointer(UINT message, int x, int y, bool buttonHeld) {
    DeliverPointer(message, x, y, buttonHeld ? MK_LBUTTON : 0);
}

void WindowSystem::Pointer(UINT message, int x, int y) {
    // A script line carries no button state, so it is derived from the message: a release has
    // none, while a press and a scripted move count as held.
    DeliverPointer(message, x, y, message == WM_LBUTTONUP ? 0 : MK_LBUTTON);
}

void WindowSystem::OnFocus(bool gained) {
    // The keyboard focus moving to another program changes the activation only: a player
    // left visible on the desktop keeps drawing. Minimising is what takes it from the front.
    std::shared_ptr<MessageQueue> queue;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        WindowRecord* record = Find(host_);
        if (record == nullptr) return;
        queue = record->queue;
    }
    queue->Post(MSG{host_, WM_ACTIVATE, gained ? WA_ACTIVE : WA_INACTIVE, 0, GetTickCount(), {}},
                kQueueLimit);
}

void WindowSystem::OnMinimized(bool minimized) {
    std::vector<PendingPost> posts;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        WindowRecord* record = Find(host_);
        if (record == nullptr) return;
        // Restoring brings the window to the front only if the program has it shown; one hidden
        // with SW_HIDE stays out of the foreground.
        if (!minimized && record->visible) ChangeForeground(host_, &posts);
        if (minimized && foreground_ == host_) ChangeForeground(nullptr, &posts);
    }
    Deliver(posts);
}

void WindowSystem::OnKey(WPARAM key) {
    HWND host = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Copied under the lock and used after it, because Post locks mutex_ itself and would
        // deadlock if called here. If the window goes in between, Post finds no record and the key
        // is dropped.
        host = host_;
    }
    if (host) Post(host, WM_APP_KEYDOWN, key, 0);
}

BOOL WindowSystem::SetTitle(HWND window, const char16_t* text) {
    bool isHost = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (Find(window) == nullptr) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        isHost = host_ == window && hostThread_ == std::this_thread::get_id();
    }
    // Null text gives an empty title. For other windows the call succeeds without changing
    // anything the desktop shows.
    if (isHost) platform::Video().SetTitle(Utf16ToUtf8(text ? std::u16string(text) : std::u16string()));
    return TRUE;
}

void WindowSystem::OnCloseRequest() {
    Quit();
}

// The common end of a close request, a termination signal and the script's quit line. It only
// queues WM_CLOSE, behind the messages already waiting, so the window procedure decides what
// closing means.
void WindowSystem::Quit() {
    HWND host = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        host = host_;
    }
    if (host) Post(host, WM_CLOSE, 0, 0);
}

void WindowSystem::Shot(const std::string& file) {
    // A failed write is reported and the script goes on with its next line.
    if (!platform::Screen::Instance().WritePng(file.c_str())) {
        std::fprintf(stderr, "input script: shot %s could not be written\n", file.c_str());
    }
}

// Runs at the start of each peek and does nothing on threads other than the application window's,
// or once that window is gone. mutex_ must not be held, since the backend and the script call back
// into the methods above, which lock it.
void WindowSystem::HostChores() {
    if (!OnHostThread()) return;
    platform::Video().PumpEvents(*this);
    gLoopRunning.store(true);
    // Reading and clearing in one step means that several signals between two peeks lead to a
    // single WM_CLOSE.
    if (gPendingSignal.exchange(0) != 0) Quit();
    if (script_) {
        const auto now = std::chrono::steady_clock::now();
        // The time line starts at the first peek and not when the script is loaded, so the time
        // spent starting up is not taken off the first wait. A steady clock keeps the waits right
        // if the system time is changed.
        if (!scriptClockStarted_) {
            scriptClockStarted_ = true;
            scriptStart_ = now;
        }
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(now - scriptStart_).count();
        script_->RunDue(static_cast<uint64_t>(elapsed), *this);
    }
}

}  // namespace

// Any non-null value will do for a caller that checks for failure; no cursor is loaded.
HCURSOR LoadCursorW(HINSTANCE, const char16_t*) {
    return reinterpret_cast<HCURSOR>(uintptr_t{1});
}

HINSTANCE GetModuleHandleW(const char16_t*) {
    // The same non-null value on every call, so a class registered with it is found again when a
    // window is created with it.
    return reinterpret_cast<HINSTANCE>(uintptr_t{0x10000});
}

ATOM RegisterClassW(const WNDCLASSW* windowClass) {
    if (windowClass == nullptr) return 0;
    return WindowSystem::Instance().Register(*windowClass);
}

BOOL UnregisterClassW(const char16_t* className, HINSTANCE instance) {
    return WindowSystem::Instance().Unregister(className, instance);
}

// The extended style, parent, menu and creation parameter are ignored; WM_CREATE is sent with both
// of its parameters 0.
HWND CreateWindowExW(DWORD, const char16_t* className, const char16_t* windowName, DWORD style, int x, int y,
                     int width, int height, HWND, HMENU, HINSTANCE instance, void*) {
    return WindowSystem::Instance().Create(className, windowName, style, x, y, width, height, instance);
}

BOOL DestroyWindow(HWND window) {
    return WindowSystem::Instance().Destroy(window);
}
BOOL IsWindow(HWND window) {
    return WindowSystem::Instance().Exists(window) ? TRUE : FALSE;
}
BOOL IsWindowVisible(HWND window) {
    return WindowSystem::Instance().Visible(window) ? TRUE : FALSE;
}

LONG_PTR SetWindowLongW(HWND window, int index, LONG_PTR value) {
    // Only the user-data slot exists. The procedure or style of a window cannot be changed through
    // this call.
    if (index != GWL_USERDATA) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return WindowSystem::Instance().SetUserData(window, value);
}

LONG_PTR GetWindowLongW(HWND window, int index) {
    if (index != GWL_USERDATA) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return WindowSystem::Instance().GetUserData(window);
}

BOOL ShowWindow(HWND window, int command) {
    return WindowSystem::Instance().Show(window, command);
}

BOOL UpdateWindow(HWND window) {
    if (!IsWindow(window)) return FALSE;
    // Goes straight to the procedure and not through the queue. No damaged area is tracked, so
    // each call paints, even for a hidden window.
    SendMessageW(window, WM_PAINT, 0, 0);
    return TRUE;
}

HWND GetForegroundWindow() {
    return WindowSystem::Instance().Foreground();
}
BOOL SetForegroundWindow(HWND window) {
    return WindowSystem::Instance().BringToFront(window);
}
BOOL ClientToScreen(HWND window, POINT* point) {
    return WindowSystem::Instance().ClientOrigin(window, point);
}

BOOL SetWindowTextW(HWND window, const char16_t* text) {
    return WindowSystem::Instance().SetTitle(window, text);
}

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM, LPARAM) {
    // With the owner check in Destroy, this closes the window only on its own thread. WM_DESTROY
    // follows from there, which is the usual place for a program to call PostQuitMessage.
    if (message == WM_CLOSE) DestroyWindow(window);
    return 0;
}

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The lookup lock is released before the call, so the procedure may send, post or even destroy
    // its own window. An unknown window has no procedure and answers 0.
    WNDPROC proc = WindowSystem::Instance().ProcOf(window);
    return proc ? proc(window, message, wParam, lParam) : 0;
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return WindowSystem::Instance().Post(window, message, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
    // Marks the queue of the calling thread, so it has to be called on the thread whose loop
    // should end. The mark takes no slot, and a full queue cannot refuse it.
    ThreadQueue()->PostQuit(exitCode);
}

BOOL PeekMessageW(MSG* message, HWND filter, UINT minMessage, UINT maxMessage, UINT removeFlags) {
    if (message == nullptr) return FALSE;
    // Comes before the queue is read, so that input, a close request or a script line that falls
    // due now can be returned by this same peek.
    WindowSystem::Instance().HostChores();
    return ThreadQueue()->Take(message, filter, minMessage, maxMessage, (removeFlags & PM_REMOVE) != 0)
               ? TRUE
               : FALSE;
}

BOOL TranslateMessage(const MSG*) {
    return FALSE;
}

LRESULT DispatchMessageW(const MSG* message) {
    // WM_QUIT has no window and stops here, so a loop has to look for it before dispatching.
    if (message == nullptr || message->hwnd == nullptr) return 0;
    return SendMessageW(message->hwnd, message->message, message->wParam, message->lParam);
}

const char* VideoBackendName() {
    return platform::Video().Name();
}
