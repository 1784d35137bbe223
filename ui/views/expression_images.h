#pragma once

// The formula boxes on the page: the live expression (its output name, optionally its
// definition, and its value, left to right, the name ending at the box position) and the
// expression annotation (its typeset text with the left edge at the box position). Both are
// placed at the item's box position: a pinned box keeps its place in the figure, an unpinned
// one its place on the screen while the view zooms and pans.
//
// Parts: the expression's whole display is one rectangle on layer 1 (clicking it edits the
// definition) and its name part one rectangle on layer 2 (clicking it edits the output
// name); the annotation's text is layer 2 (clicking it edits the text). A selected box shows
// its pin button left of the display on layer 4.

#include "ui/views/item_image.h"
#include "ui/views/notation_label.h"
#include "ui/views/pin_button.h"
#include "ui/views/result_image.h"

namespace qb {

class ktExpressionAnnotation;

namespace ktExpressionLayer {
inline constexpr int kWhole = 1;
inline constexpr int kName = 2;
// The expression's name, definition and value are drawn here first and then replaced by
// the two rectangles above, so whatever notation they hold, they are picked as one.
inline constexpr int kScratch = 3;
// The pin button left of a selected box's display.
inline constexpr int kPin = 4;
}  // namespace ktExpressionLayer

// What the two formula boxes share: the pin button left of a selected box, which is never
// highlighted.
class ktFormulaBoxImage : public ktItemImage {
public:
    using ktItemImage::ktItemImage;

    // Never for the pin button.
    bool GetHighlightStyle(const ktItemWeakRef& item, int part, int* width, wxColour* colour) const override;

protected:
    ktPinButton pin_;
};

class ktExpressionAnnotationImage : public ktFormulaBoxImage {
public:
    using ktFormulaBoxImage::ktFormulaBoxImage;

    void Draw(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item) const override;
    std::shared_ptr<ktItemTarget> CreateTarget(const ktItemWeakRef& item, const wxRect& partBounds,
                                               int part) const override;
    int GetEditKind() const override { return ktExpressionLayer::kName; }

private:
    ktNotationLabel notation_;
};

class ktExpressionImage : public ktFormulaBoxImage {
public:
    using ktFormulaBoxImage::ktFormulaBoxImage;

    void Draw(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item) const override;
    std::shared_ptr<ktItemTarget> CreateTarget(const ktItemWeakRef& item, const wxRect& partBounds,
                                               int part) const override;
    int GetEditKind() const override { return ktExpressionLayer::kWhole; }

private:
    ktResultImage results_;
};

// The box position of a formula box in device pixels under the view (updating the item's
// remembered screen place as the view changes).
wxPoint GetExpressionBoxPixel(ktExpressionAnnotation& item, const ViewTransform& view);

}  // namespace qb
