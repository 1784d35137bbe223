/*
 * Sizes a notebook of tool panels to the window around it and builds the whole from an XRC layout.
 * The handler creates the bar, reads the pages into its notebook, measures them with FitToPages
 * and then applies the sizes with LayoutNotebook, which runs again at each size event of the bar.
 * A changed page height or tab width shows only after the next LayoutNotebook.
 */
#include "ui/widgets/tabbed_tool_bar.h"

#include <algorithm>

#include <wx/notebook.h>

namespace qb {

wxIMPLEMENT_DYNAMIC_CLASS(wxTabbedToolBar, wxPanel);
wxIMPLEMENT_DYNAMIC_CLASS(wxTabbedToolBarXmlHandler, wxXmlResourceHandler);

wxTabbedToolBar::wxTabbedToolBar() { Bind(wxEVT_SIZE, &wxTabbedToolBar::OnSize, this); }

bool wxTabbedToolBar::Create(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                             long style, const wxString& name) {
    return wxPanel::Create(parent, id, position, size, style, name);
}

wxNotebook* wxTabbedToolBar::GetNotebook() {
    if (!notebook_) {
        // The panel is the notebook's parent and so comes first; the bar itself must have been
        // created by now.
        panel_ = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
                             wxS("panel"));
        notebook_ = new wxNotebook(panel_, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNB_BOTTOM, wxS("notebook"));
        notebook_->SetPageSize(wxSize(kInitialPageWidth, kInitialPageHeight));
        panel_->SetSize(notebook_->GetSize());
    }
    return notebook_;
}

void wxTabbedToolBar::LayoutNotebook() {
    wxNotebook* notebook = GetNotebook();
    wxWindow* parent = GetParent();
    if (!notebook || !parent) return;
    // As wide as the window the bar sits in, less the bar's margin on either side.
    const int width = std::max(0, parent->GetClientSize().x - 2 * std::max(0, GetPosition().x));
    // With a parent 800 wide and the bar at x = 4, the width is 800 - 2 * 4 = 792.
    notebook->SetPageSize(wxSize(width, pageHeight_));
    // Read back after SetPageSize, because this size includes the tabs as well as the page.
    const wxSize notebookSize = notebook->GetSize();
    panel_->SetSize(notebookSize);
    SetMinSize(wxSize(tabWidth_, notebookSize.y));
    for (size_t i = 0; i < notebook->GetPageCount(); ++i) {
        wxWindow* page = notebook->GetPage(i);
        page->SetSize(0, 0, page->GetSize().x, page->GetSize().y);
    }
}

void wxTabbedToolBar::FitToPages() {
    wxNotebook* notebook = GetNotebook();
    wxSize fullest(0, 0);
    // IncTo grows width and height separately: pages of 200x40 and 150x60 give 200x60.
    for (size_t i = 0; i < notebook->GetPageCount(); ++i) fullest.IncTo(notebook->GetPage(i)->GetBestSize());
    pageHeight_ = fullest.y;
    // The notebook's frame around the pages counts as well.
    tabWidth_ = notebook->CalcSizeFromPage(fullest).x;
}

void wxTabbedToolBar::OnSize(wxSizeEvent& event) {
    LayoutNotebook();
    event.Skip();
}

// --- Layout handler ----------------------------------------------------------------------------

wxTabbedToolBarXmlHandler::wxTabbedToolBarXmlHandler() {
    XRC_ADD_STYLE(wxTAB_TRAVERSAL);
    XRC_ADD_STYLE(wxNO_BORDER);
    AddWindowStyles();
}

bool wxTabbedToolBarXmlHandler::CanHandle(wxXmlNode* node) {
    // Page nodes are claimed only while a bar is being read, which leaves the pages of an ordinary
    // notebook elsewhere to other handlers.
    return IsOfClass(node, wxS("wxTabbedToolBar")) || (pages_ && IsOfClass(node, wxS("notebookpage")));
}

wxObject* wxTabbedToolBarXmlHandler::CreatePage() {
    wxXmlNode* content = GetParamNode(wxS("object"));
    if (!content) content = GetParamNode(wxS("object_ref"));
    if (!content) {
        ReportError("a tool page must hold one window");
        return nullptr;
    }
    wxObject* made = CreateResFromNode(content, pages_, nullptr);
    auto* page = dynamic_cast<wxWindow*>(made);
    if (!page) {
        ReportError(content, "a tool page must be a window");
        return nullptr;
    }
    pages_->AddPage(page, GetText(wxS("label")), GetBool(wxS("selected")));
    return page;
}

wxObject* wxTabbedToolBarXmlHandler::DoCreateResource() {
    if (m_class == wxS("notebookpage")) return CreatePage();

    XRC_MAKE_INSTANCE(bar, wxTabbedToolBar)
    bar->Create(m_parentAsWindow, GetID(), GetPosition(), GetSize(), GetStyle(wxS("style"), wxTAB_TRAVERSAL | wxNO_BORDER),
                GetName());
    SetupWindow(bar);
    // A tool page may itself hold a bar. Restoring the saved pointer sends the remaining pages to
    // the outer notebook or, at the top level, ends the claim on page nodes.
    wxNotebook* const outer = pages_;
    pages_ = bar->GetNotebook();
    CreateChildren(pages_, true /* only the pages, which this handler reads */);
    pages_ = outer;
    bar->FitToPages();
    // FitToPages overwrites the page height, so an explicit one has to come after it, and before
    // the layout that uses it.
    if (HasParam(wxS("pageheight"))) bar->SetPageHeight(static_cast<int>(GetLong(wxS("pageheight"))));
    bar->LayoutNotebook();
    return bar;
}

}  // namespace qb
