#pragma once

// The coefficient items of a vector on the canvas (the pair of its x and y components):
// no figure mark, only the value at the label position the item's attachment gives, with
// its top-left corner there, and the kind's icon after it; everything in layer 1. The
// measure shows its output name, sign and value (any click edits the output name), the
// constraint its pair (edited in place, checked as a vector and component by component),
// the annotation its own typeset text.

#include <memory>

#include "ui/views/item_target.h"
#include "ui/views/values/value_image.h"

namespace qb {

class ktVectorCoefficientMeasureImage : public ktValueImage {
public:
    explicit ktVectorCoefficientMeasureImage(int size = kDefaultSize);

    // The item's result at its label position, for any coefficient item.
    void Draw(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item) const override;
    // An output-name target for every part.
    std::shared_ptr<ktItemTarget> CreateTarget(const ktItemWeakRef& item,
                                               const wxRect& partBounds,
                                               int part) const override;
    // Name, sign and value here; the value alone for annotations and constraints.
    virtual int GetDisplayFlags() const;

protected:
    ktVectorCoefficientMeasureImage(ktValueRole role, int size);
};

class ktVectorCoefficientAnnotationImage : public ktVectorCoefficientMeasureImage {
public:
    explicit ktVectorCoefficientAnnotationImage(int size = kDefaultSize);

    // The typeset text; nothing, not even the icon, without a text.
    void Draw(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item) const override;
    // A ktVectorCoefficientAnnotationTarget with the annotation's text; none for an item of
    // another class.
    std::shared_ptr<ktItemTarget> CreateTarget(const ktItemWeakRef& item,
                                               const wxRect& partBounds,
                                               int part) const override;
    int GetDisplayFlags() const override;
};

class ktVectorCoefficientConstraintImage : public ktVectorCoefficientMeasureImage {
public:
    explicit ktVectorCoefficientConstraintImage(int size = kDefaultSize);

    // A ktVectorCoefficientConstraintTarget with the value's text; none for an item of
    // another class.
    std::shared_ptr<ktItemTarget> CreateTarget(const ktItemWeakRef& item,
                                               const wxRect& partBounds,
                                               int part) const override;
    int GetDisplayFlags() const override;
    // A vector first, then each component.
    int ValidateEdit(ktDoc* document, const ktItemWeakRef& item, const SymExpression& value,
                     bool report) const override;
};

// The targets of a coefficient annotation and constraint: their part is -1 and every
// click edits the value.
class ktVectorCoefficientAnnotationTarget : public ktWholeItemRequestTarget {
public:
    using ktWholeItemRequestTarget::ktWholeItemRequestTarget;
};

class ktVectorCoefficientConstraintTarget : public ktWholeItemRequestTarget {
public:
    using ktWholeItemRequestTarget::ktWholeItemRequestTarget;
};

}  // namespace qb
