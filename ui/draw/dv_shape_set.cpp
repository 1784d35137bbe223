/*
 * Keeps a record of drawn shapes, sorted into numbered layers, that can be hit-tested, measured,
 * moved and drawn again in one colour. Between StartRecording and StopRecording the Add calls
 * append to one working list; SetLayer files that list under its number and takes up another, and
 * StopRecording files the last one. The queries, Offset and Draw look at the filed layers alone,
 * so shapes still in the working list are not seen by them. They walk the layers and leave the
 * geometry to the virtual methods of the shapes. Shapes are held by shared pointers, so copied
 * lists refer to the same objects.
 */
#include "ui/draw/dv_shape_set.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <utility>

#include <wx/brush.h>
#include <wx/pen.h>

#include "ui/draw/dv_dc.h"
#include "ui/draw/plane_geometry.h"

namespace qb {

namespace {

// The pen every highlight draws with: the colour, thickened by extra on each side.
void SetHighlightPen(dvDC& dc, const wxColour& colour, int width, int extra) {
    // A width of 3 with an extra of 2 gives a pen of 3 + 2 * 2 = 7 pixels: the line keeps its
    // centre and gains 2 on either side.
    dc.SetPen(wxPen(colour, width + 2 * extra, wxPENSTYLE_SOLID));
}

// The union of the shapes' own boxes; an empty list gives the rectangle 0, 0, 0, 0.
wxRect ShapeListBounds(const dvShapeSet::ShapeList& list) {
    wxRect bounds(0, 0, 0, 0);
    for (const dvShapeSet::ShapePtr& shape : list) RectUnion(bounds, shape->GetBounds());
    return bounds;
}

}  // namespace

// --- SolidRect ---------------------------------------------------------------------------

bool dvShapeSet::SolidRect::IntersectsRect(const wxRect& pick, bool) const {
    // The outline flag is ignored: a pick wholly inside the box hits it in both modes.
    return pick.Intersects(rect_);
}

void dvShapeSet::SolidRect::Draw(dvDC* dc, const wxColour& colour, int extra) const {
    if (dc == nullptr) return;
    dc->SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
    dc->SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
    // Without thickening the box goes through dvDC like the other shapes; with it, the frame goes
    // straight to the underlying DC, so the drawing switch of dvDC has to be asked by hand.
    if (extra <= 0) {
        dc->DrawRectangle(rect_, true);
    } else if (dc->IsDrawingEnabled()) {
        // A thick highlight of a box is a rounded frame around it, drawn but not recorded.
        dc->GetDC()->DrawRoundedRectangle(InflateRect(rect_, extra), extra);
    }
}

// --- Segment -------------------------------------------------------------------------------

bool dvShapeSet::SolidRect::IsMovedCopyOf(const Shape& other, const wxPoint& offset) const {
    // The cast alone would also accept a class derived from SolidRect, so the exact types are
    // compared as well. A box at (10, 10) matches one at (7, 6) of the same size for the offset
    // (3, 4).
    const auto* rect = dynamic_cast<const SolidRect*>(&other);
    return rect != nullptr && typeid(*rect) == typeid(*this) &&
           rect_ == wxRect(rect->rect_.GetTopLeft() + offset, rect->rect_.GetSize());
}

// The ends are compared in order: the same line recorded from its other end does not count as a
// copy.
bool dvShapeSet::Segment::IsMovedCopyOf(const Shape& other, const wxPoint& offset) const {
    const auto* segment = dynamic_cast<const Segment*>(&other);
    return segment != nullptr && typeid(*segment) == typeid(*this) && width_ == segment->width_ &&
           GetStart() == segment->GetStart() + offset && GetEnd() == segment->GetEnd() + offset;
}

wxRect dvShapeSet::Segment::GetBounds() const { return SegmentBounds(x1_, y1_, x2_, y2_, width_); }

// The pick is grown by the pen width and tested against the bare centre line, which spares the
// geometry helper from knowing about thick lines.
bool dvShapeSet::Segment::IntersectsRect(const wxRect& pick, bool) const {
    return RectIntersectsSegment(InflateRect(pick, width_), {x1_, y1_}, {x2_, y2_});
}

void dvShapeSet::Segment::Draw(dvDC* dc, const wxColour& colour, int extra) const {
    if (dc == nullptr) return;
    SetHighlightPen(*dc, colour, width_, extra);
    dc->DrawLine(x1_, y1_, x2_, y2_);
}

void dvShapeSet::Segment::Offset(int dx, int dy) {
    x1_ += dx;
    y1_ += dy;
    x2_ += dx;
    y2_ += dy;
}

// --- Circle and SolidCircle ----------------------------------------------------------------

wxRect dvShapeSet::Circle::GetBounds() const { return CircleBounds(x_, y_, radius_, width_); }

bool dvShapeSet::Circle::IntersectsRect(const wxRect& pick, bool) const {
    return RectIntersectsCircle(InflateRect(pick, width_), {x_, y_}, radius_);
}

void dvShapeSet::Circle::Draw(dvDC* dc, const wxColour& colour, int extra) const {
    if (dc == nullptr) return;
    SetHighlightPen(*dc, colour, width_, extra);
    // Without a transparent brush the circle would be filled with whatever brush an earlier shape
    // left selected.
    dc->SetBrush(*wxTRANSPARENT_BRUSH);
    dc->DrawCircle(wxPoint(x_, y_), radius_);
}

void dvShapeSet::Circle::Offset(int dx, int dy) {
    x_ += dx;
    y_ += dy;
}

bool dvShapeSet::SolidCircle::IntersectsRect(const wxRect& pick, bool outlineOnly) const {
    // The growth by the pen width serves both tests; the flag then chooses between the rim alone
    // and the rim with its interior.
    const wxRect grown = InflateRect(pick, width_);
    return outlineOnly ? RectIntersectsCircle(grown, {x_, y_}, radius_)
                       : RectIntersectsDisc(grown, {x_, y_}, radius_);
}

void dvShapeSet::SolidCircle::Draw(dvDC* dc, const wxColour& colour, int extra) const {
    if (dc == nullptr) return;
    SetHighlightPen(*dc, colour, width_, extra);
    dc->SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
    dc->DrawCircle(wxPoint(x_, y_), radius_);
    // Drops the solid brush again, so that it does not stay selected for what is drawn next.
    dc->SetBrush(wxNullBrush);
}

// --- Arc -----------------------------------------------------------------------------------

int dvShapeSet::Arc::Radius() const {
    // The radius is not stored but taken from the start point, and the cast drops its fraction.
    // Offset moves start and centre together, so it stays the same.
    return static_cast<int>(PixelDistance(start_.x, start_.y, centre_.x, centre_.y));
}

wxRect dvShapeSet::Arc::GetBounds() const {
    // Equal ends would otherwise describe an arc of no length, so this case goes to the circle
    // helpers, here and in IntersectsRect.
    if (IsFullCircle()) return CircleBounds(centre_.x, centre_.y, Radius(), width_);
    return ArcBounds(start_, end_, centre_, width_);
}

bool dvShapeSet::Arc::IntersectsRect(const wxRect& pick, bool) const {
    const wxRect grown = InflateRect(pick, width_);
    if (IsFullCircle()) return RectIntersectsCircle(grown, centre_, Radius());
    return RectIntersectsArc(grown, start_, end_, centre_);
}

void dvShapeSet::Arc::Draw(dvDC* dc, const wxColour& colour, int extra) const {
    if (dc == nullptr) return;
    SetHighlightPen(*dc, colour, width_, extra);
    dc->SetBrush(*wxTRANSPARENT_BRUSH);
    dc->DrawArc(start_.x, start_.y, end_.x, end_.y, centre_.x, centre_.y);
}

void dvShapeSet::Arc::Offset(int dx, int dy) {
    const wxPoint d(dx, dy);
    start_ += d;
    end_ += d;
    centre_ += d;
}

// --- EllipticalArc -------------------------------------------------------------------------

wxRect dvShapeSet::EllipticalArc::GetBounds() const {
    return InflateRect(EllipticArcBounds(ellipse_, start_, end_), width_);
}

bool dvShapeSet::EllipticalArc::IntersectsRect(const wxRect& pick, bool) const {
    return RectIntersectsEllipticArc(pick, ellipse_, start_, end_);
}

void dvShapeSet::EllipticalArc::Draw(dvDC* dc, const wxColour& colour, int extra) const {
    if (dc == nullptr) return;
    SetHighlightPen(*dc, colour, width_, extra);
    dc->SetBrush(*wxTRANSPARENT_BRUSH);
    dc->DrawEllipticArc(ellipse_.GetPosition(), ellipse_.GetSize(), startAngle_, endAngle_, true);
}

// The end points and the ellipse's box must move together, since hit testing uses both; the angles
// are unaffected by a move.
void dvShapeSet::EllipticalArc::Offset(int dx, int dy) {
    const wxPoint d(dx, dy);
    start_ += d;
    end_ += d;
    ellipse_.Offset(dx, dy);
}

// --- Polygon kinds -------------------------------------------------------------------------

dvShapeSet::Polygon::Polygon(int n, const wxPoint points[], int xOffset, int yOffset, int width)
    : width_(width), count_(n) {
    // The offsets are added once, here, so the stored points are final and the offsets need not be
    // kept. count_ holds n as given, before the outline is closed, which is what PolyLine reports
    // as its point count.
    for (int i = 0; i < n; ++i)
        points_.AddPoint(wxPoint2DDouble(points[i].x + xOffset, points[i].y + yOffset));
    points_.Close();
    const wxRect2DDouble box = points_.GetBoundingBox();
    const int x = static_cast<int>(box.m_x);
    const int y = static_cast<int>(box.m_y);
    // A box without width or height is given one pixel, so that a straight horizontal or vertical
    // outline still has an area to intersect. With x = 10 and width 5 the bounds run from 10 to
    // 15, a width of 15 - 10 + 1 = 6; with width 0 they run from 10 to 11, a width of 2.
    const double right = box.m_width == 0 ? box.m_x + 1 : box.m_x + box.m_width;
    const double bottom = box.m_height == 0 ? box.m_y + 1 : box.m_y + box.m_height;
    bounds_ = wxRect(x, y, static_cast<int>(right) - x + 1, static_cast<int>(bottom) - y + 1);
}

std::vector<wxPoint> dvShapeSet::Polygon::PixelPoints() const {
    std::vector<wxPoint> pixels;
    pixels.reserve(points_.GetCount());
    for (std::size_t i = 0; i < points_.GetCount(); ++i) {
        const wxPoint2DDouble& p = points_.GetPoint(i);
        // The cast loses nothing: the points start as integers and Offset adds integers.
        pixels.emplace_back(static_cast<int>(p.m_x), static_cast<int>(p.m_y));
    }
    return pixels;
}

bool dvShapeSet::Polygon::OutlineIntersects(const wxRect& pick) const {
    // The bounds give a cheap refusal before the points are copied; fewer than two points have no
    // edge to test.
    if (!pick.Intersects(bounds_) || points_.GetCount() < 2) return false;
    const std::vector<wxPoint> pixels = PixelPoints();
    // GetPointCount is virtual, and this is how a PolyLine leaves out its closing edge: it answers
    // with the given count rather than the length of the closed list. The minimum keeps the loop
    // inside the vector in either case.
    const int count = std::min(GetPointCount(), static_cast<int>(pixels.size()));
    for (int k = 1; k < count; ++k)
        if (RectIntersectsSegment(pick, pixels[k - 1], pixels[k])) return true;
    return false;
}

bool dvShapeSet::Polygon::IntersectsRect(const wxRect& pick, bool) const {
    return OutlineIntersects(pick);
}

void dvShapeSet::Polygon::Draw(dvDC* dc, const wxColour& colour, int extra) const {
    if (dc == nullptr) return;
    SetHighlightPen(*dc, colour, width_, extra);
    const std::vector<wxPoint> pixels = PixelPoints();
    // The same limit as in OutlineIntersects, so what is highlighted and what can be picked are
    // the same edges.
    const int count = std::min(GetPointCount(), static_cast<int>(pixels.size()));
    dc->DrawLines(count, pixels.data(), 0, 0);
}

void dvShapeSet::Polygon::Offset(int dx, int dy) {
    // The polygon is rebuilt point by point, the closing point included, so no second closing is
    // needed.
    wxRealPolygon moved;
    for (std::size_t i = 0; i < points_.GetCount(); ++i) {
        const wxPoint2DDouble& p = points_.GetPoint(i);
        moved.AddPoint(wxPoint2DDouble(p.m_x + dx, p.m_y + dy));
    }
    points_ = moved;
    // Bounds are moved and not computed again; points_ and bounds_ have to change together,
    // because the hit tests refuse by the bounds first.
    bounds_.Offset(dx, dy);
}

bool dvShapeSet::SolidPolygon::IntersectsRect(const wxRect& pick, bool outlineOnly) const {
    if (!outlineOnly && pick.Intersects(bounds_)) {
        // The last pixel inside the pick: for x = 10 and width 5 the right corner is at 14.
        const int right = pick.x + pick.width - 1;
        const int bottom = pick.y + pick.height - 1;
        if (points_.Contains(pick.x, pick.y) || points_.Contains(right, pick.y) ||
            points_.Contains(right, bottom) || points_.Contains(pick.x, bottom) ||
            RectContainsRect(pick, bounds_))
            return true;
    }
    // Reached for outline picks, and also when no corner lies inside: a thin spike can cross the
    // pick between its corners, and then only the edges show it.
    return OutlineIntersects(pick);
}

void dvShapeSet::SolidPolygon::Draw(dvDC* dc, const wxColour& colour, int extra) const {
    if (dc == nullptr) return;
    SetHighlightPen(*dc, colour, width_, extra);
    dc->SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
    const std::vector<wxPoint> pixels = PixelPoints();
    // Takes the whole closed list, not GetPointCount, since the interior is filled here.
    dc->DrawPolygon(static_cast<int>(pixels.size()), pixels.data(), 0, 0, true, wxODDEVEN_RULE);
    dc->SetBrush(wxNullBrush);
}

// --- The set -------------------------------------------------------------------------------

dvShapeSet::ShapeList& dvShapeSet::LayerList(int layer) {
    // layers_ is kept sorted by number with no number twice; the binary search here and in
    // FindLayer depends on it. The returned reference lasts until the next layer is inserted,
    // which may move the array.
    const auto at = std::lower_bound(layers_.begin(), layers_.end(), layer,
                                     [](const Layer& entry, int number) { return entry.first < number; });
    if (at != layers_.end() && at->first == layer) return at->second;
    // Room for the value and the mark of a measure at once.
    if (layers_.capacity() == 0) {
        layers_.reserve(2);
        // With no capacity the array is empty, so appending keeps the order. The iterator found
        // above is not used, because the reserve has invalidated it.
        return layers_.emplace_back(layer, ShapeList{}).second;
    }
    return layers_.insert(at, Layer(layer, ShapeList{}))->second;
}

dvShapeSet::ShapeList* dvShapeSet::FindLayer(int layer) {
    // Casting the const away is sound because this overload is called on an object that is not
    // const.
    return const_cast<ShapeList*>(std::as_const(*this).FindLayer(layer));
}

const dvShapeSet::ShapeList* dvShapeSet::FindLayer(int layer) const {
    const auto at = std::lower_bound(layers_.begin(), layers_.end(), layer,
                                     [](const Layer& entry, int number) { return entry.first < number; });
    return at != layers_.end() && at->first == layer ? &at->second : nullptr;
}

void dvShapeSet::StartRecording(int layer) {
    // A new recording throws away the filed layers too, not just the working list. Clearing keeps
    // the array's capacity for the next paint.
    current_.clear();
    layers_.clear();
    currentLayer_ = layer;
    recording_ = true;
}

// Files the working list in place of what its layer held. An empty list is not filed, so a
// recording without shapes creates no layer, and a second call changes no layer.
void dvShapeSet::StopRecording() {
    // Handed over rather than copied: every item of every paint ends its recording here,
    // and StartRecording empties the list before it is used again.
    if (!current_.empty()) LayerList(currentLayer_) = std::move(current_);
    // A vector that was moved from is valid but its content is unspecified, so it is emptied
    // explicitly.
    current_.clear();
    recording_ = false;
}

void dvShapeSet::SetLayer(int layer) {
    if (!recording_ || layer == currentLayer_) return;
    // Filed even when empty, unlike in StopRecording: starting on layer 0, going to layer 1 and
    // stopping without a shape leaves an empty layer 0 and no layer 1. Going from 0 to 1 and back
    // takes up the earlier list, so new shapes are appended after the old ones.
    LayerList(currentLayer_) = std::move(current_);
    current_.clear();
    // Taken out of its slot, which the next change of layer or the end of the recording
    // fills again.
    if (ShapeList* found = FindLayer(layer)) current_ = std::move(*found);
    currentLayer_ = layer;
}

// Works outside a recording as well and replaces the layer's list. The pointers are copied, not
// the shapes, so a later Offset is seen through both lists.
void dvShapeSet::StoreLayer(const ShapeList& list, int layer) { LayerList(layer) = list; }

void dvShapeSet::CollapseToBounds() {
    if (!recording_ || current_.empty()) return;
    // Measured before the list is replaced. The single SolidRect left behind also makes the layer
    // count for GetTextBounds.
    const wxRect bounds = ShapeListBounds(current_);
    current_.assign(1, std::make_shared<SolidRect>(bounds));
}

void dvShapeSet::Add(ShapePtr shape) {
    if (recording_) current_.push_back(std::move(shape));
}

void dvShapeSet::AddSolidRect(const wxRect& r) {
    // Add checks the flag again; the test here saves building a shape that would be thrown away.
    if (recording_) Add(std::make_shared<SolidRect>(r));
}

void dvShapeSet::AddSegment(int x1, int y1, int x2, int y2, int width) {
    if (recording_) Add(std::make_shared<Segment>(x1, y1, x2, y2, width));
}

void dvShapeSet::AddCircle(int x, int y, int radius, int width) {
    if (recording_) Add(std::make_shared<Circle>(x, y, radius, width));
}

void dvShapeSet::AddSolidCircle(int x, int y, int radius, int width) {
    if (recording_) Add(std::make_shared<SolidCircle>(x, y, radius, width));
}

void dvShapeSet::AddArc(int x1, int y1, int x2, int y2, int xc, int yc, int width) {
    if (recording_) Add(std::make_shared<Arc>(x1, y1, x2, y2, xc, yc, width));
}

void dvShapeSet::AddEllipticalArc(int x, int y, int w, int h, int x1, int y1, int x2, int y2,
                                  double startAngle, double endAngle, int width) {
    if (recording_)
        Add(std::make_shared<EllipticalArc>(wxRect(x, y, w, h), wxPoint(x1, y1), wxPoint(x2, y2),
                                            startAngle, endAngle, width));
}

void dvShapeSet::AddPolygon(int n, const wxPoint points[], int xOffset, int yOffset, int width) {
    if (recording_) Add(std::make_shared<Polygon>(n, points, xOffset, yOffset, width));
}

void dvShapeSet::AddPolyLine(int n, const wxPoint points[], int xOffset, int yOffset, int width) {
    if (recording_) Add(std::make_shared<PolyLine>(n, points, xOffset, yOffset, width));
}

void dvShapeSet::AddSolidPolygon(int n, const wxPoint points[], int xOffset, int yOffset,
                                 int width) {
    if (recording_) Add(std::make_shared<SolidPolygon>(n, points, xOffset, yOffset, width));
}

wxRect dvShapeSet::GetBounds() const {
    wxRect bounds(0, 0, 0, 0);
    for (const auto& [layer, list] : layers_) RectUnion(bounds, ShapeListBounds(list));
    return bounds;
}

wxRect dvShapeSet::GetLayerBounds(int layer) const {
    const ShapeList* found = FindLayer(layer);
    return found == nullptr ? wxRect(0, 0, 0, 0) : ShapeListBounds(*found);
}

wxRect dvShapeSet::GetTextBounds() const {
    wxRect bounds(0, 0, 0, 0);
    for (const auto& [layer, list] : layers_) {
        const bool holdsText = std::any_of(list.begin(), list.end(), [](const ShapePtr& shape) {
            return dynamic_cast<const SolidRect*>(shape.get()) != nullptr;
        });
        // One solid rectangle is enough to bring in the whole layer, with its lines and curves.
        if (holdsText) RectUnion(bounds, ShapeListBounds(list));
    }
    return bounds;
}

bool dvShapeSet::ListHits(const ShapeList& list, const wxRect& pick, bool outlineOnly) {
    for (const ShapePtr& shape : list)
        if (shape->IntersectsRect(pick, outlineOnly)) return true;
    return false;
}

bool dvShapeSet::HitAnyLayer(const wxRect& pick) const {
    for (const auto& [layer, list] : layers_)
        if (ListHits(list, pick, false)) return true;
    return false;
}

bool dvShapeSet::HitLayer(const wxRect& pick, int layer) const {
    if (layer == -1) return HitAnyLayer(pick);
    const ShapeList* found = FindLayer(layer);
    return found != nullptr && ListHits(*found, pick, false);
}

bool dvShapeSet::HitLayerOutline(const wxRect& pick, int layer) const {
    const ShapeList* found = FindLayer(layer);
    return found != nullptr && ListHits(*found, pick, true);
}

std::set<int> dvShapeSet::GetLayers() const {
    std::set<int> numbers;
    for (const auto& [layer, list] : layers_) numbers.insert(layer);
    return numbers;
}

std::set<int> dvShapeSet::GetLayersHit(const wxRect& pick) const {
    std::set<int> numbers;
    for (const auto& [layer, list] : layers_)
        if (ListHits(list, pick, false)) numbers.insert(layer);
    return numbers;
}

// The list is a copy but its shapes are those of the set: moving one through the result moves it
// here too.
dvShapeSet::ShapeList dvShapeSet::GetLayerShapes(int layer) const {
    const ShapeList* found = FindLayer(layer);
    return found == nullptr ? ShapeList{} : *found;
}

bool dvShapeSet::IsMovedCopyOf(const dvShapeSet& other, const wxPoint& offset) const {
    if (layers_.size() != other.layers_.size()) return false;
    for (auto mine = layers_.begin(), theirs = other.layers_.begin(); mine != layers_.end(); ++mine, ++theirs) {
        // Both arrays are sorted by layer, so walking them side by side pairs equal numbers; a
        // differing number or count ends the comparison before the second list is indexed.
        if (mine->first != theirs->first || mine->second.size() != theirs->second.size()) return false;
        // Shapes are paired by position. Only SolidRect and Segment can answer true, so a set that
        // holds a circle, an arc or a polygon is never found to be a moved copy.
        for (std::size_t i = 0; i < mine->second.size(); ++i)
            if (!mine->second[i]->IsMovedCopyOf(*theirs->second[i], offset)) return false;
    }
    return true;
}

void dvShapeSet::Offset(int dx, int dy) {
    for (auto& [layer, list] : layers_)
        for (const ShapePtr& shape : list) shape->Offset(dx, dy);
}

void dvShapeSet::Draw(dvDC* dc, const wxColour& colour, int extra) const {
    // Layers are drawn in ascending number and shapes in recorded order, so later ones cover
    // earlier ones. A null DC is handled by the shapes themselves.
    for (const auto& [layer, list] : layers_)
        for (const ShapePtr& shape : list) shape->Draw(dc, colour, extra);
}

void dvShapeSet::DrawLayer(dvDC* dc, const wxColour& colour, int extra, int layer) const {
    if (layer == -1) {
        Draw(dc, colour, extra);
        return;
    }
    const ShapeList* found = FindLayer(layer);
    if (found == nullptr) return;
    for (const ShapePtr& shape : *found) shape->Draw(dc, colour, extra);
}

}  // namespace qb
