#pragma once

// Walks the measures and expressions after the figure was solved and lets each one whose
// symbolic result has gone stale ask the engine for its value again (which restarts its
// background evaluation). The exact values a numeric solve left out are built before the
// first such item asks: a walk that finds every result standing builds nothing.

#include "doc/items/item_visitor.h"

namespace qb {

class ktDoc;

class UpdateSymbolicResultsVisitor : public ktItemVisitor {
public:
    // Group mask bits.
    static constexpr int kMeasures = 1;
    static constexpr int kExpressions = 2;

    // Modes.
    static constexpr int kUpdateStale = 0;
    static constexpr int kMarkAllStale = 1;
    static constexpr int kFindStale = 2;

    // mode 0: update the items whose result is stale; 1: mark every visited result stale
    // first; 2: only find out whether a symbolic result is still to be worked out.
    UpdateSymbolicResultsVisitor(ktDoc* document, int mode, int groupMask)
        : document_(document), mode_(mode), groupMask_(groupMask) {}

    // The measure group. (Each measurement class gets its visit here when it is built.)
    void VisitDistanceMeasure(ktDistanceMeasure& item, const ktItemWeakRef& self) override;
    void VisitPerimeterMeasure(ktPerimeterMeasure& item, const ktItemWeakRef& self) override;
    void VisitAreaMeasure(ktAreaMeasure& item, const ktItemWeakRef& self) override;
    void VisitAngleMeasure(ktAngleMeasure& item, const ktItemWeakRef& self) override;
    void VisitCircleRadiusMeasure(ktCircleRadiusMeasure& item, const ktItemWeakRef& self) override;
    void VisitEquationMeasure(ktEquationMeasure& item, const ktItemWeakRef& self) override;
    void VisitCoordinateMeasure(ktCoordinateMeasure& item, const ktItemWeakRef& self) override;
    void VisitDirectionMeasure(ktDirectionMeasure& item, const ktItemWeakRef& self) override;
    void VisitVectorCoefficientMeasure(ktVectorCoefficientMeasure& item, const ktItemWeakRef& self) override;
    void VisitArcDistanceMeasure(ktArcDistanceMeasure& item, const ktItemWeakRef& self) override;
    // The expression group: each evaluates with the document's results and variables.
    void VisitExpression(ktExpression& item, const ktItemWeakRef& self) override;

    // Some visited item was stale.
    bool Changed() const { return changed_; }

private:
    // The steps every measurement takes: mark (mode 1), test, and update with the
    // document's engine unless only asked to find. The engine's measurement operations
    // undo their temporary assignments themselves, so no clean-up follows here.
    template <class Measure>
    void UpdateMeasure(Measure& item);

    ktDoc* document_;
    int mode_;
    int groupMask_;
    bool changed_ = false;
};

}  // namespace qb
