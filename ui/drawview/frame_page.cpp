/*
 * Sets up the splitter window and stores the view pointer, which the page never deletes.
 */
#include "ui/drawview/frame_page.h"

namespace qb {

ktFramePage::ktFramePage(wxWindow* parent, ktView* view)
    : wxSplitterWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3D, wxS("ktFramePage")),
      view_(view) {}

}  // namespace qb
