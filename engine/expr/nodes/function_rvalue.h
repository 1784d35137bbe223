#pragma once

// The one-operand elementary function nodes: natural logarithm, exponential, the
// hyperbolic functions and their inverses, absolute value, signum and the square-root
// node, on a common base FunctionRValue. The trigonometric functions (with their
// degrees flag) are in trig_rvalue.h, their inverses in inverse_trig_rvalue.h, the
// two-argument arc tangent in atan2_rvalue.h.
//
// A function node holds its argument, evaluates through the matching HBReal function
// (so infinite and indeterminate arguments follow the extended-real rules), rebuilds
// itself over a new argument and prints as its name followed by the bracketed
// argument. Derivatives and the simplification rules are algebra bodies
// (engine/algebra/function_algebra.cpp).
//
// The SymScalar builders (Log, Exp, Sinh, ..., Abs, Signum) make these nodes; the
// Sqrt builder makes a power with exponent 1/2, not a SqrtRValue: the square-root node
// exists for the content MathML of such powers and for expression images.

#include <cstdint>
#include <string>

#include "engine/expr/arity_rvalue.h"

namespace qb {

// The base of every one-operand function node (also of the trigonometric ones).
class FunctionRValue : public UnaryRValue {
  public:
    // OwnName followed by the bracketed argument: sin(x). A kind with another text
    // writes it in WriteText.
    std::wstring ToText(int32_t digits) const final { return WrittenText(digits); }
    void WriteText(std::wstring& out, int32_t digits) const override;
    // Other systems: the one-operand rule of UnaryRValue, written in place
    // (system_printers_functions.cpp).
    void WriteSystemText(std::wstring& out, PrintTarget target, int32_t option) const override;
    // The content MathML element: the own name.
    std::wstring MathMLName() const override;
    // Integer 0 when the node is known not to depend on the variable (dependency
    // state 2), without differentiating the argument; otherwise the chain rule:
    // ChainRule of the argument's derivative.
    SymScalar Derivative(const SymScalar& variable) const override;
    // The name before the bracketed argument; bars for abs, a radical for sqrt.
    CountedRef<MUIObject> BuildLayout(const LayoutOptions& options) const override;

  protected:
    explicit FunctionRValue(NodeTag tag) noexcept : UnaryRValue(tag) {}
    FunctionRValue(NodeTag tag, const SymScalar& x) noexcept : UnaryRValue(tag, x) {}

    // f'(u) * du for the argument u and its derivative du (algebra body).
    virtual SymScalar ChainRule(const SymScalar& du) const = 0;
};

// The kind's tag and Rebuild for a function without fields of its own.
template <class Kind, NodeTag Tag>
class BasicFunctionRValue : public FunctionRValue {
  public:
    static constexpr NodeTag kTag = Tag;

    // Operand empty, for the node factory and the stream reader.
    BasicFunctionRValue() noexcept : FunctionRValue(Tag) {}
    explicit BasicFunctionRValue(const SymScalar& x) noexcept : FunctionRValue(Tag, x) {}

    SymScalar Rebuild(const SymScalar& x) const override { return SymScalar(new Kind(x)); }
};

// Natural logarithm, tag 25.
class LogRValue final : public BasicFunctionRValue<LogRValue, NodeTag::Log> {
  public:
    using BasicFunctionRValue::BasicFunctionRValue;

    // Minus infinity within 1e-12 of 0, indeterminate below.
    HBReal EvaluateFunction(const HBReal& x) const override { return HBReal::Log(x); }
    std::wstring OwnName() const override { return L"log"; }
    // MuPAD, Derive and TI-Nspire read "log" with one argument (or with a base 10) as
    // the common logarithm; their natural logarithm is "ln".
    std::wstring MupadName() const override { return L"ln"; }
    std::wstring DeriveName() const override { return L"ln"; }
    std::wstring NSpireName() const override { return L"ln"; }

    // log(1) = 0, log(exp(v)) = v; otherwise the node rebuilt by the Log builder.
    SymScalar SimplifyNode() override;

  protected:
    SymScalar ChainRule(const SymScalar& du) const override;  // du / u
};

// Exponential, tag 26. Always positive.
class ExpRValue final : public BasicFunctionRValue<ExpRValue, NodeTag::Exp> {
  public:
    using BasicFunctionRValue::BasicFunctionRValue;

    HBReal EvaluateFunction(const HBReal& x) const override { return HBReal::Exp(x); }
    std::wstring OwnName() const override { return L"exp"; }
    int32_t SignCode() const override { return kSignNonNegative; }

    // exp(0) = 1, exp(log(v)) = v; otherwise the node rebuilt by the Exp builder.
    SymScalar SimplifyNode() override;

  protected:
    SymScalar ChainRule(const SymScalar& du) const override;  // du * exp(u)
};

// Hyperbolic sine, tag 30.
class SinhRValue final : public BasicFunctionRValue<SinhRValue, NodeTag::Sinh> {
  public:
    using BasicFunctionRValue::BasicFunctionRValue;

    HBReal EvaluateFunction(const HBReal& x) const override { return HBReal::Sinh(x); }
    std::wstring OwnName() const override { return L"sinh"; }

  protected:
    SymScalar ChainRule(const SymScalar& du) const override;  // du * cosh(u)
};

// Hyperbolic cosine, tag 31.
class CoshRValue final : public BasicFunctionRValue<CoshRValue, NodeTag::Cosh> {
  public:
    using BasicFunctionRValue::BasicFunctionRValue;

    HBReal EvaluateFunction(const HBReal& x) const override { return HBReal::Cosh(x); }
    std::wstring OwnName() const override { return L"cosh"; }

