#pragma once

// Checks of a value typed in place before the document takes it. Each validator tests one
// rule and owns its failure message; an image collects the validators of its kind in a
// ValidatorManager, in a fixed order, and runs them until one fails. Only the first
// failure is shown, in an "Input Error" box (through the view services' message seam)
// whose OK goes back to the editor (1) and whose Cancel abandons the edit (2).
//
// "Numeric" below means a scalar whose expression is constant: numbers, pi and operations
// on them, so that it has one value. Expressions with variables pass the numeric rules:
// they apply once the value is a plain number.
//
// Validators and their manager live on the stack of one validation.

#include <list>
#include <memory>

#include <wx/string.h>

#include "doc/items/item_reference.h"
#include "engine/expr/sym_expression.h"

namespace qb {

class constraint_engine;
class ktDoc;

class Validator {
public:
    virtual ~Validator() = default;
    // Computes, stores and returns the verdict.
    virtual bool Test(const SymExpression& value) = 0;
    bool Passed() const { return passed_; }
    // The failure message, translated.
    virtual wxString GetMessage() const = 0;
    // 0 when the stored verdict passes; otherwise the message in an "Input Error" box with
    // OK and Cancel: 1 for OK, 2 otherwise.
    int Report() const;
    // 0 when Test passes, else Report.
    int TestAndReport(const SymExpression& value);

protected:
    bool SetVerdict(bool passed) {
        passed_ = passed;
        return passed;
    }

private:
    bool passed_ = true;
};

class ValidatorManager {
public:
    explicit ValidatorManager(const SymExpression& value) : value_(value) {}
    // Appends a validator (not owned; it must outlive the manager's use).
    void Add(Validator& validator) { validators_.push_back(&validator); }
    // Runs the validators in order and stops at the first that does not give 0: with
    // report its TestAndReport (0, 1 or 2), without report 1 for a failure. 0 when all
    // pass.
    int Validate(bool report) const;

private:
    SymExpression value_;
    std::list<Validator*> validators_;
};

class IsScalarValidator : public Validator {
public:
    bool Test(const SymExpression& value) override;
    wxString GetMessage() const override;
};

// Refuses a numeric scalar that is infinite or indeterminate (a number divided by zero).
class IsANumberValidator : public Validator {
public:
    bool Test(const SymExpression& value) override;
    wxString GetMessage() const override;
};

// Refuses a scalar whose sign is known negative; zero, undecided signs and non-scalars
// pass.
class IsPositiveValidator : public Validator {
public:
    bool Test(const SymExpression& value) override;
    wxString GetMessage() const override;
};

// A scalar that is a variable (whatever its value), or an integer from minimum to maximum.
class IsPositiveIntegerValidator : public Validator {
public:
    IsPositiveIntegerValidator(int minimum, int maximum) : minimum_(minimum), maximum_(maximum) {}
    bool Test(const SymExpression& value) override;
    wxString GetMessage() const override;

private:
    int minimum_;
    int maximum_;
};

// A numeric scalar's magnitude must be 0 or from 1e-6 to 1e7.
class ScaleValidator : public Validator {
public:
    static constexpr double kSmallest = 1e-6;
    static constexpr double kLargest = 1e7;
    bool Test(const SymExpression& value) override;
    wxString GetMessage() const override;

private:
    bool tooSmall_ = false;
};

// A numeric scalar must lie from 1e-6 to 1e7 (zero and negative values fail).
class PositiveScaleValidator : public Validator {
public:
    bool Test(const SymExpression& value) override;
    wxString GetMessage() const override;
};

class IsVectorValidator : public Validator {
public:
    bool Test(const SymExpression& value) override;
    wxString GetMessage() const override;
};

// The vector rule, with the message of a coordinate pair.
class IsCoordinateValidator : public IsVectorValidator {
public:
    wxString GetMessage() const override;
};

// Refuses a scalar whose expression is an equation.
class IsNotEquality : public Validator {
public:
    bool Test(const SymExpression& value) override;
    wxString GetMessage() const override;
};

// Refuses a value that uses the output name of a measurement or expression of the
// document: a constraint must not depend on what is measured from it.
class ConstraintContentsValidator : public Validator {
public:
    explicit ConstraintContentsValidator(ktDoc* document) : document_(document) {}
    bool Test(const SymExpression& value) override;
    wxString GetMessage() const override;

private:
    ktDoc* document_;
};

// An equation typed for an equation constraint must be implicit and describe a curve of
// the kind the constraint is bound to (its first parent: circle, line or conic).
class IsLineEQValidator : public Validator {
public:
    // Curve kinds of the constrained curve.
    static constexpr int kCircleCurve = 1;
    static constexpr int kLineCurve = 2;
    static constexpr int kConicCurve = 3;
    // The equation kind of an implicit equation.
    static constexpr int kImplicitEquation = 1;

    IsLineEQValidator(ktDoc* document, ktItemWeakRef constraint)
        : document_(document), constraint_(std::move(constraint)) {}
    bool Test(const SymExpression& value) override;
    wxString GetMessage() const override;

    // Steps 2 to 4 of the test, for a constraint of that equation kind on a curve of that
    // kind: the verdict, with the message set on failure (left as it is where the rule
    // gives none).
    static bool TestEquation(constraint_engine& engine, int equationKind, int curveKind,
                             const SymExpression& value, wxString& message);

private:
    ktDoc* document_;
    ktItemWeakRef constraint_;
    wxString message_;
};

// The validator lists of the validating images, in their order. Each runs a
// ValidatorManager over the value (and, for pairs and vectors, one per component after the
// whole value passed, the second only when the first gave 0) and answers its Validate.
// Angle constraints.
int ValidateAngleValue(ktDoc* document, const SymExpression& value, bool report);
// Distance and circle radius constraints.
int ValidateLengthValue(ktDoc* document, const SymExpression& value, bool report);
// Direction constraints, dilations, rotations and proportional points.
int ValidateScalarValue(ktDoc* document, const SymExpression& value, bool report);
// Coordinate constraints: a pair, then each coordinate.
int ValidateCoordinateValue(ktDoc* document, const SymExpression& value, bool report);
// Vector coefficient constraints: a vector, then each component.
int ValidateVectorCoefficientValue(ktDoc* document, const SymExpression& value, bool report);
// N-gon and curve approximation counts: integers from 3 to 100.
int ValidateCountValue(const SymExpression& value, bool report);
// Equation constraints.
int ValidateEquationValue(ktDoc* document, const ktItemWeakRef& constraint,
                          const SymExpression& value, bool report);

}  // namespace qb
