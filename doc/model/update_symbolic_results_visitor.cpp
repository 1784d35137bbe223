#include "doc/model/update_symbolic_results_visitor.h"

#include "doc/items/values/angle_measure.h"
#include "doc/items/values/arc_distance.h"
#include "doc/items/values/area_measure.h"
#include "doc/items/circle.h"
#include "doc/items/values/coordinate.h"
#include "doc/items/values/direction.h"
#include "doc/items/values/distance.h"
#include "doc/items/values/equation.h"
#include "doc/items/boxes/expression.h"
#include "doc/items/values/perimeter_measure.h"
#include "doc/items/values/vector_coefficient.h"
#include "doc/model/doc.h"
#include "engine/constraint/constraint_engine.h"

namespace qb {

namespace {

// Whether a measure's symbolic result is still to be worked out: only a result in symbolic
// mode is. A numeric result is measured with every solve; some measures (area,
// perimeter, arc length) never keep an exact value in numeric mode, so their update test
// would call them stale for ever and "Go" would never have done.
template <class Measure>
bool StillToCompute(Measure& item) {
    return item.GetValueMode() == ktItemSymbolicResult::kSymbolicMode && item.NeedsResultUpdate();
}

// An evaluated expression whose evaluation is due, under way or missing (a circular one
// never gets one). One that reads numeric values is evaluated again after every solve,
// which is no work left for "Go".
bool StillToCompute(ktExpression& item) {
    if (item.GetValueMode() != ktExpression::kEvaluatedMode) return false;
    return item.NeedsSymbolicUpdate() || (!item.IsCircular() && !item.GetEvaluation().GetExpression().HasExpression());
}

}  // namespace

template <class Measure>
void UpdateSymbolicResultsVisitor::UpdateMeasure(Measure& item) {
    if (document_ == nullptr || (groupMask_ & kMeasures) == 0) return;
    if (mode_ == kMarkAllStale) item.SetPending();
    if (mode_ == kFindStale) {
        changed_ = changed_ || StillToCompute(item);
        return;
    }
    if (!item.NeedsResultUpdate()) return;
    changed_ = true;
    if (constraint_engine* engine = document_->GetEngine()) {
        document_->CompleteExactValues();
        item.UpdateSymbolicResult(*engine);
    }
}

void UpdateSymbolicResultsVisitor::VisitDistanceMeasure(ktDistanceMeasure& item,
                                                        const ktItemWeakRef& /*self*/) {
    UpdateMeasure(item);
}

void UpdateSymbolicResultsVisitor::VisitPerimeterMeasure(ktPerimeterMeasure& item,
                                                         const ktItemWeakRef& /*self*/) {
    UpdateMeasure(item);
}

void UpdateSymbolicResultsVisitor::VisitAreaMeasure(ktAreaMeasure& item, const ktItemWeakRef& /*self*/) {
    UpdateMeasure(item);
}

void UpdateSymbolicResultsVisitor::VisitAngleMeasure(ktAngleMeasure& item, const ktItemWeakRef& /*self*/) {
    UpdateMeasure(item);
}

void UpdateSymbolicResultsVisitor::VisitCircleRadiusMeasure(ktCircleRadiusMeasure& item,
                                                            const ktItemWeakRef& /*self*/) {
    UpdateMeasure(item);
}

void UpdateSymbolicResultsVisitor::VisitEquationMeasure(ktEquationMeasure& item, const ktItemWeakRef& /*self*/) {
    UpdateMeasure(item);
}

void UpdateSymbolicResultsVisitor::VisitCoordinateMeasure(ktCoordinateMeasure& item, const ktItemWeakRef& /*self*/) {
    UpdateMeasure(item);
}

void UpdateSymbolicResultsVisitor::VisitDirectionMeasure(ktDirectionMeasure& item, const ktItemWeakRef& /*self*/) {
    UpdateMeasure(item);
}

void UpdateSymbolicResultsVisitor::VisitVectorCoefficientMeasure(ktVectorCoefficientMeasure& item,
                                                                 const ktItemWeakRef& /*self*/) {
    UpdateMeasure(item);
}

void UpdateSymbolicResultsVisitor::VisitArcDistanceMeasure(ktArcDistanceMeasure& item,
                                                           const ktItemWeakRef& /*self*/) {
    UpdateMeasure(item);
}

void UpdateSymbolicResultsVisitor::VisitExpression(ktExpression& item, const ktItemWeakRef& /*self*/) {
    if (document_ == nullptr || (groupMask_ & kExpressions) == 0) return;
    if (mode_ == kMarkAllStale) item.SetPending();
    if (mode_ == kFindStale) {
        changed_ = changed_ || StillToCompute(item);
        return;
    }
    if (!item.NeedsResultUpdate()) return;
    changed_ = true;
    // An expression may read the figure's exact values through the engine.
    document_->CompleteExactValues();
    const std::unique_ptr<ktExpressionContext> context = document_->MakeExpressionContext();
    item.Evaluate(context.get(), document_->GetEngine());
}

}  // namespace qb
