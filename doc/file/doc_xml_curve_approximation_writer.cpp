// The document writer's element of curve approximations (pass 6, "polyline collections").
// The chain's samples and pieces are ordinary points and segments of the earlier passes and
// its curve is written before it; the element names the samples by number, so that the
// reader binds the same point items to the rebuilt chain instead of letting the engine
// make new ones.

#include "doc/file/doc_xml_output_visitor.h"

#include "doc/file/xml_output_stream.h"
#include "doc/items/curve_approximation.h"
#include "doc/model/doc.h"
#include "engine/expr/sym_expression.h"
#include "engine/graph/curve_approximations.h"

namespace qb {

namespace {
constexpr int kChainWriterPolylineCollectionsPass = 6;
}  // namespace

void ktDocXmlOutputVisitor::VisitCurveApproximation(ktCurveApproximation& item, const ktItemWeakRef& self) {
    const auto* chain = dynamic_cast<const SymGCurveApproximation*>(item.GetEngineObject().AsCurveApproximation());
    if (pass_ == 0) {
        if (!CheckIncluded(item, self) || !selectionOnly_) return;
        // A copied chain cannot be rebuilt without its curve; with it, the chain takes its
        // samples and pieces along.
        const ktItemPtr curve = item.GetCurve().lock();
        if (!curve || !curve->IsSelected()) {
            SetIncluded(self, false, true);
            return;
        }
        for (gobject* sample : CurveApproximationPointObjects(item.GetEngineObject())) IncludeObjectWithLabel(sample);
        for (gobject* piece : CurveApproximationSegmentObjects(item.GetEngineObject())) IncludeObjectWithLabel(piece);
        return;
    }
    if (!IsWritePass(self, kChainWriterPolylineCollectionsPass)) return;
    stream_->StartElement(wxS("curve_approximation"));
    stream_->WriteAttribute(wxS("id"), GetItemId(self));
    stream_->WriteAttribute(wxS("index"), static_cast<std::int32_t>(GetObjectIndex(self)));
    stream_->WriteAttribute(wxS("curve"), GetItemId(item.GetCurve()));
    if (chain != nullptr) {
        stream_->WriteAttribute(wxS("closed"), static_cast<std::int32_t>(chain->closed() ? 1 : 0));
        stream_->WriteAttribute(wxS("max_index"), static_cast<std::int32_t>(chain->last_created_index()));
        stream_->WriteAttribute(wxS("max_vertex"), static_cast<std::int32_t>(chain->last_used_index()));
        stream_->WriteAttribute(wxS("indeterminate_seg"), static_cast<std::int32_t>(chain->flag() != 0 ? 1 : 0));
    }
    const s_point position = GetLabelPosition(item);
    stream_->WriteAttribute(wxS("x"), position.x.GetValue());
    stream_->WriteAttribute(wxS("y"), position.y.GetValue());
    stream_->WriteAttribute(wxS("draw_index"), static_cast<std::int32_t>(GetDrawIndex(self)));
    WriteValue(wxS("n"), ktValuePtr(SymExpression(item.GetCount())), true);
    if (chain != nullptr) {
        // Entry k stands for sample k, the last entry of an open chain for its end sample;
        // a number without a point is written as id 0.
        for (gobject* sample : CurveApproximationPointObjects(item.GetEngineObject())) {
            stream_->StartElement(wxS("curve_approximation_item"));
            stream_->WriteAttribute(wxS("id"), GetObjectItemId(sample));
            stream_->WriteAttribute(wxS("type"), wxS("point"));
            stream_->EndElement();
        }
    }
    EndItemElement(item);
}

}  // namespace qb
