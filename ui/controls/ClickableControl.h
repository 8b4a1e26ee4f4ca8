// A control whose host handler runs when the pointer is released after a press on it
// (the scene delivers the release to the pressed control, wherever the pointer is then):
// the label, the LED display and the ticker share this.
#pragma once

#include "Lattice2.h"
#include "platform/window/Window.h"
#include "ui/shell/ControlBase.h"

template <class Interface>
class CClickableControl : public CControlBase<Interface> {
public:
    using CControlBase<Interface>::CControlBase;

    int OnMouse(UINT message, UINT, const POINT*) override {
        if (!this->enabled_ || message != WM_LBUTTONUP) return 0;
        this->CallHandler(clickHandler_);
        return 1;
    }
    void SetClickHandler(ControlHandler handler) override { clickHandler_ = handler; }

private:
    ControlHandler clickHandler_ = nullptr;
};
