// Division of polynomials with expression coefficients: long division, pseudo-
// division, the subresultant remainder sequence, contents and greatest common
// divisors, and the exact quotient of two expressions built on them.
//
// Every coefficient division is the exact quotient of expressions (ExactDivide),
// which for coefficients that are polynomials in another variable comes back here.
// The loops are guarded: a division step that cannot lower the degree (leading
// coefficients that do not divide exactly, a zero divisor) ends the division as
// inexact, and the remainder sequence is bounded by the degree it starts from.

#include <cstdint>
#include <optional>
#include <utility>

#include "engine/algebra/integer_polynomial.h"
#include "engine/algebra/integer_polynomial_reader.h"
#include "engine/algebra/polynomial_image_gcd.h"
#include "engine/algebra/polynomial.h"
#include "engine/algebra/polynomial_expansion.h"
#include "engine/algebra/polynomial_support.h"
#include "engine/expr/algebra_cancel.h"
#include "engine/expr/algebra_exception.h"
#include "engine/expr/nodes/rv_numeric.h"
#include "engine/expr/sym_scalar_comparison.h"

namespace qb {

using polynomial_support::Expanded;
using polynomial_support::IntegerOf;
using polynomial_support::Simplified;

SymScalar ExactDivide(const SymScalar& a, const SymScalar& b) {
    if (b->IsNumber()) return Simplified(a / b);
    const SymScalar x = a.CommonPolyVar(b);
    if (x.IsTag(NodeTag::Error)) return Simplified(a / b);
    const Polynomial dividend(a, x);
    const Polynomial divisor(b, x);
    bool inexact = false;
    const Polynomial quotient = dividend.Divide(divisor, inexact);
    return Expanded(quotient.ToSymScalar());
}

// --- Long division ------------------------------------------------------------------

Polynomial Polynomial::Divide(const Polynomial& divisor, bool& inexact) const {
    CheckAlgebraCancel();
    // Exact divisions (the gcd proving its divisor, the cancellation dividing by it)
    // of large multivariate polynomials run on packed monomials: long division on
    // expression coefficients expands and simplifies every partial remainder.
    const SymScalar scale = Simplified(scale_ / divisor.scale_);
    if (variable_.SameNode(divisor.variable_) ||
        AreCanonicallyEqual(variable_, divisor.variable_)) {
        if (std::optional<std::vector<CoefficientTerm>> terms =
                TryDividePolynomialsExactly(Terms(), divisor.Terms(), variable_)) {
            Polynomial quotient(variable_);
            for (const CoefficientTerm& term : *terms) {
                quotient.AppendTerm(term.coefficient, term.power);
            }
            quotient.scale_ = scale;
            inexact = false;
            return quotient;
        }
    }
    return DivideOnExpressions(divisor, inexact);
}

Polynomial Polynomial::DivideOnExpressions(const Polynomial& divisor, bool& inexact) const {
    Polynomial remainder = *this;
    remainder.Detach();
    Polynomial quotient(variable_);
    const SymScalar scale = Simplified(scale_ / divisor.scale_);
    inexact = false;
    while (!inexact && remainder.HasTerms()) remainder.DivisionStep(divisor, quotient, inexact);
    quotient.scale_ = scale;
    return quotient;
}

void Polynomial::DivisionStep(const Polynomial& divisor, Polynomial& quotient, bool& done) {
    CheckAlgebraCancel();
    const uint32_t a = Degree();
    const uint32_t b = divisor.Degree();
    if (a < b || !divisor.HasTerms()) {
        done = true;
        return;
    }
    const SymScalar q = ExactDivide(LeadingCoefficient(), divisor.LeadingCoefficient());
    quotient.AddTerm(q, a - b);
    Polynomial t = divisor.ShiftedCopy(static_cast<int32_t>(a - b));
    t.MultiplyAll(q);
    // Subtract cleans the remainder; a second Clean would change nothing.
    Subtract(t);
    // The leading term did not cancel: the leading coefficients do not divide exactly,
    // and repeating the step would never end.
    if (HasTerms() && Degree() >= a) done = true;
}

namespace {

// The last exact division by which the gcd proved its divisor on this thread (one
// entry, taken once): private copies of the dividend's and the divisor's terms and the
// raw quotient.
struct ExactDivisionRecord {
    std::optional<Polynomial> dividend;
    std::optional<Polynomial> divisor;
    std::optional<Polynomial> quotient;
};

thread_local ExactDivisionRecord tLastGcdDivision;

Polynomial PrivateCopy(const Polynomial& p) {
    Polynomial copy = p;
    copy.DetachInOrder();
    return copy;
}

void RememberGcdDivision(const Polynomial& dividend, const Polynomial& divisor,
                         const Polynomial& quotient) {
    tLastGcdDivision = ExactDivisionRecord{PrivateCopy(dividend), PrivateCopy(divisor),
                                           PrivateCopy(quotient)};
}

// The same variable and the same terms, power by power and coefficient by coefficient
// (the scales aside: the raw quotient does not read them).
bool HaveSameTerms(const Polynomial& a, const Polynomial& b) {
    if (!AreCanonicallyEqual(a.Variable(), b.Variable())) return false;
    const auto ta = a.Terms();
    const auto tb = b.Terms();
    if (ta.size() != tb.size()) return false;
    for (size_t i = 0; i < ta.size(); ++i) {
        if (ta[i].power != tb[i].power) return false;
    }
    for (size_t i = 0; i < ta.size(); ++i) {
        if (!AreCanonicallyEqual(ta[i].coefficient, tb[i].coefficient)) return false;
    }
    return true;
}

}  // namespace

Polynomial Polynomial::DivideRecallingGcd(const Polynomial& divisor, bool& inexact) const {
    ExactDivisionRecord record = std::move(tLastGcdDivision);
    tLastGcdDivision = ExactDivisionRecord{};
    if (!record.quotient || !HaveSameTerms(*this, *record.dividend) ||
        !HaveSameTerms(divisor, *record.divisor)) {
        return Divide(divisor, inexact);
    }
    // The raw quotient is the division's, in this polynomial's variable; the scale is set
    // as Divide sets it.
    inexact = false;
    Polynomial quotient(variable_);
    for (const CoefficientTerm& term : record.quotient->Terms()) {
        quotient.AppendTerm(term.coefficient, term.power);
    }
    quotient.scale_ = Simplified(scale_ / divisor.scale_);
    return quotient;
}

// --- Pseudo-division ------------------------------------------------------------------

Polynomial Polynomial::PseudoDivide(const Polynomial& divisor, Polynomial& remainder) const {
    remainder = *this;
    remainder.Detach();
    Polynomial quotient(variable_);
    const int64_t d = static_cast<int64_t>(Degree()) - static_cast<int64_t>(divisor.Degree());
    for (int64_t n = d; n >= 0; --n) {
        remainder.PseudoDivisionStep(divisor, quotient, static_cast<uint32_t>(n));
    }
    return quotient;
}

void Polynomial::PseudoDivisionStep(const Polynomial& divisor, Polynomial& quotient, uint32_t n) {
    CheckAlgebraCancel();
    const SymScalar lcB = divisor.LeadingCoefficient();
    SymScalar l = LeadingCoefficient();
    if (!HasTerms() || Degree() < divisor.Degree() + n) l = SymScalar(0);
    // The later steps multiply the quotient by lc B once each: n times in all.
    if (n != 0) {
        quotient.AddTerm(l * Pow(lcB, IntegerOf(n)), n);
    } else {
        quotient.AddTerm(l, 0);
    }
    Polynomial t = divisor.ShiftedCopy(static_cast<int32_t>(n));
    t.MultiplyAll(l);
    MultiplyAll(lcB);
    // Subtract cleans the remainder.
    Subtract(t);
}

// --- Subresultant remainder sequence ---------------------------------------------------

bool Polynomial::SubresultantStep(Polynomial& b, SymScalar& g, SymScalar& h) {
    CheckAlgebraCancel();
    const uint32_t d = Degree() - b.Degree();
    Polynomial r(variable_);
    PseudoDivide(b, r);
    if (!r.HasTerms()) return true;
    if (r.Degree() == 0) {
        // A non-zero constant remainder: the two are coprime.
        b = Polynomial(SymScalar(1), variable_);
        return true;
    }
    *this = b;
    r.DivideAllExact(Simplified(g * Pow(h, IntegerOf(d))));
    g = LeadingCoefficient();
    SymScalar t = Pow(g, IntegerOf(d));
    if (d == 0) {
        t = t * h;
    } else if (d >= 2) {
        h = Simplified(Pow(h, IntegerOf(d - 1)));
        t = ExactDivide(t, h);
    }
    h = t;
    b = std::move(r);
    Clean();
    b.Clean();
    return false;
}

// --- Content and greatest common divisor ----------------------------------------------

SymScalar Polynomial::MakePrimitive() {
    if (!HasTerms()) return SymScalar(0);
    const auto terms = Terms();
    SymScalar c = terms.front().coefficient;
    for (size_t i = 1; i < terms.size() && !c.IsOne(); ++i) {
        c = CommonFactor(c, terms[i].coefficient);
    }
    c = Simplified(c);
    // Coefficients that are all zero (an uncleaned zero polynomial) have no content to
    // divide by.
    if (!c.IsOne() && !c.IsZero()) {
        Clean();
        DivideAllExact(c);
        Clean();
    }
    return c;
}

namespace {

// The primitive gcd of two polynomials whose coefficients are integer polynomials,
// computed on integers: the unique primitive gcd up to its sign, given the sign the
// remainder sequence gives it (a leading coefficient that is not negative). Nothing
// when the coefficients are not integer polynomials, the heuristic does not settle,
// or the sign of the leading coefficient cannot be told either way (then the sign
// the remainder sequence happens to leave is the answer, and only it can give it).
std::optional<Polynomial> IntegerPrimitiveGcd(const Polynomial& a, const Polynomial& b) {
    IntegerPolynomialReader reader(a.Variable());
    if (!reader.CollectVariables(a) || !reader.CollectVariables(b)) return std::nullopt;
    const std::optional<IntegerPolynomial> ia = reader.Read(a);
    const std::optional<IntegerPolynomial> ib = reader.Read(b);
    if (!ia || !ib) return std::nullopt;
    std::optional<IntegerPolynomial> g = IntegerPolynomial::HeuristicGcd(*ia, *ib);
    if (!g || g->IsZero()) return std::nullopt;
    // Primitive over the inner variables: divided by the gcd of its coefficients.
    std::optional<IntegerPolynomial> content = g->LeadingCoefficient();
    for (const IntegerPolynomial& c : g->Coefficients()) {
        if (content->IsUnit()) break;
        if (!c.IsZero()) content = IntegerPolynomial::HeuristicGcd(*content, c);
        if (!content) return std::nullopt;
    }
    IntegerPolynomial contentOfLevel(g->Level());
    contentOfLevel.SetCoefficient(0, std::move(*content));
    const std::optional<IntegerPolynomial> primitive =
        IntegerPolynomial::DivideExact(*g, contentOfLevel);
    if (!primitive) return std::nullopt;
    Polynomial result = reader.Write(*primitive);
    if (!result.HasTerms()) return std::nullopt;
    const SymScalar lc = result.LeadingCoefficient();
    const bool negative = lc->IsNegative();
    const bool negationNegative = Simplified(-lc)->IsNegative();
    if (negative == negationNegative) return std::nullopt;
    if (negative) {
        result.MultiplyAll(SymScalar(-1));
        result.Clean();
    }
    return result;
}

// The primitive gcd where the images settle it (a has at least b's degree): most pairs
// share no factor, and the image gcd of degree 0 proves it in a few divisions where the
// remainder sequence would grow expression coefficients to the same end, 1; an image
// gcd of b's whole degree leaves b itself as the only candidate, which one exact
// division confirms. Nothing otherwise (the remainder sequence decides).
std::optional<Polynomial> GcdByImage(const Polynomial& a, const Polynomial& b) {
    const std::optional<uint32_t> degree = ImageGcdDegree(a, b);
    if (!degree) return std::nullopt;
    if (*degree == 0) {
        Polynomial one(a.Variable());
        one.AppendTerm(SymScalar(1), 0);
        return one;
    }
    if (*degree != b.Degree()) return std::nullopt;
    bool inexact = false;
    const Polynomial quotient = a.Divide(b, inexact);
    if (inexact) return std::nullopt;
    RememberGcdDivision(a, b, quotient);
    // b divides a: the gcd is b, primitive and with the sign the remainder sequence
    // gives its last remainder.
    Polynomial g = b;
    g.Detach();
    g.Clean();
    g.MakePrimitive();
    if (g.LeadingCoefficient()->IsNegative()) {
        g.MultiplyAll(SymScalar(-1));
        g.Clean();
    }
    return g;
}

}  // namespace

Polynomial Polynomial::PrimitiveGcd(const Polynomial& b) const {
    if (Degree() < b.Degree()) return b.PrimitiveGcd(*this);
    if (std::optional<Polynomial> g = GcdByImage(*this, b)) return std::move(*g);
    if (std::optional<Polynomial> g = IntegerPrimitiveGcd(*this, b)) return std::move(*g);
    return PrimitiveGcdByRemainders(b);
}

Polynomial Polynomial::PrimitiveGcdByRemainders(const Polynomial& b) const {
    if (Degree() < b.Degree()) return b.PrimitiveGcdByRemainders(*this);
    Polynomial a1 = *this;
    a1.Detach();
    Polynomial b1 = b;
    b1.Detach();
    b1.Clean();
    if (b1.HasTerms()) {
        SymScalar g(1);
        SymScalar h(1);
        // Each step lowers the degree of b1, so the sequence ends within its degree;
        // the bound only matters for a coefficient that is zero but not seen as such.
        const uint32_t maxSteps = b1.Degree() + 2;
        for (uint32_t step = 0; step < maxSteps; ++step) {
            if (a1.SubresultantStep(b1, g, h)) break;
        }
    } else {
        // gcd(a, 0) = a.
        b1 = std::move(a1);
        b1.Clean();
    }
    b1.MakePrimitive();
    if (b1.LeadingCoefficient()->IsNegative()) {
        b1.MultiplyAll(SymScalar(-1));
        b1.Clean();
    }
    return b1;
}

namespace {

// The gcd of polynomials whose coefficients are polynomials in further variables
// recurses through the contents (the expression gcd of coefficients comes back
// here); the depth is bounded so that a pathological expression gives an error
// rather than exhausting the stack.
constexpr int32_t kMaxGcdNesting = 64;
thread_local int32_t tGcdNesting = 0;

class GcdNestingGuard {
  public:
    GcdNestingGuard() {
        if (tGcdNesting >= kMaxGcdNesting) {
            throw AlgebraException("polynomial gcd nested more than 64 levels deep");
        }
        ++tGcdNesting;
    }
    ~GcdNestingGuard() { --tGcdNesting; }
    GcdNestingGuard(const GcdNestingGuard&) = delete;
    GcdNestingGuard& operator=(const GcdNestingGuard&) = delete;
};

}  // namespace

Polynomial Polynomial::Gcd(Polynomial b) {
    const GcdNestingGuard guard;
    // The copy taken by value would otherwise share the caller's list.
    b.Detach();
    // The side of lower degree is the one the primitive gcd tries as the divisor (this
    // one on a tie).
    const bool thisDivides = Degree() < b.Degree();
    Polynomial& divisor = thisDivides ? *this : b;
    Polynomial& dividend = thisDivides ? b : *this;
    const SymScalar divisorContent = divisor.MakePrimitive();
    TakeScale();
    b.TakeScale();
    if (divisorContent.IsOne() && dividend.HasTerms()) {
        // A divisor without content shares none with the dividend, so the gcd is the
        // primitive gcd of the divisor and the dividend as it is. Where the images settle
        // that, the dividend's content (a gcd of all its coefficients, on a large
        // dividend as costly as the rest) is never needed.
        if (std::optional<Polynomial> g = GcdByImage(dividend, divisor)) {
            g->MultiplyAll(SymScalar(1));
            g->Clean();
            return std::move(*g);
        }
    }
    const SymScalar dividendContent = dividend.MakePrimitive();
    const SymScalar& contentA = thisDivides ? divisorContent : dividendContent;
    const SymScalar& contentB = thisDivides ? dividendContent : divisorContent;
    Polynomial g = PrimitiveGcd(b);
    // A zero polynomial's content is 0; gcd(0, c) = c.
    SymScalar c(nullptr);
    if (contentA.IsZero()) {
        c = contentB;
    } else if (contentB.IsZero()) {
        c = contentA;
    } else {
        c = CommonFactor(contentA, contentB);
    }
    g.MultiplyAll(c);
    g.Clean();
    return g;
}

}  // namespace qb
