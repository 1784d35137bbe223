#include "engine/geometry/sym_line.h"

#include <utility>

#include "engine/expr/streams/hb_read_file.h"
#include "engine/expr/streams/hb_write_file.h"
#include "engine/expr/nodes/if_zero_rvalue.h"
#include "engine/expr/nodes/relation_rvalue.h"
#include "engine/geometry/sym_vector_arithmetic.h"
#include "engine/numeric/byte_stream.h"

namespace qb {

namespace {

// The unknowns of a line's equations: fresh variables "X" and "Y" with value 1.
struct EquationVariables {
    SymScalar x{L"X", HBReal(1)};
    SymScalar y{L"Y", HBReal(1)};
};

// left = right; an equation has no value of its own, so 0 is cached without asking.
SymScalar Equal(const SymScalar& left, const SymScalar& right) {
    return SymScalar(new EqualRValue(left, right), HBReal(0));
}

// The node's simplification on a private copy of the interior: simplification sorts
// sums and products in place, which must not reach the line's own coefficients.
SymScalar SimplifiedPrivateCopy(SymScalar s) {
    s.CopyStructure();
    return s.MutableNode().Simplify();
}

// b below this (by its cached value) is treated as possibly zero.
constexpr double kNearlyVerticalTolerance = 1e-8;

}  // namespace

SymLine::SymLine() : normal_(SymScalar(1), SymScalar(0), false), constant_(0) {}

SymLine::SymLine(const SymVector& normal, SymScalar constant)
    : normal_(normal), constant_(std::move(constant)) {}

SymLine::SymLine(const SymVector& normal, const SymVector& point)
    : normal_(normal), constant_(Dot(normal.Negated(), point)) {}

SymLine::SymLine(SymScalar a, SymScalar b, SymScalar c, bool unit)
    : normal_(std::move(a), std::move(b), unit), constant_(std::move(c)) {}

SymLine& SymLine::operator=(const SymLine& other) {
    SetSolver(other.Solver());
    normal_ = other.normal_;
    constant_ = other.constant_;
    return *this;
}

SymLine SymLine::Reversed() const { return SymLine(-NormalX(), -NormalY(), -constant_, false); }

void SymLine::Normalize() {
    const SymScalar length = normal_.Length();
    if (length.IsOne()) return;
    const SymScalar k = SymScalar(1) / length;
    constant_ = constant_ * k;
    normal_ = normal_ * k;
}

s_line SymLine::ToNumeric() const { return s_line(normal_.ToNumeric(), constant_.Value()); }

s_line SymLine::ToNormalizedNumeric() const {
    const s_vector n = normal_.ToNumeric();
    const HBReal k = HBReal::Reciprocal(n.Length());
    return s_line(n * k, constant_.Value() * k);
}

void SymLine::SetNumericValues(const s_line& line) {
    normal_.MutableRepresentation().SetNumericValues(line.n.x, line.n.y);
    constant_.SetValue(line.c);
}

void SymLine::ParametricForm(const SymScalar& t, SymScalar& x, SymScalar& y) const {
    const SymScalar a = NormalX();
    const SymScalar b = NormalY();
    const SymScalar s = a * a + b * b;
    const SymVector foot(((-constant_) * a) / s, ((-constant_) * b) / s, false);
    x = foot.X() + t * b;
    y = foot.Y() - t * a;
}

SymScalar SymLine::HomogeneousEquation() const {
    const EquationVariables v;
    const SymScalar lhs = (NormalX() * v.x + NormalY() * v.y) + constant_;
    return Equal(lhs, SymScalar(0));
}

SymScalar SymLine::SlopeInterceptEquation() const {
    const EquationVariables v;
    const SymScalar a = NormalX();
    const SymScalar b = NormalY();
    const SymScalar& c = constant_;
    const auto vertical = [&] { return Equal(v.x, (-c) / a); };
    const auto solvedForY = [&] { return Equal(v.y, ((-a) / b) * v.x - c / b); };

    SymScalar result;
    if (b.IsZero()) {
        result = vertical();
    } else if (HBReal::Abs(b.Value()) < HBReal(kNearlyVerticalTolerance)) {
        // Vertical at the present values but not exactly: the form follows b.
        result = SymScalar(new IfZeroRValue(b, vertical(), solvedForY()));
    } else if (b.IsOne()) {
        result = Equal(v.y, (-a) * v.x - c);
    } else {
        result = solvedForY();
    }
    return SimplifiedPrivateCopy(std::move(result));
}

void SymLine::WriteTo(HBWriteFile& stream) const {
    normal_.WriteTo(stream);
    constant_.WriteTo(stream);
}

void SymLine::ReadFrom(HBReadFile& stream) {
    SymVector normal(SymScalar(0), SymScalar(0), false);
    normal.ReadFrom(stream);
    SymScalar constant;
    constant.ReadFrom(stream);
    if (constant.IsEmpty()) throw StreamFormatError("line constant without an expression");
    normal_ = std::move(normal);
    constant_ = std::move(constant);
}

}  // namespace qb
