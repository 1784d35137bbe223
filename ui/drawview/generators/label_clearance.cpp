#include "ui/drawview/generators/label_clearance.h"

#include <cmath>
#include <memory>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include "doc/items/angle_attachment.h"
#include "doc/items/label.h"
#include "doc/items/values/angle.h"
#include "doc/items/values/area_measure.h"
#include "doc/items/circle.h"
#include "doc/items/values/distance.h"
#include "doc/items/values/equation.h"
#include "doc/items/point.h"
#include "doc/model/doc.h"
#include "engine/numeric/math_constants.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/generators/distance_generator.h"
#include "ui/drawview/generators/label_obstacles.h"
#include "ui/drawview/item_shape_cache.h"
#include "ui/views/item_image.h"
#include "ui/widgets/graphics/gcdc_ex.h"

namespace qb {

namespace {

// How many steps of its own size a label is moved out at most.
constexpr int kClearanceSteps = 4;
// The gap, in pixels, that each step adds to the label's size.
constexpr int kClearanceGapPixels = 4;
// How far a point's name stands off the point's centre: the disc and a gap.
constexpr double kNameGapPixels = 9.0;

// The side of the dimension line that the segments at the pair of points chose, as the
// sign of the offset along the attachment's normal (the rule's side then keeps the
// dimension off the figure, so the other side is never tried); 0 when they chose none.
int SideChosenBySegments(ktDoc& document, const ktDistance& distance) {
    ktItemWeakRef first;
    ktItemWeakRef second;
    if (!ktDrawView::DistanceGenerator::GetPointParents(distance, first, second)) return 0;
    ktDrawView::DistanceGenerator::ChooseSideVisitor chooser(first, second);
    document.VisitItems(chooser, false);
    return chooser.GetSide();
}

// The point at angle and distance from the centre.
s_point ClearancePointAt(const s_point& centre, double angle, double distance) {
    return s_point(centre.x + HBReal(distance * std::cos(angle)), centre.y + HBReal(distance * std::sin(angle)));
}

}  // namespace

bool ktLabelClearance::Record(const ktItemWeakRef& item, dvShapeSet& shapes) const {
    ktCanvas* canvas = view_.GetCanvas();
    const ViewTransform* transform = view_.GetTransform();
    ktItemImage* image = view_.GetItemImage(item);
    if (!canvas || !transform || !image || item.expired()) return false;
    // The canvas paints through a graphics context over a bitmap; text measures the same
    // on one over a bitmap of the screen's kind.
    wxBitmap bitmap(1, 1);
    wxMemoryDC memory(bitmap);
    if (!memory.IsOk()) return false;
    wxGCDCEx graphics(memory);
    graphics.GetImplEx(memory);
    const std::shared_ptr<dvDC> dc = canvas->CreateDC(&graphics, true, false);
    dc->SetViewRect(transform->WorldToDeviceRect(transform->GetRegion()));
    dc->SetDrawingEnabled(false);
    const std::shared_ptr<ktDoc::ItemLookup> lookup = view_.GetItemLookup();
    dc->BeginRecording(0);
    image->DrawWithLookup(dc.get(), transform, item, lookup.get());
    dc->EndRecording();
    shapes = dc->GetShapeSet();
    return true;
}

void ktLabelClearance::CollectObstacles(const ktItemWeakRef& item, ktLabelObstacles& obstacles) const {
    view_.GetShapeCache().ForEach([&item, &obstacles](const ktItemWeakRef& other, const dvShapeSet& shapes) {
        // A deleted item's shapes are gone from the screen already.
        if (other.expired() || SameItem(other, item)) return;
        const ktItemPtr live = other.lock();
        obstacles.AddItem(shapes, dynamic_cast<const ktPoint*>(live.get()) != nullptr,
                          live->AsAttachedItem() != nullptr);
    });
}

bool ktLabelClearance::LeavesRoom(const ktItemWeakRef& item) {
    return ktItemLock<ktDistance>(item) || ktItemLock<ktCircleRadius>(item) ||
           ktItemLock<ktAreaPerimeterMeasure>(item) || ktItemLock<ktEquationMeasure>(item);
}

std::vector<s_point> ktLabelClearance::GetAlternatives(const ktItemWeakRef& item, const wxRect& valueBox) const {
    if (ktItemLock<ktDistance>(item)) return DistanceAlternatives(item, valueBox);
    if (ktItemLock<ktCircleRadius>(item)) return RadiusAlternatives(item, valueBox);
    // Area and perimeter labels stay where they were made, equations where the user picked
    // the curve: the rule fixes no side and no distance.
    if (ktItemLock<ktAreaPerimeterMeasure>(item) || ktItemLock<ktEquationMeasure>(item))
        return SurroundingAlternatives(item, valueBox);
    return {};
}

std::vector<s_point> ktLabelClearance::GetPlacesToMoveTo(const ktItemWeakRef& item, const wxRect& valueBox) const {
    if (ktItemLock<ktLabel>(item)) {
        std::vector<s_point> places = NameAlternatives(item, valueBox);
        if (!places.empty()) return places;
    }
    if (ktItemLock<ktAngle>(item)) {
        std::vector<s_point> places = AngleAlternatives(item, valueBox);
        if (!places.empty()) return places;
    }
    if (ktItemLock<ktDistance>(item)) {
        std::vector<s_point> places = DistanceAlternatives(item, valueBox);
        const std::vector<s_point> along = AlongDimensionAlternatives(item, valueBox);
        places.insert(places.end(), along.begin(), along.end());
        return places;
    }
    if (ktItemLock<ktCircleRadius>(item)) return RadiusAlternatives(item, valueBox);
    return SurroundingAlternatives(item, valueBox);
}

std::vector<s_point> ktLabelClearance::AlongDimensionAlternatives(const ktItemWeakRef& item,
                                                                  const wxRect& valueBox) const {
    const ktItemLock<ktDistance> distance(item);
    const ViewTransform* transform = view_.GetTransform();
    if (!distance || !transform) return {};
    const auto attachment = std::dynamic_pointer_cast<ktTwoPointAttachment>(distance->GetBehavior());
    ktAttachmentFrame frame;
    s_vector first;
    s_vector second;
    if (!attachment || !attachment->GetFrame(*distance, frame) || !attachment->GetParentPoint(*distance, first, 0) ||
        !attachment->GetParentPoint(*distance, second, 1))
        return {};
    const s_vector offset = distance->GetAttachedPosition(false) - frame.origin;
    const double along = Dot(offset, frame.direction).GetValue();
    const double across = Dot(offset, frame.normal).GetValue();
    // One step is the label's extent along the dimension line, and a gap; the label stays
    // between the extension lines, where the line is broken around it.
    s_vector direction = transform->WorldToDeviceVector(frame.direction);
    direction.Normalize();
    const double extent = std::fabs(direction.x.GetValue()) * valueBox.width +
                          std::fabs(direction.y.GetValue()) * valueBox.height + kClearanceGapPixels;
    const double step = transform->PixelsToWorldLength(static_cast<int>(std::ceil(extent))).GetValue();
    const double room = (second - first).Length().GetValue() * 0.5 - step * 0.5;
    std::vector<s_point> alternatives;
    for (int k = 1; k <= kClearanceSteps; ++k) {
        for (const double sign : {1.0, -1.0}) {
            const double shifted = along + sign * k * step * 0.5;
            if (std::fabs(shifted) > room) continue;
            alternatives.push_back(
                s_point(frame.origin + HBReal(shifted) * frame.direction + HBReal(across) * frame.normal));
        }
    }
    return alternatives;
}

std::vector<s_point> ktLabelClearance::NameAlternatives(const ktItemWeakRef& item, const wxRect& valueBox) const {
    const ktItemLock<ktLabel> name(item);
    const ViewTransform* transform = view_.GetTransform();
    if (!name || !transform) return {};
    const ktItemLock<ktPoint> point(name->GetParent(0));
    if (!point) return {};
    // The name is written with its top-left corner at its position; the places put the
    // box beside the point's disc, all round it, then in two rings further out.
    const s_point centre = transform->WorldToDevice(point->GetPositionOrOrigin());
    const double w = valueBox.width;
    const double h = valueBox.height;
    std::vector<s_point> alternatives;
    for (const double gap : {kNameGapPixels, kNameGapPixels + h, kNameGapPixels + 2 * h}) {
        const double slant = gap * 0.7;
        const double corners[][2] = {{gap, -h / 2},          {slant, -slant - h}, {-w / 2, -gap - h},
                                     {-slant - w, -slant - h}, {-gap - w, -h / 2},  {-slant - w, slant},
                                     {-w / 2, gap},          {slant, slant}};
        for (const auto& corner : corners) {
            const wxPoint device(static_cast<int>(std::lround(centre.x.GetValue() + corner[0])),
                                 static_cast<int>(std::lround(centre.y.GetValue() + corner[1])));
            alternatives.push_back(transform->DeviceToWorld(device));
        }
    }
    return alternatives;
}

std::vector<s_point> ktLabelClearance::AngleAlternatives(const ktItemWeakRef& item, const wxRect& valueBox) const {
    const ktItemLock<ktAngle> angle(item);
    const ViewTransform* transform = view_.GetTransform();
    if (!angle || !transform) return {};
    const auto attachment = std::dynamic_pointer_cast<ktLineLineAngleAttachment>(angle->GetBehavior());
    ktAngleGeometry geometry;
    if (!attachment || !attachment->GetAngleGeometry(*angle, geometry)) return {};
    const s_vector toLabel = angle->GetAttachedPosition(false) - geometry.vertex;
    const double reach = toLabel.Length().GetValue();
    if (!(reach > 0.0)) return {};
    const double here = toLabel.Angle().GetValue();
    // Further out along the arc's radius in steps of the label's half diagonal, then the
    // same turned toward either arm, staying inside the angle.
    const double diagonal = std::hypot(valueBox.width * 0.5, valueBox.height * 0.5) + kClearanceGapPixels;
    const double step = transform->PixelsToWorldLength(static_cast<int>(std::ceil(diagonal))).GetValue();
    const double toFirst = std::remainder(geometry.firstRay.Angle().GetValue() - here, 2 * kPi);
    const double toSecond = std::remainder(geometry.secondRay.Angle().GetValue() - here, 2 * kPi);
    std::vector<s_point> alternatives;
    for (int k = 1; k <= kClearanceSteps; ++k) alternatives.push_back(ClearancePointAt(geometry.vertex, here, reach + k * step));
    for (int k = 0; k <= kClearanceSteps; ++k) {
        for (const double turn : {toFirst * 0.5, toSecond * 0.5})
            alternatives.push_back(ClearancePointAt(geometry.vertex, here + turn, reach + k * step));
    }
    return alternatives;
}

std::vector<s_point> ktLabelClearance::DistanceAlternatives(const ktItemWeakRef& item,
                                                            const wxRect& valueBox) const {
    const ktItemLock<ktDistance> distance(item);
    const ViewTransform* transform = view_.GetTransform();
    ktDoc* document = view_.GetDoc();
    if (!distance || !transform || !document) return {};
    const auto attachment = std::dynamic_pointer_cast<ktTwoPointAttachment>(distance->GetBehavior());
    ktAttachmentFrame frame;
    if (!attachment || !attachment->GetFrame(*distance, frame)) return {};
    const s_vector offset = distance->GetAttachedPosition(false) - frame.origin;
    const HBReal along = Dot(offset, frame.direction);
    const double across = Dot(offset, frame.normal).GetValue();
    // A label stored on the other side (one read from a file, or left on the segment)
    // moves out on the rule's side.
    const int chosen = SideChosenBySegments(*document, *distance);
    const double side = chosen != 0 ? chosen : (across < 0.0 ? -1.0 : 1.0);
    // One step is the label's extent across the dimension line, and a gap.
    s_vector normal = transform->WorldToDeviceVector(frame.normal);
    normal.Normalize();
    const double extent = std::fabs(normal.x.GetValue()) * valueBox.width +
                          std::fabs(normal.y.GetValue()) * valueBox.height + kClearanceGapPixels;
    const double step = transform->PixelsToWorldLength(static_cast<int>(std::ceil(extent))).GetValue();
    const auto at = [&](double signedOffset) {
        return s_point(frame.origin + along * frame.direction + HBReal(signedOffset) * frame.normal);
    };
    std::vector<s_point> alternatives;
    for (int k = 1; k <= kClearanceSteps; ++k) alternatives.push_back(at(side * (std::fabs(across) + k * step)));
    if (chosen == 0) {
        for (int k = 0; k <= kClearanceSteps; ++k)
            alternatives.push_back(at(-side * (std::fabs(across) + k * step)));
    }
    return alternatives;
}

std::vector<s_point> ktLabelClearance::RadiusAlternatives(const ktItemWeakRef& item, const wxRect& valueBox) const {
    const ktItemLock<ktCircleRadius> radius(item);
    const ViewTransform* transform = view_.GetTransform();
    if (!radius || !transform) return {};
    s_point centre;
    s_point through;
    radius->GetRadiusEndPoint(centre, 0);
    radius->GetRadiusEndPoint(through, 1);
    const double r = (through - centre).Length().GetValue();
    if (!(r > 0.0)) return {};
    const s_vector toLabel = radius->GetAttachedPosition(false) - centre;
    const double t = toLabel.Length().GetValue() / r;
    const double angle = t > 0.0 ? toLabel.Angle().GetValue() : (centre - through).Angle().GetValue();
    // Outside the circle: the label's half diagonal beyond it, and room for the leader's
    // arrowhead on the circle (about a line of text long).
    const double beyond = std::hypot(valueBox.width * 0.5, valueBox.height * 0.5) + valueBox.height + kClearanceGapPixels;
    const double outside = r + transform->PixelsToWorldLength(static_cast<int>(std::ceil(beyond))).GetValue();
    static constexpr double kTurns[] = {kPi / 4, -kPi / 4, kPi / 2, -kPi / 2, 3 * kPi / 4, -3 * kPi / 4, kPi};

    std::vector<s_point> alternatives;
    // Further out along the radius, while the label still lies inside the circle.
    for (const double further : {t + 0.15, t + 0.3})
        if (further < 0.9) alternatives.push_back(ClearancePointAt(centre, angle, further * r));
    for (const double turn : kTurns) alternatives.push_back(ClearancePointAt(centre, angle + turn, t * r));
    alternatives.push_back(ClearancePointAt(centre, angle, outside));
    for (const double turn : kTurns) alternatives.push_back(ClearancePointAt(centre, angle + turn, outside));
    return alternatives;
}

std::vector<s_point> ktLabelClearance::SurroundingAlternatives(const ktItemWeakRef& item,
                                                               const wxRect& valueBox) const {
    const ktItemLock<ktAttachedItem> attached(item);
    const ViewTransform* transform = view_.GetTransform();
    if (!attached || !transform) return {};
    const s_point start = attached->GetAttachedPosition(false);
    const double dx = valueBox.width + kClearanceGapPixels;
    const double dy = valueBox.height + kClearanceGapPixels;
    // Device directions (y downwards): below, above, right, left, then across.
    static constexpr int kDirections[][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    std::vector<s_point> alternatives;
    for (int k = 1; k <= kClearanceSteps - 1; ++k) {
        for (const auto& direction : kDirections) {
            const s_vector device(HBReal(k * dx * direction[0]), HBReal(k * dy * direction[1]));
            alternatives.push_back(s_point(start + transform->DeviceToWorldVector(device)));
        }
    }
    return alternatives;
}

bool ktLabelClearance::Place(const ktItemWeakRef& reference) {
    const ktItemLock<ktAttachedItem> item(reference);
    ktCanvas* canvas = view_.GetCanvas();
    if (!item || !canvas || !LeavesRoom(reference)) return false;
    const std::shared_ptr<ktAttachedItemBehavior> behaviour = item->GetBehavior();
    if (!behaviour) return false;
    ktLabelObstacles obstacles(wxRect(wxPoint(0, 0), canvas->GetClientSize()));
    CollectObstacles(reference, obstacles);
    // A view that has painted nothing yet shows nothing to cover.
    dvShapeSet shapes;
    if (obstacles.GetItemCount() == 0 || !Record(reference, shapes)) return false;
    const int cost = obstacles.Cost(shapes);
    bool moved = false;
    if (cost > 0) {
        // The rule's placement, to go back to when no alternative does better.
        const std::shared_ptr<ktAttachedItemBehavior> rule = behaviour->Clone();
        const std::vector<s_point> alternatives = GetAlternatives(reference, ktLabelObstacles::ValueBox(shapes));
        s_point best;
        moved = FindCheaper(reference, obstacles, alternatives, cost, best);
        if (moved) item->MoveAttachedTo(best, false);
        else behaviour->CopyFrom(rule);
    }
    // Until the next paint, picking and the next new label see the label where it is.
    if (Record(reference, shapes)) {
        view_.GetShapeCache().Remove(reference);
        view_.GetShapeCache().Store(reference, shapes);
    }
    return moved;
}

bool ktLabelClearance::FindCheaper(const ktItemWeakRef& reference, const ktLabelObstacles& obstacles,
                                   const std::vector<s_point>& alternatives, int cost, s_point& best) const {
    const ktItemLock<ktAttachedItem> item(reference);
    if (!item) return false;
    bool found = false;
    dvShapeSet shapes;
    for (const s_point& alternative : alternatives) {
        item->MoveAttachedTo(alternative, false);
        if (!Record(reference, shapes)) break;
        const int alternativeCost = obstacles.Cost(shapes);
        if (alternativeCost >= cost) continue;
        cost = alternativeCost;
        best = alternative;
        found = true;
        if (cost == 0) break;
    }
    return found;
}

}  // namespace qb
