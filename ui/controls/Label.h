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
    const char16_t* GetText() override { return text.c_str(); }
    void SetClickHandler(ControlHandler handler) override { clickHandler = handler; }

private:
    void RenderText();

    std::unique_ptr<DisplaySurface> surface;  // the text is rendered here first
    UniqueGdiObject font;
    std::u16string text;
    uint32_t format = 0;
    COLORREF color = 0;
    UniqueGdiObject clearBrush;
    ControlHandler clickHandler = nullptr;
};
