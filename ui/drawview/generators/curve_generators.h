#pragma once

// The generators of the curves that are asked for in a dialog rather than picked on the
// figure: a function graph, polar or parametric curve typed as formulas (and the equation
// that holds it to them), the locus of the selected point, line or circle as one of the
// figure's variables runs over a range, and the trace of the selected items over such a
// range. The dialogs run through ktDialogRunner; Cancel makes nothing.

#include <utility>

#include <wx/string.h>

#include "doc/items/item_reference.h"
#include "ui/dialogs/curves/curve_domain_check.h"
#include "ui/drawview/generators/item_generator.h"

class wxWindow;

namespace qb {

// The first step of the function command: the curve over its domain, as typed in the
// function dialog. The curve made is kept for the second step.
class ktDrawView::FunctionGenerator : public ItemGenerator {
public:
    explicit FunctionGenerator(wxWindow* parent) : parent_(parent) {}

    void Generate(ktItemWeakRef& result, ktDoc* document) override;
    // "Add Function".
    wxString GetUndoName() const override;

    const ktItemWeakRef& GetFunction() const { return function_; }

private:
    wxWindow* parent_;
    ktItemWeakRef function_;
};

// The second step: the equation that holds the new curve to its own formulas, y = f(X),
// r = f(T) or (x(T), y(T)), read back from the curve the first step made, so that the
// equation says what the figure holds; its value is shown as a formula at once.
class ktDrawView::FunctionEquationConstraintGenerator : public ItemGenerator {
public:
    explicit FunctionEquationConstraintGenerator(ktItemWeakRef function) : function_(std::move(function)) {}

    void Generate(ktItemWeakRef& result, ktDoc* document) override;
    // "Add Function Equation Constraint".
    wxString GetUndoName() const override;
    bool IsSymbolic() const override { return numericOnly_ == 0; }

private:
    ktItemWeakRef function_;
    // Nonzero would leave the equation's value to be shown as a number; the function
    // command always wants the formula.
    int numericOnly_ = 0;
};

// "Add Locus": the single selected point, line or circle traced while the chosen variable
// runs over its range; the variable's slider takes the range.
class ktLocusGenerator : public ktDrawView::ItemGenerator {
public:
    explicit ktLocusGenerator(wxWindow* parent) : parent_(parent) {}

    void Generate(ktItemWeakRef& result, ktDoc* document) override;
    wxString GetUndoName() const override;

private:
    wxWindow* parent_;
};

// "Add Trace": the selected items drawn once per step while the chosen variable runs over
// its range.
class ktEnvelopeGenerator : public ktDrawView::ItemGenerator {
public:
    explicit ktEnvelopeGenerator(wxWindow* parent) : parent_(parent) {}

    void Generate(ktItemWeakRef& result, ktDoc* document) override;
    wxString GetUndoName() const override;

private:
    wxWindow* parent_;
};

}  // namespace qb
