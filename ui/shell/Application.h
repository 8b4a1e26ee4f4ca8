// The application object: owns the skin document, the window's display objects, the
// scene with every image and control, and runs the message and frame loop.
#pragma once

#include <memory>

#include "Lattice2.h"
#include "platform/gdi/Display.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/Timer.h"
#include "platform/window/Window.h"
#include "ui/shell/OwnedHandles.h"
#include "ui/shell/SkinValues.h"
#include "ui/xml/XmlDocument.h"

class CScene;

class CApplication final : public CLTUI2Application {
public:
    explicit CApplication(HINSTANCE instance);
    CApplication(const CApplication&) = delete;
    CApplication& operator=(const CApplication&) = delete;

    // CLTUI2Application
    LONG AddRef() override;
    LONG Release() override;
    void Quit() override;
    HWND GetWindow() override;
    void Run() override;
    BOOL LoadSkin(const char16_t* fileName) override;
    void SetEventHandler(void* context, HostMessageHandler handler) override;
    CControl* FindControl(const char16_t* name) override;
    void Minimize() override;
    const char16_t* GetLoadProblem() override;

    // The named single-instance event made by CreateApplication; kept open for the life of
    // the process so the name stays claimed.
    void SetShowEvent(HANDLE event) { showEvent_ = event; }

    // For the scene, the skin loader and the controls.
    CXmlDocument& Document() { return document_; }
    CScene& GetScene() { return *scene_; }
    void* HostContext() const { return hostContext_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    const ImageRef& Background() const { return background_; }
    void SetWindowValues(const RECT& rect, const ImageRef& backgroundRef);

    // Drawing helpers. Copies are equal-size block copies with the source's colour key,
    // clipped to both surfaces; nothing happens for an image that does not exist or did
    // not load.
    bool CreateOffscreenSurface(int surfaceWidth, int surfaceHeight,
                                std::unique_ptr<DisplaySurface>* surface);
    bool SetSourceColorKey(DisplaySurface* surface, COLORREF color);
    void DrawBackground(DisplaySurface* target, const RECT& rect);
    void DrawImage(DisplaySurface* target, const RECT& destination, const ImageRef& ref);

    // One frame at once, without waiting for the frame timer: draws what changed into the
    // back surface and presents it (the whole window after an activation).
    void ComposeAndPresent();

    static LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    ~CApplication() override;

    // Reads the skin file at path (host path name, for messages) up to its Application element.
    bool ReadSkinHeader(const std::u16string& path, const std::u16string& name);
    void CreateMainWindow();
    bool InitDisplay();
    void ReleaseDisplay();
    void RenderFrame();
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    LONG volatile refCount_ = 0;
    HANDLE showEvent_ = nullptr;
    HINSTANCE hInstance_;
    HWND hWnd_ = nullptr;
    std::unique_ptr<CScene> scene_;
    HostMessageHandler hostHandler_ = nullptr;
    void* hostContext_ = nullptr;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t fpsInterval_ = 0;
    std::u16string loadProblem_;  // why the last LoadSkin failed; empty after a success
    CXmlDocument document_;
    std::unique_ptr<DirectDraw> directDraw_;
    std::unique_ptr<DisplaySurface> primarySurface_;
    std::unique_ptr<DisplaySurface> backSurface_;
    std::unique_ptr<Clipper> clipper_;
    RECT windowRect_{};
    ImageRef background_;
    bool needFullFrame_ = true;
    KernelHandle frameEvent_;
    MMRESULT frameTimer_ = 0;
};
