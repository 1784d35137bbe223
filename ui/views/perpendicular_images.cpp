/*
 * Builds and draws the right-angle mark of two lines. Draw picks a side length, and
 * ComputeGeometry then works in a fixed order: the crossing of the lines, the pair of legs that
 * bound the angle, the dashed extensions and the box. Each step needs the one before it, and the
 * first that fails means that no mark is drawn. The two classes share all of this and differ only
 * in ComputeBox, which gives a square or a parallelogram. Everything is computed in world
 * coordinates and turned into device coordinates only when drawn.
 */
#include "ui/views/perpendicular_images.h"

#include <limits>

#include "doc/items/display/display_properties.h"
#include "doc/items/display/display_property_keys.h"
#include "doc/items/gui/display_toolkit.h"
#include "doc/items/line_items.h"
#include "doc/items/perpendicular.h"
#include "engine/numeric/line_constructions.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/views/item_style.h"
#include "ui/views/saved_pen_brush.h"

namespace qb {

namespace {

constexpr int kRightAngleMarkLayer = 0;

// How far a leg runs from the corner into the angle: without end for a leg without a far
// end, the distance to its far end when that lies ahead, else -1.
HBReal ArmReach(const dvArmRay& arm, const s_point& corner) {
    // Infinity stays infinite when the quarter-box margin is subtracted, so an endless leg passes
    // every length test and outscores a finite one.
    if (!arm.secondFound) return HBReal(std::numeric_limits<double>::infinity());
    const s_vector toFar = arm.second - corner;
    if (Dot(arm.direction, toFar) > HBReal(0.0)) return toFar.Length();
    return HBReal(-1.0);
}

// A dashed extension from the corner to the near end of a leg whose segment stops short of
// the corner.
ktPerpendicularImage::Extension MakeExtension(const dvArmRay& arm, const s_point& corner) {
    ktPerpendicularImage::Extension extension;
    // The near end lies ahead of the corner, so there is a gap to bridge. With the corner at
    // (0,0), direction (1,0) and near end (3,0) the product is -3 and the extension runs from
    // (0,0) to (3,0); a near end at (-2,0) gives 2 and no extension.
    if (arm.firstFound && Dot(corner - arm.first, arm.direction) < HBReal(0.0)) {
        extension.shown = true;
        extension.from = corner;
        extension.to = arm.first;
    }
    return extension;
}

}  // namespace

bool ktPerpendicularImage::GetLines(const ktItemWeakRef& item, std::shared_ptr<ktLine>& first,
                                    std::shared_ptr<ktLine>& second) {
    const ktItemLock<ktPerpendicular> perpendicular(item);
    if (!perpendicular) return false;
    first = perpendicular->GetFirstLine();
    second = perpendicular->GetSecondLine();
    return first && second;
}

bool ktPerpendicularImage::GetCorner(const ktItemWeakRef& item, s_point& corner) {
    std::shared_ptr<ktLine> first;
    std::shared_ptr<ktLine> second;
    if (!GetLines(item, first, second)) return false;
    int status = 0;
    // The corner is assigned even when the status reports a failure, so callers must not use it
    // after a false return.
    corner = IntersectLines(first->GetNumericLine(), second->GetNumericLine(), status, s_point());
    return status == 0;
}

// The margin t is already taken off the returned score. Reaches of 10 and 3 with t = 2 leave 8 and
// 1 and score 8; reaches of 10 and 1.5 leave the second leg at -0.5 and score -1. One short leg
// therefore rules out the quadrant, however long the other is.
HBReal ktPerpendicularImage::ScoreQuadrant(const Arm& first, const Arm& second, const s_point& corner, HBReal t) {
    const HBReal zero(0.0);
    HBReal r1 = ArmReach(first, corner);
    if (r1 > zero) r1 = r1 - t;
    HBReal r2(-1.0);
    if (r1 > zero) {
        r2 = ArmReach(second, corner);
        if (r2 > zero) r2 = r2 - t;
    }
    if (r1 > zero && r2 > zero) return r1 > r2 ? r1 : r2;
    return HBReal(-1.0);
}

bool ktPerpendicularImage::ChooseArms(const ktItemWeakRef& item, const s_point& corner, HBReal s,
                                      MarkGeometry& geometry) {
    const ktItemLock<ktPerpendicular> perpendicular(item);
    std::shared_ptr<ktLine> first;
    std::shared_ptr<ktLine> second;
    if (!perpendicular || !GetLines(item, first, second)) return false;
    const HBReal t = s * HBReal(0.25);
    const dvAngleQuadrant stored = perpendicular->GetQuadrant();
    if (!stored.GetArmRays(first.get(), second.get(), geometry.firstArm, geometry.secondArm)) return false;
    if (ScoreQuadrant(geometry.firstArm, geometry.secondArm, corner, t) >= HBReal(0.0)) return true;
    // The stored quadrant has a leg too short: the one whose legs reach furthest, for this
    // drawing only; among equal scores the earlier quadrant stays.
    HBReal best(-1.0);
    // The two low bits of i pick the sides of the legs: 0 is (false, false), 1 is (true, false), 2
    // is (false, true) and 3 is (true, true).
    for (int i = 0; i < 4; ++i) {
        const dvAngleQuadrant quadrant((i & 1) != 0, ((i >> 1) & 1) != 0);
        Arm a;
        Arm b;
        if (!quadrant.GetArmRays(first.get(), second.get(), a, b)) continue;
        const HBReal score = ScoreQuadrant(a, b, corner, t);
        if (score > best && score >= HBReal(0.0)) {
            best = score;
            geometry.firstArm = a;
            geometry.secondArm = b;
        }
    }
    return best > HBReal(0.0);
}

void ktPerpendicularImage::ComputeBox(HBReal s, MarkGeometry& geometry) const {
    const s_vector& u = geometry.firstArm.direction;
    s_vector n = u.UnitNormal();
    // The normal may point away from the second leg; flipping it keeps the square inside the
    // chosen angle. The second leg decides only the side: with u = (1,0), s = 4 and a second leg
    // along (0,-1), the box points are (4,0), (4,-4) and (0,-4) from the corner.
    if (Dot(n, geometry.secondArm.direction) < HBReal(0.0)) n = n.Negated();
    const s_point& c = geometry.corner;
    geometry.box[0] = s_point(c + u * s);
    geometry.box[1] = s_point(c + u * s + n * s);
    geometry.box[2] = s_point(c + n * s);
}

void ktPerpendicularAnnotationImage::ComputeBox(HBReal s, MarkGeometry& geometry) const {
    const s_vector& u = geometry.firstArm.direction;
    const s_vector& v = geometry.secondArm.direction;
    const s_point& c = geometry.corner;
    geometry.box[0] = s_point(c + u * s);
    // With u = (1,0), v = (0.6,0.8) and s = 10 the points are (10,0), (16,8) and (6,8) from the
    // corner, so the box leans with the second leg.
    geometry.box[1] = s_point(c + u * s + v * s);
    geometry.box[2] = s_point(c + v * s);
}

bool ktPerpendicularImage::ComputeGeometry(const ktItemWeakRef& item, HBReal s, MarkGeometry& geometry) const {
    if (!GetCorner(item, geometry.corner)) return false;
    if (!ChooseArms(item, geometry.corner, s, geometry)) return false;
    geometry.firstExtension = MakeExtension(geometry.firstArm, geometry.corner);
    geometry.secondExtension = MakeExtension(geometry.secondArm, geometry.corner);
    ComputeBox(s, geometry);
    return true;
}

void ktPerpendicularImage::Draw(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& reference) const {
    if (dc == nullptr || view == nullptr || !dc->HasDC()) return;
    const ktItemLock<ktPerpendicular> item(reference);
    if (!item) return;
    // The side starts as a pixel length, two character widths, and is converted because the leg
    // ends it is compared with are world points.
    const HBReal side = view->PixelsToWorldLength(2 * GetItemCharWidth(dc, view, item.Get()));
    MarkGeometry geometry;
    if (!ComputeGeometry(reference, side, geometry)) return;

    dc->GetShapeSet().SetLayer(kRightAngleMarkLayer);
    const ktSavedPenBrush saved(*dc);
    const ktDisplayProperties& properties = item->GetDisplayProperties();
    const int kind = item->GetDisplayKind();
    dc->SetPen(MakeScaledPen(properties, kind, view));
    // Two strokes are enough: the other two sides of the box run from the corner along the legs.
    dc->DrawSegment(view->WorldToDevice(geometry.box[0]), view->WorldToDevice(geometry.box[1]));
    dc->DrawSegment(view->WorldToDevice(geometry.box[1]), view->WorldToDevice(geometry.box[2]));
    dc->SetPen(wxNullPen);
    if (geometry.firstExtension.shown || geometry.secondExtension.shown) {
        // Dashed unless the item has a line style of its own.
        wxPen dashed = MakeScaledPen(properties, kind, view);
        if (!properties.HasAnyOf(ktPropertyMask::Of({kLineStyleFlag}))) SetPenLineStyle(dashed, line_style::kLongDash);
        dc->SetPen(dashed);
        for (const Extension* extension : {&geometry.firstExtension, &geometry.secondExtension}) {
            if (extension->shown)
                dc->DrawSegment(view->WorldToDevice(extension->from), view->WorldToDevice(extension->to));
        }
        dc->SetPen(wxNullPen);
    }
    DrawIcon(dc, item.Get(), view->WorldToDevicePoint(geometry.box[1]));
}

}  // namespace qb
