#pragma once

// FunctionApplication: a user-defined (or generic) function applied to an argument,
// f(u), type tag 55. The operand is the argument; the applied function is shared
// through a counted SymFunction handle.
//
// The node prints f by the function's name (a derivative function by its primed
// name, and in Maple as D(f)), evaluates through the function's numeric value,
// simplifies to the function applied symbolically (a body function's body with the
// parameter replaced; a generic function stays an application) and differentiates by
// the chain rule with the derivative function.

#include <cstdint>
#include <string>

#include "engine/expr/arity_rvalue.h"
#include "engine/expr/sym_function.h"

namespace qb {

class FunctionApplication final : public UnaryRValue {
  public:
    static constexpr NodeTag kTag = NodeTag::FunctionApplication;

    // No function and an empty argument: for the node factory and the stream reader.
    FunctionApplication() noexcept : UnaryRValue(kTag) {}
    FunctionApplication(const SymFunction& function, const SymScalar& argument) noexcept
        : UnaryRValue(kTag, argument), function_(function) {}

    const SymFunction& Function() const { return function_; }
    // For the name table's consolidation, on a node held alone.
    void SetFunction(const SymFunction& function) { function_ = function; }

    SymScalar Rebuild(const SymScalar& argument) const override;
    // The function's value at the argument's value; indeterminate without a function.
    HBReal EvaluateFunction(const HBReal& argument) const override;

    // The function's name text; MathematicaName keeps its case.
    std::wstring OwnName() const override;
    std::wstring MathematicaName() const override { return OwnName(); }
    std::wstring MapleName() const override;
    // name(argument).
    std::wstring ToText(int32_t digits) const override;
    // apply(function's MathML, argument's MathML).
    void WriteMathMLContent(std::wstring& out, int32_t digits) const override;

    // f'(u) * u' (the dependency marks are not consulted).
    SymScalar Derivative(const SymScalar& variable) const override;
    // The function applied symbolically to the argument.
    SymScalar SimplifyNode() override;
    // Against another application: the applied functions' order; otherwise the
    // default order by type tag.
    int32_t CompareKind(const RValue& other) const override;

    // The argument, then the function's stream form.
    void WriteBody(HBWriteFile& stream) const override;
    void ReadBody(HBReadFile& stream) override;

  private:
    SymFunction function_;
};

}  // namespace qb
