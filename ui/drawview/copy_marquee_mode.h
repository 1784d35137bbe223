#pragma once

// The copy marquee mode: the user drags a rectangle over the canvas, and what the canvas
// shows inside it goes to the clipboard as a picture. While it is current a dotted
// crosshair follows the pointer; a press starts the rectangle and the release ends it (a
// second press does too, should the release have gone elsewhere). The view pushes it over
// the current mode; it pops itself when the rectangle ends, and a click without a drag
// copies nothing.

#include <wx/gdicmn.h>

#include "ui/drawview/draw_view_mode.h"

namespace qb {

class ktDrawView::CopyMarqueeMode : public ktDrawView::Mode {
public:
    static constexpr int kModeId = 35;

    explicit CopyMarqueeMode(ktDrawView* view) : view_(view) {}

    int GetModeId() override { return kModeId; }
    wxString GetStatusText() override;
    wxCursor GetCursor() override;
    bool RedrawOnEnterLeave() override { return true; }
    void OnMouseEvent(wxMouseEvent& event) override;
    // The crosshair through the pointer, and the dashed rectangle while one is dragged.
    void DrawFeedback(dvDC& dc, ViewTransform* transform) override;

    // The rectangle dragged so far, both corners included.
    wxRect GetMarquee() const;

protected:
    // What the rectangle is for; the clipboard's picture here.
    virtual void OnMarquee(const wxRect& rect);
    ktDrawView* GetView() const { return view_; }

private:
    void Finish();

    ktDrawView* view_;
    wxPoint first_{0, 0};
    wxPoint second_{0, 0};
    wxPoint pointer_{0, 0};
    bool dragging_ = false;
};

}  // namespace qb
