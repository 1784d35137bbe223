// "CONSTRUCT_AREA_UNDER_ARC": the region between an arc of a function graph and the
// horizontal axis, built from the arc, two perpendiculars dropped to the axis and the
// piece of the axis between their feet, all in one undoable step. Not a generator: it
// adds several items and selects them for the polygon the engine gathers.

#include <cstddef>
#include <vector>

#include <wx/intl.h>

#include "doc/items/arc.h"
#include "doc/items/attached_item.h"
#include "doc/items/curves/cartesian_function.h"
#include "doc/items/point.h"
#include "doc/model/doc.h"
#include "doc/model/item_set.h"
#include "ui/drawview/generators/attached_item_list_visitor.h"

namespace qb {

namespace {

// The foot of the point on the horizontal axis, held there.
ktItemWeakRef AddFootOnAxis(ktDoc& document, const ktItemWeakRef& axis, const ktItemWeakRef& point) {
    const ktItemPtr item = point.lock();
    if (!item) return {};
    s_point foot = item->GetPositionOrOrigin();
    foot.y = HBReal(0.0);
    const ktItemWeakRef made = document.AddPoint(foot, HBReal(0.0));
    document.AddIncidence(axis, made);
    return made;
}

std::size_t CountItems(ktDoc& document) { return document.GetItemSet()->DrawOrder().Items().size(); }

void SelectIfAlive(const ktItemWeakRef& reference) {
    if (const ktItemPtr item = reference.lock()) item->SetSelected(true);
}

}  // namespace

void ktDrawView::GetAttachedItemListVisitor::Visit(ktItem& item, const ktItemWeakRef& self) {
    if (dynamic_cast<ktAttachedItem*>(&item) != nullptr) list_.push_back(self);
}

bool ktDrawView::CanConstructAreaUnderArc() const {
    ktDoc* document = GetDoc();
    if (!document) return false;
    const ktItemLock<ktArc> arc(document->GetSingleSelectedItem());
    if (!arc) return false;
    // Only the graph of y = f(x) bounds an area over the axis; a transformed copy of a
    // graph is no such function any more.
    const ktItemLock<ktCartesianFunction> curve(arc->GetCurve());
    return curve && !curve->IsTransformImage();
}

bool ktDrawView::ConstructAreaUnderArc(bool testOnly) {
    if (!CanConstructAreaUnderArc()) return false;
    if (testOnly) return true;
    ktDoc* document = GetDoc();
    const ktItemWeakRef arcReference = document->GetSingleSelectedItem();
    const ktItemLock<ktArc> arc(arcReference);
    if (!arc) return false;

    const ktItemWeakRef p1 = arc->GetPoint1();
    const ktItemWeakRef p2 = arc->GetPoint2();
    if (!ktItemLock<ktPoint>(p1) || !ktItemLock<ktPoint>(p2)) return false;
    const ktItemWeakRef axis = document->AddHorizontalAxis();
    const ktItemWeakRef q1 = AddFootOnAxis(*document, axis, p1);
    const ktItemWeakRef q2 = AddFootOnAxis(*document, axis, p2);
    const ktItemWeakRef s1 = document->AddLineSegment(p1, q1);
    const ktItemWeakRef s2 = document->AddLineSegment(p2, q2);
    document->AddPerpendicularConstraint(axis, s1);
    document->AddPerpendicularConstraint(axis, s2);
    const ktItemWeakRef s3 = document->AddLineSegment(q1, q2);

    // The polygon is gathered from the selected boundary: the arc and the three segments.
    document->DeselectAll();
    for (const ktItemWeakRef& part : {arcReference, s1, s2, s3}) SelectIfAlive(part);
    document->MarkSelectionOutOfDate();
    const ktItemWeakRef region = document->AddPolygon(std::vector<ktItemWeakRef>());
    document->DeselectAll();
    if (region.expired()) return true;
    // Behind everything, so that the figure stays visible through it.
    document->MoveInDrawOrder(region, 2, 1);
    SelectIfAlive(region);
    document->MarkSelectionOutOfDate();
    return true;
}

void ktDrawView::OnConstructAreaUnderArc(wxCommandEvent& /*event*/) {
    ktDoc* document = GetDoc();
    if (!document) return;
    ktDoc::CommandScope step(document, wxGetTranslation(wxS("Construct Area Under Arc")));
    // Recorded only when something was added: an arc whose ends are no points adds nothing.
    const std::size_t before = CountItems(*document);
    if (ConstructAreaUnderArc(false) && CountItems(*document) != before) {
        document->Modify(true);
        step.SetDiscard(false);
    }
}

void ktDrawView::OnUpdateConstructAreaUnderArc(wxUpdateUIEvent& event) { event.Enable(ConstructAreaUnderArc(true)); }

}  // namespace qb
