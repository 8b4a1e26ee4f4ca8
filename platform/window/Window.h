// Window system: window classes, windows with a procedure and user data, show/hide,
// the foreground window, and one message queue per thread.
//
// A window belongs to the thread that created it; messages posted to it (from any
// thread) wait in that thread's queue until PeekMessageW takes them there. Pointer input
// (the SDL window's mouse and touch, or the input script of CADENZA2_SCRIPT) arrives
// as posted messages 512-515 with window-pixel coordinates in lParam.
//
// The video backend (CADENZA2_VIDEO: "sdl" or "headless") is chosen once, on first use.
#pragma once

#include "platform/Api.h"

struct WindowObject;
using HWND = WindowObject*;
struct ModuleInstance;
using HINSTANCE = ModuleInstance*;
struct CursorObject;
using HCURSOR = CursorObject*;
struct IconObject;
using HICON = IconObject*;
struct MenuObject;
using HMENU = MenuObject*;
struct GdiObject;  // brushes, pens and fonts (platform/Draw.h)
using HBRUSH = GdiObject*;

using ATOM = WORD;
using LONG_PTR = intptr_t;

struct POINT {
    LONG x;
    LONG y;
};

// Right and bottom are exclusive when drawing.
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

using WNDPROC = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

struct WNDCLASSW {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    const char16_t* lpszMenuName;
    const char16_t* lpszClassName;
};

struct MSG {
    HWND hwnd;  // null for a message posted to the thread itself
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;  // GetTickCount when posted
    POINT pt;
};

// Messages.
constexpr UINT WM_NULL = 0;
constexpr UINT WM_CREATE = 1;
constexpr UINT WM_DESTROY = 2;
constexpr UINT WM_ACTIVATE = 6;  // wParam WA_ACTIVE or WA_INACTIVE
constexpr UINT WM_PAINT = 15;
constexpr UINT WM_CLOSE = 16;
constexpr UINT WM_QUIT = 18;  // wParam: exit code
constexpr UINT WM_MOUSEMOVE = 512;
constexpr UINT WM_LBUTTONDOWN = 513;
constexpr UINT WM_LBUTTONUP = 514;
constexpr UINT WM_LBUTTONDBLCLK = 515;
constexpr UINT WM_USER = 1024;
constexpr UINT WM_APP = 0x8000;
// A key pressed in the application window (or by the input script's "key" line). It is
// posted in the application range so that it reaches an application's host handler
// like any message of its own; wParam is the key's VK_ code. Only the keys below come.
constexpr UINT WM_APP_KEYDOWN = WM_APP;

constexpr WPARAM VK_PAUSE = 0x13;
constexpr WPARAM VK_SPACE = 0x20;
constexpr WPARAM VK_LEFT = 0x25;
constexpr WPARAM VK_UP = 0x26;
constexpr WPARAM VK_RIGHT = 0x27;
constexpr WPARAM VK_DOWN = 0x28;
constexpr WPARAM VK_S = 0x53;
constexpr WPARAM VK_VOLUME_DOWN = 0xAE;
constexpr WPARAM VK_VOLUME_UP = 0xAF;
constexpr WPARAM VK_MEDIA_NEXT_TRACK = 0xB0;
constexpr WPARAM VK_MEDIA_PREV_TRACK = 0xB1;
constexpr WPARAM VK_MEDIA_STOP = 0xB2;
constexpr WPARAM VK_MEDIA_PLAY_PAUSE = 0xB3;
constexpr WPARAM VK_PLAY = 0xFA;

constexpr WPARAM WA_INACTIVE = 0;
constexpr WPARAM WA_ACTIVE = 1;
constexpr WPARAM MK_LBUTTON = 1;  // wParam of pointer messages while the button is held

// Class styles, window styles, show commands, peek flags.
constexpr UINT CS_DBLCLKS = 8;
constexpr DWORD WS_POPUP = 0x80000000u;
constexpr DWORD WS_VISIBLE = 0x10000000u;
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;
constexpr UINT PM_NOREMOVE = 0;
constexpr UINT PM_REMOVE = 1;
constexpr int GWL_USERDATA = -21;
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

// A double click: the second press within this time and this distance of the first.
constexpr DWORD DOUBLE_CLICK_TIME_MS = 500;
constexpr int DOUBLE_CLICK_DISTANCE = 4;

constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;
constexpr DWORD ERROR_CLASS_ALREADY_EXISTS = 1410;
constexpr DWORD ERROR_CLASS_DOES_NOT_EXIST = 1411;
constexpr DWORD ERROR_NOT_ENOUGH_QUOTA = 1816;

