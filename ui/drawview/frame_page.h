#pragma once

// The notebook page of one document: a splitter that holds the view's canvas (and, once
// it is shown, the output pane below it). It knows its view, so the main frame finds the
// view of the selected page.

#include <wx/splitter.h>

namespace qb {

class ktView;

class ktFramePage : public wxSplitterWindow {
public:
    ktFramePage(wxWindow* parent, ktView* view);
    ktView* GetView() const { return view_; }
    // The view is closing: the page no longer speaks for it.
    void ForgetView() { view_ = nullptr; }

private:
    ktView* view_;
};

}  // namespace qb
