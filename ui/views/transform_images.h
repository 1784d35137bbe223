#pragma once

// Transforms on the canvas: a small symbol at the object that defines each, so that the
// user sees which transform acts on the figure and can pick it.
//   ktDilationImage    a cross of four arrows at the centre, the factor above its label place
//   ktRotationImage    a three-quarter circle with an arrowhead about the centre, the angle
//                      above its label place
//   ktReflectionImage  a small square standing on its corner on the mirror
//   ktTranslationImage a short arrow beside the vector
// The symbols are drawn in layer 0, the values in layer 1. The value of a rotation or
// dilation is edited in place like a constraint's: its layer opens the symbolic editor
// (a rotation's as an angle in the document's angle unit).

#include <memory>

#include "ui/views/item_image.h"
#include "ui/views/result_image.h"

namespace qb {

class ktCentralTransform;

// The images of the transforms that carry a value.
class ktCentralTransformImage : public ktItemImage {
public:
    using ktItemImage::ktItemImage;
    // The value's layer.
    int GetEditKind() const override;
    // The value's layer gives a symbolic edit request holding the value's text; the symbol
    // a plain target.
    std::shared_ptr<ktItemTarget> CreateTarget(const ktItemWeakRef& item, const wxRect& partBounds,
                                               int part) const override;
    // A factor or angle typed in place must be one finite number that names no
    // measurement and is no equation; the first failure is the one reported.
    int ValidateEdit(ktDoc* document, const ktItemWeakRef& item, const SymExpression& value,
                     bool report) const override;

protected:
    ktResultImage result_;
};

class ktDilationImage : public ktCentralTransformImage {
public:
    using ktCentralTransformImage::ktCentralTransformImage;
    void Draw(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item) const override;
};

class ktRotationImage : public ktCentralTransformImage {
public:
    using ktCentralTransformImage::ktCentralTransformImage;
    void Draw(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item) const override;
};

class ktReflectionImage : public ktItemImage {
public:
    using ktItemImage::ktItemImage;
    void Draw(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item) const override;
};

class ktTranslationImage : public ktItemImage {
public:
    using ktItemImage::ktItemImage;
    void Draw(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item) const override;
};

// The value of a rotation or dilation drawn in layer 1, its top-left corner about one text
// line above the label place (lifted by `lift` pixels less); the caller's pen and brush stay.
void DrawTransformValue(dvDC& dc, const ViewTransform& view, ktCentralTransform& item,
                        const ktResultImage& image, double lift);

}  // namespace qb
