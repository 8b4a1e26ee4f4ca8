// A scrolling list of one folder's files for a touch screen. A tap selects a row, a
// double tap asks the host to act on the selection, dragging scrolls; the host marks the
// current entry (the playing file) and walks the list to advance tracks.
#pragma once

#include "Lattice2.h"
#include "ui/controls/RowList.h"
#include "ui/shell/ControlBase.h"

class CList final : public CControlBase<IList> {
public:
    explicit CList(CApplication* application) : CControlBase(application), rows_(application, this) {}

    void Load() override;
    void Draw(DisplaySurface* frame) override;
    int OnMouse(UINT message, UINT wParam, const POINT* point) override;

    void LoadFolder(const char16_t* folder, const char16_t* const* extensions) override;
    const char16_t* GetCurrentPath() override { return rows_.CurrentPath(); }
    int SetCurrentPath(const char16_t* path) override { return rows_.SetCurrentPath(path); }
    const char16_t* GetSelectedPath() override { return rows_.SelectedPath(); }
    void SetSelectHandler(ControlHandler handler) override { selectHandler_ = handler; }
    void SetActivateHandler(ControlHandler handler) override { activateHandler_ = handler; }
    int GetCount() override { return rows_.Count(); }
    int MoveFirst() override;
    int MoveLast() override;
    int MoveNext() override;
    int MovePrev() override;
    int MoveTo(int index) override;
    int ScrollToCurrent() override { return rows_.ScrollToCurrent(); }

    const RowList& Rows() const { return rows_; }

private:
    RowList rows_;
    ControlHandler selectHandler_ = nullptr;
    ControlHandler activateHandler_ = nullptr;
};
