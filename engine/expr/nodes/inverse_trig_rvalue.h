#pragma once

// Arc sine, arc cosine and arc tangent nodes (tags 33, 34, 35). They return radians
// and have no unit flag. Their simplification recognises the classic special values
// (arcsin(1/2) = pi/6, arctan(2 - sqrt(3)) = pi/12) through the lookup tables of
// engine/algebra/inverse_trig_lookup.h; the bodies are in
// engine/algebra/inverse_trig_algebra.cpp.

#include <string>

#include "engine/expr/nodes/function_rvalue.h"

namespace qb {

// The unit conversions shared by the angle-valued inverse functions.
class InverseTrigRValue : public FunctionRValue {
  public:
    // In degree mode the node's value is read in degrees: the radian form of such a
    // node is 180 * node / pi.
    SymScalar ToRadianForm() const override;
    // pi * node / 180.
    SymScalar ToDegreeForm() const override;

  protected:
    using FunctionRValue::FunctionRValue;
};

template <class Kind, NodeTag Tag>
class BasicInverseTrigRValue : public InverseTrigRValue {
  public:
    static constexpr NodeTag kTag = Tag;

    BasicInverseTrigRValue() noexcept : InverseTrigRValue(Tag) {}
    explicit BasicInverseTrigRValue(const SymScalar& x) noexcept : InverseTrigRValue(Tag, x) {}

    SymScalar Rebuild(const SymScalar& x) const override { return SymScalar(new Kind(x)); }
};

// Arc sine, tag 33: [-1, 1] to [-pi/2, pi/2].
class ASinRValue final : public BasicInverseTrigRValue<ASinRValue, NodeTag::ASin> {
  public:
    using BasicInverseTrigRValue::BasicInverseTrigRValue;

    HBReal EvaluateFunction(const HBReal& x) const override { return HBReal::ASin(x); }
    std::wstring OwnName() const override { return L"arcsin"; }
    std::wstring MathematicaName() const override { return L"ArcSin"; }
    std::wstring JavaName() const override { return L"Math.asin"; }
    std::wstring MaximaName() const override { return L"asin"; }
    std::wstring NSpireName() const override { return L"sin\xF005"; }

    // Real numbers, odd symmetry, 0, 1, 1/2 and the lookup table.
    SymScalar SimplifyNode() override;

  protected:
    SymScalar ChainRule(const SymScalar& du) const override;  // du / sqrt(1 - u^2)
};

// Arc cosine, tag 34: [-1, 1] to [0, pi].
class ACosRValue final : public BasicInverseTrigRValue<ACosRValue, NodeTag::ACos> {
  public:
    using BasicInverseTrigRValue::BasicInverseTrigRValue;

    HBReal EvaluateFunction(const HBReal& x) const override { return HBReal::ACos(x); }
    std::wstring OwnName() const override { return L"arccos"; }
    std::wstring MathematicaName() const override { return L"ArcCos"; }
    std::wstring JavaName() const override { return L"Math.acos"; }
    std::wstring MaximaName() const override { return L"acos"; }
    std::wstring NSpireName() const override { return L"cos\xF005"; }

    // Real numbers, arccos(-x) = pi - arccos(x), 0, 1, -1, 1/2 and the lookup table.
    SymScalar SimplifyNode() override;

  protected:
    SymScalar ChainRule(const SymScalar& du) const override;  // (-du) / sqrt(1 - u^2)
};

// Arc tangent, tag 35: the reals to (-pi/2, pi/2), the infinities to +-pi/2.
class ATanRValue final : public BasicInverseTrigRValue<ATanRValue, NodeTag::ATan> {
  public:
    using BasicInverseTrigRValue::BasicInverseTrigRValue;

    HBReal EvaluateFunction(const HBReal& x) const override { return HBReal::ATan(x); }
    std::wstring OwnName() const override { return L"arctan"; }
    std::wstring MathematicaName() const override { return L"ArcTan"; }
    std::wstring JavaName() const override { return L"Math.atan"; }
    std::wstring MaximaName() const override { return L"atan"; }
    std::wstring NSpireName() const override { return L"tan\xF005"; }

    // Real numbers, infinities, odd symmetry, 0, 1 and the lookup table.
    SymScalar SimplifyNode() override;

  protected:
    SymScalar ChainRule(const SymScalar& du) const override;  // du / (1 + u^2)
};

}  // namespace qb
