/*
 * Turns a skin file into a running window and keeps that window painted. LoadSkin reads the sizes
 * and the frame interval, creates the window, then the DirectDraw objects, and last lets the scene
 * build itself from the same document, so each stage can rely on the one before. Run then
 * alternates between window messages and frames paced by a periodic timer event. A frame is
 * composed in the back surface, where controls paint through the drawing helpers, and is copied to
 * the screen through a clip list. Messages reach the object through the window's user data and go
 * on to the scene, the host handler or the default procedure.
 */
#include "ui/shell/Application.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "platform/files/Files.h"
#include "platform/files/Paths.h"
#include "platform/gdi/Draw.h"
#include "platform/text/Text.h"
#include "ui/shell/Scene.h"
#include "ui/shell/SkinProblem.h"

namespace {

constexpr const char16_t* kWindowClass = u"LTUIWindowClass";
// Bounds the wait for a timer tick, so Run gets back to its messages even when no tick comes.
constexpr DWORD kFrameWaitMs = 1000;
constexpr DWORD kBackgroundPollMs = 100;
constexpr int32_t kMinFrameInterval = 1;
constexpr int32_t kMaxFrameInterval = 10000;
constexpr int32_t kFallbackFrameInterval = 40;

// left + extent as a 32-bit coordinate, saturated so absurd skin values stay defined.
LONG OffsetCoordinate(LONG start, int64_t extent) {
    // The sum is made in 64 bits and then clamped: 2147483000 + 1000 gives 2147483647 instead of
    // overflowing.
    const int64_t end = int64_t{start} + extent;
    return static_cast<LONG>(
        std::clamp<int64_t>(end, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()));
}

}  // namespace

CApplication::CApplication(HINSTANCE instance) : hInstance_(instance) {
    scene_ = std::make_unique<CScene>(this);
    // Auto-reset and initially unsignalled: a tick releases one wait, and ticks that pass during a
    // slow frame merge into one instead of queuing up.
    frameEvent_.reset(CreateEventW(FALSE, FALSE, nullptr));
}

// The order matters. The timer stops before the event it signals is closed, and the scene goes
// before the display because controls may own surfaces and clippers, as CSpectrum does.
CApplication::~CApplication() {
    if (frameTimer_ != 0) timeKillEvent(frameTimer_);
    frameEvent_.reset();
    scene_.reset();
    ReleaseDisplay();
    if (hWnd_) {
        // The window outlives this object; later messages must not reach a freed object.
        SetWindowLongW(hWnd_, GWL_USERDATA, 0);
        UnregisterClassW(kWindowClass, hInstance_);
    }
}

LONG CApplication::AddRef() {
    return InterlockedIncrement(&refCount_);
}

// The count starts at 0, so an owner must call AddRef before its Release can delete the object.
// The result is kept in a local because no member may be read after the delete.
LONG CApplication::Release() {
    const LONG count = InterlockedDecrement(&refCount_);
    if (count == 0) delete this;
    return count;
}

void CApplication::Quit() {
    PostQuitMessage(0);
}

HWND CApplication::GetWindow() {
    return hWnd_;
}

// Hides the window altogether instead of iconifying it; Run shows it again when showEvent_ is
// signalled.
void CApplication::Minimize() {
    if (hWnd_) ShowWindow(hWnd_, SW_HIDE);
}

void CApplication::SetEventHandler(void* context, HostMessageHandler handler) {
    hostContext_ = context;
    hostHandler_ = handler;
}

CControl* CApplication::FindControl(const char16_t* name) {
    return scene_->FindByName(name ? name : u"");
}

void CApplication::SetWindowValues(const RECT& rect, const ImageRef& backgroundRef) {
    windowRect_ = rect;
    background_ = backgroundRef;
}

// On failure the reason is left in loadProblem_. The header must be read first because the window
// and the back surface take their size from it, and the scene comes last because its controls may
// need surfaces made from directDraw_.
BOOL CApplication::LoadSkin(const char16_t* fileName) {
    loadProblem_.clear();
    const std::u16string path = JoinPath(SkinFolderPath(), fileName ? fileName : u"");
    const std::u16string name = Utf8ToUtf16(HostPathOf(path));
    if (!ReadSkinHeader(path, name)) return FALSE;
    CreateMainWindow();
    if (!InitDisplay()) {
        const std::u16string entry = FirstReportEntry(document_.GetResultReport());
        loadProblem_ = name + u": the window or the display cannot be set up" +
                       (entry.empty() ? u"" : u" (" + entry + u")");
        return FALSE;
    }
    scene_->BuildFromSkin();
    return TRUE;
}

// Points into loadProblem_, so the text holds only until the next LoadSkin.
const char16_t* CApplication::GetLoadProblem() {
    return loadProblem_.c_str();
}

