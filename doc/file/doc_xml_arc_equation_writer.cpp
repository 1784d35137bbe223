// The document writer's elements of arc lengths, of the equations that fix curves and of
// midpoints. The arc-length measure and annotation name their arc by id (the reader finds
// the arc by it, not by the "parent" children); the equation constraints carry their label
// place as "X" and "Y" and their equation as the value; a midpoint names its three points.

#include "doc/file/doc_xml_output_visitor.h"

#include "doc/file/xml_output_stream.h"
#include "doc/items/values/arc_distance.h"
#include "doc/items/values/equation_constraint.h"
#include "doc/items/values/midpoint_constraint.h"
#include "doc/model/results/result.h"

namespace qb {

// --- Arc lengths --------------------------------------------------------------------------------

void ktDocXmlOutputVisitor::VisitArcDistanceMeasure(ktArcDistanceMeasure& item, const ktItemWeakRef& self) {
    const auto arc = [&] { stream_->WriteAttribute(wxS("arc"), GetItemId(item.GetArc())); };
    WriteMeasureElement(wxS("arc_distance_measure"), item, item, self, {}, {}, arc);
}

void ktDocXmlOutputVisitor::VisitArcDistanceAnnotation(ktArcDistanceAnnotation& item, const ktItemWeakRef& self) {
    const auto arc = [&] { stream_->WriteAttribute(wxS("arc"), GetItemId(item.GetArc())); };
    WriteValueAnnotationElement(wxS("arc_distance_annotation"), item, self, item.GetLabel(), arc);
}

// --- Equations ----------------------------------------------------------------------------------

void ktDocXmlOutputVisitor::WriteEquationConstraintElement(const wxString& element, ktAttachedItem& item,
                                                           const ktItemWeakRef& self, const ktValuePtr& value,
                                                           bool drawIndexFirst,
                                                           const std::function<void()>& afterPlace) {
    if (pass_ == 0) {
        CheckIncludedWithParents(item, self);
        return;
    }
    if (!IsWritePass(self, kConstraintsPass)) return;
    stream_->StartElement(element);
    stream_->WriteAttribute(wxS("id"), GetItemId(self));
    const auto drawIndex = [&] {
        stream_->WriteAttribute(wxS("draw_index"), static_cast<std::int32_t>(GetDrawIndex(self)));
    };
    if (drawIndexFirst) drawIndex();
    stream_->WriteAttribute(wxS("index"), static_cast<std::int32_t>(GetObjectIndex(self)));
    const s_point position = GetLabelPosition(item);
    stream_->WriteAttribute(wxS("X"), position.x.GetValue());
    stream_->WriteAttribute(wxS("Y"), position.y.GetValue());
    if (!drawIndexFirst) drawIndex();
    if (afterPlace) afterPlace();
    WriteParents(item);
    WriteValue(wxS("value"), value, true);
    EndItemElement(item);
}

void ktDocXmlOutputVisitor::VisitEquationConstraint(ktEquationConstraint& item, const ktItemWeakRef& self) {
    ktResult result;
    item.GetCurrentResult(result);
    const auto type = [&] { stream_->WriteAttribute(wxS("type"), static_cast<std::int32_t>(item.GetForm())); };
    WriteEquationConstraintElement(wxS("equation_constraint"), item, self, result.GetValue(), false, type);
}

void ktDocXmlOutputVisitor::VisitFunctionEquationConstraint(ktFunctionEquationConstraint& item,
                                                            const ktItemWeakRef& self) {
    if (pass_ == 0 && selectionOnly_) {
        // The equation defines its graph: a copied graph takes it along even when only the
        // graph was selected, or the pasted graph would have nothing that fixes it.
        bool included = item.IsSelected();
        if (!included && item.GetParentCount() == 1) {
            const ktItemPtr graph = item.GetParent(0).lock();
            included = graph && graph->IsSelected();
        }
        SetIncluded(self, included, true);
        return;
    }
    ktResult result;
    item.GetCurrentResult(result);
    // The function type: 0 Cartesian, 1 polar, 2 parametric.
    const auto functionType = [&] {
        int type = 0;
        if (dynamic_cast<const ktPolarFunctionEquationConstraint*>(&item) != nullptr) type = 1;
        if (dynamic_cast<const ktParametricFunctionEquationConstraint*>(&item) != nullptr) type = 2;
        stream_->WriteAttribute(wxS("function_type"), static_cast<std::int32_t>(type));
    };
    // This element puts its draw index right after the id.
    WriteEquationConstraintElement(wxS("function_equation_constraint"), item, self, result.GetValue(), true,
                                   functionType);
}

// --- Midpoints ----------------------------------------------------------------------------------

void ktDocXmlOutputVisitor::VisitMidpointConstraint(ktMidpointConstraint& item, const ktItemWeakRef& self) {
    if (pass_ == 0 && selectionOnly_) {
        // The element names its three points: it is copied only with all three, and
        // copying all three copies the midpoint relation between them too.
        bool all = true;
        for (const HBGObject& point : {item.GetFirstEnd(), item.GetSecondEnd(), item.GetMidpoint()})
            all = all && point && point.IsSelected();
        if (!all) {
            SetIncluded(self, false, true);
            return;
        }
        item.SetSelected(true);
    }
    if (!ShouldWrite(item, self, kConstraintsPass) || document_ == nullptr) return;
    stream_->StartElement(wxS("midpoint_constraint"));
    stream_->WriteAttribute(wxS("id"), GetItemId(self));
    stream_->WriteAttribute(wxS("index"), static_cast<std::int32_t>(GetObjectIndex(self)));
    stream_->WriteAttribute(wxS("pt1"), GetObjectItemId(item.GetFirstEnd().get()));
    stream_->WriteAttribute(wxS("pt2"), GetObjectItemId(item.GetSecondEnd().get()));
    stream_->WriteAttribute(wxS("midpoint"), GetObjectItemId(item.GetMidpoint().get()));
    EndItemElement(item);
}

}  // namespace qb
