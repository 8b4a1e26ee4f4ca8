// A seven-segment style display: every character of its text is a picture cut from one
// strip of twelve equally wide glyphs ("0" to "9", ":", "-"); it uses no font.
#pragma once

#include <string>

#include "Lattice2.h"
#include "ui/controls/ClickableControl.h"
#include "ui/controls/KeyedSurface.h"
#include "ui/shell/SkinValues.h"

class CDigitalLed final : public CClickableControl<IDigitalLed> {
public:
    explicit CDigitalLed(CApplication* application) : CClickableControl(application) {}

    void Load() override;
    void Draw(DisplaySurface* frame) override;

    void SetText(const char16_t* newText) override;
    const char16_t* GetText() override { return text_.c_str(); }

    // The strip position of a character: digits 0 to 9, ":" 10, "-" 11, anything else 0.
    static int GlyphIndex(char16_t c);

private:
    void ComposeGlyphs();

    ImageRef digitImage_;
    KeyedSurface surface_;  // with the clear brush
    std::u16string text_;
    uint32_t format_ = 0;
};
