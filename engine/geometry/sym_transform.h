#pragma once

// SymTransform: the engine's symbolic affine map of the plane. A 3 x 3 matrix of
// expressions acting on column vectors (x, y, 1), with the matrix of the inverse map
// kept beside it. The inverse is never computed by inverting: every constructor and
// factory supplies it, and Invert swaps the two. The determinant and the length scale
// are carried as expressions as well.
//
// Used for the transform objects of the figure (translations, rotations, reflections,
// dilatations), the transform steps of the constructions, and for placing conics.
// The images of vectors, points and lines are the static Apply* members; a conic moves
// through its quadratic form (sym_quadratic_form.h).

#include <array>

#include "engine/expr/sym_scalar.h"
#include "engine/geometry/sym_geometry.h"
#include "engine/geometry/sym_line.h"
#include "engine/geometry/sym_point.h"
#include "engine/geometry/sym_vector.h"
#include "engine/numeric/transform.h"

namespace qb {

class HBReadFile;
class HBWriteFile;
class SymbolicVariableProvider;

class SymTransform : public SymGeometry {
  public:
    // Row-major, 0-based here ([0][0] is m11); the third row is always (0, 0, 1).
    using Matrix = std::array<std::array<SymScalar, 3>, 3>;

    // The identity: determinant and scale integer 1.
    SymTransform();
    // Rows (row1, translation.x), (row2, translation.y), (0, 0, 1) and the inverse the
    // same way; the caller vouches that the second matrix is the inverse of the first.
    // Determinant and scale are stored unchanged.
    SymTransform(const SymVector& row1, const SymVector& row2, const SymVector& translation,
                 const SymVector& inverseRow1, const SymVector& inverseRow2,
                 const SymVector& inverseTranslation, SymScalar determinant, SymScalar scale);
    // As above, with determinant and scale derived by UpdateDeterminant.
    SymTransform(const SymVector& row1, const SymVector& row2, const SymVector& translation,
                 const SymVector& inverseRow1, const SymVector& inverseRow2,
                 const SymVector& inverseTranslation);
    // Copies share the entries' nodes; a copy belongs to no solver.
    SymTransform(const SymTransform& other) = default;
    SymTransform& operator=(const SymTransform& other) = default;
    ~SymTransform() override = default;

    // --- Factories ----------------------------------------------------------------------
    // Rows (c, -s), (s, c); determinant and scale integer 1.
    static SymTransform RotationFromCosSin(SymScalar c, SymScalar s);
    // Counter-clockwise by the angle in radians.
    static SymTransform Rotation(SymScalar angle);
    // By the angle (radians) about the centre.
    static SymTransform RotationAbout(SymScalar angle, SymVector centre);
    // The rotation that turns the direction of v into that of u, for unit vectors:
    // c = u.v, s = v x u. Nothing is normalised.
    static SymTransform RotationBetween(SymVector u, SymVector v);
    // sx along x and sy along y; determinant and scale by UpdateDeterminant.
    static SymTransform AxisScaling(SymScalar sx, SymScalar sy);
    // Scale k (signed, not its magnitude) and determinant k*k.
    static SymTransform UniformScaling(SymScalar k);
    // By k about the centre; scale k, determinant k*k.
    static SymTransform Dilatation(SymScalar k, SymVector centre);
    static SymTransform Translation(SymVector v);
    // The reflection in the line (its own inverse; determinant -1, scale 1). A normal
    // that is not exactly of length 1 is divided out through q = n.n, which is wrapped
    // in an intermediate variable when a provider is given.
    static SymTransform Reflection(SymLine line, SymbolicVariableProvider* variables);

    // --- Algebra ------------------------------------------------------------------------
    // Swaps the matrix with its inverse; determinant and scale become 1 / themselves.
    void Invert();
    SymTransform Inverse() const;
    // determinant := m11*m22 - m21*m12; scale := Sqrt(Abs(determinant)) unless the
    // determinant's value is at most 1e-12 in magnitude, then integer 0.
    void UpdateDeterminant();
    SymScalar Determinant() const { return determinant_; }
    SymScalar Scale() const { return scale_; }

    // Entries by 0-based row and column.
    const SymScalar& Entry(int row, int col) const { return m_[row][col]; }
    const SymScalar& InverseEntry(int row, int col) const { return inverse_[row][col]; }
    const Matrix& GetMatrix() const { return m_; }
    const Matrix& GetInverseMatrix() const { return inverse_; }

    // The numeric transform of the cached values (which derives its own determinant
    // and scale).
    transform ToNumeric() const;

    // --- Images -------------------------------------------------------------------------
    // The linear part applied to v. A unit vector stays one only when the scale is
    // exactly 1; the result is otherwise Cartesian.
    static SymVector ApplyToVector(const SymTransform& t, SymVector v);
    // The linear part and the translation; the result is always Cartesian.
    static SymPoint ApplyToPoint(const SymTransform& t, SymPoint p);
    // The image line, exact: the transpose of the inverse's linear part applied to the
    // normal, the constant moved by the inverse's translation. Nothing is normalised.
    static SymLine ApplyToLine(const SymTransform& t, SymLine line);

    // Byte image: the 18 entries of both matrices row by row (matrix first), then the
    // determinant and the scale. Reading is all or nothing: a damaged image throws
    // StreamFormatError and leaves the transform unchanged.
    void WriteTo(HBWriteFile& stream) const;
    void ReadFrom(HBReadFile& stream);

    friend SymTransform Compose(const SymTransform& a, const SymTransform& b);

  private:
    Matrix m_;
    Matrix inverse_;
    SymScalar determinant_{1};
    SymScalar scale_{1};
};

// The map that applies b first and then a: matrix a*b, inverse b^-1 * a^-1; scale and
// determinant the products (a's factor on the left).
SymTransform Compose(const SymTransform& a, const SymTransform& b);

}  // namespace qb
