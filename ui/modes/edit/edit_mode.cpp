#include "ui/modes/edit/edit_mode.h"

#include <wx/dc.h>
#include <wx/menu.h>
#include <wx/intl.h>

#include "doc/items/angle_mode.h"
#include "engine/expr/layout_options.h"
#include "engine/notation/editor/formula_editor.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/command_rules.h"
#include "ui/drawview/cursor_table.h"
#include "ui/drawview/dialog_runner.h"
#include "ui/drawview/view_frame.h"
#include "ui/modes/edit/edit_keys.h"
#include "ui/notation/math_2d.h"
#include "ui/notation/math_box.h"
#include "ui/notation/math_drawing.h"
#include "ui/views/edit_request.h"
#include "ui/views/item_style.h"
#include "ui/widgets/input_error.h"
#include "ui/widgets/xml_resource_ex.h"

namespace qb {

namespace {

// The operation commands and the structure each inserts; the superscript asks the mode
// whether to bracket its base.
struct EditOperationCommand {
    const char* name;
    int kind;
};

constexpr EditOperationCommand kEditOperationCommands[] = {
    {"OPERATION_ABS", ktEditCommand::InsertAbs},
    {"OPERATION_DIVIDE", ktEditCommand::InsertFraction},
    {"OPERATION_MULTIPLY", ktEditCommand::InsertMultiplyDot},
    {"OPERATION_PARENTHESES", ktEditCommand::InsertParentheses},
    {"OPERATION_SQRT", ktEditCommand::InsertSqrt},
    {"OPERATION_SUBSCRIPT", ktEditCommand::InsertSubscript},
    {"OPERATION_SUPERSCRIPT", ktEditCommand::InsertSuperscript},
};

// Set while a Finish runs: the Return that closes the error box must not finish again.
// One flag for the program, since only one error box can be open.
bool g_editFinishing = false;

class EditFinishingFlag {
public:
    EditFinishingFlag() { g_editFinishing = true; }
    ~EditFinishingFlag() { g_editFinishing = false; }
    EditFinishingFlag(const EditFinishingFlag&) = delete;
    EditFinishingFlag& operator=(const EditFinishingFlag&) = delete;
};

// The notation of an expression as the clipboard's MathML shows it, with the trigonometry
// of radians rewritten for degrees when the document shows degrees.
MUIRef LayOutEditExpression(const SymExpression& expression) {
    if (expression.IsEmpty()) return MUIRef();
    LayoutOptions options;
    options.showDefinitions = true;
    options.degrees = GetAngleMode() == kDegreesAngleMode;
    options.digits = 7;
    options.writeVariableValues = true;
    return expression.Object()->BuildLayout(options);
}

// The caret at the first or last position of the formula's line: where a click at the
// left or right edge of the laid-out formula, at its middle height, puts it. Insertions
// earlier in the same batch have not measured the formula, so it is laid out again where
// it stands first.
wxPoint EditLineEndPoint(FormulaEditor& model, bool end) {
    model.Layout(model.Root()->Box().absX, model.Root()->Box().absY);
    const MUIBox& box = model.Root()->Box();
    return wxPoint(end ? box.absX + box.width - 1 : box.absX, box.absY + box.height / 2);
}

}  // namespace

wxRect GrowEditBox(const wxRect& formula, int charWidth, int charHeight, bool growByLine) {
    wxRect box = formula;
    box.width += 2 * charWidth;
    if (growByLine) box.height += charHeight;
    return box.Inflate(2, 2);
}

// --- Setup and teardown --------------------------------------------------------------------

ktDrawView::EditMode::EditMode(ktDrawView* view, std::shared_ptr<ktEditRequest> request, bool startFlag)
    : view_(view), request_(std::move(request)), startFlag_(startFlag) {
    if (request_) editBox_ = request_->GetRect();
    const wxPoint centre(editBox_.x + (editBox_.width - 1) / 2, editBox_.y + (editBox_.height - 1) / 2);
    if (const ViewTransform* t = view_ ? view_->GetTransform() : nullptr) anchor_ = t->DeviceToWorld(centre);
    if (view_) view_->SetCanvasFocus();
}

// Members go in reverse order: the pending commands and the value after the step, the step
// after the caret timer, the timer after the editor; the derived modes' locks before all.
ktDrawView::EditMode::~EditMode() {
    editor_.reset();
    caretTimer_.reset();
    undoStep_.reset();
}

ktDoc* ktDrawView::EditMode::GetDoc() const { return view_ ? view_->GetDoc() : nullptr; }

void ktDrawView::EditMode::OpenUndoStep(const wxString& name) {
    ktDoc* doc = GetDoc();
    if (!doc) return;
    undoStep_.reset();
    undoStep_ = std::make_unique<ktDoc::CommandScope>(doc, name);
}

void ktDrawView::EditMode::KeepStep() {
    if (undoStep_) undoStep_->SetDiscard(false);
}

FormulaEditor* ktDrawView::EditMode::GetModel() const { return editor_ ? editor_->GetLayout() : nullptr; }

ktItemPtr ktDrawView::EditMode::GetEditedItem() const { return request_ ? request_->GetItem().lock() : ktItemPtr(); }

std::wstring ktDrawView::EditMode::GetModelText() const {
    const FormulaEditor* model = GetModel();
    return model && model->Root() ? model->Root()->ToLinearText() : std::wstring();
}

// --- Editor, layout and drawing -------------------------------------------------------------

void ktDrawView::EditMode::CreateEditor(dvMath2D& display, int x, int y, const dvMathStyle& style) {
    editor_ = std::make_unique<dvMathBox>(display, value_, wxPoint(x, y), dvMathBox::kCentred, style);
}

bool ktDrawView::EditMode::LayoutAndDraw(dvDC& dc, const ViewTransform& transform, bool layoutOnly, bool draw) {
    const ktItemPtr item = GetEditedItem();
    if (!item) {
        if (!layoutOnly && view_) view_->SetCanvasFocus();
        return false;
    }
    const dvMathStyle style = MakeItemMathStyle(item.get(), &transform);
    dvMath2D display(&dc, style);
    display.SetShowCaret(caretTimer_ ? caretTimer_->IsVisible() : true);
    const wxPoint anchor = transform.WorldToDevicePoint(anchor_);
    if (!editor_) {
        CreateEditor(display, anchor.x, anchor.y, style);
        firstLayout_ = true;
    }
    // The box follows zoom and pan: its centre stays on the anchor.
    editor_->SetPosition(editor_->GetBoundingRect().GetSize(), anchor, dvMathBox::kCentred);
    FormulaEditor* model = GetModel();
    const auto current = editor_->MakeCurrent(display);
    if (!layoutOnly && model) {
        model->Layout(editor_->GetBoundingRect().x, editor_->GetBoundingRect().y);
        // The first drawing selects the whole content before the queue runs, so that the
        // key that opened the edit replaces the old value.
        if (firstLayout_) {
            if (!caretTimer_) {
                caretTimer_ = std::make_unique<CursorToggle>(this);
                caretTimer_->Start(kCaretPeriod);
            }
            SelectEverything(*model);
            firstLayout_ = false;
        }
        if (!pending_.empty()) RunPending(*model, editor_->GetBoundingRect());
    }
    editBox_ = GrowEditBox(editor_->GetBoundingRect(), dc.GetCharWidth(), dc.GetCharHeight(), growByLine_);
    if (layoutOnly || !draw) return true;

    // A white box over whatever lies beneath, then the formula with its caret or
    // selection; the pen and brush of the dc are the caller's again afterwards.
    wxDC* device = dc.GetDC();
    const wxPen pen = device ? device->GetPen() : wxNullPen;
    const wxBrush brush = device ? device->GetBrush() : wxNullBrush;
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(editBox_, true);
    if (device) {
        if (pen.IsOk()) dc.SetPen(pen);
        if (brush.IsOk()) dc.SetBrush(brush);
    }
    DrawMathBox(dc, display, *editor_, style);
    DrawValueUnit(dc, style);
    if (view_) view_->SetCanvasFocus();
    return true;
}

void ktDrawView::EditMode::DrawValueUnit(dvDC& dc, const dvMathStyle& style) const {
    const std::wstring unit = GetValueUnit();
    wxDC* device = dc.GetDC();
    if (unit.empty() || !editor_ || !device) return;
    // Grey, as it is no part of the text: the caret never goes past it and it is not typed.
    const wxRect formula = editor_->GetBoundingRect();
    const wxFont& font = style.GetFont();
    wxCoord width = 0;
    wxCoord height = 0;
    device->GetTextExtent(unit, &width, &height, nullptr, nullptr, &font);
    dc.SetFont(font);
    dc.SetTextForeground(wxColour(128, 128, 128));
    dc.DrawText(unit, formula.GetRight() + 1, formula.y + (formula.height - height) / 2);
}

// Keys come before repaints in the toolkit's queue: a value typed quickly and ended with
// Return, or by a click outside, is still waiting here when the commit reads the model.
void ktDrawView::EditMode::RunQueuedNow() {
    if (pending_.empty() || !view_) return;
    const ViewTransform* transform = view_->GetTransform();
    const std::shared_ptr<dvDC> dc = view_->CreateClientDC(false, false);
    if (transform && dc) LayoutAndDraw(*dc, *transform, false, false);
}

void ktDrawView::EditMode::RunPending(FormulaEditor& model, const wxRect& formula) {
    // Taken out first: a command may not add to the queue it is run from.
    std::vector<EditCommand> commands;
    commands.swap(pending_);
    for (const EditCommand& command : commands) Execute(model, command);
    // Insertions do not measure: the box takes the new size, centred on the anchor again.
    model.Measure();
    editor_->SetPosition(formula.GetSize(), editor_->GetCentre(), dvMathBox::kCentred);
    const wxRect placed = editor_->GetBoundingRect();
    model.Layout(placed.x, placed.y);
    if (view_) view_->SetCanvasFocus();
}

// The caret at the end and the selection back to the start: the first key typed replaces
// the whole old content.
void ktDrawView::EditMode::SelectEverything(FormulaEditor& model) {
    const wxRect r = editor_->GetBoundingRect();
    model.ClickAt(r.x + r.width - 1, r.y + r.height - 1);
    model.DragTo(r.x, r.y);
}

void ktDrawView::EditMode::DrawFeedback(dvDC& dc, ViewTransform* transform) {
    if (transform) LayoutAndDraw(dc, *transform, false);
}

void ktDrawView::EditMode::CursorToggle::Toggle() {
    visible_ = !visible_;
    if (mode_ && mode_->GetView()) mode_->GetView()->OnUpdate(nullptr);
}

// --- Commands on the model ------------------------------------------------------------------

void ktDrawView::EditMode::Execute(FormulaEditor& model, const EditCommand& command) {
    switch (command.kind) {
        case EditCommand::MoveLeft: model.MoveCursor(kMUILeft); break;
        case EditCommand::MoveRight: model.MoveCursor(kMUIRight); break;
        case EditCommand::MoveUp: model.MoveCursor(kMUIUp); break;
        case EditCommand::MoveDown: model.MoveCursor(kMUIDown); break;
        case EditCommand::PlaceCaret: model.ClickAt(command.x, command.y); break;
        case EditCommand::DeleteBack: model.Delete(kMUILeft); break;
        case EditCommand::DeleteForward: model.Delete(kMUIRight); break;
        case EditCommand::DeleteSelection: model.DeleteSelected(); break;
        case EditCommand::InsertChar: model.InsertText(std::wstring(1, static_cast<wchar_t>(command.x & 0xFF))); break;
        case EditCommand::InsertWideChar:
            model.InsertText(std::wstring(1, static_cast<wchar_t>(command.x & 0xFFFF)));
            break;
        case EditCommand::InsertText: model.InsertText(command.text); break;
        case EditCommand::InsertExpression:
            if (const MUIRef notation = LayOutEditExpression(command.expression)) model.Insert(notation);
            break;
        case EditCommand::InsertNotation:
            if (command.notation) model.Insert(command.notation);
            break;
        case EditCommand::InsertAbs: model.InsertAbs(); break;
        case EditCommand::InsertFraction: model.InsertFraction(); break;
        case EditCommand::InsertMultiplyDot: model.InsertText(std::wstring(1, L'\u00B7')); break;
        case EditCommand::InsertParentheses: model.InsertParentheses(); break;
        case EditCommand::InsertSqrt: model.InsertSqrt(); break;
        case EditCommand::InsertSubscript: model.InsertSubscript(); break;
        case EditCommand::InsertSuperscript: model.InsertSuperscript(command.x != 0); break;
        case EditCommand::SelectLeft: model.ExtendSelection(kMUILeft); break;
        case EditCommand::SelectRight: model.ExtendSelection(kMUIRight); break;
        case EditCommand::SelectUp: model.ExtendSelection(kMUIUp); break;
        case EditCommand::SelectDown: model.ExtendSelection(kMUIDown); break;
        case EditCommand::SelectTo: model.DragTo(command.x, command.y); break;
        case EditCommand::MoveLineStart:
        case EditCommand::MoveLineEnd: {
            const wxPoint at = EditLineEndPoint(model, command.kind == EditCommand::MoveLineEnd);
            model.ClickAt(at.x, at.y);
            break;
        }
        case EditCommand::SelectLineStart:
        case EditCommand::SelectLineEnd: {
            const wxPoint at = EditLineEndPoint(model, command.kind == EditCommand::SelectLineEnd);
            model.DragTo(at.x, at.y);
            break;
        }
        default: break;
    }
}

void ktDrawView::EditMode::Enqueue(const EditCommand& command) {
    pending_.push_back(command);
    if (view_) view_->OnUpdate(nullptr);
}

// --- Input -----------------------------------------------------------------------------------

void ktDrawView::EditMode::OnKeyDown(wxKeyEvent& event) { event.Skip(); }

void ktDrawView::EditMode::OnKeyUp(wxKeyEvent& event) { event.Skip(); }

void ktDrawView::EditMode::OnChar(wxKeyEvent& event) {
    if (event.GetEventType() != wxEVT_CHAR) {
        event.Skip();
        return;
    }
    // Shortcuts with Control or Alt are the menus' (copy, paste, undo), not text; but
    // Backspace and Delete stay inside the edit whatever is held, so that they never
    // delete or hide the document's items while it is open.
    const int key = event.GetKeyCode();
    if ((event.ControlDown() || event.AltDown()) && key != WXK_BACK && key != WXK_DELETE) {
        event.Skip();
        return;
    }
    const ktEditKeyAction action = ClassifyEditKey(key, static_cast<int>(event.GetUnicodeKey()), event.ShiftDown());
    switch (action.kind) {
        case ktEditKeyAction::Finish:
            if (g_editFinishing) {
                event.Skip();
                return;
            }
            event.Skip(false);
            Finish();
            return;
        case ktEditKeyAction::Command:
            event.Skip(false);
            Enqueue(action.command);
            return;
        case ktEditKeyAction::Skip:
            event.Skip();
            return;
    }
}

void ktDrawView::EditMode::OnMouseEvent(wxMouseEvent& event) {
    if (!view_) return;
    const wxPoint at = event.GetPosition();
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK) {
        if (editBox_.Contains(at))
            Enqueue(EditCommand::At(event.ShiftDown() ? EditCommand::SelectTo : EditCommand::PlaceCaret, at.x, at.y));
        else
            Finish();
    } else if (type == wxEVT_RIGHT_DOWN) {
        ShowContextMenu(at);
    } else if (type == wxEVT_MOTION && event.Dragging() && event.LeftIsDown()) {
        Enqueue(EditCommand::At(EditCommand::SelectTo, at.x, at.y));
    }
}

