#include "engine/expr/sym_scalar.h"

#include <utility>

#include "engine/expr/algebra_cancel.h"
#include "engine/expr/arity_rvalue.h"
#include "engine/expr/hb_name.h"
#include "engine/expr/rvalue_factory.h"

namespace qb {

namespace {

// The angle in radians of a value in degrees, computed as the trigonometric nodes
// evaluate it: x times pi times the reciprocal of 180.
HBReal DegreesToRadiansValue(const HBReal& x) {
    return x * HBReal(3.141592653589793) * HBReal::Reciprocal(HBReal(180));
}

// A handle on a new node of the kind over the operands, caching value.
SymScalar Build(NodeTag tag, std::initializer_list<SymScalar> operands, const HBReal& value) {
    return SymScalar(RValueFactory::MakeWithOperands(tag, operands), value);
}

// A new sum or product of a and b with nested nodes of its kind spliced in.
SymScalar BuildFlattened(NodeTag tag, const SymScalar& a, const SymScalar& b, const HBReal& value) {
    SymScalar result = Build(tag, {a, b}, value);
    NaryRValue* node = AsNary(result.MutableNode());
    const bool aNested = a.IsTag(tag);
    const bool bNested = b.IsTag(tag);
    const auto flat = [](const SymScalar& x, bool nested) {
        return !nested || AsNary(x.Node())->HasFlatOperands();
    };
    if (tag == NodeTag::Sum && (aNested || bNested) && flat(a, aNested) && flat(b, bNested)) {
        // A sum grown term by term holds the sum it extends until it is read; the
        // list is the same as the one below (the operand not of this kind first).
        NaryRValue::OperandList operands = std::move(node->MutableOperands());
        if (aNested && !bNested) std::swap(operands[0], operands[1]);
        node->SpliceOnFirstRead(std::move(operands));
    } else if (aNested || bNested) {
        // What Flatten makes of (a, b), with the list allocated once at its final size
        // (s = s + t in a loop otherwise regrows a list as long as s every time): the
        // operands not of this kind in order, then the nested nodes' operands.
        NaryRValue::OperandList list;
        const auto size = [&](const SymScalar& x, bool nested) {
            return nested ? AsNary(x.Node())->Operands().size() : size_t{1};
        };
        list.reserve(size(a, aNested) + size(b, bNested));
        if (!aNested) list.push_back(a);
        if (!bNested) list.push_back(b);
        bool deeper = false;
        for (const SymScalar* nested : {aNested ? &a : nullptr, bNested ? &b : nullptr}) {
            if (nested == nullptr) continue;
            for (const SymScalar& op : AsNary(nested->Node())->Operands()) {
                deeper = deeper || op.IsTag(tag);
                list.push_back(op);
            }
        }
        node->MutableOperands() = std::move(list);
        // Nodes of this kind one level further down are spliced in the same way.
        if (deeper) node->Flatten();
    }
    result.SetValue(value);
    return result;
}

}  // namespace

// --- Construction ------------------------------------------------------------------------

SymScalar::SymScalar() : SymScalar(RValueFactory::MakeInteger(0), HBReal(0)) {}

SymScalar::SymScalar(int32_t n) : SymScalar(RValueFactory::MakeInteger(n), HBReal(n)) {}

SymScalar::SymScalar(const HBReal& v) : SymScalar(RValueFactory::MakeReal(v), v) {}

SymScalar::SymScalar(RValue* node) : node_(node) {
    if (node_ == nullptr) return;
    node_->AddRef();
    try {
        value_ = node_->NumericValue();
    } catch (...) {
        Release(node_);
        throw;
    }
}

SymScalar::SymScalar(const std::wstring& name, const HBReal& v)
    : SymScalar(RValueFactory::MakeVariable(HBName(name), v), v) {}

SymScalar::SymScalar(const HBName& name, const HBReal& v)
    : SymScalar(RValueFactory::MakeVariable(name, v), v) {}

// --- Value -----------------------------------------------------------------------------

void SymScalar::SetValue(const HBReal& v) {
    value_ = v;
    node_->SetValue(v);
}

void SymScalar::SetValueIfFree(const HBReal& v) {
    value_ = v;
    node_->SetValueIfFree(v);
}

// --- Queries ---------------------------------------------------------------------------

void SymScalar::SplitNumeratorDenominator(SymScalar& numerator, SymScalar& denominator) const {
    node_->SplitNumeratorDenominator(numerator, denominator, true);
}

int32_t SymScalar::CompareTo(const SymScalar& other, const SymScalarComparison& comparison) const {
    return node_->CompareWith(*other.node_, comparison);
}

bool SymScalar::IsRootOfNegative() const {
    if (!IsTag(NodeTag::Power)) return false;
    const SymScalar* base = node_->OperandAt(0);
    const SymScalar* exponent = node_->OperandAt(1);
    if (base == nullptr || exponent == nullptr) return false;
    if (!(*exponent)->IsHalf() && !(*exponent)->IsMinusHalf()) return false;
    return base->Value() < HBReal(0);
}

std::wstring SymScalar::NumericText(int32_t digits) const {
    if (!node_->IsConstant()) return std::wstring();
    return node_->NumericValue().ToString(digits);
}

void SymScalar::ApplyToOperands(SymScalarFunctional& functional) {
    CheckStackDepth();
    CheckAlgebraCancel();
    node_->ApplyToOperands(functional);
}

// --- Copies ----------------------------------------------------------------------------

void SymScalar::CopyStructure() {
    if (node_ == nullptr) return;
    const HBReal keep = value_;
    *this = node_->CopyStructure();
    value_ = keep;
}

// --- Compound assignment ---------------------------------------------------------------

void SymScalar::AbsorbReplacedSum(RValue& sum, RValue& old) noexcept {
    AsNary(sum)->AbsorbLink(old);
}

SymScalar& SymScalar::operator+=(const SymScalar& b) {
    // The + builder defers splicing a sum into a sum until the result is read. A sum
    // so built that only this handle holds takes b into its pending list instead of
    // being wrapped in a new node: a sum grown term by term then costs no node and
    // no copy of its terms per step. The result is the one *this + b gives.
    if (IsTag(NodeTag::Sum) && node_->RefCount() == 1 && !b.IsEmpty() && !IsZero() &&
        !b.IsZero() && AsNary(*node_)->JoinPending(b)) {
        SetValue(value_ + b.Value());
        return *this;
    }
    return *this = *this + b;
}
SymScalar& SymScalar::operator-=(const SymScalar& b) { return *this = *this - b; }
SymScalar& SymScalar::operator*=(const SymScalar& b) { return *this = *this * b; }

// --- Arithmetic ------------------------------------------------------------------------

SymScalar operator+(const SymScalar& a, const SymScalar& b) {
    if (a.IsZero()) return b;
    if (b.IsZero()) return a;
    return BuildFlattened(NodeTag::Sum, a, b, a.Value() + b.Value());
}

SymScalar operator-(const SymScalar& a, const SymScalar& b) {
    if (a.IsZero()) return -b;
    if (b.IsZero()) return a;
    return Build(NodeTag::Sum, {a, -b}, a.Value() - b.Value());
}

SymScalar operator*(const SymScalar& a, const SymScalar& b) {
    // The zero tests come first: 0 times 1 is a new integer 0.
    if (a.IsZero() || b.IsZero()) return SymScalar(0);
    if (a.IsOne()) return b;
    if (b.IsOne()) return a;
    return BuildFlattened(NodeTag::Product, a, b, a.Value() * b.Value());
}

SymScalar operator/(const SymScalar& a, const SymScalar& b) {
    if (b.IsOne()) return a;
    return Build(NodeTag::Product, {a, Pow(b, SymScalar(-1))},
                 a.Value() * HBReal::Reciprocal(b.Value()));
}

SymScalar operator-(const SymScalar& a) {
    SymScalar result = a->Negate();
    // Only the handle's cache: the negation of a negation may hand back a variable,
    // whose own stored value must not be overwritten by a cached value.
    result.SetCachedValue(HBReal::Negate(a.Value()));
    return result;
}

SymScalar Reciprocal(const SymScalar& a) { return SymScalar(1) / a; }

SymScalar Pow(const SymScalar& base, const SymScalar& exponent) {
    if (exponent.IsZero()) return SymScalar(1);
    if (exponent.IsOne()) return base;
    return Build(NodeTag::Power, {base, exponent}, HBReal::Pow(base.Value(), exponent.Value()));
}

SymScalar Sqrt(const SymScalar& x) {
    const SymScalar half(RValueFactory::MakeRational(1, 2), HBReal(0.5));
    return Build(NodeTag::Power, {x, half}, HBReal::Sqrt(x.Value()));
}

SymScalar Log(const SymScalar& x) { return Build(NodeTag::Log, {x}, HBReal::Log(x.Value())); }
SymScalar Exp(const SymScalar& x) { return Build(NodeTag::Exp, {x}, HBReal::Exp(x.Value())); }

SymScalar Sin(const SymScalar& x, bool degrees) {
    const HBReal angle = degrees ? DegreesToRadiansValue(x.Value()) : x.Value();
    return SymScalar(RValueFactory::MakeTrig(NodeTag::Sin, x, degrees), HBReal::Sin(angle));
}

SymScalar Cos(const SymScalar& x, bool degrees) {
    const HBReal angle = degrees ? DegreesToRadiansValue(x.Value()) : x.Value();
    return SymScalar(RValueFactory::MakeTrig(NodeTag::Cos, x, degrees), HBReal::Cos(angle));
}

SymScalar Tan(const SymScalar& x, bool degrees) {
    const HBReal angle = degrees ? DegreesToRadiansValue(x.Value()) : x.Value();
    return SymScalar(RValueFactory::MakeTrig(NodeTag::Tan, x, degrees), HBReal::Tan(angle));
}

SymScalar ASin(const SymScalar& x) { return Build(NodeTag::ASin, {x}, HBReal::ASin(x.Value())); }
SymScalar ACos(const SymScalar& x) { return Build(NodeTag::ACos, {x}, HBReal::ACos(x.Value())); }
SymScalar ATan(const SymScalar& x) { return Build(NodeTag::ATan, {x}, HBReal::ATan(x.Value())); }
SymScalar Sinh(const SymScalar& x) { return Build(NodeTag::Sinh, {x}, HBReal::Sinh(x.Value())); }
SymScalar Cosh(const SymScalar& x) { return Build(NodeTag::Cosh, {x}, HBReal::Cosh(x.Value())); }
SymScalar Tanh(const SymScalar& x) { return Build(NodeTag::Tanh, {x}, HBReal::Tanh(x.Value())); }
SymScalar ASinh(const SymScalar& x) { return Build(NodeTag::ASinh, {x}, HBReal::ASinh(x.Value())); }
SymScalar ACosh(const SymScalar& x) { return Build(NodeTag::ACosh, {x}, HBReal::ACosh(x.Value())); }
SymScalar ATanh(const SymScalar& x) { return Build(NodeTag::ATanh, {x}, HBReal::ATanh(x.Value())); }
SymScalar Abs(const SymScalar& x) { return Build(NodeTag::Fabs, {x}, HBReal::Abs(x.Value())); }

SymScalar Signum(const SymScalar& x) {
    return Build(NodeTag::Signum, {x}, HBReal(x.Value() < HBReal(0) ? -1 : 1));
}

SymScalar ATan2(const SymScalar& y, const SymScalar& x) {
    // The operands' values are recomputed from their nodes, not taken from the handles.
    const HBReal xValue = x->NumericValue();
    const HBReal yValue = y->NumericValue();
    return Build(NodeTag::ATan2, {y, x}, HBReal::Atan2(yValue, xValue));
}

}  // namespace qb
