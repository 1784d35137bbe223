#pragma once

// ktSettingsDialog: the "Preferences" dialog. A column of pictures on the left (the page
// selector) picks one of five pages;
// each page is a display-properties grid with one category per display kind, showing the
// kind's current defaults. After OK, ApplySettings makes every changed row the new
// default of its kind (items without a value of their own follow at once; the defaults
// reach the configuration when the program saves them at exit) and a changed "Show Name"
// the new default of new results (written to the configuration at once).

#include <array>
#include <vector>

#include <wx/string.h>

#include "ui/dialogs/properties/display_properties_grid.h"
#include "ui/widgets/dialog_ex.h"
#include "ui/widgets/out_bar.h"

class wxBookCtrlBase;
class wxCommandEvent;
class wxBookCtrlEvent;

namespace qb {

class ktSettingsDialog : public wxDialogEx {
public:
    enum Page { kSelectionPage, kGeometryPage, kTextPicturePage, kMathPage, kGridAxisPage, kPageCount };
    // The result rows of the Math page: the default "Show Name" and the size level.
    static constexpr int kMathOutputRows = kShowNameRow | kMaximumSizeOnDiagramRow;

    explicit ktSettingsDialog(wxWindow* parent);

    // The kinds each page shows, in the order the page lists them before sorting.
    static std::vector<int> PageKinds(Page page);
    static wxString PageLabel(Page page);

    // Stores the changed rows as the kinds' defaults and a changed "Show Name" as the
    // default result options.
    void ApplySettings();
    // The line-equation style of the "Calculation (Output)" kind was changed.
    bool IsLineEquationStyleChanged() const;
    // The text font or colour of the "Text" kind was changed.
    bool IsTextStyleChanged() const;

    ktDisplayPropertiesGrid& GetGrid(Page page) { return *grids_[page]; }
    // The pages; the selector follows a page chosen here.
    wxBookCtrlBase& GetBook() { return *book_; }
    wxOutBar& GetPageSelector() { return *selector_; }

private:
    void CreatePage(Page page);
    void OnSelectorChoice(wxCommandEvent& event);
    void OnPageChanged(wxBookCtrlEvent& event);

    wxOutBar* selector_ = nullptr;
    wxBookCtrlBase* book_ = nullptr;
    std::array<ktDisplayPropertiesGrid*, kPageCount> grids_{};
};

}  // namespace qb
