// Simplification under assumptions: see assumption_simplification.h.

#include "engine/algebra/assumption_simplification.h"

#include <optional>

#include "engine/algebra/morpher.h"
#include "engine/expr/nodes/assumption_rvalue.h"
#include "engine/expr/nodes/piecewise_rvalue.h"
#include "engine/expr/nodes/power_rvalue.h"
#include "engine/expr/nodes/product_rvalue.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/expr/sym_scalar_comparison.h"
#include "engine/expr/nodes/trig_rvalue.h"
#include "engine/numeric/math_constants.h"

namespace qb {

namespace {


// Comparisons of the extended reals: an indeterminate value is neither below nor above
// anything, minus infinity is below every bound and plus infinity above.
bool Below(const HBReal& v, double bound) {
    if (v.GetKind() == HBReal::Kind::MinusInfinity) return true;
    return v.IsFinite() && v.GetValue() < bound;
}

bool Above(const HBReal& v, double bound) {
    if (v.GetKind() == HBReal::Kind::PlusInfinity) return true;
    return v.IsFinite() && v.GetValue() > bound;
}

HBReal ValueOf(const SymScalar& x) { return x->NumericValue(); }

// The cast is unchecked: callers must first have established, by tag or type, that x is a unary
// node. The reference points into x's node and is good only while that node lives.
const SymScalar& ArgumentOf(const SymScalar& x) {
    return static_cast<const UnaryRValue&>(x.Node()).Argument();
}

// Builds the multiple of pi symbolically, so PiTimes(3, 2) is 3 * pi / 2 and not a rounded
// decimal, and bounds made from it stay exact in the conditions.
SymScalar PiTimes(int32_t numerator, int32_t denominator) {
    return SymScalar(numerator) * SymScalar(new RVPi) / SymScalar(denominator);
}

// A radian-mode sine or cosine.
bool IsRadianFunction(const SymScalar& x, NodeTag tag) {
    const auto* trig = dynamic_cast<const TrigRValue*>(&x.Node());
    return x.IsTag(tag) && trig != nullptr && !trig->Degrees();
}

// The argument of f(w)^-1 with f a radian-mode function of the tag, or null.
const SymScalar* ReciprocalArgument(const SymScalar& factor, NodeTag tag) {
    // Only an exponent of exactly -1 matches, so cos(w)^-2 gives null. The returned pointer leads
    // into the factor, which must outlive it.
    const auto* power = factor.As<PowerRValue>();
    if (power == nullptr || !power->Exponent()->IsMinusOne()) return nullptr;
    if (!IsRadianFunction(power->Base(), tag)) return nullptr;
    return &ArgumentOf(power->Base());
}

}  // namespace

// Rewrites the first matching pair of factors: sin(w) * cos(w)^-1 becomes tan(w), and cos(w) *
// sin(w)^-1 becomes tan(pi/2 - w). The remaining factors are multiplied back on, so 2 * sin(x) *
// cos(x)^-1 gives tan(x) * 2. Without a pair, x comes back unchanged.
SymScalar AsTangent(const SymScalar& x) {
    const auto* product = x.As<ProductRValue>();
    if (product == nullptr) return x;
    const auto& factors = product->Operands();
    for (size_t i = 0; i < factors.size(); ++i) {
        const bool sine = IsRadianFunction(factors[i], NodeTag::Sin);
        if (!sine && !IsRadianFunction(factors[i], NodeTag::Cos)) continue;
        const SymScalar& w = ArgumentOf(factors[i]);
        for (size_t j = 0; j < factors.size(); ++j) {
            const SymScalar* other =
                ReciprocalArgument(factors[j], sine ? NodeTag::Cos : NodeTag::Sin);
            // Both arguments must be canonically equal; sin(x) * cos(y)^-1 is no tangent.
            if (j == i || other == nullptr || !AreCanonicallyEqual(*other, w)) continue;
            SymScalar rest(1);
            for (size_t k = 0; k < factors.size(); ++k) {
                if (k != i && k != j) rest = rest * factors[k];
            }
            const SymScalar angle = sine ? w : Simplified(PiTimes(1, 2) - w);
            return Tan(angle, false) * rest;
        }
    }
    return x;
}

void SimplifyWithAssumptionsFunctional::Assume(const SymScalar& operand, int32_t kind) {
    // Simplified, not only copied: the operand may still hold a construct rewritten in
    // place below it (y + arctan(tan 0) is y + 0 by now), and the normalisation of a
    // two-term sum divides one term by the other, so a zero term would turn the condition
    // on y into one about infinity, which is then dropped.
    gathered_.Append(SymScalar(new RVAssumption(Simplified(Canonicalized(operand)), kind)));
}

// Undoes arctan(tan(w)) by shifting w into the range between -pi/2 and pi/2, choosing the shift by
// w's current value and recording the bounds within which it holds. For w = 2 the result is w -
// pi, about -1.14, with w - pi/2 > 0 and 3*pi/2 - w > 0. For w = -2 it is w + pi, about 1.14. An
// empty handle means that no rewrite applies.
SymScalar SimplifyWithAssumptionsFunctional::ArcTangentBranch(const SymScalar& u) {
    const SymScalar t = AsTangent(u);
    if (!IsRadianFunction(t, NodeTag::Tan)) return SymScalar(nullptr);
    const SymScalar w = ArgumentOf(t);
    const HBReal v = ValueOf(w);
    if (Above(v, kHalfPi)) {
        // Values more than one period step away are refused before anything is recorded, so a
        // refusal leaves no condition behind.
        if (!Below(v, 3 * kHalfPi)) return SymScalar(nullptr);
        Assume(w - PiTimes(1, 2), RVAssumption::kPositive);
        Assume(PiTimes(3, 2) - w, RVAssumption::kPositive);
        return w - SymScalar(new RVPi);
    }
    if (Below(v, -kHalfPi)) {
        if (!Above(v, -3 * kHalfPi)) return SymScalar(nullptr);
        Assume(w + PiTimes(3, 2), RVAssumption::kPositive);
        Assume(PiTimes(-1, 2) - w, RVAssumption::kPositive);
        return w + SymScalar(new RVPi);
    }
    Assume(w + PiTimes(1, 2), RVAssumption::kPositive);
    Assume(PiTimes(1, 2) - w, RVAssumption::kPositive);
    return w;
}

// Replaces a node by the simpler form that holds at the current values and gathers the condition
// that makes it valid. At x = -3, |x| becomes -x under the condition that x is negative. A carrier
// of assumptions is unwrapped first, so the switch then looks at the expression it carried.
void SimplifyWithAssumptionsFunctional::Visit(SymScalar& s) {
    bool rewritten = false;
    if (const auto* carrier = s.As<RVExpressionWithAssumptions>()) {
        SymScalarListIterator it(carrier->Assumptions());
        for (const SymScalar* a = it.Next(); a != nullptr; a = it.Next()) {
            if (a->IsTag(NodeTag::Assumption)) gathered_.Append(*a);
        }
        // Copied first, because the carrier belongs to the node that s lets go of in the
        // assignment.
        const SymScalar expression = carrier->Expression();
        s = expression;
        rewritten = true;
    }
    switch (s.Tag()) {
        case NodeTag::Fabs: {
            const SymScalar u = ArgumentOf(s);
            const bool negative = Below(ValueOf(u), 0.0);
            Assume(u, negative ? RVAssumption::kNegative : RVAssumption::kPositive);
            s = negative ? -u : u;
            rewritten = true;
            break;
        }
        case NodeTag::Signum: {
            const SymScalar u = ArgumentOf(s);
            const bool negative = Below(ValueOf(u), 0.0);
            Assume(u, negative ? RVAssumption::kNegative : RVAssumption::kPositive);
            s = SymScalar(negative ? -1 : 1);
            rewritten = true;
            break;
        }
        case NodeTag::ATan: {
            SymScalar branch = ArcTangentBranch(ArgumentOf(s));
            if (!branch.IsEmpty()) {
                s = std::move(branch);
                rewritten = true;
            }
            break;
        }
        case NodeTag::Power: {
            const auto* power = s.As<PowerRValue>();
            if (power->Base().IsZero() && Above(ValueOf(power->Exponent()), 0.0)) {
                // The exponent has to be read before s is overwritten, since power points into the
                // node s holds.
                Assume(power->Exponent(), RVAssumption::kPositive);
                s = SymScalar(0);
                rewritten = true;
            }
            break;
        }
        case NodeTag::Piecewise: {
            SymScalar value(nullptr);
            SymScalar condition(nullptr);
            if (s.As<PiecewiseRValue>()->ActivePiece(value, condition)) {
                // The piece's condition is a condition already, so it is appended directly instead
                // of being wrapped by Assume.
                gathered_.Append(Canonicalized(condition));
                s = value;
                rewritten = true;
            }
            break;
        }
        default:
            break;
    }
    // A replacement can open up further simplification, while nodes that were not rewritten skip
    // this cost.
    if (rewritten) s = Simplified(s);
}

// Rewrites the expression first, then reduces the gathered conditions to those worth keeping and
// wraps both in one node. attached tells the caller whether the result carries conditions; when it
// is false the plain expression is returned.
SymScalar SimplifyUnderAssumptions(const SymScalar& in, bool& attached) {
    attached = false;
    SymScalar s = Canonicalized(in);
    SymScalarList gathered;
    {
        SimplifyWithAssumptionsFunctional functional;
        functional.Apply(s);
        // The copies are taken inside this block because the functional and its list end with it.
        gathered.AppendCopies(functional.Gathered());
    }
    s = Simplified(s);
    if (gathered.IsEmpty()) return s;

    // Normalize rewrites conditions in place, so they need structure of their own; otherwise nodes
    // shared with s or with another condition could change along with them.
    gathered.CopyStructureAll();
    SymScalarListIterator it(gathered);
    for (SymScalar* entry = it.Next(); entry != nullptr; entry = it.Next()) {
        // This comes before the duplicate test below, because conditions that differ only by a
        // factor of known sign become equal only once normalised. Entries of other kinds stay as
        // they are.
        if (auto* assumption = entry->AsMutable<RVAssumption>()) assumption->Normalize();
    }
    SymScalarList kept;
    SymScalar entry(nullptr);
    while (gathered.PopFrontInto(entry)) {
        OrderedSymScalarList variables;
        entry.VarList(variables);
        // A condition without variables restricts nothing the reader could change, such as the one
        // gathered from |-3|, so it is dropped along with repeats.
        if (variables.IsEmpty() || kept.Contains(entry)) continue;
        kept.Append(entry);
    }
    if (kept.IsEmpty()) return s;
    attached = true;
    return SymScalar(new RVExpressionWithAssumptions(s, kept));
}

}  // namespace qb
