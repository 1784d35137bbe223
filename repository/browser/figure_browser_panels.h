#pragma once

// The windows of the figure browser (ktLoadFigureFromDBDialog): the page area with its
// stack of pages of entry panels (a figure's thumbnail, a category's folder, a figure's
// detail page), the top bar with the navigation buttons, the search box and the trail of
// crumbs, and the bottom bar with the Select/Import and Cancel buttons and the gauge.
// The panels reach the browser through the pointer they are given.

#include <memory>
#include <vector>

#include <wx/bitmap.h>
#include <wx/font.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/stattext.h>

#include "repository/browser/figure_browser_dialog.h"

class wxBitmapButton;
class wxButton;
class wxGauge;
class wxTextCtrl;

namespace qb {

// A static text that reports clicks to the browser with its kind and ids: a crumb, or the
// title of an entry panel.
class ktLoadFigureFromDBDialog::TextLink : public wxStaticText {
public:
    TextLink(wxWindow* parent, ktLoadFigureFromDBDialog& browser, const wxString& text, int kind,
             std::int32_t localId, std::int32_t remoteId);
    int GetKind() const { return kind_; }
    void SetKind(int kind) { kind_ = kind; }
    std::int32_t GetLocalId() const { return localId_; }
    std::int32_t GetRemoteId() const { return remoteId_; }

private:
    void OnLeftDown(wxMouseEvent& event);
    ktLoadFigureFromDBDialog& browser_;
    int kind_;
    std::int32_t localId_;
    std::int32_t remoteId_;
};

// The trail of crumbs in the top bar: one link per page, ">" between neighbours.
class ktLoadFigureFromDBDialog::BreadcrumbDisplay : public wxPanel {
public:
    BreadcrumbDisplay(wxWindow* parent, ktLoadFigureFromDBDialog& browser);
    void AddCrumb(const wxString& text, int kind, std::int32_t localId, std::int32_t remoteId);
    void RemoveLastCrumb();
    // Places the crumbs line by line within the width the top bar leaves (Go's right edge
    // given) and sizes the trail around them.
    void LayoutCrumbs(int barWidth, int goRight);
    std::size_t GetCount() const { return links_.size(); }
    const TextLink& GetLink(std::size_t index) const { return *links_[index]; }

private:
    ktLoadFigureFromDBDialog& browser_;
    std::vector<TextLink*> links_;
    std::vector<wxStaticText*> separators_;
    std::vector<int> kinds_;
};

// The top bar: Back, Home, Attempt to Reconnect, the search box, Go and the trail.
class ktLoadFigureFromDBDialog::TopPanel {
public:
    TopPanel(wxWindow* bar, ktLoadFigureFromDBDialog& browser);
    void LayoutControls();
    void LayoutRightButtons();
    void ShowReconnect(bool show);
    bool IsReconnectShown() const;
    wxWindow& GetWindow() const { return *bar_; }
    wxTextCtrl& GetSearchBox() const { return *search_; }
    BreadcrumbDisplay& GetTrail() const { return *trail_; }

private:
    ktLoadFigureFromDBDialog& browser_;
    wxWindow* bar_;
    wxBitmapButton* back_;
    wxBitmapButton* home_;
    wxBitmapButton* reconnect_;
    wxTextCtrl* search_;
    wxButton* go_;
    BreadcrumbDisplay* trail_;
};

// The bottom bar: Select (or Import on a detail page), Cancel and the gauge.
class ktLoadFigureFromDBDialog::BottomPanel {
public:
    BottomPanel(wxWindow* bar, ktLoadFigureFromDBDialog& browser);
    void LayoutControls();
    wxButton& GetSelectButton() const { return *select_; }
    wxGauge& GetGauge() const { return *gauge_; }
    wxWindow& GetWindow() const { return *bar_; }

private:
    ktLoadFigureFromDBDialog& browser_;
    wxWindow* bar_;
    wxButton* select_;
    wxButton* cancel_;
    wxGauge* gauge_;
};

// The page area: a stack of pages of entry panels, the top one shown.
class ktLoadFigureFromDBDialog::MainPanel : public wxScrolledWindow {
public:
    using Page = std::vector<RepositoryObjectDisplayPanel*>;

