/*
 * Plane affine maps over symbolic scalars, held as a 3x3 matrix together with its inverse,
 * determinant and scale. The factories write both matrices in closed form, so nothing here ever
 * inverts a matrix numerically: Invert swaps the pair and Compose multiplies both. Points and
 * vectors are mapped through the forward matrix, lines through the inverse one. A change to one
 * matrix therefore has to be matched in the other and in the determinant and scale, or points and
 * lines drift apart.
 */
#include "engine/geometry/sym_transform.h"

#include <utility>

#include "engine/constraint/symbolic_variable_provider.h"
#include "engine/expr/streams/hb_read_file.h"
#include "engine/expr/streams/hb_write_file.h"
#include "engine/geometry/sym_vector_arithmetic.h"
#include "engine/numeric/byte_stream.h"

namespace qb {

namespace {

SymTransform::Matrix IdentityMatrix() {
    SymTransform::Matrix m;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m[i][j] = SymScalar(i == j ? 1 : 0);
    return m;
}

SymVector CartesianVector(SymScalar x, SymScalar y) {
    return SymVector(std::move(x), std::move(y), false);
}

}  // namespace

// Starting from the identity also sets the third row to (0, 0, 1); the other constructors
// overwrite only the first two rows and rely on it.
SymTransform::SymTransform() : m_(IdentityMatrix()), inverse_(IdentityMatrix()) {}

// The inverse rows are stored as given, without a check against the forward ones, so the caller
// must pass a true inverse along with the matching determinant and scale.
SymTransform::SymTransform(const SymVector& row1, const SymVector& row2,
                           const SymVector& translation, const SymVector& inverseRow1,
                           const SymVector& inverseRow2, const SymVector& inverseTranslation,
                           SymScalar determinant, SymScalar scale)
    : SymTransform() {
    for (int i = 0; i < 2; ++i) {
        m_[0][i] = row1.Component(i);
        inverse_[0][i] = inverseRow1.Component(i);
        m_[1][i] = row2.Component(i);
        inverse_[1][i] = inverseRow2.Component(i);
        // Here i picks the row, not the column: the translation runs down the third column.
        m_[i][2] = translation.Component(i);
        inverse_[i][2] = inverseTranslation.Component(i);
    }
    determinant_ = std::move(determinant);
    scale_ = std::move(scale);
}

// For maps whose determinant is not known in advance. The two ones are placeholders that
// UpdateDeterminant replaces at once.
SymTransform::SymTransform(const SymVector& row1, const SymVector& row2,
                           const SymVector& translation, const SymVector& inverseRow1,
                           const SymVector& inverseRow2, const SymVector& inverseTranslation)
    : SymTransform(row1, row2, translation, inverseRow1, inverseRow2, inverseTranslation,
                   SymScalar(1), SymScalar(1)) {
    UpdateDeterminant();
}

// --- Factories ----------------------------------------------------------------------------

SymTransform SymTransform::RotationFromCosSin(SymScalar c, SymScalar s) {
    const SymVector zero = CartesianVector(0, 0);
    return SymTransform(CartesianVector(c, -s), CartesianVector(s, c), zero, CartesianVector(c, s), CartesianVector(-s, c),
                        zero, SymScalar(1), SymScalar(1));
}

SymTransform SymTransform::Rotation(SymScalar angle) {
    return RotationFromCosSin(Cos(angle, false), Sin(angle, false));
}

SymTransform SymTransform::RotationAbout(SymScalar angle, SymVector centre) {
    const SymScalar c = Cos(angle, false);
    const SymScalar s = Sin(angle, false);
    // The translation is centre - R centre, which keeps the centre fixed. A quarter turn about (1,
    // 0) has c = 0, s = 1, k = 1 and translation (1, -1); the linear part sends (1, 0) to (0, 1),
    // and adding the translation gives (1, 0) again.
    const SymScalar k = SymScalar(1) - c;
    const SymScalar X = centre.X();
    const SymScalar Y = centre.Y();
    // The same formulas serve the inverse with the sine negated.
    const auto rows = [&](const SymScalar& sine, SymVector& r1, SymVector& r2, SymVector& t) {
        r1 = CartesianVector(c, -sine);
        r2 = CartesianVector(sine, c);
        t = CartesianVector((X * k) + (Y * sine), (Y * k) - (X * sine));
    };
    SymVector r1 = CartesianVector(0, 0), r2 = r1, t = r1, i1 = r1, i2 = r1, it = r1;
    rows(s, r1, r2, t);
    rows(-s, i1, i2, it);
    return SymTransform(r1, r2, t, i1, i2, it, SymScalar(1), SymScalar(1));
}

// Both vectors must have unit length, since c and s are their plain products. The rotation carries
// v onto u: u = (0, 1), v = (1, 0) give c = 0, s = 1, a quarter turn to the left.
SymTransform SymTransform::RotationBetween(SymVector u, SymVector v) {
    const SymScalar c = (u.X() * v.X()) + (u.Y() * v.Y());
    const SymScalar s = (u.Y() * v.X()) - (u.X() * v.Y());
    return RotationFromCosSin(c, s);
}

// Both factors must be nonzero, as the inverse holds their reciprocals. Factors 2 and 8 give
// determinant 16 and scale 4.
SymTransform SymTransform::AxisScaling(SymScalar sx, SymScalar sy) {
    const SymVector zero = CartesianVector(0, 0);
    return SymTransform(CartesianVector(sx, 0), CartesianVector(0, sy), zero, CartesianVector(SymScalar(1) / sx, 0),
                        CartesianVector(0, SymScalar(1) / sy), zero);
}

SymTransform SymTransform::UniformScaling(SymScalar k) {
    const SymVector zero = CartesianVector(0, 0);
    const SymScalar inverse = SymScalar(1) / k;
    return SymTransform(CartesianVector(k, 0), CartesianVector(0, k), zero, CartesianVector(inverse, 0),
                        CartesianVector(0, inverse), zero, k * k, k);
}

// A centre C goes to k C + (1 - k) C = C. With k = 3 and C = (2, 0) the translation is (-4, 0), so
// x = 5 goes to 11; the inverse has translation 4/3 and returns 11/3 + 4/3 = 5.
SymTransform SymTransform::Dilatation(SymScalar k, SymVector centre) {
    const SymScalar inverse = SymScalar(1) / k;
    return SymTransform(CartesianVector(k, 0), CartesianVector(0, k), centre * (SymScalar(1) - k),
                        CartesianVector(inverse, 0), CartesianVector(0, inverse),
                        centre * (SymScalar(1) - inverse), k * k, k);
}

SymTransform SymTransform::Translation(SymVector v) {
    return SymTransform(CartesianVector(1, 0), CartesianVector(0, 1), v, CartesianVector(1, 0), CartesianVector(0, 1),
                        v.Negated(), SymScalar(1), SymScalar(1));
}

// Maps X to X - 2 (n.X + c) n / |n|^2. A reflection undoes itself, so the same rows and
// translation serve as the inverse, and the determinant is -1.
SymTransform SymTransform::Reflection(SymLine line, SymbolicVariableProvider* variables) {
    const SymVector n = line.Normal();
    const SymScalar a = n.X();
    const SymScalar b = n.Y();
    const SymScalar c = line.Constant();
    const SymScalar minusTwo = -SymScalar(2);
    const SymScalar ab = (minusTwo * a) * b;
    SymVector translation = CartesianVector((minusTwo * a) * c, (minusTwo * b) * c);
    SymVector row1 = CartesianVector(0, 0), row2 = row1;
    if (n.Length().IsOne()) {
        row1 = CartesianVector(SymScalar(1) - (SymScalar(2) * a) * a, ab);
        row2 = CartesianVector(ab, SymScalar(1) - (SymScalar(2) * b) * b);
    } else {
        // A normal of another length: the map for the unit normal is the one below
        // divided by q = |n|^2, named once when a provider is at hand.
        SymScalar q = Dot(n, n);
        // For the line y = 3 written as normal (0, 2), constant -6: q = 4, the second row is (0, 4
        // - 8) / 4 = (0, -1) and the translation is (0, 24) / 4 = (0, 6), so y goes to 6 - y.
        if (variables != nullptr) q = variables->MakeIntermediatePhi(q, 0);
        row1 = CartesianVector(q - (SymScalar(2) * a) * a, ab);
        row2 = CartesianVector(ab, q - (SymScalar(2) * b) * b);
        const SymScalar factor = SymScalar(1) / q;
        row1 = row1 * factor;
        row2 = row2 * factor;
        translation = translation * factor;
    }
    return SymTransform(row1, row2, translation, row1, row2, translation, -SymScalar(1),
                        SymScalar(1));
}

// --- Algebra ------------------------------------------------------------------------------

void SymTransform::Invert() {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) std::swap(m_[i][j], inverse_[i][j]);
    determinant_ = SymScalar(1) / determinant_;
    scale_ = SymScalar(1) / scale_;
}

