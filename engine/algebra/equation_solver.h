#pragma once

// The symbolic solver behind solve nodes: closed forms of an equation in one unknown.
// Equations are moved to one side and split into the factors of their numerator; a
// factor that is a polynomial in one kernel holding the unknown (the unknown itself,
// sin x, e^x, ...) is solved by the polynomial's root formulas (degree 1 or 2, or such
// a polynomial in a power of the kernel); an equation kernel = root whose kernel is an invertible
// elementary function becomes an equation for the function's argument, until no work is left. One
// principal value per inverse function; everything else stays unsolved.

#include "engine/algebra/morpher.h"
#include "engine/expr/sym_scalar_list.h"

namespace qb {

class EquationSolver {
  public:
    // equation: an equation node or an expression meaning expression = 0.
    EquationSolver(SymScalar equation, SymScalar unknown);

    // Works the queues until none has work; fills Solutions().
    void Run();
    // The solution nearest to the target value, the first one on a tie; solutions
    // without a finite value only when no solution has one. A new solve node of the
    // equation and unknown with value 1 when there is none.
    SymScalar ChooseSolution(const HBReal& target) const;

    const SymScalarList& Solutions() const noexcept { return solutions_; }
    // Factors whose polynomial in their kernel has no closed-form roots here.
    const SymScalarList& Unsolved() const noexcept { return unsolved_; }

    // The steps, one queue item each.
    // Equation or expression: one side, common factors cancelled, the numerator's
    // factors queued as factor candidates.
    void SplitEquation(const SymScalar& e);
    // A sum over its common denominator; the factors queued as polynomial candidates.
    void SplitOverCommonDenominator(const SymScalar& e);
    // Roots of a factor with exactly one kernel holding the unknown.
    void SolvePolynomial(const SymScalar& e);
    // kernel = value with an invertible kernel: argument = inverse(value), queued;
    // dropped when the current value lies outside the function's values (exp, sin, cos)
    // or outside the principal range of an inverse function.
    void InvertFunction(const SymScalar& e);
    // The factors of a product, the base of a power, or e itself, appended to the list.
    static void AddFactors(const SymScalar& e, SymScalarList& list);

  private:
    SymScalarList pending_;
    SymScalarList polynomialCandidates_;
    SymScalarList factorCandidates_;
    SymScalarList inversions_;
    SymScalarList severalKernels_;
    SymScalarList solutions_;
    SymScalarList unsolved_;
    SymScalar unknown_;
    SymScalar equation_;
};

// Replaces a solve node by the closed-form solution nearest to its current numeric
// value (a new solve node of value 1 when none is found); other nodes come back as they
// are.
class PerformSolveMorpher final : public ExpressionMorpher {
  public:
    SymScalar Morph(const SymScalar& in) const override;
};

}  // namespace qb
