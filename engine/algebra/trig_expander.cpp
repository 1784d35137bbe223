/*
 * Expands sines and cosines by mutual recursion driven from the argument. The visitor hands an
 * expander to the argument's Decompose, and the callback the argument picks decides how far the
 * rewrite goes. Pair asks for both the sine and the cosine of each part, so each kind of expander
 * creates the other through ExpandedSin and ExpandedCos. Multiple and Single build plain nodes and
 * so end the recursion. The expanders share no state; the degree flag is handed from one to the
 * next.
 */
#include "engine/algebra/trig_expander.h"

#include <string>

#include "engine/algebra/trig_node_support.h"
#include "engine/expr/algebra_exception.h"

namespace qb {

namespace {

SymScalar I(int32_t n) { return SymScalar(n); }

SymScalar P(const SymScalar& x, int32_t n) { return Pow(x, SymScalar(n)); }

// The number of terms of an angle, counted through nested sums (an argument that was
// not flattened splits as far). Stops counting once above the limit.
int32_t AngleTerms(const SymScalar& x) {
    // A part that is not a sum counts as one term, so a + (b + c) gives 1 + 2 = 3. Because the
    // loop stops early, a result above the limit is a lower bound.
    if (!x.IsTag(NodeTag::Sum)) return 1;
    int32_t terms = 0;
    for (int32_t i = 0; i < x->OperandCount() && terms <= TrigExpander::kMaxAngleSumTerms; ++i) {
        terms += AngleTerms(*x->OperandAt(i));
    }
    return terms;
}

}  // namespace

// --- TrigExpander -----------------------------------------------------------------------

SymScalar TrigExpander::SinOf(const SymScalar& u) const { return Sin(u, degrees_); }

SymScalar TrigExpander::CosOf(const SymScalar& u) const { return Cos(u, degrees_); }

void TrigExpander::CheckAngleSumSize(const SymScalar& rest, const SymScalar& last) {
    // Pair runs this before it expands either part, so an oversized sum fails before a product is
    // built. Fifteen flat terms arrive as 14 + 1 and pass; sixteen arrive as 15 + 1 and throw.
    const int32_t terms = AngleTerms(rest) + AngleTerms(last);
    if (terms > kMaxAngleSumTerms) {
        throw AlgebraException("trigonometric expansion of a sum of " + std::to_string(terms) +
                               " angles is too large");
    }
}

SymScalar TrigExpander::ExpandedSin(const SymScalar& u) const {
    SinTrigExpander expander(degrees_);
    return u->Decompose(expander);
}

SymScalar TrigExpander::ExpandedCos(const SymScalar& u) const {
    CosTrigExpander expander(degrees_);
    return u->Decompose(expander);
}

// --- SinTrigExpander --------------------------------------------------------------------

SymScalar SinTrigExpander::Multiple(const SymScalar& u, int16_t n) {
    // sin(-n u) = sin(n (-u)); the nodes never pass a negative count.
    if (n < 0) return Multiple(-u, static_cast<int16_t>(-n));
    if (n == 0) return I(0);
    const SymScalar s = SinOf(u);
    if (n == 1) return s;
    const SymScalar c = CosOf(u);
    switch (n) {
        case 2:
            return (I(2) * s) * c;
        case 3:
            // With s = 1/2 (30 degrees) this is 3/2 - 4/8 = 1, the sine of 90 degrees. Odd
            // multiples need powers of s alone; even ones keep one factor s beside powers of c.
            return I(3) * s - I(4) * P(s, 3);
        case 4:
            return (I(8) * P(c, 3)) * s - (I(4) * c) * s;
        case 5:
            return (I(5) * s - I(20) * P(s, 3)) + I(16) * P(s, 5);
        case 6:
            return ((I(32) * P(c, 5)) * s - (I(32) * P(c, 3)) * s) + (I(6) * c) * s;
        default:
            return SinOf(u * I(n));
    }
}

SymScalar SinTrigExpander::Pair(const SymScalar& a, const SymScalar& b) {
    CheckAngleSumSize(a, b);
    return ExpandedSin(a) * ExpandedCos(b) + ExpandedCos(a) * ExpandedSin(b);
}

SymScalar SinTrigExpander::Single(const SymScalar& u) { return SinOf(u); }

// --- CosTrigExpander --------------------------------------------------------------------

SymScalar CosTrigExpander::Multiple(const SymScalar& u, int16_t n) {
    // cos(-n u) = cos(n (-u)); the nodes never pass a negative count.
    if (n < 0) return Multiple(-u, static_cast<int16_t>(-n));
    if (n == 0) return I(1);
    const SymScalar c = CosOf(u);
    switch (n) {
        case 1:
            return c;
        case 2:
            return I(2) * P(c, 2) - I(1);
        case 3:
            return I(4) * P(c, 3) - I(3) * c;
        case 4:
            return (I(8) * P(c, 4) - I(8) * P(c, 2)) + I(1);
        case 5:
            return (I(16) * P(c, 5) - I(20) * P(c, 3)) + I(5) * c;
        case 6:
            // At u = 0, where c = 1, the coefficients give 32 - 48 + 18 - 1 = 1, a quick test
            // after any edit.
            return ((I(32) * P(c, 6) - I(48) * P(c, 4)) + I(18) * P(c, 2)) - I(1);
        default:
            return CosOf(u * I(n));
    }
}

SymScalar CosTrigExpander::Pair(const SymScalar& a, const SymScalar& b) {
    CheckAngleSumSize(a, b);
    return ExpandedCos(a) * ExpandedCos(b) - ExpandedSin(a) * ExpandedSin(b);
}

SymScalar CosTrigExpander::Single(const SymScalar& u) { return CosOf(u); }

// --- TrigExpandFunctional ---------------------------------------------------------------

void TrigExpandFunctional::Visit(SymScalar& s) {
    if (s.IsTag(NodeTag::Sin)) {
        // The unit has to be read before s is overwritten, since the expansion may no longer be a
        // trigonometric node.
        SinTrigExpander expander(TrigNodeInDegrees(s));
        s = FunctionArgument(s)->Decompose(expander);
    } else if (s.IsTag(NodeTag::Cos)) {
        CosTrigExpander expander(TrigNodeInDegrees(s));
        s = FunctionArgument(s)->Decompose(expander);
    }
}

}  // namespace qb
