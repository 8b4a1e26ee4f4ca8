/*
 * Creates the skin's images and controls, then drives them on every frame and pointer message. The
 * two maps own the objects, images under their index and controls under the hash of their name,
 * while the redraw list and the capture only borrow pointers to controls. In a frame, controls
 * that paint join the redraw list during DrawControls, and BuildClipList turns that list into
 * region data. BuildFromSkin has to run before the first frame, because the clip buffer is sized
 * once from the number of controls.
 */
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

CScene::CScene(CApplication* application) : app_(application) {}

// Borrowed pointers go before the controls they point to, and controls before images, so no
// control outlives an image it may use.
CScene::~CScene() {
    redrawList_.clear();
    capture_ = nullptr;
    controls_.clear();
    images_.clear();
    clipBuffer_.reset();
}

// Images come first, so FindImage can already answer while a control loads itself.
void CScene::BuildFromSkin() {
    BuildImages();
    BuildControls();
    // Reserved once, so composing a frame never allocates.
    redrawList_.reserve(controls_.size());
}

void CScene::BuildImages() {
    CXmlDocument& document = app_->Document();
    if (!document.FindElement(u"Images")) return;
    document.EnterElement();
    while (document.FindElement(u"Image")) {
        auto image = std::make_unique<CSkinImage>(app_);
        image->LoadFromElement();
        // A repeated index keeps its first image; the later one is dropped here.
        images_.try_emplace(image->Index(), std::move(image));
    }
    document.LeaveElement();
}

void CScene::BuildControls() {
    CXmlDocument& document = app_->Document();
    if (!document.FindElement(u"Window")) return;
    app_->SetWindowValues(ParseRect(document.GetAttribute(u"Rect")),
                          ParseImageRef(document.GetAttribute(u"Background")));
    document.EnterElement();
    // A null name stops at each child element whatever it is called; those the factory does not
    // know are passed over.
    while (document.FindElement(nullptr)) {
        std::unique_ptr<CControl> control = CreateControlForElement(document.GetElementName(), app_);
        if (!control) continue;
        // A repeated key keeps its first control; the later one is destroyed here.
        controls_.try_emplace(NameHash(document.GetAttribute(u"Name")), std::move(control));
    }
    document.LeaveElement();
}

void CScene::DrawControls(DisplaySurface* surface) {
    for (auto& [key, control] : controls_) control->Draw(surface);
}

void CScene::AddToRedrawList(CControl* control) {
    // The clip list has room for one rectangle per control.
    if (redrawList_.size() < controls_.size()) redrawList_.push_back(control);
}

// The buffer is reused, so the result stays the scene's and the next call overwrites it. With two
// redrawn controls and 16-byte rectangles the header gives a count of 2 and 32 bytes of data; with
// none redrawn the count is 0.
const RGNDATAHEADER* CScene::BuildClipList(const RECT& windowRect, bool full) {
    if (!clipBuffer_) {
        // At least one rectangle, since a full frame writes the window's own even when there are
        // no controls.
        clipCapacity_ = std::max<size_t>(controls_.size(), 1);
        clipBuffer_ = std::make_unique<unsigned char[]>(kClipHeaderBytes + kClipRectBytes * clipCapacity_);
    }
    const size_t count = full ? 1 : std::min(redrawList_.size(), clipCapacity_);
    const RGNDATAHEADER header{static_cast<DWORD>(kClipHeaderBytes), RDH_RECTANGLES,
                               static_cast<DWORD>(count), static_cast<DWORD>(count * kClipRectBytes),
                               windowRect};
    std::memcpy(clipBuffer_.get(), &header, kClipHeaderBytes);
    unsigned char* rects = clipBuffer_.get() + kClipHeaderBytes;
    if (full) {
        std::memcpy(rects, &windowRect, kClipRectBytes);
    } else {
        for (size_t i = 0; i < count; ++i) {
            std::memcpy(rects + i * kClipRectBytes, redrawList_[i]->GetRect(), kClipRectBytes);
        }
    }
    return reinterpret_cast<const RGNDATAHEADER*>(clipBuffer_.get());
}

int CScene::DispatchMouse(UINT message, WPARAM wParam, LPARAM lParam) {
    // x is the low 16 bits and y the next 16, so 0x00140032 is the point (50, 20).
    const POINT point{static_cast<LONG>(lParam & 0xFFFF),
                      static_cast<LONG>((static_cast<uintptr_t>(lParam) >> 16) & 0xFFFF)};
    const UINT flags = static_cast<UINT>(wParam);
    // The capturing control gets its messages without a hit test, wherever the pointer is, and the
    // release reaches it before the capture ends.
    if (capture_) {
        const int result = capture_->OnMouse(message, flags, &point);
        if (message == WM_LBUTTONUP) capture_ = nullptr;
        return result;
    }
    CControl* hit = nullptr;
    // The first control to answer in ascending key order wins, so overlaps are settled by name
    // hash and not by order in the skin.
    for (auto& [key, control] : controls_) {
        hit = control->HitTest(&point);
        if (hit) break;
    }
    if (!hit) return 0;
    // A press captures whatever the control answers, unlike the double click below, which needs a
    // nonzero result.
    if (message == WM_LBUTTONDOWN) capture_ = hit;
    // A release without an earlier press on a control belongs to nobody.
    if (message == WM_LBUTTONUP) return 0;
    const int result = hit->OnMouse(message, flags, &point);
    // A control that takes a double click as a press gets its release too.
    if (message == WM_LBUTTONDBLCLK && result != 0) capture_ = hit;
    return result;
}

void CScene::InvalidateAll() {
    for (auto& [key, control] : controls_) control->Invalidate();
}

CControl* CScene::FindByName(std::u16string_view name) const {
    const auto found = controls_.find(NameHash(name));
    return found == controls_.end() ? nullptr : found->second.get();
}

CSkinImage* CScene::FindImage(int32_t index) const {
    const auto found = images_.find(index);
    return found == images_.end() ? nullptr : found->second.get();
}
