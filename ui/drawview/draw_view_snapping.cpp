// ktDrawView: what a new point snaps to, and selecting the items inside a rectangle.
//
// The snap classification reads the engine objects of the targets under the pointer in
// the order the picking found them and answers, with the objects it chose:
//
//   result              meaning                                first      second
//   kSnapNothing        nothing to snap to                     unchanged  unchanged
//   kSnapOnPoint        an existing point                      the point  cleared
//   kSnapOnLine         on one line-like object                the object unchanged
//   kSnapAtIntersection at the intersection of two line-likes  first      second
//   kSnapOnCurve        on a curve or conic (with the line,    the curve  the line or
//                       segment or vector a conic met)                    unchanged
//   kSnapOnTransform    a transform                            transform  cleared
//
// Line-like objects are circles, lines, segments and vectors.

#include <optional>

#include "doc/items/item.h"
#include "engine/graph/gsegment.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/item_shape_cache.h"
#include "ui/views/item_target.h"

namespace qb {

namespace {

// Engine type codes of the objects a point snaps to.
namespace snap_type {
constexpr int kEllipse = 2;
constexpr int kConic3 = 3;
constexpr int kBasicCircle = 4;
constexpr int kCircle = 5;
constexpr int kCircle1 = 1;
constexpr int kPoint = 6;
constexpr int kLine = 7;
constexpr int kSegment = 11;
constexpr int kVector = 14;
constexpr int kCentralConic = 27;
constexpr int kTranslation = 30;
constexpr int kReflection = 31;
constexpr int kRotation = 32;
constexpr int kDilatation = 33;
}  // namespace snap_type

int SnapTypeCode(const HBGObject& object) { return object ? object->type_code() : 0; }

bool IsSnapCircle(int code) {
    return code == snap_type::kCircle1 || code == snap_type::kBasicCircle || code == snap_type::kCircle;
}

bool IsSnapLineLike(int code) {
    return IsSnapCircle(code) || code == snap_type::kLine || code == snap_type::kSegment ||
           code == snap_type::kVector;
}

bool IsSnapStraight(int code) {
    return code == snap_type::kLine || code == snap_type::kSegment || code == snap_type::kVector;
}

bool IsSnapConic(int code) {
    return code == snap_type::kEllipse || code == snap_type::kConic3 || code == snap_type::kCentralConic;
}

// Functions, polar functions, loci, envelopes, parametric curves (and code 20).
bool IsSnapCurve(int code) { return code == 18 || code == 19 || code == 20 || (code >= 22 && code <= 26); }

// The mask bit that allows a transform, 0 for other codes.
int SnapTransformBit(int code) {
    switch (code) {
        case snap_type::kRotation: return ktDrawView::kSnapRotations;
        case snap_type::kTranslation: return ktDrawView::kSnapTranslations;
        case snap_type::kDilatation: return ktDrawView::kSnapDilatations;
        case snap_type::kReflection: return ktDrawView::kSnapReflections;
        default: return 0;
    }
}

// The mask bit that allows a line-like object, 0 for other codes.
int SnapLineLikeBit(int code) {
    if (IsSnapCircle(code)) return ktDrawView::kSnapCircles;
    switch (code) {
        case snap_type::kLine: return ktDrawView::kSnapLines;
        case snap_type::kSegment: return ktDrawView::kSnapSegments;
        case snap_type::kVector: return ktDrawView::kSnapVectors;
        default: return 0;
    }
}

HBGObject TargetEngineObject(const std::shared_ptr<ktItemTarget>& target) {
    if (!target) return {};
    const ktItemLock<ktItem> item(target->GetItem());
    return item ? item->GetEngineObject() : HBGObject();
}

}  // namespace

int ktDrawView::ClassifySnapTargets(TargetList targets, HBGObject& first, HBGObject& second,
                                    s_region pickRegion, int snapMask) {
    int count = 0;
    bool onCurve = false;
    for (auto it = targets.begin(); it != targets.end(); ++it) {
        const HBGObject object = TargetEngineObject(*it);
        const int code = SnapTypeCode(object);
        // Two objects settle the snap, but a point further on still wins: the targets come
        // in drawing order, and a polygon's corner is drawn over the two sides that meet
        // there, so the corner would never be found behind them.
        if (count >= 2 && code != snap_type::kPoint) continue;
        if (code == snap_type::kPoint) {
            if ((snapMask & kSnapPoints) == 0) continue;
            first = object;
            second.reset();
            return kSnapOnPoint;
        }
        if (const int bit = SnapLineLikeBit(code); bit != 0) {
            if ((snapMask & bit) != 0) AddSnapLinearObject(object, count, first, second, pickRegion, snapMask);
            continue;
        }
        if (IsSnapConic(code)) {
            if ((snapMask & kSnapCurves) == 0) continue;
            onCurve = true;
            HBGObject partner;
            if (count == 0) {
                first = object;
                count = 1;
                // A conic pairs with the target right after it, which is then not
                // examined on its own.
                if (const auto next = std::next(it); next != targets.end()) {
                    partner = TargetEngineObject(*next);
                    it = next;
                }
            } else {
                partner = first;
                first = object;
            }
            if (IsSnapStraight(SnapTypeCode(partner))) {
                second = partner;
                count = 2;
            }
            continue;
        }
        if (IsSnapCurve(code)) {
            // A curve is taken only as the first object.
            if ((snapMask & kSnapCurves) != 0 && count == 0) {
                first = object;
                count = 1;
                onCurve = true;
            }
            continue;
        }
        if (const int bit = SnapTransformBit(code); bit != 0 && (snapMask & bit) != 0) {
            first = object;
            second.reset();
            return kSnapOnTransform;
        }
    }
    if (count == 0) return kSnapNothing;
    if (count == 1) return onCurve ? kSnapOnCurve : kSnapOnLine;
    return onCurve ? kSnapOnCurve : kSnapAtIntersection;
}

void ktDrawView::AddSnapLinearObject(const HBGObject& candidate, int& count, HBGObject& first,
                                     HBGObject& second, const s_region& pickRegion, int snapMask) {
    if (count == 0) {
        first = candidate;
        count = 1;
        return;
    }
    if (count != 1) return;
    if ((snapMask & kSnapIntersections) != 0) {
        if (IsSnapLineLike(SnapTypeCode(first)) && IsSnapLineLike(SnapTypeCode(candidate))) {
            second = candidate;
            count = 2;
        }
        return;
    }
    // Without intersections a segment whose midpoint is under the pointer wins over the
    // object found first: the new point goes to the middle of the segment.
    if (SnapTypeCode(candidate) != snap_type::kSegment) return;
    const auto* segment = dynamic_cast<const gsegment*>(candidate.get());
    if (!segment || !segment->first_endpoint() || !segment->second_endpoint()) return;
    const s_point p1 = segment->first_endpoint()->as_point();
    const s_point p2 = segment->second_endpoint()->as_point();
    const s_point middle((p1.x + p2.x) * HBReal(0.5), (p1.y + p2.y) * HBReal(0.5));
    if (pickRegion.Contains(middle)) first = candidate;
}

void ktDrawView::SelectInRect(int x, int y, int width, int height, bool inside) {
    std::optional<s_point> centre;
    if (const ViewTransform* t = GetTransform()) {
        centre = t->DeviceToWorld(wxPoint((2 * x + width - 1) / 2, (2 * y + height - 1) / 2));
    }
    const wxRect rect(x, y, width, height);
    const auto layers = inside ? shapeCache_->LayersInsideRect(rect) : shapeCache_->LayersMeetingRect(rect);
    for (const auto& [reference, layer] : layers) {
        const ktItemPtr item = reference.lock();
        if (!item) continue;
        item->SetSelected(true);
        if (centre) item->SetAnchorPoint(*centre);
    }
}

}  // namespace qb
