#pragma once

// ktDrawView::EditLabelMode: renames the object behind a label by editing the label's text
// in place. A label is one line of plain characters, so the mode lets only horizontal
// moves and selections, deletions and characters reach its model.

#include "ui/modes/edit/edit_mode.h"

namespace qb {

class ktDrawView::EditLabelMode : public ktDrawView::EditMode {
public:
    EditLabelMode(ktDrawView* view, std::shared_ptr<ktEditRequest> request, bool startFlag);

    int GetModeId() override { return kEditLabelModeId; }
    // The label's text as the typeset name it shows.
    void CreateEditor(dvMath2D& display, int x, int y, const dvMathStyle& style) override;
    void Execute(FormulaEditor& model, const EditCommand& command) override;
    bool Commit(bool showErrors) override;
    // A label exchanges plain text with the clipboard.
    bool OnCopy() override;
    bool OnPaste() override;

    // Whether a label takes the command: nothing vertical and no structures.
    static bool AcceptsCommand(int kind);

private:
    std::wstring text_;
};

}  // namespace qb
