#pragma once

// wxTabbedToolBar: a bar of tools in pages, chosen by tabs along its bottom edge. The bar
// holds a notebook as wide as the window it sits in; each page of the notebook is a panel
// of tools. The bar is as tall as the notebook with its tabs. Window layouts create it by
// its class name "wxTabbedToolBar", with "notebookpage" children as a notebook has
// (wxTabbedToolBarXmlHandler).

#include <wx/panel.h>
#include <wx/xrc/xmlres.h>

class wxNotebook;

namespace qb {

class wxTabbedToolBar : public wxPanel {
public:
    // The notebook's page size before the first layout.
    static constexpr int kInitialPageWidth = 320;
    static constexpr int kInitialPageHeight = 54;

    // Made in two steps, as when a layout creates it by name.
    wxTabbedToolBar();
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& position = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL | wxNO_BORDER,
                const wxString& name = wxS("tabbedToolBar"));

    // The notebook of the tool pages, made (with the panel holding it) on the first call.
    wxNotebook* GetNotebook();

    // Fits the notebook to the width of the bar's window with pages of the page height,
    // makes the bar as tall as the notebook, and puts every page at the top left. Does
    // nothing while the bar has no window to sit in.
    void LayoutNotebook();

    // The height of the pages below the tabs; 0 shows the tabs only.
    void SetPageHeight(int height) { pageHeight_ = height; }
    int GetPageHeight() const { return pageHeight_; }
    // The narrowest the bar may become.
    void SetTabWidth(int width) { tabWidth_ = width; }
    int GetTabWidth() const { return tabWidth_; }
    // Page height and narrowest width from the pages' own best sizes, so that every tool
    // of the fullest page shows.
    void FitToPages();

    wxPanel* GetNotebookPanel() const { return panel_; }

private:
    void OnSize(wxSizeEvent& event);

    wxPanel* panel_ = nullptr;
    wxNotebook* notebook_ = nullptr;
    int tabWidth_ = 0;
    int pageHeight_ = 0;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(wxTabbedToolBar);
};

// Builds a wxTabbedToolBar from a layout: the bar's own window properties, its
// "notebookpage" children (a "label", optionally "selected", and one window each) as tool
// pages, and an optional "pageheight"; without one the pages decide the height.
class wxTabbedToolBarXmlHandler : public wxXmlResourceHandler {
public:
    wxTabbedToolBarXmlHandler();
    wxObject* DoCreateResource() override;
    bool CanHandle(wxXmlNode* node) override;

private:
    wxObject* CreatePage();

    // The notebook whose pages are being read, while inside a bar.
    wxNotebook* pages_ = nullptr;

    wxDECLARE_DYNAMIC_CLASS(wxTabbedToolBarXmlHandler);
};

}  // namespace qb
