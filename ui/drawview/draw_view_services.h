#pragma once

// ktDrawViewServices: the answers only the draw view can give the item views (ui/views),
// which sit below it. The application installs them at start-up
// (InstallViewServices(std::make_shared<ktDrawViewServices>())); resources and message
// boxes come from the standard services.

#include "ui/views/view_services.h"

namespace qb {

class ktDrawViewServices : public ktStandardViewServices {
public:
    // The transform's zoom relative to its zoom setting: fonts, pens and point radii grow
    // and shrink with the view.
    HBReal GetViewScale(const ViewTransform& view) const override;
    // The axis ticks and their numbers come with the drawing of the page, grid and axes,
    // which is not part of the program yet: throws.
    void DrawAxisTicks(dvDC& dc, const ViewTransform& view, const ktDisplayProperties& axis,
                       int orientation) override;
    // The picture, plot, table, text and domain dialogs are not part of the program yet:
    // throws.
    bool OpenEditDialog(ktEditDialogKind kind, ktDoc* document, const ktItemWeakRef& item) override;
};

}  // namespace qb
