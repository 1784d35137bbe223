/*
 * Holds a symbolic value of unknown kind and forwards work to it, with fixed answers for an empty
 * holder or an unsuitable kind. Copying a holder clones its object. Scalars are handled directly,
 * while vectors and points are made and taken apart through one process-wide factory pointer,
 * which must be registered before such a value is made. The parser arithmetic unwraps two scalars,
 * computes on them and wraps the result in a new holder.
 */
#include "engine/expr/sym_expression.h"

#include <atomic>

#include "engine/expr/algebra_exception.h"
#include "engine/expr/arity_rvalue.h"
#include "engine/expr/hb_name.h"
#include "engine/expr/streams/hb_read_file.h"
#include "engine/expr/streams/hb_write_file.h"
#include "engine/expr/sym_scalar_object.h"

namespace qb {

// --- SymExpressionObject -----------------------------------------------------------

std::wstring SymExpressionObject::ToMathMLWithDefinitions(const std::wstring& content,
                                                          int32_t) const {
    return content;
}

std::wstring SymExpressionObject::LayoutText(const LayoutOptions& options) const {
    // BuildLayout may answer a null layout, which gives an empty text.
    const MUIRef layout = BuildLayout(options);
    return layout ? layout->ToLinearText() : std::wstring();
}

SymScalar SymExpressionObject::AsScalar() const { return SymScalar(0); }

SymVector3D SymExpressionObject::AsVector3D() const { return SymVector3D(); }

void SymExpressionObject::ZeroIndexes() {}

// --- Geometry values ---------------------------------------------------------------

namespace {

// Stays null until registration. Only the pointer is kept, so the factory object has to outlive
// its use.
std::atomic<const SymGeometryValueFactory*> gGeometryFactory{nullptr};

// The registered factory, or an error naming what needed it.
const SymGeometryValueFactory& GeometryFactory(const char* what) {
    const SymGeometryValueFactory* factory = RegisteredSymGeometryValueFactory();
    // A factory registered without a make function counts as missing, so callers can call make on
    // the result without a test of their own.
    if (factory == nullptr || factory->make == nullptr) {
        throw NotImplementedError(std::string("symbolic vectors and points (") + what +
                                  "): no symbolic geometry registered (InitializeEngine)");
    }
    return *factory;
}

}  // namespace

void RegisterSymGeometryValueFactory(const SymGeometryValueFactory* factory) {
    // The release store pairs with the acquire load in RegisteredSymGeometryValueFactory: a thread
    // that sees the pointer also sees the function pointers filled in before registration.
    gGeometryFactory.store(factory, std::memory_order_release);
}

const SymGeometryValueFactory* RegisteredSymGeometryValueFactory() {
    return gGeometryFactory.load(std::memory_order_acquire);
}

bool CoordinateBaseName(const SymScalar& x, const SymScalar& y, HBName* name) {
    HBName xName;
    HBName yName;
    if (!SymScalar::VariableName(x, &xName) || !SymScalar::VariableName(y, &yName)) return false;
    // For A[1x] and A[1y] the split gives base A twice and the subscripts 1x and 1y. Dropping the
    // last characters leaves 1 on both sides, so the common name is A[1]. A[1x] and A[2y] fail,
    // since 1 and 2 differ.
    std::wstring xBase, xSub, yBase, ySub;
    if (!xName.SplitSubscript(xBase, xSub) || !yName.SplitSubscript(yBase, ySub)) return false;
    // The empty test has to come before back() and pop_back(), which are undefined on an empty
    // string.
    if (xBase != yBase || xSub.empty() || ySub.empty()) return false;
    if (xSub.back() != L'x' || ySub.back() != L'y') return false;
    xSub.pop_back();
    ySub.pop_back();
    if (xSub != ySub) return false;
    // With nothing left of the subscript, as for A[x] and A[y], a plain name is built instead of a
    // subscripted one with an empty subscript. This is the only write to name, so a false answer
    // leaves it as it was.
    if (name != nullptr) *name = xSub.empty() ? HBName(std::make_unique<StringName>(xBase))
                                              : HBName(xBase, xSub);
    return true;
}

// --- SymExpression -----------------------------------------------------------------

SymExpression::SymExpression(const SymExpressionObject& object) : object_(object.Clone()) {}

SymExpression::SymExpression(std::unique_ptr<SymExpressionObject> object)
    : object_(std::move(object)) {}

SymExpression::SymExpression(const SymScalar& scalar)
    : object_(std::make_unique<SymScalarObject>(scalar)) {}

SymExpression::SymExpression(const SymExpression& other)
    : object_(other.object_ ? other.object_->Clone() : nullptr) {}

SymExpression& SymExpression::operator=(const SymExpression& other) {
    // The clone is complete before the old object is freed, so a Clone that throws leaves this
    // holder as it was.
    if (this != &other) object_ = other.object_ ? other.object_->Clone() : nullptr;
    return *this;
}

SymScalar SymExpression::AsScalar() const {
    // IsScalar is false for an empty holder, whose kind is 0, so object_ is not null when it is
    // used.
    return IsScalar() ? object_->AsScalar() : SymScalar(0);
}

std::wstring SymExpression::ToText(int32_t digits) const {
    return object_ ? object_->ToText(digits) : std::wstring();
}

SymExpression SymExpression::ToDegreeTrigs() const {
    return object_ ? SymExpression(object_->ToDegreeTrigs()) : SymExpression();
}

SymExpression SymExpression::ToRadianTrigs() const {
    return object_ ? SymExpression(object_->ToRadianTrigs()) : SymExpression();
}

SymExpression SymExpression::Simplify(int32_t options1, int32_t options2, int32_t flags,
                                      int32_t stage) const {
    if (!object_) return SymExpression();
    try {
        return SymExpression(object_->SimplifyStage(options1, options2, flags, stage));
    } catch (const NotImplementedError&) {
        // Handlers are tried in order, so this one stands ahead of the AlgebraException handler,
        // which could otherwise turn a missing service into an unchanged copy.
        throw;  // a missing service is not a limit of the algebra
    } catch (const AlgebraException&) {
        return *this;
    }
}

void SymExpression::Write(HBWriteFile& stream) const { WriteSymExpression(stream, *this); }

// The assignment happens only after the whole value has been read, so an exception from the reader
// does not touch the held object.
void SymExpression::Read(HBReadFile& stream) { *this = ReadSymExpression(stream); }

std::unique_ptr<SymExpressionObject> SymExpression::NewObjectOfKind(int32_t kind) {
    switch (kind) {
        case kSymExpressionScalar:
            return std::make_unique<SymScalarObject>();
        case kSymExpressionVector:
        case kSymExpressionPoint:
            // The zero coordinates are placeholders until the caller reads the body into the new
            // object.
            return GeometryFactory("reading")
                .make(kind, SymScalar(0), SymScalar(0));
        default:
            return nullptr;
    }
}

SymExpression SymExpression::PointOf(const SymExpression& a, const SymExpression& b) {
    // Tested before the factory is fetched, so operands of the wrong kind give an empty holder
    // even when no geometry is registered.
    if (!a.IsScalar() || !b.IsScalar()) return SymExpression();
    return SymExpression(
        GeometryFactory("point of two scalars").make(kSymExpressionPoint, a.AsScalar(), b.AsScalar()));
}

void SymExpression::VariableName(const SymExpression& holder, HBName& name) {
    switch (holder.Kind()) {
        case kSymExpressionScalar:
            // The success flag is dropped on purpose of the interface: a caller learns of a
            // failure only by finding name unchanged.
            SymScalar::VariableName(holder.object_->AsScalar(), &name);
            break;
        case kSymExpressionVector:
        case kSymExpressionPoint: {
            const SymGeometryValueFactory* factory = RegisteredSymGeometryValueFactory();
            SymScalar x, y;
            // Unlike GeometryFactory, a missing factory or coordinates function is no error here;
            // the name just stays as it was.
            if (factory && factory->coordinates && factory->coordinates(*holder.object_, x, y)) {
                CoordinateBaseName(x, y, &name);
            }
            break;
        }
        default:
            break;
    }
}

SymExpression SymExpression::Negated() const {
    if (!IsScalar()) return *this;
    return SymExpression(-AsScalar());
}

SymExpression operator+(const SymExpression& a, const SymExpression& b) {
    // The kinds are tested first because AsScalar answers 0 for a non-scalar: a vector plus 2
    // would otherwise become 2 instead of staying the vector. The other operators keep the same
    // rule.
    if (!a.IsScalar() || !b.IsScalar()) return a;
    return SymExpression(a.AsScalar() + b.AsScalar());
}

SymExpression operator-(const SymExpression& a, const SymExpression& b) {
    if (!a.IsScalar() || !b.IsScalar()) return a;
    return SymExpression(a.AsScalar() - b.AsScalar());
}

SymExpression operator*(const SymExpression& a, const SymExpression& b) {
    if (!a.IsScalar() || !b.IsScalar()) return a;
    return SymExpression(a.AsScalar() * b.AsScalar());
}

SymExpression operator/(const SymExpression& a, const SymExpression& b) {
    if (!a.IsScalar() || !b.IsScalar()) return a;
    return SymExpression(a.AsScalar() / b.AsScalar());
}

SymExpression PowExpressions(const SymExpression& a, const SymExpression& b) {
    // A scalar base with a vector exponent comes back as the bare base.
    if (!a.IsScalar() || !b.IsScalar()) return a;
    return SymExpression(Pow(a.AsScalar(), b.AsScalar()));
}

SymExpression VectorFromExpressions(const SymExpression& a, const SymExpression& b) {
    // Operands of the wrong kind give a copy of a here, whereas PointOf gives an empty holder.
    if (!a.IsScalar() || !b.IsScalar()) return a;
    return SymExpression(GeometryFactory("vector of two scalars")
                             .make(kSymExpressionVector, a.AsScalar(), b.AsScalar()));
}

SymExpression SymExpression::AppendToList(const SymExpression& b) const {
    if (IsScalar()) {
        // This handle shares the node of the held scalar, so the append below is visible through
        // this holder and through its copies that share the node. A b that is not a scalar is
        // appended as 0, the answer of AsScalar.
        const SymScalar list = AsScalar();
        if (list.IsTag(NodeTag::List)) {
            // Every list node is an n-ary node; the parser holds the list it builds.
            static_cast<NaryRValue&>(list.MutableNode()).AppendOperand(b.AsScalar());
        }
    }
    return *this;
}

}  // namespace qb
