#pragma once

// Sine, cosine and tangent nodes (tags 27, 28, 29). Each carries a degrees flag after
// its argument: when set, the argument is an angle in degrees, and the node evaluates
// the function of argument * pi * (1/180). Rebuild, structural and deep copies keep
// the flag; the node factory makes nodes with the flag clear. The expression byte
// image keeps the flag in a bit of the node's header field, so images without it
// (older ones) read back in radians.
//
// The exact values of the sine and cosine (engine/algebra/exact_trig_values.cpp) and
// the derivatives, sign facts and unit conversions (engine/algebra/function_algebra.cpp)
// are algebra bodies.

#include <cstdint>
#include <string>

#include "engine/expr/nodes/function_rvalue.h"
#include "engine/expr/printers/system_printers.h"

namespace qb {

class TrigRValue : public FunctionRValue {
  public:
    // The argument is measured in degrees.
    bool Degrees() const noexcept { return degrees_; }
    // The argument value x as an angle in radians: x itself, or in degree mode
    // x * pi * (1/180) with pi the double 3.141592653589793.
    HBReal AngleInRadians(const HBReal& x) const;
    // A value in degrees as radians: x * pi * (1/180), as every degree-mode node
    // computes it (compiled evaluation included).
    static HBReal DegreesAsRadians(const HBReal& x);

    // A new node of this function over x in the given unit.
    virtual SymScalar MakeTrig(const SymScalar& x, bool degrees) const = 0;
    // Keeps the unit.
    SymScalar Rebuild(const SymScalar& x) const final { return MakeTrig(x, degrees_); }

    // Two nodes of one function that differ only in their unit are different
    // expressions (sin of 30 degrees is not sin of 30 radians): after the base rule,
    // radians sort before degrees.
    int32_t CompareKind(const RValue& other) const override;

    // A degree-mode node becomes the same function in radians of pi * x / 180; a
    // radian-mode node is already in that form and answers itself.
    SymScalar ToRadianForm() const override;
    // A radian-mode node becomes the same function in degrees of 180 * x / pi; a
    // degree-mode node answers itself.
    SymScalar ToDegreeForm() const override;

    // Other systems take radians: a degree-mode argument a is written as the target's
    // ((a)*pi/180) (system_printers_functions.cpp).
    QB_SYSTEM_WRITERS

    // The one-operand body with the degrees flag in the header field.
    void WriteBody(HBWriteFile& stream) const override;
    void ReadBody(HBReadFile& stream) override;

  protected:
    TrigRValue(NodeTag tag, bool degrees) noexcept : FunctionRValue(tag), degrees_(degrees) {}
    TrigRValue(NodeTag tag, const SymScalar& x, bool degrees) noexcept
        : FunctionRValue(tag, x), degrees_(degrees) {}

    // The chain-rule factor of the unit: du itself in radians, pi * du / 180 in degrees.
    SymScalar ArgumentDerivativeInRadians(const SymScalar& du) const;

  private:
    bool degrees_;
};

template <class Kind, NodeTag Tag>
class BasicTrigRValue : public TrigRValue {
  public:
    static constexpr NodeTag kTag = Tag;

    // Operand empty and radians, for the node factory and the stream reader.
    BasicTrigRValue() noexcept : TrigRValue(Tag, false) {}
    BasicTrigRValue(const SymScalar& x, bool degrees) noexcept : TrigRValue(Tag, x, degrees) {}

    SymScalar MakeTrig(const SymScalar& x, bool degrees) const override {
        return SymScalar(new Kind(x, degrees));
    }
};

// Sine, tag 27.
class SinRValue final : public BasicTrigRValue<SinRValue, NodeTag::Sin> {
  public:
    using BasicTrigRValue::BasicTrigRValue;

    HBReal EvaluateFunction(const HBReal& x) const override;
    std::wstring OwnName() const override { return L"sin"; }
    // The argument is an angle known to lie in [0, pi].
    bool IsNonNegative() const override;
    // The exact values (exact_trig_values.cpp).
    SymScalar SimplifyNode() override;

  protected:
    SymScalar ChainRule(const SymScalar& du) const override;  // du * cos(u)
};

// Cosine, tag 28.
class CosRValue final : public BasicTrigRValue<CosRValue, NodeTag::Cos> {
  public:
    using BasicTrigRValue::BasicTrigRValue;

    HBReal EvaluateFunction(const HBReal& x) const override;
    std::wstring OwnName() const override { return L"cos"; }
    // The exact values (exact_trig_values.cpp).
    SymScalar SimplifyNode() override;

  protected:
    SymScalar ChainRule(const SymScalar& du) const override;  // (-du) * sin(u)
};

// Tangent, tag 29. Plus infinity within 1e-12 of an odd multiple of pi/2. It has no
// simplification rules of its own.
class TanRValue final : public BasicTrigRValue<TanRValue, NodeTag::Tan> {
  public:
    using BasicTrigRValue::BasicTrigRValue;

    HBReal EvaluateFunction(const HBReal& x) const override;
    std::wstring OwnName() const override { return L"tan"; }

  protected:
    SymScalar ChainRule(const SymScalar& du) const override;  // du * (1 + tan(u)^2)
};

}  // namespace qb