void ktDrawView::EditMode::ShowContextMenu(const wxPoint& at) {
    ktCanvas* canvas = view_->GetCanvas();
    if (!canvas) return;
    std::unique_ptr<wxMenu> menu(wxXmlResourceEx::Get()->LoadMenu(wxS("CONTEXT_MENU_EDIT_MODE")));
    if (menu) canvas->PopupMenu(menu.get(), at);
}

void ktDrawView::EditMode::OnOperation(wxCommandEvent& event) {
    for (const EditOperationCommand& entry : kEditOperationCommands) {
        if (CommandId(entry.name) != event.GetId()) continue;
        const int flag = entry.kind == EditCommand::InsertSuperscript && ParenthesiseSuperscriptBase() ? 1 : 0;
        Enqueue(EditCommand::At(entry.kind, flag, 0));
        return;
    }
}

bool ktDrawView::EditMode::OnDelete() {
    Enqueue(EditCommand::Simple(EditCommand::DeleteForward));
    return true;
}

bool ktDrawView::EditMode::OnCut() {
    OnCopy();
    Enqueue(EditCommand::Simple(EditCommand::DeleteSelection));
    return true;
}

wxCursor ktDrawView::EditMode::GetCursor() { return ktCursorTable::Get().Find(kCursorEdit); }

