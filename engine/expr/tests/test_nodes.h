/*
 * Supplies light node classes that compute with plain arithmetic, together with short functions
 * that build them and return them in SymScalar handles. Rebuild and MakeLike return the same test
 * class again, so an expression keeps its kinds when a traversal replaces operands. While a
 * TestKindsInFactory object lives, nodes that the engine makes by tag are test nodes too, for the
 * tags it covers. Leaves, sums, products, functions and powers add to the shared gRefreshCount, so
 * a test should reset it or compare differences.
 */
#pragma once

// Small node kinds for tests of the node base, the handle and the traversals,
// independent of the engine's real kinds. Each prints itself in a plain syntax so a
// test can record what it visited: leaves by name, sums (a+b), products (a*b),
// powers a^b, functions name(a), intermediate variables by their symbol.

#include <cmath>
#include <string>
#include <utility>

#include "engine/algebra/functional.h"
#include "engine/expr/algebra_cancel.h"
#include "engine/expr/arity_rvalue.h"
#include "engine/expr/rvalue_factory.h"
#include "engine/expr/sym_scalar_comparison.h"

namespace qb::testing_nodes {

// Counts RefreshValue calls of every test node.
inline int gRefreshCount = 0;

// A named leaf (tag 8) with a value. zero/one make it answer IsZero/IsOne;
// positiveInteger marks it as a positive integer exponent for TestPower.
struct LeafFlags {
    // The flags are independent of the value: a leaf named "0" with value 0 still answers false to
    // IsZero unless this flag is set.
    bool zero = false;
    bool one = false;
    bool positiveInteger = false;
};

// A leaf is identified by its name alone. Two separate objects named x are the same variable to
// substitution, evaluation and comparison, whatever their values and flags.
class TestLeaf : public RValue {
public:
    using Flags = LeafFlags;

    TestLeaf(std::wstring name, double value, Flags flags = {})
        : RValue(NodeTag::Variable), name_(std::move(name)), value_(value), flags_(flags) {}

    HBReal NumericValue() const override { return value_; }
    // Counts the call and puts the current value into the cache.
    void RefreshValue() const override {
        ++gRefreshCount;
        SetCachedValue(value_);
    }
    // Changes the stored value only. The cached one stays as it was until the next RefreshValue,
    // so tests can tell a stale cache from a fresh one.
    void SetValue(const HBReal& v) override { value_ = v; }
    std::wstring ToText(int32_t) const override { return name_; }
    bool IsZero() const override { return flags_.zero; }
    bool IsOne() const override { return flags_.one; }
    bool IsVariable() const override { return true; }
    bool IsPlainVariable() const override { return true; }
    // The given value is used only if the variable is a leaf of the same name. For any other
    // variable, or one that is not a TestLeaf, the leaf keeps its own value.
    HBReal EvaluateWith(const SymScalar& variable, const HBReal& value) const override {
        const auto* other = dynamic_cast<const TestLeaf*>(variable.NodePtr());
        return other != nullptr && other->name_ == name_ ? value : NumericValue();
    }
    // Without a match the leaf hands back itself rather than a new node, so a traversal can see
    // that nothing changed.
    SymScalar Substitute(const SymScalar& variable, const SymScalar& replacement,
                         bool) const override {
        const auto* other = dynamic_cast<const TestLeaf*>(variable.NodePtr());
        return other != nullptr && other->name_ == name_ ? replacement : Self();
    }
    // Orders leaves by name and ignores value and flags: x with value 1 equals x with value 2.
    // Other classes are left to the base comparison.
    int32_t CompareKind(const RValue& other) const override {
        const auto* leaf = dynamic_cast<const TestLeaf*>(&other);
        if (leaf == nullptr) return RValue::CompareKind(other);
        if (name_ == leaf->name_) return kCompareEqual;
        return name_ < leaf->name_ ? kCompareBefore : kCompareAfter;
    }
    // Records the answer in the node instead of returning it. The state holds for the variable
    // asked about last.
    void MarkDependence(const SymScalar& variable) override {
        const auto* other = dynamic_cast<const TestLeaf*>(variable.NodePtr());
        SetDependencyState(other != nullptr && other->name_ == name_ ? kDependsOnVariable
                                                                     : kIndependentOfVariable);
    }

