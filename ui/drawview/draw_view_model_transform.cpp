// ktDrawView: following the engine when it transforms the whole model. The engine rescales
// and moves every object of a figure when the figure's first length or position is typed,
// so that the figure obeys it without changing shape. The user should see the figure stay
// where it was: the view takes the transform back out of the mapping from the world to the
// page, attached labels keep their distance on paper, and the axis lines stay the
// coordinate axes.

#include <cmath>

#include "doc/items/attached_item.h"
#include "doc/items/attachment_behavior.h"
#include "doc/items/line_items.h"
#include "doc/model/doc.h"
#include "doc/model/doc_xml_command_processor.h"
#include "engine/graph/gbasic_geomobj.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/label_layout.h"
#include "ui/drawview/transform_event.h"

namespace qb {

// Every attached item's offsets are world lengths: they grow with the model, so that the
// item stays at its place on paper. The axis lines, which the engine moved with the rest,
// are put back through the world's origin while the engine cannot solve the figure (a
// solve puts them back by their own equations otherwise).
class ktDrawView::ModelTransformedVisitor : public ktItemVisitor {
public:
    ModelTransformedVisitor(const transform& model, ktDoc& document)
        : factor_(model.Scale()), model_(model), document_(document) {}

    void Visit(ktItem& item, const ktItemWeakRef& /*self*/) override {
        auto* attached = dynamic_cast<ktAttachedItem*>(&item);
        if (!attached) return;
        if (const auto behavior = attached->GetBehavior()) behavior->Scale(factor_);
    }
    void VisitLineAxis(ktLineAxis& item, const ktItemWeakRef& /*self*/) override {
        if (!EngineCannotSolve()) return;
        auto* line = dynamic_cast<gbasic_geomobj*>(item.GetEngineObject().get());
        if (line) line->set_line_value(transform::ApplyToLine(model_.Inverse(), line->as_line()));
    }

private:
    // Asked once per walk: the check plans the whole figure.
    bool EngineCannotSolve() {
        if (engineCannotSolve_ < 0) engineCannotSolve_ = document_.CheckEngine() ? 1 : 0;
        return engineCannotSolve_ == 1;
    }

    HBReal factor_;
    transform model_;
    ktDoc& document_;
    int engineCannotSolve_ = -1;
};

void ktDrawView::CompensateModelTransform(const ktTransformEventRecord& record) {
    ViewTransform* t = GetTransform();
    ktDoc* doc = GetDoc();
    const double factor = record.scale.GetValue();
    if (!t || !(factor > 0) || !std::isfinite(factor)) return;
    // The world shrinks on the page by the factor the model grew, and moves back by the
    // model's translation, measured at the new unit scale.
    RestoreUnitScale(t->GetUnitScale() / factor);
    const s_vector shift = t->WorldToPageVector(record.translation);
    t->ShiftWorld(s_vector(-shift.x, -shift.y));
    if (doc) {
        ModelTransformedVisitor follow(record.applied, *doc);
        doc->VisitItems(follow, false);
        labelLayout_->VisitShown(follow);
        doc->RaiseGeneration();
    }
    UpdateScrollbars();
    OnUpdate(this);
    KeepCompensationInTheLastStep();
}

void ktDrawView::KeepCompensationInTheLastStep() {
    // The notice arrives after the step that transformed the model was stored: its
    // snapshot still holds the view as it was, and redoing the step would show the figure
    // grown by the factor. Inside an open step the step's own snapshot takes it.
    ktDoc* doc = GetDoc();
    if (!doc || doc->GetCommandDepth() > 0) return;
    ktDocXmlCommandProcessor* steps = doc->GetCommandProcessor();
    if (ktDocXmlCommand* last = steps ? steps->GetCurrentCommand() : nullptr) doc->WriteSnapshot(*last);
}

void ktDrawView::OnTransformEvent(ktTransformEvent& event) {
    // A notice for a document this view no longer shows changes nothing.
    if (event.GetEventObject() != GetDoc()) return;
    CompensateModelTransform(event.GetRecord());
}

}  // namespace qb
