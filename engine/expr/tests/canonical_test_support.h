#pragma once

// Test support for the canonical order, sums and products: a named symbol leaf, a
// small power kind, a structural printer that shows the stored operand order, and
// a fixture scope that makes the node factory build the sum, product, list and
// piecewise kinds (and the test power and logical operators) while it is alive.

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/expr/arity_rvalue.h"
#include "engine/expr/canonical_comparison.h"
#include "engine/expr/nodes/list_rvalue.h"
#include "engine/expr/nodes/piecewise_rvalue.h"
#include "engine/expr/nodes/power_rvalue.h"
#include "engine/expr/nodes/product_rvalue.h"
#include "engine/expr/nodes/rv_numeric.h"
#include "engine/expr/nodes/rv_real.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/expr/nodes/rv_variable.h"
#include "engine/expr/rvalue_factory.h"
#include "engine/expr/nodes/sum_rvalue.h"

namespace qb::canonical_test {

// A variable-like leaf (tag 8) compared by name; its derivative by itself is 1.
class Symbol : public RValue {
  public:
    explicit Symbol(std::wstring name, double value = 0, int32_t truth = 0)
        : RValue(NodeTag::Variable), name_(std::move(name)), value_(value), truth_(truth) {}

    const std::wstring& Name() const { return name_; }
    HBReal NumericValue() const override { return value_; }
    HBReal EvaluateWith(const SymScalar& variable, const HBReal& value) const override {
        return IsPowerOf(variable) ? value : value_;
    }
    // A symbol may stand for a condition whose truth is known.
    int32_t TruthValue() const override { return truth_; }
    std::wstring ToText(int32_t) const override { return name_; }
    bool IsVariable() const override { return true; }
    bool IsPlainVariable() const override { return true; }
    int32_t CompareKind(const RValue& other) const override {
        const auto* symbol = dynamic_cast<const Symbol*>(&other);
        if (symbol == nullptr) return RValue::CompareKind(other);
        if (name_ == symbol->name_) return kCompareEqual;
        return name_ < symbol->name_ ? kCompareBefore : kCompareAfter;
    }
    bool IsPowerOf(const SymScalar& x) const override {
        return CompareKind(x.Node()) == kCompareEqual;
    }
    SymScalar Derivative(const SymScalar& variable) const override {
        return SymScalar(IsPowerOf(variable) ? 1 : 0);
    }
    void MarkDependence(const SymScalar& variable) override {
        SetDependencyState(IsPowerOf(variable) ? kDependsOnVariable : kIndependentOfVariable);
    }

  private:
    std::wstring name_;
    HBReal value_;
    int32_t truth_;
};

inline SymScalar Sym(const std::wstring& name, double value = 0) {
    return SymScalar(new Symbol(name, value));
}

// A condition symbol: value above 0 when it holds numerically; truth 2 known true,
// 1 known false, 0 undecided.
inline SymScalar Condition(const std::wstring& name, double value, int32_t truth = 0) {
    return SymScalar(new Symbol(name, value, truth));
}

// Stand-ins for operator kinds built elsewhere (logical and, or, not): they only
// hold their operands.
template <NodeTag Tag>
class TestBinaryOperator : public BinaryRValue {
  public:
    TestBinaryOperator() : BinaryRValue(Tag) {}
    SymScalar Rebuild(const SymScalar& l, const SymScalar& r) const override {
        auto* node = new TestBinaryOperator;
        node->SetOperands(l, r);
        return SymScalar(node);
    }
    HBReal EvaluateFunction(const HBReal&, const HBReal&) const override { return HBReal(); }
};

template <NodeTag Tag>
class TestUnaryOperator : public UnaryRValue {
  public:
    TestUnaryOperator() : UnaryRValue(Tag) {}
    SymScalar Rebuild(const SymScalar& x) const override {
        auto* node = new TestUnaryOperator;
        node->SetOperand(x);
        return SymScalar(node);
    }
    HBReal EvaluateFunction(const HBReal&) const override { return HBReal(); }
};

// A power kind with the rules the sum and product algorithms rely on: numeric
// exponents split off, positive integer exponents are powers of the base, and the
// node simplification folds x^1, x^0 and numeric bases to integer exponents.
class TestPower : public BinaryRValue {
  public:
    TestPower() : BinaryRValue(NodeTag::Power) {}
    TestPower(const SymScalar& base, const SymScalar& exponent)
        : BinaryRValue(NodeTag::Power, base, exponent) {}