    const Flags& GetFlags() const { return flags_; }

private:
    std::wstring name_;
    HBReal value_;
    Flags flags_;
};

inline SymScalar Leaf(const std::wstring& name, double value = 0, LeafFlags flags = {}) {
    return SymScalar(new TestLeaf(name, value, flags));
}

// A sum or product (by tag) with HBReal arithmetic on the operand values.
class TestNary : public NaryRValue {
public:
    // Makes a node without operands, the form that the factory creators below need.
    explicit TestNary(NodeTag tag) : NaryRValue(tag) {}
    TestNary(NodeTag tag, OperandList operands) : NaryRValue(tag, std::move(operands)) {}

    // Folds the operand values from the neutral start: 2, 3 and 4 give 0+2+3+4 = 9 as a sum and
    // 1*2*3*4 = 24 as a product. Without operands the result is the start value itself.
    HBReal NumericValue() const override {
        HBReal r = Start();
        for (const SymScalar& op : Operands()) r = CombineValues(r, op.Value());
        return r;
    }
    // Does the same fold as NumericValue, but asks each operand for its refreshed value, caches
    // the result and counts one call for this node.
    void RefreshValue() const override {
        ++gRefreshCount;
        HBReal r = Start();
        for (const SymScalar& op : Operands()) r = CombineValues(r, op->RefreshedValue());
        SetCachedValue(r);
    }
    // Every tag other than Product adds.
    HBReal CombineValues(const HBReal& a, const HBReal& b) const override {
        return IsTag(NodeTag::Product) ? a * b : a + b;
    }
    // Passes its own tag on, so a product stays a product when its operands are replaced.
    SymScalar MakeLike(OperandList operands) const override {
        return SymScalar(new TestNary(TypeTag(), std::move(operands)));
    }
    // The matching flag is set along with the value, because a leaf answers IsZero and IsOne from
    // its flags only.
    SymScalar IdentityElement() const override {
        return Leaf(IsTag(NodeTag::Product) ? L"1" : L"0", IsTag(NodeTag::Product) ? 1 : 0,
                    {.zero = !IsTag(NodeTag::Product), .one = IsTag(NodeTag::Product)});
    }
    bool IsPolynomialForm() const override {
        return IsTag(NodeTag::Sum) || IsTag(NodeTag::Product);
    }
    std::wstring ToText(int32_t digits) const override {
        return JoinOperandTexts(L"(", IsTag(NodeTag::Product) ? L"*" : L"+", L")", digits);
    }

private:
    // The neutral value of the operation, 1 for a product and 0 otherwise, so that folding starts
    // without changing the result.
    HBReal Start() const { return HBReal(IsTag(NodeTag::Product) ? 1 : 0); }
};

inline SymScalar Nary(NodeTag tag, NaryRValue::OperandList operands) {
    return SymScalar(new TestNary(tag, std::move(operands)));
}
inline SymScalar Sum(NaryRValue::OperandList operands) {
    return Nary(NodeTag::Sum, std::move(operands));
}
inline SymScalar Product(NaryRValue::OperandList operands) {
    return Nary(NodeTag::Product, std::move(operands));
}

// A one-operand function (any one-operand tag) whose value is twice the operand's.
class TestFunction : public UnaryRValue {
public:
    explicit TestFunction(NodeTag tag) : UnaryRValue(tag) {}
    TestFunction(NodeTag tag, const SymScalar& x) : UnaryRValue(tag, x) {}

