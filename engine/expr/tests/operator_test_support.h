#pragma once

// Test support for the operator, relation and logic nodes: variables, a structural
// printer for failure messages, canonical comparison after simplification and the
// derivative with its dependency marks.

#include <gtest/gtest.h>

#include <string>

#include "engine/algebra/derivative_support.h"
#include "engine/expr/arity_rvalue.h"
#include "engine/expr/nodes/rv_numeric.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/expr/sym_scalar.h"
#include "engine/expr/sym_scalar_comparison.h"
#include "engine/algebra/morpher.h"

namespace qb::operator_test {

inline SymScalar Var(const wchar_t* name, double value = 0, int32_t sign = RValue::kSignUnknown) {
    SymScalar v{std::wstring(name), HBReal(value)};
    v.MutableNode().SetSignCode(sign);
    return v;
}

inline SymScalar Int(int32_t n) { return SymScalar(n); }
inline SymScalar Q(int16_t p, int16_t q) { return SymScalar(new RVRational(p, q)); }
inline SymScalar Real(const HBReal& v) { return SymScalar(v); }
inline SymScalar Node(RValue* node) { return SymScalar(node); }

using ::qb::Simplified;  // the node simplification of a handle (a new handle)

// The node simplification of a private copy of x's top node.
inline SymScalar SimplifyTop(const SymScalar& x) {
    SymScalar copy = x;
    copy.CopyStructure();
    return copy.MutableNode().SimplifyNode();
}

// The stored structure, for failure messages: operands in stored order.
inline std::wstring Show(const SymScalar& x) {
    if (x.IsEmpty()) return L"<empty>";
    if (const auto* n = x.As<RVInteger>()) return n->Value().ToString();
    if (const auto* q = x.As<RVRational>()) {
        return q->Numerator().ToString() + L"/" + q->Denominator().ToString();
    }
    if (x.IsTag(NodeTag::Real)) return L"real(" + x->NumericValue().ToString(6) + L")";
    if (x.IsTag(NodeTag::Pi)) return L"pi";
    if (x.IsTag(NodeTag::InfiniteNumber)) return x->SignCode() == 2 ? L"-inf" : L"inf";
    if (x.IsTag(NodeTag::Indeterminate)) return L"undef";
    if (x.IsTag(NodeTag::Variable)) return x->ToText(15);
    const std::string name = NodeClassName(x.Tag());
    std::wstring text(name.begin(), name.end());
    text += L"(";
    for (int32_t i = 0;; ++i) {
        const SymScalar* op = x->OperandAt(i);
        if (op == nullptr) break;
        if (i > 0) text += L", ";
        text += Show(*op);
    }
    return text + L")";
}

inline std::string ShowUtf8(const SymScalar& x) {
    const std::wstring w = Show(x);
    std::string s;
    for (wchar_t c : w) s += c < 0x80 ? static_cast<char>(c) : '?';
    return s;
}

// Canonically equal after both sides are simplified.
inline ::testing::AssertionResult SameAfterSimplify(const SymScalar& actual,
                                                    const SymScalar& expected) {
    const SymScalar a = Simplified(actual);
    const SymScalar e = Simplified(expected);
    if (AreCanonicallyEqual(a, e)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ShowUtf8(a) << " is not " << ShowUtf8(e);
}

// Canonically equal as they stand.
inline ::testing::AssertionResult Same(const SymScalar& actual, const SymScalar& expected) {
    if (AreCanonicallyEqual(actual, expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ShowUtf8(actual) << " is not " << ShowUtf8(expected);
}

// The derivative as the engine takes it (dependency marks cleared and set for the
// variable, then the root's Derivative).
inline SymScalar D(const SymScalar& f, const SymScalar& x) { return DerivativeOf(f, x); }

// Checks that a test leaves no node alive that it created.
class NodeLeakCheck {
  public:
    NodeLeakCheck() : start_(RValue::LiveNodeCount()) {}
    ~NodeLeakCheck() { EXPECT_EQ(RValue::LiveNodeCount(), start_) << "node leak"; }

  private:
    int64_t start_;
};

}  // namespace qb::operator_test
