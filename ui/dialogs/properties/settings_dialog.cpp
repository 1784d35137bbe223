/*
 * Builds a preferences window from one static table of pages and turns the edited rows into new
 * defaults. Entry supplies the table row for a page, and CreatePage turns that row into a panel, a
 * property grid, a book page and a selector item. The page number indexes the table, the book, the
 * selector and grids_ alike, so all four must keep the same order. Two handlers keep selector and
 * book in step. Edits stay in the grids until ApplySettings is called, and nothing here calls it,
 * so that is the caller's job.
 */
#include "ui/dialogs/properties/settings_dialog.h"

#include <wx/intl.h>
#include <wx/simplebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "ui/widgets/resource_archive.h"

namespace qb {

namespace {

// Also the base for the grids' initial size in CreatePage, so changing it resizes both.
const wxSize kSettingsDialogSize(600, 400);

// The strings are untranslated keys. label names both the book page and the selector item, while
// title is the heading inside the panel.
struct PageEntry {
    const char* picture;  // the selector's 48-pixel picture in the resource archive
    const char* label;
    const char* title;
    std::vector<int> kinds;
    int outputFlags;  // the result rows the page also holds (output_rows.h)
};

// Rows are found by position, so they must follow the order of the Page enum, and page must be
// below kPageCount. wxTRANSLATE only marks a string for extraction; the translation happens where
// the string is used, so the table does not freeze the language of its first use.
const PageEntry& Entry(ktSettingsDialog::Page page) {
    static const PageEntry kPages[ktSettingsDialog::kPageCount] = {
        {"images/DB48_selection.png", wxTRANSLATE("Selection"), wxTRANSLATE("Selection properties"),
         {kSelectionDisplayKind, kSecondarySelectionDisplayKind, kFoundHighlightDisplayKind,
          kSearchHighlightDisplayKind, kErrorHighlightDisplayKind},
         0},
        {"images/DB48_geometry.png", wxTRANSLATE("Geometry"), wxTRANSLATE("Geometry properties"),
         {kLabelDisplayKind, kPointDisplayKind, kVectorDisplayKind, kLineDisplayKind, kCircleDisplayKind,
          kPolygonDisplayKind, kCurveDisplayKind, kConicDisplayKind, kTraceDisplayKind},
         0},
        {"images/DB48_properties.png", wxTRANSLATE("Text & Pictures"), wxTRANSLATE("Text and picture properties"),
         {kPictureDisplayKind, kTextDisplayKind},
         0},
        {"images/DB48_constraint.png", wxTRANSLATE("Math"), wxTRANSLATE("Math properties"),
         {kAnnotationDisplayKind, kConstrainDisplayKind, kCalculationDisplayKind, kExpressionDisplayKind,
          kMathDisplayKind},
         ktSettingsDialog::kMathOutputRows},
        {"images/DB48_grid.png", wxTRANSLATE("Grid, Axis, Page"), wxTRANSLATE("Grid, axis and page properties"),
         {kMajorGridDisplayKind, kMinorGridDisplayKind, kAxesDisplayKind, kPageBoundaryDisplayKind},
         0},
    };
    return kPages[page];
}

// The conic kinds share one category; its changes become the defaults of all three.
constexpr int kConicKinds[] = {26, 27, 28};

}  // namespace

ktSettingsDialog::ktSettingsDialog(wxWindow* parent)
    : wxDialogEx(parent, wxID_ANY, _("Preferences"), wxDefaultPosition, kSettingsDialogSize,
                 wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* pages = new wxBoxSizer(wxHORIZONTAL);
    selector_ = new wxOutBar(this, wxID_ANY);
    book_ = new wxSimplebook(this, wxID_ANY);
    // Creation order fixes the book and selector indexes, which the handlers and ApplySettings
    // treat as Page values.
    for (int page = 0; page < kPageCount; ++page) CreatePage(static_cast<Page>(page));
    // Both first selections are made before the handlers are bound, so setting up the window does
    // not run them.
    book_->SetSelection(kSelectionPage);
    selector_->SetSelection(kSelectionPage);
    selector_->Bind(wxEVT_LISTBOX, &ktSettingsDialog::OnSelectorChoice, this);
    book_->Bind(wxEVT_BOOKCTRL_PAGE_CHANGED, &ktSettingsDialog::OnPageChanged, this);
    pages->Add(selector_, 0, wxEXPAND | wxRIGHT, 5);
    pages->Add(book_, 1, wxEXPAND);
    sizer->Add(pages, 1, wxEXPAND | wxALL, 5);
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALIGN_CENTER | wxALL, 5);
    SetSizer(sizer);
    SetSize(kSettingsDialogSize);
    Layout();
}