    // Keeps the tag, since the class serves several function kinds.
    SymScalar Rebuild(const SymScalar& x) const override {
        return SymScalar(new TestFunction(TypeTag(), x));
    }
    // Doubles its operand under every tag, so 3 gives 6 even for a node tagged Sin. The count is
    // kept here because the class does not override RefreshValue; a direct call is counted as
    // well.
    HBReal EvaluateFunction(const HBReal& x) const override {
        ++gRefreshCount;
        return x * HBReal(2);
    }
    // The same for every tag, so a Sin and a Log node over the same operand print alike and their
    // texts can't tell them apart.
    std::wstring OwnName() const override { return L"f"; }
    std::wstring ToText(int32_t digits) const override {
        return OwnName() + Parenthesize(Argument().ToText(digits));
    }
};

inline SymScalar Function(const SymScalar& x, NodeTag tag = NodeTag::Sin) {
    return SymScalar(new TestFunction(tag, x));
}

// A power (tag 16); of polynomial form when the exponent is a positive-integer leaf.
class TestPower : public BinaryRValue {
public:
    TestPower() : BinaryRValue(NodeTag::Power) {}
    TestPower(const SymScalar& base, const SymScalar& exponent)
        : BinaryRValue(NodeTag::Power, base, exponent) {}

    SymScalar Rebuild(const SymScalar& base, const SymScalar& exponent) const override {
        return SymScalar(new TestPower(base, exponent));
    }
    // Computed in double precision by std::pow: 2 and 3 give 8, while a negative base with a
    // fractional exponent gives NaN.
    HBReal EvaluateFunction(const HBReal& base, const HBReal& exponent) const override {
        ++gRefreshCount;
        return HBReal(std::pow(base.GetValue(), exponent.GetValue()));
    }
    // Looks only at the exponent's flag, not at its value: a leaf "2" with value 2 but without
    // positiveInteger does not count.
    bool IsPolynomialForm() const override {
        const auto* leaf = dynamic_cast<const TestLeaf*>(Right().NodePtr());
        return leaf != nullptr && leaf->GetFlags().positiveInteger;
    }
    // Adds no brackets, so (a^b)^c and a^(b^c) both print as a^b^c. Sums and products bring their
    // own.
    std::wstring ToText(int32_t digits) const override {
        return Left().ToText(digits) + L"^" + Right().ToText(digits);
    }
};

inline SymScalar Power(const SymScalar& base, const SymScalar& exponent) {
    return SymScalar(new TestPower(base, exponent));
}

// Three- and four-operand kinds whose value is the sum of the operands' values.
class TestTernary : public TernaryRValue {
public:
    // The tag is fixed to IfZero, but the node has no conditional behaviour: its value is the
    // plain sum, so 1, 2 and 3 give 6. Its evaluation does not touch gRefreshCount.
    TestTernary(const SymScalar& a, const SymScalar& b, const SymScalar& c)
        : TernaryRValue(NodeTag::IfZero, a, b, c) {}
    SymScalar Rebuild(const SymScalar& a, const SymScalar& b, const SymScalar& c) const override {
        return SymScalar(new TestTernary(a, b, c));
    }
    HBReal EvaluateFunction(const HBReal& a, const HBReal& b, const HBReal& c) const override {
        return a + b + c;
    }
};

class TestQuaternary : public QuaternaryRValue {
public:
    // Tagged Integral only to have a kind with four operands; nothing is integrated, and
    // evaluation is not counted.
    TestQuaternary(const SymScalar& a, const SymScalar& b, const SymScalar& c, const SymScalar& d)
        : QuaternaryRValue(NodeTag::Integral, a, b, c, d) {}
    SymScalar Rebuild(const SymScalar& a, const SymScalar& b, const SymScalar& c,
                      const SymScalar& d) const override {
        return SymScalar(new TestQuaternary(a, b, c, d));
    }
    HBReal EvaluateFunction(const HBReal& a, const HBReal& b, const HBReal& c,
                            const HBReal& d) const override {
        return a + b + c + d;
    }
};

// An intermediate variable (tag 10): a symbol standing for a definition.
class TestIntermediate : public RValue {
public:
    TestIntermediate(const SymScalar& symbol, const SymScalar& definition)
        : RValue(NodeTag::IntermediateVariable), symbol_(symbol), definition_(definition) {}

