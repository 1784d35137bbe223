// The symbolic quadratic solver and the intersection of a line with a conic.

#include "engine/algebra/quadratic_solver.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/constraint/symbolic_variable_provider.h"
#include "engine/expr/nodes/if_zero_rvalue.h"

namespace qb {

namespace {

// |cached value|: infinite for the infinities, NaN (every comparison false) for an
// indeterminate value.
double MagnitudeOf(const SymScalar& s) {
    const HBReal v = s.Value();
    if (v.IsFinite()) return std::fabs(v.GetValue());
    if (v.IsInfinite()) return std::numeric_limits<double>::infinity();
    return std::numeric_limits<double>::quiet_NaN();
}

constexpr size_t QIndex(size_t i, size_t j) { return 6 * i + j; }
constexpr size_t AIndex(size_t r, size_t c) { return 5 * r + c; }

}  // namespace

int32_t IntersectionSolver::SolveQuadratic(SymScalar a, SymScalar b, SymScalar c, SymScalar& t1,
                                           SymScalar& t2, bool exactRootsOnly) {
    if (a.IsZero()) {
        t1 = b.IsZero() ? SymScalar(0) : (-c) / b;
        t2 = t1;
        return 1;
    }
    const bool small = MagnitudeOf(a) < kSmallLeading;
    SymScalar linearRoot(nullptr);
    if (small) {
        linearRoot = (-c) / b;
        if (exactRootsOnly) {
            t1 = linearRoot;
            return 1;
        }
    }
    const SymScalar inverse = SymScalar(1) / (SymScalar(2) * a);
    const SymScalar d = b * b - (SymScalar(4) * a) * c;
    if (exactRootsOnly && MagnitudeOf(d) < kSmallLeading) {
        t1 = (-b) * inverse;
        return 1;
    }
    const SymScalar r = variableProvider_.MakeIntermediatePhi(Sqrt(d), 0);
    t1 = ((-b) + r) * inverse;
    t2 = ((-b) - r) * inverse;
    if (small) {
        // The value follows the figure: the linear root while a is numerically zero.
        t1 = SymScalar(new IfZeroRValue(a, linearRoot, t1));
        t2 = SymScalar(new IfZeroRValue(a, linearRoot, t2));
    }
    return 2;
}

int32_t IntersectionSolver::IntersectLinearWithQuadric(int32_t n, std::span<SymScalar> a,
                                                       std::span<const SymScalar> b,
                                                       std::span<SymScalar> u,
                                                       std::span<SymScalar> v, int32_t& status,
                                                       std::span<SymScalar> q, int32_t extraFree,
                                                       std::span<SymScalar> scratch) {
    status = 0;
    if (n != 2 || extraFree != 0) {
        throw std::invalid_argument("line-conic intersection needs 2 coordinates and no extra");
    }
    if (a.size() <= AIndex(1, 2) || b.size() <= 1 || u.size() <= 2 || v.size() <= 2 ||
        q.size() <= QIndex(3, 3) || scratch.size() <= 2) {
        throw std::invalid_argument("line-conic intersection: an array is too short");
    }

    // 1. The coordinate with the smaller coefficient is the free one, moved to column 2.
    std::vector<std::pair<size_t, size_t>> swaps;
    if (MagnitudeOf(a[AIndex(1, 1)]) < MagnitudeOf(a[AIndex(1, 2)])) {
        swaps.emplace_back(1, 2);
        std::swap(a[AIndex(1, 1)], a[AIndex(1, 2)]);
        std::swap(scratch[1], scratch[2]);
        for (size_t k = 1; k <= 3; ++k) std::swap(q[QIndex(1, k)], q[QIndex(2, k)]);
        for (size_t k = 1; k <= 3; ++k) std::swap(q[QIndex(k, 1)], q[QIndex(k, 2)]);
    }
    u[2] = SymScalar(1);
    v[2] = SymScalar(1);

    // 2. Singular line.
    const SymScalar& a11 = a[AIndex(1, 1)];
    const SymScalar& a12 = a[AIndex(1, 2)];
    if (MagnitudeOf(a11) < kSingularPivot) {
        status = 1;
        return 0;
    }

    // 3. The line as p + t w with p = (p1, 0, 1) and w = (w1, 1, 0).
    const SymScalar w1 =
        variableProvider_.MakeIntermediatePhi(SymScalar(0) - (a12 * SymScalar(1)) / a11, 0);
    const SymScalar p1 =
        variableProvider_.MakeIntermediatePhi(b[1] / a11 - (a12 * SymScalar(0)) / a11, 0);
    const SymScalar p[4] = {SymScalar(0), p1, SymScalar(0), SymScalar(1)};
    const SymScalar w[4] = {SymScalar(0), w1, SymScalar(1), SymScalar(0)};

    // 4. Q(p + t w) = c2 t^2 + c1 t + c0.
    SymScalar c2(0);
    SymScalar c1(0);
    SymScalar c0(0);
    for (size_t i = 1; i <= 3; ++i) {
        for (size_t j = 1; j <= 3; ++j) {
            const SymScalar& qij = q[QIndex(i, j)];
            c2 = c2 + (qij * w[i]) * w[j];
            c1 = c1 + qij * (w[i] * p[j] + w[j] * p[i]);
            c0 = c0 + (qij * p[i]) * p[j];
        }
    }

    // 5. The free coordinate of each solution is its parameter t.
    const int32_t result = SolveQuadratic(c2, c1, c0, u[2], v[2], false);

    // 6. Back substitution.
    for (std::span<SymScalar> solution : {u, v}) {
        const SymScalar s = variableProvider_.MakeIntermediatePhi(a12 * solution[2], 0);
        solution[1] = (b[1] - s) / a11;
    }

    // 7. x and y back in their entries.
    for (auto it = swaps.rbegin(); it != swaps.rend(); ++it) {
        std::swap(u[it->first], u[it->second]);
        std::swap(v[it->first], v[it->second]);
    }
    return result;
}

}  // namespace qb