SymTransform SymTransform::Inverse() const {
    SymTransform result(*this);
    result.Invert();
    return result;
}

// Only the linear 2x2 part counts. The scale is the root of the determinant's magnitude, so a
// determinant of -4 gives scale 2; at or below 1e-12 it is set to a plain 0 instead of a root.
void SymTransform::UpdateDeterminant() {
    determinant_ = (m_[0][0] * m_[1][1]) - (m_[1][0] * m_[0][1]);
    const SymScalar magnitude = Abs(determinant_);
    scale_ = magnitude.Value() > HBReal(1e-12) ? Sqrt(magnitude) : SymScalar(0);
}

// The result applies b first, then a; the inverses therefore multiply in the opposite order. With
// a the translation by (1, 0) and b the scaling by 2, x goes to 2x + 1 and the inverse is x/2 -
// 1/2.
SymTransform Compose(const SymTransform& a, const SymTransform& b) {
    SymTransform result;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            SymScalar entry(0);
            SymScalar inverseEntry(0);
            for (int k = 0; k < 3; ++k) {
                entry += a.m_[i][k] * b.m_[k][j];
                inverseEntry += b.inverse_[i][k] * a.inverse_[k][j];
            }
            result.m_[i][j] = std::move(entry);
            result.inverse_[i][j] = std::move(inverseEntry);
        }
    }
    // Determinant and scale are multiplicative, so the factors' values are combined without
    // another root.
    result.scale_ = a.scale_ * b.scale_;
    result.determinant_ = a.determinant_ * b.determinant_;
    return result;
}

