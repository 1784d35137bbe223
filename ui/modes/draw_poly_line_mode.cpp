// The polygon tool: sides chained by the segment tool's gesture, and the polygon made as
// soon as they close.

#include "ui/modes/draw_poly_line_mode.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <wx/intl.h>

#include "doc/items/display/display_properties.h"
#include "doc/items/item_visitor.h"
#include "doc/items/polygon.h"
#include "doc/model/doc.h"
#include "engine/graph/curvilinear_polygons.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/gsegment.h"
#include "ui/modes/document_change_probe.h"

namespace qb {

namespace {

// A straight side by its two end points, the lesser address first, so that a side
// compares equal whichever way it runs.
using PolygonSideEnds = std::pair<const gobject*, const gobject*>;

PolygonSideEnds SideEnds(const gobject* a, const gobject* b) { return a < b ? PolygonSideEnds(a, b) : PolygonSideEnds(b, a); }

// The sides of the segment items, sorted; empty when one is gone or is no segment, which
// then matches no polygon.
std::vector<PolygonSideEnds> SegmentSideEnds(const std::vector<ktItemWeakRef>& sides) {
    std::vector<PolygonSideEnds> ends;
    for (const ktItemWeakRef& side : sides) {
        const ktItemPtr item = side.lock();
        const HBGObject object = item ? item->GetEngineObject() : HBGObject();
        const auto* segment = dynamic_cast<const gsegment*>(object.get());
        if (!segment || object->type_code() != gtype::kSegment) return {};
        ends.push_back(SideEnds(segment->first_endpoint(), segment->second_endpoint()));
    }
    std::sort(ends.begin(), ends.end());
    return ends;
}

// The polygon item whose boundary is made of exactly the given straight sides, in any
// order and direction: drawing it again would only duplicate it.
class FindPolygonOnSidesVisitor : public ktItemVisitor {
public:
    explicit FindPolygonOnSidesVisitor(std::vector<PolygonSideEnds> sides) : sides_(std::move(sides)) {}

    void VisitPolygon(ktPolygon& item, const ktItemWeakRef& self) override {
        if (!found_.expired() || sides_.empty()) return;
        const HBGObject object = item.GetEngineObject();
        const auto* polygon = dynamic_cast<const gcurvilinear_polygon*>(object.get());
        if (!polygon) return;
        std::vector<PolygonSideEnds> pieces;
        for (gobject* piece : polygon->pieces().live()) {
            // A side along a curve is not the segment between its ends.
            if (piece->type_code() != gtype::kPolygonSegment) return;
            const auto* straight = static_cast<const gpolygon_segment*>(piece);
            pieces.push_back(SideEnds(straight->first_end(), straight->second_end()));
        }
        std::sort(pieces.begin(), pieces.end());
        if (pieces == sides_) found_ = self;
    }

    const ktItemWeakRef& GetResult() const { return found_; }

private:
    std::vector<PolygonSideEnds> sides_;
    ktItemWeakRef found_;
};

bool IsItemShown(const ktItemWeakRef& reference) {
    const ktItemPtr item = reference.lock();
    return item && item->GetDisplayProperties().GetVisible(item->GetDisplayKind());
}

}  // namespace

ktDrawView::DrawPolyLineMode::DrawPolyLineMode(ktDrawView* view) : DrawLineMode(view) {}

wxString ktDrawView::DrawPolyLineMode::GetStatusText() {
    const wxString text = wxGetTranslation(wxS("Drawing Polygons"));
    return notice_.empty() ? text : text + wxS(". ") + notice_;
}

void ktDrawView::DrawPolyLineMode::OnPress(wxMouseEvent& event) {
    // What the last closing said stays until the user goes on.
    SetNotice(wxString());
    const bool finishing = IsDrawing();
    const bool made = PressStep(event);
    // The press started a side: nothing more.
    if (!finishing) return;
    // It finished one: a side made now joins the polygon.
    if (made) sides_.push_back(lastSegment_);
    CloseOrContinue(event);
}

void ktDrawView::DrawPolyLineMode::OnRelease(wxMouseEvent& event) {
    if (IsDrawing() && CreateSegment(event)) {
        firstPoint_.reset();
        sides_.push_back(lastSegment_);
        CloseOrContinue(event);
    }
    dragged_ = false;
    if (view_) view_->ReleaseMouse(false);
}

void ktDrawView::DrawPolyLineMode::CloseOrContinue(wxMouseEvent& event) {
    ktDoc* doc = view_ ? view_->GetDoc() : nullptr;
    bool closed = false;
    if (doc) {
        ktDocumentChangeProbe probe(doc);
        ktDoc::CommandScope step(doc, wxGetTranslation(wxS("Add Polygon")));
        {
            ktDoc::UpdateLock hold(doc);
            closed = ShowExistingPolygon() || TryClosePolygon();
        }
        step.SetDiscard(!(closed && probe.Changed()));
    }
    if (closed) sides_.clear();
    else PressStep(event);
}

bool ktDrawView::DrawPolyLineMode::ShowExistingPolygon() {
    ktDoc* doc = view_ ? view_->GetDoc() : nullptr;
    if (!doc || sides_.size() < 3) return false;
    FindPolygonOnSidesVisitor search(SegmentSideEnds(sides_));
    doc->VisitItems(search, false);
    const ktItemWeakRef& existing = search.GetResult();
    if (existing.expired()) return false;
    if (IsItemShown(existing)) {
        SetNotice(wxGetTranslation(wxS("The polygon on these sides exists already, so no new one was made.")));
    } else {
        doc->ShowEquivalent(existing);
        SetNotice(wxGetTranslation(wxS("The polygon on these sides existed hidden; it is shown again.")));
    }
    return true;
}

void ktDrawView::DrawPolyLineMode::SetNotice(const wxString& notice) {
    if (notice == notice_) return;
    notice_ = notice;
    if (view_) view_->UpdateStatusText();
}

bool ktDrawView::DrawPolyLineMode::TryClosePolygon() {
    ktDoc* doc = view_ ? view_->GetDoc() : nullptr;
    if (!doc || sides_.size() < 3) return false;
    // The engine takes the polygon's boundary from the selection.
    doc->DeselectAll();
    for (const ktItemWeakRef& side : sides_)
        if (const ktItemPtr item = side.lock()) item->SetSelected(true);
    doc->MarkSelectionOutOfDate();
    const ktItemWeakRef polygon = doc->AddPolygon(sides_);
    doc->DeselectAll();
    return !polygon.expired();
}

}  // namespace qb
