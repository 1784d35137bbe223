// ktDoc: what the curve items need after every solve. The views draw arcs, function graphs
// and loci from a cached polyline, which a solve makes out of date; a function's position is
// found again, a locus takes its equations from the engine again, and so does an equation
// measured in the figure's numbers.

#include "doc/items/equation.h"
#include "doc/items/locus.h"
#include "doc/model/doc.h"

namespace qb {

void ktDoc::RefreshCurveItems() {
    if (itemSet_ == nullptr) return;
    for (const ktItemPtr& item : itemSet_->DrawOrder().Items()) {
        if (auto* cached = dynamic_cast<ktLineCacheItem*>(item.get())) cached->InvalidateCache();
        if (auto* function = dynamic_cast<ktFunction*>(item.get())) function->InvalidatePosition();
        if (auto* locus = dynamic_cast<ktLocus*>(item.get())) locus->UpdateParametric(engine_.get());
        if (auto* equation = dynamic_cast<ktEquationMeasure*>(item.get())) equation->UpdateRealEquation(engine_.get());
    }
}

void ktDoc::InvalidateCurveCaches() {
    if (itemSet_ == nullptr) return;
    for (const ktItemPtr& item : itemSet_->DrawOrder().Items()) {
        if (auto* cached = dynamic_cast<ktLineCacheItem*>(item.get())) cached->InvalidateCache();
    }
}

}  // namespace qb
