// The scene: the skin's images and controls, the per-frame redraw list, the clip list
// that presents only what changed, and the routing of pointer messages with capture
// from press to release.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "Lattice2.h"
#include "platform/gdi/Display.h"
#include "ui/shell/SkinImage.h"

class CApplication;

class CScene {
public:
    explicit CScene(CApplication* application);
    ~CScene();
    CScene(const CScene&) = delete;
    CScene& operator=(const CScene&) = delete;

    // Creates the images and the controls; the document stands inside "Application".
    void BuildFromSkin();

    // Draw on every control in ascending key order; the animated controls' only clock.
    void DrawControls(DisplaySurface* surface);
    void ClearRedrawList() { redrawList_.clear(); }
    // Called by a control's Draw that painted; a control joins at most once per frame.
    void AddToRedrawList(CControl* control);
    // The clip list of this frame: the whole window when full, else the redrawn controls.
    const RGNDATAHEADER* BuildClipList(const RECT& windowRect, bool full);

    // Messages 512 to 515; nonzero when a control handled it.
    int DispatchMouse(UINT message, WPARAM wParam, LPARAM lParam);
    void InvalidateAll();

    CControl* FindByName(std::u16string_view name) const;
    CSkinImage* FindImage(int32_t index) const;

private:
    void BuildImages();
    void BuildControls();

    CApplication* app_;
    std::map<int32_t, std::unique_ptr<CSkinImage>> images_;
    std::map<uint32_t, std::unique_ptr<CControl>> controls_;
    CControl* capture_ = nullptr;
    std::vector<CControl*> redrawList_;
    std::unique_ptr<unsigned char[]> clipBuffer_;
    size_t clipCapacity_ = 0;  // rectangles clipBuffer holds
};
