#include "engine/notation/editor/formula_editor.h"

#include <utility>

#include "engine/expr/printers/mathml_content.h"
#include "engine/notation/layout/math_display_system.h"
#include "engine/notation/layout/mui_binary_object.h"
#include "engine/notation/layout/mui_functional.h"
#include "engine/notation/layout/mui_string.h"
#include "engine/notation/layout/mui_unary_object.h"
#include "engine/notation/parser/algebra_parser.h"

namespace qb {

namespace {

MUIRef EmptySlot() { return MakeStringLayout(std::wstring()); }

}  // namespace

FormulaEditor::FormulaEditor(MUIRef root)
    : root_(root ? std::move(root) : EmptySlot()), cursor_(root_, 0), selection_(root_, 0, 0) {}

bool FormulaEditor::IsAtCursor(const MUICursor& c) const {
    return c.object.get() == cursor_.object.get() && c.position == cursor_.position;
}

// --- Marks ---------------------------------------------------------------------------

void FormulaEditor::UpdateCaretGeometry() {
    if (caretShown_) cursor_.GetCaretLine(caretX_, caretTop_, caretBottom_);
}

void FormulaEditor::UpdateSelectionGeometry() {
    if (selectionShown_) {
        selection_.GetRect(selectionXFrom_, selectionTop_, selectionXTo_, selectionBottom_);
    }
}

void FormulaEditor::ShowCaret() {
    if (caretShown_) ActiveMathDisplay().DrawCaret(caretX_, caretTop_, caretBottom_);
}

void FormulaEditor::ShowSelection() {
    if (selectionShown_) {
        ActiveMathDisplay().DrawSelection(selectionXFrom_, selectionTop_, selectionXTo_,
                                          selectionBottom_);
    }
}

void FormulaEditor::HideCaret() {
    if (caretShown_) ActiveMathDisplay().EraseCaret(caretX_, caretTop_, caretBottom_);
}

void FormulaEditor::HideSelection() {
    if (selectionShown_) {
        ActiveMathDisplay().EraseSelection(selectionXFrom_, selectionTop_, selectionXTo_,
                                           selectionBottom_);
    }
}

// --- Cursor and selection ------------------------------------------------------------

void FormulaEditor::SetCursor(const MUICursor& c) {
    if (caretShown_) {
        if (IsAtCursor(c)) return;
        HideCaret();
    } else {
        HideSelection();
        selectionShown_ = false;
        caretShown_ = true;
    }
    cursor_ = c;
    UpdateCaretGeometry();
    ShowCaret();
}

void FormulaEditor::ClickAt(int32_t x, int32_t y) { SetCursor(root_->HitTest(x, y)); }

void FormulaEditor::MoveCursor(int32_t direction) {
    MUICursor moved = cursor_;
    root_->MoveCursor(moved, direction, true);
    SetCursor(moved);
}

namespace {

// A character no formula holds: the place a text offset is asked for.
constexpr wchar_t kPlaceMarker = L'\uE000';

// Puts back the object an insertion replaced, wherever the tree holds its result.
class PutBackFunctional : public RecurseFirstMUIFunctional {
  public:
    PutBackFunctional(MUIRef replacement, MUIRef original)
        : replacement_(std::move(replacement)), original_(std::move(original)) {}
    void Visit(MUIRef& handle) override {
        if (handle.get() == replacement_.get()) handle = original_;
    }

