/*
 * Splits a named expression between its two operands. Printing, layout and canonical order go to
 * the node that ShownNode picks, while values, derivatives, substitution and dependence work on
 * the definition. Derivative, Substitute, EvaluateWith and MarkDependence ask IsSameVariable
 * whether the variable in question is this node itself before they turn to the definition.
 * Derivative also trusts the dependency state left by MarkDependence, so the marking pass has to
 * run for the same variable first.
 */
#include "engine/expr/nodes/rv_intermediate_variable.h"

#include "engine/algebra/functional.h"
#include "engine/expr/algebra_cancel.h"
#include "engine/expr/canonical_comparison.h"
#include "engine/expr/expression_deep_copier.h"
#include "engine/expr/streams/hb_read_file.h"
#include "engine/expr/streams/hb_write_file.h"
#include "engine/expr/rvalue_factory.h"
#include "engine/expr/shared_walk_memo.h"
#include "engine/notation/layout/mui_object.h"

namespace qb {

RVIntermediateVariable::RVIntermediateVariable() : RValue(kTag), symbol_(0), definition_(0) {}

RVIntermediateVariable::RVIntermediateVariable(const SymScalar& symbol, const SymScalar& definition,
                                               int32_t mark)
    : RValue(kTag), symbol_(symbol), definition_(definition), mark_(mark) {}

// When the original is its own symbol, the symbol argument is dropped and the flag is copied
// instead, so Symbol() on the copy answers the copy and not the original.
RVIntermediateVariable::RVIntermediateVariable(const RVIntermediateVariable& original,
                                               const SymScalar& symbol, const SymScalar& definition)
    : RValue(original, kTag),
      symbol_(original.selfSymbol_ ? SymScalar(0) : symbol),
      definition_(definition),
      mark_(original.mark_),
      selfSymbol_(original.selfSymbol_) {}

bool RVIntermediateVariable::IsSameVariable(const SymScalar& x) const {
    if (x.NodePtr() == this) return true;
    const RVIntermediateVariable* other = x.As<RVIntermediateVariable>();
    // A node that is its own symbol holds just a placeholder in symbol_, so comparing symbols
    // would say nothing about it; for such a node the identity test above is the whole answer.
    if (other == nullptr || selfSymbol_ || other->selfSymbol_) return false;
    // A plain variable has already failed the null test, so the first comparison can succeed only
    // where this node's symbol is itself an intermediate variable.
    return symbol_.SameNode(x) || other->symbol_.SameNode(symbol_);
}

void RVIntermediateVariable::RestoreFields(const SymScalar& symbol, const SymScalar& definition,
                                           int32_t mark) {
    // The flag has to be set first because the next line uses it to decide whether the symbol
    // handle may be stored.
    selfSymbol_ = symbol.NodePtr() == this;
    symbol_ = selfSymbol_ ? SymScalar(0) : symbol;
    definition_ = definition;
    mark_ = mark;
}

void RVIntermediateVariable::WriteBody(HBWriteFile& stream) const {
    RValue::WriteBody(stream);
    stream.WriteInt(mark_);
    // Symbol() is written instead of symbol_, so a self-symbol node writes a handle on itself,
    // which RestoreFields can recognise again, and not the placeholder 0.
    Symbol().WriteTo(stream);
    definition_.WriteTo(stream);
}

void RVIntermediateVariable::ReadBody(HBReadFile& stream) {
    RValue::ReadBody(stream);
    // The three reads are separate statements because C++ leaves the evaluation order of function
    // arguments unspecified, and the stream must be consumed in the order WriteBody filled it.
    const int32_t mark = stream.ReadInt();
    const SymScalar symbol = stream.ReadOperand();
    const SymScalar definition = stream.ReadOperand();
    RestoreFields(symbol, definition, mark);
}

SymScalar RVIntermediateVariable::CopyWith(const SymScalar& symbol,
                                           const SymScalar& definition) const {
    return SymScalar(new RVIntermediateVariable(*this, symbol, definition));
}

// --- Definition text ---------------------------------------------------------------------

std::wstring RVIntermediateVariable::DefinitionText(DefinitionTarget target) const {
    const RValue& symbol = ShownNode();
    const RValue& definition = definition_.Node();
    switch (target) {
        case DefinitionTarget::Maple:
            return symbol.ToMaple(0) + L" := " + definition.ToMaple(0);
        case DefinitionTarget::Mathematica:
            return symbol.ToMathematica(0) + L" = " + definition.ToMathematica(0);
        case DefinitionTarget::Java:
            return symbol.ToJava() + L" = " + definition.ToJava();
        case DefinitionTarget::Mupad:
            return symbol.ToMupad(0) + L" := " + definition.ToMupad(0);
        case DefinitionTarget::Derive:
            return symbol.ToDerive(0) + L" := " + definition.ToDerive(0);
        case DefinitionTarget::Maxima:
            return symbol.ToMaxima(0) + L" : " + definition.ToMaxima(0);
        case DefinitionTarget::NSpire:
            return symbol.ToNSpire(0) + L" := " + definition.ToNSpire(0);
    }
    // Reached only for a value outside the enumerators, since each case returns. With no default
    // label, compilers that check enum switches can report a target added without a case.
    return std::wstring();
}

// --- Values --------------------------------------------------------------------------------

HBReal RVIntermediateVariable::NumericValue() const { return definition_.Value(); }

void RVIntermediateVariable::RefreshValue() const { SetCachedValue(definition_->RefreshedValue()); }

// --- Printers ------------------------------------------------------------------------------

std::wstring RVIntermediateVariable::ToText(int32_t digits) const {
    return ShownNode().ToText(digits);
}
std::wstring RVIntermediateVariable::ToMathematica(int32_t option) const {
    return ShownNode().ToMathematica(option);
}
std::wstring RVIntermediateVariable::ToJava() const { return ShownNode().ToJava(); }
std::wstring RVIntermediateVariable::ToMaple(int32_t option) const {
    return ShownNode().ToMaple(option);
}
std::wstring RVIntermediateVariable::ToMupad(int32_t option) const {
    return ShownNode().ToMupad(option);
}
std::wstring RVIntermediateVariable::ToDerive(int32_t option) const {
    return ShownNode().ToDerive(option);
}
std::wstring RVIntermediateVariable::ToMaxima(int32_t option) const {
    return ShownNode().ToMaxima(option);
}
std::wstring RVIntermediateVariable::ToNSpire(int32_t option) const {
    return ShownNode().ToNSpire(option);
}

// --- Algebra -------------------------------------------------------------------------------

SymScalar RVIntermediateVariable::Derivative(const SymScalar& variable) const {
    if (DependencyState() == kIndependentOfVariable) return SymScalar(0);
    if (IsSameVariable(variable)) return SymScalar(1);
    // With v defined as x^2, the derivative by x ends here as that of x^2, while the derivative by
    // v was answered with 1 above.
    return DerivativeOfOperand(definition_, variable);
}

SymScalar RVIntermediateVariable::Substitute(const SymScalar& variable,
                                             const SymScalar& replacement, bool keep) const {
    if (IsSameVariable(variable)) return replacement;
    if (!keep) return Self();
    // The new symbol prints as the old one evaluated at variable = replacement.
    const SymScalar equation(
        RValueFactory::MakeWithOperands(NodeTag::Equal, {variable, replacement}));
    const SymScalar symbol(
        RValueFactory::MakeWithOperands(NodeTag::EvaluateAt, {Symbol(), equation}));
    // Keep is handed on as true so that intermediate variables nested in this definition are
    // substituted as well, instead of returning themselves unchanged.
    const SymScalar definition = SubstitutionInOperand(definition_, variable, replacement, true);
    // A new node is made because other expressions may share this one, and changing definition_ in
    // place would change them too.
    return SymScalar(new RVIntermediateVariable(symbol, definition, 0));
}

HBReal RVIntermediateVariable::EvaluateWith(const SymScalar& variable, const HBReal& value) const {
    if (IsSameVariable(variable)) return value;
    return OperandValueWith(definition_, variable, value);
}

bool RVIntermediateVariable::IsEvenRoot() const { return definition_->IsEvenRoot(); }

void RVIntermediateVariable::ApplyToOperands(SymScalarFunctional& functional) {
    if (!functional.DescendIntoDefinitions()) return;
    // Polled before the definition is handed over, so a cancellation at this point leaves it as it
    // was.
    CheckAlgebraCancel();
    functional.Apply(definition_);
}

int32_t RVIntermediateVariable::CompareKind(const RValue& other) const {
    if (const auto* intermediate = other.As<RVIntermediateVariable>()) {
        // The definitions play no part here unless a variable is its own symbol, so two variables
        // over the same symbol rank alike even when they stand for different expressions.
        return TheCanonicalComparison().Compare(ShownNode(), intermediate->ShownNode());
    }
    return RValue::CompareKind(other);
}

SymScalar RVIntermediateVariable::DeepCopy() const { return DeepCopyExpression(Self()); }

CountedRef<MUIObject> RVIntermediateVariable::BuildLayout(const LayoutOptions& options) const {
    return ShownNode().BuildLayout(options);
}

void RVIntermediateVariable::MarkDependence(const SymScalar& variable) {
    if (IsSameVariable(variable)) {
        // The definition is not marked on this path. Derivative by this variable answers 1 without
        // looking inside it, so states left there by an earlier pass are not read.
        SetDependencyState(kDependsOnVariable);
        return;
    }
    // The definition must be marked before its state is copied, otherwise this node would take
    // over the state for a previous variable.
    definition_.MutableNode().MarkDependence(variable);
    SetDependencyState(definition_->DependencyState());
}

}  // namespace qb