  protected:
    SymScalar ChainRule(const SymScalar& du) const override;  // du * sinh(u)
};

// Hyperbolic tangent, tag 32.
class TanhRValue final : public BasicFunctionRValue<TanhRValue, NodeTag::Tanh> {
  public:
    using BasicFunctionRValue::BasicFunctionRValue;

    HBReal EvaluateFunction(const HBReal& x) const override { return HBReal::Tanh(x); }
    std::wstring OwnName() const override { return L"tanh"; }

  protected:
    SymScalar ChainRule(const SymScalar& du) const override;  // du / cosh(u)^2
};

// Inverse hyperbolic sine, tag 36.
class ASinhRValue final : public BasicFunctionRValue<ASinhRValue, NodeTag::ASinh> {
  public:
    using BasicFunctionRValue::BasicFunctionRValue;

    HBReal EvaluateFunction(const HBReal& x) const override { return HBReal::ASinh(x); }
    std::wstring OwnName() const override { return L"arcsinh"; }
    std::wstring MathematicaName() const override { return L"ArcSinh"; }
    std::wstring MaximaName() const override { return L"asinh"; }
    std::wstring NSpireName() const override { return L"sinh\xF005"; }

  protected:
    SymScalar ChainRule(const SymScalar& du) const override;  // du / sqrt(1 + u^2)
};

// Inverse hyperbolic cosine, tag 37.
class ACoshRValue final : public BasicFunctionRValue<ACoshRValue, NodeTag::ACosh> {
  public:
    using BasicFunctionRValue::BasicFunctionRValue;

    HBReal EvaluateFunction(const HBReal& x) const override { return HBReal::ACosh(x); }
    std::wstring OwnName() const override { return L"arccosh"; }
    std::wstring MathematicaName() const override { return L"ArcCosh"; }
    std::wstring MaximaName() const override { return L"acosh"; }
    std::wstring NSpireName() const override { return L"cosh\xF005"; }

  protected:
    SymScalar ChainRule(const SymScalar& du) const override;  // du / sqrt(u^2 - 1)
};

// Inverse hyperbolic tangent, tag 38.
class ATanhRValue final : public BasicFunctionRValue<ATanhRValue, NodeTag::ATanh> {
  public:
    using BasicFunctionRValue::BasicFunctionRValue;

    HBReal EvaluateFunction(const HBReal& x) const override { return HBReal::ATanh(x); }
    std::wstring OwnName() const override { return L"arctanh"; }
    std::wstring MathematicaName() const override { return L"ArcTanh"; }
    std::wstring MaximaName() const override { return L"atanh"; }
    std::wstring NSpireName() const override { return L"tanh\xF005"; }

  protected:
    SymScalar ChainRule(const SymScalar& du) const override;  // (-du) / (-1 + u^2)
};

// Absolute value, tag 39. Always counted positive (abs(0) included).
class FabsRValue final : public BasicFunctionRValue<FabsRValue, NodeTag::Fabs> {
  public:
    using BasicFunctionRValue::BasicFunctionRValue;

    HBReal EvaluateFunction(const HBReal& x) const override { return HBReal::Abs(x); }
    std::wstring OwnName() const override { return L"abs"; }
    int32_t SignCode() const override { return kSignNonNegative; }

    // A non-negative argument: itself; a negative one: its negation, node-simplified;
    // otherwise this node.
    SymScalar SimplifyNode() override;

  protected:
    SymScalar ChainRule(const SymScalar& du) const override;  // du * signum(u)
};

// Signum, tag 40: -1 below 0, otherwise +1 (the signum of 0 is 1).
class SignumRValue final : public BasicFunctionRValue<SignumRValue, NodeTag::Signum> {
  public:
    using BasicFunctionRValue::BasicFunctionRValue;

    HBReal EvaluateFunction(const HBReal& x) const override {
        return HBReal(x < HBReal(0) ? -1 : 1);
    }
    std::wstring OwnName() const override { return L"signum"; }
    std::wstring MathematicaName() const override { return L"Sign"; }
    std::wstring MupadName() const override { return L"sign"; }
    std::wstring DeriveName() const override { return L"sign"; }

    // Integer 0 (piecewise constant).
    SymScalar Derivative(const SymScalar& variable) const override;
    // A non-negative argument: 1; a negative one: -1; otherwise this node.
    SymScalar SimplifyNode() override;

  protected:
    SymScalar ChainRule(const SymScalar& du) const override;  // 0
};

// The square-root node, tag 41: prints as a root. Its own name is empty.
class SqrtRValue final : public BasicFunctionRValue<SqrtRValue, NodeTag::Sqrt> {
  public:
    using BasicFunctionRValue::BasicFunctionRValue;

    // 0 within 1e-12 of 0, indeterminate below.
    HBReal EvaluateFunction(const HBReal& x) const override { return HBReal::Sqrt(x); }
    // The bracketed argument followed by ^(1/2).
    void WriteText(std::wstring& out, int32_t digits) const override;
    // The other systems have a square-root function of their own; the generic rule
    // would print the empty own name.
    std::wstring MathematicaName() const override { return L"Sqrt"; }
    std::wstring JavaName() const override { return L"Math.sqrt"; }
    std::wstring MapleName() const override { return L"sqrt"; }
    std::wstring MupadName() const override { return L"sqrt"; }
    std::wstring DeriveName() const override { return L"sqrt"; }
    std::wstring MaximaName() const override { return L"sqrt"; }
    std::wstring NSpireName() const override { return L"sqrt"; }
    // "root".
    std::wstring MathMLName() const override;

  protected:
    // du / (2 * u^(1/2)), the root built by the Sqrt builder.
    SymScalar ChainRule(const SymScalar& du) const override;
};

}  // namespace qb
