#include "engine/expr/rvalue.h"

#include <cstring>
#include <memory>

#include "engine/expr/algebra_exception.h"
#include "engine/expr/decomposition_visitor.h"
#include "engine/expr/layout_options.h"
#include "engine/expr/node_budget.h"
#include "engine/expr/rvalue_factory.h"
#include "engine/expr/shared_comparison_memo.h"
#include "engine/expr/shared_node_memo.h"
#include "engine/expr/stack_depth.h"
#include "engine/expr/sym_scalar.h"
#include "engine/expr/sym_scalar_comparison.h"
#include "engine/expr/text_limit.h"
#include "engine/notation/layout/mui_string.h"
#include "engine/numeric/big_integer.h"

namespace qb {

namespace {

thread_local int64_t tLiveNodes = 0;
// The size of everything made on this thread: one for each node and one for each operand
// an n-ary node was made with (node_budget.h bounds a computation by it).
thread_local std::uint64_t tNodesMade = 0;

// The memo of the simplification under way on this thread (null when none is).
thread_local SharedNodeMemo* tSimplifyMemo = nullptr;

// Opens the thread's simplification memo in the outermost simplification and closes
// it when that one ends; a nested simplification joins the open memo.
class SimplificationScope {
  public:
    SimplificationScope() {
        if (tSimplifyMemo == nullptr) {
            owned_ = std::make_unique<SharedNodeMemo>();
            tSimplifyMemo = owned_.get();
        }
    }
    SimplificationScope(const SimplificationScope&) = delete;
    SimplificationScope& operator=(const SimplificationScope&) = delete;
    // The slot is cleared before the memo goes: releasing its results frees nodes,
    // which must not look for their entries in a memo being torn down.
    ~SimplificationScope() {
        if (owned_) tSimplifyMemo = nullptr;
    }

