/*
 * Implements a named variable that is either plain, with a numeric value of its own, or defined,
 * standing for another expression. Differentiation, substitution, evaluation and simplification
 * first look at defined_: a defined variable passes the question to definition_, a plain one
 * answers by comparing names. That forwarding recurses through definitions, so it ends only while
 * no definition leads back to its own variable; AssignValue searches for such a loop before it
 * stores anything. The value cached for the handle is separate from value_ and follows it only
 * through RefreshValue.
 */
#include "engine/expr/nodes/rv_variable.h"

#include <string>
#include <unordered_set>
#include <vector>

#include "engine/algebra/functional.h"
#include "engine/expr/algebra_exception.h"
#include "engine/expr/code_names.h"
#include "engine/expr/expression_deep_copier.h"
#include "engine/expr/streams/hb_read_file.h"
#include "engine/expr/streams/hb_write_file.h"
#include "engine/expr/hold_alone.h"
#include "engine/expr/nodes/rv_intermediate_variable.h"
#include "engine/expr/shared_walk_memo.h"
#include "engine/expr/sym_scalar_comparison.h"
#include "engine/notation/layout/mui_object.h"

namespace qb {

namespace {

// Pushes the handle's node when it has one.
void PushNode(std::vector<const RValue*>& stack, const SymScalar* handle) {
    // Operand slots may be null or empty; dropping them here means the walk handles real nodes
    // only.
    if (handle != nullptr && !handle->IsEmpty()) stack.push_back(handle->NodePtr());
}

// Whether target is reachable from root through operands, the definitions of
// defined variables and the symbols and definitions of intermediate variables.
// Each shared node is examined once.
bool Reaches(const SymScalar& root, const RValue* target) {
    // An explicit stack keeps a deeply nested expression from using up the call stack.
    std::vector<const RValue*> stack;
    std::unordered_set<const RValue*> seen;
    PushNode(stack, &root);
    while (!stack.empty()) {
        const RValue* node = stack.back();
        stack.pop_back();
        // The match is by node address, not by name, so a different node with the same name does
        // not count as target.
        if (node == target) return true;
        if (!seen.insert(node).second) continue;
        if (const auto* variable = node->As<RVVariable>()) {
            // An unassigned variable can still hold its old definition, which is no longer part of
            // the expression, so only a defined one is followed.
            if (variable->IsDefined()) PushNode(stack, &variable->Definition());
            continue;
        }
        if (const auto* intermediate = node->As<RVIntermediateVariable>()) {
            // This push bypasses the empty check in PushNode, so Symbol() must hold a node
            // whenever HasSelfSymbol() is false.
            if (!intermediate->HasSelfSymbol()) stack.push_back(intermediate->Symbol().NodePtr());
            PushNode(stack, &intermediate->Definition());
            continue;
        }
        const int32_t count = node->OperandCount();
        for (int32_t i = 0; i < count; ++i) PushNode(stack, node->OperandAt(i));
    }
    return false;
}

// The name for an error message: ASCII kept, other characters as '?'.
std::string MessageText(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    // Each character outside 0x20 to 0x7e becomes one '?', so a Greek alpha followed by 1 reads
    // "?1" and the length is kept.
    for (const wchar_t c : text) out.push_back(c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?');
    return out;
}

}  // namespace

RVVariable::RVVariable() : RValue(kTag) {}

RVVariable::RVVariable(const HBName& name, const HBReal& value)
    : RValue(kTag), name_(name), value_(value) {}

// Copies other but swaps in the new definition only if other is defined; a plain variable keeps
// its own and the argument is ignored. hasValue_ is set whatever the source had, so RefreshValue
// on a plain copy will cache value_.
RVVariable::RVVariable(const RVVariable& other, const SymScalar& definition)
    : RValue(other, kTag),
      name_(other.name_),
      defined_(other.defined_),
      definition_(other.defined_ ? definition : other.definition_),
      value_(other.value_),
      fixed_(other.fixed_),
      hasValue_(true),
      rangeLower_(other.rangeLower_),
      rangeUpper_(other.rangeUpper_),
      hasRange_(other.hasRange_) {}

// --- Fields --------------------------------------------------------------------------------

bool RVVariable::GetRange(HBReal& lower, HBReal& upper) const {
    // Without a range the two outputs are left untouched, so the caller must check the result
    // before using them.
    if (!hasRange_) return false;
    lower = rangeLower_;
    upper = rangeUpper_;
    return true;
}

void RVVariable::SetRange(const HBReal& lower, const HBReal& upper) {
    rangeLower_ = lower;
    rangeUpper_ = upper;
    hasRange_ = true;
}

// Only the other side is tested for being plain; this node's own state is not, which is why
// callers here handle defined_ first. A defined variable passed as x matches nothing, even under
// the same name.
bool RVVariable::IsSameVariable(const SymScalar& x) const {
    const RVVariable* other = x.As<RVVariable>();
    return other != nullptr && other->IsPlainVariable() && SameName(*other);
}

// Stores the fields as given, without the loop search of AssignValue, and leaves the range, fixed_
// and hasValue_ as they were.
void RVVariable::RestoreFields(const HBName& name, bool defined, const SymScalar& definition,
                               const HBReal& value) {
    name_ = name;
    defined_ = defined;
    definition_ = definition;
    value_ = value;
}

void RVVariable::WriteBody(HBWriteFile& stream) const {
    RValue::WriteBody(stream);
    // The order is flag, definition, name, value, and ReadBody depends on it. The definition is
    // written for a plain variable too, so the layout does not vary with the flag; the range and
    // fixed_ are not stored.
    stream.WriteInt(defined_ ? 1 : 0);
    definition_.WriteTo(stream);
    name_.Write(stream);
    WriteHBReal(stream, value_);
}

void RVVariable::ReadBody(HBReadFile& stream) {
    RValue::ReadBody(stream);
    // Everything is read into locals first, so an exception midway leaves the name, definition and
    // value of this node unchanged.
    const bool defined = stream.ReadIntInRange(0, 1, "defined flag of a variable") == 1;
    const SymScalar definition = stream.ReadOperand();
    HBName name;
    name.Read(stream);
    const HBReal value = stream.ReadHBReal();
    RestoreFields(name, defined, definition, value);
}

SymScalar RVVariable::CopyWithDefinition(const SymScalar& definition) const {
    return SymScalar(new RVVariable(*this, definition));
}

// --- Values --------------------------------------------------------------------------------

HBReal RVVariable::NumericValue() const { return defined_ ? definition_->NumericValue() : value_; }

// Updates only the handle's cached value. A plain variable without hasValue_ keeps whatever was
// cached before.
void RVVariable::RefreshValue() const {
    if (defined_) {
        // Through the definition's own refresh: its operands may have been given new
        // values since its handle cached one.
        SetCachedValue(definition_->RefreshedValue());
    } else if (hasValue_) {
        SetCachedValue(value_);
    }
}

// Ignores fixed_, unlike SetValueIfFree, and does not touch the cached value, which stays old
// until the next RefreshValue.
void RVVariable::SetValue(const HBReal& value) { value_ = value; }

void RVVariable::SetValueIfFree(const HBReal& value) {
    if (!fixed_) value_ = value;
}

// --- Printers ------------------------------------------------------------------------------

std::wstring RVVariable::ToText(int32_t digits) const {
    return defined_ ? definition_.ToText(digits) : name_.GetText();
}

namespace {

// The name as the target reads it. With the indexed flag a subscripted name is the
// system's own index syntax (x[1], Subscript[x,1]), its base and subscript escaped by
// the name itself; every other spelling (a plain name under either flag, a flat
// subscripted one) is one identifier, made safe for the target here.
std::wstring SystemName(PrintTarget target, int32_t option, const HBName& name,
                        const std::wstring& text) {
    // Only the low byte of option is the indexed flag: 0x100 counts as off, 0x101 as on.
    const bool indexSyntax = (option & 0xff) != 0 && name.Kind() == kNameKindSubscript;
    return indexSyntax ? text : CodeName(target, text);
}

}  // namespace

// The name is printed even for a defined variable, where ToText would print the definition. The
// flag given to the name must be the same test SystemName makes, or index syntax would be escaped
// as if it were one identifier.
std::wstring RVVariable::ToMathematica(int32_t option) const {
    return SystemName(PrintTarget::kMathematica, option, name_,
                      name_.MathematicaText((option & 0xff) != 0));
}

std::wstring RVVariable::ToJava() const { return CodeName(PrintTarget::kJava, name_.JavaText()); }

std::wstring RVVariable::ToMaple(int32_t option) const {
    return SystemName(PrintTarget::kMaple, option, name_, name_.MapleText((option & 0xff) != 0));
}

std::wstring RVVariable::ToMupad(int32_t option) const {
    return SystemName(PrintTarget::kMupad, option, name_, name_.MupadText((option & 0xff) != 0));
}

std::wstring RVVariable::ToDerive(int32_t option) const {
    return SystemName(PrintTarget::kDerive, option, name_, name_.DeriveText((option & 0xff) != 0));
}

std::wstring RVVariable::ToMaxima(int32_t option) const {
    return SystemName(PrintTarget::kMaxima, option, name_, name_.MaximaText((option & 0xff) != 0));
}

std::wstring RVVariable::ToNSpire(int32_t option) const {
    return SystemName(PrintTarget::kNSpire, option, name_, name_.NSpireText((option & 0xff) != 0));
}

// --- Algebra -------------------------------------------------------------------------------

SymScalar RVVariable::Derivative(const SymScalar& variable) const {
    // For y defined as x^2, the derivative by x is that of x^2; a plain variable gives 1 for
    // itself and 0 for any other.
    if (defined_) return DerivativeOfOperand(definition_, variable);
    return SymScalar(IsSameVariable(variable) ? 1 : 0);
}

SymScalar RVVariable::Substitute(const SymScalar& variable, const SymScalar& replacement,
                                 bool keep) const {
    // The result is built from the definition, so a defined variable does not appear under its own
    // name in it.
    if (defined_) return SubstitutionInOperand(definition_, variable, replacement, keep);
    return IsSameVariable(variable) ? replacement : Self();
}

HBReal RVVariable::EvaluateWith(const SymScalar& variable, const HBReal& value) const {
    if (defined_) return OperandValueWith(definition_, variable, value);
    // Other plain variables contribute their own value: x + a at x = 2 with a holding 5 evaluates
    // to 7. No stored value changes.
    return IsSameVariable(variable) ? value : value_;
}

SymScalar RVVariable::SimplifyNode() {
    if (!defined_) return Self();
    // The node simplification of sums and products reorders their own operand list;
    // the definition may be shared, so it works on a private top node.
    SymScalar definition = definition_;
    HoldNaryAlone(definition);
    // Only the answer is simplified; definition_ is not replaced by it.
    return definition.MutableNode().SimplifyNode();
}

// A plain variable is a symbol and is not zero even when its current value is 0.
bool RVVariable::IsZero() const { return defined_ && definition_->IsZero(); }

// Rejects x defined as x + 1, and also x defined as y when y is already defined through x. The
// search runs before either field changes, so a throw leaves the variable as it was. The value
// must hold a node, because the defined state dereferences definition_. The cached value is not
// updated here.
void RVVariable::AssignValue(const SymScalar& value) {
    if (Reaches(value, this)) {
        throw AlgebraException("the variable " + MessageText(name_.GetText()) +
                               " cannot be defined by an expression that contains it");
    }
    definition_ = value;
    defined_ = true;
}

void RVVariable::UnassignValue() {
    // The flag must be cleared before the refresh, so that the variable's own value is cached and
    // not the definition's. definition_ keeps its old handle.
    defined_ = false;
    RefreshValue();
}

// Runs in both states, so the functional can also meet a definition that is no longer in force.
void RVVariable::ApplyToOperands(SymScalarFunctional& functional) { functional.Apply(definition_); }

int32_t RVVariable::CompareKind(const RValue& other) const {
    // Names alone decide: a defined and a plain variable of the same name compare equal, which
    // IsSameVariable would refuse.
    if (const auto* variable = other.As<RVVariable>()) return name_.Compare(variable->name_);
    return RValue::CompareKind(other);
}

bool RVVariable::IsPowerOf(const SymScalar& x) const {
    // A variable counts as its own first power; x must not be empty, since its node is
    // dereferenced.
    return CompareKind(x.Node()) == kCompareEqual;
}

SymScalar RVVariable::DeepCopy() const { return DeepCopyExpression(Self()); }

CountedRef<MUIObject> RVVariable::BuildLayout(const LayoutOptions&) const {
    return name_.BuildLayout();
}

void RVVariable::MarkDependence(const SymScalar& variable) {
    if (defined_) {
        // The definition has to be marked first, because its state is then copied to this node: y
        // defined as x^2 becomes dependent when x is marked.
        definition_.MutableNode().MarkDependence(variable);
        SetDependencyState(definition_->DependencyState());
        return;
    }
    SetDependencyState(IsSameVariable(variable) ? kDependsOnVariable : kIndependentOfVariable);
}

}  // namespace qb
