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
#include "engine/geometry/sym_ellipse.h"
#include "engine/geometry/sym_line.h"

namespace qb {

class constraint_engine;
class SymGeometricSolver;

class XYEquationAnalyzer {
  public:
    // X and Y are the variables named "X" and "Y" with value 0. The conics built are
    // bound to the engine's geometric solver (null where no conic is built, or where a
    // conic needs no intermediate variables).
    explicit XYEquationAnalyzer(constraint_engine* engine, SymGeometricSolver* solver = nullptr);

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
    // The conic built from the entries of the symmetric matrix of its quadratic form,
    // (A, C, B/2, D/2, E/2, F), which classifies itself and derives its points. No test
    // that the quadratic part is non-zero is made: the conic judges a degenerate one.
    bool ConicFromEquation(const SymScalar& equation, SymEllipse& conic) const;

    const SymScalar& VariableX() const noexcept { return x_; }
    const SymScalar& VariableY() const noexcept { return y_; }
    constraint_engine* Engine() const noexcept { return engine_; }
    SymGeometricSolver* Solver() const noexcept { return solver_; }

  private:
    SymScalar x_;
    SymScalar y_;
    constraint_engine* engine_;
    SymGeometricSolver* solver_;
};

}  // namespace qb
