/*
 * Implements symbolic plane vectors as two stored scalars, x and y or length and angle, which
 * SymVector holds through a common base. Work that treats both scalars alike, such as
 * substituting, simplifying and streaming, is passed to each in turn; work that depends on their
 * meaning is done per representation. Perpendicular and Negated leave the vector as it is and
 * return a new one in the same representation, while Normalize, Rotate, Simplify and Substitute
 * replace the stored scalars.
 */
#include "engine/geometry/sym_base_vector.h"

#include "engine/expr/streams/hb_read_file.h"
#include "engine/expr/streams/hb_write_file.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/geometry/sym_vector.h"
#include "engine/numeric/s_vector.h"

namespace qb {

namespace {

// The operations that treat the two stored scalars alike, whatever they mean.

// The node's simplification of a private copy of the interior: the simplification
// reorders sums and products in place, which must not reach other holders.
void SimplifyScalar(SymScalar& s) {
    s.CopyStructure();
    s = s.MutableNode().Simplify();
}

void SubstituteScalar(SymScalar& s, const SymScalar& variable, const SymScalar& replacement,
                      bool keep) {
    // The result replaces only this handle, so the vector has to store it back to see the
    // substitution.
    s = s.Node().Substitute(variable, replacement, keep);
}

}  // namespace

// --- SymCartesianVector ----------------------------------------------------------------

void SymCartesianVector::UseVariableInstance(const SymScalar& variable) {
    x_.UseVariableInstance(variable);
    y_.UseVariableInstance(variable);
}

void SymCartesianVector::Canonicalize() {
    x_.CopyStructure();
    y_.CopyStructure();
}

SymScalar SymCartesianVector::Length() const { return Sqrt(x_ * x_ + y_ * y_); }

SymScalar SymCartesianVector::LengthSquared() const { return x_ * x_ + y_ * y_; }

SymScalar SymCartesianVector::Angle() const { return ATan2(y_, x_); }

void SymCartesianVector::Normalize() {
    // Taken once before either component changes; a length computed after the first division would
    // mix the new x with the old y.
    const SymScalar length = Length();
    x_ = x_ / length;
    y_ = y_ / length;
}

// A quarter turn counterclockwise: (1, 0) becomes (0, 1).
SymVector SymCartesianVector::Perpendicular() const { return SymVector(-y_, x_, false); }

SymVector SymCartesianVector::Negated() const { return SymVector(-x_, -y_, false); }

std::unique_ptr<SymBaseVector> SymCartesianVector::Clone() const {
    return std::make_unique<SymCartesianVector>(*this);
}

void SymCartesianVector::Rotate(const SymScalar& angle) {
    const SymScalar c = Cos(angle, false);
    const SymScalar s = Sin(angle, false);
    // Both results are built from the old components before either is stored, since y needs the x
    // from before the turn. Turning (1, 0) by a right angle gives x = 1 * 0 - 0 * 1 = 0 and y = 1
    // * 1 + 0 * 0 = 1.
    SymScalar x = x_ * c - y_ * s;
    SymScalar y = x_ * s + y_ * c;
    x_ = std::move(x);
    y_ = std::move(y);
}

int32_t SymCartesianVector::GetComponents(std::pair<SymScalar, SymScalar>& components,
                                          int32_t& kind) const {
    components.first = x_;
    components.second = y_;
    // The caller needs the kind to read the pair, which holds x and y here but length and angle in
    // the polar class.
    kind = Kind();
    return kind;
}

void SymCartesianVector::Simplify() {
    SimplifyScalar(x_);
    SimplifyScalar(y_);
}

void SymCartesianVector::ConsolidateVariables(OrderedSymScalarList& list) {
    x_.VarList(list);
    y_.VarList(list);
}

void SymCartesianVector::Substitute(const SymScalar& variable, const SymScalar& replacement,
                                    bool keep) {
    SubstituteScalar(x_, variable, replacement, keep);
    SubstituteScalar(y_, variable, replacement, keep);
}

// The stream is read in the order WriteTo writes it, x before y; changing one without the other
// would swap the components.
void SymCartesianVector::ReadFrom(HBReadFile& stream) {
    x_.ReadFrom(stream);
    y_.ReadFrom(stream);
}

void SymCartesianVector::WriteTo(HBWriteFile& stream) const {
    x_.WriteTo(stream);
    y_.WriteTo(stream);
}

void SymCartesianVector::ZeroIndexes() {
    x_.ZeroIndexes();
    y_.ZeroIndexes();
}

void SymCartesianVector::SetNumericValues(const HBReal& x, const HBReal& y) {
    x_.SetValue(x);
    y_.SetValue(y);
}

// --- SymUnitVector ---------------------------------------------------------------------

std::unique_ptr<SymBaseVector> SymUnitVector::Clone() const {
    // Copies as a SymUnitVector, so that the clone keeps its class and does not become a plain
    // Cartesian vector.
    return std::make_unique<SymUnitVector>(*this);
}

// --- SymPolarVector --------------------------------------------------------------------

void SymPolarVector::UseVariableInstance(const SymScalar& variable) {
    length_.UseVariableInstance(variable);
    angle_.UseVariableInstance(variable);
}

void SymPolarVector::Canonicalize() {
    length_.CopyStructure();
    angle_.CopyStructure();
}

// The Cartesian components are not stored; each call builds a new product from the length and
// angle.
SymScalar SymPolarVector::X() const { return length_ * Cos(angle_, false); }

SymScalar SymPolarVector::Y() const { return length_ * Sin(angle_, false); }

// Uses the stored length directly, which avoids the sine and cosine terms that squaring X() and
// Y() would bring in.
SymScalar SymPolarVector::LengthSquared() const { return Pow(length_, SymScalar(2)); }

SymVector SymPolarVector::Perpendicular() const {
    // The same quarter turn as in the Cartesian class, made by adding pi / 2 to the angle; the
    // length is unchanged.
    return SymVector(
        std::make_unique<SymPolarVector>(length_, angle_ + PiConstant() / SymScalar(2)));
}

SymVector SymPolarVector::Negated() const {
    const SymScalar pi = PiConstant();
    // Values only: an angle of exactly pi turns on to 2 pi.
    const bool abovePi = angle_.Value() > HBReal(3.141592653589793);
    // Either way the vector is turned by half a circle, and an angle between 0 and 2 pi stays in
    // that range: 1 becomes about 4.14, and 4 becomes about 0.86. The choice rests on the angle's
    // value at the time of the call and is fixed in the new expression, so a later change of a
    // variable's value does not switch it.
    SymScalar angle = abovePi ? angle_ - pi : angle_ + pi;
    return SymVector(std::make_unique<SymPolarVector>(length_, std::move(angle)));
}

std::unique_ptr<SymBaseVector> SymPolarVector::Clone() const {
    return std::make_unique<SymPolarVector>(*this);
}

// The sum is not brought back into one turn, so repeated rotations can take the angle past 2 pi.
void SymPolarVector::Rotate(const SymScalar& angle) { angle_ = angle_ + angle; }

int32_t SymPolarVector::GetComponents(std::pair<SymScalar, SymScalar>& components,
                                      int32_t& kind) const {
    components.first = length_;
    components.second = angle_;
    kind = Kind();
    return kind;
}

void SymPolarVector::Simplify() {
    SimplifyScalar(length_);
    SimplifyScalar(angle_);
}

void SymPolarVector::ConsolidateVariables(OrderedSymScalarList& list) {
    length_.VarList(list);
    angle_.VarList(list);
}

void SymPolarVector::Substitute(const SymScalar& variable, const SymScalar& replacement,
                                bool keep) {
    SubstituteScalar(length_, variable, replacement, keep);
    SubstituteScalar(angle_, variable, replacement, keep);
}

// Length before angle, in the same order as WriteTo.
void SymPolarVector::ReadFrom(HBReadFile& stream) {
    length_.ReadFrom(stream);
    angle_.ReadFrom(stream);
}

void SymPolarVector::WriteTo(HBWriteFile& stream) const {
    length_.WriteTo(stream);
    angle_.WriteTo(stream);
}

void SymPolarVector::ZeroIndexes() {
    length_.ZeroIndexes();
    angle_.ZeroIndexes();
}

void SymPolarVector::SetNumericValues(const HBReal& x, const HBReal& y) {
    // The arguments are Cartesian in this class too, so they are converted to a length and an
    // angle before they are stored.
    const s_vector v(x, y);
    length_.SetValue(v.Length());
    angle_.SetValue(v.Angle());
}

}  // namespace qb
