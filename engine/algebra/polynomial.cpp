// Coefficient lists, polynomials in one variable built from expressions, their
// arithmetic and low-degree roots, and polynomials in two variables.

#include "engine/algebra/polynomial.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

#include "engine/algebra/polynomial_support.h"
#include "engine/algebra/term_decomposer.h"
#include "engine/expr/canonical_comparison.h"
#include "engine/expr/nodes/rv_numeric.h"
#include "engine/expr/sym_scalar_comparison.h"
#include "engine/numeric/big_integer.h"

namespace qb {

using polynomial_support::Canonical;
using polynomial_support::Expanded;
using polynomial_support::IntegerOf;
using polynomial_support::Simplified;

// --- CoefficientListIterator --------------------------------------------------------

const CoefficientTerm* CoefficientListIterator::Next() noexcept {
    // The position is an index, so it survives growth of the vector, but a returned pointer does
    // not survive an insertion. The iterator does not own the list, which must outlive it.
    const auto& terms = list_->Terms();
    return next_ < terms.size() ? &terms[next_++] : nullptr;
}

const CoefficientTerm* CoefficientListIterator::First() noexcept {
    if (next_ > list_->Terms().size()) return nullptr;
    next_ = 0;
    return Next();
}

// --- SCoefficientList ---------------------------------------------------------------

SCoefficientList::SCoefficientList() : list_(std::make_shared<CoefficientList>()) {}

// The list must not be null, because the term methods dereference it unchecked.
SCoefficientList::SCoefficientList(std::shared_ptr<CoefficientList> list) noexcept
    : list_(std::move(list)) {}

// Handles that shared the old list keep it unchanged. Merging can leave a zero coefficient, which
// stays until Clean.
void SCoefficientList::Detach() {
    SCoefficientList copy;
    for (const CoefficientTerm& term : list_->Terms()) copy.AddTerm(term.coefficient, term.power);
    list_ = std::move(copy.list_);
}

// Copies the vector whole, so equal powers stay separate terms, unlike in Detach.
void SCoefficientList::DetachInOrder() {
    auto copy = std::make_shared<CoefficientList>();
    copy->Terms() = list_->Terms();
    list_ = std::move(copy);
}

// The binary search needs powers already in descending order. With powers 5, 3, 1, adding power 2
// inserts before 1, while adding power 3 merges into the existing term. Every handle that shares
// the list sees the change.
void SCoefficientList::AddTerm(const SymScalar& coefficient, uint32_t power) {
    auto& terms = list_->Terms();
    // The first term whose power is not above the new one.
    auto at = std::lower_bound(terms.begin(), terms.end(), power,
                               [](const CoefficientTerm& t, uint32_t p) { return t.power > p; });
    if (at != terms.end() && at->power == power) {
        at->coefficient = at->coefficient + coefficient;
    } else {
        terms.insert(at, CoefficientTerm{power, coefficient});
    }
}

// The caller must append in descending order if AddTerm, RawCoefficient, Degree or LowestPower are
// used afterwards, since they rely on it.
void SCoefficientList::AppendTerm(const SymScalar& coefficient, uint32_t power) {
    list_->Terms().push_back(CoefficientTerm{power, coefficient});
}

SymScalar SCoefficientList::RawCoefficient(uint32_t k) const {
    for (const CoefficientTerm& term : list_->Terms()) {
        if (term.power == k) return term.coefficient;
        // Descending order makes this a proof of absence: with powers 5 and 2, a search for 3 ends
        // at 2.
        if (term.power < k) break;
    }
    return SymScalar(0);
}

// An empty list and a constant both give 0; HasTerms tells them apart. A zero coefficient left at
// the front still counts, so Clean must run first where cancellation is possible.
uint32_t SCoefficientList::Degree() const noexcept {
    return HasTerms() ? list_->Terms().front().power : 0;
}

SymScalar SCoefficientList::LeadingCoefficient() const {
    return HasTerms() ? list_->Terms().front().coefficient : SymScalar(0);
}

uint32_t SCoefficientList::LowestPower() const noexcept {
    return HasTerms() ? list_->Terms().back().power : 0;
}

void SCoefficientList::ShiftPowers(int32_t a) {
    for (CoefficientTerm& term : list_->Terms()) {
        // The sum is formed in signed 64 bits so that a negative shift works. A negative result
        // would wrap to a huge power: power 1 shifted by -2 becomes 4294967295.
        term.power = static_cast<uint32_t>(static_cast<int64_t>(term.power) + a);
    }
}

// With a divisor that does not fit, truncation could make powers equal: 5 and 4 divided by 2 both
// give 2, which breaks the strict order.
void SCoefficientList::DividePowers(uint32_t a) {
    for (CoefficientTerm& term : list_->Terms()) term.power /= a;
}

// For powers 6, 4, 0 the result starts at 6, drops to 2 at the second term, and the constant term
// is passed over.
uint32_t SCoefficientList::PowerGcd() const {
    const auto& terms = list_->Terms();
    if (terms.empty()) return 0;
    uint32_t g = terms.front().power;
    if (g <= 1) return g;
    for (const CoefficientTerm& term : terms) {
        if (term.power == 0) continue;
        g = std::gcd(g, term.power);
        if (g == 1) return 1;
    }
    return g;
}

// s must not refer to a coefficient of this same list, because the loop would change it on the
// way. Zero products stay in the list until Clean.
void SCoefficientList::MultiplyAll(const SymScalar& s) {
    for (CoefficientTerm& term : list_->Terms()) term.coefficient = term.coefficient * s;
}

void SCoefficientList::DivideAllExact(const SymScalar& s) {
    for (CoefficientTerm& term : list_->Terms()) {
        term.coefficient = ExactDivide(term.coefficient, s);
    }
}

void SCoefficientList::Clean() {
    auto& terms = list_->Terms();
    for (CoefficientTerm& term : terms) {
        // A number is its own canonical, simplified and expanded form.
        if (term.coefficient->IsNumber()) continue;
        term.coefficient = Expanded(Simplified(Canonical(term.coefficient)));
    }
    // Removal comes last because a coefficient may turn out to be zero only after expansion. It
    // also keeps Degree and LeadingCoefficient from reading a cancelled term.
    std::erase_if(terms, [](const CoefficientTerm& t) { return t.coefficient.IsZero(); });
}

// 5x^2 + 3x minus 5x^2 + x first merges to 0x^2 + 2x; Clean then drops the zero, and the degree
// falls to 1. The list changes in place, so a shared one must be detached first.
void SCoefficientList::Subtract(const SCoefficientList& other) {
    // Copied first: the other list may be this one.
    const std::vector<CoefficientTerm> subtrahend = other.list_->Terms();
    for (const CoefficientTerm& term : subtrahend) AddTerm(-term.coefficient, term.power);
    Clean();
}

// --- Polynomial: construction and evaluation ----------------------------------------

Polynomial::Polynomial(const SymScalar& variable) : variable_(variable), scale_(1) {}

// For x^2/2 + x/3 the lcm is 6, so the list holds 3x^2 + 2x and the scale is 1/6.
Polynomial::Polynomial(const SymScalar& expression, const SymScalar& variable)
    : variable_(variable), scale_(1) {
    SymScalar e = Expanded(Canonical(expression));
    const BigInteger lcm = e->DenominatorLcm();
    if (!(lcm == BigInteger(int32_t{1}))) {
        // Expanding again spreads the factor over the sum before the terms are collected.
        e = Expanded(Simplified(e * IntegerOf(lcm)));
        scale_ = SymScalar(new RVRational(BigInteger(int32_t{1}), lcm));
    }
    e.CopyStructure();
    const SymScalar collected = e.MutableNode().CollectWithRespectTo(variable_);

    const CollectDecomposer decomposer(variable_);
    // Products are put in the decomposer's order before being split into coefficient and power.
    // AddTerm then orders the terms and merges equal powers, so the order of the collected sum
    // does not matter.
    const auto addTerm = [&](SymScalar term) {
        if (term.IsTag(NodeTag::Product)) {
            term.CopyStructure();
            term.MutableNode().SortOperands(decomposer.Comparison());
        }
        uint16_t power = 0;
        const SymScalar coefficient = decomposer.DecomposeTerm(term, power);
        AddTerm(coefficient, power);
    };
    if (collected.IsTag(NodeTag::Sum)) {
        for (int32_t i = 0; const SymScalar* term = collected->OperandAt(i); ++i) addTerm(*term);
    } else {
        addTerm(collected);
    }
}

SymScalar Polynomial::Coefficient(uint32_t k) const {
    const SymScalar raw = RawCoefficient(k);
    return scale_.IsOne() ? raw : Expanded(raw * scale_);
}

// Afterwards the polynomial stands for its raw sum alone, so the caller has to keep the returned
// factor.
SymScalar Polynomial::TakeScale() { return std::exchange(scale_, SymScalar(1)); }

// Powers 0 and 1 avoid Pow, so at value 0 the constant term never involves 0^0.
SymScalar Polynomial::EvaluateRaw(const SymScalar& value) const {
    SymScalar sum(0);
    for (const CoefficientTerm& term : Terms()) {
        if (term.power == 0) {
            sum = sum + term.coefficient;
        } else if (term.power == 1) {
            sum = sum + term.coefficient * value;
        } else {
            sum = sum + term.coefficient * Pow(value, IntegerOf(term.power));
        }
    }
    return sum;
}

// With raw terms 3x^2 + 2x and scale 1/6, the value 2 gives 16 and then 8/3.
SymScalar Polynomial::Evaluate(const SymScalar& value) const {
    SymScalar result = EvaluateRaw(value);
    if (!scale_.IsOne()) result = Expanded(result * scale_);
    return Simplified(result);
}

// --- Polynomial: copies and arithmetic ----------------------------------------------

Polynomial Polynomial::ShiftedCopy(int32_t a) const {
    Polynomial copy = *this;
    // The copy still shares its list here; without Detach the shift would change this polynomial
    // too.
    copy.Detach();
    copy.ShiftPowers(a);
    return copy;
}

// With g = 2, x^6 + x^4 + 1 becomes y^3 + y^2 + 1, where y stands for x^2, although the copy keeps
// the old variable.
Polynomial Polynomial::DeflatedCopy(uint32_t g) const {
    Polynomial copy = *this;
    copy.Detach();
    copy.DividePowers(g);
    return copy;
}

Polynomial Polynomial::LowestPowerStripped() const {
    const uint32_t p = LowestPower();
    if (p > 0) return ShiftedCopy(-static_cast<int32_t>(p));
    // This result shares its list with the original, so detach it before any change in place.
    return *this;
}

// Scales 1/6 and 1/4 have the lcm 12, so the lists are multiplied by 2 and 3 and 1/12 is returned.
// Only denominators are read, so both scales must have numerator 1. Neither scale_ is updated; the
// caller sets it. The two must not share a list, or both factors would hit the same terms.
SymScalar Polynomial::CommonScale(Polynomial& other) {
    const BigInteger l1 = scale_->DenominatorLcm();
    const BigInteger l2 = other.scale_->DenominatorLcm();
    const BigInteger l = BigInteger::Lcm(l1, l2);
    const BigInteger one(int32_t{1});
    BigInteger f1;
    BigInteger f2;
    BigInteger remainder;
    BigInteger::DivideWithRemainder(l, l1, f1, remainder);
    BigInteger::DivideWithRemainder(l, l2, f2, remainder);
    if (!(f1 == one)) MultiplyAll(IntegerOf(f1));
    if (!(f2 == one)) other.MultiplyAll(IntegerOf(f2));
    if (l == one) return SymScalar(1);
    return SymScalar(new RVRational(one, l));
}

// Both copies are detached because CommonScale multiplies either list in place. The result takes
// its variable from a, so b must be in the same one.
Polynomial Polynomial::Difference(const Polynomial& a, const Polynomial& b) {
    Polynomial left = a;
    left.Detach();
    Polynomial right = b;
    right.Detach();
    const SymScalar scale = left.CommonScale(right);
    left.Subtract(right);
    left.scale_ = scale;
    return left;
}

// (x + 1)(x - 1) adds -x and then x to the same term, and Clean removes the zero that results. An
// empty operand gives an empty product.
Polynomial Polynomial::Product(const Polynomial& a, const Polynomial& b) {
    Polynomial result(a.variable_);
    for (const CoefficientTerm& s : a.Terms()) {
        for (const CoefficientTerm& t : b.Terms()) {
            result.AddTerm(s.coefficient * t.coefficient, s.power + t.power);
        }
    }
    result.Clean();
    if (a.scale_.IsOne()) {
        result.scale_ = b.scale_;
    } else if (b.scale_.IsOne()) {
        result.scale_ = a.scale_;
    } else {
        result.scale_ = Simplified(a.scale_ * b.scale_);
    }
    return result;
}

// --- Polynomial: roots ----------------------------------------------------------------

void Polynomial::LinearRoot(SymScalarList& out) const {
    // Needs a non-zero coefficient of x, since it is the divisor.
    out.Append(-RawCoefficient(0) / RawCoefficient(1));
}

// 2x^2 - 3x + 1 has the discriminant 9 - 8 = 1, giving (3 + 1)/4 = 1 first and then (3 - 1)/4 =
// 1/2. A double root is appended twice.
void Polynomial::QuadraticRoots(SymScalarList& out) const {
    const SymScalar a = RawCoefficient(2);
    const SymScalar b = RawCoefficient(1);
    const SymScalar c = RawCoefficient(0);
    const SymScalar g = Sqrt(b * b - (SymScalar(4) * a) * c);
    out.Append((-b + g) / (SymScalar(2) * a));
    out.Append((-b - g) / (SymScalar(2) * a));
}

bool Polynomial::SolveLowDegree(SymScalarList& out) const {
    switch (Degree()) {
        case 1:
            LinearRoot(out);
            return true;
        case 2:
            QuadraticRoots(out);
            return true;
        default:
            return false;
    }
}

// x^4 - 5x^2 + 4 has g = 2 and deflates to y^2 - 5y + 4 with roots 4 and 1, so 2, -2, 1, -1 are
// appended. An odd g gives one root for each y: x^3 - 8 gives only 2. Constants and the empty
// polynomial return false.
bool Polynomial::Roots(SymScalarList& out) const {
    const uint32_t g = PowerGcd();
    if (g < 2) return SolveLowDegree(out);
    // A separate list keeps the deflated roots out of the caller's result.
    SymScalarList deflatedRoots;
    if (!DeflatedCopy(g).SolveLowDegree(deflatedRoots)) return false;
    const SymScalar exponent = SymScalar(1) / IntegerOf(g);
    SymScalarListIterator it(deflatedRoots);
    for (SymScalar* r = it.First(); r != nullptr; r = it.Next()) {
        const SymScalar root = Pow(*r, exponent);
        out.Append(root);
        if (g % 2 == 0) out.Append(-root);
    }
    return true;
}

// --- BivariatePolynomial ------------------------------------------------------------

BivariatePolynomial::BivariatePolynomial(const SymScalar& expression, const SymScalar& x,
                                         const SymScalar& y)
    : x_(x), y_(y) {
    // The outer split leaves coefficients that may contain y, and the inner one splits those: x*y
    // + y^2 gives the pairs (1, 1) and (0, 2), stored under indices 4 and 5.
    const Polynomial p(expression, x);
    for (const CoefficientTerm& outer : p.Terms()) {
        const Polynomial q(outer.coefficient, y);
        for (const CoefficientTerm& inner : q.Terms()) {
            AddTerm(inner.coefficient, PairIndex(outer.power, inner.power));
        }
    }
}

// Pairs are numbered along the diagonals n = i + j, after the n(n+1)/2 pairs of the smaller
// diagonals: (2, 1) has n = 3 and index 1 + 6 = 7.
uint32_t BivariatePolynomial::PairIndex(uint32_t i, uint32_t j) noexcept {
    const uint32_t n = i + j;
    return j + n * (n + 1) / 2;
}

// Index 7 gives a root estimate of about 3.27, so n = 3, j = 7 - 6 = 1 and i = 2. The correction
// guards against rounding in the square root.
void BivariatePolynomial::SplitIndex(uint32_t index, uint32_t& i, uint32_t& j) noexcept {
    // The largest n with n(n+1)/2 <= index, found from the square root and corrected.
    uint32_t n = static_cast<uint32_t>((std::sqrt(8.0 * index + 1.0) - 1.0) / 2.0);
    while (n * (n + 1) / 2 > index) --n;
    while ((n + 1) * (n + 2) / 2 <= index) ++n;
    j = index - n * (n + 1) / 2;
    i = n - j;
}

SymScalar BivariatePolynomial::Evaluate(const SymScalar& xValue, const SymScalar& yValue) const {
    SymScalar sum(0);
    for (const CoefficientTerm& term : Terms()) {
        uint32_t i = 0;
        uint32_t j = 0;
        // The stored power is a pair index, so it must be split before use; the inherited Degree
        // likewise returns an index, not an exponent.
        SplitIndex(term.power, i, j);
        SymScalar e = term.coefficient;
        if (i == 1) {
            e = e * xValue;
        } else if (i > 1) {
            e = e * Pow(xValue, IntegerOf(i));
        }
        if (j == 1) {
            e = e * yValue;
        } else if (j > 1) {
            e = e * Pow(yValue, IntegerOf(j));
        }
        sum = sum + e;
    }
    return Simplified(sum);
}

// --- Tests on expressions ---------------------------------------------------------

bool IsPolynomialIn(const SymScalar& expression, const SymScalar& variable, int16_t degree) {
    // A constant has no variable and x*y has two, so both are rejected before the degree is
    // tested. The count of one also ensures that First has an element to give.
    OrderedSymScalarList variables;
    expression.VarList(variables);
    if (variables.Count() != 1) return false;
    HBListIterator<SymScalar> it(variables);
    return AreCanonicallyEqual(*it.First(), variable) && expression.HasDegreeIn(variable, degree);
}

}  // namespace qb
