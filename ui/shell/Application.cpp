#include "ui/shell/Application.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/files/Paths.h"
#include "platform/gdi/Draw.h"
#include "ui/shell/Scene.h"

namespace {

constexpr const char16_t* kWindowClass = u"LTUIWindowClass";
constexpr DWORD kFrameWaitMs = 1000;
constexpr DWORD kBackgroundPollMs = 100;

// left + extent as a 32-bit coordinate, saturated so absurd skin values stay defined.
LONG OffsetCoordinate(LONG start, int64_t extent) {
    const int64_t end = int64_t{start} + extent;
    return static_cast<LONG>(
        std::clamp<int64_t>(end, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()));
}

}  // namespace

CApplication::CApplication(HINSTANCE instance) : hInstance(instance) {
    scene = std::make_unique<CScene>(this);
    frameEvent.reset(CreateEventW(FALSE, FALSE, nullptr));
}

CApplication::~CApplication() {
    if (frameTimer != 0) timeKillEvent(frameTimer);
    frameEvent.reset();
    scene.reset();
    ReleaseDisplay();
    if (hWnd) {
        // The window outlives this object; later messages must not reach a freed object.
        SetWindowLongW(hWnd, GWL_USERDATA, 0);
        UnregisterClassW(kWindowClass, hInstance);
    }
}

LONG CApplication::AddRef() {
    return InterlockedIncrement(&refCount);
}

LONG CApplication::Release() {
    const LONG count = InterlockedDecrement(&refCount);
    if (count == 0) delete this;
    return count;
}

void CApplication::Quit() {
    PostQuitMessage(0);
}

HWND CApplication::GetWindow() {
    return hWnd;
}

void CApplication::Minimize() {
    if (hWnd) ShowWindow(hWnd, SW_HIDE);
}

void CApplication::SetEventHandler(void* context, HostMessageHandler handler) {
    hostContext = context;
    hostHandler = handler;
}

CControl* CApplication::FindControl(const char16_t* name) {
    return scene->FindByName(name ? name : u"");
}

void CApplication::SetWindowValues(const RECT& rect, const ImageRef& backgroundRef) {
    windowRect = rect;
    background = backgroundRef;
}

BOOL CApplication::LoadSkin(const char16_t* fileName) {
    if (!ReadSkinHeader(fileName ? fileName : u"")) return FALSE;
    CreateMainWindow();
    if (!InitDisplay()) return FALSE;
    scene->BuildFromSkin();
    return TRUE;
}

bool CApplication::ReadSkinHeader(const char16_t* fileName) {
    const std::u16string path = JoinPath(FolderOf(ModulePath()), fileName);
    if (!document.LoadFile(path.c_str())) return false;
    if (!document.FindElement(u"LatticeUI")) return false;
    document.EnterElement();
    if (!document.FindElement(u"Application")) return false;
    width = ParseSkinInt(document.GetAttribute(u"Width"));
    height = ParseSkinInt(document.GetAttribute(u"Height"));
    fpsInterval = ParseSkinInt(document.GetAttribute(u"FPSInterval"));
    document.EnterElement();
    return true;
}

void CApplication::CreateMainWindow() {
    WNDCLASSW windowClass{};
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = &CApplication::WindowProc;
    windowClass.hInstance = hInstance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassW(&windowClass);

    hWnd = CreateWindowExW(0, kWindowClass, nullptr, WS_POPUP, 0, 0, width, height, nullptr, nullptr,
                           hInstance, nullptr);
    if (!hWnd) return;
    SetWindowLongW(hWnd, GWL_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ShowWindow(hWnd, SW_SHOWNORMAL);
    UpdateWindow(hWnd);
}

bool CApplication::InitDisplay() {
    ReleaseDisplay();
    bool ok = SUCCEEDED(DirectDrawCreate(&directDraw));
    ok = ok && SUCCEEDED(directDraw->SetCooperativeLevel(hWnd, DDSCL_NORMAL));
    if (ok) {
        DDSURFACEDESC primaryDesc{};
        primaryDesc.dwSize = sizeof(primaryDesc);
        primaryDesc.dwFlags = DDSD_CAPS;
        primaryDesc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
        ok = SUCCEEDED(directDraw->CreateSurface(&primaryDesc, &primarySurface));
    }
    ok = ok && CreateOffscreenSurface(width, height, &backSurface);
    ok = ok && SUCCEEDED(directDraw->CreateClipper(0, &clipper));
    ok = ok && SUCCEEDED(primarySurface->SetClipper(clipper.get()));
    if (!ok) {
        ReleaseDisplay();
        return false;
    }
    HDC dc = nullptr;
    if (SUCCEEDED(backSurface->GetDC(&dc))) {
        const RECT all{0, 0, width, height};
        HBRUSH black = CreateSolidBrush(0);
        FillRect(dc, &all, black);
        DeleteObject(black);
        backSurface->ReleaseDC(dc);
    }
    return true;
}

void CApplication::ReleaseDisplay() {
    clipper.reset();
    backSurface.reset();
    primarySurface.reset();
    directDraw.reset();
}

void CApplication::Run() {
    if (frameTimer != 0) timeKillEvent(frameTimer);
    frameTimer = timeSetEvent(static_cast<UINT>(fpsInterval), 1, frameEvent.get(), 0,
                              TIME_PERIODIC | TIME_CALLBACK_EVENT_SET);
    MSG message{};
    do {
        if (showEvent && WaitForSingleObject(showEvent, 0) == WAIT_OBJECT_0 && hWnd) {
            ShowWindow(hWnd, SW_SHOW);
            SetForegroundWindow(hWnd);
        }
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        } else if (hWnd && GetForegroundWindow() == hWnd) {
            RenderFrame();
        } else {
            Sleep(kBackgroundPollMs);
        }
    } while (message.message != WM_QUIT);
}

