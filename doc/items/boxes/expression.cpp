#include "doc/items/boxes/expression.h"

#include <cmath>
#include <memory>

#include <wx/intl.h>

#include "doc/items/angle_mode.h"
#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_property_keys.h"
#include "doc/items/boxes/expression_dependencies.h"
#include "doc/items/item_visitor.h"
#include "engine/algebra/analysis_functionals.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/sym_expression.h"
#include "engine/expr/sym_scalar_list.h"
#include "engine/notation/layout/mui_string.h"
#include "engine/notation/parser/algebra_parser.h"

namespace qb {

namespace {

// The 0.01 cell of a box coordinate, truncated toward zero (so -0.004 and 0.004 share
// cell 0).
long long ExpressionBoxCell(double coordinate) {
    return static_cast<long long>(std::trunc(coordinate / 0.01));
}

// The variables of the expression in canonical order.
std::vector<SymScalar> ExpressionVariablesInOrder(const SymExpression& expression) {
    std::vector<SymScalar> variables;
    if (expression.IsEmpty()) return variables;
    OrderedSymScalarList list;
    expression.Object()->VarList(list);
    for (int32_t i = 0; i < list.Count(); ++i) variables.push_back(*list.At(i));
    return variables;
}

}  // namespace

std::vector<std::wstring> ExpressionVariableNames(const SymExpression& expression) {
    std::vector<std::wstring> names;
    for (const SymScalar& variable : ExpressionVariablesInOrder(expression)) {
        names.push_back(variable.ToText(15));
    }
    return names;
}

// --- ktExpressionAnnotation ------------------------------------------------------------

ktExpressionAnnotation::ktExpressionAnnotation(double x, double y, const MUIRef& label)
    : label_(label), boxX_(x), boxY_(y) {}

void ktExpressionAnnotation::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) {
    visitor.VisitExpressionAnnotation(*this, self);
}

int ktExpressionAnnotation::GetDisplayKind() const { return kAnnotationDisplayKind; }

void ktExpressionAnnotation::GetPropertyMask(ktPropertyMask& added, ktPropertyMask& allowed) const {
    ktItem::GetPropertyMask(added, allowed);
    allowed.Clear(kLineColorFlag);
    allowed.Clear(kLineStyleFlag);
    allowed.Clear(kLineWidthFlag);
    allowed.Clear(kDecimalDigitsFlag);
}

void ktExpressionAnnotation::ApplyViewDrag(const s_vector& offset, int /*draggedCount*/) {
    boxX_ += offset.x.GetValue();
    boxY_ += offset.y.GetValue();
    screenPointValid_ = false;
}

int ktExpressionAnnotation::GetCategory() const { return ktItemCategory::kAnnotation; }

bool ktExpressionAnnotation::GetPosition(s_point& position) const {
    position = s_point(HBReal(boxX_), HBReal(boxY_));
    return true;
}

std::wstring ktExpressionAnnotation::GetKindName() const {
    return wxGetTranslation(L"annotation expression").ToStdWstring();
}

bool ktExpressionAnnotation::IsEquivalentTo(const ktItemWeakRef& other) const {
    const ktItemPtr locked = other.lock();
    const auto* box = dynamic_cast<const ktExpressionAnnotation*>(locked.get());
    if (box == nullptr || box == this) return false;
    if (ExpressionBoxCell(box->boxX_) != ExpressionBoxCell(boxX_) ||
        ExpressionBoxCell(box->boxY_) != ExpressionBoxCell(boxY_)) {
        return false;
    }
    return box->GetLabelText() == GetLabelText();
}

void ktExpressionAnnotation::GetCurrentResult(ktResult& result) { result = ktResult(); }

s_point ktExpressionAnnotation::GetBoxPosition(const ktBoxMapping* mapping) {
    if (mapping != nullptr) {
        const bool pinned = GetDisplayProperties().GetPinned(GetDisplayKind());
        if (pinned || !screenPointValid_) {
            screenPoint_ = mapping->WorldToDevice(s_point(HBReal(boxX_), HBReal(boxY_)));
            screenPointValid_ = true;
        } else {
            const s_point world = mapping->DeviceToWorld(screenPoint_);
            boxX_ = world.x.GetValue();
            boxY_ = world.y.GetValue();
        }
    }
    return s_point(HBReal(boxX_), HBReal(boxY_));
}

