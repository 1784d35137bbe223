/*
 * Edits a label's text in place: the constructor reads it, the first layout builds the editor from
 * it, and the base mode's queued commands pass a filter before they reach the model. Ending the
 * edit offers the model's text to the document, which may refuse it. The clipboard exchanges plain
 * text only.
 */
#include "ui/modes/edit/edit_label_mode.h"

#include <wx/intl.h>

#include "doc/items/label.h"
#include "engine/expr/hb_name.h"
#include "engine/notation/editor/formula_editor.h"
#include "ui/modes/edit/edit_clipboard.h"
#include "ui/notation/math_box.h"
#include "ui/views/edit_request.h"

namespace qb {

ktDrawView::EditLabelMode::EditLabelMode(ktDrawView* view, std::shared_ptr<ktEditRequest> request, bool startFlag)
    : EditMode(view, std::move(request), startFlag) {
    // Without a request or a label behind it, text_ stays empty and the editor starts with no
    // notation.
    if (const ktItemLock<ktLabel> label(request_ ? request_->GetItem() : ktItemWeakRef()); label)
        text_ = label->GetText();
    // Keeps the edit box at formula height plus the 2-pixel margins: 20 pixels become 24, with no
    // extra character line.
    growByLine_ = false;
    OpenUndoStep(_("Edit Label"));
}

void ktDrawView::EditLabelMode::CreateEditor(dvMath2D& display, int x, int y, const dvMathStyle& style) {
    const MUIRef notation = text_.empty() ? MUIRef() : HBName(text_).BuildLayout();
    editor_ = std::make_unique<dvMathBox>(display, notation, wxPoint(x, y), dvMathBox::kCentred, style);
}

bool ktDrawView::EditLabelMode::AcceptsCommand(int kind) {
    switch (kind) {
        case EditCommand::MoveLeft:
        case EditCommand::MoveRight:
        case EditCommand::PlaceCaret:
        case EditCommand::DeleteBack:
        case EditCommand::DeleteForward:
        case EditCommand::DeleteSelection:
        case EditCommand::InsertChar:
        case EditCommand::InsertWideChar:
        case EditCommand::InsertText:
        case EditCommand::SelectLeft:
        case EditCommand::SelectRight:
        case EditCommand::SelectTo:
        case EditCommand::MoveLineStart:
        case EditCommand::MoveLineEnd:
        case EditCommand::SelectLineStart:
        case EditCommand::SelectLineEnd:
            return true;
        default:
            return false;
    }
}

// Filtering here covers every source of commands: a queued Up key or fraction is dropped silently.
void ktDrawView::EditLabelMode::Execute(FormulaEditor& model, const EditCommand& command) {
    if (AcceptsCommand(command.kind)) EditMode::Execute(model, command);
}

// False keeps the edit open in Finish. After a refused name, OK in the error box gives false; any
// other answer gives true and ends the edit.
bool ktDrawView::EditLabelMode::Commit(bool showErrors) {
    ktDoc* doc = GetDoc();
    const FormulaEditor* model = GetModel();
    if (!doc || !model || !model->Root() || !request_) return false;
    if (doc->SetItemText(request_->GetItem(), wxString(GetModelText()), true)) {
        KeepStep();
        return true;
    }
    // With startFlag_ the step also holds the item's making, so it is kept despite the refusal.
    if (startFlag_) KeepStep();
    // The engine takes any name that no other object has.
    return showErrors ? !ShowInputError(_("This name belongs to another item already: type another one.")) : false;
}

// The base mode's OnCut calls this before queuing its deletion.
bool ktDrawView::EditLabelMode::OnCopy() {
    ktEditClipboard::CopyText(GetModel());
    return true;
}

bool ktDrawView::EditLabelMode::OnPaste() {
    for (const EditCommand& command : ktEditClipboard::PasteText(GetModel())) Enqueue(command);
    return true;
}

}  // namespace qb
