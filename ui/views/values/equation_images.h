#pragma once

// The equation items have no figure mark: each is drawn as the value display of its
// equation at the item's label position, in layer 1. The three images differ in what the
// display shows, in their hit targets and in how a typed equation is checked:
//   equation constraints       the value alone, centred; picking edits the equation, which
//                              must describe a curve of the constrained curve's kind;
//   equation measures          output name, sign and value, centred; picking edits the
//                              output name (function equation measures too);
//   function equation          the value alone with its top-left corner at the label; drawn
//   constraints                only while the function can place itself; a parametric
//                              curve's equation must be a pair.

#include "ui/views/item_image.h"
#include "ui/views/result_image.h"

namespace qb {

class ktEquation;

class ktEquationImage : public ktItemImage {
public:
    explicit ktEquationImage(int size = kDefaultSize) : ktItemImage(size) {}

    void Draw(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item) const override;
    int GetEditKind() const override { return -1; }
    // The display flags of the value display.
    virtual int GetDisplayFlags() const = 0;

protected:
    // The value display at the label position and the icon beside it; false without a DC
    // or transform.
    bool DrawEquation(dvDC* dc, const ViewTransform* view, ktEquation& item) const;

private:
    ktResultImage resultImage_;
};

class ktEquationConstraintImage : public ktEquationImage {
public:
    using ktEquationImage::ktEquationImage;
    int GetDisplayFlags() const override;
    int GetEditKind() const override { return 1; }
    // Every part edits the equation's text (part -1).
    std::shared_ptr<ktItemTarget> CreateTarget(const ktItemWeakRef& item, const wxRect& partBounds,
                                               int part) const override;
    // The equation must describe a curve of the constrained curve's kind and use no
    // measurement or expression name.
    int ValidateEdit(ktDoc* document, const ktItemWeakRef& item, const SymExpression& value,
                     bool report) const override;
};

class ktEquationMeasureImage : public ktEquationImage {
public:
    using ktEquationImage::ktEquationImage;
    int GetDisplayFlags() const override;
    // Every part edits the output name.
    std::shared_ptr<ktItemTarget> CreateTarget(const ktItemWeakRef& item, const wxRect& partBounds,
                                               int part) const override;
};

class ktFunctionEquationConstraintImage : public ktEquationImage {
public:
    using ktEquationImage::ktEquationImage;
    // Nothing while the constraint's function cannot place itself.
    void Draw(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item) const override;
    int GetDisplayFlags() const override;
    int GetEditKind() const override { return 1; }
    std::shared_ptr<ktItemTarget> CreateTarget(const ktItemWeakRef& item, const wxRect& partBounds,
                                               int part) const override;
    // A parametric curve's equation must be a pair; the others take every parsed value.
    int ValidateEdit(ktDoc* document, const ktItemWeakRef& item, const SymExpression& value,
                     bool report) const override;
};

}  // namespace qb
