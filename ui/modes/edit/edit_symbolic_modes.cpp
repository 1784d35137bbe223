/*
 * Edits a value, a typeset label, an expression or an output name in place, from reading the item
 * to writing the result back. Constructors run base first: the symbolic one takes the update lock
 * and reads value_, the derived ones may set notation_, and each opens an undoable step under its
 * own name, so the most derived name remains. The box is built from value_ or notation_, and
 * Commit turns the formula model into what the document stores. KeepStep decides whether the step
 * is recorded; Commit's result says separately whether the edit may end.
 */
#include "ui/modes/edit/edit_symbolic_modes.h"

#include <wx/intl.h>
#include <wx/regex.h>

#include "doc/items/angle_mode.h"
#include "doc/items/values/direction.h"
#include "doc/model/results/result_options.h"
#include "doc/model/results/value_object.h"
#include "engine/expr/hb_name.h"
#include "engine/notation/editor/formula_editor.h"
#include "engine/notation/mathml/presentation_mathml_reader.h"
#include "engine/notation/parser/algebra_parser.h"
#include "ui/drawview/cursor_table.h"
#include "ui/modes/edit/edit_clipboard.h"
#include "ui/modes/edit/item_value_visitors.h"
#include "ui/notation/math_box.h"
#include "ui/views/edit_request.h"
#include "ui/views/item_image.h"

