// The figure browser's bars: the top bar with Back, Home, Attempt to Reconnect, the search
// box, Go and the trail of crumbs; the bottom bar with Select/Import, Cancel and the gauge;
// the crumbs themselves and the links they are made of.

#include <algorithm>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "repository/browser/browser_layout.h"
#include "repository/browser/figure_browser_panels.h"

namespace qb {

namespace bl = browser_layout;

namespace {

const wxColour kCrumbColour(70, 70, 200);

// Looks a control up among the bar's descendants by its resource id. A control of the wrong type
// is treated like a missing one, because the cast gives null for both. The throw lets the panels
// keep the pointers from their constructors without testing them later.
template <typename Control>
Control* FindControl(wxWindow* bar, const char* name) {
    auto* control = dynamic_cast<Control*>(bar->FindWindow(wxXmlResource::GetXRCID(name)));
    if (!control) throw std::runtime_error(std::string("The figure browser's layout lacks ") + name + ".");
    return control;
}

}  // namespace

// --- Links ---------------------------------------------------------------------------------

ktLoadFigureFromDBDialog::TextLink::TextLink(wxWindow* parent, ktLoadFigureFromDBDialog& browser, const wxString& text,
                                             int kind, std::int32_t localId, std::int32_t remoteId)
    : wxStaticText(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL,
                   wxS("staticText")),
      browser_(browser),
      kind_(kind),
      localId_(localId),
      remoteId_(remoteId) {
    Bind(wxEVT_LEFT_DOWN, &TextLink::OnLeftDown, this);
    // Mouse events do not travel up to the parent window as command events do, so without this the
    // page would not scroll while the pointer is over a link.
    Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& event) { browser_.OnMouseWheel(event); });
}

void ktLoadFigureFromDBDialog::TextLink::OnLeftDown(wxMouseEvent& event) {
    browser_.OnLinkClicked(kind_, localId_, remoteId_);
    // An entry's title is part of its panel: the click also selects it.
    if (kind_ == kLinkInactive) {
        // The copy is sent in the parent's name and coordinates: a click at (5, 3) in a link
        // placed at (20, 10) arrives as (25, 13).
        wxMouseEvent forwarded(event);
        forwarded.SetEventObject(GetParent());
        forwarded.SetPosition(event.GetPosition() + GetPosition());
        GetParent()->GetEventHandler()->ProcessEvent(forwarded);
    }
}

// --- Breadcrumbs ---------------------------------------------------------------------------

ktLoadFigureFromDBDialog::BreadcrumbDisplay::BreadcrumbDisplay(wxWindow* parent, ktLoadFigureFromDBDialog& browser)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(0, 0), wxBORDER_NONE, wxS("panel")), browser_(browser) {
    SetForegroundColour(kCrumbColour);
}

// Keeps the last crumb plain and inactive, as it stands for the page being shown. Its real kind
// waits in kinds_ and is given to the link when another crumb follows. links_ and kinds_ grow
// together, and separators_ stays one shorter than links_.
void ktLoadFigureFromDBDialog::BreadcrumbDisplay::AddCrumb(const wxString& text, int kind, std::int32_t localId,
                                                           std::int32_t remoteId) {
    if (!links_.empty()) {
        TextLink* last = links_.back();
        wxFont underlined = last->GetFont();
        underlined.SetUnderlined(true);
        last->SetFont(underlined);
        last->SetKind(kinds_.back());
        separators_.push_back(new wxStaticText(this, wxID_ANY, wxS(">")));
        separators_.back()->SetForegroundColour(kCrumbColour);
    }
    kinds_.push_back(kind);
    auto* link = new TextLink(this, browser_, bl::CrumbText(text), kLinkInactive, localId, remoteId);
    link->SetForegroundColour(kCrumbColour);
    links_.push_back(link);
}

// Undoes AddCrumb: the crumb that is now last loses its underline and its kind, while kinds_ still
// holds that kind for the next AddCrumb. On an empty trail nothing happens.
void ktLoadFigureFromDBDialog::BreadcrumbDisplay::RemoveLastCrumb() {
    if (!links_.empty()) {
        links_.back()->Destroy();
        links_.pop_back();
        kinds_.pop_back();
        if (!links_.empty()) {
            TextLink* last = links_.back();
            wxFont plain = last->GetFont();
            plain.SetUnderlined(false);
            last->SetFont(plain);
            last->SetKind(kLinkInactive);
        }
    }
    // Removing the only crumb finds no separator here, so the rule of one separator fewer than
    // crumbs holds again.
    if (!separators_.empty()) {
        separators_.back()->Destroy();
        separators_.pop_back();
    }
}

// Measures each label afresh, has the positions computed, and applies them by index, so the
// vectors must keep the order of links_ and separators_. The positions are relative to the trail,
// which resizes itself here but is moved by its TopPanel.
void ktLoadFigureFromDBDialog::BreadcrumbDisplay::LayoutCrumbs(int barWidth, int goRight) {
    std::vector<wxSize> links;
    std::vector<wxSize> separators;
    for (const TextLink* link : links_) links.push_back(link->GetBestSize());
    for (const wxStaticText* separator : separators_) separators.push_back(separator->GetBestSize());
    const int available = bl::CrumbAvailableWidth(browser_.IsCollectionMode(), barWidth, goRight);
    const bl::CrumbLayout layout = bl::LayoutCrumbs(links, separators, available);
    for (std::size_t i = 0; i < links_.size(); ++i) links_[i]->SetSize(wxRect(layout.links[i], links[i]));
    for (std::size_t i = 0; i < separators_.size(); ++i)
        separators_[i]->SetSize(wxRect(layout.separators[i], separators[i]));
    SetSize(layout.size);
}

