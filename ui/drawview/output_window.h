#pragma once

// ktOutputWindow: the pane below a figure's canvas that lists results typeset, one tab
// per result of every measurement or expression whose options put it in the output
// window. The view keeps the pages in step with the figure (SyncPages after every update),
// and the window tells the view what the user did with its tabs: chose one or clicked
// into its page (the view selects that item) or closed one (the view takes the result
// out of the output window).

#include <functional>
#include <map>
#include <memory>
#include <utility>

#include <wx/aui/auibook.h>
#include <wx/bitmap.h>
#include <wx/weakref.h>

#include "doc/items/item_reference.h"
#include "ui/widgets/aui_notebook_ex.h"

namespace qb {

class ktDoc;

class ktOutputWindow {
public:
    // What the window tells its view.
    struct Handler {
        std::function<void(const ktItemWeakRef& item)> pageChosen;
        std::function<void(const ktItemWeakRef& item)> pageClosed;
    };

    // The notebook is made hidden as a child of the parent (the figure's splitter).
    ktOutputWindow(wxWindow* parent, Handler handler);
    ktOutputWindow(const ktOutputWindow&) = delete;
    ktOutputWindow& operator=(const ktOutputWindow&) = delete;

    wxAuiNotebookEx* GetNotebook() const { return notebook_.get(); }
    bool IsEmpty() const;
    int GetPageCount() const;
    // The item and result index of the page; an empty reference for a wrong index.
    std::pair<ktItemWeakRef, int> GetPageResult(int page) const;
    // The name of the page's result as text (the tab's tool tip); the tab itself shows the
    // name typeset, as a picture.
    wxString GetPageTitle(int page) const;
    wxBitmap GetPageIcon(int page) const;

    // Whether the document shows any result in the output window.
    static bool HasResultsForOutput(ktDoc& document);
    // Every result the document shows in the output window gets a page (new ones at the
    // end, existing ones repainted); pages of gone items or of results no longer shown
    // there leave. True when pages came or went.
    bool SyncPages(ktDoc& document);
    // The tabs of the item's results come to the front; no choice is reported back.
    void SelectPagesOf(const ktItemWeakRef& item);

private:
    class MeasurementPage;
    using Key = std::pair<const ktItem*, int>;

    void AddPage(const ktItemPtr& item, int index);
    // Draws the tab's picture again when the result's name changed.
    void RefreshPageIcon(int page);
    void OnPageChanged(wxAuiNotebookEvent& event);
    void OnPageClose(wxAuiNotebookEvent& event);
    MeasurementPage* PageAt(int page) const;

    // Goes with the figure's windows.
    wxWeakRef<wxAuiNotebookEx> notebook_;
    // Shared with the pages, which hold it weakly: a page that outlives the window (it
    // goes with the notebook) reports nothing.
    std::shared_ptr<const Handler> handler_;
    // True while the window changes its own pages: those are no choices of the user.
    bool busy_ = false;
    // The name each tab's picture shows, by page.
    std::map<const wxWindow*, wxString> tabNames_;
};

}  // namespace qb
