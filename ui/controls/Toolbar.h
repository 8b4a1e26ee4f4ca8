// A row of equally wide on/off buttons drawn from two pictures of the whole row, one
// with every button off and one with every button on. A tap toggles the button under
// the pointer; keeping the buttons exclusive is the host's business.
#pragma once

#include <vector>

#include "Lattice2.h"
#include "ui/shell/ControlBase.h"
#include "ui/shell/SkinValues.h"

class CToolbar final : public CControlBase<IToolbar> {
public:
    // No window (16-bit coordinates) can show more buttons than this.
    static constexpr int kMaxButtons = 65536;

    explicit CToolbar(CApplication* application) : CControlBase(application) {}

    void Load() override;
    void Draw(DisplaySurface* frame) override;
    int OnMouse(UINT message, UINT wParam, const POINT* point) override;

    void SetButtonState(int index, int state) override;
    int GetButtonState(int index) override;
    int GetClickedButton() override { return clicked_; }
    void SetButtonHandler(ControlHandler handler) override { handler_ = handler; }

    int ButtonCount() const { return count_; }
    int ButtonWidth() const { return buttonWidth_; }
    // The button whose column holds x (relative to the toolbar's left); a pixel on the
    // border of two buttons belongs to the left one. -1 when none.
    int ButtonAt(int x) const;

private:
    bool IsButton(int index) const { return index >= 0 && index < count_; }

    ImageRef normalImage_;
    ImageRef hotImage_;
    std::vector<ImageRef> slices_;
    int32_t count_ = 0;
    std::vector<int32_t> states_;
    int32_t clicked_ = -1;
    ControlHandler handler_ = nullptr;
    int32_t buttonWidth_ = 0;
};
