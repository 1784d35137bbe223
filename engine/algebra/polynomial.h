#pragma once

// Sparse polynomials whose coefficients are expressions.
//
// A coefficient list holds terms (power, coefficient) with the powers strictly
// descending from the first term to the last when built with AddTerm. Lists are
// shared between handles (SCoefficientList) and copied only by detaching, so a
// polynomial that is copied costs one counted handle; the routines that return new
// polynomials detach their working copies first, while the term operations act on
// the list in place and are applied only to lists the caller owns.
//
// A Polynomial adds the variable (any expression: a variable, or a kernel such as
// sin x) and a scale: the value is scale * sum(coefficient * variable^power). Built
// from an expression, the rational numbers are cleared first (the least common
// multiple L of their denominators is multiplied in) and the scale becomes 1/L, so
// the coefficients are as integral as possible. Operations named Raw ignore the
// scale.
//
// Powers are 32-bit (the collection itself stops at exponents that fit one 16-bit
// digit); the pair index of BivariatePolynomial is 32-bit as well, so exponent pairs
// up to i + j of about 92000 have their own index.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/expr/sym_scalar.h"
#include "engine/expr/sym_scalar_list.h"

namespace qb {

// One entry of a coefficient list.
struct CoefficientTerm {
    uint32_t power;
    SymScalar coefficient;
};

// The shared body of coefficient lists: the terms, first (highest power) to last.
class CoefficientList {
  public:
    std::vector<CoefficientTerm>& Terms() noexcept { return terms_; }
    const std::vector<CoefficientTerm>& Terms() const noexcept { return terms_; }

  private:
    std::vector<CoefficientTerm> terms_;
};

// Walks a coefficient list from its first term: a fresh iterator's Next gives the
// first term, then the following ones, then null; First restarts at the head.
class CoefficientListIterator {
  public:
    explicit CoefficientListIterator(const CoefficientList& list) noexcept : list_(&list) {}
    const CoefficientTerm* Next() noexcept;
    const CoefficientTerm* First() noexcept;

  private:
    const CoefficientList* list_;
    size_t next_ = 0;
};

// The counted handle of a coefficient list, with the operations on its terms.
class SCoefficientList {
  public:
    // A new empty list of its own.
    SCoefficientList();
    // Shares the given list.
    explicit SCoefficientList(std::shared_ptr<CoefficientList> list) noexcept;
    virtual ~SCoefficientList() = default;
    SCoefficientList(const SCoefficientList&) = default;
    SCoefficientList& operator=(const SCoefficientList&) = default;
    SCoefficientList(SCoefficientList&&) noexcept = default;
    SCoefficientList& operator=(SCoefficientList&&) noexcept = default;

    // The number of handles that share the list (1 when it is private).
    long ShareCount() const noexcept { return list_.use_count(); }
    bool SharesListWith(const SCoefficientList& other) const noexcept {
        return list_ == other.list_;
    }
    const std::shared_ptr<CoefficientList>& List() const noexcept { return list_; }
    // This handle takes the other's list (shared).
    void TakeList(const SCoefficientList& other) { list_ = other.list_; }

    // A private list with a copy of every term inserted with AddTerm (descending
    // order, equal powers merged), or appended in the present order.
    void Detach();
    void DetachInOrder();

    std::span<const CoefficientTerm> Terms() const noexcept { return list_->Terms(); }
    bool HasTerms() const noexcept { return !list_->Terms().empty(); }
    size_t TermCount() const noexcept { return list_->Terms().size(); }

    // --- Term operations (in place, no detaching) ----------------------------------
    // Inserts before the first term of smaller power, adds to a term of the same
    // power, or appends at the tail.
    void AddTerm(const SymScalar& coefficient, uint32_t power);
    // Appends at the tail, no ordering.
    void AppendTerm(const SymScalar& coefficient, uint32_t power);
    // A copy of the coefficient of power k; integer 0 when absent.
    SymScalar RawCoefficient(uint32_t k) const;
    // The first term's power (0 for an empty list) and coefficient (integer 0).
    uint32_t Degree() const noexcept;
    SymScalar LeadingCoefficient() const;
    // The last term's power (0 for an empty list).
    uint32_t LowestPower() const noexcept;
    // Adds a to every power; the caller keeps the powers non-negative.
    void ShiftPowers(int32_t a);
    // Divides every power by a (a divisor of every power).
    void DividePowers(uint32_t a);
    // The greatest common divisor of the non-zero powers; 0 for an empty list, the
    // first power itself when it is 0 or 1.
    uint32_t PowerGcd() const;
    // Every coefficient times s, or exactly divided by s (ExactDivide).
    void MultiplyAll(const SymScalar& s);
    void DivideAllExact(const SymScalar& s);
    // Every coefficient canonicalized, simplified and expanded; exact zeros removed.
    void Clean();
    // AddTerm(-coefficient, power) for every term of the other list, then Clean.
    void Subtract(const SCoefficientList& other);

  private:
    std::shared_ptr<CoefficientList> list_;
};

class Polynomial : public SCoefficientList {
  public:
    // The polynomial of the expression in the variable (expanded, rationals cleared,
    // collected). Throws AlgebraException when the expansion is too large.
    Polynomial(const SymScalar& expression, const SymScalar& variable);
    // The empty polynomial, scale 1.
    explicit Polynomial(const SymScalar& variable);
    Polynomial(const Polynomial&) = default;
    Polynomial& operator=(const Polynomial&) = default;
    Polynomial(Polynomial&&) noexcept = default;
    Polynomial& operator=(Polynomial&&) noexcept = default;
    ~Polynomial() override = default;