  private:
    std::unique_ptr<SharedNodeMemo> owned_;
};

// The counter value before the current one: a new node is stale.
int32_t StaleStamp() noexcept {
    return static_cast<int32_t>(static_cast<uint32_t>(ChangeCounter()) - 1u);
}

bool IsComposite(const RValue& node) {
    return node.IsTag(NodeTag::Product) || node.IsTag(NodeTag::Power);
}

// A target system's infinity words for the node's current value, or ToText(15).
// The value field is tested first (an infinity carries +1 or -1 there), then the
// kind.
std::wstring TextWithInfinityWords(const RValue& node, const wchar_t* plus, const wchar_t* minus) {
    const HBReal v = node.NumericValue();
    if (v.GetValue() != 0.0) {
        if (v.GetKind() == HBReal::Kind::PlusInfinity) return plus;
        if (v.GetKind() == HBReal::Kind::MinusInfinity) return minus;
    }
    return node.ToText(15);
}

}  // namespace

RValue::RValue(NodeTag tag) noexcept : evaluationStamp_(StaleStamp()), tag_(tag) {
    ++tLiveNodes;
    ++tNodesMade;
}

RValue::RValue(const RValue& other, NodeTag tag) noexcept
    : signCode_(other.signCode_),
      evaluationStamp_(StaleStamp()),
      dependencyState_(other.dependencyState_),
      tag_(tag) {
    ++tLiveNodes;
    ++tNodesMade;
}

RValue::~RValue() {
    --tLiveNodes;
    if (remembered_ && tSimplifyMemo != nullptr) tSimplifyMemo->Forget(*this);
}

namespace {

// The nodes waiting to be deleted on this thread, linked through the cached-value
// field of each (a dying node's cache is never read again), and whether a deletion
// is under way. Both are trivially destructible, so a release during thread exit
// still finds them valid.
thread_local RValue* tPendingDeletions = nullptr;
thread_local bool tDeleting = false;

void LinkPending(HBReal& cache, RValue* next) noexcept {
    static_assert(sizeof(HBReal) >= sizeof(RValue*));
    std::memcpy(static_cast<void*>(&cache), &next, sizeof next);
}

RValue* NextPending(const HBReal& cache) noexcept {
    RValue* next = nullptr;
    std::memcpy(&next, static_cast<const void*>(&cache), sizeof next);
    return next;
}

}  // namespace

void RValue::Destroy(RValue* node) noexcept {
    if (tDeleting) {
        LinkPending(node->cachedValue_, tPendingDeletions);
        tPendingDeletions = node;
        return;
    }
    tDeleting = true;
    delete node;
    while (RValue* next = tPendingDeletions) {
        tPendingDeletions = NextPending(next->cachedValue_);
        delete next;
    }
    tDeleting = false;
}

int64_t RValue::LiveNodeCount() noexcept { return tLiveNodes; }

std::uint64_t NodesMadeOnThread() noexcept { return tNodesMade; }

void CountOperandsMade(std::size_t operands) noexcept { tNodesMade += operands; }

SymScalar RValue::Self() const { return SymScalar(const_cast<RValue*>(this)); }

// --- Values ---------------------------------------------------------------------------

HBReal RValue::NumericValue() const { return HBReal(); }
void RValue::RefreshValue() const { cachedValue_ = NumericValue(); }
void RValue::SetValue(const HBReal&) {}
void RValue::SetValueIfFree(const HBReal&) {}

// --- Printers -------------------------------------------------------------------------

std::wstring RValue::ToText(int32_t) const { return std::wstring(); }
std::wstring RValue::ToMathematica(int32_t) const { return ToText(15); }
std::wstring RValue::ToJava() const { return ToText(15); }
std::wstring RValue::ToMaple(int32_t) const { return ToText(15); }
std::wstring RValue::ToMupad(int32_t) const {
    return TextWithInfinityWords(*this, L"infinity", L"-infinity");
}
std::wstring RValue::ToDerive(int32_t) const {
    return TextWithInfinityWords(*this, L"inf", L"-inf");
}
std::wstring RValue::ToMaxima(int32_t) const {
    return TextWithInfinityWords(*this, L"inf", L"-inf");
}
std::wstring RValue::ToNSpire(int32_t) const { return ToText(15); }
std::wstring RValue::ToMathMLContent(int32_t digits) const {
    return WriteNewText([&](std::wstring& out) { WriteMathMLContent(out, digits); });
}

void RValue::WriteMathMLContent(std::wstring&, int32_t) const {}

void RValue::WriteText(std::wstring& out, int32_t digits) const {
    out += ToText(digits);
    CheckTextLength(out);
}

// --- Algebra --------------------------------------------------------------------------

SymScalar RValue::Negate() const {
    return SymScalar(RValueFactory::MakeWithOperands(NodeTag::Product, {SymScalar(-1), Self()}));
}

SymScalar RValue::Derivative(const SymScalar&) const { return SymScalar(0); }

SymScalar RValue::PolynomialDerivative(const SymScalar& variable) const {
    return SymScalar(AreCanonicallyEqual(*this, variable.Node()) ? 1 : 0);
}

uint16_t RValue::PolynomialDegree(const SymScalar& variable) const {
    return AreCanonicallyEqual(*this, variable.Node()) ? 1 : 0;
}

SymScalar RValue::Substitute(const SymScalar&, const SymScalar&, bool) const { return Self(); }

HBReal RValue::EvaluateWith(const SymScalar&, const HBReal&) const { return NumericValue(); }

SymScalar RValue::SimplifyNode() { return Self(); }

// A node met again within one simplification, as a shared operand or inside a result
// a kind simplifies further, answers what it answered the first time: simplifying
// every use of a shared node anew would cost time exponential in a chain of sharing.
SymScalar RValue::Simplify() {
    CheckStackDepth();
    CheckNodeBudget();
    const SimplificationScope scope;
    const SharedComparisonScope comparisons;
    SharedNodeMemo& memo = *tSimplifyMemo;
    const bool shared = SharedNodeMemo::IsShared(*this);
    if (shared) {
        if (const SymScalar* known = memo.Find(*this)) return *known;
    }
    SymScalar operandsSimplified = SimplifyOperands();
    SymScalar simplified = operandsSimplified.MutableNode().SimplifyNode();
    if (shared) memo.Remember(*this, simplified);
    return simplified;
}

SymScalar RValue::SimplifyOperands() const { return Self(); }

bool RValue::IsMinusOne() const { return false; }
bool RValue::IsOne() const { return false; }
bool RValue::IsZero() const { return false; }
bool RValue::IsHalf() const { return false; }
bool RValue::IsMinusHalf() const { return false; }
bool RValue::IsEvenRoot() const { return false; }

void RValue::AssignValue(const SymScalar&) {}
void RValue::UnassignValue() {}
void RValue::AssignZero() { AssignValue(SymScalar(0)); }

bool RValue::IsSumOrProduct() const { return false; }
bool RValue::NeedsExpansion() const { return false; }
bool RValue::IsExpanded() const { return true; }
int32_t RValue::TruthValue() const { return 0; }
bool RValue::IsCondition() const { return false; }

void RValue::ApplyToOperands(SymScalarFunctional&) {}

int32_t RValue::CompareKind(const RValue& other) const {
    // A product or power on the other side decides, so that a symbol can sort next
    // to the products and powers that begin with it.
    if (!IsComposite(*this) && IsComposite(other)) {
        return MirrorComparison(other.CompareKind(*this));
    }
    if (tag_ < other.tag_) return kCompareBefore;
    if (tag_ > other.tag_) return kCompareAfter;
    return kCompareEqual;
}

int32_t RValue::CompareWith(const RValue& other, const SymScalarComparison& comparison) const {
    CheckStackDepth();
    return CompareRemembering(*this, other, comparison);
}

int32_t RValue::CompareOperands(const RValue&, const SymScalarComparison&) const { return 0; }

bool RValue::IsNumber() const { return false; }

// --- Operand access -------------------------------------------------------------------

SymScalar RValue::Operand1() const { return Self(); }
SymScalar RValue::Operand2() const { return Operand1(); }
SymScalar RValue::Operand3() const { return Operand2(); }
SymScalar RValue::Operand4() const { return Operand3(); }
SymScalar* RValue::Operand1Ptr() { return nullptr; }
SymScalar* RValue::Operand2Ptr() { return Operand1Ptr(); }
SymScalar RValue::LastOperand() const { return Operand2(); }
SymScalar* RValue::LastOperandPtr() { return Operand2Ptr(); }
SymScalar RValue::OtherFactors() const { return SymScalar(1); }
SymScalar RValue::LastFactor() const { return Self(); }
int32_t RValue::OperandCount() const { return 1; }
const SymScalar* RValue::OperandAt(int32_t) const { return nullptr; }

bool RValue::IsVariable() const { return false; }
bool RValue::IsPlainVariable() const { return false; }
SymScalar* RValue::DefinitionPtr() { return nullptr; }
SymScalar* RValue::SymbolPtr() { return nullptr; }

// --- Coefficients and collection ------------------------------------------------------

SymScalar RValue::NumericCoefficient() const { return SymScalar(1); }

SymScalar RValue::SplitCoefficient(SymScalar& rest) const {
    rest = Self();
    return SymScalar(1);
}

SymScalar RValue::SplitExponent(SymScalar& base) const {
    base = Self();
    return SymScalar(1);
}

SymScalar RValue::NumericExponent() const { return SymScalar(1); }

SymScalar RValue::CollectLikeOperands(bool& changed) const {
    changed = false;
    return Self();
}

SymScalar RValue::MultiplyOut(const SymScalar& factor) const {
    if (factor.IsTag(NodeTag::Sum)) return factor->MultiplyOut(Self());
    SymScalar product = Self() * factor;
    // A shortcut of the multiplication (a factor 1) hands back an operand's own node,
    // which other trees share; the node simplification below works in place.
    if (product.NodePtr() == this || product.SameNode(factor)) product.CopyStructure();
    SymScalar simplified = product.MutableNode().SimplifyNode();
    if (simplified->NeedsExpansion()) return simplified->Expand();
    return simplified;
}

SymScalar RValue::Expand() const { return Self(); }
SymScalar RValue::ExpandNumDen() const { return Expand(); }
SymScalar RValue::CollectWithRespectTo(const SymScalar&) { return Self(); }
void RValue::SortOperands(const SymScalarComparison&) {}

SymScalar RValue::CancelCommonFactor(SymScalar& other, SymScalar& factor, bool flag) {
    if (other->IsPolynomialForm()) {
        // The polynomial side knows how to split itself: hand the work over.
        SymScalar self = Self();
        SymScalar reducedOther = other.MutableNode().CancelCommonFactor(self, factor, flag);
        other = reducedOther;
        return self;
    }
    if (!AreCanonicallyEqual(*this, other.Node())) {
        factor = SymScalar(1);
        return Self();
    }
    factor = Self();
    other = SymScalar(1);
    return SymScalar(1);
}

BigInteger RValue::DenominatorLcm() const { return BigInteger(int32_t{1}); }
BigInteger RValue::NumeratorGcd() const { return BigInteger(int32_t{1}); }
void RValue::MapIntegers(IntegerTransformer&) {}
bool RValue::IsPolynomialForm() const { return false; }
bool RValue::HasIntegerExponent() const { return IsPolynomialForm(); }
bool RValue::IsPowerOf(const SymScalar&) const { return false; }
bool RValue::IsSorted() const { return true; }
void RValue::Sort() {}
bool RValue::PiMultiple(int16_t&, int16_t&) const { return false; }

// --- Copies ---------------------------------------------------------------------------

SymScalar RValue::CopyStructure() const { return Self(); }
SymScalar RValue::DeepCopy() const { return Self(); }

// --- Sign -----------------------------------------------------------------------------

bool RValue::IsNonNegative() const {
    const int32_t code = SignCode();
    return code == kSignNonNegative || code == kSignAngleZeroToPi;
}

int32_t RValue::SignCode() const { return signCode_; }
bool RValue::FitsSmallInt(int16_t&) const { return false; }

// --- Fractions and forms --------------------------------------------------------------

SymScalar RValue::CombineOverCommonDenominator() const { return NormalizeFraction(); }

void RValue::SplitNumeratorDenominator(SymScalar& numerator, SymScalar& denominator, bool) const {
    numerator = Self();
    denominator = SymScalar(1);
}

int16_t RValue::LeadingSign() const { return 1; }
SymScalar RValue::ToRadianForm() const { return Self(); }
SymScalar RValue::ToDegreeForm() const { return Self(); }
SymScalar RValue::NormalizeFraction() const { return Self(); }

SymScalar RValue::SplitPiMultiple(int32_t& code) const {
    code = 0;
    return Self();
}

SymScalar RValue::Decompose(DecompositionVisitor& visitor) const { return visitor.Single(Self()); }

SymScalar RValue::TrigCombine() { return Self(); }
SymScalar RValue::ExpCombine() { return Self(); }

bool RValue::ExtractNegation(SymScalar& positive) const {
    positive = Self();
    return false;
}

// --- Layout ---------------------------------------------------------------------------

MUIRef RValue::BuildLayout(const LayoutOptions& options) const {
    return MUIRef(new MUIString(ToText(options.digits)));
}

// --- Misc -----------------------------------------------------------------------------

bool RValue::IsConstant() const { return IsNumber(); }
bool RValue::IsInfinite() const { return false; }
void RValue::MarkDependence(const SymScalar&) { dependencyState_ = kIndependentOfVariable; }

}  // namespace qb
