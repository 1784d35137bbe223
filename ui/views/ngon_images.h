#pragma once

// Polyline collections and regular n-gons. A collection's sides and points are items of
// their own with their own images; the collection image draws what belongs to the figure
// as a whole: the typeset count beside the marked side (layer 2) and, on that side, a
// handle of two dashed end ticks and three dots (layer 3) through which the count is
// picked and edited. The n-gon image first fills the n-gon's region (layer 1, no outline:
// the sides draw themselves).

#include <memory>

#include "ui/views/item_image.h"
#include "ui/views/item_target.h"
#include "ui/views/result_image.h"

namespace qb {

class ktEditRequest;
class ktNgon;
class ktPolyLineCollection;

// The parts of a collection, by the layer they are drawn in.
inline constexpr int kPolyLinePart = 1;
inline constexpr int kPolyLineLabelPart = 2;
inline constexpr int kPolyLineHandlePart = 3;

// Whether the part of the collection is selected: the figure object (1), the count label
// (2), the handle flag (3), or for any other part the label or the handle.
bool IsPolyLineCollectionPartSelected(const ktPolyLineCollection& collection, int part);

class ktPolyLineCollectionImage : public ktItemImage {
public:
    using ktItemImage::ktItemImage;

    // The count label and the handle; nothing unless the count is above 1. The DC's pen
    // and brush are the caller's again afterwards.
    void Draw(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item) const override;
    // The Selection kind for a selected part, else the item's highlight kind.
    bool GetHighlightStyle(const ktItemWeakRef& item, int part, int* width,
                           wxColour* colour) const override;
    bool HighlightsPartsOfUnmarkedItems() const override { return true; }
    // A per-part target holding a symbolic request with the count's text.
    std::shared_ptr<ktItemTarget> CreateTarget(const ktItemWeakRef& item, const wxRect& partBounds,
                                               int part) const override;
    // The count label.
    int GetEditKind() const override { return kPolyLineLabelPart; }
    // The value display shows the value alone, centred on the label's position.
    virtual int GetDisplayFlags() const { return ktResultDisplay::kValueOnly; }

protected:
    void DrawCollection(dvDC& dc, const ViewTransform& view, ktPolyLineCollection& collection) const;

private:
    void DrawCountLabel(dvDC& dc, const ViewTransform& view, ktPolyLineCollection& collection) const;
    static void DrawHandle(dvDC& dc, const ViewTransform& view, const ktPolyLineCollection& collection);

    ktResultImage resultImage_;
};

class ktNgonImage : public ktPolyLineCollectionImage {
public:
    using ktPolyLineCollectionImage::ktPolyLineCollectionImage;

    // The fill, then the count label and the handle.
    void Draw(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item) const override;
    // A count is a variable or an integer from 3 to 100.
    int ValidateEdit(ktDoc* document, const ktItemWeakRef& item, const SymExpression& value,
                     bool report) const override;

    // The region through the vertex points in vertex order, in the fill brush without an
    // outline. A vertex number without a point is left out rather than drawn at the device
    // origin; fewer than three points fill nothing.
    static void DrawFill(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item);
};

// The hit target of one part of a collection: selecting a part selects only that part (the
// whole item selects the handle, the label and the figure), and the label and the whole
// item open the count for editing.
class ktPolyLineCollectionItemTarget : public ktItemTarget {
public:
    ktPolyLineCollectionItemTarget(ktItemWeakRef item, int part, std::shared_ptr<ktEditRequest> request)
        : ktItemTarget(std::move(item), part), request_(std::move(request)) {}

    void Click(ktDoc* document) override;
    bool IsItemSelected() const override;
    void SelectItem(bool select) override;
    std::shared_ptr<ktEditRequest> CreateEditRequest(ktDoc* document) override;

private:
    std::shared_ptr<ktEditRequest> request_;
};

}  // namespace qb