    // The value comes from the definition alone. The symbol serves as the printed name, and its
    // own value is not used.
    HBReal NumericValue() const override { return definition_.Value(); }
    void RefreshValue() const override { SetCachedValue(definition_->RefreshedValue()); }
    void ApplyToOperands(SymScalarFunctional& functional) override;
    // Points at the node's own handle, so a caller can replace the definition in place. The
    // pointer is valid only as long as the node.
    SymScalar* DefinitionPtr() override { return &definition_; }
    SymScalar* SymbolPtr() override { return &symbol_; }
    bool IsVariable() const override { return true; }
    std::wstring ToText(int32_t digits) const override { return symbol_.ToText(digits); }

    const SymScalar& Definition() const { return definition_; }

private:
    SymScalar symbol_;
    SymScalar definition_;
};

// The symbol becomes a leaf with the default value 0, which does no harm because the node takes
// its value from the definition.
inline SymScalar Intermediate(const std::wstring& name, const SymScalar& definition) {
    return SymScalar(new TestIntermediate(Leaf(name), definition));
}

inline void TestIntermediate::ApplyToOperands(SymScalarFunctional& functional) {
    // The functional decides whether definitions are visited. If it declines, nothing below this
    // node is seen; the symbol is not visited in either case.
    if (!functional.DescendIntoDefinitions()) return;
    // Checked before each descent, so a long chain of definitions can be interrupted between two
    // levels.
    CheckAlgebraCancel();
    functional.Apply(definition_);
}

// Makes the factory answer the sum and product tags with test nodes while alive.
class TestKindsInFactory {
public:
    // Each call installs a creator for one tag and returns the one it replaces, which is kept for
    // the destructor. Besides sums and products this covers powers, signum and logarithm. The
    // creators return nodes without operands, cast to RValue* as the factory's common type.
    TestKindsInFactory() {
        previousSum_ = RValueFactory::SetCreatorForTesting(
            NodeTag::Sum, [] { return static_cast<RValue*>(new TestNary(NodeTag::Sum)); });
        previousProduct_ = RValueFactory::SetCreatorForTesting(
            NodeTag::Product, [] { return static_cast<RValue*>(new TestNary(NodeTag::Product)); });
        previousPower_ = RValueFactory::SetCreatorForTesting(
            NodeTag::Power, [] { return static_cast<RValue*>(new TestPower()); });
        previousSignum_ = RValueFactory::SetCreatorForTesting(NodeTag::Signum, [] {
            return static_cast<RValue*>(new TestFunction(NodeTag::Signum));
        });
        previousLog_ = RValueFactory::SetCreatorForTesting(
            NodeTag::Log, [] { return static_cast<RValue*>(new TestFunction(NodeTag::Log)); });
    }
    // Puts back what was found, not a fixed default. Nested objects therefore work as long as they
    // end in reverse order, which local variables do.
    ~TestKindsInFactory() {
        RValueFactory::SetCreatorForTesting(NodeTag::Sum, previousSum_);
        RValueFactory::SetCreatorForTesting(NodeTag::Product, previousProduct_);
        RValueFactory::SetCreatorForTesting(NodeTag::Power, previousPower_);
        RValueFactory::SetCreatorForTesting(NodeTag::Signum, previousSignum_);
        RValueFactory::SetCreatorForTesting(NodeTag::Log, previousLog_);
    }
    // A copy would restore the creators a second time, possibly while another object's
    // replacements are in force.
    TestKindsInFactory(const TestKindsInFactory&) = delete;
    TestKindsInFactory& operator=(const TestKindsInFactory&) = delete;

private:
    RValueFactory::Creator previousSum_;
    RValueFactory::Creator previousProduct_;
    RValueFactory::Creator previousPower_;
    RValueFactory::Creator previousSignum_;
    RValueFactory::Creator previousLog_;
};

}  // namespace qb::testing_nodes
