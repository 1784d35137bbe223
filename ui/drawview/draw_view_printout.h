#pragma once

// The draw view's printout: the toolkit's printout of one page, which scales the figure
// from screen dots to printer dots and lets the view draw the page. Its mode says how the
// page reaches the device:
//   0  for the preview window: a memory context is wrapped in an anti-aliasing graphics
//      context and drawn through it;
//   1  through a white picture of the page, copied onto the page (a figure with
//      transparency, which printers may not blend themselves); the picture is drawn at
//      no more than 300 dots per inch and only its inked part is sent to the printer;
//   2  straight onto the printer's context.

#include <wx/print.h>
#include <wx/weakref.h>

#include "ui/drawview/draw_view.h"

namespace qb {

class ktDrawView::Printout : public wxPrintout {
public:
    static constexpr int kPreviewMode = 0;
    static constexpr int kPictureMode = 1;
    static constexpr int kDirectMode = 2;

    Printout(ktDrawView* view, const wxString& title, int mode);

    bool OnPrintPage(int page) override;
    bool HasPage(int page) override { return page == 1; }
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;

    int GetMode() const { return mode_; }
    // Printer dots per screen dot for the current context: the share of the page the
    // context covers times the printer's over the screen's horizontal resolution; 0 when
    // a size or resolution is missing.
    double GetDrawingScale() const;

private:
    // Draws the page into a picture and copies the picture's inked part onto the device,
    // scaled up to the page; false when no picture could be had.
    bool PrintThroughPicture(wxDC& device, ktDrawView& view, double scale);

    // The preview window may outlive the view it was opened from.
    wxWeakRef<ktDrawView> view_;
    int mode_;
};

}  // namespace qb
