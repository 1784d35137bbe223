/*
 * Reads exact line, circle and conic coefficients out of an equation in X and Y. The equation
 * becomes left minus right, is expanded, and is taken as a polynomial in X whose coefficients are
 * in turn taken as polynomials in Y. The three recognisers collect the coefficients in locals and
 * write their output argument only once their checks have passed; otherwise they return false and
 * leave it unchanged.
 */
#include "engine/geometry/xy_equation_analyzer.h"

#include "engine/algebra/polynomial.h"
#include "engine/expr/algebra_exception.h"
#include "engine/geometry/sym_vector.h"

namespace qb {

namespace {

// The expansion of e; false when the expansion gives up.
bool Expanded(const SymScalar& e, SymScalar& expanded) {
    try {
        SymScalar copy = e;
        expanded = copy.Expand();
        return true;
    } catch (const AlgebraException&) {
        return false;
    }
}

// A polynomial's degree, counting an empty polynomial as degree 0.
uint32_t DegreeOf(const Polynomial& p) { return p.HasTerms() ? p.Degree() : 0; }

}  // namespace

XYEquationAnalyzer::XYEquationAnalyzer(constraint_engine* engine, SymGeometricSolver* solver)
    : x_(std::wstring(L"X"), HBReal(0.0)),
      y_(std::wstring(L"Y"), HBReal(0.0)),
      engine_(engine),
      solver_(solver) {}

SymScalar XYEquationAnalyzer::ToExpression(const SymScalar& e) const {
    if (!e.IsTag(NodeTag::Equal)) return e;
    // Other scalars pass through above, so the recognisers treat them as an expression equal to
    // zero.
    return *e->OperandAt(0) - *e->OperandAt(1);
}

bool XYEquationAnalyzer::LineCoefficients(const SymScalar& e, SymScalar& a, SymScalar& b,
                                          SymScalar& c) const {
    // Building the polynomials can throw as well as the expansion. On false, some of the outputs
    // may already be set, so callers must ignore them.
    try {
        SymScalar expanded;
        if (!Expanded(e, expanded)) return false;
        const Polynomial p(expanded, x_);
        if (DegreeOf(p) > 1) return false;
        a = p.RawCoefficient(1);
        // A Y in the coefficient of X means a product such as X Y.
        if (a.PolyContains(y_)) return false;
        const Polynomial q(p.RawCoefficient(0), y_);
        if (DegreeOf(q) > 1) return false;
        b = q.RawCoefficient(1);
        c = q.RawCoefficient(0);
        return true;
    } catch (const AlgebraException&) {
        return false;
    }
}

bool XYEquationAnalyzer::ConicCoefficients(const SymScalar& e, SymScalar& A, SymScalar& C,
                                           SymScalar& B, SymScalar& D, SymScalar& E,
                                           SymScalar& F) const {
    try {
        SymScalar expanded;
        if (!Expanded(e, expanded)) return false;
        const Polynomial p(expanded, x_);
        const uint32_t degree = DegreeOf(p);
        // An equation without X is not taken as a conic.
        if (degree != 1 && degree != 2) return false;
        A = degree == 2 ? p.RawCoefficient(2) : SymScalar(0);
        if (A.PolyContains(y_)) return false;
        // The coefficient of X is B Y + D and the part without X is C Y^2 + E Y + F. For X^2 - k X
        // Y + Y^2 + 2 Y - 5 that gives B = -k, D = 0, C = 1, E = 2 and F = -5.
        const Polynomial q1(p.RawCoefficient(1), y_);
        if (DegreeOf(q1) > 1) return false;
        B = q1.RawCoefficient(1);
        D = q1.RawCoefficient(0);
        const Polynomial q0(p.RawCoefficient(0), y_);
        if (DegreeOf(q0) > 2) return false;
        C = q0.RawCoefficient(2);
        E = q0.RawCoefficient(1);
        F = q0.RawCoefficient(0);
        return true;
    } catch (const AlgebraException&) {
        return false;
    }
}

bool XYEquationAnalyzer::LineFromEquation(const SymScalar& equation, SymLine& line) const {
    SymScalar a, b, c;
    if (!LineCoefficients(ToExpression(equation), a, b, c)) return false;
    if (a.IsZero() && b.IsZero()) return false;
    line = SymLine(a, b, c, false);
    return true;
}

bool XYEquationAnalyzer::CircleFromEquation(const SymScalar& equation, SymCircle& circle) const {
    SymScalar A, C, B, D, E, F;
    if (!ConicCoefficients(ToExpression(equation), A, C, B, D, E, F)) return false;
    if (!B.IsZero()) return false;
    SymScalar difference;
    // The difference is expanded because equal symbolic terms do not cancel when subtracted.
    if (!Expanded(A - C, difference) || !difference.IsZero()) return false;
    // Without X^2 and Y^2 terms there is no circle.
    if (A.IsZero()) return false;
    // Dividing makes the squares' coefficient 1: 3 X^2 + 3 Y^2 - 1 gets F = -1/3.
    if (!A.IsOne()) {
        D = D / A;
        E = E / A;
        F = F / A;
    }
    circle.SetCoefficients(D, E, F);
    return true;
}

bool XYEquationAnalyzer::ConicFromEquation(const SymScalar& equation, SymEllipse& conic) const {
    SymScalar A, C, B, D, E, F;
    if (!ConicCoefficients(ToExpression(equation), A, C, B, D, E, F)) return false;
    const SymScalar two(2);
    // A zero is returned undivided, so it stays an exact 0.
    const auto half = [&two](const SymScalar& s) { return s.IsZero() ? s : s / two; };
    // The symmetric matrix's entries: x^2, y^2, xy, x, y, 1.
    conic = SymEllipse(solver_, A, C, half(B), half(D), half(E), F);
    return true;
}

}  // namespace qb
