#include "engine/algebra/trig_combine.h"

#include <cstdlib>

#include "engine/algebra/trig_node_support.h"
#include "engine/expr/arity_rvalue.h"

namespace qb {

namespace {

bool IsSinOrCos(const SymScalar& f) { return f.IsTag(NodeTag::Sin) || f.IsTag(NodeTag::Cos); }

bool IsExp(const SymScalar& f) { return f.IsTag(NodeTag::Exp); }

SymScalar Half(const SymScalar& x) { return x / SymScalar(2); }

// The combination of one node. The sum, product and power bodies are this file's
// and are called directly; every other kind answers through its own operation.
SymScalar TrigCombineOf(const SymScalar& s) {
    switch (s.Tag()) {
        case NodeTag::Sum:
            return SumTrigCombine(s);
        case NodeTag::Product:
            return ProductTrigCombine(s);
        case NodeTag::Power:
            return PowerTrigCombine(s);
        default:
            return s.MutableNode().TrigCombine();
    }
}

SymScalar ExpCombineOf(const SymScalar& s) {
    switch (s.Tag()) {
        case NodeTag::Sum:
            return SumExpCombine(s);
        case NodeTag::Product:
            return ProductExpCombine(s);
        case NodeTag::Power:
            return PowerExpCombine(s);
        default:
            return s.MutableNode().ExpCombine();
    }
}

// Runs the functional over a structural copy of x: the functionals rewrite operand
// handles in place, and x may share nodes with trees that must not change.
SymScalar RewrittenCopy(const SymScalar& x, SymScalarFunctional& functional) {
    SymScalar copy = x;
    copy.CopyStructure();
    functional.Apply(copy);
    return copy;
}

// The sum's terms rewritten by the functional, then the sum simplified.
SymScalar CombineTerms(const SymScalar& sum, SymScalarFunctional& functional) {
    SymScalar copy = sum;
    copy.CopyStructure();
    copy.ApplyToOperands(functional);
    return copy.MutableNode().Simplify();
}

// What tells the trigonometric and the exponential walk apart.
struct PairRules {
    bool (*isKind)(const SymScalar&);
    SymScalar (*combineFactor)(const SymScalar&);
    SymScalar (*join)(const SymScalar&, const SymScalar&);
};

// The product walk: factors before the first factor of the kind are kept as they
// are, the first two of the kind are joined, every other factor is combined itself;
// then the whole is expanded, combined further and simplified.
template <class Functional>
SymScalar CombineFirstPair(const SymScalar& product, const PairRules& rules) {
    if (!product.IsTag(NodeTag::Product)) return product;
    const NaryRValue* nary = AsNary(product.Node());
    int32_t count = 0;
    for (const SymScalar& f : nary->Operands()) {
        if (rules.isKind(f)) ++count;
    }
    if (count < 2) return product;

    SymScalar p(1);
    SymScalar d(nullptr);
    SymScalar c(nullptr);
    for (const SymScalar& f : nary->Operands()) {
        if (d.IsEmpty()) {
            if (rules.isKind(f)) {
                d = f;
            } else {
                p = p * f;
            }
        } else if (c.IsEmpty() && rules.isKind(f)) {
            c = f;
        } else {
            p = p * rules.combineFactor(f);
        }
    }
    p = p * rules.join(d, c);
    p = p.Expand();
    Functional functional;
    p = RewrittenCopy(p, functional);
    return p.MutableNode().Simplify();
}

}  // namespace

// --- Functionals ------------------------------------------------------------------------

void TrigCombineFunctional::Visit(SymScalar& s) { s = TrigCombineOf(s->Expand()); }

void RecursiveTrigCombineFunctional::Visit(SymScalar& s) { s = TrigCombineOf(s->Expand()); }

void ExpCombineFunctional::Visit(SymScalar& s) { s = ExpCombineOf(s->Expand()); }

void RecursiveExpCombineFunctional::Visit(SymScalar& s) { s = ExpCombineOf(s->Expand()); }

// --- Sum ----------------------------------------------------------------------------------

SymScalar SumTrigCombine(const SymScalar& sum) {
    TrigCombineFunctional functional;
    return CombineTerms(sum, functional);
}

SymScalar SumExpCombine(const SymScalar& sum) {
    ExpCombineFunctional functional;
    return CombineTerms(sum, functional);
}

// --- Product ------------------------------------------------------------------------------

SymScalar ProductTrigCombine(const SymScalar& product) {
    static constexpr PairRules kRules{&IsSinOrCos, &TrigCombineOf, &ProductToSum};
    return CombineFirstPair<TrigCombineFunctional>(product, kRules);
}

SymScalar ProductExpCombine(const SymScalar& product) {
    static constexpr PairRules kRules{&IsExp, &ExpCombineOf, &CombineTwoExps};
    return CombineFirstPair<ExpCombineFunctional>(product, kRules);
}

SymScalar ProductToSum(const SymScalar& d, const SymScalar& c) {
    if (!IsSinOrCos(d) || !IsSinOrCos(c)) {
        // Not a pair of sines and cosines: nothing to combine, the product stands.
        SymScalar product = d * c;
        return product.MutableNode().Simplify();
    }
    const SymScalar a = TrigRadianAngle(d);
    const SymScalar b = TrigRadianAngle(c);
    const bool dSin = d.IsTag(NodeTag::Sin);
    const bool cSin = c.IsTag(NodeTag::Sin);
    SymScalar result(nullptr);
    if (dSin && cSin) {
        result = Half(Cos(a - b, false)) - Half(Cos(a + b, false));
    } else if (dSin) {
        result = Half(Sin(a + b, false)) + Half(Sin(a - b, false));
    } else if (cSin) {
        result = Half(Sin(b + a, false)) + Half(Sin(b - a, false));
    } else {
        result = Half(Cos(a - b, false)) + Half(Cos(a + b, false));
    }
    return result.MutableNode().Simplify();
}

SymScalar CombineTwoExps(const SymScalar& d, const SymScalar& c) {
    SymScalar result =
        IsExp(d) && IsExp(c) ? Exp(FunctionArgument(d) + FunctionArgument(c)) : d * c;
    return result.MutableNode().Simplify();
}

// --- Power --------------------------------------------------------------------------------

SymScalar PowerTrigCombine(const SymScalar& power) {
    const SymScalar* base = power->OperandAt(0);
    const SymScalar* exponent = power->OperandAt(1);
    if (!power.IsTag(NodeTag::Power) || base == nullptr || exponent == nullptr) return power;
    int16_t n = 0;
    if (!exponent->IsTag(NodeTag::Integer) || !(*exponent)->FitsSmallInt(n) || !IsSinOrCos(*base)) {
        return power;
    }
    const int32_t m = std::abs(int32_t{n});
    if (m < 2 || m > 9) return power;

    const SymScalar x = TrigRadianAngle(*base);
    const bool isSin = base->IsTag(NodeTag::Sin);
    const SymScalar cos2x = Cos(SymScalar(2) * x, false);
    SymScalar p = isSin ? Half(SymScalar(1) - cos2x) : Half(SymScalar(1) + cos2x);
    if (m / 2 != 1) p = Pow(p, SymScalar(m / 2));
    if (m % 2 == 1) {
        // The base itself, or its radian twin when it measures in degrees.
        const SymScalar b =
            TrigNodeInDegrees(*base) ? (isSin ? Sin(x, false) : Cos(x, false)) : *base;
        p = p * b;
    }
    p = p.Expand();
    TrigCombineFunctional functional;
    p = RewrittenCopy(p, functional);
    if (n < 0) p = Pow(p, SymScalar(-1));
    return p.MutableNode().Simplify();
}

SymScalar PowerExpCombine(const SymScalar& power) {
    const SymScalar* base = power->OperandAt(0);
    const SymScalar* exponent = power->OperandAt(1);
    if (!power.IsTag(NodeTag::Power) || base == nullptr || exponent == nullptr || !IsExp(*base)) {
        return power;
    }
    SymScalar result = Exp(FunctionArgument(*base) * *exponent);
    return result.MutableNode().Simplify();
}

// --- Conveniences ---------------------------------------------------------------------------

SymScalar TrigCombinedCopy(const SymScalar& x) {
    TrigCombineFunctional functional;
    SymScalar combined = RewrittenCopy(x, functional);
    return combined.MutableNode().Simplify();
}

SymScalar ExpCombinedCopy(const SymScalar& x) {
    ExpCombineFunctional functional;
    SymScalar combined = RewrittenCopy(x, functional);
    return combined.MutableNode().Simplify();
}

}  // namespace qb
