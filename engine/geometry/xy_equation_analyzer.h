#pragma once

// Recognition of lines, circles and conics in equations typed in the coordinates X and
// Y. The equation is moved to one side, expanded and read as a polynomial in X whose
// coefficients are polynomials in Y; its coefficients are taken as those of
// a X + b Y + c = 0 or of A X^2 + B X Y + C Y^2 + D X + E Y + F = 0.
//
// The constraint engine makes one analyser on the stack per test or construction: its
// equation checks call the *FromEquation operations with scratch outputs and look only
// at the answer; its constructions keep the outputs. Every failure is the answer
// false; only the engine's cancel exception leaves these operations.

#include "engine/expr/sym_scalar.h"
#include "engine/geometry/sym_circle.h"
#include "engine/geometry/sym_line.h"

namespace qb {

class constraint_engine;

// The entries of the symmetric matrix of a conic's quadratic form, in the order the
// general-conic constructor of the symbolic conic takes them: the coefficients of
// x^2, y^2, the halves of those of xy, x and y, and the constant.
struct SymConicEntries {
    SymScalar a, c, halfB, halfD, halfE, f;
};

class XYEquationAnalyzer {
  public:
    // X and Y are the variables named "X" and "Y" with value 0; the engine is passed
    // on to the conics built (may be null where no conic is built).
    explicit XYEquationAnalyzer(constraint_engine* engine);

    // Left side - right side for an equation, otherwise e.
    SymScalar ToExpression(const SymScalar& e) const;

    // The raw coefficients of a X + b Y + c (e need not be expanded). False when e is
    // not of degree at most 1 in X and in Y with a free of Y.
    bool LineCoefficients(const SymScalar& e, SymScalar& a, SymScalar& b, SymScalar& c) const;
    // The raw coefficients of A X^2 + B X Y + C Y^2 + D X + E Y + F (in the order A, C,
    // B, D, E, F). False when e has no X, or X or Y appear with a higher degree.
    bool ConicCoefficients(const SymScalar& e, SymScalar& A, SymScalar& C, SymScalar& B,
                           SymScalar& D, SymScalar& E, SymScalar& F) const;

    bool LineFromEquation(const SymScalar& equation, SymLine& line) const;
    bool CircleFromEquation(const SymScalar& equation, SymCircle& circle) const;
    // The conic's matrix entries (A, C, B/2, D/2, E/2, F); no test that the quadratic
    // part is non-zero is made: the conic value judges a degenerate one.
    bool ConicFromEquation(const SymScalar& equation, SymConicEntries& conic) const;

    const SymScalar& VariableX() const noexcept { return x_; }
    const SymScalar& VariableY() const noexcept { return y_; }
    constraint_engine* Engine() const noexcept { return engine_; }

  private:
    SymScalar x_;
    SymScalar y_;
    constraint_engine* engine_;
};

}  // namespace qb
