#pragma once

// Test support for variables and intermediate variables: makers of the two kinds,
// a structural printer, and a scope in which the node factory builds stand-ins for
// the equation and evaluate-at kinds (what a deep substitution into an intermediate
// variable builds its new symbol from).

#include <string>
#include <utility>
#include <vector>

#include "engine/expr/arity_rvalue.h"
#include "engine/expr/rv_intermediate_variable.h"
#include "engine/expr/rv_numeric.h"
#include "engine/expr/rv_variable.h"
#include "engine/expr/rvalue_factory.h"

namespace qb::variable_test {

inline SymScalar Var(const std::wstring& name, double value = 0) {
    return SymScalar(HBName(name), HBReal(value));
}

inline SymScalar IV(const SymScalar& symbol, const SymScalar& definition, int32_t mark = 0) {
    return SymScalar(new RVIntermediateVariable(symbol, definition, mark));
}

// An intermediate variable whose symbol is a new variable named name carrying the
// definition's cached value.
inline SymScalar IV(const std::wstring& name, const SymScalar& definition, int32_t mark = 0) {
    return IV(Var(name, definition.Value().GetValue()), definition, mark);
}

inline const RVVariable& AsVariable(const SymScalar& x) { return *x.As<RVVariable>(); }
inline RVVariable& MutableVariable(const SymScalar& x) { return *x.AsMutable<RVVariable>(); }
inline const RVIntermediateVariable& AsIV(const SymScalar& x) {
    return *x.As<RVIntermediateVariable>();
}

// A two-operand stand-in for the equation (tag 20) and evaluate-at (tag 22) kinds:
// value 0, printed "(a=b)" and "a|b".
class StandInBinary : public BinaryRValue {
  public:
    explicit StandInBinary(NodeTag tag) : BinaryRValue(tag) {}
    StandInBinary(NodeTag tag, const SymScalar& a, const SymScalar& b) : BinaryRValue(tag, a, b) {}

    SymScalar Rebuild(const SymScalar& a, const SymScalar& b) const override {
        return SymScalar(new StandInBinary(TypeTag(), a, b));
    }
    HBReal EvaluateFunction(const HBReal&, const HBReal&) const override { return HBReal(0); }
    std::wstring ToText(int32_t digits) const override {
        if (IsTag(NodeTag::Equal)) {
            return L"(" + Left().ToText(digits) + L"=" + Right().ToText(digits) + L")";
        }
        return Left().ToText(digits) + L"|" + Right().ToText(digits);
    }
};

// While alive, the factory builds the stand-ins for tags 20 and 22.
class RelationStandIns {
  public:
    RelationStandIns() {
        previous_.emplace_back(NodeTag::Equal,
                               RValueFactory::SetCreatorForTesting(NodeTag::Equal, [] {
                                   return static_cast<RValue*>(new StandInBinary(NodeTag::Equal));
                               }));
        previous_.emplace_back(
            NodeTag::EvaluateAt, RValueFactory::SetCreatorForTesting(NodeTag::EvaluateAt, [] {
                return static_cast<RValue*>(new StandInBinary(NodeTag::EvaluateAt));
            }));
    }
    ~RelationStandIns() {
        for (auto& [tag, creator] : previous_) RValueFactory::SetCreatorForTesting(tag, creator);
    }
    RelationStandIns(const RelationStandIns&) = delete;
    RelationStandIns& operator=(const RelationStandIns&) = delete;

  private:
    std::vector<std::pair<NodeTag, RValueFactory::Creator>> previous_;
};

// The integer value of an integer node, or a marker text for other kinds.
inline std::wstring IntegerText(const SymScalar& x) {
    if (const auto* n = x.As<RVInteger>()) return n->Value().ToString();
    return L"<tag " + std::to_wstring(ToInt(x.Tag())) + L">";
}

}  // namespace qb::variable_test
