// A text in one font and colour over the window background. Lines break at CR LF only;
// each line is aligned left, centred or right, always starting at the top.
#pragma once

#include <string>

#include "Lattice2.h"
#include "ui/controls/ClickableControl.h"
#include "ui/controls/KeyedSurface.h"
#include "ui/shell/OwnedHandles.h"

class CLabel final : public CClickableControl<ILabel> {
public:
    explicit CLabel(CApplication* application) : CClickableControl(application) {}

    void Load() override;
    void Draw(DisplaySurface* surface) override;

    void SetText(const char16_t* newText) override;
    const char16_t* GetText() override { return text_.c_str(); }

private:
    void RenderText();

    KeyedSurface surface_;  // the text is rendered here first; with the clear brush
    UniqueGdiObject font_;
    std::u16string text_;
    uint32_t format_ = 0;
    COLORREF color_ = 0;
};
