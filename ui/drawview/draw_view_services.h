#pragma once

// ktDrawViewServices: the answers only the draw view can give the item views (ui/views),
// which sit below it. The application installs them at start-up
// (InstallViewServices(std::make_shared<ktDrawViewServices>())); resources and message
// boxes come from the standard services.

#include "ui/views/view_services.h"

namespace qb {

class ktDrawView;

// Names the draw view whose items are being drawn, for the scope's lifetime. The item
// images draw in the layer below the draw view and know only the transform they draw
// with; what only the view can draw for them (the axis ticks) reaches the view named
// here. Scopes nest: closing one names the view of the enclosing scope again.
class ktDrawingViewScope {
public:
    explicit ktDrawingViewScope(ktDrawView* view);
    ~ktDrawingViewScope();
    ktDrawingViewScope(const ktDrawingViewScope&) = delete;
    ktDrawingViewScope& operator=(const ktDrawingViewScope&) = delete;

    // The view of the innermost open scope; null outside every scope.
    static ktDrawView* GetCurrent();

private:
    ktDrawView* previous_;
};

class ktDrawViewServices : public ktStandardViewServices {
public:
    // The transform's zoom relative to its zoom setting: fonts, pens and point radii grow
    // and shrink with the view.
    HBReal GetViewScale(const ViewTransform& view) const override;
    // The ticks of the draw view whose items are being drawn (ktDrawingViewScope), when it
    // draws with this transform; nothing outside such a drawing, since the spacing and
    // the switch for showing the axes belong to a view.
    void DrawAxisTicks(dvDC& dc, const ViewTransform& view, const ktDisplayProperties& axis,
                       int orientation) override;
    // The text editor for a text box (EditTextItem), the plot and table edit windows for
    // plot and table boxes (EditPlotBox, EditTableBox), and the dialog of a function graph,
    // locus or envelope (the one Edit > Curve Range opens). A picture has nothing to edit
    // but its box: its "Edit Picture" step opens and closes with no change.
    bool OpenEditDialog(ktEditDialogKind kind, ktDoc* document, const ktItemWeakRef& item) override;
};

}  // namespace qb