namespace qb {

namespace {

// The item hands its value to the visitor through Accept. With a null item nothing is visited and
// the visitor's initial expression comes back, so callers need no check of their own.
SymExpression EditedItemValue(const ktItemPtr& item, const ktItemWeakRef& self) {
    ItemValueVisitor visitor;
    if (item) item->Accept(visitor, self);
    return visitor.GetExpression();
}

// Same route as EditedItemValue, but for the typeset notation. The reference returned may be null,
// which CreateEditor allows for.
MUIRef EditedItemNotation(const ktItemPtr& item, const ktItemWeakRef& self) {
    ItemMUIObjectVisitor visitor;
    if (item) item->Accept(visitor, self);
    return visitor.GetNotation();
}

// The item's value as text, to tell a changed value from one typed again; empty for an
// item without a value of its own.
std::wstring ValueText(const ktItemPtr& item, const ktItemWeakRef& self) {
    // Texts are compared only with each other, so the one call here keeps the precision the same
    // before and after a commit.
    const SymExpression value = EditedItemValue(item, self);
    return value.IsEmpty() ? std::wstring() : value.ToText(15);
}

// The constructors call this before anything has checked the request; a null one gives an empty
// reference.
ktItemWeakRef RequestItem(const std::shared_ptr<ktEditRequest>& request) {
    return request ? request->GetItem() : ktItemWeakRef();
}

}  // namespace

// --- Symbolic values ---------------------------------------------------------------------------

ktDrawView::EditSymbolicMode::EditSymbolicMode(ktDrawView* view, std::shared_ptr<ktEditRequest> request,
                                               bool startFlag)
    : EditMode(view, std::move(request), startFlag) {
    // Taken before the value is read and the step opened, and held until the destructor. Without a
    // document there is no lock, and Commit then returns false at its guard.
    if (ktDoc* doc = GetDoc()) updateLock_ = std::make_unique<ktDoc::UpdateLock>(doc);
    // The base CreateEditor lays the box out from this value.
    value_ = EditedItemValue(GetEditedItem(), RequestItem(request_));
    // A derived constructor calls this again, which closes this step while it is still unchanged
    // and so leaves no trace of it.
    OpenUndoStep(_("Edit Symbolic Value"));
}

// The lock goes before the base closes the step: the figure solves the committed value
// first, so the recorded step holds the solved figure.
ktDrawView::EditSymbolicMode::~EditSymbolicMode() { updateLock_.reset(); }

wxCursor ktDrawView::EditSymbolicMode::GetCursor() { return ktCursorTable::Get().Find(kCursorEditSymbolic); }

// Parses, validates, then writes, so the document is untouched until the value has passed both
// checks. With showErrors false an unreadable value returns false without a message.
bool ktDrawView::EditSymbolicMode::Commit(bool showErrors) {
    ktDoc* doc = GetDoc();
    FormulaEditor* model = GetModel();
    if (!view_ || !doc || !model || !request_) return false;
    const ktItemWeakRef item = request_->GetItem();
    ktItemImage* image = view_->GetItemImage(item);
    bool result = false;
    SymExpression expression;
    if (!model->ToExpression(expression, true, request_->GetPairFlag())) {
        // ShowInputError returns true when the user wants to correct the input, hence the
        // negation: true gives false and the box stays open, false gives true and the edit ends
        // with the old value.
        result = showErrors ? !ShowInputError() : false;
    } else {
        // The number is tagged with the angle mode in force at the commit: 90 typed in degrees is
        // stored in degree form, not converted here.
        ktValuePtr value(expression, GetAngleMode() == kDegreesAngleMode ? ktValueObject::kDegreeForm
                                                                         : ktValueObject::kRadianForm);
        value.SetAngleFlag(request_->GetAngleValueFlag());
        // An item without an image has no validator, and its value is accepted as it stands.
        const int code = image ? image->ValidateEdit(doc, item, expression, showErrors) : ktItemImage::kAcceptEdit;
        if (code == ktItemImage::kAcceptEdit) {
            // The document takes an unchanged value as well: only a value that changed is
            // a step of its own.
            const std::wstring before = ValueText(GetEditedItem(), item);
            // The text before must be read ahead of this call, which replaces the value. Retyping
            // 90 over 90 gives equal texts and no step; an empty text afterwards offers nothing to
            // compare, so the step is kept.
            if (value.HasExpression() && doc->SetItemValue(item, value, true)) {
                const std::wstring after = ValueText(GetEditedItem(), item);
                if (after != before || after.empty()) KeepStep();
            }
            result = true;
        } else if (code == ktItemImage::kRefuseAndAbandon) {
            // The edit ends with the document unchanged. Any other refusal code leaves result
            // false and the box open.
            result = true;
        }
        // A refusal was shown by the validator itself when errors are shown.
    }
    // Reached on failed commits too: with startFlag_ set the step is recorded even if the value
    // did not change.
    if (startFlag_) KeepStep();
    return result;
}

std::wstring ktDrawView::EditSymbolicMode::GetValueUnit() const {
    if (!request_ || !request_->GetAngleValueFlag()) return std::wstring();
    // A direction given as a slope is a plain ratio, though its requests carry the flag.
    const ktItemLock<ktDirectionConstraint> direction(request_->GetItem());
    // The lock tests false for an item that is not a direction constraint, which then goes on to
    // the angle unit.
    if (direction && direction->GetDirectionType() == ktDirection::kSlopeType) return std::wstring();
    return AngleModeUnit(GetAngleMode());
}

bool ktDrawView::EditSymbolicMode::OnCopy() {
    ktEditClipboard::CopyNotation(GetModel());
    return true;
}

bool ktDrawView::EditSymbolicMode::OnPaste() {
    // Copying reads the model at once, but pasting only queues commands, which run in this order
    // at the next drawing.
    for (const EditCommand& command : ktEditClipboard::PasteNotation(GetModel())) Enqueue(command);
    return true;
}

// --- Annotations -------------------------------------------------------------------------------

ktDrawView::EditAnnotationMode::EditAnnotationMode(ktDrawView* view, std::shared_ptr<ktEditRequest> request,
                                                   bool startFlag)
    : EditSymbolicMode(view, std::move(request), startFlag) {
    // The base constructor has already stored request_. This reference is the item's own notation,
    // so it must not be edited directly.
    notation_ = EditedItemNotation(GetEditedItem(), RequestItem(request_));
    OpenUndoStep(_("Edit Annotation Value"));
}

// The notation goes before the symbolic lock is let go.
ktDrawView::EditAnnotationMode::~EditAnnotationMode() { notation_ = MUIRef(); }

void ktDrawView::EditAnnotationMode::CreateEditor(dvMath2D& display, int x, int y, const dvMathStyle& style) {
    // The box edits a copy, made through its MathML: the item keeps its own notation until
    // the commit, and an unchanged label is known as such.
    MUIRef copy;
    // A missing notation or a failed parse gives an empty box; resetting copy drops anything a
    // failed parse left in it.
    if (!notation_ || !ParsePresentationMathML(L"<math>" + notation_->ToMathML() + L"</math>", copy)) copy = MUIRef();
    editor_ = std::make_unique<dvMathBox>(display, copy, wxPoint(x, y), dvMathBox::kCentred, style);
}

// Nothing is parsed, so a label need not read as algebra and there is no input error to show.
bool ktDrawView::EditAnnotationMode::Commit(bool /*showErrors*/) {
    ktDoc* doc = GetDoc();
    FormulaEditor* model = GetModel();
    if (!view_ || !doc || !model || !request_ || !model->Root()) return false;
    // An empty label cannot be committed: Return and a click outside do nothing.
    if (model->Root()->ToLinearText().empty()) return false;
    // True means the notation changed. An unchanged label still ends the edit, but keeps no step
    // unless startFlag_ is set.
    if (doc->SetItemAnnotation(request_->GetItem(), model->Root(), true)) KeepStep();
    if (startFlag_) KeepStep();
    return true;
}

// --- Expressions -------------------------------------------------------------------------------

ktDrawView::EditExpressionMode::EditExpressionMode(ktDrawView* view, std::shared_ptr<ktEditRequest> request,
                                                   bool startFlag)
    : EditAnnotationMode(view, std::move(request), startFlag) {
    OpenUndoStep(_("Edit Expression"));
}

// Skips the annotation's version on purpose: the box starts from value_, and the notation_ read by
// the parent constructor is not used.
void ktDrawView::EditExpressionMode::CreateEditor(dvMath2D& display, int x, int y, const dvMathStyle& style) {
    EditMode::CreateEditor(display, x, y, style);
}

// Writes the value first, then the typed notation, then refreshes the dependent results, so those
// are worked out from the new value.
bool ktDrawView::EditExpressionMode::Commit(bool showErrors) {
    ktDoc* doc = GetDoc();
    FormulaEditor* model = GetModel();
    if (!view_ || !doc || !model || !request_) return false;
    const ktItemWeakRef item = request_->GetItem();
    bool result = false;
    SymExpression expression;
    if (!model->ToExpression(expression, false, false)) {
        result = showErrors ? !ShowInputError() : false;
    } else {
        const ktValuePtr value(expression, GetAngleMode() == kDegreesAngleMode ? ktValueObject::kDegreeForm
                                                                               : ktValueObject::kRadianForm);
        const std::wstring before = ValueText(GetEditedItem(), item);
        if (value.HasExpression() && doc->SetItemValue(item, value, true)) {
            // The notation follows the value as typed; the same text leaves it as it was.
            const bool notationChanged = doc->SetItemAnnotation(item, model->Root(), true);
            // Either change counts: a formula retyped in another form may have the same value text
            // and still differ in notation. With neither, the document is not marked modified.
            if (notationChanged || ValueText(GetEditedItem(), item) != before) {
                // The results of the expressions that use this one follow at once.
                doc->UpdateSymbolicResult(item, false);
                doc->UpdateSymbolicResults(true);
                doc->Modify(true);
                KeepStep();
            }
            result = true;
        } else {
            // Unlike in EditSymbolicMode, a value the document does not take is reported as an
            // input error as well.
            result = showErrors ? !ShowInputError() : false;
        }
    }
    if (startFlag_) KeepStep();
    return result;
}

// --- Output names ------------------------------------------------------------------------------

ktDrawView::EditOutputNameMode::EditOutputNameMode(ktDrawView* view, std::shared_ptr<ktEditRequest> request,
                                                   bool startFlag)
    : EditAnnotationMode(view, std::move(request), startFlag) {
    ktResultOptions options;
    const ktItemPtr item = GetEditedItem();
    // The condition runs first, so options.name is read only after GetOutputName has filled it.
    const HBName name = item && item->GetOutputName(options) ? options.name : HBName();
    // Replaces the item's notation read by the parent constructor; the inherited CreateEditor then
    // shows the name, or an empty box when there is none.
    notation_ = name.GetText().empty() ? MUIRef() : name.BuildLayout();
    if (notation_) ParseAlgebraText(notation_, value_, false, false);
    OpenUndoStep(_("Edit Output Name"));
}

bool ktDrawView::EditOutputNameMode::IsValidName(const std::wstring& text) {
    // Anything but letters, digits, underscores and square brackets. The toolkit's engine
    // knows no collating elements, so the brackets are escaped.
    static const wxRegEx invalid(wxS("[^\\[\\][:alnum:]_]+"), wxRE_EXTENDED);
    // The pattern looks for forbidden characters, so a match means refusal: AB_1 has none and
    // passes, a+b matches at the plus sign. If the pattern failed to compile, every name is
    // refused.
    return !invalid.IsValid() ? false : !invalid.Matches(wxString(text));
}

bool ktDrawView::EditOutputNameMode::AcceptsCommand(const EditCommand& command) {
    switch (command.kind) {
        case EditCommand::InsertChar:
            // The character code sits in the low byte: 0x41 is A and is accepted, 0x2B is a plus
            // sign and is refused.
            return IsValidName(std::wstring(1, static_cast<wchar_t>(command.x & 0xFF)));
        case EditCommand::InsertWideChar:
            return IsValidName(std::wstring(1, static_cast<wchar_t>(command.x & 0xFFFF)));
        case EditCommand::InsertText:
            // Text is taken whole or not at all: one forbidden character refuses the entire
            // insertion.
            return IsValidName(command.text);
        case EditCommand::InsertExpression:
        case EditCommand::InsertNotation:
        case EditCommand::InsertAbs:
        case EditCommand::InsertFraction:
        case EditCommand::InsertMultiplyDot:
        case EditCommand::InsertParentheses:
        case EditCommand::InsertSqrt:
        case EditCommand::InsertSuperscript:
            return false;
        default:
            // Kinds not listed pass, so a new command that inserts a structure must be added above
            // to be kept out of names.
            return true;
    }
}

void ktDrawView::EditOutputNameMode::Execute(FormulaEditor& model, const EditCommand& command) {
    // Filtering happens when the queued command runs; a refused one is dropped silently and the
    // model stays as it was.
    if (AcceptsCommand(command)) EditMode::Execute(model, command);
}

bool ktDrawView::EditOutputNameMode::Commit(bool showErrors) {
    ktDoc* doc = GetDoc();
    FormulaEditor* model = GetModel();
    if (!view_ || !doc || !model || !request_) return false;
    bool result = false;
    SymExpression expression;
    if (!model->ToExpression(expression, false, false)) {
        result = showErrors ? !ShowInputError() : false;
    } else {
        // The name is the text of the parsed expression, not the characters typed, so it is
        // checked again although the commands were filtered.
        const std::wstring name = expression.ToText(15);
        if (IsValidName(name)) {
            // Views are refreshed and the step kept only when the document reports the name as
            // set; the edit ends either way.
            if (doc->SetItemOutputName(request_->GetItem(), wxString(name), false)) {
                doc->UpdateAllViews();
                KeepStep();
            }
            result = true;
        } else {
            result = showErrors
                         ? !ShowInputError(_("A name can hold only letters, digits, underscores and square brackets."))
                         : false;
        }
    }
    if (startFlag_) KeepStep();
    return result;
}

}  // namespace qb
