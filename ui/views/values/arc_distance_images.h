#pragma once

// The length of an arc along its curve on the canvas: the value as the distance images
// show it, and a dimension mark that follows the curve. For an arc on a circle the mark is
// a concentric arc outside the circle at the label's distance (at least 28 pixels out),
// broken where it passes through the value, with radial extension lines and arrowheads
// along it; turned beyond an end of the arc, the label gets two short tails beyond the
// ends with arrowheads pointing in. For an arc on another curve the mark is the arc's
// copy offset to the label's distance. Anything else falls back to the straight mark of
// the distance images between the arc's ends. The value is layer 1, the mark layer 0.

#include <memory>
#include <optional>
#include <vector>

#include "engine/numeric/s_circle.h"
#include "engine/numeric/s_region.h"
#include "ui/views/values/distance_images.h"

namespace qb {

class gobject;

// The numeric circle an arc length's arc lies on (radius made positive); none when the arc
// is on another curve, or the arc or its circle is gone.
std::optional<s_circle> GetArcDistanceCircle(const ktDistance& item);
// The angle of the point as seen from the circle's centre, counter-clockwise from +x, in
// [0, 2 pi).
double GetAngleOnCircle(const s_circle& circle, const s_point& point);
// The point of the circle at the angle.
s_point GetPointOnCircle(const s_circle& circle, double angle);

class ktArcDistanceImage : public ktDistanceImage {
public:
    // An arc length the solver introduced as a variable: the value alone, not editable.
    explicit ktArcDistanceImage(int size = kDefaultSize);

    // The circle mark when the arc lies on a circle, else the offset curve.
    bool DrawMarkInside(dvDC* dc, ktDistance* item, const ViewTransform* view, s_point position,
                        wxRect box) const override;
    // Nothing for an arc on a circle (its mark draws both layouts), else the straight
    // outside layout between the arc's ends.
    void DrawMarkOutside(dvDC* dc, ktDistance* item, const ViewTransform* view,
                         s_point position, wxRect box) const override;

    // The engine circle the arc lies on; null when the arc is on another curve or anything
    // is missing.
    static const gobject* GetArcCircle(const ktDistance& item);
    // The concentric mark; true when the label lies within the arc's angle.
    bool DrawCircleArcMark(dvDC& dc, const ktDistance& item, const ViewTransform& view,
                           const s_point& position, const wxRect& box) const;
    // The mark arc from s to e broken where it passes through the value's region; false,
    // with nothing drawn, when the mark circle crosses the region fewer than two times.
    // The angles are about the centre; a1 comes back unwrapped past a0.
    static bool DrawArcAroundBox(dvDC& dc, const ViewTransform& view, const s_region& region,
                                 const s_circle& mark, const s_point& s, const s_point& e,
                                 const s_point& centre, double a0, double& a1, double ap);
    // The arc's copy offset to the label's signed distance from it, with extension lines
    // and outward arrowheads; false, with nothing drawn, when the arc is on no curve of a
    // kind that can be offset.
    bool DrawCurveArcMark(dvDC& dc, const ktDistance& item, const ViewTransform& view,
                          const s_point& position) const;

protected:
    ktArcDistanceImage(ktValueRole role, int size);
};

// The arc length annotation: its own typeset text centred on the label, edited in place.
class ktArcDistanceAnnotationImage : public ktArcDistanceImage {
public:
    explicit ktArcDistanceAnnotationImage(int size = kDefaultSize);

    // A ktArcDistanceAnnotationTarget holding the annotation's text; none for an item of
    // another class.
    std::shared_ptr<ktItemTarget> CreateTarget(const ktItemWeakRef& item,
                                               const wxRect& partBounds,
                                               int part) const override;
    wxRect DrawValue(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item,
                     dvMathStyle& style) const override;
    int GetDisplayFlags() const override;
};

// The arc length measure: output name, sign and value centred on the label; any click
// edits the output name.
class ktArcDistanceMeasureImage : public ktArcDistanceImage {
public:
    explicit ktArcDistanceMeasureImage(int size = kDefaultSize);

    std::shared_ptr<ktItemTarget> CreateTarget(const ktItemWeakRef& item,
                                               const wxRect& partBounds,
                                               int part) const override;
    int GetDisplayFlags() const override;
};

class ktArcDistanceAnnotationTarget : public ktDistanceValueTarget {
public:
    using ktDistanceValueTarget::ktDistanceValueTarget;
};

}  // namespace qb