// --- Ending ----------------------------------------------------------------------------------

void ktDrawView::EditMode::Finish() {
    const EditFinishingFlag finishing;
    RunQueuedNow();
    if (!committed_) {
        committed_ = Commit(true);
        if (!committed_) return;
    }
    ktDrawView* view = view_;
    view->PopMode();
    view->OnUpdate(nullptr);
}

void ktDrawView::EditMode::Cancel() {
    // The document changes only at a commit, so an edit cancelled before one has nothing
    // to take back, and closing its step leaves no trace. An edit that opened on a new
    // item shares the step of the item's making: closing it brings back the state stored
    // before the item was made. (Restoring reloads the figure, so it is kept for that case:
    // the items of an unchanged figure stay the same objects.)
    if (undoStep_ && startFlag_) undoStep_->MarkRevert();
    cancelled_ = true;
    ktDrawView* view = view_;
    // Popped only while current: Escape clears the stack itself afterwards.
    if (view && view->GetMode().get() == this) {
        view->PopMode();
        view->OnUpdate(nullptr);
    }
}

void ktDrawView::EditMode::OnUndo(wxCommandEvent& /*event*/) { Cancel(); }

bool ktDrawView::EditMode::Commit(bool /*showErrors*/) { return true; }

bool ktDrawView::EditMode::ShowInputError(const wxString& reason) {
    wxWindow* parent = view_ ? view_->GetCanvas() : nullptr;
    const std::wstring text = GetModelText();
    ktInputError fault;
    if (reason.empty()) fault = FindInputError(text, _("The value"));
    if (!fault.found) {
        fault.offset = text.size();
        fault.message = reason.empty() ? _("The value cannot be given to this item.") : reason;
    }
    if (FormulaEditor* model = GetModel()) {
        model->MoveCursorToTextOffset(fault.offset);
        if (parent) parent->Refresh();
    }
    return ktDialogRunner::Get().AskToCorrectInput(parent, fault.message, _("Input Error")) == wxOK;
}

void ktDrawView::EditMode::OnActivate() {
    if (!view_) return;
    const ViewTransform* transform = view_->GetTransform();
    const std::shared_ptr<dvDC> dc = view_->CreateClientDC(false, false);
    if (transform && dc && LayoutAndDraw(*dc, *transform, true)) {
        const wxRect client(wxPoint(0, 0), view_->GetCanvasClientSize());
        if (!client.Contains(editBox_)) {
            ViewTransform* t = view_->GetTransform();
            savedPan_ = t->GetPan();
            t->CentreOn(anchor_);
            panned_ = true;
        }
    }
    if (ktViewFrame* frame = GetMainFrame()) frame->SetAcceleratorMode(1);
}

void ktDrawView::EditMode::OnDeactivate() {
    if (!cancelled_ && !committed_) {
        RunQueuedNow();
        Commit(false);
        committed_ = true;
    }
    if (ktViewFrame* frame = GetMainFrame()) frame->SetAcceleratorMode(0);
    if (panned_) {
        if (ViewTransform* t = view_ ? view_->GetTransform() : nullptr) t->SetPan(savedPan_);
        panned_ = false;
    }
}

}  // namespace qb
