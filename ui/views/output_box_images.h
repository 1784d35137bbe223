#pragma once

// The images of plot and table boxes: a framed white box with the title centred at its top
// and the chart or grid drawn below it by the box's window (through the window interfaces
// of the document layer; the windows themselves live with the plots). Picking and resizing
// are the box family's.

#include "ui/views/box_images.h"

namespace qb {

// Where a box's title goes: centred in the box, a tenth of its height below the top edge.
// The space below the title (inner) loses the title's height and twice that gap at its top
// whether or not the title fits and is drawn.
struct ktBoxTitleLayout {
    bool drawn = false;
    wxPoint topLeft;
    wxRect inner;
};
ktBoxTitleLayout LayoutBoxTitle(const wxRect& box, const wxRect& inner, const wxSize& titleSize);

class ktPlotBoxImage : public ktResizeableBoxImage {
public:
    using ktResizeableBoxImage::ktResizeableBoxImage;

    // Whether the frame is drawn (on from construction).
    void SetFrameShown(bool shown) { frameShown_ = shown; }
    bool IsFrameShown() const { return frameShown_; }
    // A double click opens the plot edit window.
    std::shared_ptr<ktItemTarget> CreateTarget(const ktItemWeakRef& item, const wxRect& partBounds,
                                               int part) const override;

protected:
    void DrawContent(dvDC& dc, const ViewTransform& view, ktResizeableBox& box, const wxRect& rect) const override;

private:
    bool frameShown_ = true;
};

class ktTableBoxImage : public ktResizeableBoxImage {
public:
    using ktResizeableBoxImage::ktResizeableBoxImage;
    // A double click opens the table edit window.
    std::shared_ptr<ktItemTarget> CreateTarget(const ktItemWeakRef& item, const wxRect& partBounds,
                                               int part) const override;

protected:
    void DrawContent(dvDC& dc, const ViewTransform& view, ktResizeableBox& box, const wxRect& rect) const override;
};

}  // namespace qb
