#pragma once

// The symmetric 3 x 3 matrix of a conic section: the form in which conics are transformed,
// compared, evaluated, intersected with lines and split into line pairs.
//
// Six coefficients c0 .. c5 describe the conic
//   c0 x^2 + c1 y^2 + 2 c2 x y + 2 c3 x + 2 c4 y + c5 = 0,
// that is (x, y, 1) Q (x, y, 1)^T = 0 with Q = [[c0, c2, c3], [c2, c1, c4], [c3, c4, c5]]:
// the mixed and linear coefficients are stored halved.

#include <array>
#include <type_traits>

#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_geometry.h"
#include "engine/numeric/s_line.h"
#include "engine/numeric/s_point.h"

namespace qb {

class transform;

class quadratic_form : public s_geometry {
public:
    using Matrix = std::array<std::array<HBReal, 3>, 3>;

    // The unit circle x^2 + y^2 - 1 = 0.
    quadratic_form();
    quadratic_form(HBReal c0, HBReal c1, HBReal c2, HBReal c3, HBReal c4, HBReal c5);
    quadratic_form(const quadratic_form&) = default;
    quadratic_form& operator=(const quadratic_form&) = default;

    // Fills the matrix from c0 .. c5 (each off-diagonal coefficient in both symmetric places).
    void SetCoefficients(HBReal c0, HBReal c1, HBReal c2, HBReal c3, HBReal c4, HBReal c5);
    // c_i for i = 0 .. 5: entries (0,0), (1,1), (0,1), (0,2), (1,2), (2,2). Finite 0 for any
    // other index.
    HBReal Coefficient(int i) const;
    // Entry by 0-based row and column (0 .. 2).
    HBReal Entry(int row, int col) const { return q_[row][col]; }
    const Matrix& GetMatrix() const { return q_; }

    // True when every entry is within tolerance of the other's (|difference| <= tolerance), or
    // the two entries are the same infinity or both indeterminate. An indeterminate entry is not
    // near a defined one. Two equations that differ by a factor are not near.
    bool IsNear(const quadratic_form& other, HBReal tolerance) const;

    // The conic polynomial at p.
    HBReal Evaluate(s_point p) const;

    // Replaces the form by the form of the image conic under t: Q' = i^T Q i with i the stored
    // inverse of t (a point lies on the image when its preimage lies on the conic).
    void Transform(const transform& t);

    // The two lines of a degenerate conic (a crossing pair, parallel lines or a double line),
    // each normalized to a unit normal; the product of the two line equations is the conic up to
    // a factor. The x^2 coefficient A leads the factorization, A (conic) =
    // (A x + (C + s1) y + q1)(A x + (C - s1) y + q2) with s1 = sqrt(C^2 - A B), so line1 takes
    // the plus sign; when A is negligible (below 1e-12 of the largest quadratic coefficient) y^2
    // leads in the same way, and when both are, the mixed term: x y = 0 keeps both its lines.
    // Lines that are not real (a point conic such as x^2 + y^2 = 0, or parallel lines at an
    // imaginary distance) and non-finite coefficients give indeterminate lines. Without a
    // quadratic part the first line is the linear part and the second the line at infinity,
    // normal (0, 0) and constant 1.
    void SplitLinePair(s_line& line1, s_line& line2) const;

    // The points where the conic meets the line a x + b y + c = 0 (see IntersectConicWithLine):
    // their number, 0, 1 or 2; status 1 when a and b both vanish.
    int IntersectLine(HBReal a, HBReal b, HBReal c, s_point& P1, s_point& P2, int& status) const;

private:
    Matrix q_;
};

static_assert(std::is_nothrow_copy_constructible_v<quadratic_form>);
static_assert(std::is_nothrow_copy_assignable_v<quadratic_form>);

}  // namespace qb
