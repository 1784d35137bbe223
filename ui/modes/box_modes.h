#pragma once

// The box placement tools: the user drags a rectangle on the canvas (a square with Shift
// held) and, once the button is released, the tool places its box there and the view
// returns to the select mode. The picture tool asks for an image file and adds the picture
// in the step "Add Picture"; a file the picture cache refuses adds nothing, leaves no step
// and is reported with the reason.

#include <wx/cursor.h>
#include <wx/event.h>
#include <wx/gdicmn.h>

#include "doc/items/boxes/resizeable_box.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/draw_view_mode.h"

namespace qb {

class ktDrawView::ResizeableBoxMode : public ktDrawView::Mode {
public:
    explicit ResizeableBoxMode(ktDrawView* view) : view_(view) {}

    void OnMouseEvent(wxMouseEvent& event) override;
    // The rubber band: a short-dashed black rectangle from the start to the other corner.
    void DrawFeedback(dvDC& dc, ViewTransform* transform) override;

    // With Shift held the box becomes a square of the larger drag extent, in the drag's
    // direction; a drag that is 0 in one direction stays as it is.
    static wxPoint ConstrainSquare(const wxPoint& start, const wxPoint& current, bool shiftDown);
    // The dragged box in the view's box space (zoom and pan undone), normalised.
    static ktBoxRect DeviceBoxToBoxSpace(const ViewTransform& view, const wxPoint& a, const wxPoint& b);

    const wxPoint& GetStart() const { return start_; }
    const wxPoint& GetCurrent() const { return current_; }

protected:
    // Creates the item in the dragged box; called once per drag, on release.
    virtual void PlaceItem() = 0;

    ktDrawView* view_;
    wxPoint start_;
    wxPoint current_;
    wxPoint last_;
};

class ktDrawView::PictureMode : public ktDrawView::ResizeableBoxMode {
public:
    static constexpr int kModeId = 32;

    using ResizeableBoxMode::ResizeableBoxMode;

    wxString GetStatusText() override;
    int GetModeId() override { return kModeId; }
    wxCursor GetCursor() override;

    // The file chooser's filters, "All files" (index 6) shown first.
    static wxString GetImageWildcard();
    static constexpr int kAllFilesFilter = 6;

protected:
    void PlaceItem() override;
};

}  // namespace qb
