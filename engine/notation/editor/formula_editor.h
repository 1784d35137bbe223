#pragma once

// FormulaEditor: one typeset formula with a caret, a selection and their on-screen
// marks, and the editing commands of in-place formula editing (click, arrow keys,
// drag, backspace and delete, typing, and inserting fractions, roots, brackets and
// scripts). It converts the formula, or its selected part, to an expression or to
// MathML.
//
// The drawing layer also holds every typeset expression through this class: it
// measures the formula with Measure, places it with Layout and draws it with Draw.
//
// Every mark goes to the current MathDisplaySystem (DrawCaret, DrawSelection and
// their erasers). At most one mark is shown once editing has started: the caret
// after a click or a cursor move, the selection after a drag, a selecting key or a
// step of backspace across a structure. Nothing is inserted or deleted before the
// first mark is shown.
//
// An insertion does not measure the formula again: the caller lays it out before
// drawing. A deletion measures at once. The commands take no keyboard input of their
// own; which key triggers which command belongs to the interaction mode.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/expr/layout_options.h"
#include "engine/expr/sym_expression.h"
#include "engine/notation/layout/mui_object.h"

namespace qb {

class FormulaEditor {
  public:
    // The cursor at the formula's start, an empty selection, no mark shown.
    explicit FormulaEditor(MUIRef root);

    const MUIRef& Root() const { return root_; }
    const MUICursor& Cursor() const { return cursor_; }
    const MUISelection& Selection() const { return selection_; }
    bool CaretShown() const { return caretShown_; }
    bool SelectionShown() const { return selectionShown_; }

    // Device geometry of the marks as last updated.
    int32_t CaretX() const { return caretX_; }
    int32_t CaretTop() const { return caretTop_; }
    int32_t CaretBottom() const { return caretBottom_; }
    int32_t SelectionXFrom() const { return selectionXFrom_; }
    int32_t SelectionXTo() const { return selectionXTo_; }
    int32_t SelectionTop() const { return selectionTop_; }
    int32_t SelectionBottom() const { return selectionBottom_; }

    // --- Marks ----------------------------------------------------------------------
    // The geometry of a shown mark from the placed formula.
    void UpdateCaretGeometry();
    void UpdateSelectionGeometry();
    // Draw or erase a shown mark; the shown flags do not change.
    void ShowCaret();
    void ShowSelection();
    void HideCaret();
    void HideSelection();

    // --- Cursor and selection -------------------------------------------------------
    // Moves the caret to c and makes it the shown mark.
    void SetCursor(const MUICursor& c);
    void ClickAt(int32_t x, int32_t y);
    // One step in an MUIDirection; the caret is shown even when the step fails.
    void MoveCursor(int32_t direction);
    // Selects from the cursor to c; c at the cursor's place returns to the caret. The
    // cursor itself does not move.
    void SetSelectionEnd(const MUICursor& c);
    // Moves the caret to the place of an offset into the formula's linear text (UTF-16
    // units from 0, as ToLinearText writes it): the last place that has no more text
    // before it than the offset. A fault a parse of that text finds is shown at its
    // place, inside a fraction or a root too, where the text has brackets the formula
    // has no place for.
    void MoveCursorToTextOffset(std::size_t offset);
    // The offset into the linear text of the place c: how much of the text lies before
    // it.
    std::size_t TextOffsetOf(const MUICursor& c);
    void DragTo(int32_t x, int32_t y);
    // Moves the selection's moving end (the end away from the cursor) one step.
    void ExtendSelection(int32_t direction);

    // --- Geometry and drawing -------------------------------------------------------
    void Measure();
    // Measures the formula, places its top-left corner at (x, y) and refreshes the
    // marks' geometry.
    void Layout(int32_t x, int32_t y);
    // Draws the formula at (x, y) and then the shown mark.
    void Draw(int32_t x, int32_t y);

    // --- Deleting -------------------------------------------------------------------
    // Deletes the selection's positions; the caret goes where they were.
    void DeleteSelection(const MUISelection& s);
    void DeleteSelected();
    // One character or position in the direction; a step across a structure selects
    // it instead, so that a second step deletes it.
    void DeleteStep(int32_t direction);
    // Backspace is kMUILeft, the delete key kMUIRight.
    void Delete(int32_t direction);

    // --- Inserting ------------------------------------------------------------------
    // Replaces a shown selection, then inserts at the caret; the cursor ends after the
    // object.
    void Insert(const MUIRef& object);
    // Insert, then the cursor moves to c when place is set.
    void InsertAndPlaceCursor(const MUIRef& object, const MUICursor& c, bool place);
    // A default (absent) text counts as empty.
    void InsertText(std::wstring_view text);
    // The wrappers take the selected part as content, or an empty slot without one.
    // The caret goes to the slot still to be filled.
    void InsertFraction();
    void InsertSqrt();
    void InsertParentheses();
    void InsertAbs();
    // wrap puts the base in parentheses.
    void InsertSuperscript(bool wrap);
    void InsertSubscript();

    // --- Conversion -----------------------------------------------------------------
    // The formula's expression (ParseAlgebraText); false, expression untouched, when it
    // does not parse.
    bool ToExpression(SymExpression& expression, bool simplify, bool normalisePoint) const;
    // The selected part's simplified expression; false without a shown selection.
    bool SelectionToExpression(SymExpression& expression) const;
    // The selected part as a MathML document: presentation and content of its
    // expression, or, when it does not parse, the presentation MathML of the selected
    // layout inside a math element. False without a shown selection or when the part
    // parses to an empty value.
    bool SelectionToMathML(std::wstring& text, const LayoutOptions& options) const;

  private:
    // c has the cursor's object and position.
    bool IsAtCursor(const MUICursor& c) const;
    // The selected part when the selection is shown, a new empty slot otherwise.
    MUIRef WrapperContent() const;
    // Inserts a one-child wrapper built around the content.
    void InsertAround(const MUIRef& wrapper, const MUIRef& content, bool hadSelection);

    MUIRef root_;
    MUICursor cursor_;
    MUISelection selection_;
    bool caretShown_ = false;
    bool selectionShown_ = false;
    int32_t caretX_ = 0;
    int32_t caretTop_ = 0;
    int32_t caretBottom_ = 0;
    int32_t selectionXFrom_ = 0;
    int32_t selectionXTo_ = 0;
    int32_t selectionTop_ = 0;
    int32_t selectionBottom_ = 0;
};

}  // namespace qb
