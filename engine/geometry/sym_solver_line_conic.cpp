// A line met with a conic, and the tangents of a conic with a given normal.
//
// The line is a x + b y + c = 0 and the conic A x^2 + B y^2 + 2H xy + 2G x + 2F y + C = 0
// (read through the conic's accessors). With Q the conic's quadratic part along the
// line's direction, the chord's midpoint is where the conic's gradient is perpendicular
// to the line, and its ends lie t perp(n) either side with t^2 = -(l adj(M) l) / Q^2,
// l = (a, b, c) and adj(M) the adjugate of the conic's matrix. The tangents with normal
// (a, b) are the lines whose constant c is a root of l adj(M) l = 0, a quadratic in c
// whose leading coefficient is A B - H^2 (linear for a parabola).

#include <array>

#include "engine/constraint/symbolic_variable_provider.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/sym_quadratic_form.h"
#include "engine/geometry/sym_vector_arithmetic.h"

namespace qb {

namespace {

// Conic coefficients read once through the accessors.
struct ConicTerms {
    SymScalar A, B, H, G, F, C;

    explicit ConicTerms(const SymEllipse& e)
        : A(e.CoefficientA()),
          B(e.CoefficientB()),
          H(e.CoefficientH()),
          G(e.CoefficientG()),
          F(e.CoefficientF()),
          C(e.CoefficientC()) {}
};

bool Negligible(const SymScalar& s) { return HBReal::Abs(s.Value()) < HBReal(1e-8); }

double Magnitude(const SymScalar& s) { return std::abs(s.Value().GetValue()); }

}  // namespace

SymScalar SymGeometricSolver::ConicDirectionValue(const SymEllipse& conic, const SymScalar& a,
                                                  const SymScalar& b) const {
    const SymScalar two(2);
    SymScalar q = conic.CoefficientA() * Pow(b, two);
    q = q + conic.CoefficientB() * Pow(a, two);
    const SymScalar H = conic.CoefficientH();
    if (!H.IsZero()) q = q - ((SymScalar(2) * a) * b) * H;
    return q;
}

SymPoint SymGeometricSolver::ChordMidpoint(const SymEllipse& conic, const SymLine& line,
                                           const SymScalar& q) const {
    const ConicTerms k(conic);
    const SymScalar a = line.NormalX(), b = line.NormalY(), c = line.Constant();
    const auto phi = [this](const SymScalar& s) { return variables_->MakeIntermediatePhi(s, 0); };
    const SymScalar ca = phi(c * a), cb = phi(c * b), ab = phi(b * a), bb = phi(b * b),
                    aa = phi(a * a);
    const SymScalar x = phi((((-k.B) * ca + k.H * cb) - k.G * bb) + k.F * ab);
    const SymScalar y = phi((((-k.A) * cb + k.H * ca) + k.G * ab) - k.F * aa);
    return SymPoint(x / q, y / q);
}

SymScalar SymGeometricSolver::ChordHalfParameter(const SymEllipse& conic, const SymLine& line,
                                                 const SymScalar& q, int& status) const {
    status = 0;
    const ConicTerms k(conic);
    const SymScalar a = line.NormalX(), b = line.NormalY(), c = line.Constant();
    const SymScalar two(2);
    SymScalar r = (((-k.B) * k.A) * c) * c;
    r = r + ((k.H * k.H) * c) * c;
    r = r + (((two * k.G) * k.B) * c) * a;
    r = r - (((two * k.G) * k.H) * c) * b;
    r = r + ((k.G * k.G) * b) * b;
    r = r + (((two * k.F) * k.A) * c) * b;
    r = r - (((two * k.F) * k.H) * c) * a;
    r = r - (((two * k.F) * k.G) * b) * a;
    r = r + ((k.F * k.F) * a) * a;
    r = r - q * k.C;
    if (r.Value() < HBReal(0)) {
        status = 1;
        return SymScalar(0);
    }
    return Sqrt(variables_->MakeIntermediatePhi(r, 0)) / q;
}

void SymGeometricSolver::IntersectLineConic(const SymEllipse& conic, const SymLine& line,
                                            SymPoint& x1, SymPoint& x2, int& status) const {
    const SymScalar q = variables_->MakeIntermediatePhi(
        ConicDirectionValue(conic, line.NormalX(), line.NormalY()), 0);
    const SymPoint middle = ChordMidpoint(conic, line, q);
    status = 0;
    const SymScalar t = ChordHalfParameter(conic, line, q, status);
    if (status != 0) return;
    const SymScalar named = variables_->MakeIntermediatePhi(t, 0);
    const SymVector w = line.Normal().Perpendicular() * named;
    x1 = SymPoint(middle + w);
    x2 = SymPoint(middle - w);
}

SymLine SymGeometricSolver::TangentLineWithNormal(const SymEllipse& conic, const SymScalar& a,
                                                  const SymScalar& b, const SymScalar& p,
                                                  const SymScalar& q, int sign, int& status) const {
    status = 0;
    SymScalar c(0);
    const ConicTerms k(conic);
    const auto phi = [this](const SymScalar& s) { return variables_->MakeIntermediatePhi(s, 0); };
    SymScalar D = k.B * k.A - k.H * k.H;
    if (conic.Kind() == kSymConicParabola || Negligible(D)) {
        // A B = H^2: the quadratic in c is linear. Its coefficient factors as u v / A,
        // which is written with the larger of A and B (the mirror form exchanges x and
        // y): with A = H = 0, a parabola whose axis is parallel to the x-axis, the form
        // in A has no terms left and would report every tangent missing.
        const bool mirror = Magnitude(k.A) < Magnitude(k.B);
        const SymScalar& A = mirror ? k.B : k.A;
        const SymScalar& G = mirror ? k.F : k.G;
        const SymScalar& F = mirror ? k.G : k.F;
        const SymScalar& x = mirror ? b : a;  // the normal component along A's axis
        const SymScalar& y = mirror ? a : b;
        const SymScalar u = phi(A * y - k.H * x);
        const SymScalar v = phi(F * A - G * k.H);
        if (Negligible(u) || Negligible(v)) {
            status = 1;
        } else {
            const SymScalar two(2);
            SymScalar n = ((((-A) * G) * G) * y) * y;
            n = n + ((((two * F) * G) * y) * x) * A;
            n = n - (((A * F) * F) * x) * x;
            n = n + (((A * A) * k.C) * y) * y;
            n = n + (((k.H * k.H) * k.C) * x) * x;
            n = n - ((((two * A) * k.C) * k.H) * y) * x;
            c = n / ((u * v) * two);
        }
    } else {
        SymScalar n = (((k.F * k.A) * b + (k.G * k.B) * a) - (k.F * k.H) * a) - (k.G * k.H) * b;
        SymScalar s = p * q;
        if (s.Value() < HBReal(0)) {
            status = 1;
            s = -s;
        }
        s = Sqrt(s);
        n = phi(n);
        s = phi(s);
        D = phi(D);
        c = sign > 0 ? (n + s) / D : (n - s) / D;
    }
    return SymLine(a, b, c, false);
}

int SymGeometricSolver::IntersectConicLineAlgebraic(const SymQuadraticForm& form,
                                                    const SymScalar& a, const SymScalar& b,
                                                    const SymScalar& c, SymPoint& x1, SymPoint& x2,
                                                    int& status) const {
    // The algebra component's 1-based arrays: the linear row at stride 5, the symmetric
    // quadric over (x, y, 1) at stride 6.
    std::array<SymScalar, 8> linear;
    std::array<SymScalar, 2> rightSide;
    std::array<SymScalar, 22> quadric;
    std::array<SymScalar, 3> first, second, scratch;
    linear[6] = a;
    linear[7] = b;
    rightSide[1] = -c;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) quadric[6 * (i + 1) + (j + 1)] = form.Entry(i, j);
    }
    int32_t solverStatus = 0;
    const int count = algebra_.IntersectLinearWithQuadric(2, linear, rightSide, first, second,
                                                          solverStatus, quadric, 0, scratch);
    status = solverStatus;
    if (status != 0) return count;
    if (count == 2) x2 = SymPoint(second[1], second[2]);
    if (count == 1 || count == 2) x1 = SymPoint(first[1], first[2]);
    return count;
}

int SymQuadraticForm::SolveWithLine(SymScalar a, SymScalar b, SymScalar c, SymVector* first,
                                    SymVector* second, int* status) const {
    if (Solver() == nullptr) {
        *status = 1;
        return 0;
    }
    SymPoint x1 = SymPoint(first->X(), first->Y());
    SymPoint x2 = SymPoint(second->X(), second->Y());
    const int count = Solver()->IntersectConicLineAlgebraic(*this, a, b, c, x1, x2, *status);
    if (*status != 0) return count;
    if (count == 2) *second = x2;
    if (count == 1 || count == 2) *first = x1;
    return count;
}

}  // namespace qb