constexpr LPARAM MAKELPARAM(int low, int high) {
    return static_cast<LPARAM>(static_cast<DWORD>(static_cast<WORD>(low)) |
                               (static_cast<DWORD>(static_cast<WORD>(high)) << 16));
}
constexpr WORD LOWORD(uintptr_t value) {
    return static_cast<WORD>(value & 0xFFFF);
}
constexpr WORD HIWORD(uintptr_t value) {
    return static_cast<WORD>((value >> 16) & 0xFFFF);
}

// The standard arrow cursor (only the one cursor exists).
inline const char16_t* const IDC_ARROW = reinterpret_cast<const char16_t*>(uintptr_t{32512});
PLATFORM_API HCURSOR LoadCursorW(HINSTANCE instance, const char16_t* name);
// The running program's instance (any module name gives the same one).
PLATFORM_API HINSTANCE GetModuleHandleW(const char16_t* moduleName);

// Classes are per instance. 0 when the name is taken (ERROR_CLASS_ALREADY_EXISTS).
PLATFORM_API ATOM RegisterClassW(const WNDCLASSW* windowClass);
// Fails while a window of the class still exists.
PLATFORM_API BOOL UnregisterClassW(const char16_t* className, HINSTANCE instance);

// A top-level window of width x height pixels at (x, y); hidden unless style has
// WS_VISIBLE. Sends WM_CREATE. The first window decides the screen's size.
PLATFORM_API HWND CreateWindowExW(DWORD exStyle, const char16_t* className, const char16_t* windowName,
                                  DWORD style, int x, int y, int width, int height, HWND parent, HMENU menu,
                                  HINSTANCE instance, void* createParam);
// Sends WM_DESTROY, then the handle is gone. Only the owning thread may destroy.
PLATFORM_API BOOL DestroyWindow(HWND window);
PLATFORM_API BOOL IsWindow(HWND window);
PLATFORM_API BOOL IsWindowVisible(HWND window);

// The user-data slot (GWL_USERDATA) holds a pointer-sized value on this host.
// Both return the previous / current value, 0 for an unknown window or index.
PLATFORM_API LONG_PTR SetWindowLongW(HWND window, int index, LONG_PTR value);
PLATFORM_API LONG_PTR GetWindowLongW(HWND window, int index);

// SW_HIDE hides (the window leaves the foreground); SW_SHOW / SW_SHOWNORMAL show it and
// bring it to the foreground. A change of the foreground posts WM_ACTIVATE. Returns
// whether the window was visible before.
PLATFORM_API BOOL ShowWindow(HWND window, int command);
// Sends WM_PAINT once.
PLATFORM_API BOOL UpdateWindow(HWND window);
// The window in front, or null. A shown window is in front until it is hidden, another
// window is brought to the front, or the desktop minimises it. The desktop's keyboard
// focus moving elsewhere only posts WM_ACTIVATE (WA_INACTIVE): the window stays in front.
PLATFORM_API HWND GetForegroundWindow();
// Raises a shown window and gives it the focus. FALSE for a hidden window.
PLATFORM_API BOOL SetForegroundWindow(HWND window);
// Window pixel -> screen pixel (the window's position is added).
PLATFORM_API BOOL ClientToScreen(HWND window, POINT* point);

// The title the desktop shows for the window.
PLATFORM_API BOOL SetWindowTextW(HWND window, const char16_t* text);

// Default processing: WM_CLOSE destroys the window; everything else answers 0.
PLATFORM_API LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Calls the window's procedure at once (on the calling thread).
PLATFORM_API LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Queues a message for the window's thread; callable from any thread. A null window
// posts to the calling thread's own queue. FALSE for an unknown window, or when 10000
// messages are already waiting (ERROR_NOT_ENOUGH_QUOTA).
PLATFORM_API BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Marks the calling thread's queue: once no posted message is left, the next peek
// returns WM_QUIT with the exit code in wParam.
PLATFORM_API void PostQuitMessage(int exitCode);
// Takes the oldest message of the calling thread's queue without waiting. filter: only
// messages of that window (null: any); minMessage..maxMessage (0, 0: any). PM_REMOVE
// removes it. Before looking, the thread that owns the windows also gathers the host's
// input, turns a pending SIGINT/SIGTERM into WM_CLOSE and runs the script lines now due.
PLATFORM_API BOOL PeekMessageW(MSG* message, HWND filter, UINT minMessage, UINT maxMessage, UINT removeFlags);
// There is no keyboard translation; returns FALSE.
PLATFORM_API BOOL TranslateMessage(const MSG* message);
// Hands the message to its window's procedure; 0 for thread messages and gone windows.
PLATFORM_API LRESULT DispatchMessageW(const MSG* message);

// "sdl" or "headless": the backend in use (chooses it when none is chosen yet).
PLATFORM_API const char* VideoBackendName();
