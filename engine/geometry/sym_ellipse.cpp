/*
 * Keeps a conic as defining points, a squared second axis and a kind, beside the six coefficients
 * of A x^2 + B y^2 + 2H xy + 2G x + 2F y + C = 0. Constructors given points finish with
 * UpdateCoefficients; the one given coefficients stores them and passes them to
 * SetFromCoefficients. Transform sends the coefficients through a SymQuadraticForm and then
 * updates both forms. The determinant and cofactor methods work on the symmetric matrix with rows
 * (A, H, G), (H, B, F), (G, F, C). A separate flag tells whether the derived points are current,
 * and it travels with them in copies and in the byte image.
 */
#include "engine/geometry/sym_ellipse.h"

#include <utility>

#include "engine/constraint/symbolic_variable_provider.h"
#include "engine/expr/streams/hb_read_file.h"
#include "engine/expr/streams/hb_write_file.h"
#include "engine/expr/nodes/relation_rvalue.h"
#include "engine/geometry/sym_circle.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/sym_quadratic_form.h"
#include "engine/geometry/sym_transform.h"
#include "engine/numeric/byte_stream.h"

namespace qb {

ConicKind ToNumericConicKind(int32_t symbolicKind) {
    switch (symbolicKind) {
        case kSymConicEllipse:
            return ConicKind::Ellipse;
        case kSymConicHyperbola:
            return ConicKind::Hyperbola;
        case kSymConicParabola:
            return ConicKind::Parabola;
        default:
            // A code without a case becomes Unclassified, which FromNumericConicKind turns into
            // kSymConicGeneral, so an unknown code does not survive a round trip.
            return ConicKind::Unclassified;
    }
}

int32_t FromNumericConicKind(ConicKind numericKind) {
    switch (numericKind) {
        case ConicKind::Ellipse:
            return kSymConicEllipse;
        case ConicKind::Hyperbola:
            return kSymConicHyperbola;
        case ConicKind::Parabola:
            return kSymConicParabola;
        default:
            return kSymConicGeneral;
    }
}

namespace {

SymPoint Origin() { return SymPoint(SymScalar(0), SymScalar(0)); }

}  // namespace

// Every constructor starts from the origin points and integer zeros.
SymEllipse::SymEllipse(SymGeometricSolver* solver)
    : SymGeometry(solver),
      basePoint_(Origin()),
      axisPoint_(SymScalar(1), SymScalar(0)),
      secondAxisSquare_(1),
      derivedBasePoint_(Origin()),
      derivedAxisPoint_(Origin()),
      a_(0),
      b_(0),
      h_(0),
      g_(0),
      f_(0),
      c_(0) {
    UpdateCoefficients();
}

SymEllipse::SymEllipse(SymGeometricSolver* solver, SymVector base, SymVector axis,
                       SymScalar secondAxisSquare, int32_t kind)
    : SymGeometry(solver),
      basePoint_(base),
      axisPoint_(axis),
      secondAxisSquare_(std::move(secondAxisSquare)),
      derivedBasePoint_(Origin()),
      derivedAxisPoint_(Origin()),
      a_(0),
      b_(0),
      h_(0),
      g_(0),
      f_(0),
      c_(0),
      kind_(kind) {
    UpdateCoefficients();
}

// The vertex goes into the base slot and the focus into the axis slot, the reverse of the
// parameter order. The squared second axis is left at zero.
SymEllipse::SymEllipse(SymGeometricSolver* solver, SymVector focus, SymVector vertex)
    : SymGeometry(solver),
      basePoint_(vertex),
      axisPoint_(focus),
      secondAxisSquare_(0),
      derivedBasePoint_(Origin()),
      derivedAxisPoint_(Origin()),
      a_(0),
      b_(0),
      h_(0),
      g_(0),
      f_(0),
      c_(0),
      kind_(kSymConicParabola) {
    UpdateCoefficients();
}

SymEllipse::SymEllipse(SymGeometricSolver* solver, SymScalar A, SymScalar B, SymScalar H,
                       SymScalar G, SymScalar F, SymScalar C)
    : SymGeometry(solver),
      basePoint_(Origin()),
      axisPoint_(Origin()),
      secondAxisSquare_(0),
      derivedBasePoint_(Origin()),
      derivedAxisPoint_(Origin()),
      a_(0),
      b_(0),
      h_(0),
      g_(0),
      f_(0),
      c_(0),
      definedByPoints_(false) {
    // The coefficients are copied into the members before they are moved into SetFromCoefficients.
    // In the other order the members would receive handles already moved from.
    SetCoefficients(A, B, H, G, F, C);
    SetFromCoefficients(std::move(A), std::move(B), std::move(H), std::move(G), std::move(F),
                        std::move(C));
}

SymEllipse::SymEllipse(const SymEllipse& other)
    : SymGeometry(other.Solver()),
      basePoint_(other.basePoint_),
      axisPoint_(other.axisPoint_),
      secondAxisSquare_(other.secondAxisSquare_),
      derivedBasePoint_(other.derivedBasePoint_),
      derivedAxisPoint_(other.derivedAxisPoint_),
      a_(other.a_),
      b_(other.b_),
      h_(other.h_),
      g_(other.g_),
      f_(other.f_),
      c_(other.c_),
      definedByPoints_(other.definedByPoints_),
      kind_(other.kind_),
      derivedPointsValid_(other.derivedPointsValid_),
      negated_(other.negated_),
      flipped_(other.flipped_) {}

SymEllipse& SymEllipse::operator=(const SymEllipse& other) {
    if (this == &other) return *this;
    SetSolver(other.Solver());
    basePoint_ = other.basePoint_;
    axisPoint_ = other.axisPoint_;
    secondAxisSquare_ = other.secondAxisSquare_;
    derivedBasePoint_ = other.derivedBasePoint_;
    derivedAxisPoint_ = other.derivedAxisPoint_;
    a_ = other.a_, b_ = other.b_, h_ = other.h_, g_ = other.g_, f_ = other.f_, c_ = other.c_;
    definedByPoints_ = other.definedByPoints_;
    kind_ = other.kind_;
    derivedPointsValid_ = other.derivedPointsValid_;
    negated_ = other.negated_;
    flipped_ = other.flipped_;
    return *this;
}

// --- Record --------------------------------------------------------------------------

void SymEllipse::GetCoefficients(SymScalar* A, SymScalar* B, SymScalar* H, SymScalar* G,
                                 SymScalar* F, SymScalar* C) const {
    *A = a_, *B = b_, *H = h_, *G = g_, *F = f_, *C = c_;
}

// Replaces the six coefficients and nothing else: points, kind and flags stay as they were. The
// coefficient constructor and Transform therefore pair it with SetFromCoefficients.
void SymEllipse::SetCoefficients(SymScalar A, SymScalar B, SymScalar H, SymScalar G, SymScalar F,
                                 SymScalar C) {
    a_ = std::move(A), b_ = std::move(B), h_ = std::move(H);
    g_ = std::move(G), f_ = std::move(F), c_ = std::move(C);
}

SymbolicVariableProvider* SymEllipse::VariableProvider() const {
    return Solver() != nullptr ? &Solver()->Variables() : nullptr;
}

// Without a solver there is no variable provider, and x itself comes back, so a caller cannot
// count on receiving a variable.
SymScalar SymEllipse::MakeIntermediate(const SymScalar& x) const {
    SymbolicVariableProvider* variables = VariableProvider();
    return variables != nullptr ? variables->MakeIntermediatePhi(x, 0) : x;
}

// The determinant of the symmetric matrix with its sign changed: A F^2 - A B C - 2 F G H + B G^2 +
// C H^2. The unit circle (1, 1, 0, 0, 0, -1) gives 1.
SymScalar SymEllipse::MinusDeterminant() const {
    const SymScalar A = CoefficientA(), B = CoefficientB(), H = CoefficientH();
    const SymScalar G = CoefficientG(), F = CoefficientF(), C = CoefficientC();
    return (((((A * F) * F - (A * C) * B) - ((SymScalar(2) * F) * G) * H) + (B * G) * G) +
            (H * H) * C);
}

// The larger minus the smaller eigenvalue of the matrix (A, H; H, B), never negative at the
// present values. With H zero this is |A - B|, written without a root, and its sign is chosen once
// from the cached values. For A = 1, B = 4, H = 2 the root is Sqrt(9 + 16) = 5.
SymScalar SymEllipse::EigenvalueDifference() const {
    const SymScalar A = CoefficientA(), B = CoefficientB(), H = CoefficientH();
    if (H.IsZero()) return A.Value() > B.Value() ? A - B : B - A;
    return Sqrt(Pow(A - B, SymScalar(2)) + SymScalar(4) * Pow(H, SymScalar(2)));
}

SymScalar SymEllipse::Cofactor11() const {
    const SymScalar B = CoefficientB(), C = CoefficientC(), F = CoefficientF();
    // The cofactor is integer 0 when both of its terms vanish through C and F; a zero B is left to
    // the product.
    if (C.IsZero() && F.IsZero()) return SymScalar(0);
    return B * C - Pow(F, SymScalar(2));
}

SymScalar SymEllipse::Cofactor22() const {
    const SymScalar A = CoefficientA(), C = CoefficientC(), G = CoefficientG();
    if (C.IsZero() && G.IsZero()) return SymScalar(0);
    return C * A - Pow(G, SymScalar(2));
}

// The off-diagonal cofactors already carry their alternating sign, so callers must not negate them
// again. The test asks for a zero factor in each of the two products.
SymScalar SymEllipse::Cofactor12() const {
    const SymScalar G = CoefficientG(), F = CoefficientF(), H = CoefficientH(), C = CoefficientC();
    if ((G.IsZero() || F.IsZero()) && (H.IsZero() || C.IsZero())) return SymScalar(0);
    return G * F - H * C;
}

// Cofactor13 / Cofactor33 and Cofactor23 / Cofactor33 are the centre's coordinates when Cofactor33
// is not zero. A circle about (3, 4) with radius 2 has G = -3, F = -4, C = 21, so the cofactors
// are 3, 4 and 1.
SymScalar SymEllipse::Cofactor13() const {
    const SymScalar H = CoefficientH(), F = CoefficientF(), B = CoefficientB(), G = CoefficientG();
    if ((H.IsZero() || F.IsZero()) && (B.IsZero() || G.IsZero())) return SymScalar(0);
    return H * F - B * G;
}

SymScalar SymEllipse::Cofactor23() const {
    const SymScalar H = CoefficientH(), G = CoefficientG(), A = CoefficientA(), F = CoefficientF();
    if ((H.IsZero() || G.IsZero()) && (A.IsZero() || F.IsZero())) return SymScalar(0);
    return H * G - A * F;
}

// Positive for an ellipse, negative for a hyperbola and zero for a parabola, as long as the conic
// is not degenerate.
SymScalar SymEllipse::Cofactor33() const {
    return CoefficientA() * CoefficientB() - Pow(CoefficientH(), SymScalar(2));
}

SymScalar SymEllipse::Equation() const {
    SymScalar A, B, H, G, F, C;
    GetCoefficients(&A, &B, &H, &G, &F, &C);
    const SymScalar X(L"X", HBReal(1));
    const SymScalar Y(L"Y", HBReal(1));
    // H, G and F are stored as half the coefficients of xy, x and y, so they are doubled here: G =
    // -3 yields the term -6 X.
    const SymScalar h2 = SymScalar(2) * H, g2 = SymScalar(2) * G, f2 = SymScalar(2) * F;
    SymScalar left = (A * X) * X;
    left += (B * Y) * Y;
    left += (h2 * X) * Y;
    left += g2 * X;
    left += f2 * Y;
    left += C;
    return SymScalar(new EqualRValue(left, SymScalar(0)), HBReal(0));
}

// --- Conversions and changes ---------------------------------------------------------

void SymEllipse::ToQuadraticForm(SymQuadraticForm& form) const {
    form = SymQuadraticForm(Solver(), a_, b_, h_, g_, f_, c_);
}

void SymEllipse::Transform(const SymTransform& t) {
    SymQuadraticForm form(Solver());
    ToQuadraticForm(form);
    form.Transform(t);
    const SymScalar A = form.CoefficientA(), B = form.CoefficientB(), H = form.CoefficientH();
    const SymScalar G = form.CoefficientG(), F = form.CoefficientF(), C = form.CoefficientC();
    // SetCoefficients comes second so that the transformed coefficients are what the members
    // finally hold. Both flags are cleared last, so the result counts as defined by coefficients
    // and its derived points as out of date.
    SetFromCoefficients(A, B, H, G, F, C);
    SetCoefficients(A, B, H, G, F, C);
    derivedPointsValid_ = false;
    definedByPoints_ = false;
}

void SymEllipse::SetKind(int32_t k) {
    // Setting the present kind again is a no-op, which spares the derived points from being
    // invalidated.
    if (k == kind_) return;
    kind_ = k;
    ApplyKind(k);
    derivedPointsValid_ = false;
}

// --- Byte image ----------------------------------------------------------------------

void SymEllipse::WriteTo(HBWriteFile& stream) const {
    // This order is the format: ReadFrom must take the same fields in the same sequence, with the
    // kind before the four flag bytes.
    basePoint_.WriteTo(stream);
    axisPoint_.WriteTo(stream);
    secondAxisSquare_.WriteTo(stream);
    derivedBasePoint_.WriteTo(stream);
    derivedAxisPoint_.WriteTo(stream);
    for (const SymScalar* s : {&a_, &b_, &h_, &g_, &f_, &c_}) s->WriteTo(stream);
    stream.WriteInt(kind_);
    for (bool flag : {definedByPoints_, derivedPointsValid_, negated_, flipped_})
        stream.WriteByte(flag ? 1 : 0);
}

void SymEllipse::ReadFrom(HBReadFile& stream) {
    // Reading fills a copy, so an exception leaves this conic untouched. The copy also carries the
    // solver, which the image does not hold and which the final assignment would otherwise
    // replace.
    SymEllipse read(*this);
    const auto scalar = [&stream](SymScalar& s) {
        s.ReadFrom(stream);
        if (s.IsEmpty()) throw StreamFormatError("conic scalar without an expression");
    };
    read.basePoint_.ReadFrom(stream);
    read.axisPoint_.ReadFrom(stream);
    scalar(read.secondAxisSquare_);
    read.derivedBasePoint_.ReadFrom(stream);
    read.derivedAxisPoint_.ReadFrom(stream);
    for (SymScalar* s : {&read.a_, &read.b_, &read.h_, &read.g_, &read.f_, &read.c_}) scalar(*s);
    read.kind_ = stream.ReadInt();
    for (bool* flag :
         {&read.definedByPoints_, &read.derivedPointsValid_, &read.negated_, &read.flipped_}) {
        const std::uint8_t byte = stream.ReadByte();
        // Only the two byte values WriteTo produces are accepted, so a misaligned stream is likely
        // to be caught here.
        if (byte > 1) throw StreamFormatError("conic flag neither 0 nor 1");
        *flag = byte == 1;
    }
    *this = read;
}

// --- Circles as conics ---------------------------------------------------------------

SymEllipse SymCircle::ToConic(SymGeometricSolver* solver) const {
    // The conic takes the solver passed in, not the circle's own. For d = -6, e = -8, f = 21 it
    // gets G = -3, F = -4, C = 21.
    return SymEllipse(solver, SymScalar(1), SymScalar(1), SymScalar(0), d / SymScalar(2),
                      e / SymScalar(2), f);
}

}  // namespace qb