  private:
    MUIRef replacement_;
    MUIRef original_;
};

}  // namespace

std::size_t FormulaEditor::TextOffsetOf(const MUICursor& c) {
    // A marker is spliced in at the place and looked for in the text, then the spliced
    // object is swapped back for the original: the splice makes a new object and only
    // the handle that held the old one changes. The root is a copy of the handle, so a
    // place on the root itself leaves the formula as it was without a put-back.
    MUIRef root = root_;
    MUICursor at = c;
    InsertObject(root, MakeStringLayout(std::wstring(1, kPlaceMarker)), at);
    const std::wstring text = root->ToLinearText();
    if (at.object && c.object && at.object.get() != c.object.get()) {
        PutBackFunctional putBack(at.object, c.object);
        putBack.Apply(root_);
    }
    const std::size_t found = text.find(kPlaceMarker);
    return found == std::wstring::npos ? text.size() : found;
}

void FormulaEditor::MoveCursorToTextOffset(std::size_t offset) {
    if (!root_) return;
    // From the formula's start, every place to the right in turn.
    MUICursor place = cursor_;
    while (root_->MoveCursor(place, kMUILeft, true) == kMUIMoved) {
    }
    MUICursor best = place;
    // Far more steps than a formula a box holds has places; a place that does not move
    // ends the walk first.
    constexpr int kMostSteps = 100000;
    for (int step = 0; step < kMostSteps; ++step) {
        if (TextOffsetOf(place) > offset) break;
        best = place;
        if (root_->MoveCursor(place, kMUIRight, true) != kMUIMoved) break;
    }
    SetCursor(best);
}

void FormulaEditor::SetSelectionEnd(const MUICursor& c) {
    if (IsAtCursor(c)) {
        if (!selectionShown_) return;
        HideSelection();
        selectionShown_ = false;
        caretShown_ = true;
        UpdateCaretGeometry();
        ShowCaret();
        return;
    }
    HideSelection();
    if (caretShown_) {
        HideCaret();
        caretShown_ = false;
        selectionShown_ = true;
    }
    selection_ = root_->SelectRange(cursor_, c);
    UpdateSelectionGeometry();
    ShowSelection();
}

void FormulaEditor::DragTo(int32_t x, int32_t y) { SetSelectionEnd(root_->HitTest(x, y)); }

void FormulaEditor::ExtendSelection(int32_t direction) {
    MUICursor end = cursor_;
    if (selectionShown_) {
        end = selection_.GetStart();
        if (IsAtCursor(end)) end = selection_.GetEnd();
    }
    root_->MoveCursor(end, direction, true);
    SetSelectionEnd(end);
}

// --- Geometry and drawing ------------------------------------------------------------

void FormulaEditor::Measure() { root_->Measure(0); }

void FormulaEditor::Layout(int32_t x, int32_t y) {
    root_->Measure(0);
    root_->Place(0, x, y);
    UpdateCaretGeometry();
    UpdateSelectionGeometry();
}

void FormulaEditor::Draw(int32_t x, int32_t y) {
    root_->Draw(0, x, y);
    UpdateCaretGeometry();
    UpdateSelectionGeometry();
    ShowCaret();
    ShowSelection();
}

// --- Deleting ------------------------------------------------------------------------

void FormulaEditor::DeleteSelection(const MUISelection& s) {
    MUICursor moved = cursor_;
    qb::DeleteSelection(root_, s, moved);
    cursor_ = std::move(moved);
    selectionShown_ = false;
    caretShown_ = true;
    Measure();
}

void FormulaEditor::DeleteSelected() { DeleteSelection(selection_); }

void FormulaEditor::DeleteStep(int32_t direction) {
    MUICursor moved = cursor_;
    root_->MoveCursor(moved, direction, true);
    if (moved.object.get() != cursor_.object.get()) {
        // The step crossed into or out of a structure: select it, so that a second
        // step deletes it as a whole.
        SetSelectionEnd(moved);
        return;
    }
    // At the formula's edge the step does not move, and there is nothing to delete.
    if (moved.position == cursor_.position) return;
    DeleteSelection(MUISelection(cursor_.object, cursor_.position, moved.position));
}

void FormulaEditor::Delete(int32_t direction) {
    if (selectionShown_) {
        DeleteSelected();
    } else if (caretShown_) {
        DeleteStep(direction);
    }
}

// --- Inserting -----------------------------------------------------------------------

void FormulaEditor::Insert(const MUIRef& object) {
    if (selectionShown_) DeleteSelected();
    if (caretShown_) InsertObject(root_, object, cursor_);
}

void FormulaEditor::InsertAndPlaceCursor(const MUIRef& object, const MUICursor& c, bool place) {
    // Before editing has started nothing is inserted, and c then lies in an object
    // outside the formula: moving the caret there would send what is typed next
    // nowhere.
    const bool inserted = selectionShown_ || caretShown_;
    Insert(object);
    if (place && inserted) SetCursor(c);
}

void FormulaEditor::InsertText(std::wstring_view text) {
    Insert(MakeStringLayout(std::wstring(text)));
}

MUIRef FormulaEditor::WrapperContent() const {
    return selectionShown_ ? selection_.Extract() : EmptySlot();
}

void FormulaEditor::InsertAround(const MUIRef& wrapper, const MUIRef& content, bool hadSelection) {
    // With a selection the caret stays after the new object; an empty wrapper is
    // entered to be filled.
    InsertAndPlaceCursor(wrapper, MUICursor(content, 0), !hadSelection);
}

void FormulaEditor::InsertFraction() {
    const bool hadSelection = selectionShown_;
    const MUIRef numerator = WrapperContent();
    const MUIRef denominator = EmptySlot();
    const MUIRef fraction(new MUIDivide(numerator, denominator));
    InsertAndPlaceCursor(fraction, MUICursor(hadSelection ? denominator : numerator, 0), true);
}

void FormulaEditor::InsertSqrt() {
    const bool hadSelection = selectionShown_;
    const MUIRef content = WrapperContent();
    InsertAround(MUIRef(new MUISqrt(content)), content, hadSelection);
}

void FormulaEditor::InsertParentheses() {
    const bool hadSelection = selectionShown_;
    const MUIRef content = WrapperContent();
    InsertAround(MUIRef(new MUIParentheses(content)), content, hadSelection);
}

void FormulaEditor::InsertAbs() {
    const bool hadSelection = selectionShown_;
    const MUIRef content = WrapperContent();
    InsertAround(MUIRef(new MUIAbs(content)), content, hadSelection);
}

void FormulaEditor::InsertSuperscript(bool wrap) {
    const bool hadSelection = selectionShown_;
    const MUIRef content = WrapperContent();
    const MUIRef base = wrap ? MUIRef(new MUIParentheses(content)) : content;
    const MUIRef exponent = EmptySlot();
    const MUIRef power(new MUISuperscript(base, exponent));
    InsertAndPlaceCursor(power, MUICursor(hadSelection ? exponent : content, 0), true);
}

void FormulaEditor::InsertSubscript() {
    const bool hadSelection = selectionShown_;
    const MUIRef content = WrapperContent();
    const MUIRef index = EmptySlot();
    const MUIRef indexed(new MUISubscript(content, index));
    InsertAndPlaceCursor(indexed, MUICursor(hadSelection ? index : content, 0), true);
}

// --- Conversion ----------------------------------------------------------------------

bool FormulaEditor::ToExpression(SymExpression& expression, bool simplify,
                                 bool normalisePoint) const {
    return ParseAlgebraText(root_, expression, simplify, normalisePoint);
}

bool FormulaEditor::SelectionToExpression(SymExpression& expression) const {
    if (!selectionShown_) return false;
    return ParseAlgebraText(selection_.Extract(), expression, true, false);
}

bool FormulaEditor::SelectionToMathML(std::wstring& text, const LayoutOptions& options) const {
    if (!selectionShown_) return false;
    const MUIRef part = selection_.Extract();
    SymExpression expression;
    if (ParseAlgebraText(part, expression, true, false)) {
        if (expression.IsEmpty()) return false;
        text = WriteMathMLSemantics(expression, true, true, options);
    } else {
        text = L"<math>" + part->ToMathML() + L"</math>";
    }
    return true;
}

}  // namespace qb
