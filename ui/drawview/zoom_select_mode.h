#pragma once

// The zoom selection mode: the user drags a rectangle on the canvas, and on release the
// view either zooms so that the rectangle fills the canvas or scales the geometry to it
// (one undoable step). The view pushes it over the current mode; it pops itself when the
// left button is released, whether or not anything was dragged.

#include <wx/gdicmn.h>

#include "ui/drawview/draw_view_mode.h"

namespace qb {

class ktDrawView::ZoomSelectMode : public ktDrawView::Mode {
public:
    // scale: scale the geometry to the rectangle, else zoom the view to it.
    ZoomSelectMode(ktDrawView* view, bool scale) : view_(view), scale_(scale) {}

    int GetModeId() override { return kZoomSelectModeId; }
    wxString GetStatusText() override;
    wxCursor GetCursor() override;
    void OnMouseEvent(wxMouseEvent& event) override;
    // The dashed rectangle between the two corners.
    void DrawFeedback(dvDC& dc, ViewTransform* transform) override;

    bool IsScaling() const { return scale_; }
    // The rectangle dragged so far, both corners included.
    wxRect GetMarquee() const;

private:
    void Finish();

    ktDrawView* view_;
    wxPoint first_{0, 0};
    wxPoint second_{0, 0};
    wxPoint pointer_{0, 0};
    bool scale_;
};

}  // namespace qb
