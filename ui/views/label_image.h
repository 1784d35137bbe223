#pragma once

// The label of a figure element: the name of the labelled engine object ("A" beside a
// point) written at the position its attachment gives, in the label's zoomed text font and
// text colour. The written text is the label's only part (layer 1); its box is what the
// label is picked by, and its target hands out a label request, so that the user renames the
// object in place.

#include "ui/views/item_image.h"
#include "ui/views/item_target.h"

namespace qb {

class ktLabel;

class ktLabelImage : public ktItemImage {
public:
    // The layer of the written name, and the part in-place editing opens.
    static constexpr int kTextLayer = 1;

    using ktItemImage::ktItemImage;

    void Draw(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item) const override;
    // A label target holding a label request over the part's bounds with the label's text;
    // a plain target for anything that is not a label.
    std::shared_ptr<ktItemTarget> CreateTarget(const ktItemWeakRef& item, const wxRect& partBounds,
                                               int part) const override;
    int GetEditKind() const override { return kTextLayer; }

    // Puts the label's text font, zoomed by the view, on the DC; the draw view also measures
    // labels with it.
    static void SetLabelFont(dvDC& dc, const ktLabel& label, const ViewTransform* view);
};

// The hit target of a label: the whole item (part -1), handing out its label request.
class ktLabelTarget : public ktRequestTarget {
public:
    ktLabelTarget(const ktItemWeakRef& item, std::shared_ptr<ktEditRequest> request)
        : ktRequestTarget(item, -1, std::move(request)) {}
};

}  // namespace qb
