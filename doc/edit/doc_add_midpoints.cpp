// ktDoc: constructing the midpoint of two points, their perpendicular bisector and the
// parallel to a line through a point. Each is one undoable step that adds the new point
// or line and then the relation that defines it; a midpoint or bisector whose relation
// is not made is deleted again, so a refused construction leaves nothing behind.

#include <cmath>

#include <wx/intl.h>

#include "doc/edit/construction_support.h"
#include "doc/edit/equivalence_search.h"
#include "doc/items/line_items.h"
#include "doc/items/point.h"

namespace qb {

namespace {

// Points closer than this have no perpendicular bisector worth drawing.
constexpr double kCoincidentBisectorPoints = 1e-9;

// The two items are point items with engine objects.
bool AreTwoMidpointPoints(const ktItemWeakRef& first, const ktItemWeakRef& second) {
    const ktItemLock<ktPoint> a(first);
    const ktItemLock<ktPoint> b(second);
    return a && b && a->GetEngineObject() && b->GetEngineObject();
}

bool IsSameMidpointPoint(const ktItemWeakRef& first, const ktItemWeakRef& second) {
    const ktItemPtr a = first.lock();
    const ktItemPtr b = second.lock();
    return a && b && (a == b || a->GetEngineObject() == b->GetEngineObject());
}

}  // namespace

ktItemWeakRef ktDoc::AddMidpoint(const ktItemWeakRef& first, const ktItemWeakRef& second) {
    ktSymbolicHoldScope symbolicHold(*this);
    const wxString action = wxGetTranslation(wxS("Add Midpoint"));
    CommandScope step(this, action);
    UpdateLock hold(this);
    if (!AreTwoMidpointPoints(first, second)) return {};
    // A point is its own midpoint: a second point tied to it would only duplicate it.
    if (IsSameMidpointPoint(first, second)) {
        ReportConstructionRefusal(*this, action,
                                  wxGetTranslation(wxS("Choose two different points: one point has no midpoint.")));
        return {};
    }

    const ktItemWeakRef midpoint = AddPoint(s_point(HBReal(0.0), HBReal(0.0)), HBReal(0.0));
    if (midpoint.expired()) return {};
    const ktItemWeakRef constraint = AddMidpointConstraint(first, second, midpoint);
    if (constraint.expired()) {
        RemoveItemsMadeForRefusedAdd({midpoint});
        return {};
    }
    step.SetDiscard(false);
    return constraint;
}

ktItemWeakRef ktDoc::AddPerpendicularBisector(const ktItemWeakRef& first, const ktItemWeakRef& second) {
    ktSymbolicHoldScope symbolicHold(*this);
    const wxString action = wxGetTranslation(wxS("Add Perpendicular Bisector"));
    CommandScope step(this, action);
    UpdateLock hold(this);
    if (!AreTwoMidpointPoints(first, second)) return {};
    // Through coincident points every line is perpendicular: there is no bisector to keep.
    const s_point a = first.lock()->GetPositionOrOrigin();
    const s_point b = second.lock()->GetPositionOrOrigin();
    if (IsSameMidpointPoint(first, second) ||
        !(std::hypot((a.x - b.x).GetValue(), (a.y - b.y).GetValue()) >= kCoincidentBisectorPoints)) {
        ReportConstructionRefusal(
            *this, action, wxGetTranslation(wxS("The two points coincide: they have no perpendicular bisector.")));
        return {};
    }

    const ktItemWeakRef line = AddLineInfinite(s_line(), {});
    if (line.expired()) return {};
    const ktItemWeakRef constraint = AddPerpendicularBisectorConstraint(first, second, line);
    if (constraint.expired()) {
        RemoveItemsMadeForRefusedAdd({line});
        return {};
    }
    step.SetDiscard(false);
    return constraint;
}

ktItemWeakRef ktDoc::AddParallelLine(const ktItemWeakRef& line, const ktItemWeakRef& point) {
    ktSymbolicHoldScope symbolicHold(*this);
    CommandScope step(this, wxGetTranslation(wxS("Add Parallel Line")));
    UpdateLock hold(this);
    const ktItemLock<ktLine> given(line);
    const ktItemLock<ktPoint> through(point);
    if (!given || !through) return {};

    // The same direction as the given line, through the point.
    const s_line numeric(given->GetNumericLine().n, through->GetPositionOrOrigin());
    const ktItemWeakRef parallel = AddLineInfinite(numeric, {});
    if (parallel.expired()) return {};
    AddIncidence(point, parallel);
    AddParallelConstraint(line, parallel, true);
    // The line stands even where a tie was refused: it was made parallel through the point.
    if (!parallel.expired()) step.SetDiscard(false);
    return parallel;
}

ktItemWeakRef ktDoc::FindPointInRegion(const s_region& region) {
    FindPointVisitor search(region);
    VisitItems(search, false);
    return search.GetResult();
}

}  // namespace qb