void CApplication::RenderFrame() {
    if (WaitForSingleObject(frameEvent.get(), kFrameWaitMs) != WAIT_OBJECT_0) return;
    ComposeAndPresent();
}

void CApplication::ComposeAndPresent() {
    // A skin whose display could not be set up has nothing to draw on.
    if (!backSurface || !primarySurface || !clipper) return;

    const RECT frameRect{0, 0, width, height};
    POINT origin{0, 0};
    ClientToScreen(hWnd, &origin);
    const RECT screenRect{
        OffsetCoordinate(frameRect.left, origin.x), OffsetCoordinate(frameRect.top, origin.y),
        OffsetCoordinate(frameRect.right, origin.x), OffsetCoordinate(frameRect.bottom, origin.y)};

    scene->ClearRedrawList();
    if (needFullFrame) DrawBackground(backSurface.get(), frameRect);
    scene->DrawControls(backSurface.get());
    const RGNDATAHEADER* clipList = scene->BuildClipList(frameRect, needFullFrame);
    needFullFrame = false;
    clipper->SetClipList(clipList, 0);
    primarySurface->Blt(&screenRect, backSurface.get(), &frameRect, 0);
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
            needFullFrame = true;
            scene->InvalidateAll();
            return 0;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
            if (scene->DispatchMouse(message, wParam, lParam)) return 0;
            break;
        default:
            if (message >= WM_USER && hostHandler && hostHandler(hostContext, message, wParam, lParam)) {
                return 0;
            }
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool CApplication::CreateOffscreenSurface(int surfaceWidth, int surfaceHeight,
                                          std::unique_ptr<DisplaySurface>* surface) {
    if (!directDraw || surfaceWidth <= 0 || surfaceHeight <= 0) return false;
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = static_cast<DWORD>(surfaceWidth);
    desc.dwHeight = static_cast<DWORD>(surfaceHeight);
    return SUCCEEDED(directDraw->CreateSurface(&desc, surface));
}

bool CApplication::SetSourceColorKey(DisplaySurface* surface, COLORREF color) {
    if (!surface) return false;
    const DWORD key = Rgb565FromColorRef(color);
    const DDCOLORKEY colorKey{key, key};
    return SUCCEEDED(surface->SetColorKey(DDCKEY_SRCBLT, &colorKey));
}

void CApplication::DrawBackground(DisplaySurface* target, const RECT& rect) {
    const CSkinImage* image = scene->FindImage(background.index);
    if (!target || !image || !image->Surface()) return;
    target->Blt(&rect, image->Surface(), &rect, DDBLT_KEYSRC);
}

void CApplication::DrawImage(DisplaySurface* target, const RECT& destination, const ImageRef& ref) {
    const CSkinImage* image = scene->FindImage(ref.index);
    if (!target || !image || !image->Surface()) return;
    const int64_t blockWidth = std::max<int64_t>(0, int64_t{destination.right} - destination.left);
    const int64_t blockHeight = std::max<int64_t>(0, int64_t{destination.bottom} - destination.top);
    const RECT source{ref.left, ref.top, OffsetCoordinate(ref.left, blockWidth),
                      OffsetCoordinate(ref.top, blockHeight)};
    target->Blt(&destination, image->Surface(), &source, DDBLT_KEYSRC);
}