    const SymScalar& Variable() const noexcept { return variable_; }
    const SymScalar& Scale() const noexcept { return scale_; }
    void SetScale(const SymScalar& scale) { scale_ = scale; }

    // RawCoefficient(k), multiplied by the scale (expanded) when that is not 1.
    SymScalar Coefficient(uint32_t k) const;
    // Returns the scale and sets it to 1.
    SymScalar TakeScale();

    // The raw sum at the value, in list order; integer 0 for an empty list.
    SymScalar EvaluateRaw(const SymScalar& value) const;
    // EvaluateRaw times the scale (expanded when the scale is not 1), simplified.
    SymScalar Evaluate(const SymScalar& value) const;
    // The expression the polynomial stands for.
    SymScalar ToSymScalar() const { return Evaluate(variable_); }

    // Detached copies: times variable^a (a may be negative); in variable^g; with the
    // lowest power divided out (a plain copy when it is 0 or the list is empty).
    Polynomial ShiftedCopy(int32_t a) const;
    Polynomial DeflatedCopy(uint32_t g) const;
    Polynomial LowestPowerStripped() const;

    // Brings this polynomial and the other (scales 1/L1 and 1/L2) to the common
    // scale 1/lcm(L1, L2) by multiplying their coefficients by integers; returns
    // that scale. Both lists change in place.
    SymScalar CommonScale(Polynomial& other);
    static Polynomial Difference(const Polynomial& a, const Polynomial& b);
    static Polynomial Product(const Polynomial& a, const Polynomial& b);

    // Roots from the raw coefficients (the scale is a common factor).
    void LinearRoot(SymScalarList& out) const;
    void QuadraticRoots(SymScalarList& out) const;
    // Degree 1 or 2: the roots, true; otherwise nothing, false.
    bool SolveLowDegree(SymScalarList& out) const;
    // The real roots of a polynomial of degree at most 2 in a power of the variable;
    // false (out unchanged) when the degree is too high.
    bool Roots(SymScalarList& out) const;

    // --- Division, content and greatest common divisor --------------------------------
    // Long division by the divisor: the quotient; inexact is set when a non-zero
    // remainder is left (dropped), and also when a step cannot lower the degree (the
    // leading coefficients do not divide exactly, or the divisor is zero).
    Polynomial Divide(const Polynomial& divisor, bool& inexact) const;
    // Divide by long division on the expression coefficients, step by step.
    Polynomial DivideOnExpressions(const Polynomial& divisor, bool& inexact) const;
    // Divide, taking the quotient of the last exact division the gcd made on this thread
    // when this polynomial and the divisor have that division's terms and variable: the
    // gcd proves a divisor by dividing, and its caller then divides by the gcd again.
    Polynomial DivideRecallingGcd(const Polynomial& divisor, bool& inexact) const;
    // One step of long division on this remainder.
    void DivisionStep(const Polynomial& divisor, Polynomial& quotient, bool& done);
    // Pseudo-division: lc(divisor)^(d+1) * this = quotient * divisor + remainder on the
    // raw coefficients, d the degree difference.
    Polynomial PseudoDivide(const Polynomial& divisor, Polynomial& remainder) const;
    // One step of pseudo-division on this remainder.
    void PseudoDivisionStep(const Polynomial& divisor, Polynomial& quotient, uint32_t n);
    // One step of the subresultant remainder sequence with this polynomial as A (of
    // degree not below b's); true when the sequence has ended, b then holding the
    // last non-zero remainder (or 1 for coprime polynomials).
    bool SubresultantStep(Polynomial& b, SymScalar& g, SymScalar& h);
    // Divides the coefficients by their greatest common divisor (in place) and
    // returns it; integer 0 for an empty polynomial.
    SymScalar MakePrimitive();
    // The primitive greatest common divisor with a non-negative leading coefficient.
    // Coefficients that are integer polynomials are worked on as integers
    // (integer_polynomial.h); the answer is the one of PrimitiveGcdByRemainders.
    Polynomial PrimitiveGcd(const Polynomial& b) const;
    // The same by the subresultant remainder sequence on the expression coefficients.
    Polynomial PrimitiveGcdByRemainders(const Polynomial& b) const;
    // The greatest common divisor including the content. Takes the scales of this
    // polynomial and b and makes the one of lower degree primitive in place, and the
    // other too unless the images settle the gcd without its content.
    Polynomial Gcd(Polynomial b);

  private:
    SymScalar variable_;
    SymScalar scale_;
};

// A polynomial in two variables; a term's power is the Cantor pair index of the
// exponents (i of x, j of y). Built from raw coefficients, so it stands for the
// expression times the lcm of its rational denominators (see Polynomial).
class BivariatePolynomial : public SCoefficientList {
  public:
    BivariatePolynomial(const SymScalar& expression, const SymScalar& x, const SymScalar& y);
    ~BivariatePolynomial() override = default;

    static uint32_t PairIndex(uint32_t i, uint32_t j) noexcept;
    static void SplitIndex(uint32_t index, uint32_t& i, uint32_t& j) noexcept;

    SymScalar Evaluate(const SymScalar& xValue, const SymScalar& yValue) const;
    SymScalar ToSymScalar() const { return Evaluate(x_, y_); }

  private:
    SymScalar x_;
    SymScalar y_;
};

// The quotient of a by b: for a number b the simplified quotient; otherwise through
// the polynomials of both in their first common polynomial variable (the remainder
// is dropped); with no common variable, the simplified quotient.
SymScalar ExactDivide(const SymScalar& a, const SymScalar& b);

// The expression is a polynomial of exactly the given degree in the variable, which is
// its only variable (so the coefficients of its Polynomial are constants).
bool IsPolynomialIn(const SymScalar& expression, const SymScalar& variable, int16_t degree);

}  // namespace qb
