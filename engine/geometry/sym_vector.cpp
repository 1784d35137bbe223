/*
 * Gives a plane vector its behaviour as an expression while leaving the storage of its two scalars
 * to one owned representation: Cartesian, unit or polar. Arithmetic, trig conversion and staged
 * simplification read X() and Y() and end in a Cartesian representation. Simplification and
 * substitution instead clone the representation and change the clone, so the form survives and the
 * receiver stays untouched. Most derived values are wrapped by the two virtual MakeSameKind
 * members, which lets a derived class get results of its own class. The byte image puts the kind
 * code ahead of the scalars, because reading must pick the representation first.
 */
#include "engine/geometry/sym_vector.h"

#include <utility>

#include "engine/expr/algebra_exception.h"
#include "engine/expr/function_program_writer.h"
#include "engine/expr/streams/hb_read_file.h"
#include "engine/expr/streams/hb_write_file.h"
#include "engine/expr/nodes/list_rvalue.h"
#include "engine/numeric/byte_stream.h"

namespace qb {

namespace {

// The flag alone picks the class and no length is computed here, so (3, 4) passed with unit true
// would still become a SymUnitVector.
std::unique_ptr<SymBaseVector> MakeRepresentation(SymScalar x, SymScalar y, bool unit) {
    if (unit) return std::make_unique<SymUnitVector>(std::move(x), std::move(y));
    return std::make_unique<SymCartesianVector>(std::move(x), std::move(y));
}

// An empty representation of a stream kind code; null for an unknown code.
std::unique_ptr<SymBaseVector> EmptyRepresentation(int32_t kind) {
    switch (kind) {
        case kCartesianVector:
            return std::make_unique<SymCartesianVector>();
        case kUnitVector:
            return std::make_unique<SymUnitVector>();
        case kPolarVector:
            return std::make_unique<SymPolarVector>();
        default:
            // ReadFrom takes null as the sign to keep the representation it already has.
            return nullptr;
    }
}

}  // namespace

SymVector::SymVector(SymScalar x, SymScalar y, bool unit)
    : representation_(MakeRepresentation(std::move(x), std::move(y), unit)) {}

SymVector::SymVector(std::unique_ptr<SymBaseVector> representation)
    : representation_(std::move(representation)) {}

// The SymGeometry base is default-constructed rather than copied, so nothing it holds passes from
// the source. The clone gives the copy its own representation, and later in-place changes to one
// vector do not replace the other's.
SymVector::SymVector(const SymVector& other)
    : SymGeometry(), SymExpressionObject(other), representation_(other.representation_->Clone()) {}

SymVector& SymVector::operator=(const SymVector& other) {
    // If Clone throws, the old representation is still in place, since only the move below
    // replaces it. Neither base class is assigned.
    std::unique_ptr<SymBaseVector> clone = other.representation_->Clone();
    representation_ = std::move(clone);
    return *this;
}

std::unique_ptr<SymExpressionObject> SymVector::MakeSameKind(
    std::unique_ptr<SymBaseVector> representation) const {
    return std::make_unique<SymVector>(std::move(representation));
}

std::unique_ptr<SymExpressionObject> SymVector::MakeSameKindFromComponents(
    const SymScalar& x, const SymScalar& y) const {
    // The flag is false because converted or simplified components come with no guarantee of
    // length 1.
    return std::make_unique<SymVector>(x, y, false);
}

// --- Components -----------------------------------------------------------------------

SymVector SymVector::UnitNormal() const {
    // Normalize works in place, but on the new vector that Perpendicular returned, so the receiver
    // keeps its value. For a Cartesian (3, 4) the perpendicular is (-4, 3) and the result (-0.8,
    // 0.6).
    SymVector normal = Perpendicular();
    normal.representation_->Normalize();
    return normal;
}

void SymVector::SetComponents(SymScalar x, SymScalar y) {
    // The new representation is complete before the old one is released. The arguments are held by
    // value, so they may come from this vector's own X() and Y().
    representation_ = std::make_unique<SymCartesianVector>(std::move(x), std::move(y));
}

SymScalar SymVector::Component(int32_t index) const {
    switch (index) {
        case 0:
            return X();
        case 1:
            return Y();
        default:
            return SymScalar(0);
    }
}

SymScalar SymVector::MaxAbsComponent() const {
    SymScalar a = Abs(X());
    SymScalar b = Abs(Y());
    // The comparison is made once, on the values at the time of the call; the result does not
    // switch components if a variable changes later. For (-5, 3) it is Abs(x), and for (2, -2) the
    // strict test fails and Abs(x) is returned too.
    return b.NumericallyGreater(a) ? b : a;
}

bool SymVector::Add(const SymVector& b) {
    // Both sums are finished before SetComponents replaces the representation, so b may be this
    // same vector: (1, 2) added to itself gives (2, 4).
    SymScalar y = Y() + b.Y();
    SymScalar x = X() + b.X();
    SetComponents(std::move(x), std::move(y));
    return true;
}

bool SymVector::Subtract(const SymVector& b) {
    // As in Add, both differences come first, so subtracting a vector from itself is allowed. (5,
    // 1) minus (2, 3) gives (3, -2).
    SymScalar y = Y() - b.Y();
    SymScalar x = X() - b.X();
    SetComponents(std::move(x), std::move(y));
    return true;
}

// --- Texts -------------------------------------------------------------------------

std::wstring SymVector::ToMathMLContent(int32_t digits) const {
    return L"<vector>" + X().Node().ToMathMLContent(digits) + Y().Node().ToMathMLContent(digits) +
           L"</vector>";
}

std::wstring SymVector::ToMathematicaText(int32_t flag) const {
    return BracketedPairText(PrintTarget::kMathematica, X(), Y(), flag);
}
std::wstring SymVector::ToMapleText(int32_t flag) const {
    return BracketedPairText(PrintTarget::kMaple, X(), Y(), flag);
}
std::wstring SymVector::ToMupadText(int32_t flag) const {
    return BracketedPairText(PrintTarget::kMupad, X(), Y(), flag);
}
std::wstring SymVector::ToDeriveText(int32_t flag) const {
    return BracketedPairText(PrintTarget::kDerive, X(), Y(), flag);
}
std::wstring SymVector::ToMaximaText(int32_t flag) const {
    return BracketedPairText(PrintTarget::kMaxima, X(), Y(), flag);
}
std::wstring SymVector::ToNSpireText(int32_t flag) const {
    return BracketedPairText(PrintTarget::kNSpire, X(), Y(), flag);
}

std::wstring SymVector::ToMathematica() const {
    return HeldVectorText(PrintTarget::kMathematica, X(), Y());
}
std::wstring SymVector::ToMaple() const { return HeldVectorText(PrintTarget::kMaple, X(), Y()); }
std::wstring SymVector::ToMupad() const { return HeldVectorText(PrintTarget::kMupad, X(), Y()); }
std::wstring SymVector::ToDerive() const { return HeldVectorText(PrintTarget::kDerive, X(), Y()); }
std::wstring SymVector::ToMaxima() const { return HeldVectorText(PrintTarget::kMaxima, X(), Y()); }
std::wstring SymVector::ToNSpire() const { return HeldVectorText(PrintTarget::kNSpire, X(), Y()); }

std::wstring SymVector::ToMathMLWithDefinitions(const std::wstring& content, int32_t digits) const {
    // One list node over both components, so that the definitions of both come out in
    // one list; the list's value is never asked for.
    const SymScalar list(new ListRValue(X(), Y()), HBReal());
    return list.ToMathMLWithDefinitions(content, digits);
}

std::wstring SymVector::ToText(int32_t digits) const {
    return L"(" + X().ToText(digits) + L"," + Y().ToText(digits) + L")";
}

// --- Derived values ----------------------------------------------------------------

SymExpression SymVector::SimplifiedExpression() const {
    // Simplify changes its object in place, so it runs on a clone; a polar vector therefore stays
    // polar.
    std::unique_ptr<SymBaseVector> copy = representation_->Clone();
    copy->Simplify();
    return SymExpression(MakeSameKind(std::move(copy)));
}

SymExpression SymVector::SubstituteAndSimplify(const SymScalar& variable,
                                               const SymScalar& replacement, bool keep) const {
    std::unique_ptr<SymBaseVector> copy = representation_->Clone();
    copy->Substitute(variable, replacement, keep);
    return SymExpression(MakeSameKind(std::move(copy)));
}

SymExpression SymVector::NumericExpression() const {
    return SymExpression(
        std::make_unique<SymVector>(SymScalar(X().Value()), SymScalar(Y().Value()), false));
}

void SymVector::VarList(OrderedSymScalarList& list) const {
    representation_->ConsolidateVariables(list);
}

std::unique_ptr<SymExpressionObject> SymVector::ToDegreeTrigs() const {
    // Working on X() and Y() means a polar receiver comes back Cartesian.
    return MakeSameKindFromComponents(X().ConvertRadianTrigsToDegree(),
                                      Y().ConvertRadianTrigsToDegree());
}

std::unique_ptr<SymExpressionObject> SymVector::ToRadianTrigs() const {
    return MakeSameKindFromComponents(X().ConvertDegreeTrigsToRadian(),
                                      Y().ConvertDegreeTrigsToRadian());
}

std::unique_ptr<SymExpressionObject> SymVector::SimplifyStage(int32_t options1, int32_t options2,
                                                              int32_t flags, int32_t stage) const {
    // Both components go through the same stage, x first: stages that simplify shared
    // intermediate-variable definitions leave them simplified for y.
    SymScalar x = X().SimplifyStage(options1, options2, flags, stage);
    SymScalar y = Y().SimplifyStage(options1, options2, flags, stage);
    // Unlike SimplifiedExpression, a stage does not keep a unit or polar form.
    return MakeSameKindFromComponents(x, y);
}

// --- Copies and in-place changes ---------------------------------------------------

std::unique_ptr<SymExpressionObject> SymVector::Clone() const {
    // This builds a plain SymVector, so a derived class must override Clone to keep its own class.
    return std::make_unique<SymVector>(*this);
}

void SymVector::UseVariableInstance(const SymScalar& variable) {
    representation_->UseVariableInstance(variable);
}

// --- Byte image --------------------------------------------------------------------

void SymVector::ReadFrom(HBReadFile& stream) {
    const int32_t kind = stream.ReadInt();
    // A new representation starts empty and gets its scalars from the ReadFrom call below.
    if (std::unique_ptr<SymBaseVector> empty = EmptyRepresentation(kind)) {
        representation_ = std::move(empty);
    }
    representation_->ReadFrom(stream);
    // Every later question about the vector goes to the components' nodes.
    std::pair<SymScalar, SymScalar> components;
    int32_t representationKind = 0;
    representation_->GetComponents(components, representationKind);
    if (components.first.IsEmpty() || components.second.IsEmpty()) {
        throw StreamFormatError("vector component without an expression");
    }
}

void SymVector::WriteTo(HBWriteFile& stream) const {
    // The kind must come first, matching the order in which ReadFrom consumes the stream.
    stream.WriteInt(representation_->Kind());
    representation_->WriteTo(stream);
}

}  // namespace qb
