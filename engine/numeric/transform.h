#pragma once

// The numeric affine map of the plane: translations, rotations, reflections, dilations and the
// general transforms of the transformation tools, and the mapping of points, vectors and lines
// through them. The inverse matrix is kept beside the matrix (never computed from it), so that
// lines and conics, which map through the inverse, cost a few products.

#include <array>
#include <type_traits>

#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_geometry.h"
#include "engine/numeric/s_line.h"
#include "engine/numeric/s_point.h"
#include "engine/numeric/s_vector.h"

namespace qb {

class transform : public s_geometry {
public:
    // Row-major 3 x 3, acting on column vectors (x, y, 1); the third row is (0, 0, 1).
    using Matrix = std::array<std::array<HBReal, 3>, 3>;

    // The identity: determinant 1, scale 1.
    transform();
    // From rows: matrix rows (r0.x, r0.y, t.x), (r1.x, r1.y, t.y), (0, 0, 1) and inverse rows
    // (s0.x, s0.y, u.x), (s1.x, s1.y, u.y), (0, 0, 1). The caller vouches that the second
    // matrix is the inverse of the first; determinant and scale are derived from the first.
    transform(const s_vector& r0, const s_vector& r1, const s_vector& t, const s_vector& s0,
              const s_vector& s1, const s_vector& u);
    transform(const transform&) = default;
    transform& operator=(const transform&) = default;

    // --- Factories ---------------------------------------------------------------------------
    // Rows (c, -s), (s, c); inverse the transpose.
    static transform RotationFromCosSin(HBReal c, HBReal s);
    // Counter-clockwise by the angle (radians).
    static transform Rotation(HBReal angle);
    // Rows (d, k), (-k, d) with d = a.b and k = a x b: for unit vectors the rotation that turns
    // the direction of b onto the direction of a; otherwise that rotation times |a| |b|. The
    // stored inverse is the true inverse, the transpose divided by d^2 + k^2 (indeterminate when
    // either vector is zero).
    static transform RotationBetween(s_vector a, s_vector b);
    // Rows (sx, 0), (0, sy); inverse entries 1/sx and 1/sy (an infinity for a zero factor).
    static transform Scaling(HBReal sx, HBReal sy);
    static transform UniformScaling(HBReal s);
    static transform Translation(s_vector v);
    // x -> -x (the mirror in the y axis) and y -> -y (the mirror in the x axis); each is its own
    // inverse.
    static transform MirrorX();
    static transform MirrorY();

    // The map that applies b first and then a (the matrix product a b; the inverse b^-1 a^-1).
    static transform Compose(const transform& a, const transform& b);

    // --- Maps about points and lines ---------------------------------------------------------
    // The counter-clockwise rotation by angle (radians) about centre: translate the centre to the
    // origin, rotate, translate back.
    static transform RotationAbout(HBReal angle, s_vector centre);
    // The dilation with the given centre and factor (a factor 0 gives an infinite stored
    // inverse).
    static transform ScalingAbout(HBReal factor, s_vector centre);
    // The frame of a line: moves the point -c n to the origin and turns n onto (1, 0). For a unit
    // normal the line becomes the y axis and its positive side the half-plane x > 0. The normal
    // is used as stored; a normal of another length gives that motion scaled by |n| (with its
    // exact inverse), and a zero normal the singular map onto the origin.
    static transform LineFrame(const s_line& line);
    // The reflection in the line. Only the line's point set matters: the normal is made unit
    // first, so lines with normals of any non-zero length give the same reflection. A normal
    // shorter than 1e-8 is used as stored (a degenerate map).
    static transform Reflection(const s_line& line);
    // The isometry that takes line a onto line b and a's normal onto b's normal:
    // - lines that meet, or coincide (IntersectLines status 0): the rotation about their common
    //   point (the foot of the origin on a for coincident lines) by the angle from a's normal to
    //   b's normal, in [0, 2 pi);
    // - parallel distinct lines with normals the same way: the translation (ca - cb) na;
    // - parallel distinct lines with opposite normals: the reflection in the midline, normal na
    //   and constant (ca - cb) / 2.
    // The translation and the midline are exact for unit normals.
    static transform LineToLine(const s_line& a, const s_line& b);

    // --- Application -------------------------------------------------------------------------
    // The linear part only.
    static s_vector ApplyToVector(const transform& t, s_vector v);
    // The linear part plus the translation.
    static s_point ApplyToPoint(const transform& t, s_point p);
    // The image line, with a unit normal unless the map collapses the line's direction.
    static s_line ApplyToLine(const transform& t, s_line line);

    // --- Inverse, determinant, scale ---------------------------------------------------------
    // Exchanges the matrix with its stored inverse.
    void Invert();
    transform Inverse() const;

    // m00 m11 - m01 m10 of the linear part.
    HBReal Determinant() const { return determinant_; }
    // sqrt(|determinant|), the factor by which a similarity multiplies lengths; 0 when
    // |determinant| <= 1e-12, indeterminate when the determinant is.
    HBReal Scale() const { return scale_; }
    // Re-derives determinant and scale from the matrix (every operation ends with it).
    void UpdateDeterminant();

    const Matrix& GetMatrix() const { return m_; }
    const Matrix& GetInverseMatrix() const { return inv_; }
    // Entries by 0-based row and column (0 .. 2).
    HBReal Entry(int row, int col) const { return m_[row][col]; }
    HBReal InverseEntry(int row, int col) const { return inv_[row][col]; }

private:
    Matrix m_;
    Matrix inv_;
    HBReal determinant_;
    HBReal scale_;
};

// Values passed by the hundred in every solve: no heap storage, no throwing copies.
static_assert(std::is_nothrow_copy_constructible_v<transform>);
static_assert(std::is_nothrow_copy_assignable_v<transform>);

}  // namespace qb
