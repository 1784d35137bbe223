#pragma once

// Angles between two lines on the canvas: at the vertex the two arms, an arc between them
// with arrowheads at the arms, optional congruence tics, and the value beside the arc.
// The mark (layer 1) and the value (layer 2) are selected separately, so the value can be
// dragged without the arc; while the user drags the arc round the vertex, the mark of the
// quadrant the drag would choose is layer 1 and the arc following the drag layer 0. When
// the arms close in, the arc moves outside: two short arcs beyond the arms with heads
// pointing at them.
//
// Sizes follow the item's character width K: the arc's radius is 5 K plus the image's
// pixel size (or the radius the user dragged it to, never less), the arms reach 4 K
// beyond it, the heads have a side of 1.5 K.

#include <memory>

#include <wx/gdicmn.h>

#include "engine/numeric/s_point.h"
#include "ui/views/item_target.h"
#include "ui/views/values/value_image.h"

namespace qb {

class ktAngle;
class ktEditRequest;

// One drawing of the mark, in device coordinates.
struct ktAngleMark {
    s_point p0;      // the vertex
    s_point p1, p2;  // the ends of the arms
    s_point p3, p4;  // the arc's ends (inside), or the first outer arc's
    s_point p5, p6;  // the second outer arc's ends
    s_point p7, p8;  // the points the arrowheads at p3 (p4) and p4 (p5) point away from
    bool outside = false;
};

// The two filled heads of an arc mark between two rays, `side` pixels long: at the arc's
// ends, or at the outer arcs' inner ends when the heads stand outside a narrow mark, each
// pointing away from its p7 or p8.
void DrawAngleMarkHeads(dvDC& dc, const ktAngleMark& mark, int side);

class ktAngleImage : public ktValueImage {
public:
    // The mark with the pen of the kind of the role (GetMarkKind).
    void Draw(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item) const override;
    // Part 1 counts as selected with the arc, part 2 with the value.
    bool GetHighlightStyle(const ktItemWeakRef& item, int part, int* width,
                           wxColour* colour) const override;
    bool HighlightsPartsOfUnmarkedItems() const override { return true; }

    // The display flags of the value.
    virtual int GetLabelFlags() const = 0;
    // Draws the value in layer 2 at the label position and gives the attachment the label's
    // radius and size; the value's device box (empty when nothing was drawn).
    virtual wxRect DrawLabel(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item,
                             dvMathStyle& style) const;
    // Whether the arc may move outside the arms when they close in (annotations and
    // measures may).
    virtual bool IsOutsideAllowed(const ktAngle& item) const;

    // The value, then (unless the item hides its symbol) the mark with the pen of the
    // display kind given.
    void DrawMark(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item,
                  int displayKind) const;
    // The world distance from the vertex that the value keeps clear of: 5 K, plus room for
    // the tics.
    HBReal ArcRadius(const ViewTransform* view, dvDC* dc, const ktAngle& item) const;
    // The world length of the image's pixel size; 0 without a transform.
    HBReal PixelLength(const ViewTransform* view) const;
    // The mark's points for the arms of the arc mode given (ktAngle::kArc...); updates the
    // item's outside flag. False, with the mark untouched, when the item has no arms.
    bool BuildMark(dvDC* dc, ktAngle& item, const ViewTransform* view, ktAngleMark& mark,
                   int arcMode) const;
    // Arms, arc(s), arrowheads and tics of a built mark with the DC's pen.
    void DrawMarkShapes(const ktAngleMark& mark, dvDC* dc, const ktAngle& item, int k) const;
    // Tics of style 0: further arcs alternately outside and inside the first one.
    void DrawTicArcs(const ktAngleMark& mark, dvDC* dc, const ktAngle& item, int k,
                     int count) const;
    // Tics of style 1: radial strokes across the arc.
    void DrawTicMarks(const ktAngleMark& mark, dvDC* dc, int k, int count) const;

protected:
    ktAngleImage(ktValueRole role, int size);

    // Hands the attachment the radius the value keeps clear of and the value's world size,
    // switches to the value's layer and answers where the value goes (between the lines
    // when they do not meet).
    s_point PlaceLabel(dvDC& dc, const ViewTransform& view, ktAngle& item,
                       const wxSize& size) const;

    // Every part other than the value: a per-part angle target.
    std::shared_ptr<ktItemTarget> CreatePartTarget(const ktItemWeakRef& item,
                                                   const wxRect& partBounds,
                                                   int part) const override;
};

// The angle measure: output name, sign and value, the mark in the Calculation kind; the
// value part offers the output name for editing.
class ktAngleMeasureImage : public ktAngleImage {
public:
    explicit ktAngleMeasureImage(int size = kDefaultSize);

    int GetLabelFlags() const override;
};

// The angle annotation: its own typeset text beside the arc, the mark in the annotation's
// own kind; the text is edited in place.
class ktAngleAnnotationImage : public ktAngleImage {
public:
    explicit ktAngleAnnotationImage(int size = kDefaultSize);

    int GetLabelFlags() const override;
    // The typeset text centred on the label position; empty without a text.
    wxRect DrawLabel(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item,
                     dvMathStyle& style) const override;
    // A ktAngleAnnotationTarget whatever the part; none for an item of another class.
    std::shared_ptr<ktItemTarget> CreateTarget(const ktItemWeakRef& item,
                                               const wxRect& partBounds,
                                               int part) const override;
};

// The angle constraint: its value beside the arc in the constraint's own kind; the value
// is edited in place as an angle and checked before the document takes it.
class ktAngleConstraintImage : public ktAngleImage {
public:
    explicit ktAngleConstraintImage(int size = kDefaultSize);

    int GetLabelFlags() const override;
    // A ktAngleConstraintTarget whatever the part; none for an item of another class.
    std::shared_ptr<ktItemTarget> CreateTarget(const ktItemWeakRef& item,
                                               const wxRect& partBounds,
                                               int part) const override;
    int ValidateEdit(ktDoc* document, const ktItemWeakRef& item, const SymExpression& value,
                     bool report) const override;
};

// A part of an angle: the mark (1) selects with the arc, the value (2) on its own; the
// whole item (any other part) both.
class ktAngleItemTarget : public ktItemTarget {
public:
    using ktItemTarget::ktItemTarget;

    bool IsItemSelected() const override;
    void SelectItem(bool select) override;
};

// The parts of an angle annotation or constraint: the value (2) and the whole item (-1)
// hand out the request made with the target; a click on the mark edits nothing.
class ktAngleValueTarget : public ktAngleItemTarget {
public:
    ktAngleValueTarget(ktItemWeakRef item, int part, std::shared_ptr<ktEditRequest> request)
        : ktAngleItemTarget(std::move(item), part), request_(std::move(request)) {}
    std::shared_ptr<ktEditRequest> CreateEditRequest(ktDoc* document) override;

private:
    std::shared_ptr<ktEditRequest> request_;
};

class ktAngleAnnotationTarget : public ktAngleValueTarget {
public:
    using ktAngleValueTarget::ktAngleValueTarget;
};

class ktAngleConstraintTarget : public ktAngleValueTarget {
public:
    using ktAngleValueTarget::ktAngleValueTarget;
};

}  // namespace qb