    SymScalar Rebuild(const SymScalar& base, const SymScalar& exponent) const override {
        return SymScalar(new TestPower(base, exponent));
    }
    HBReal EvaluateFunction(const HBReal& base, const HBReal& exponent) const override {
        return HBReal(std::pow(base.GetValue(), exponent.GetValue()));
    }
    SymScalar SplitExponent(SymScalar& base) const override {
        if (!Right()->IsNumber()) return RValue::SplitExponent(base);
        base = Left();
        return Right();
    }
    SymScalar NumericExponent() const override {
        return Right()->IsNumber() ? Right() : SymScalar(1);
    }
    bool IsPolynomialForm() const override {
        const RVInteger* n = Right().As<RVInteger>();
        return n != nullptr && n->Value().Compare(BigInteger(int32_t{0})) == BigInteger::kGreater;
    }
    bool IsPowerOf(const SymScalar& x) const override {
        return IsPolynomialForm() && AreCanonicallyEqual(Left(), x);
    }
    uint16_t PolynomialDegree(const SymScalar& x) const override {
        int16_t e = 0;
        if (IsPolynomialForm() && Right()->FitsSmallInt(e)) {
            return static_cast<uint16_t>(Left()->PolynomialDegree(x) * e);
        }
        return RValue::PolynomialDegree(x);
    }
    SymScalar SimplifyNode() override {
        if (Right().IsOne()) return Left();
        if (Right().IsZero()) return SymScalar(1);
        if (const RVNumeric* base = AsNumeric(Left()); base && Right().IsTag(NodeTag::Integer)) {
            return base->Power(Right());
        }
        return Self();
    }
};

// The stored structure: numbers by value, symbols by name, sums "(a + b)", products
// "(a * b)" in the stored operand order, powers "a^b", lists "{a, b}".
inline std::wstring Show(const SymScalar& x) {
    if (x.IsEmpty()) return L"<empty>";
    if (const auto* n = x.As<RVInteger>()) return n->Value().ToString();
    if (const auto* q = x.As<RVRational>()) {
        return q->Numerator().ToString() + L"/" + q->Denominator().ToString();
    }
    if (x.IsTag(NodeTag::Real))
        return L"real(" + std::to_wstring(x->NumericValue().GetValue()) + L")";
    if (x.IsTag(NodeTag::Pi)) return L"pi";
    if (x.IsTag(NodeTag::InfiniteNumber)) return x->SignCode() == 2 ? L"-inf" : L"inf";
    if (x.IsTag(NodeTag::Indeterminate)) return L"undef";
    if (const auto* s = dynamic_cast<const Symbol*>(x.NodePtr())) return s->Name();
    if (const NaryRValue* nary = AsNary(x.Node())) {
        const wchar_t* open = x.IsTag(NodeTag::List) ? L"{" : L"(";
        const wchar_t* close = x.IsTag(NodeTag::List) ? L"}" : L")";
        const wchar_t* separator = x.IsTag(NodeTag::Sum)       ? L" + "
                                   : x.IsTag(NodeTag::Product) ? L" * "
                                                               : L", ";
        if (x.IsTag(NodeTag::Piecewise)) open = L"piecewise(";
        std::wstring text = open;
        for (size_t i = 0; i < nary->Operands().size(); ++i) {
            if (i > 0) text += separator;
            text += Show(nary->Operands()[i]);
        }
        return text + close;
    }
    if (x.IsTag(NodeTag::Power)) {
        return Show(*x->OperandAt(0)) + L"^" + Show(*x->OperandAt(1));
    }
    if (x.IsTag(NodeTag::LogicalOr)) {
        return L"(" + Show(*x->OperandAt(0)) + L" or " + Show(*x->OperandAt(1)) + L")";
    }
    if (x.IsTag(NodeTag::LogicalNot)) return L"not " + Show(*x->OperandAt(0));
    if (x.IsTag(NodeTag::Error)) return L"error";
    // Other kinds (the engine's variables among them) by their own text.
    if (std::wstring text = x.ToText(15); !text.empty()) return text;
    return L"<tag " + std::to_wstring(ToInt(x.Tag())) + L">";
}

inline std::string ShowUtf8(const SymScalar& x) {
    const std::wstring w = Show(x);
    return std::string(w.begin(), w.end());
}

inline SymScalar Int(int32_t n) { return SymScalar(n); }
inline SymScalar Rational(int16_t p, int16_t q) { return SymScalar(new RVRational(p, q)); }
inline SymScalar Pi() { return SymScalar(new RVPi); }
inline SymScalar PowerNode(const SymScalar& base, const SymScalar& exponent) {
    return SymScalar(new TestPower(base, exponent));
}
// Nodes as given: not flattened, sorted or folded.
inline SymScalar SumOf(std::vector<SymScalar> ops) {
    return SymScalar(new SumRValue(std::move(ops)));
}
inline SymScalar ProductOf(std::vector<SymScalar> ops) {
    return SymScalar(new ProductRValue(std::move(ops)));
}
inline SymScalar ListOf(std::vector<SymScalar> ops) {
    return SymScalar(new ListRValue(std::move(ops)));
}

// The node simplification of a private copy of x's top node.
inline SymScalar SimplifyTop(const SymScalar& x) {
    SymScalar copy = x;
    if (const NaryRValue* nary = AsNary(x.Node())) copy = nary->MakeLike(nary->Operands());
    return copy.MutableNode().SimplifyNode();
}

// The engine's own kinds for the same roles: a variable node and a power node.
inline SymScalar Variable(const std::wstring& name, double value = 0) {
    return SymScalar(HBName(name), HBReal(value));
}
inline SymScalar EnginePower(const SymScalar& base, const SymScalar& exponent) {
    return SymScalar(new PowerRValue(base, exponent));
}

// Which power kind FactoryKinds installs.
enum class PowerKind { kTestPower, kEnginePower };

// While alive, the factory builds the many-operand kinds and the test power (or,
// asked for, the engine's own power node).
class FactoryKinds {
  public:
    explicit FactoryKinds(PowerKind power = PowerKind::kTestPower) {
        Set(NodeTag::Sum, [] { return static_cast<RValue*>(new SumRValue); });
        Set(NodeTag::Product, [] { return static_cast<RValue*>(new ProductRValue); });
        Set(NodeTag::List, [] { return static_cast<RValue*>(new ListRValue); });
        Set(NodeTag::Piecewise, [] { return static_cast<RValue*>(new PiecewiseRValue); });
        if (power == PowerKind::kTestPower) {
            Set(NodeTag::Power, [] { return static_cast<RValue*>(new TestPower); });
        } else {
            Set(NodeTag::Power, [] { return static_cast<RValue*>(new PowerRValue); });
        }
        Set(NodeTag::LogicalOr,
            [] { return static_cast<RValue*>(new TestBinaryOperator<NodeTag::LogicalOr>); });
        Set(NodeTag::LogicalNot,
            [] { return static_cast<RValue*>(new TestUnaryOperator<NodeTag::LogicalNot>); });
    }
    ~FactoryKinds() {
        for (auto& [tag, creator] : previous_) RValueFactory::SetCreatorForTesting(tag, creator);
    }
    FactoryKinds(const FactoryKinds&) = delete;
    FactoryKinds& operator=(const FactoryKinds&) = delete;

  private:
    void Set(NodeTag tag, RValueFactory::Creator creator) {
        previous_.emplace_back(tag, RValueFactory::SetCreatorForTesting(tag, creator));
    }
    std::vector<std::pair<NodeTag, RValueFactory::Creator>> previous_;
};

}  // namespace qb::canonical_test
