#pragma once

// The coordinate items of a point on the canvas: no figure mark, only the value at the
// label position the item's attachment gives, with the kind's icon after it. The whole
// display is one part (layer 1).
//
// ktCoordinateImage itself shows a coordinate pair the solver introduced as a variable:
// the value alone with its top-left corner at the label position, not editable. The
// measure shows its output name, sign and value centred there (any click edits the output
// name); the constraint its pair, edited in place as a pair and checked coordinate by
// coordinate; the annotation its own typeset text.

#include <memory>

#include "ui/views/item_target.h"
#include "ui/views/values/value_image.h"

namespace qb {

class ktCoordinateImage : public ktValueImage {
public:
    explicit ktCoordinateImage(int size = kDefaultSize);

    void Draw(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item) const override;

    // 0 here: the value alone, its top-left corner at the position.
    virtual int GetLabelFlags() const;
    // The item's result at its label position in layer 1, the icon after it.
    void DrawCoordinate(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item) const;

protected:
    ktCoordinateImage(ktValueRole role, int size);
};

class ktCoordinateAnnotationImage : public ktCoordinateImage {
public:
    explicit ktCoordinateAnnotationImage(int size = kDefaultSize);

    // The typeset text centred on the label position; nothing, not even the icon, without
    // a text.
    void Draw(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item) const override;
    int GetLabelFlags() const override;
    // A ktCoordinateAnnotationTarget with the annotation's text; none for an item of
    // another class.
    std::shared_ptr<ktItemTarget> CreateTarget(const ktItemWeakRef& item,
                                               const wxRect& partBounds,
                                               int part) const override;
};

class ktCoordinateConstraintImage : public ktCoordinateImage {
public:
    explicit ktCoordinateConstraintImage(int size = kDefaultSize);

    int GetLabelFlags() const override;
    // A ktCoordinateConstraintTarget whose request reads a pair; none for an item of
    // another class.
    std::shared_ptr<ktItemTarget> CreateTarget(const ktItemWeakRef& item,
                                               const wxRect& partBounds,
                                               int part) const override;
    // A pair first, then each coordinate.
    int ValidateEdit(ktDoc* document, const ktItemWeakRef& item, const SymExpression& value,
                     bool report) const override;
};

class ktCoordinateMeasureImage : public ktCoordinateImage {
public:
    explicit ktCoordinateMeasureImage(int size = kDefaultSize);

    int GetLabelFlags() const override;
    // An output-name target for every part.
    std::shared_ptr<ktItemTarget> CreateTarget(const ktItemWeakRef& item,
                                               const wxRect& partBounds,
                                               int part) const override;
};

// The targets of a coordinate annotation and constraint: their part is -1 and every click
// edits the value.
class ktCoordinateAnnotationTarget : public ktWholeItemRequestTarget {
public:
    using ktWholeItemRequestTarget::ktWholeItemRequestTarget;
};

class ktCoordinateConstraintTarget : public ktWholeItemRequestTarget {
public:
    using ktWholeItemRequestTarget::ktWholeItemRequestTarget;
};

}  // namespace qb