bool CApplication::ReadSkinHeader(const std::u16string& path, const std::u16string& name) {
    if (!document_.LoadFile(path.c_str())) {
        // Looked up only after a failed load, to tell a missing file from one that is there but
        // does not parse.
        if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
            loadProblem_ = name + u": not found";
        } else {
            const std::u16string entry = FirstReportEntry(document_.GetResultReport());
            loadProblem_ = name + u": cannot be read as XML" + (entry.empty() ? u"" : u": " + entry);
        }
        return false;
    }
    if (!document_.FindElement(u"LatticeUI")) {
        loadProblem_ = name + u": has no LatticeUI element";
        return false;
    }
    document_.EnterElement();
    if (!document_.FindElement(u"Application")) {
        loadProblem_ = name + u": has no Application element in LatticeUI";
        return false;
    }
    width_ = ParseSkinInt(document_.GetAttribute(u"Width"));
    height_ = ParseSkinInt(document_.GetAttribute(u"Height"));
    const std::u16string fps = document_.GetAttribute(u"FPSInterval");
    fpsInterval_ = ParseSkinInt(fps);
    // An interval of 0 or 20000 becomes 40 ms, about 25 frames a second. Intervals above
    // kFrameWaitMs are accepted: RenderFrame then times out, draws nothing and is tried again
    // until the tick comes.
    if (fpsInterval_ < kMinFrameInterval || fpsInterval_ > kMaxFrameInterval) {
        // Without a usable period no frame would ever be presented.
        std::fprintf(stderr,
                     "Lattice2: %s: FPSInterval \"%s\" is not usable (%d to %d ms); running at %d ms\n",
                     Utf16ToUtf8(name).c_str(), Utf16ToUtf8(fps).c_str(), kMinFrameInterval,
                     kMaxFrameInterval, kFallbackFrameInterval);
        fpsInterval_ = kFallbackFrameInterval;
    }
    // Leaves the document positioned inside Application, which is where BuildFromSkin takes over.
    document_.EnterElement();
    return true;
}

void CApplication::CreateMainWindow() {
    WNDCLASSW windowClass{};
    // Without this style Windows sends no WM_LBUTTONDBLCLK, which HandleMessage passes to the
    // scene.
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = &CApplication::WindowProc;
    windowClass.hInstance = hInstance_;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassW(&windowClass);

    // A popup without border or caption, so the client area is exactly width_ by height_. Messages
    // sent during this call find no user data yet and get default handling.
    hWnd_ = CreateWindowExW(0, kWindowClass, nullptr, WS_POPUP, 0, 0, width_, height_, nullptr, nullptr,
                            hInstance_, nullptr);
    if (!hWnd_) return;
    // Must come before ShowWindow, so that the activation it causes already reaches HandleMessage.
    SetWindowLongW(hWnd_, GWL_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ShowWindow(hWnd_, SW_SHOWNORMAL);
    UpdateWindow(hWnd_);
}

// Each step runs only if all earlier ones succeeded. A failure releases everything again, and
// ComposeAndPresent recognises that state by its null pointers.
bool CApplication::InitDisplay() {
    ReleaseDisplay();
    bool ok = SUCCEEDED(DirectDrawCreate(&directDraw_));
    ok = ok && SUCCEEDED(directDraw_->SetCooperativeLevel(hWnd_, DDSCL_NORMAL));
    if (ok) {
        DDSURFACEDESC primaryDesc{};
        primaryDesc.dwSize = sizeof(primaryDesc);
        primaryDesc.dwFlags = DDSD_CAPS;
        primaryDesc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
        ok = SUCCEEDED(directDraw_->CreateSurface(&primaryDesc, &primarySurface_));
    }
    // A skin Width or Height of 0 or less is refused here, which makes LoadSkin fail.
    ok = ok && CreateOffscreenSurface(width_, height_, &backSurface_);
    ok = ok && SUCCEEDED(directDraw_->CreateClipper(0, &clipper_));
    ok = ok && SUCCEEDED(primarySurface_->SetClipper(clipper_.get()));
    if (!ok) {
        ReleaseDisplay();
        return false;
    }
    // A new surface has undefined contents, and colour-keyed copies leave some pixels untouched,
    // so it starts out black. If no DC is available only this clearing is skipped.
    HDC dc = nullptr;
    if (SUCCEEDED(backSurface_->GetDC(&dc))) {
        const RECT all{0, 0, width_, height_};
        HBRUSH black = CreateSolidBrush(0);
        FillRect(dc, &all, black);
        DeleteObject(black);
        backSurface_->ReleaseDC(dc);
    }
    return true;
}

// Reverse order of creation: directDraw_ made the other three and goes last.
void CApplication::ReleaseDisplay() {
    clipper_.reset();
    backSurface_.reset();
    primarySurface_.reset();
    directDraw_.reset();
}

void CApplication::Run() {
    if (frameTimer_ != 0) timeKillEvent(frameTimer_);
    frameTimer_ = timeSetEvent(static_cast<UINT>(fpsInterval_), 1, frameEvent_.get(), 0,
                               TIME_PERIODIC | TIME_CALLBACK_EVENT_SET);
    MSG message{};
    do {
        if (showEvent_ && WaitForSingleObject(showEvent_, 0) == WAIT_OBJECT_0 && hWnd_) {
            ShowWindow(hWnd_, SW_SHOW);
            SetForegroundWindow(hWnd_);
        }
        // One message per pass, and a frame only when the queue is empty, so input goes ahead of
        // drawing.
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        } else if (hWnd_ && GetForegroundWindow() == hWnd_) {
            RenderFrame();
        } else {
            // While another window is in front nothing is drawn, and a new message may wait up to
            // 100 ms.
            Sleep(kBackgroundPollMs);
        }
    } while (message.message != WM_QUIT);
}

