#include "engine/expr/nodes/relation_rvalue.h"

#include <cmath>

#include "engine/expr/algebra_exception.h"
#include "engine/expr/streams/hb_read_file.h"
#include "engine/expr/streams/hb_write_file.h"
#include "engine/expr/nodes/logic_rvalue.h"
#include "engine/expr/shared_walk_memo.h"
#include "engine/expr/sym_scalar_comparison.h"
#include "engine/notation/layout/mui_object.h"

namespace qb {

namespace {

// The side's fraction normal form split into numerator and denominator (sums are not
// brought over a common denominator again).
void SplitSide(const SymScalar& side, SymScalar& numerator, SymScalar& denominator) {
    const SymScalar normal = side->NormalizeFraction();
    normal->SplitNumeratorDenominator(numerator, denominator, false);
}

// A sign code that says which side of zero the value lies on (zero counts with the
// non-negative codes).
bool IsKnownSign(int32_t code) {
    return code == RValue::kSignNonNegative || code == RValue::kSignNegative ||
           code == RValue::kSignAngleZeroToPi;
}

bool IsExactZero(const SymScalar& x) { return x.IsTag(NodeTag::Integer) && x.IsZero(); }

// Neither indeterminate nor a NaN held as a finite value.
bool IsOrdered(const HBReal& x) {
    return !x.IsIndeterminate() && !(x.IsFinite() && std::isnan(x.GetValue()));
}

}  // namespace

// --- EqualRValue ------------------------------------------------------------------------

SymScalar EqualRValue::Rebuild(const SymScalar& left, const SymScalar& right) const {
    return SymScalar(new EqualRValue(left, right, firstFlag_, crossMultiply_));
}

HBReal EqualRValue::EvaluateFunction(const HBReal&, const HBReal&) const { return HBReal(0); }

SymScalar EqualRValue::Derivative(const SymScalar& variable) const {
    return Rebuild(DerivativeOfOperand(Left(), variable), DerivativeOfOperand(Right(), variable));
}

SymScalar EqualRValue::NormalizeFraction() const {
    if (!crossMultiply_) return Self();
    SymScalar nl(nullptr);
    SymScalar dl(nullptr);
    SymScalar nr(nullptr);
    SymScalar dr(nullptr);
    SplitSide(Left(), nl, dl);
    SplitSide(Right(), nr, dr);
    SymScalar equation(new EqualRValue(nl * dr, nr * dl, firstFlag_, true));
    return equation.MutableNode().SimplifyNode();
}

void EqualRValue::WriteBody(HBWriteFile& stream) const {
    BinaryRValue::WriteBody(stream);
    stream.WriteInt(firstFlag_ ? 1 : 0);
    stream.WriteInt(crossMultiply_ ? 1 : 0);
}

void EqualRValue::ReadBody(HBReadFile& stream) {
    BinaryRValue::ReadBody(stream);
    // Only 1 means set; other values of a damaged image read as clear.
    firstFlag_ = stream.ReadInt() == 1;
    crossMultiply_ = stream.ReadInt() == 1;
}

// --- InequalityRValue: relation codes -------------------------------------------------------

std::wstring InequalityRValue::RelationText(int32_t relation) {
    switch (relation) {
        case kLess:
            return L"<";
        case kLessOrEqual:
            return L"\u2264";
        case kGreaterOrEqual:
            return L"\u2265";
        case kGreater:
            return L">";
        default:
            return std::wstring();
    }
}

int32_t InequalityRValue::RelationFromText(const std::wstring& text) {
    if (text == L">") return kGreater;
    if (text == L"<=" || text == L"\u2264") return kLessOrEqual;
    if (text == L">=" || text == L"\u2265") return kGreaterOrEqual;
    return kLess;  // "<" and every text that is no relation
}

int32_t InequalityRValue::ReversedRelation(int32_t relation) {
    switch (relation) {
        case kLess:
            return kGreater;
        case kLessOrEqual:
            return kGreaterOrEqual;
        case kGreaterOrEqual:
            return kLessOrEqual;
        case kGreater:
            return kLess;
        default:
            return relation;
    }
}

// --- InequalityRValue: node operations ------------------------------------------------------

SymScalar InequalityRValue::Rebuild(const SymScalar& left, const SymScalar& right) const {
    return SymScalar(new InequalityRValue(left, right, relation_));
}

HBReal InequalityRValue::EvaluateFunction(const HBReal& left, const HBReal& right) const {
    // The kind-aware comparisons only: +inf >= 5 must hold, and the value-only ">="
    // would read +inf as 1.0.
    bool holds = false;
    switch (relation_) {
        case kLess:
            holds = left < right;
            break;
        case kLessOrEqual:
            holds = left <= right;
            break;
        case kGreaterOrEqual:
            holds = right <= left;
            break;
        case kGreater:
            holds = right < left;
            break;
        default:
            break;
    }
    return HBReal(holds ? 1.0 : 0.0);
}

SymScalar InequalityRValue::Derivative(const SymScalar& variable) const {
    return Rebuild(DerivativeOfOperand(Left(), variable), DerivativeOfOperand(Right(), variable));
}

int32_t InequalityRValue::TruthValue() const {
    if (relation_ < kLess || relation_ > kGreater) return kTruthUndecided;
    const bool lessKind = relation_ == kLess || relation_ == kLessOrEqual;
    const bool strict = relation_ == kLess || relation_ == kGreater;

    const SymScalar d = Left() - Right();
    // Exactly equal sides (0 against 0): the non-strict relations hold, the strict
    // ones fail. The sign code of the zero difference (non-negative) would make
    // 0 > 0 true.
    if (IsExactZero(d)) return strict ? kTruthFalse : kTruthTrue;
    const int32_t sign = d->SignCode();
    if (sign == kSignNonNegative) return lessKind ? kTruthFalse : kTruthTrue;
    if (sign == kSignNegative) return lessKind ? kTruthTrue : kTruthFalse;

    if (!strict && AreCanonicallyEqual(Left(), Right())) return kTruthTrue;

    if (Left()->IsConstant() && Right()->IsConstant()) {
        const HBReal difference = Left().Value() - Right().Value();
        // Differences within 1e-8 of zero, and differences without an order (an
        // indeterminate value, inf - inf), stay undecided.
        if (!IsNearlyZero(difference) && IsOrdered(difference)) {
            const bool holds = lessKind ? difference < HBReal(0) : HBReal(0) < difference;
            return holds ? kTruthTrue : kTruthFalse;
        }
    }
    return kTruthUndecided;
}

int32_t InequalityRValue::CompareKind(const RValue& other) const {
    const int32_t r = RValue::CompareKind(other);
    const InequalityRValue* inequality = other.As<InequalityRValue>();
    if (r != kCompareEqual || inequality == nullptr) return r;
    if (relation_ < inequality->relation_) return kCompareBefore;
    if (relation_ > inequality->relation_) return kCompareAfter;
    return kCompareEqual;
}

SymScalar InequalityRValue::NormalizeFraction() const {
    SymScalar nl(nullptr);
    SymScalar dl(nullptr);
    SymScalar nr(nullptr);
    SymScalar dr(nullptr);
    SplitSide(Left(), nl, dl);
    SplitSide(Right(), nr, dr);
    // Multiplying both sides by dl dr keeps the relation only when dl dr > 0; it is
    // reversed when exactly one denominator is negative, and cannot be done at all
    // when a sign is unknown.
    const int32_t leftSign = dl->SignCode();
    const int32_t rightSign = dr->SignCode();
    if (!IsKnownSign(leftSign) || !IsKnownSign(rightSign)) return Self();
    int32_t relation = relation_;
    if ((leftSign == kSignNegative) != (rightSign == kSignNegative)) {
        relation = ReversedRelation(relation);
    }
    SymScalar inequality(new InequalityRValue(nl * dr, nr * dl, relation));
    return inequality.MutableNode().SimplifyNode();
}

void InequalityRValue::WriteBody(HBWriteFile& stream) const {
    BinaryRValue::WriteBody(stream);
    stream.WriteInt(relation_);
}

void InequalityRValue::ReadBody(HBReadFile& stream) {
    BinaryRValue::ReadBody(stream);
    // Any code reads back: a node can hold a code outside 0..3 (it prints and
    // evaluates as undecided), and what the writer writes the reader must take.
    relation_ = stream.ReadInt();
}

}  // namespace qb