std::vector<int> ktSettingsDialog::PageKinds(Page page) { return Entry(page).kinds; }

wxString ktSettingsDialog::PageLabel(Page page) { return wxGetTranslation(Entry(page).label); }

// The panel is a child of the book and the grid a child of the panel, so wxWidgets destroys them
// with the dialog; grids_ keeps plain pointers that own nothing.
void ktSettingsDialog::CreatePage(Page page) {
    const PageEntry& entry = Entry(page);
    auto* panel = new wxPanel(book_, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE,
                              wxS("panel"));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* title = new wxStaticText(panel, wxID_ANY, wxGetTranslation(entry.title));
    sizer->Add(title, 0, wxALL, 4);
    auto* grid = new ktDisplayPropertiesGrid();
    // 600x400 gives an initial grid of 440x280; the sizer stretches it afterwards.
    grid->Create(panel, wxID_ANY, wxDefaultPosition, wxSize(kSettingsDialogSize.x - 160, kSettingsDialogSize.y - 120), 0,
                 wxS("wxPropertyGrid"));
    // An empty block shows every kind's current default.
    const ktDisplayProperties defaults;
    grid->AddRowsForKinds(defaults, entry.kinds);
    if (entry.outputFlags != 0) grid->AddOutputRows(ktResultOptions::GetDefaults(), entry.outputFlags);
    sizer->Add(grid, 1, wxEXPAND);
    panel->SetSizer(sizer);
    grids_[page] = grid;
    book_->AddPage(panel, wxGetTranslation(entry.label));
    const wxBitmap picture = LoadResourceBitmap(wxString::FromUTF8(entry.picture));
    // A picture that fails to load still gets an item, with a null bitmap. Skipping it would shift
    // the later items away from their pages.
    selector_->AddItem(picture.IsOk() ? new wxBitmap(picture) : nullptr, wxGetTranslation(entry.label));
}

void ktSettingsDialog::OnSelectorChoice(wxCommandEvent& event) {
    // ChangeSelection sends no page-changed event, unlike SetSelection, so a choice in the
    // selector does not come back through OnPageChanged.
    book_->ChangeSelection(static_cast<size_t>(event.GetInt()));
}

void ktSettingsDialog::OnPageChanged(wxBookCtrlEvent& event) {
    event.Skip();
    // Book events travel up the window tree, so one from a book nested in a page could arrive here
    // too; its index would not be a Page.
    if (event.GetEventObject() == book_) selector_->SetSelection(event.GetSelection());
}

// Each kind is read into a fresh block, so values read for one kind cannot leak into the defaults
// of another. Kinds whose ReadKindRows returns false keep their defaults.
void ktSettingsDialog::ApplySettings() {
    for (int page = 0; page < kPageCount; ++page) {
        const ktDisplayPropertiesGrid& grid = *grids_[page];
        for (const int kind : Entry(static_cast<Page>(page)).kinds) {
            if (kind == kConicDisplayKind) {
                // The grid shows one "Conic" category, for whichever conic kind came last.
                for (const int conic : kConicKinds) {
                    // The ids are tried in turn because the category's rows carry only one of
                    // them. If 26 and 27 yield nothing and 28 does, the values read for 28 are
                    // stored for 26, 27 and 28, and the search ends.
                    ktDisplayProperties read;
                    if (!grid.ReadKindRows(read, conic)) continue;
                    for (const int target : kConicKinds) read.SetAsKindDefaults(target);
                    break;
                }
                continue;
            }
            ktDisplayProperties read;
            if (grid.ReadKindRows(read, kind)) read.SetAsKindDefaults(kind);
        }
    }
    // Starting from the current defaults keeps the options that the page has no row for.
    ktResultOptions options = ktResultOptions::GetDefaults();
    if (grids_[kMathPage]->ReadOutputRows(options)) ktResultOptions::SetDefaults(options);
}

bool ktSettingsDialog::IsLineEquationStyleChanged() const {
    return grids_[kMathPage]->IsRowModified(MakePropertyRowName(kCalculationDisplayKind, kLineEquationStyleFlag));
}

bool ktSettingsDialog::IsTextStyleChanged() const {
    // The colour needs no query of its own: font and colour share one row, named by the font flag.
    return grids_[kTextPicturePage]->IsRowModified(MakePropertyRowName(kTextDisplayKind, kTextFontFlag));
}

}  // namespace qb
