#pragma once

// The radius items of a circle on the canvas: the value at the label position and a
// radius mark, a line from the circle's centre towards the label and on to the circle,
// broken around the value, with a filled arrowhead on the circle pointing outwards. The
// line turns with the label around the centre. When the value does not fit on the radius
// (a small circle, or the label outside the circle), the mark is a leader from the nearest
// point of the circle to the value, its arrowhead on the circle pointing at the centre.
// The value is layer 1, the mark layer 0.
//
// ktCircleRadiusImage itself shows a radius the solver introduced as a variable (the value
// alone with its top-left corner at the label position, not editable); the measure image
// shows the output name, sign and value centred there.

#include <memory>

#include <wx/gdicmn.h>

#include "engine/numeric/s_point.h"
#include "ui/views/item_target.h"
#include "ui/views/values/value_image.h"

namespace qb {

class ktCircleRadius;

class ktCircleRadiusImage : public ktValueImage {
public:
    explicit ktCircleRadiusImage(int size = kDefaultSize);

    // Value and mark, the mark's pen of the kind of the role (GetMarkKind).
    void Draw(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item) const override;

    // 0 here: the value alone, its top-left corner at the position.
    virtual int GetDisplayFlags() const;
    // Draws the value at the label position in layer 1 and tells the item the label's
    // world size; the value's device box (empty when nothing was drawn).
    virtual wxRect DrawValue(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item,
                             dvMathStyle& style) const;

    // The value, then (unless the item hides its symbol) the mark with the pen of the
    // display kind given and the arrowhead filled in the line colour of the item's own kind.
    void DrawWithKind(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item,
                      int displayKind) const;
    // The radius towards the label, broken around the value; false, with nothing drawn,
    // when centre and circle fall on one pixel or the value does not fit on the radius.
    bool DrawMarkInside(dvDC* dc, const ViewTransform* view, ktCircleRadius& item,
                        s_point position, wxRect box) const;
    // The leader from the circle's nearest point to the value; nothing when the parent is
    // gone or no circle.
    void DrawMarkOutside(dvDC* dc, const ViewTransform* view, ktCircleRadius& item,
                         s_point position, wxRect box) const;

protected:
    ktCircleRadiusImage(ktValueRole role, int size);
};

// The radius measure: output name, sign and value centred on the label position, the mark
// in the Calculation kind; picking any part offers the output name for editing.
class ktCircleRadiusMeasureImage : public ktCircleRadiusImage {
public:
    explicit ktCircleRadiusMeasureImage(int size = kDefaultSize);

    std::shared_ptr<ktItemTarget> CreateTarget(const ktItemWeakRef& item,
                                               const wxRect& partBounds,
                                               int part) const override;
    int GetDisplayFlags() const override;
};

// The radius annotation: its own typeset text centred on the label position, the mark in
// the annotation's own kind; the text is edited in place.
class ktCircleRadiusAnnotationImage : public ktCircleRadiusImage {
public:
    explicit ktCircleRadiusAnnotationImage(int size = kDefaultSize);

    // A ktCircleRadiusAnnotationTarget with the annotation's text; none for an item of
    // another class.
    std::shared_ptr<ktItemTarget> CreateTarget(const ktItemWeakRef& item,
                                               const wxRect& partBounds,
                                               int part) const override;
    int GetDisplayFlags() const override;
    // The typeset text; empty (and the label size left alone) without a text.
    wxRect DrawValue(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item,
                     dvMathStyle& style) const override;
};

// The radius constraint: its value centred on the label position, edited in place and
// checked as a length.
class ktCircleRadiusConstraintImage : public ktCircleRadiusImage {
public:
    explicit ktCircleRadiusConstraintImage(int size = kDefaultSize);

    // A ktCircleRadiusConstraintTarget with the value's text; none for an item of another
    // class.
    std::shared_ptr<ktItemTarget> CreateTarget(const ktItemWeakRef& item,
                                               const wxRect& partBounds,
                                               int part) const override;
    int GetDisplayFlags() const override;
    int ValidateEdit(ktDoc* document, const ktItemWeakRef& item, const SymExpression& value,
                     bool report) const override;
};

// The targets of a radius annotation and constraint: every part, the mark included, edits
// the value.
class ktCircleRadiusAnnotationTarget : public ktWholeItemRequestTarget {
public:
    using ktWholeItemRequestTarget::ktWholeItemRequestTarget;
};

class ktCircleRadiusConstraintTarget : public ktWholeItemRequestTarget {
public:
    using ktWholeItemRequestTarget::ktWholeItemRequestTarget;
};

}  // namespace qb