std::wstring ktExpressionAnnotation::GetLabelText() const {
    return label_.get() != nullptr ? label_->ToLinearText() : std::wstring();
}

SymExpression ktExpressionAnnotation::GetFirstValueExpression() const { return definition_.GetExpression(); }

// --- ktExpression ------------------------------------------------------------------------

ktExpression::ktExpression(double x, double y, const MUIRef& label, const Record& record, int valueMode,
                           const ktValuePtr& initialValue, bool radians)
    : ktExpressionAnnotation(x, y, label), ktItemSymbolicResult(record) {
    SymExpression parsed;
    if (!ParseAlgebraText(label, parsed, false, false)) parsed = SymExpression();
    if (radians && parsed.IsScalar()) parsed = SymExpression(parsed.AsScalar().ConvertDegreeTrigsToRadian());
    SetExpression(ktValuePtr(parsed));
    valueMode_ = valueMode;
    if (initialValue.HasExpression()) SetInitialResult(initialValue);
}

void ktExpression::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) {
    visitor.VisitExpression(*this, self);
}

int ktExpression::GetDisplayKind() const { return kExpressionDisplayKind; }

void ktExpression::GetPropertyMask(ktPropertyMask& added, ktPropertyMask& allowed) const {
    ktItem::GetPropertyMask(added, allowed);
    added.Set(kDecimalDigitsFlag);
    added.Set(kHideSymbolFlag);
}

bool ktExpression::GetOutputName(ktResultOptions& options) const {
    // The size check reads the current value, which may join a finished evaluation.
    options = const_cast<ktExpression*>(this)->CheckedOptions();
    return true;
}

bool ktExpression::SetOutputName(const ktResultOptions& options) {
    GetResultGenerator().SetOptions(options);
    return true;
}

void ktExpression::GetResult(ktResult& result, int pass) {
    if (pass > 0) {
        result = ktResult();
        return;
    }
    GetCurrentResult(result);
}

std::wstring ktExpression::GetKindName() const { return wxGetTranslation(L"expression").ToStdWstring(); }

void ktExpression::GetCurrentResult(ktResult& result) {
    result = ktResult();
    if (valueMode_ == kDefinitionMode) {
        result = ktResult(definition_, ktResult::kStateComplete);
        return;
    }
    if (valueMode_ != kEvaluatedMode) return;
    result = GetResultGenerator().GetResult(true);
    if (circular_) result.text = wxGetTranslation(L"Circular Reference").ToStdWstring();
}

HBReal ktExpression::GetNumericValue() const {
    const SymExpression definition = definition_.GetExpression();
    return definition.IsScalar() ? definition.AsScalar().Value() : HBReal(0);
}

void ktExpression::SetExpression(const ktValuePtr& value) {
    definition_ = ktValuePtr();
    definition_.Assign(value.GetExpression());
    const SymExpression expression = definition_.GetExpression();
    label_ = MUIRef(new MUIString(expression.ToText(15)));
    simplified_ = expression.IsEmpty() ? definition_ : ktValuePtr(expression.Object()->SimplifiedExpression());
    SetPending();
}

SymExpression ktExpression::GetSimplifiedExpression() const { return simplified_.GetExpression(); }

bool ktExpression::NeedsSymbolicUpdate() {
    if (valueMode_ != kEvaluatedMode) return false;
    return IsPending() || GetEvaluation().IsInProgress();
}

bool ktExpression::NeedsResultUpdate() {
    // A definition marked for evaluation takes the engine's variables again: a constraint
    // added after it may have made its names the engine's.
    return usesNumericValues_ || NeedsSymbolicUpdate() || (valueMode_ == kDefinitionMode && IsPending()) ||
           (!GetEvaluation().GetExpression().HasExpression() && !circular_);
}

std::wstring ktExpression::GetOutputNameText() { return GetResultGenerator().GetOutputName().GetText(); }

