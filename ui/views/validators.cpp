/*
 * Decides whether a typed value may be accepted, by running a fixed sequence of small rules over
 * it and stopping at the first that fails. Each Validate...Value function builds its rules as
 * locals and passes them through ValidateWith, or through ValidatePairValue when the value has two
 * components. A rule's Test stores its verdict, and sometimes the detail of its message, in the
 * rule object; Report and GetMessage read that state, so Test has to run before them. Verdicts
 * travel up unchanged: 0 accepts, 1 refuses and 2 means that the user gave the edit up.
 */
#include "ui/views/validators.h"

#include "doc/items/values/equation.h"
#include "doc/items/values/equation_constraint.h"

#include <stdexcept>

#include <wx/intl.h>

#include "doc/items/item.h"
#include "doc/items/item_visitor.h"
#include "doc/model/doc.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/node_tag.h"
#include "engine/expr/rvalue.h"
#include "engine/expr/sym_scalar.h"
#include "ui/views/view_services.h"

namespace qb {

namespace {

// The scalar of a scalar value; empty for anything else.
SymScalar ValidatedScalar(const SymExpression& value) {
    if (!value.IsScalar()) return SymScalar(nullptr);
    return value.AsScalar();
}

// A scalar with one value: numbers, pi and operations on them.
bool IsNumericScalar(const SymScalar& scalar) {
    // The empty test comes first so that the arrow is not applied to an empty scalar.
    return !scalar.IsEmpty() && scalar->IsConstant();
}

bool IsVectorOrPoint(const SymExpression& value) {
    return value.Kind() == kSymExpressionVector || value.Kind() == kSymExpressionPoint;
}

// The two components of a vector or point; false for other values.
bool ValueComponents(const SymExpression& value, SymExpression& x, SymExpression& y) {
    const SymGeometryValueFactory* factory = RegisteredSymGeometryValueFactory();
    if (!IsVectorOrPoint(value) || factory == nullptr || factory->coordinates == nullptr) {
        return false;
    }
    SymScalar first;
    SymScalar second;
    // The kind test above has to come before this call, which dereferences the value's object. The
    // outputs x and y are written only on success.
    if (!factory->coordinates(*value.Object(), first, second)) return false;
    x = SymExpression(first);
    y = SymExpression(second);
    return true;
}

// The value through one manager holding the validators in their order: the first one that
// fails gives the verdict.
int ValidateWith(const SymExpression& value, std::initializer_list<Validator*> validators, bool report) {
    ValidatorManager manager(value);
    // The manager keeps only pointers, which stay valid because the rules are locals of the
    // calling function and outlive this call.
    for (Validator* validator : validators) manager.Add(*validator);
    return manager.Validate(report);
}

// The whole value through its manager, then each component through one manager each over
// the same validators, the second only when the first passed.
int ValidatePairValue(const SymExpression& value, Validator& whole,
                      std::initializer_list<Validator*> perComponent, bool report) {
    // The components are looked at only after the whole value passes, so a plain scalar gets the
    // message about the pair or vector and not one about a coordinate.
    if (const int verdict = ValidateWith(value, {&whole}, report); verdict != 0) return verdict;
    SymExpression x;
    SymExpression y;
    if (!ValueComponents(value, x, y)) return 0;
    // The same rule objects test x and then y, so each Test must overwrite what the previous one
    // stored. With the coordinate rules, (3, 20000000) passes on x and fails on y, because 2e7
    // exceeds the largest scale of 1e7.
    for (const SymExpression* component : {&x, &y}) {
        if (const int verdict = ValidateWith(*component, perComponent, report); verdict != 0) return verdict;
    }
    return 0;
}


}  // namespace

int Validator::Report() const {
    // The stored verdict starts as passed, so calling this before Test gives 0 and shows no box.
    if (Passed()) return 0;
    const int answer = GetViewServices().AskOkCancel(GetMessage(), _("Input Error"));
    return answer == kMessageAnswerOk ? 1 : 2;
}

int Validator::TestAndReport(const SymExpression& value) {
    // Test must finish before Report starts, because Report reads the verdict and GetMessage may
    // read details that Test has just set.
    return Test(value) ? 0 : Report();
}

int ValidatorManager::Validate(bool report) const {
    for (Validator* validator : validators_) {
        // Without report no box is opened and the result is 0 or 1; 2 can come only from the
        // user's answer.
        const int verdict =
            report ? validator->TestAndReport(value_) : (validator->Test(value_) ? 0 : 1);
        if (verdict != 0) return verdict;
    }
    return 0;
}

bool IsScalarValidator::Test(const SymExpression& value) { return SetVerdict(value.IsScalar()); }

wxString IsScalarValidator::GetMessage() const { return _("Input must be a scalar."); }

bool IsANumberValidator::Test(const SymExpression& value) {
    const SymScalar scalar = ValidatedScalar(value);
    // Non-scalars and expressions with variables pass here; refusing a non-scalar is left to the
    // other rules in the lists.
    if (!IsNumericScalar(scalar)) return SetVerdict(true);
    // The node's own value, not a cache: 1/0 must count as what it is.
    return SetVerdict(scalar->NumericValue().IsFinite());
}

wxString IsANumberValidator::GetMessage() const { return _("Input must be a valid number."); }

bool IsPositiveValidator::Test(const SymExpression& value) {
    const SymScalar scalar = ValidatedScalar(value);
    if (scalar.IsEmpty()) return SetVerdict(true);
    bool negative = scalar->IsNegative();
    // A sign that the expression does not itself report as negative is settled by computing the
    // number, which is possible only for a constant. A constant that is not finite is not called
    // negative by this step; both lists that use this rule run IsANumberValidator after it.
    if (!negative && IsNumericScalar(scalar)) {
        const HBReal number = scalar->NumericValue();
        negative = number.IsFinite() && number.GetValue() < 0.0;
    }
    return SetVerdict(!negative);
}

wxString IsPositiveValidator::GetMessage() const { return _("Input must be a positive value."); }

bool IsPositiveIntegerValidator::Test(const SymExpression& value) {
    const SymScalar scalar = ValidatedScalar(value);
    if (scalar.IsEmpty()) return SetVerdict(false);
    if (scalar.IsTag(NodeTag::Variable)) return SetVerdict(true);
    // The node's tag decides, not its numeric value, so a constant that equals a whole number but
    // is not held as an integer node is refused.
    if (!scalar.IsTag(NodeTag::Integer)) return SetVerdict(false);
    const double number = scalar->NumericValue().GetValue();
    // Both ends are included: with the limits 3 and 100 of ValidateCountValue, 3 and 100 pass
    // while 2 and 101 fail.
    return SetVerdict(number >= minimum_ && number <= maximum_);
}

wxString IsPositiveIntegerValidator::GetMessage() const {
    return wxString::Format(_("Input must be an integer value in the range %d to %d"), minimum_,
                            maximum_);
}

bool ScaleValidator::Test(const SymExpression& value) {
    // The flag chooses the text in GetMessage, and one validator may test several values, so a
    // flag left from an earlier value would pick the wrong text.
    tooSmall_ = false;
    const SymScalar scalar = ValidatedScalar(value);
    if (!IsNumericScalar(scalar)) return SetVerdict(true);
    const double magnitude = std::fabs(scalar->NumericValue().GetValue());
    // Zero is kept out of the too-small case and passes. For example, 5e-7 and -5e-7 fail here,
    // 1e-6 passes, and 2e7 fails at the last test with the other message.
    if (magnitude > 0.0 && magnitude < kSmallest) {
        tooSmall_ = true;
        return SetVerdict(false);
    }
    // The negated comparison lets a NaN through; the lists that use this rule also hold
    // IsANumberValidator.
    return SetVerdict(!(magnitude > kLargest));
}

wxString ScaleValidator::GetMessage() const {
    if (tooSmall_) {
        // The %f format prints six decimals, just enough to show 1e-6; a smaller limit would print
        // as zero.
        return wxString::Format(_("Input must be greater than %f or less than -%f"), kSmallest,
                                kSmallest);
    }
    return wxString::Format(_("Input must be between -%.1e and %.1e."), kLargest, kLargest);
}

bool PositiveScaleValidator::Test(const SymExpression& value) {
    const SymScalar scalar = ValidatedScalar(value);
    if (!IsNumericScalar(scalar)) return SetVerdict(true);
    const double number = scalar->NumericValue().GetValue();
    // Unlike ScaleValidator this compares the signed number, so 0 and -5 fail, and a NaN fails too
    // because both comparisons must hold.
    return SetVerdict(number >= ScaleValidator::kSmallest && number <= ScaleValidator::kLargest);
}

wxString PositiveScaleValidator::GetMessage() const {
    return wxString::Format(_("Input must be between %f and %.1e."), ScaleValidator::kSmallest,
                            ScaleValidator::kLargest);
}

bool IsVectorValidator::Test(const SymExpression& value) {
    return SetVerdict(IsVectorOrPoint(value));
}

wxString IsVectorValidator::GetMessage() const { return _("Input must be a vector."); }

wxString IsCoordinateValidator::GetMessage() const { return _("Input must be a coordinate pair."); }

bool IsNotEquality::Test(const SymExpression& value) {
    const SymScalar scalar = ValidatedScalar(value);
    return SetVerdict(scalar.IsEmpty() || !scalar.IsTag(NodeTag::Equal));
}

wxString IsNotEquality::GetMessage() const { return _("Input cannot be an equation."); }

bool ConstraintContentsValidator::Test(const SymExpression& value) {
    // Without a document there are no result names to compare with, so the value passes.
    return SetVerdict(document_ == nullptr || !document_->UsesResultNames(value));
}

wxString ConstraintContentsValidator::GetMessage() const {
    return _("Constraints cannot contain measurement or expression names.");
}

bool IsLineEQValidator::Test(const SymExpression& value) {
    const ktItemLock<ktEquationConstraint> constraint(constraint_);
    // The rule refuses when it cannot check: the constraint may be gone, since only a weak
    // reference is held, or there may be no document or engine.
    if (!constraint || document_ == nullptr || document_->GetEngine() == nullptr) return SetVerdict(false);
    return SetVerdict(TestEquation(*document_->GetEngine(), constraint->GetForm(),
                                   GetItemCurveKind(constraint->GetParent(0)), value, message_));
}

bool IsLineEQValidator::TestEquation(constraint_engine& engine, int equationKind, int curveKind,
                                     const SymExpression& value, wxString& message) {
    if (equationKind != kImplicitEquation) {
        message = _("Input must be an implicit equation.");
        return false;
    }
    // No message is set here or for an unknown curve kind below; GetMessage then falls back to its
    // general text if none was stored.
    if (!value.IsScalar()) return false;
    const SymScalar equation = value.AsScalar();
    switch (curveKind) {
        case kCircleCurve:
            if (engine.IsCircleEquation(equation)) return true;
            message = _("Invalid equation for a circle.");
            return false;
        case kLineCurve:
            if (engine.IsLineEquation(equation)) return true;
            message = _("Invalid equation for a line.");
            return false;
        case kConicCurve:
            if (engine.IsEllipseEquation(equation)) return true;
            message = _("Invalid equation for a conic.");
            return false;
        default:
            return false;
    }
}

wxString IsLineEQValidator::GetMessage() const {
    return message_.empty() ? _("Invalid Equation.") : message_;
}

int ValidateAngleValue(ktDoc* document, const SymExpression& value, bool report) {
    IsScalarValidator scalar;
    IsANumberValidator number;
    ScaleValidator scale;
    ConstraintContentsValidator contents(document);
    IsNotEquality notEquation;
    // ScaleValidator looks at the magnitude, so zero and negative angles pass: -30 is accepted,
    // 2e7 is not.
    return ValidateWith(value, {&scalar, &number, &scale, &contents, &notEquation}, report);
}

int ValidateLengthValue(ktDoc* document, const SymExpression& value, bool report) {
    IsScalarValidator scalar;
    IsPositiveValidator positive;
    IsANumberValidator number;
    PositiveScaleValidator scale;
    ConstraintContentsValidator contents(document);
    IsNotEquality notEquation;
    // The sign rule runs before the range rule so that -5 is reported as not positive. Zero passes
    // the sign rule and is stopped by PositiveScaleValidator, being below 1e-6.
    return ValidateWith(value, {&scalar, &positive, &number, &scale, &contents, &notEquation}, report);
}

int ValidateScalarValue(ktDoc* document, const SymExpression& value, bool report) {
    IsScalarValidator scalar;
    IsANumberValidator number;
    ConstraintContentsValidator contents(document);
    IsNotEquality notEquation;
    // There is no range or sign rule in this list, so 0, -2 and 5e7 are all accepted.
    return ValidateWith(value, {&scalar, &number, &contents, &notEquation}, report);
}

int ValidateCoordinateValue(ktDoc* document, const SymExpression& value, bool report) {
    IsCoordinateValidator pair;
    ScaleValidator scale;
    IsANumberValidator number;
    ConstraintContentsValidator contents(document);
    IsNotEquality notEquation;
    // The range rule precedes the number rule here, the reverse of ValidateVectorCoefficientValue;
    // the order decides which message a component breaking both rules gets.
    return ValidatePairValue(value, pair, {&scale, &number, &contents, &notEquation}, report);
}

int ValidateVectorCoefficientValue(ktDoc* document, const SymExpression& value, bool report) {
    IsVectorValidator vector;
    IsANumberValidator number;
    ScaleValidator scale;
    ConstraintContentsValidator contents(document);
    IsNotEquality notEquation;
    return ValidatePairValue(value, vector, {&number, &scale, &contents, &notEquation}, report);
}

int ValidateCountValue(const SymExpression& value, bool report) {
    IsPositiveIntegerValidator count(3, 100);
    IsPositiveValidator positive;
    IsANumberValidator number;
    // The first rule already limits the value to a variable or an integer in range, so the later
    // rules matter only for a variable.
    return ValidateWith(value, {&count, &positive, &number}, report);
}

int ValidateEquationValue(ktDoc* document, const ktItemWeakRef& constraint,
                          const SymExpression& value, bool report) {
    IsLineEQValidator equation(document, constraint);
    ConstraintContentsValidator contents(document);
    // IsNotEquality is absent because an equation is what is wanted here, and IsLineEQValidator
    // refuses non-scalars itself.
    return ValidateWith(value, {&equation, &contents}, report);
}

}  // namespace qb
