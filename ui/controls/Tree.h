// Every folder below a root folder as one fully expanded, indented list: the root entry
// first, then each folder followed by its whole subtree. A tap selects a folder.
#pragma once

#include <string>

#include "Lattice2.h"
#include "ui/controls/RowList.h"
#include "ui/shell/ControlBase.h"

class CTree final : public CControlBase<ITree> {
public:
    // Rows at most, the root entry included: a link to the top of the file system still
    // gives a tree that is built in moments and can be scrolled.
    static constexpr int kMaxRows = 10000;

    explicit CTree(CApplication* application) : CControlBase(application), rows_(application, this) {}

    void Load() override;
    void Draw(DisplaySurface* frame) override;
    int OnMouse(UINT message, UINT wParam, const POINT* point) override;

    void SetRootPath(const char16_t* root) override;
    const char16_t* GetCurrentPath() override { return rows_.CurrentPath(); }
    int SetCurrentPath(const char16_t* path) override { return rows_.SetCurrentPath(path); }
    const char16_t* GetSelectedPath() override { return rows_.SelectedPath(); }
    void SetSelectHandler(ControlHandler handler) override { selectHandler_ = handler; }

    const RowList& Rows() const { return rows_; }

private:
    void AppendSubfolders(const std::u16string& root);

    RowList rows_;
    int32_t indent_ = 0;
    ControlHandler selectHandler_ = nullptr;
};