// --- Top bar -------------------------------------------------------------------------------

ktLoadFigureFromDBDialog::TopPanel::TopPanel(wxWindow* bar, ktLoadFigureFromDBDialog& browser)
    : browser_(browser),
      bar_(bar),
      back_(FindControl<wxBitmapButton>(bar, "FIGURE_BROWSER_BACK")),
      home_(FindControl<wxBitmapButton>(bar, "FIGURE_BROWSER_HOME")),
      reconnect_(FindControl<wxBitmapButton>(bar, "FIGURE_BROWSER_RECONNECT")),
      search_(FindControl<wxTextCtrl>(bar, "FIGURE_BROWSER_SEARCH")),
      go_(FindControl<wxButton>(bar, "FIGURE_BROWSER_GO")),
      trail_(new BreadcrumbDisplay(bar, browser)) {
    ShowReconnect(!IsRemoteConnectionAvailable());
}

// Changes visibility alone. A button that was hidden may have missed a move, so LayoutRightButtons
// should follow when it is shown.
void ktLoadFigureFromDBDialog::TopPanel::ShowReconnect(bool show) { reconnect_->Show(show); }

bool ktLoadFigureFromDBDialog::TopPanel::IsReconnectShown() const { return reconnect_->IsShown(); }

// Places the controls from left to right, each from the right edge of the one before, so the order
// of the moves matters. The bar is sized first because the trail and the Reconnect button are
// placed by its client width.
void ktLoadFigureFromDBDialog::TopPanel::LayoutControls() {
    const wxSize client = browser_.GetClientSize();
    bar_->SetSize(0, 0, client.x, bl::kTopBarHeight);
    const int m = (bl::kTopBarHeight - home_->GetSize().y) / 2;
    back_->Move(m, m - 1);
    // GetRight is the last column inside the rectangle, hence the + 1. With buttons 40 by 40, m is
    // (60 - 40) / 2 = 10; Back covers columns 10 to 49 and Home starts at 60, a gap of 10.
    home_->Move(m + back_->GetRect().GetRight() + 1, m - 1);
    search_->Move(m + home_->GetRect().GetRight() + 1, (bl::kTopBarHeight - search_->GetSize().y) / 2);
    go_->Move(m + search_->GetRect().GetRight() + 1, (bl::kTopBarHeight - go_->GetSize().y) / 2);
    LayoutRightButtons();
    const int goRight = go_->GetPosition().x + go_->GetSize().x;
    // Must come before the trail's size is read, since wrapping the crumbs decides both its width
    // and its height.
    trail_->LayoutCrumbs(bar_->GetClientSize().x, goRight);
    const wxSize trail = trail_->GetSize();
    // Centres the trail unless that would cover Go: in a bar of 800 with a trail of 200 and
    // goRight at 350, the centred x of 300 gives way to 355.
    trail_->Move(std::max((bar_->GetClientSize().x - trail.x) / 2, goRight + bl::kSmallMargin),
                 (bl::kTopBarHeight - trail.y) / 2);
}

// Separate from LayoutControls so that the button can be placed when it appears without a full
// layout. A hidden button is left where it is.
void ktLoadFigureFromDBDialog::TopPanel::LayoutRightButtons() {
    const int a = (bl::kTopBarHeight - home_->GetSize().y) / 2;
    if (reconnect_->IsShown()) reconnect_->Move(bar_->GetClientSize().x - reconnect_->GetSize().x - a, a - 1);
}

// --- Bottom bar ----------------------------------------------------------------------------

ktLoadFigureFromDBDialog::BottomPanel::BottomPanel(wxWindow* bar, ktLoadFigureFromDBDialog& browser)
    : browser_(browser),
      bar_(bar),
      select_(FindControl<wxButton>(bar, "FIGURE_BROWSER_SELECT")),
      cancel_(FindControl<wxButton>(bar, "wxID_CANCEL")),
      gauge_(FindControl<wxGauge>(bar, "FIGURE_BROWSER_GAUGE")) {
    // OnSelectButton compares this label with the translated "Import", so the label decides what a
    // click does as well as what the user reads.
    select_->SetLabel(wxGetTranslation(wxS("Select")));
}

// Keeps the bar at the lower edge of the dialog, with Select at the right and Cancel at the left.
// The margin c serves both directions: a button 30 high gives (40 - 30) / 2 = 5 above it and 5
// beside it.
void ktLoadFigureFromDBDialog::BottomPanel::LayoutControls() {
    const wxSize client = browser_.GetClientSize();
    bar_->SetSize(0, client.y - bl::kBottomBarHeight, client.x, bl::kBottomBarHeight);
    const int c = (bl::kBottomBarHeight - select_->GetSize().y) / 2;
    select_->Move(client.x - select_->GetSize().x - c, c);
    cancel_->Move(c, c);
    if (browser_.IsCollectionMode())
        gauge_->Move((client.x - gauge_->GetSize().x) / 2, (bl::kBottomBarHeight - gauge_->GetSize().y) / 2);
}

}  // namespace qb
