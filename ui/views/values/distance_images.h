#pragma once

// The distance items on the canvas: the value (the measure's name, sign and typeset value,
// the constraint's value, the annotation's own text) at the label position the user
// chose, and the technical-drawing dimension mark between the two measured points: a
// dimension line parallel to them on the label's side, through the label's projection,
// two extension lines and two filled arrowheads. When the value fits between the
// arrowheads the dimension line is broken around it; when it does not, the arrowheads
// point inwards from outside, with short leaders. The value is layer 1, the mark layer 0.
//
// ktDistanceImage itself shows a distance the solver introduced as a variable: the value
// alone with its top-left corner at the label position, not editable. The annotation,
// constraint and measure images take the value roles (value_image.h).

#include <memory>

#include <wx/gdicmn.h>

#include "engine/numeric/s_point.h"
#include "engine/numeric/s_vector.h"
#include "ui/views/item_target.h"
#include "ui/views/values/value_image.h"

namespace qb {

class ktDistance;
class ktEditRequest;

// The half-length along the dimension line that the value box takes: the vector from the
// box's centre along D0 - D1 to the edge of the box grown by trunc(cw / 2 + line width)
// on every side, its corners rounded to that margin. Only the box's size counts; the line
// width is the item's unscaled Line.Size.
s_vector ValueGap(const ktItem& item, const s_point& d0, const s_point& d1, const wxRect& box,
                  int cw);

class ktDistanceImage : public ktValueImage {
public:
    explicit ktDistanceImage(int size = kDefaultSize);

    // The value and the mark, the arrowheads in the line colour of the kind of the role
    // (GetMarkKind).
    void Draw(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item) const override;

    // The value, then (unless the item hides its symbol) the mark with the item's own pen
    // and arrowheads filled in the line colour of the display kind given.
    virtual void DrawWithKind(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item,
                              int displayKind) const;
    // Draws the item's value at its label position in layer 1, and tells the item the
    // label's world size and the margin its placement keeps; the value's device box (all
    // zero when nothing was drawn).
    virtual wxRect DrawValue(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item,
                             dvMathStyle& style) const;
    // 0 here: the value alone, its top-left corner at the position.
    virtual int GetDisplayFlags() const;
    // The mark with the value between the arrowheads; false, with nothing drawn, when the
    // value does not fit there. A mark whose ends fall on one pixel is skipped (true).
    virtual bool DrawMarkInside(dvDC* dc, ktDistance* item, const ViewTransform* view,
                                s_point position, wxRect box) const;
    // The mark with the arrowheads outside pointing in; nothing when the label lies within
    // two character widths of the measured points.
    virtual void DrawMarkOutside(dvDC* dc, ktDistance* item, const ViewTransform* view,
                                 s_point position, wxRect box) const;

protected:
    ktDistanceImage(ktValueRole role, int size);

    // A measured line is continued from its nearer end to ext beyond the mark's point,
    // instead of an extension line; nothing when the line reaches that far already. False
    // when parent `index` is not a line.
    static bool DrawLineExtension(dvDC& dc, const ktDistance& item, const ViewTransform& view,
                                  int index, const s_point& target, const HBReal& ext);
};

// The distance annotation: its own typeset text centred on the label position; the text
// is edited in place.
class ktDistanceAnnotationImage : public ktDistanceImage {
public:
    explicit ktDistanceAnnotationImage(int size = kDefaultSize);

    // A ktDistanceAnnotationTarget with an annotation request (text left empty); none for
    // an item of another class.
    std::shared_ptr<ktItemTarget> CreateTarget(const ktItemWeakRef& item,
                                               const wxRect& partBounds,
                                               int part) const override;
    wxRect DrawValue(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item,
                     dvMathStyle& style) const override;
    int GetDisplayFlags() const override;
};

// The distance constraint: its value centred on the label position, edited in place and
// checked as a length.
class ktDistanceConstraintImage : public ktDistanceImage {
public:
    explicit ktDistanceConstraintImage(int size = kDefaultSize);

    // A ktDistanceConstraintTarget with a symbolic request holding the value's text; none
    // for an item of another class.
    std::shared_ptr<ktItemTarget> CreateTarget(const ktItemWeakRef& item,
                                               const wxRect& partBounds,
                                               int part) const override;
    int ValidateEdit(ktDoc* document, const ktItemWeakRef& item, const SymExpression& value,
                     bool report) const override;
    int GetDisplayFlags() const override;
};

// The distance measure: output name, sign and value centred on the label position.
class ktDistanceMeasureImage : public ktDistanceImage {
public:
    explicit ktDistanceMeasureImage(int size = kDefaultSize);

    // An output-name target for every part.
    std::shared_ptr<ktItemTarget> CreateTarget(const ktItemWeakRef& item,
                                               const wxRect& partBounds,
                                               int part) const override;
    int GetDisplayFlags() const override;
};

// The targets of an annotation's and a constraint's parts: every part but the mark (part
// 0) hands out the request made with the target; the mark leaves the choice of the part to
// edit to the draw view.
class ktDistanceValueTarget : public ktItemTarget {
public:
    ktDistanceValueTarget(ktItemWeakRef item, int part, std::shared_ptr<ktEditRequest> request)
        : ktItemTarget(std::move(item), part), request_(std::move(request)) {}
    std::shared_ptr<ktEditRequest> CreateEditRequest(ktDoc* document) override;

private:
    std::shared_ptr<ktEditRequest> request_;
};

class ktDistanceAnnotationTarget : public ktDistanceValueTarget {
public:
    using ktDistanceValueTarget::ktDistanceValueTarget;
};

class ktDistanceConstraintTarget : public ktDistanceValueTarget {
public:
    using ktDistanceValueTarget::ktDistanceValueTarget;
};

}  // namespace qb
