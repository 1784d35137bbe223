#pragma once

// Helpers for the tests of the function nodes: variables, fresh evaluation of a tree
// at the current variable values, simplification of a built handle, an exact-form
// check and a structural description of a tree for failure messages (independent of
// the engine's printers).

#include <cmath>
#include <initializer_list>
#include <set>
#include <string>

#include "engine/expr/arity_rvalue.h"
#include "engine/expr/nodes/rv_numeric.h"
#include "engine/expr/nodes/rv_real.h"
#include "engine/expr/sym_scalar_comparison.h"
#include "engine/expr/nodes/trig_rvalue.h"
#include "engine/algebra/morpher.h"

namespace qb::function_test {

inline SymScalar Var(const wchar_t* name, double value) {
    return SymScalar(std::wstring(name), HBReal(value));
}

inline SymScalar I(int32_t n) { return SymScalar(n); }

inline SymScalar Rational(int16_t p, int16_t q) { return SymScalar(new RVRational(p, q)); }

inline SymScalar Real(double v) { return SymScalar(HBReal(v)); }

// The tree's value recomputed from its leaves at the current variable values.
inline HBReal Evaluate(const SymScalar& s) {
    AdvanceChangeCounter();
    return s->RefreshedValue();
}

inline double EvaluateDouble(const SymScalar& s) { return Evaluate(s).GetValue(); }

using ::qb::Simplified;  // the node simplification of a handle (a new handle)

inline SymScalar NodeSimplified(SymScalar s) {
    s.CopyStructure();
    return s.MutableNode().SimplifyNode();
}

// A structural description: numbers, pi, names, (a+b), (a*b), a^b, f(a), f°(a).
inline std::wstring Describe(const SymScalar& s) {
    if (s.IsEmpty()) return L"<empty>";
    const RValue& n = s.Node();
    switch (s.Tag()) {
        case NodeTag::Integer:
            return n.As<RVInteger>()->Value().ToString();
        case NodeTag::Rational:
            return n.As<RVRational>()->Numerator().ToString() + L"/" +
                   n.As<RVRational>()->Denominator().ToString();
        case NodeTag::Real:
            return L"real:" + std::to_wstring(n.NumericValue().GetValue());
        case NodeTag::Pi:
            return L"pi";
        case NodeTag::Variable:
            return n.ToText(15);
        case NodeTag::Sum:
        case NodeTag::Product: {
            std::wstring text = L"(";
            for (int32_t i = 0; i < n.OperandCount(); ++i) {
                if (i > 0) text += s.IsTag(NodeTag::Sum) ? L"+" : L"*";
                text += Describe(*n.OperandAt(i));
            }
            return text + L")";
        }
        case NodeTag::Power:
            return Describe(*n.OperandAt(0)) + L"^" + Describe(*n.OperandAt(1));
        default:
            break;
    }
    if (const UnaryRValue* unary = AsUnary(s.MutableNode())) {
        const bool degrees =
            (s.IsTag(NodeTag::Sin) || s.IsTag(NodeTag::Cos) || s.IsTag(NodeTag::Tan)) &&
            static_cast<const TrigRValue*>(unary)->Degrees();
        return unary->OwnName() + (degrees ? L"°" : L"") + L"(" + Describe(unary->Argument()) +
               L")";
    }
    if (s.IsTag(NodeTag::ATan2)) {
        return L"atan2(" + Describe(*n.OperandAt(0)) + L"," + Describe(*n.OperandAt(1)) + L")";
    }
    std::string name = NodeClassName(s.Tag());
    return std::wstring(name.begin(), name.end());
}

inline std::string DescribeNarrow(const SymScalar& s) {
    const std::wstring w = Describe(s);
    std::string out;
    for (wchar_t c : w) out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

// The tags occurring in the tree.
inline void CollectTags(const SymScalar& s, std::set<NodeTag>& tags) {
    tags.insert(s.Tag());
    for (int32_t i = 0;; ++i) {
        const SymScalar* op = s->OperandAt(i);
        if (op == nullptr) break;
        CollectTags(*op, tags);
    }
}

// An exact algebraic number: built from integers, rationals, sums, products and
// powers only (no function, no pi, no real number).
inline bool IsExactSurd(const SymScalar& s) {
    std::set<NodeTag> tags;
    CollectTags(s, tags);
    for (NodeTag t : tags) {
        if (t != NodeTag::Integer && t != NodeTag::Rational && t != NodeTag::Sum &&
            t != NodeTag::Product && t != NodeTag::Power) {
            return false;
        }
    }
    return true;
}

// Whether the tree contains a node of the tag.
inline bool ContainsTag(const SymScalar& s, NodeTag tag) {
    std::set<NodeTag> tags;
    CollectTags(s, tags);
    return tags.contains(tag);
}

// Equal after full expansion and simplification of both sides.
inline bool ExpandedEqual(const SymScalar& a, const SymScalar& b) {
    return AreCanonicallyEqual(SymScalar(a).Expand(), SymScalar(b).Expand());
}

inline bool SimplifiedEqual(const SymScalar& a, const SymScalar& b) {
    return AreCanonicallyEqual(Simplified(a), Simplified(b));
}

}  // namespace qb::function_test
