#pragma once

// SolveRValue: solve(equation, unknown), type tag 56: a request to solve an equation
// (an equation node, or any expression meaning expression = 0) for one unknown. It
// stays unevaluated until the solve strategy replaces it by its solutions; its numeric
// value is a root found numerically near the current solution, which every root found
// replaces. The current solution is not part of the byte image.

#include <cstdint>
#include <string>

#include "engine/expr/arity_rvalue.h"

namespace qb {

class SolveRValue final : public BinaryRValue {
  public:
    static constexpr NodeTag kTag = NodeTag::Solve;

    // Current solution finite 0.
    SolveRValue() noexcept : BinaryRValue(kTag) {}
    SolveRValue(const SymScalar& equation, const SymScalar& unknown, const HBReal& start) noexcept
        : BinaryRValue(kTag, equation, unknown), solution_(start) {}

    const SymScalar& Equation() const { return Left(); }
    const SymScalar& Unknown() const { return Right(); }
    // Where the next numeric solve starts.
    HBReal CurrentSolution() const { return solution_; }

    // A new node over the operands whose current solution is finite 1 (a rebuilt
    // solve starts afresh, not from this node's last root).
    SymScalar Rebuild(const SymScalar& equation, const SymScalar& unknown) const override;
    // Stores the value as the current solution.
    void SetValue(const HBReal& value) override { solution_ = value; }

    // The expression whose zeros solve the equation: left minus right of an equation
    // node, otherwise the equation operand itself.
    SymScalar ZeroForm() const;

    // "solve(" equation "," unknown ")"; Mathematica Solve[...], Derive the whole call
    // quoted.
    std::wstring ToText(int32_t digits) const override;
    std::wstring ToMathematica(int32_t option) const override;
    std::wstring ToMaple(int32_t option) const override;
    std::wstring ToMupad(int32_t option) const override;
    std::wstring ToDerive(int32_t option) const override;
    std::wstring ToMaxima(int32_t option) const override;
    std::wstring MathMLName() const override { return L"Solve"; }
    // solve(equation,unknown) as a row.
    CountedRef<MUIObject> BuildLayout(const LayoutOptions& options) const override;

    // An unevaluated derivative node of this node; its simplification is the
    // ImplicitDerivative.
    SymScalar Derivative(const SymScalar& variable) const override;
    // The derivative of the solution u(t) of F(u, t) = 0: -(dF/dt)/(dF/du) at this
    // solution (0 by the unknown, which is bound).
    SymScalar ImplicitDerivative(const SymScalar& variable) const;

    // --- Numeric solve (engine/algebra/solve_algebra.cpp) -------------------------------
    // A root of the zero form in the unknown, searched from the current solution s on
    // [s - 1, s + 1] (widened by 10 up to 5 times, tolerances 0.0001; the node's sign
    // code keeps the search on a side of 0 or in [0, pi]). A root found becomes the
    // current solution; none gives the indeterminate value and keeps it. The search
    // sets the unknown's value in place (to the root when one is found).
    HBReal EvaluateFunction(const HBReal& equation, const HBReal& unknown) const override;
    // The same search with the variable at value (not the variable's stored value).
    HBReal EvaluateWith(const SymScalar& variable, const HBReal& value) const override;

  private:
    // The search above over the given zero form in the unknown.
    HBReal SearchRoot(const SymScalar& zeroForm) const;

    // Written during evaluation: a tree is evaluated by one thread at a time.
    mutable HBReal solution_;
};

}  // namespace qb
