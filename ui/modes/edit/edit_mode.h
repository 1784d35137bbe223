#pragma once

// ktDrawView::EditMode: what the five in-place editors share. A white box over the edited
// part of an item shows the value in typeset notation with a caret; keys, the mouse, the
// operation and symbol commands and the clipboard only queue editing commands, which run
// on the box's formula model at the next drawing, because laying out notation needs a
// drawing context. The document changes only at the commit, inside the undoable step that
// the mode opened when it started, so that an edit is one step, and a cancelled edit
// (Escape, Undo) leaves the document as it was before the edit, or before the item was
// made when the edit opened on a new item.

#include <memory>
#include <string>
#include <vector>

#include <wx/gdicmn.h>

#include "doc/model/doc.h"
#include "engine/expr/sym_expression.h"
#include "engine/numeric/s_point.h"
#include "ui/drawview/draw_view_mode.h"
#include "ui/modes/edit/edit_command.h"
#include "ui/widgets/step_timer.h"

namespace qb {

class FormulaEditor;
class dvMath2D;
class dvMathBox;
class dvMathStyle;
class ktEditRequest;

// The box around a laid-out formula of the given rectangle: two characters wider (room
// for the caret and the next character), a line taller when asked (room for a fraction or
// a script), and two pixels of margin on every side.
wxRect GrowEditBox(const wxRect& formula, int charWidth, int charHeight, bool growByLine);

class ktDrawView::EditMode : public ktDrawView::Mode {
public:
    using EditCommand = ktEditCommand;
    class CursorToggle;

    // The caret blinks at this period (milliseconds).
    static constexpr int kCaretPeriod = 500;

    EditMode(ktDrawView* view, std::shared_ptr<ktEditRequest> request, bool startFlag);
    ~EditMode() override;

    bool RedrawOnEnterLeave() override { return false; }
    void OnUndo(wxCommandEvent& event) override;
    // Undo takes back the edit, so the command stays enabled while one is open.
    bool TakesUndo() override { return true; }
    void OnKeyDown(wxKeyEvent& event) override;
    void OnKeyUp(wxKeyEvent& event) override;
    void OnChar(wxKeyEvent& event) override;
    void OnMouseEvent(wxMouseEvent& event) override;
    void OnOperation(wxCommandEvent& event) override;
    // Delete and Cut act inside the edited notation, never on the document's items.
    bool OnDelete() override;
    bool OnCut() override;
    bool TakesClipboard() override { return true; }
    void DrawFeedback(dvDC& dc, ViewTransform* transform) override;
    wxCursor GetCursor() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void Cancel() override;

    // Makes the box from value (the modes that start from notation make it from that).
    virtual void CreateEditor(dvMath2D& display, int x, int y, const dvMathStyle& style);
    // Carries out one command on the model; the concrete modes filter what they accept.
    virtual void Execute(FormulaEditor& model, const EditCommand& command);
    // Writes the edited value to the document; true when the edit may end.
    virtual bool Commit(bool showErrors);
    // "Input Error" for a value that does not read as a formula: the caret goes to the
    // fault and the message says what and where ("The value has an unexpected ')' at
    // character 4."). A refusal for another reason gives its sentence as `reason`, and the
    // caret goes to the end. True when the user chose to correct it (go on editing), false
    // to keep the old value.
    virtual bool ShowInputError(const wxString& reason = wxString());
    virtual bool ParenthesiseSuperscriptBase() { return true; }
    // The unit the typed value is read in, drawn after the formula so that the user sees
    // it while typing ("90" shows as "90°" in degrees); empty for a value without a unit.
    virtual std::wstring GetValueUnit() const { return std::wstring(); }

    // Queues the command for the next drawing and asks for one.
    void Enqueue(const EditCommand& command);
    // Ends the edit through a commit (Return, a click outside the box); a commit that
    // fails keeps the edit open.
    void Finish();
    // Closes the open step (a step that changed nothing leaves no trace) and opens one
    // with the name; nothing without a document.
    void OpenUndoStep(const wxString& name);
    // The open step is recorded when it closes, also when the document did not change.
    void KeepStep();
    FormulaEditor* GetModel() const;
    ktItemPtr GetEditedItem() const;
    // Lays the box out at the anchor; when drawing, runs the queued commands and draws the
    // box with the formula (draw false: runs them without drawing). False when the edited
    // item is gone.
    bool LayoutAndDraw(dvDC& dc, const ViewTransform& transform, bool layoutOnly, bool draw = true);
    // Runs the commands still queued, without waiting for the canvas to repaint.
    void RunQueuedNow();

    // What the tests and the view read.
    const wxRect& GetEditBox() const { return editBox_; }
    std::size_t GetPendingCount() const { return pending_.size(); }
    bool IsCommitted() const { return committed_; }
    bool IsCancelled() const { return cancelled_; }
    bool GetStartFlag() const { return startFlag_; }
    const std::shared_ptr<ktEditRequest>& GetRequest() const { return request_; }
    ktDrawView* GetView() const { return view_; }
    const CursorToggle* GetCaretTimer() const { return caretTimer_.get(); }
    bool IsPanned() const { return panned_; }

protected:
    ktDoc* GetDoc() const;
    // The model's content as the linear text of its notation; empty without a model.
    std::wstring GetModelText() const;

    ktDrawView* view_;
    std::unique_ptr<dvMathBox> editor_;
    std::shared_ptr<ktEditRequest> request_;
    wxRect editBox_;
    s_point anchor_;
    bool growByLine_ = true;
    std::unique_ptr<CursorToggle> caretTimer_;
    bool committed_ = false;
    bool cancelled_ = false;
    bool startFlag_;
    bool firstLayout_ = false;
    bool panned_ = false;
    s_vector savedPan_;
    SymExpression value_;
    std::unique_ptr<ktDoc::CommandScope> undoStep_;
    std::vector<EditCommand> pending_;

private:
    void RunPending(FormulaEditor& model, const wxRect& formula);
    // GetValueUnit in grey, right after the formula, inside the box's right margin.
    void DrawValueUnit(dvDC& dc, const dvMathStyle& style) const;
    void SelectEverything(FormulaEditor& model);
    void ShowContextMenu(const wxPoint& at);
};

// The caret's blink: every tick shows or hides the caret and repaints the view.
class ktDrawView::EditMode::CursorToggle : public ktStepTimer {
public:
    explicit CursorToggle(EditMode* mode) : ktStepTimer([this] { Toggle(); }), mode_(mode) {}
    bool IsVisible() const { return visible_; }

private:
    void Toggle();

    EditMode* mode_;
    bool visible_ = true;
};

}  // namespace qb