    MainPanel(wxWindow* parent, ktLoadFigureFromDBDialog& browser);
    ~MainPanel() override;
    // A page of figure panels and category panels (categories first), sorted by name when
    // sort is set; true.
    bool BuildPage(ktRepositoryEntries figures, ktRepositoryEntries categories, bool sort);
    // A page holding the detail panel of the figure; false for no figure.
    bool ShowFigureDetail(std::unique_ptr<ktRepositoryFigure> figure);
    // Drops the top page; without force the last page stays (false).
    bool PopPage(bool force);
    // Drops every page above the first; false when there is none.
    bool ClearToFirstPage();
    bool ShowCurrentPage(bool show);
    const Page* GetCurrentPage() const { return pages_.empty() ? nullptr : &pages_.back(); }
    std::size_t GetPageCount() const { return pages_.size(); }
    void MarkAllStale();
    bool IsCurrentPageUpToDate() const { return !upToDate_.empty() && upToDate_.back(); }
    // Sizes the area between the bars and places the current page's panels in a grid.
    void LayoutPage();

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void DestroyPage(Page& page);
    void SetGauge(std::size_t made, std::size_t total);
    ktLoadFigureFromDBDialog& browser_;
    std::vector<Page> pages_;
    std::vector<bool> upToDate_;
};

// The base of the entry panels: the entry it shows (owned) and its title link.
class ktLoadFigureFromDBDialog::RepositoryObjectDisplayPanel : public wxPanel {
public:
    // Kinds as GetKind answers.
    static constexpr int kFigureKind = 1;
    static constexpr int kCategoryKind = 2;
    static constexpr int kDetailKind = 3;

    RepositoryObjectDisplayPanel(MainPanel* parent, ktLoadFigureFromDBDialog& browser,
                                 std::unique_ptr<ktRepositoryObject> entry);
    virtual int GetKind() const = 0;
    virtual void LayoutContents() = 0;
    const ktRepositoryObject& GetEntry() const { return *entry_; }
    ktRepositoryObject& GetEntry() { return *entry_; }
    const ktRepositoryFigure* GetFigure() const;
    const ktRepositoryCategory* GetCategory() const;
    bool IsSelected() const;
    TextLink& GetTitle() const { return *title_; }
    // The background: white, or the selection's colour with a rounded frame.
    wxColour PaintBackground(wxDC& dc);

protected:
    void OnMouseWheel(wxMouseEvent& event);
    // The title font shared by every entry title.
    static const wxFont& TitleFont(const wxWindow& window);
    ktLoadFigureFromDBDialog& browser_;
    std::unique_ptr<ktRepositoryObject> entry_;
    TextLink* title_;
};

// A figure's name and thumbnail.
class ktLoadFigureFromDBDialog::FigureDisplayPanel : public RepositoryObjectDisplayPanel {
public:
    FigureDisplayPanel(MainPanel* parent, ktLoadFigureFromDBDialog& browser,
                       std::unique_ptr<ktRepositoryFigure> figure);
    int GetKind() const override { return kFigureKind; }
    void LayoutContents() override;

protected:
    void OnMouse(wxMouseEvent& event);

private:
    void OnPaint(wxPaintEvent& event);
    wxBitmap thumbnail_;
};

// A category's name, figure count and folder icon.
class ktLoadFigureFromDBDialog::CategoryDisplayPanel : public RepositoryObjectDisplayPanel {
public:
    CategoryDisplayPanel(MainPanel* parent, ktLoadFigureFromDBDialog& browser,
                         std::unique_ptr<ktRepositoryCategory> category);
    int GetKind() const override { return kCategoryKind; }
    void LayoutContents() override;

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);
};

// The detail page of one figure: name, header, picture, footer.
class ktLoadFigureFromDBDialog::FigureDetailDisplayPanel : public RepositoryObjectDisplayPanel {
public:
    FigureDetailDisplayPanel(MainPanel* parent, ktLoadFigureFromDBDialog& browser,
                             std::unique_ptr<ktRepositoryFigure> figure);
    int GetKind() const override { return kDetailKind; }
    void LayoutContents() override;

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);
    wxStaticText* header_;
    wxStaticText* footer_;
    wxBitmap picture_;
};

// The browser's pictures from the resource archive; an empty bitmap when one is missing.
wxBitmap BrowserPicture(const wxString& name);

}  // namespace qb
