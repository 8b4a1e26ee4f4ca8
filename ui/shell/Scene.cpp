#include "ui/shell/Scene.h"

#include <algorithm>
#include <cstring>

#include "platform/window/Window.h"
#include "ui/shell/Application.h"
#include "ui/shell/ControlFactory.h"

namespace {

constexpr size_t kClipHeaderBytes = sizeof(RGNDATAHEADER);
constexpr size_t kClipRectBytes = sizeof(RECT);

}  // namespace

CScene::CScene(CApplication* application) : app(application) {}

CScene::~CScene() {
    redrawList.clear();
    capture = nullptr;
    controls.clear();
    images.clear();
    clipBuffer.reset();
}

void CScene::BuildFromSkin() {
    BuildImages();
    BuildControls();
    // Reserved once, so composing a frame never allocates.
    redrawList.reserve(controls.size());
}

void CScene::BuildImages() {
    CXmlDocument& document = app->Document();
    if (!document.FindElement(u"Images")) return;
    document.EnterElement();
    while (document.FindElement(u"Image")) {
        auto image = std::make_unique<CSkinImage>(app);
        image->LoadFromElement();
        // A repeated index keeps its first image; the later one is dropped here.
        images.try_emplace(image->Index(), std::move(image));
    }
    document.LeaveElement();
}

void CScene::BuildControls() {
    CXmlDocument& document = app->Document();
    if (!document.FindElement(u"Window")) return;
    app->SetWindowValues(ParseRect(document.GetAttribute(u"Rect")),
                         ParseImageRef(document.GetAttribute(u"Background")));
    document.EnterElement();
    while (document.FindElement(nullptr)) {
        std::unique_ptr<CControl> control = CreateControlForElement(document.GetElementName(), app);
        if (!control) continue;
        // A repeated key keeps its first control; the later one is destroyed here.
        controls.try_emplace(NameHash(document.GetAttribute(u"Name")), std::move(control));
    }
    document.LeaveElement();
}

void CScene::DrawControls(DisplaySurface* surface) {
    for (auto& [key, control] : controls) control->Draw(surface);
}

void CScene::AddToRedrawList(CControl* control) {
    // The clip list has room for one rectangle per control.
    if (redrawList.size() < controls.size()) redrawList.push_back(control);
}

const RGNDATAHEADER* CScene::BuildClipList(const RECT& windowRect, bool full) {
    if (!clipBuffer) {
        clipCapacity = std::max<size_t>(controls.size(), 1);
        clipBuffer = std::make_unique<unsigned char[]>(kClipHeaderBytes + kClipRectBytes * clipCapacity);
    }
    const size_t count = full ? 1 : std::min(redrawList.size(), clipCapacity);
    const RGNDATAHEADER header{static_cast<DWORD>(kClipHeaderBytes), RDH_RECTANGLES,
                               static_cast<DWORD>(count), static_cast<DWORD>(count * kClipRectBytes),
                               windowRect};
    std::memcpy(clipBuffer.get(), &header, kClipHeaderBytes);
    unsigned char* rects = clipBuffer.get() + kClipHeaderBytes;
    if (full) {
        std::memcpy(rects, &windowRect, kClipRectBytes);
    } else {
        for (size_t i = 0; i < count; ++i) {
            std::memcpy(rects + i * kClipRectBytes, redrawList[i]->GetRect(), kClipRectBytes);
        }
    }
    return reinterpret_cast<const RGNDATAHEADER*>(clipBuffer.get());
}

int CScene::DispatchMouse(UINT message, WPARAM wParam, LPARAM lParam) {
    const POINT point{static_cast<LONG>(lParam & 0xFFFF),
                      static_cast<LONG>((static_cast<uintptr_t>(lParam) >> 16) & 0xFFFF)};
    const UINT flags = static_cast<UINT>(wParam);
    if (capture) {
        const int result = capture->OnMouse(message, flags, &point);
        if (message == WM_LBUTTONUP) capture = nullptr;
        return result;
    }
    CControl* hit = nullptr;
    for (auto& [key, control] : controls) {
        hit = control->HitTest(&point);
        if (hit) break;
    }
    if (!hit) return 0;
    if (message == WM_LBUTTONDOWN) capture = hit;
    // A release without an earlier press on a control belongs to nobody.
    if (message == WM_LBUTTONUP) return 0;
    return hit->OnMouse(message, flags, &point);
}

void CScene::InvalidateAll() {
    for (auto& [key, control] : controls) control->Invalidate();
}

CControl* CScene::FindByName(std::u16string_view name) const {
    const auto found = controls.find(NameHash(name));
    return found == controls.end() ? nullptr : found->second.get();
}

CSkinImage* CScene::FindImage(int32_t index) const {
    const auto found = images.find(index);
    return found == images.end() ? nullptr : found->second.get();
}