bool ktExpression::Evaluate(ktExpressionContext* document, constraint_engine* engine) {
    const bool restart = NeedsSymbolicUpdate();
    if (!NeedsResultUpdate()) return false;
    dependsOn_.clear();
    dependenciesKnown_ = false;
    SymExpression working = simplified_.GetExpression(ktValueObject::kRadianForm);

    if (document != nullptr && engine != nullptr && !working.IsEmpty()) {
        const std::wstring own = GetOutputNameText();
        std::map<std::wstring, ktResult> results = document->GetScalarResults(false);
        usesNumericValues_ = false;
        for (const std::wstring& name : ExpressionVariableNames(working)) {
            const auto found = results.find(name);
            if (found == results.end()) continue;
            usesNumericValues_ = !found->second.options.SymbolicMode;
            if (usesNumericValues_) break;
        }
        if (usesNumericValues_) results = document->GetScalarResults(true);

        // Each pass inlines one level of references. A chain through all the named
        // results needs at most one pass per result, one more for the document variables
        // the last source brings in, and a last one that finds nothing; a pass beyond
        // that means a ring of expressions that name each other, which would substitute
        // for ever: it is treated like a self-reference.
        const std::size_t passLimit = results.size() + 2;
        bool substituted = true;
        for (std::size_t pass = 0; substituted; ++pass) {
            if (pass >= passLimit) return false;
            substituted = false;
            for (const SymScalar& variable : ExpressionVariablesInOrder(working)) {
                const std::wstring name = variable.ToText(15);
                if (name == own) return false;
                dependsOn_.insert(name);
                const auto found = results.find(name);
                if (found != results.end()) {
                    const ktValuePtr value =
                        usesNumericValues_ ? found->second.GetValue() : found->second.GetSource();
                    if (!value.HasExpression()) continue;
                    const SymExpression inlined = value.GetExpression(GetAngleMode());
                    if (!inlined.IsScalar()) continue;
                    working = working.Object()->SubstituteAndSimplify(variable, inlined.AsScalar(), false);
                    substituted = true;
                } else if (HBReal number; usesNumericValues_ && document->GetVariableValue(name, number)) {
                    working = working.Object()->SubstituteAndSimplify(variable, SymScalar(number), false);
                    substituted = true;
                }
                if (working.IsEmpty()) break;
            }
            if (working.IsEmpty()) break;
        }
    }

    // The engine's variables left in the value are the engine's own instances, so that the
    // value carries their values (and writes them into the file) rather than those of the
    // names as they were typed. Names the engine does not know stay as typed: they may be
    // other expressions' names, which must not become engine variables.
    if (SymScalarLookupMap* engineVariables = engine != nullptr ? engine->VariableMap() : nullptr;
        engineVariables != nullptr && !working.IsEmpty() && working.IsScalar()) {
        SymScalar scalar = working.AsScalar();
        VariableConsolidationFunctional consolidate(*engineVariables, false);
        consolidate.Apply(scalar);
        working = SymExpression(scalar);
        // Shown as its definition, the expression's result is the definition itself: it
        // too must carry the engine's values, or the file keeps the typed names' zeros.
        if (valueMode_ == kDefinitionMode && definition_.GetExpression().IsScalar()) {
            SymScalar shown = definition_.GetExpression().AsScalar();
            consolidate.Apply(shown);
            definition_ = ktValuePtr();
            definition_.Assign(SymExpression(shown));
        }
    }
    if (usesNumericValues_ && !working.IsEmpty()) {
        working = working.Object()->NumericExpression();
        GetResultGenerator().SetOptions(GetResultGenerator().GetOptions(true));
    }
    // The inlined values were taken in the document's angle mode: the result is that form.
    const ktValuePtr value(working, GetAngleMode());
    TakeSymbolicValue(value, restart);
    dependenciesKnown_ = true;
    return true;
}

bool ktExpression::DependsOn(ktExpressionContext* document, const std::wstring& name) {
    std::set<const ktExpression*> asked;
    return DependsOnVisitor::Ask(*this, document, name, asked);
}

}  // namespace qb
