// A text in one font and colour over the window background. Lines break at CR LF only;
// each line is aligned left, centred or right, always starting at the top.
#pragma once

#include <memory>
#include <string>

#include "Lattice2.h"
#include "platform/gdi/Display.h"
#include "ui/shell/ControlBase.h"
#include "ui/shell/OwnedHandles.h"

class CLabel final : public CControlBase<ILabel> {
public:
    explicit CLabel(CApplication* application) : CControlBase(application) {}

    void Load() override;
    void Draw(DisplaySurface* surface) override;
    int OnMouse(UINT message, UINT wParam, const POINT* point) override;

    void SetText(const char16_t* newText) override;
    const char16_t* GetText() override { return text_.c_str(); }
    void SetClickHandler(ControlHandler handler) override { clickHandler_ = handler; }

private:
    void RenderText();

    std::unique_ptr<DisplaySurface> surface_;  // the text is rendered here first
    UniqueGdiObject font_;
    std::u16string text_;
    uint32_t format_ = 0;
    COLORREF color_ = 0;
    UniqueGdiObject clearBrush_;
    ControlHandler clickHandler_ = nullptr;
};
