// ktDoc: the first actions of every figure -- points, the segments between them and
// infinite lines. The draw view's modes call the geometric forms while the user clicks,
// the file reader calls them while it loads, and the engine's creation notices call the
// engine-object forms for points and segments the engine makes by itself.
//
// The geometric forms are two-stage adds: they open their step, let the engine make the
// object and hand it to the engine-object form, whose own (nested) step records the
// change; the step of the caller (a mode, the file reader) decides what is stored. Every
// add holds updates, so the figure is solved once when it ends.

#include "doc/edit/equivalence_search.h"
#include "doc/edit/item_add_steps.h"
#include "doc/items/circle.h"
#include "doc/items/label.h"
#include "doc/items/line_items.h"
#include "doc/items/point.h"
#include "doc/items/polygon.h"
#include "doc/items/vector.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/sym_scalar.h"
#include "engine/geometry/sym_point.h"
#include "engine/graph/curvilinear_polygons.h"
#include "engine/graph/gob_list.h"
#include "engine/graph/graph_type_codes.h"

#include <wx/intl.h>

namespace qb {

wxString ktDoc::AddStepName(const char* action) const {
    // Only the outermost step keeps its name.
    return GetCommandDepth() > 0 ? wxString() : wxGetTranslation(wxString::FromAscii(action));
}

ktItemWeakRef ktDoc::AddPoint(const s_point& position, HBReal tolerance) {
    if (itemSet_ == nullptr) return {};
    // Only a hidden point is reused (shown again); a visible point at the same place is
    // not. The file reader passes a tolerance of 0, so a loaded point is always new: a
    // point matches only strictly within the tolerance, which no tolerance of 0 or below
    // allows, and the walk over all items is spared.
    if (HBReal(0.0) < tolerance) {
        FindEquivalentHiddenPointVisitor search(position, tolerance);
        const ktItemWeakRef hidden = FindAndShowEquivalent(search);
        if (!hidden.expired()) return hidden;
    }

    CommandScope step(this, wxGetTranslation(wxS("Add Point")));
    UpdateLock hold(this);
    const HBGObject point = GetEngine()->AddPointAt(SymPoint(SymScalar(position.x), SymScalar(position.y)), true);
    if (!point) return {};
    const ktItemWeakRef item = AddPoint(point);
    // Inside a caller's step this changes nothing (only the outermost step stores); called
    // on its own, the add must still leave its undo entry, or an undo would skip past it.
    if (!item.expired()) step.SetDiscard(false);
    return item;
}

ktItemWeakRef ktDoc::AddReadPoint(const s_point& position, const std::wstring& name, ktItemWeakRef* label) {
    if (label != nullptr) label->reset();
    if (itemSet_ == nullptr) return {};
    // One step and hold for the whole add: a file adds thousands of points, and the
    // engine-object form's own nested pair would change nothing inside this one.
    CommandScope step(this, AddStepName(wxTRANSLATE("Add Point")));
    UpdateLock hold(this);
    const HBGObject point =
        GetEngine()->AddPointNamed(SymPoint(SymScalar(position.x), SymScalar(position.y)), HBName(name));
    if (!point) return {};
    const ktItemWeakRef item = EnterPointItem(point, label);
    if (!item.expired()) step.SetDiscard(false);
    return item;
}

ktItemWeakRef ktDoc::AddPoint(const HBGObject& point) {
    if (itemSet_ == nullptr || !point) return {};
    CommandScope step(this, AddStepName(wxTRANSLATE("Add Point")));
    UpdateLock hold(this);
    const ktItemWeakRef item = EnterPointItem(point, nullptr);
    step.SetDiscard(false);
    return item;
}

ktItemWeakRef ktDoc::EnterPointItem(const HBGObject& point, ktItemWeakRef* label) {
    itemSet_->PrepareToInsert(point);
    auto item = std::make_shared<ktPoint>(point);
    itemSet_->Insert(item);
    // Every point shows its name beside it. The label enters the set with its parent,
    // so that the set's index keys it once.
    auto pointLabel = std::make_shared<ktLabel>();
    pointLabel->SetParent(item, 0);
    pointLabel->SetBehavior(std::make_shared<ktPointAttachment>());
    itemSet_->Insert(pointLabel);
    if (label != nullptr) *label = pointLabel;
    Modify(true);
    return item;
}

namespace {

// The two end items of a segment or vector to be added, with their engine points; false
// when either item is gone or stands for no point.
bool JoinedEndPoints(const ktItemWeakRef& first, const ktItemWeakRef& second, ktItemPtr& from, ktItemPtr& to,
                     HBGObject& a, HBGObject& b) {
    from = first.lock();
    to = second.lock();
    if (!from || !to) return false;
    a = from->GetEngineObject();
    b = to->GetEngineObject();
    return a && b && a->type_code() == gtype::kPoint && b->type_code() == gtype::kPoint;
}

}  // namespace

ktItemWeakRef ktDoc::AddLineSegment(const ktItemWeakRef& first, const ktItemWeakRef& second) {
    ktItemPtr from;
    ktItemPtr to;
    HBGObject a;
    HBGObject b;
    if (itemSet_ == nullptr || !JoinedEndPoints(first, second, from, to, a, b)) return {};
    const ktItemWeakRef existing = ShowEquivalent(FindEquivalentLineSegment(a, b));
    if (!existing.expired()) return existing;

    CommandScope step(this, AddStepName(wxTRANSLATE("Add Line Segment")));
    UpdateLock hold(this);
    const HBGObject segment = GetEngine()->AddSegment(a, b, false);
    if (!segment) return {};
    const ktItemWeakRef item = EnterSegmentItem(segment, {from, to});
    // As for a point: an add called on its own leaves its entry too.
    if (!item.expired()) step.SetDiscard(false);
    return item;
}

ktItemWeakRef ktDoc::AddLineSegment(const HBGObject& segment, const std::vector<ktItemPtr>& parents) {
    if (itemSet_ == nullptr || !segment) return {};
    CommandScope step(this, AddStepName(wxTRANSLATE("Add Line Segment")));
    UpdateLock hold(this);
    const ktItemWeakRef item = EnterSegmentItem(segment, parents);
    step.SetDiscard(false);
    return item;
}

ktItemWeakRef ktDoc::EnterSegmentItem(const HBGObject& segment, const std::vector<ktItemPtr>& parents) {
    itemSet_->PrepareToInsert(segment);
    auto item = std::make_shared<ktLineSegment>(segment);
    // Drawn below its end points, so that the points stay clickable.
    itemSet_->InsertWithParents(item, parents);
    Modify(true);
    return item;
}

ktItemWeakRef ktDoc::AddLineInfinite(const s_line& line, const std::vector<ktItemPtr>& parents) {
    if (itemSet_ == nullptr) return {};
    CommandScope step(this, wxGetTranslation(wxS("Add Line Infinite")));
    UpdateLock hold(this);
    const HBGObject object = GetEngine()->AddLine(SymScalar(line.n.x), SymScalar(line.n.y), SymScalar(line.c), false);
    if (!object) return {};
    return EnterNewItem(*this, step, std::make_shared<ktLineInfinite>(object), parents);
}

ktItemWeakRef ktDoc::AddPolygon(const std::list<HBGObject>& vertices, const std::vector<ktItemPtr>& parents) {
    if (itemSet_ == nullptr) return {};
    CommandScope step(this, wxGetTranslation(wxS("Add Polygon")));
    UpdateLock hold(this);
    // A vertex that is no point takes part as an empty entry, which the list leaves out.
    gob_list corners;
    for (const HBGObject& vertex : vertices)
        if (vertex && vertex->type_code() == gtype::kPoint) corners.append(vertex.get());
    bool accepted = false;
    const HBGObject polygon = GetEngine()->AddPolygon(corners, accepted);
    corners.clear_handles();
    if (!accepted || !polygon) return {};
    return EnterNewItem(*this, step, std::make_shared<ktPolygon>(polygon), parents);
}

namespace {
// The side the polygon object makes for one edge record; null when the record does not fit.
gpolygon_segment* MakePolygonSide(gcurvilinear_polygon& polygon, const ktDoc::PolygonEdge& edge) {
    const ktItemPtr from = edge.from.lock();
    const ktItemPtr to = edge.to.lock();
    if (!from || !to) return nullptr;
    const HBGObject p = from->GetEngineObject();
    const HBGObject q = to->GetEngineObject();
    if (!p || !q || p->type_code() != gtype::kPoint || q->type_code() != gtype::kPoint) return nullptr;
    if (edge.kind == 0) return polygon.new_straight_piece(p.get(), q.get());
    const ktItemPtr curveItem = edge.curve.lock();
    const HBGObject curve = curveItem ? curveItem->GetEngineObject() : HBGObject();
    if (!curve) return nullptr;
    if (edge.kind == 1 && curve->type_code() == gtype::kCurveApproximation)
        return polygon.new_approximation_piece(p.get(), q.get(), curve.get());
    if (edge.kind == 2 && curve->type_code() == gtype::kNgon) return polygon.new_ngon_piece(p.get(), q.get(), curve.get());
    return nullptr;
}
}  // namespace

ktItemWeakRef ktDoc::AddPolygon(const std::vector<PolygonEdge>& edges, const std::vector<ktItemPtr>& parents) {
    if (itemSet_ == nullptr) return {};
    CommandScope step(this, wxGetTranslation(wxS("Add Polygon")));
    UpdateLock hold(this);
    const HBGObject polygon = GetEngine()->AddCurvilinearPolygonEmpty();
    if (!polygon || polygon->type_code() != gtype::kCurvilinearPolygon) return {};
    auto& sides = static_cast<gcurvilinear_polygon&>(*polygon);
    for (const PolygonEdge& edge : edges)
        if (gpolygon_segment* side = MakePolygonSide(sides, edge)) sides.append_piece(side);
    return EnterNewItem(*this, step, std::make_shared<ktPolygon>(polygon), parents);
}

ktItemWeakRef ktDoc::AddLineAxis(const s_line& line, int axisKind) {
    if (itemSet_ == nullptr) return {};
    FindEquivalentAxisVisitor search(axisKind);
    VisitItems(search, false);
    if (!search.GetResult().expired()) return search.GetResult();

    const bool wasModified = IsModified();
    ktItemWeakRef result;
    const HBGObject object = GetEngine()->AddLine(SymScalar(line.n.x), SymScalar(line.n.y), SymScalar(line.c), false);
    if (object) {
        auto item = std::make_shared<ktLineAxis>(object, axisKind);
        itemSet_->Insert(item);
        result = item;
        // The axis's own equation keeps it where it is.
        SymScalar equation;
        if (ParseExpression(axisKind == 1 ? wxS("X=0") : wxS("Y=0"), equation, 0)) {
            bool accepted = false;
            GetEngine()->AddLineEquation(object, equation, accepted, true);
        }
    }
    Modify(wasModified);
    return result;
}

ktItemWeakRef ktDoc::AddVerticalAxis() {
    return AddLineAxis(s_line(s_vector(HBReal(-1.0), HBReal(0.0)), HBReal(0.0)), 1);
}

ktItemWeakRef ktDoc::AddHorizontalAxis() {
    return AddLineAxis(s_line(s_vector(HBReal(0.0), HBReal(1.0)), HBReal(0.0)), 0);
}

void ktDoc::AddAxes() {
    AddHorizontalAxis();
    AddVerticalAxis();
}

// A vector joins its points like a segment, so the search for an existing join finds
// segments and vectors alike, in either direction: two points are joined once.
ktItemWeakRef ktDoc::AddVector(const ktItemWeakRef& first, const ktItemWeakRef& second) {
    ktItemPtr from;
    ktItemPtr to;
    HBGObject a;
    HBGObject b;
    if (itemSet_ == nullptr || !JoinedEndPoints(first, second, from, to, a, b)) return {};
    // The segment search through the item index, as for segments: a full walk per vector
    // would make reading a file of vectors quadratic.
    const ktItemWeakRef existing = ShowEquivalent(FindEquivalentLineSegment(a, b));
    if (!existing.expired()) return existing;

    CommandScope step(this, wxGetTranslation(wxS("Add Vector")));
    UpdateLock hold(this);
    const HBGObject vector = GetEngine()->AddVector(a, b, false);
    if (!vector) return {};
    // Drawn below its end points, like a segment.
    return EnterNewItem(*this, step, std::make_shared<ktVector>(vector), {from, to});
}

ktItemWeakRef ktDoc::AddCircle(const ktItemWeakRef& centre, const ktItemWeakRef& point) {
    const ktItemPtr middle = centre.lock();
    const ktItemPtr through = point.lock();
    if (!middle || !through || itemSet_ == nullptr) return {};
    const HBGObject a = middle->GetEngineObject();
    const HBGObject b = through->GetEngineObject();
    if (!a || !b) return {};
    // Two points.
    if (!FindSelectionType(centre, point).Contains(11)) return {};
    FindEquivalentCircleVisitor search(this, a, b);
    const ktItemWeakRef existing = FindAndShowEquivalent(search);
    if (!existing.expired()) return existing;

    CommandScope step(this, wxGetTranslation(wxS("Add Circle")));
    UpdateLock hold(this);
    const HBGObject circle = GetEngine()->AddCircle(a, b, false);
    if (!circle) return {};
    return EnterNewItem(*this, step, std::make_shared<ktCircle>(circle), {middle, through});
}

}  // namespace qb