void CApplication::RenderFrame() {
    if (WaitForSingleObject(frameEvent_.get(), kFrameWaitMs) != WAIT_OBJECT_0) return;
    ComposeAndPresent();
}

void CApplication::ComposeAndPresent() {
    // A skin whose display could not be set up has nothing to draw on.
    if (!backSurface_ || !primarySurface_ || !clipper_) return;

    const RECT frameRect{0, 0, width_, height_};
    POINT origin{0, 0};
    ClientToScreen(hWnd_, &origin);
    // The primary surface uses screen coordinates. With the client area at (100, 50), a 320 by 240
    // window gives {100, 50, 420, 290}.
    const RECT screenRect{
        OffsetCoordinate(frameRect.left, origin.x), OffsetCoordinate(frameRect.top, origin.y),
        OffsetCoordinate(frameRect.right, origin.x), OffsetCoordinate(frameRect.bottom, origin.y)};

    // Must precede DrawControls, in which each control that paints adds itself to this list
    // through FinishDraw.
    scene_->ClearRedrawList();
    if (needFullFrame_) DrawBackground(backSurface_.get(), frameRect);
    scene_->DrawControls(backSurface_.get());
    const RGNDATAHEADER* clipList = scene_->BuildClipList(frameRect, needFullFrame_);
    // Cleared only after both the background and the clip list have used it.
    needFullFrame_ = false;
    clipper_->SetClipList(clipList, 0);
    // The copy names the whole window, but the clip list restricts what reaches the screen.
    primarySurface_->Blt(&screenRect, backSurface_.get(), &frameRect, 0);
}

LRESULT CApplication::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* application = reinterpret_cast<CApplication*>(GetWindowLongW(window, GWL_USERDATA));
    if (!application) return DefWindowProcW(window, message, wParam, lParam);
    return application->HandleMessage(window, message, wParam, lParam);
}

LRESULT CApplication::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_DESTROY:
            Quit();
            return 0;
        case WM_ACTIVATE:
            // Sent on losing activation as well as on gaining it. The background is about to be
            // repainted over the controls, so they must all be invalidated with it.
            needFullFrame_ = true;
            scene_->InvalidateAll();
            return 0;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
            if (scene_->DispatchMouse(message, wParam, lParam)) return 0;
            break;
        default:
            // Messages from WM_USER upwards are offered to the host first; a zero answer leaves
            // them to the default procedure.
            if (message >= WM_USER && hostHandler_ && hostHandler_(hostContext_, message, wParam, lParam)) {
                return 0;
            }
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Needs directDraw_, so it returns false before InitDisplay has created it.
bool CApplication::CreateOffscreenSurface(int surfaceWidth, int surfaceHeight,
                                          std::unique_ptr<DisplaySurface>* surface) {
    if (!directDraw_ || surfaceWidth <= 0 || surfaceHeight <= 0) return false;
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = static_cast<DWORD>(surfaceWidth);
    desc.dwHeight = static_cast<DWORD>(surfaceHeight);
    return SUCCEEDED(directDraw_->CreateSurface(&desc, surface));
}

bool CApplication::SetSourceColorKey(DisplaySurface* surface, COLORREF color) {
    if (!surface) return false;
    const DWORD key = Rgb565FromColorRef(color);
    // Both ends of the key range are equal, so exactly one surface colour is transparent.
    const DDCOLORKEY colorKey{key, key};
    return SUCCEEDED(surface->SetColorKey(DDCKEY_SRCBLT, &colorKey));
}

void CApplication::DrawBackground(DisplaySurface* target, const RECT& rect) {
    const CSkinImage* image = scene_->FindImage(background_.index);
    if (!target || !image || !image->Surface()) return;
    // The same rectangle serves as source and destination, so the picture stays aligned with the
    // window: a control at {10, 20, 60, 40} gets back just those pixels of it.
    target->Blt(&rect, image->Surface(), &rect, DDBLT_KEYSRC);
}

void CApplication::DrawImage(DisplaySurface* target, const RECT& destination, const ImageRef& ref) {
    const CSkinImage* image = scene_->FindImage(ref.index);
    if (!target || !image || !image->Surface()) return;
    const int64_t blockWidth = std::max<int64_t>(0, int64_t{destination.right} - destination.left);
    const int64_t blockHeight = std::max<int64_t>(0, int64_t{destination.bottom} - destination.top);
    // The source size follows the destination, not the right and bottom of ref, so nothing is
    // scaled. A destination 50 wide with ref.left 200 reads columns 200 to 249; an inverted one
    // gives an empty source.
    const RECT source{ref.left, ref.top, OffsetCoordinate(ref.left, blockWidth),
                      OffsetCoordinate(ref.top, blockHeight)};
    target->Blt(&destination, image->Surface(), &source, DDBLT_KEYSRC);
}
