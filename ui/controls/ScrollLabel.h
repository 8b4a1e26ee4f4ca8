// A text ticker that rolls its lines upwards one at a time: it shows a line, waits, slides
// the next line in from below, and after the last line goes on with the first. The text
// is rendered once, with its first line repeated below it, and shown through a moving
// window.
#pragma once

#include <cstdint>
#include <string>

#include "Lattice2.h"
#include "ui/controls/ClickableControl.h"
#include "ui/controls/KeyedSurface.h"
#include "ui/shell/OwnedHandles.h"

class CScrollLabel final : public CClickableControl<IScrollLabel> {
public:
    enum State : int32_t { kRender = 0, kPausing = 1, kRolling = 2 };

    explicit CScrollLabel(CApplication* application) : CClickableControl(application) {}

    void Load() override;
    void Draw(DisplaySurface* frame) override;

    void SetText(const char16_t* newText) override;
    const char16_t* GetText() override { return text_.c_str(); }

    int32_t CurrentState() const { return state_; }
    int64_t Offset() const { return offset_; }
    int32_t LineHeight() const { return lineHeight_; }

private:
    void RenderText();
    void RepeatFirstLine();
    void ShowWindow(DisplaySurface* frame);
    void StepRolling();

    KeyedSurface textSurface_;  // with the clear brush
    UniqueGdiObject font_;
    std::u16string text_;
    COLORREF color_ = 0;
    RECT textRect_{};
    int32_t state_ = kRender;
    int32_t countdown_ = 0;
    int64_t offset_ = 0;
    int64_t rolled_ = 0;
    int32_t lineHeight_ = 0;
    int32_t pause_ = 0;
    int32_t speed_ = 0;
};
