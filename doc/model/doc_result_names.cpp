// The censuses of a document: its named results, the items that carry annotations, the
// variables of an expression, and the output-name checks of typed constraint values.

#include <memory>

#include "doc/items/values/angle_annotation.h"
#include "doc/items/values/angle_measure.h"
#include "doc/items/values/arc_distance.h"
#include "doc/items/values/area_measure.h"
#include "doc/items/circle.h"
#include "doc/items/congruence.h"
#include "doc/items/values/coordinate.h"
#include "doc/items/values/direction.h"
#include "doc/items/values/distance.h"
#include "doc/items/values/equation.h"
#include "doc/items/boxes/expression.h"
#include "doc/items/parallel.h"
#include "doc/items/values/perimeter_measure.h"
#include "doc/items/perpendicular.h"
#include "doc/items/symbolic_result.h"
#include "doc/items/values/vector_coefficient.h"
#include "doc/model/doc.h"
#include "doc/model/doc_result_collectors.h"
#include "doc/model/results/expression_rename.h"
#include "doc/model/results/result.h"
#include "doc/model/results/value_object.h"
#include "engine/expr/sym_expression.h"
#include "engine/expr/sym_scalar.h"

namespace qb {

// --- Named results ---------------------------------------------------------------------

ktDoc::GetMeasurementsAndExpressionsVisitor::GetMeasurementsAndExpressionsVisitor(ktResultMap& measures,
                                                                                   ktResultMap& expressions,
                                                                                   int mode)
    : measures_(measures), expressions_(expressions), mode_(mode) {}

// Decides by the kind the caller passes in, not by looking at the value itself. The real variants
// take the same kinds as their plain counterparts, since they differ only in how VisitMeasure
// reads the value afterwards. With kScalarReal, for example, a distance (kScalar) passes and a
// coordinate (kVectorOrEquation) does not.
bool ktDoc::GetMeasurementsAndExpressionsVisitor::ModeTakes(ResultKind kind, const ktResult& current) const {
    switch (mode_) {
        case ktResultCollection::kAll:
        case ktResultCollection::kAllReal:
            return true;
        case ktResultCollection::kVectorOrEquation:
        case ktResultCollection::kVectorOrEquationReal:
            return kind == ResultKind::kVectorOrEquation;
        case ktResultCollection::kScalar:
        case ktResultCollection::kScalarReal:
            return kind == ResultKind::kScalar;
        // The one mode that looks at the result rather than its kind: vectors, equations and
        // scalars all pass, provided their evaluation has reached the complete state.
        case ktResultCollection::kComplete:
            return current.state == ktResult::kStateComplete;
        // A mode outside the list takes nothing, so the maps stay empty instead of filling with
        // unfiltered results.
        default:
            return false;
    }
}

// Complete results have no real variant: kComplete gives false here, and its results are stored as
// read in the item's own mode.
bool ktDoc::GetMeasurementsAndExpressionsVisitor::ModeWantsReal() const {
    return mode_ == ktResultCollection::kAllReal || mode_ == ktResultCollection::kVectorOrEquationReal ||
           mode_ == ktResultCollection::kScalarReal;
}

// The common path of all the handlers below: read the result, filter it by mode and name, then
// store it in the map the handler chose. A real mode reads the item a second time for the value,
// but the filter and the key still come from the first read.
template <class Measure>
void ktDoc::GetMeasurementsAndExpressionsVisitor::VisitMeasure(Measure& item, ktResultMap& map, ResultKind kind) {
    // This read happens before any switch of the value mode, so the state and the name tested
    // below are those the item has in its own mode.
    ktResult current;
    item.GetResult(current, 0);
    if (!ModeTakes(kind, current)) return;
    const std::wstring name = current.name.GetText();
    if (name.empty()) return;  // unnamed results are never collected
    if (!ModeWantsReal()) {
        // The name is the key, so when two items going to the same map share a name, the one
        // visited later replaces the earlier one.
        map[name] = current;
        return;
    }
    // The number measured from the figure, without leaving the item switched over.
    ktItem& switched = item;  // the mode setters are the items' own business otherwise
    // The item's mode has to be remembered before the switch, because it is put back right after
    // the second read. The visit is a query, and the item must leave it in the mode it came with.
    const int ownMode = switched.GetValueMode();
    switched.SetValueMode(ktItemSymbolicResult::kRealMode);
    // A fresh result is filled rather than the first one reused, so that nothing of the item's
    // own-mode reading carries over into the real one.
    ktResult real;
    switched.GetResult(real, 0);
    switched.SetValueMode(ownMode);
    // Stored under the name from the first read, so an item has the same key in the plain and the
    // real censuses.
    map[name] = real;
}

// The handlers from here on differ only in the target map and in the kind they declare. That kind
// is fixed per item type, and it alone decides whether the scalar or the vector-and-equation modes
// see the item.
void ktDoc::GetMeasurementsAndExpressionsVisitor::VisitAngleMeasure(ktAngleMeasure& item, const ktItemWeakRef&) {
    VisitMeasure(item, measures_, ResultKind::kScalar);
}

void ktDoc::GetMeasurementsAndExpressionsVisitor::VisitArcDistanceMeasure(ktArcDistanceMeasure& item,
                                                                          const ktItemWeakRef&) {
    VisitMeasure(item, measures_, ResultKind::kScalar);
}

void ktDoc::GetMeasurementsAndExpressionsVisitor::VisitAreaMeasure(ktAreaMeasure& item, const ktItemWeakRef&) {
    VisitMeasure(item, measures_, ResultKind::kScalar);
}

void ktDoc::GetMeasurementsAndExpressionsVisitor::VisitCircleRadiusMeasure(ktCircleRadiusMeasure& item,
                                                                           const ktItemWeakRef&) {
    VisitMeasure(item, measures_, ResultKind::kScalar);
}

// Declared as vector or equation, so the scalar censuses pass over coordinates even though they
// are measures like the others.
void ktDoc::GetMeasurementsAndExpressionsVisitor::VisitCoordinateMeasure(ktCoordinateMeasure& item,
                                                                         const ktItemWeakRef&) {
    VisitMeasure(item, measures_, ResultKind::kVectorOrEquation);
}

void ktDoc::GetMeasurementsAndExpressionsVisitor::VisitDirectionMeasure(ktDirectionMeasure& item,
                                                                        const ktItemWeakRef&) {
    VisitMeasure(item, measures_, ResultKind::kScalar);
}

void ktDoc::GetMeasurementsAndExpressionsVisitor::VisitVectorCoefficientMeasure(ktVectorCoefficientMeasure& item,
                                                                                const ktItemWeakRef&) {
    VisitMeasure(item, measures_, ResultKind::kVectorOrEquation);
}

void ktDoc::GetMeasurementsAndExpressionsVisitor::VisitDistanceMeasure(ktDistanceMeasure& item,
                                                                       const ktItemWeakRef&) {
    VisitMeasure(item, measures_, ResultKind::kScalar);
}

void ktDoc::GetMeasurementsAndExpressionsVisitor::VisitEquationMeasure(ktEquationMeasure& item,
                                                                       const ktItemWeakRef&) {
    VisitMeasure(item, measures_, ResultKind::kVectorOrEquation);
}

// Expressions go to their own map and count as scalar whatever they evaluate to: the scalar modes
// take every named expression visited, and the vector-and-equation modes take none.
void ktDoc::GetMeasurementsAndExpressionsVisitor::VisitExpression(ktExpression& item, const ktItemWeakRef&) {
    VisitMeasure(item, expressions_, ResultKind::kScalar);
}

void ktDoc::GetMeasurementsAndExpressionsVisitor::VisitPerimeterMeasure(ktPerimeterMeasure& item,
                                                                        const ktItemWeakRef&) {
    VisitMeasure(item, measures_, ResultKind::kScalar);
}

namespace {

// Both maps are emptied first, so the caller gets this census alone and not a merge with what the
// maps held. The visitor keeps references to them and fills them directly during the walk.
void CollectResults(ktDoc& document, ktResultMap& measures, ktResultMap& expressions, int mode) {
    measures.clear();
    expressions.clear();
    ktDoc::GetMeasurementsAndExpressionsVisitor visitor(measures, expressions, mode);
    document.VisitItems(visitor);
}

}  // namespace

// Takes results in every state, including those still without a complete value;
// GetCompleteMeasurementsAndExpressions is the variant that filters by state.
void ktDoc::GetMeasurementsAndExpressions(ktResultMap& measures, ktResultMap& expressions) {
    CollectResults(*this, measures, expressions, ktResultCollection::kAll);
}

void ktDoc::GetScalarMeasurementsAndExpressions(ktResultMap& measures, ktResultMap& expressions) {
    CollectResults(*this, measures, expressions, ktResultCollection::kScalar);
}

// Chooses the same items as GetScalarMeasurementsAndExpressions, but each value is read with the
// item switched to real mode for the moment of the read.
void ktDoc::GetRealScalarMeasurementsAndExpressions(ktResultMap& measures, ktResultMap& expressions) {
    CollectResults(*this, measures, expressions, ktResultCollection::kScalarReal);
}

void ktDoc::GetCompleteMeasurementsAndExpressions(ktResultMap& measures, ktResultMap& expressions) {
    CollectResults(*this, measures, expressions, ktResultCollection::kComplete);
}

// Takes a full census of the named results and tests the expression against one name after
// another, stopping at the first it refers to. The cost grows with the number of named results,
// hence the early exits for an empty expression and for a document without names.
bool ktDoc::UsesResultNames(const SymExpression& expression) {
    if (expression.IsEmpty()) return false;
    ktResultMap measures;
    ktResultMap expressions;
    GetMeasurementsAndExpressions(measures, expressions);
    if (measures.empty() && expressions.empty()) return false;
    // The name test works on a value object, so the expression is wrapped once, before the loops,
    // and shared by all the tests.
    const ktValuePtr value(std::make_shared<ktValueObject>(expression, expression, false));
    for (const ktResultMap* map : {&measures, &expressions}) {
        for (const auto& entry : *map) {
            if (ValueRefersToName(value, entry.second.name)) return true;
        }
    }
    return false;
}

// --- Annotated items ---------------------------------------------------------------------

void ktDoc::GetAnnotationParentsVisitor::VisitAngleAnnotation(ktAngleAnnotation& item, const ktItemWeakRef&) {
    // Both parents are recorded, so an item counts as carrying an angle annotation whichever side
    // of the angle it forms.
    angle.insert(item.GetParent(0));
    angle.insert(item.GetParent(1));
}

void ktDoc::GetAnnotationParentsVisitor::VisitArcDistanceAnnotation(ktArcDistanceAnnotation& item,
                                                                    const ktItemWeakRef&) {
    arcDistance.insert(item.GetArc());
}

void ktDoc::GetAnnotationParentsVisitor::VisitCircleRadiusAnnotation(ktCircleRadiusAnnotation& item,
                                                                     const ktItemWeakRef&) {
    circleRadius.insert(item.GetParent(0));
}

void ktDoc::GetAnnotationParentsVisitor::VisitCongruenceAnnotation(ktCongruenceAnnotation& item,
                                                                   const ktItemWeakRef&) {
    congruence.insert(item.GetMarkedItem());
}

void ktDoc::GetAnnotationParentsVisitor::VisitCoordinateAnnotation(ktCoordinateAnnotation& item,
                                                                   const ktItemWeakRef&) {
    coordinate.insert(item.GetParent(0));
}

void ktDoc::GetAnnotationParentsVisitor::VisitDirectionAnnotation(ktDirectionAnnotation& item,
                                                                  const ktItemWeakRef&) {
    direction.insert(item.GetParent(0));
}

void ktDoc::GetAnnotationParentsVisitor::VisitVectorCoefficientAnnotation(ktVectorCoefficientAnnotation& item,
                                                                          const ktItemWeakRef&) {
    vectorCoefficient.insert(item.GetParent(0));
}

void ktDoc::GetAnnotationParentsVisitor::VisitDistanceAnnotation(ktDistanceAnnotation& item,
                                                                 const ktItemWeakRef&) {
    distance.insert(item.GetParent(0));
    distance.insert(item.GetParent(1));
}

void ktDoc::GetAnnotationParentsVisitor::VisitParallelAnnotation(ktParallelAnnotation& item,
                                                                 const ktItemWeakRef&) {
    // One item per annotation is entered here, unlike the perpendicular case below, where both
    // items of the relation are.
    parallel.insert(item.GetAnnotatedItem());
}

void ktDoc::GetAnnotationParentsVisitor::VisitPerpendicularAnnotation(ktPerpendicularAnnotation& item,
                                                                      const ktItemWeakRef&) {
    perpendicular.insert(item.GetFirstItem());
    perpendicular.insert(item.GetSecondItem());
}

// --- Variables of an expression --------------------------------------------------------

void GetVariableSetFunctional::Visit(SymScalar& s) {
    HBName name;
    // VariableName is both the test and the reader: it fills the name only for a variable, and
    // other nodes of the expression add nothing.
    if (SymScalar::VariableName(s, &name)) variables_.insert(name.GetText());
}

// The map is cleared before parsing, so text that does not parse leaves it empty rather than
// holding the variables of an earlier call.
void ktDoc::GetVariablesOfExpression(const wxString& text, ktVariableContainer::VariableMap& variables) const {
    variables.clear();
    SymScalar expression;
    if (!ParseExpression(text, expression, 1)) return;
    GetVariableSetFunctional functional;
    functional.Apply(expression);
    for (const std::wstring& name : functional.GetVariables()) {
        ktVariable variable;
        // A name the document has no variable for is dropped silently. For "a*t+2" in a document
        // that knows only a, the functional gathers a and t, and the map receives a alone.
        if (variables_.GetVariable(name, variable)) variables.emplace(name, variable);
    }
}

// --- Small operations ------------------------------------------------------------------

void ktDoc::MoveInDrawOrder(const ktItemWeakRef& item, int mode, int count) {
    // Moves the item by repeating a single reorder: a count of 3 makes three calls, and a count of
    // zero or less makes none.
    if (itemSet_ == nullptr) return;
    for (int step = 0; step < count; ++step) {
        // Built anew for each step, so that every reorder starts from a list holding just this
        // item, whatever the previous call did with its list.
        ktItemWeakList items{item};
        itemSet_->Reorder(items, mode);
    }
}

}  // namespace qb
