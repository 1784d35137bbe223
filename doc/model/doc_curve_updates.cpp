// ktDoc: what the curve items need after every solve and after a variable changed. The
// views draw arcs, function graphs and loci from a cached polyline, which a solve makes out
// of date; a function's position is found again, a locus takes its equations from the
// engine again, and so does an equation measured in the figure's numbers. Envelopes keep
// a drawing of their own, which their listeners make again when told.

#include "doc/items/values/angle_measure.h"
#include "doc/items/curves/envelope.h"
#include "doc/items/values/equation.h"
#include "doc/items/item_visitor.h"
#include "doc/items/curves/locus.h"
#include "doc/model/doc.h"

#include <type_traits>

namespace qb {

// The refresh visitors: each acts on the item kinds it names and ignores every other.
class ktDoc::UpdateLocusParametricVisitor final : public ktItemVisitor {
  public:
    explicit UpdateLocusParametricVisitor(constraint_engine* engine) : engine_(engine) {}
    void VisitLocus(ktLocus& item, const ktItemWeakRef& /*self*/) override { item.UpdateParametric(engine_); }

  private:
    constraint_engine* engine_;
};

// The equation measure's visit also serves the function-equation measure.
class ktDoc::UpdateRealEquationsVisitor final : public ktItemVisitor {
  public:
    explicit UpdateRealEquationsVisitor(constraint_engine* engine) : engine_(engine) {}
    void VisitEquationMeasure(ktEquationMeasure& item, const ktItemWeakRef& /*self*/) override {
        item.UpdateRealEquation(engine_);
    }

  private:
    constraint_engine* engine_;
};

// What a new variable value asks of the items, in one walk: every equation measure takes
// its equation in the figure's numbers again, every angle measure checks its lines'
// orientation (a new value may turn a line the other way round: the exact angle taken for
// the old orientation no longer names the arc the measure shows), and every locus takes
// its equations from the engine again. Each acts on its own item alone, and the walk
// meets the measures before any locus, as the separate walks did.
class ktDoc::OnVariableValueChangedVisitor final : public ktItemVisitor {
  public:
    explicit OnVariableValueChangedVisitor(constraint_engine* engine) : engine_(engine) {}
    void VisitEquationMeasure(ktEquationMeasure& item, const ktItemWeakRef& /*self*/) override {
        item.UpdateRealEquation(engine_);
    }
    void VisitAngleMeasure(ktAngleMeasure& item, const ktItemWeakRef& /*self*/) override {
        if (item.OnVariableValueChanged()) anglesChanged_ = true;
    }
    void VisitLocus(ktLocus& item, const ktItemWeakRef& /*self*/) override { item.UpdateParametric(engine_); }
    bool AnglesChanged() const { return anglesChanged_; }

  private:
    constraint_engine* engine_;
    bool anglesChanged_ = false;
};

namespace {

// Tells each envelope's listeners to draw it again; with hiddenOnly, only the envelopes
// that are not shown (a visible one is drawn again by the paint that shows it).
class EnvelopeInvalidatorVisitor final : public ktItemVisitor {
  public:
    explicit EnvelopeInvalidatorVisitor(bool hiddenOnly) : hiddenOnly_(hiddenOnly) {}
    void VisitEnvelope(ktEnvelope& item, const ktItemWeakRef& self) override {
        if (hiddenOnly_ && item.GetDisplayProperties().GetVisible(item.GetDisplayKind())) return;
        item.NotifyListeners(self);
    }

  private:
    bool hiddenOnly_;
};

}  // namespace

void ktDoc::RefreshCurveItems() {
    // Points, segments and labels, which make up most figures, have nothing to refresh.
    if (itemSet_ == nullptr || !itemSet_->DrawOrder().HoldsItemsRefreshedBySolve()) return;
    // Runs after every solve over every item: the kinds are asked from the most general
    // down (a locus is a function, a function an item with a line cache), so that the
    // points, segments and labels that make up most figures answer two virtual calls and
    // meet no cast.
    static_assert(std::is_base_of_v<ktLineCacheItem, ktFunction> && std::is_base_of_v<ktFunction, ktLocus>);
    static_assert(!std::is_base_of_v<ktLineCacheItem, ktEquationMeasure>);
    for (const ktItemPtr& item : itemSet_->DrawOrder().Items()) {
        if (ktLineCacheItem* cached = item->AsLineCacheItem()) {
            cached->InvalidateCache();
            if (auto* function = dynamic_cast<ktFunction*>(cached)) {
                function->InvalidatePosition();
                if (auto* locus = dynamic_cast<ktLocus*>(function)) locus->UpdateParametric(engine_.get());
            }
        } else if (ktEquationMeasure* equation = item->AsEquationMeasure()) {
            equation->UpdateRealEquation(engine_.get());
        }
    }
}

void ktDoc::InvalidateCurveCaches() {
    if (itemSet_ == nullptr) return;
    for (const ktItemPtr& item : itemSet_->DrawOrder().Items()) {
        if (auto* cached = dynamic_cast<ktLineCacheItem*>(item.get())) cached->InvalidateCache();
    }
}

void ktDoc::UpdateLocusParametric() {
    UpdateLocusParametricVisitor visitor(engine_.get());
    VisitItems(visitor);
}

void ktDoc::UpdateRealEquations() {
    UpdateRealEquationsVisitor visitor(engine_.get());
    VisitItems(visitor);
}

void ktDoc::InvalidateEnvelopes() {
    EnvelopeInvalidatorVisitor visitor(true);
    VisitItems(visitor);
}

void ktDoc::InvalidateAllEnvelopes() {
    EnvelopeInvalidatorVisitor visitor(false);
    VisitItems(visitor);
}

bool ktDoc::UpdateItemsAfterVariableChange() {
    OnVariableValueChangedVisitor visitor(engine_.get());
    VisitItems(visitor);
    return visitor.AnglesChanged();
}

}  // namespace qb
