// The document writer's element of regular n-gons (pass 6, "polyline collections"). The
// n-gon's vertex points and sides are ordinary points and segments of the earlier passes;
// the element names them by vertex number, so that the reader binds the same point items
// to the rebuilt n-gon instead of letting the engine make new ones.

#include "doc/file/doc_xml_output_visitor.h"

#include "doc/file/xml_output_stream.h"
#include "doc/items/ngon.h"
#include "doc/model/doc.h"
#include "engine/expr/sym_expression.h"
#include "engine/graph/regular_ngons.h"

namespace qb {

namespace {
constexpr int kNgonWriterPolylineCollectionsPass = 6;
}  // namespace

void ktDocXmlOutputVisitor::VisitNgon(ktNgon& item, const ktItemWeakRef& self) {
    const auto* engineNgon = dynamic_cast<const SymGNgon*>(item.GetEngineObject().AsNgon());
    if (pass_ == 0) {
        // A copied n-gon takes its vertices along: the element names them.
        if (CheckIncludedWithParents(item, self) && selectionOnly_) {
            for (gobject* vertex : NgonVertexObjects(item.GetEngineObject())) IncludeObjectWithLabel(vertex);
            for (gobject* side : NgonSideObjects(item.GetEngineObject())) IncludeObjectWithLabel(side);
        }
        return;
    }
    if (!IsWritePass(self, kNgonWriterPolylineCollectionsPass)) return;
    stream_->StartElement(wxS("ngon"));
    stream_->WriteAttribute(wxS("id"), GetItemId(self));
    stream_->WriteAttribute(wxS("index"), static_cast<std::int32_t>(GetObjectIndex(self)));
    stream_->WriteAttribute(wxS("center_pt"), GetItemId(item.GetCenter()));
    stream_->WriteAttribute(wxS("radius_pt"), GetItemId(item.GetRadiusPoint()));
    stream_->WriteAttribute(wxS("symbol_index"), static_cast<std::uint32_t>(item.GetLabelSegmentIndex()));
    if (engineNgon != nullptr) {
        stream_->WriteAttribute(wxS("max_index"), static_cast<std::int32_t>(engineNgon->last_created_index()));
        stream_->WriteAttribute(wxS("max_vertex"), static_cast<std::int32_t>(engineNgon->last_used_index()));
        stream_->WriteAttribute(wxS("last_seg_exists"), static_cast<std::int32_t>(engineNgon->flag() != 0 ? 1 : 0));
    }
    const s_point position = GetLabelPosition(item);
    stream_->WriteAttribute(wxS("x"), position.x.GetValue());
    stream_->WriteAttribute(wxS("y"), position.y.GetValue());
    stream_->WriteAttribute(wxS("draw_index"), static_cast<std::int32_t>(GetDrawIndex(self)));
    WriteValue(wxS("sides"), ktValuePtr(SymExpression(item.GetCount())), true);
    if (engineNgon != nullptr) {
        // Entry k stands for vertex k; a number without a point is written as id 0.
        for (gobject* vertex : NgonVertexObjects(item.GetEngineObject())) {
            stream_->StartElement(wxS("ngon_item"));
            stream_->WriteAttribute(wxS("id"), GetObjectItemId(vertex));
            stream_->WriteAttribute(wxS("type"), wxS("point"));
            stream_->EndElement();
        }
    }
    EndItemElement(item);
}

}  // namespace qb
