#pragma once

// The slope and direction items of a line on the canvas: the value at the label position
// the item's attachment gives (layer 2), the icon after it, and a mark at the item's
// vertex on the line (layer 1). The slope form's mark is a slope triangle: a horizontal
// arrow and a vertical arrow whose hypotenuse lies on the line. The direction form's mark
// is two rays from the vertex, one horizontal and one along the line, joined by an arc
// with arrowheads; as the rays close in the arrowheads move outside and point at them,
// as in the angle marks. The mark and the value are selected apart, so either can be
// dragged alone.
//
// ktDirectionImage itself shows a direction the solver introduced as a variable: the value
// alone with its top-left corner at the label position.

#include <memory>

#include "engine/numeric/s_point.h"
#include "ui/views/item_target.h"
#include "ui/views/values/angle_images.h"
#include "ui/views/values/value_image.h"

namespace qb {

class ktDirection;
class ktEditRequest;

// One drawing of the mark, in device coordinates. Slope form: p0 the vertex, p1 the end of
// the run, p2 the end of the rise. Direction form: as ktAngleMark.
// A direction's arc from the horizontal has the points of an angle's arc between its arms.
using ktDirectionMark = ktAngleMark;

class ktDirectionImage : public ktValueImage {
public:
    explicit ktDirectionImage(int size = kDefaultSize);

    void Draw(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item) const override;
    // Part 1 counts as selected with the mark, part 2 with the value.
    bool GetHighlightStyle(const ktItemWeakRef& item, int part, int* width,
                           wxColour* colour) const override;
    bool HighlightsPartsOfUnmarkedItems() const override { return true; }

    // Draws the value in layer 2 at the label position and gives the attachment the mark's
    // radius and the label's size; the value's device box (empty when nothing was drawn).
    virtual wxRect DrawValue(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item,
                             dvMathStyle& style) const;
    // 0 here: the value alone, its top-left corner at the position.
    virtual int GetDisplayFlags() const;

    // The value, then (unless the item hides its symbol) the mark with the item's own pen.
    void DrawDirection(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item) const;
    // The mark's points for the item's form; updates the direction form's outside flag.
    void ComputeMark(ktDirection& item, dvDC* dc, const ViewTransform& view, ktDirectionMark& mark) const;
    // The mark's arrows, rays, arcs and heads with the DC's pen.
    void DrawMark(const ktDirectionMark& mark, dvDC* dc, const ktDirection& item, int k) const;

protected:
    ktDirectionImage(ktValueRole role, int size);

    // The mark's base radius: 5 K plus the image's pixel size, in world units.
    HBReal BaseRadius(dvDC* dc, const ViewTransform& view, const ktDirection& item) const;
    // Hands the attachment the radius and the value's world size, switches to the value's
    // layer and answers the label position.
    s_point PlaceLabel(dvDC& dc, const ViewTransform& view, ktDirection& item,
                       const wxSize& size) const;
    // Every part other than the value: a per-part direction target.
    std::shared_ptr<ktItemTarget> CreatePartTarget(const ktItemWeakRef& item,
                                                   const wxRect& partBounds,
                                                   int part) const override;
};

class ktDirectionAnnotationImage : public ktDirectionImage {
public:
    explicit ktDirectionAnnotationImage(int size = kDefaultSize);

    int GetDisplayFlags() const override;
    // The typeset text centred on the label position; empty without a text.
    wxRect DrawValue(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item,
                     dvMathStyle& style) const override;
    // A ktDirectionAnnotationTarget whatever the part; none for an item of another class.
    std::shared_ptr<ktItemTarget> CreateTarget(const ktItemWeakRef& item,
                                               const wxRect& partBounds,
                                               int part) const override;
};

class ktDirectionConstraintImage : public ktDirectionImage {
public:
    explicit ktDirectionConstraintImage(int size = kDefaultSize);

    int GetDisplayFlags() const override;
    // A ktDirectionConstraintTarget whatever the part, its request marked as an angle; none
    // for an item of another class.
    std::shared_ptr<ktItemTarget> CreateTarget(const ktItemWeakRef& item,
                                               const wxRect& partBounds,
                                               int part) const override;
    int ValidateEdit(ktDoc* document, const ktItemWeakRef& item, const SymExpression& value,
                     bool report) const override;
};

// Output name, sign and value; the value part offers the output name for editing.
class ktDirectionMeasureImage : public ktDirectionImage {
public:
    explicit ktDirectionMeasureImage(int size = kDefaultSize);

    int GetDisplayFlags() const override;
};

// A part of a direction item: the mark (1) selects with the vertex, the value (2) on its
// own, the whole item (any other part) both.
class ktDirectionItemTarget : public ktItemTarget {
public:
    using ktItemTarget::ktItemTarget;

    bool IsItemSelected() const override;
    void SelectItem(bool select) override;
};

// The parts of a direction annotation or constraint: the value (2) and the whole item (-1)
// hand out the request made with the target; a click on the mark edits nothing.
class ktDirectionValueTarget : public ktDirectionItemTarget {
public:
    ktDirectionValueTarget(ktItemWeakRef item, int part, std::shared_ptr<ktEditRequest> request)
        : ktDirectionItemTarget(std::move(item), part), request_(std::move(request)) {}
    std::shared_ptr<ktEditRequest> CreateEditRequest(ktDoc* document) override;

private:
    std::shared_ptr<ktEditRequest> request_;
};

class ktDirectionAnnotationTarget : public ktDirectionValueTarget {
public:
    using ktDirectionValueTarget::ktDirectionValueTarget;
};

class ktDirectionConstraintTarget : public ktDirectionValueTarget {
public:
    using ktDirectionValueTarget::ktDirectionValueTarget;
};

}  // namespace qb