transform SymTransform::ToNumeric() const {
    const auto v = [](const SymScalar& x, const SymScalar& y) {
        return s_vector(x.Value(), y.Value());
    };
    // The third row is not passed on; the translations are read down the third column.
    return transform(v(m_[0][0], m_[0][1]), v(m_[1][0], m_[1][1]), v(m_[0][2], m_[1][2]),
                     v(inverse_[0][0], inverse_[0][1]), v(inverse_[1][0], inverse_[1][1]),
                     v(inverse_[0][2], inverse_[1][2]));
}

// --- Images -------------------------------------------------------------------------------

SymVector SymTransform::ApplyToVector(const SymTransform& t, SymVector v) {
    const SymScalar x = v.X();
    const SymScalar y = v.Y();
    SymScalar nx = (t.m_[0][0] * x) + (t.m_[0][1] * y);
    SymScalar ny = (t.m_[1][0] * x) + (t.m_[1][1] * y);
    // The unit mark survives only at scale one: a uniform scaling by 2 turns a unit vector into
    // one of length 2.
    const bool unit = v.Representation().Kind() == kUnitVector && t.scale_.IsOne();
    return SymVector(std::move(nx), std::move(ny), unit);
}

SymPoint SymTransform::ApplyToPoint(const SymTransform& t, SymPoint p) {
    SymPoint q(ApplyToVector(t, p));
    q.Add(CartesianVector(t.m_[0][2], t.m_[1][2]));
    return q;
}

// Substituting X = N X' into n.X + c = 0 multiplies the row (a, b, c) by the inverse matrix, hence
// the transposed indices. Translating x - 1 = 0 by (3, 0) gives the constant -3 - 1 = -4, the line
// x = 4. Scaling it by 2 gives x/2 - 1 = 0, whose normal is no longer unit.
SymLine SymTransform::ApplyToLine(const SymTransform& t, SymLine line) {
    const SymVector n = line.Normal();
    const SymScalar a = n.X();
    const SymScalar b = n.Y();
    const SymTransform::Matrix& N = t.inverse_;
    SymScalar na = (N[0][0] * a) + (N[1][0] * b);
    SymScalar nb = (N[0][1] * a) + (N[1][1] * b);
    const bool unit = n.Representation().Kind() == kUnitVector && t.scale_.IsOne();
    SymScalar c = ((N[0][2] * a) + (N[1][2] * b)) + line.Constant();
    return SymLine(SymVector(std::move(na), std::move(nb), unit), std::move(c));
}

// --- Byte image ---------------------------------------------------------------------------

void SymTransform::WriteTo(HBWriteFile& stream) const {
    for (const Matrix* matrix : {&m_, &inverse_})
        for (const auto& row : *matrix)
            for (const SymScalar& entry : row) entry.WriteTo(stream);
    determinant_.WriteTo(stream);
    scale_.WriteTo(stream);
}

void SymTransform::ReadFrom(HBReadFile& stream) {
    // Read into a local object, so that a failure part way through the stream leaves this
    // transform unchanged.
    SymTransform read;
    for (Matrix* matrix : {&read.m_, &read.inverse_})
        for (auto& row : *matrix)
            for (SymScalar& entry : row) entry.ReadFrom(stream);
    read.determinant_.ReadFrom(stream);
    read.scale_.ReadFrom(stream);
    const auto empty = [](const Matrix& matrix) {
        for (const auto& row : matrix)
            for (const SymScalar& entry : row)
                if (entry.IsEmpty()) return true;
        return false;
    };
    // All twenty scalars are tested before the first member is replaced.
    if (empty(read.m_) || empty(read.inverse_) || read.determinant_.IsEmpty() ||
        read.scale_.IsEmpty())
        throw StreamFormatError("transform entry without an expression");
    m_ = std::move(read.m_);
    inverse_ = std::move(read.inverse_);
    determinant_ = std::move(read.determinant_);
    scale_ = std::move(read.scale_);
}

}  // namespace qb
