// The figure browser's page area and its entry panels: the stack of pages, the grid they
// are laid out in, and the thumbnail, folder and detail panels with their painting and
// clicks.

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/gauge.h>
#include <wx/settings.h>

#include "repository/browser/browser_layout.h"
#include "repository/browser/figure_browser_panels.h"
#include "ui/views/view_services.h"
#include "ui/widgets/resource_archive.h"

namespace qb {

namespace bl = browser_layout;

namespace {

const wxColour kWhite(255, 255, 255);
const wxColour kPageFrame(140, 140, 140);
const wxColour kSelected(100, 100, 150);
const wxColour kPictureFrame(100, 100, 100);
constexpr int kFramePen = 3;

// A wheel turn over any part of the page goes to the browser, which scrolls the page area.
template <typename Window>
void ForwardWheel(Window* window, ktLoadFigureFromDBDialog& browser) {
    window->Bind(wxEVT_MOUSEWHEEL, [&browser](wxMouseEvent& event) { browser.OnMouseWheel(event); });
}

// Sizes the text to its lines in its font. (The toolkit's own best size lags behind a
// wrap done while the page is hidden.)
void FitToText(wxStaticText& text) {
    // A memory DC needs a bitmap selected into it before it can measure text; one pixel is enough.
    // The two extra pixels keep the control slightly larger than the measured text: 80 by 15
    // becomes 82 by 17.
    wxBitmap scratch(1, 1);
    wxMemoryDC dc(scratch);
    dc.SetFont(text.GetFont());
    wxCoord width = 0;
    wxCoord height = 0;
    dc.GetMultiLineTextExtent(text.GetLabel(), &width, &height);
    text.SetSize(width + 2, height + 2);
}

}  // namespace

// A picture that cannot be loaded gives an invalid bitmap, so callers test IsOk() before they
// measure or draw it.
wxBitmap BrowserPicture(const wxString& name) {
    const wxImage image = LoadResourceImage(wxS("images/") + name);
    return image.IsOk() ? wxBitmap(image) : wxBitmap();
}

// --- Page area -----------------------------------------------------------------------------

ktLoadFigureFromDBDialog::MainPanel::MainPanel(wxWindow* parent, ktLoadFigureFromDBDialog& browser)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxVSCROLL | wxBORDER_SIMPLE | wxWANTS_CHARS, wxS("panel")),
      browser_(browser) {
    // With this style the system does not erase the background, so OnPaint has to fill the whole
    // window itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Horizontal scrolling is off; the vertical unit is the pixel count that OnPaint gets back
    // from GetScrollPixelsPerUnit.
    SetScrollRate(0, bl::kWheelLinesPerNotch);
    Bind(wxEVT_PAINT, &MainPanel::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &MainPanel::OnLeftDown, this);
    ForwardWheel(this, browser_);
}

// The panels are child windows, which the toolkit destroys with their parent; pages_ holds plain
// pointers and deletes nothing.
ktLoadFigureFromDBDialog::MainPanel::~MainPanel() = default;

// Building a page fills the second half of the gauge: with 8 entries, made 0 gives 50, 4 gives 75
// and 7 gives 93, by integer division. An empty page returns early, which also avoids dividing by
// zero.
void ktLoadFigureFromDBDialog::MainPanel::SetGauge(std::size_t made, std::size_t total) {
    if (!browser_.IsCollectionMode() || total == 0) return;
    wxGauge& gauge = browser_.GetBottomPanel().GetGauge();
    gauge.SetValue(static_cast<int>(made * 50 / total + 50));
    gauge.Update();
}

// Puts a new page on the stack and keeps the former one hidden beneath it, so that going back
// needs no new request unless that page is stale. The panels get their final places only in
// LayoutPage, which the caller has to run afterwards.
bool ktLoadFigureFromDBDialog::MainPanel::BuildPage(ktRepositoryEntries figures, ktRepositoryEntries categories,
                                                    bool sort) {
    // Has to come before the push, because ShowCurrentPage acts on whichever page is on top.
    ShowCurrentPage(false);
    const std::size_t total = figures.size() + categories.size();
    std::size_t made = 0;
    Page figurePanels;
    Page categoryPanels;
    for (std::unique_ptr<ktRepositoryObject>& entry : figures) {
        SetGauge(made++, total);
        // For a moment two owners hold the same object. The release() must therefore follow as
        // soon as the cast is known to have succeeded, or the entry would be deleted twice. When
        // the cast fails, the new pointer is null, and the object stays with the list and goes
        // with it.
        std::unique_ptr<ktRepositoryFigure> figure(dynamic_cast<ktRepositoryFigure*>(entry.get()));
        if (!figure) continue;
        entry.release();
        // The parent window owns the panel, so the page list keeps only a plain pointer.
        auto* panel = new FigureDisplayPanel(this, browser_, std::move(figure));
        panel->LayoutContents();
        figurePanels.push_back(panel);
    }
    for (std::unique_ptr<ktRepositoryObject>& entry : categories) {
        SetGauge(made++, total);
        std::unique_ptr<ktRepositoryCategory> category(dynamic_cast<ktRepositoryCategory*>(entry.get()));
        if (!category) continue;
        entry.release();
        auto* panel = new CategoryDisplayPanel(this, browser_, std::move(category));
        panel->LayoutContents();
        categoryPanels.push_back(panel);
    }
    if (sort) {
        // Compares the entries' plain names, not the titles, which may carry a figure count. The
        // comparison is case-sensitive, and the stable sort leaves equal names in their incoming
        // order.
        const auto byName = [](const RepositoryObjectDisplayPanel* a, const RepositoryObjectDisplayPanel* b) {
            return a->GetEntry().name.compare(b->GetEntry().name) < 0;
        };
        std::stable_sort(figurePanels.begin(), figurePanels.end(), byName);
        std::stable_sort(categoryPanels.begin(), categoryPanels.end(), byName);
    }
    // Categories stand ahead of figures on a page, whether or not it was sorted.
    categoryPanels.insert(categoryPanels.end(), figurePanels.begin(), figurePanels.end());
    pages_.push_back(std::move(categoryPanels));
    // upToDate_ runs parallel to pages_: wherever one grows or shrinks, the other must do so too,
    // or a page would be judged by another page's flag.
    upToDate_.push_back(true);
    return true;
}

// A null figure changes nothing. Otherwise the page holds exactly one panel, which is how
// LayoutPage recognises a detail page, together with the panel's kind.
bool ktLoadFigureFromDBDialog::MainPanel::ShowFigureDetail(std::unique_ptr<ktRepositoryFigure> figure) {
    if (!figure) return false;
    ShowCurrentPage(false);
    auto* panel = new FigureDetailDisplayPanel(this, browser_, std::move(figure));
    panel->LayoutContents();
    pages_.push_back(Page{panel});
    upToDate_.push_back(true);
    if (browser_.IsCollectionMode()) {
        wxGauge& gauge = browser_.GetBottomPanel().GetGauge();
        gauge.SetValue(100);
        gauge.Refresh();
        gauge.Update();
    }
    return true;
}

void ktLoadFigureFromDBDialog::MainPanel::DestroyPage(Page& page) {
    for (RepositoryObjectDisplayPanel* panel : page) {
        // The browser keeps plain pointers to the selected panel and its entry, so the selection
        // has to be dropped before the panel is destroyed, or they would dangle.
        if (browser_.GetSelectedPanel() == panel) browser_.SelectPanel(nullptr);
        panel->Destroy();
    }
    page.clear();
}

// Without force the last page stays and the result is false. With force the stack may become
// empty, which ReloadPage needs when it rebuilds the root; on an empty stack a forced pop does
// nothing and returns true.
bool ktLoadFigureFromDBDialog::MainPanel::PopPage(bool force) {
    if (pages_.size() < 2 && !force) return false;
    if (pages_.empty()) return true;
    DestroyPage(pages_.back());
    pages_.pop_back();
    upToDate_.pop_back();
    ShowCurrentPage(true);
    return true;
}

// The pages in between are destroyed without being shown; only the first is brought back, once, at
// the end.
bool ktLoadFigureFromDBDialog::MainPanel::ClearToFirstPage() {
    if (pages_.empty()) return false;
    while (pages_.size() > 1) {
        DestroyPage(pages_.back());
        pages_.pop_back();
        upToDate_.pop_back();
    }
    ShowCurrentPage(true);
    return true;
}

bool ktLoadFigureFromDBDialog::MainPanel::ShowCurrentPage(bool show) {
    if (pages_.empty()) return false;
    for (RepositoryObjectDisplayPanel* panel : pages_.back()) panel->Show(show);
    return true;
}

// Only the flags change. The panels stay as they are until GoBack or GoHome brings up a page,
// finds it stale and reloads it.
void ktLoadFigureFromDBDialog::MainPanel::MarkAllStale() { std::fill(upToDate_.begin(), upToDate_.end(), false); }

// Arranges the topmost page for the dialog's current size. An empty stack is laid out as an empty
// page, so the call is also valid before the first page and after a forced pop.
void ktLoadFigureFromDBDialog::MainPanel::LayoutPage() {
    Freeze();
    // Child windows are placed relative to the visible area, so the grid's rectangles match only
    // while the page stands at its top.
    Scroll(0, 0);
    const wxSize client = browser_.GetClientSize();
    // The area between the two bars. It has to be set before the detail panel is laid out, since
    // that panel takes its width from this window's client size.
    SetSize(0, bl::kTopBarHeight, client.x, client.y - bl::kTopBarHeight - bl::kBottomBarHeight);
    const Page empty;
    const Page& page = pages_.empty() ? empty : pages_.back();
    if (page.size() == 1 && page.front()->GetKind() == RepositoryObjectDisplayPanel::kDetailKind) {
        RepositoryObjectDisplayPanel* detail = page.front();
        detail->LayoutContents();
        // Room for the scroll bar when the page will scroll.
        if (GetSize().y - 2 * bl::kPageMargin < detail->GetSize().y)
            detail->SetSize(detail->GetSize().x - 20, detail->GetSize().y);
    }
    std::vector<wxSize> sizes;
    for (const RepositoryObjectDisplayPanel* panel : page) sizes.push_back(panel->GetSize());
    // The rectangles come back in the order of the sizes, so grid.panels[i] belongs to page[i].
    const bl::GridLayout grid = bl::LayoutGrid(sizes, GetClientSize().x, client.x);
    for (std::size_t i = 0; i < page.size(); ++i) {
        RepositoryObjectDisplayPanel* panel = page[i];
        panel->SetSize(grid.panels[i]);
        if (panel->GetKind() != RepositoryObjectDisplayPanel::kDetailKind) {
            TextLink& title = panel->GetTitle();
            // The cell may be wider than the panel asked for, so the title is centred anew: in a
            // cell 150 wide, a title 90 wide starts at 30. A detail panel has already placed its
            // own title.
            title.Move((grid.panels[i].width - title.GetSize().x) / 2, bl::kSmallMargin);
        }
    }
    // Sets the scroll range, and OnPaint also takes the height of the page frame from it.
    SetVirtualSize(grid.virtualSize);
    Thaw();
    Refresh();
}

void ktLoadFigureFromDBDialog::MainPanel::OnPaint(wxPaintEvent& /*event*/) {
    wxPaintDC dc(this);
    SetCursor(wxNullCursor);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
    dc.Clear();
    dc.SetBrush(wxBrush(kWhite));
    dc.SetPen(wxPen(kPageFrame, kFramePen));
    // The scrolled distance in pixels; nothing scrolled when the page fits.
    int unitX = 0;
    int unitY = 0;
    GetScrollPixelsPerUnit(&unitX, &unitY);
    // The view start counts scroll units, not pixels: 3 units of 10 pixels give an offset of 30.
    const int offset = std::max(0, GetViewStart().y * unitY);
    const wxSize client = GetClientSize();
    const int height = std::max(GetVirtualSize().y, client.y);
    // The DC is not shifted for scrolling, so the offset is subtracted by hand and the frame moves
    // with the panels. Its height is at least that of the window, so a short page is still framed
    // to the bottom.
    dc.DrawRoundedRectangle(bl::kPageMargin, bl::kPageMargin - offset, client.x - 2 * bl::kPageMargin,
                            height - 2 * bl::kPageMargin, 10);
}

// A click beside the panels clears the selection. Skip() lets the toolkit's own handling of the
// press go on.
void ktLoadFigureFromDBDialog::MainPanel::OnLeftDown(wxMouseEvent& event) {
    browser_.SelectPanel(nullptr);
    event.Skip();
}

// --- Entry panels --------------------------------------------------------------------------

ktLoadFigureFromDBDialog::RepositoryObjectDisplayPanel::RepositoryObjectDisplayPanel(
    MainPanel* parent, ktLoadFigureFromDBDialog& browser, std::unique_ptr<ktRepositoryObject> entry)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, wxS("panel")),
      browser_(browser),
      entry_(std::move(entry)),
      title_(new TextLink(this, browser, entry_->name, kLinkInactive, entry_->localId, entry_->remoteId)) {
    // The title is made from entry_, as the constructor's parameter has already been moved from;
    // entry_ must therefore be declared ahead of title_ in the class, and the entry passed in must
    // not be null.
    SetBackgroundColour(kWhite);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    title_->SetFont(TitleFont(*this));
    ForwardWheel(this, browser_);
}

// The font is made once, from the window of the first call, and shared from then on; later calls
// ignore their argument. If that window has no valid font, the toolkit's normal one is the base.
const wxFont& ktLoadFigureFromDBDialog::RepositoryObjectDisplayPanel::TitleFont(const wxWindow& window) {
    static const wxFont font = [&window] {
        wxFont title = window.GetFont();
        if (!title.IsOk()) title = *wxNORMAL_FONT;
        title.SetPointSize(bl::kTitlePointSize);
        return title;
    }();
    return font;
}

// Null when the entry is a category; GetCategory is the counterpart. Together they tell what kind
// of entry a panel holds.
const ktRepositoryFigure* ktLoadFigureFromDBDialog::RepositoryObjectDisplayPanel::GetFigure() const {
    return dynamic_cast<const ktRepositoryFigure*>(entry_.get());
}

const ktRepositoryCategory* ktLoadFigureFromDBDialog::RepositoryObjectDisplayPanel::GetCategory() const {
    return dynamic_cast<const ktRepositoryCategory*>(entry_.get());
}

// Compares the address of the entry, not its ids, so the same figure shown on another page of the
// stack does not count as selected.
bool ktLoadFigureFromDBDialog::RepositoryObjectDisplayPanel::IsSelected() const {
    if (const ktRepositoryFigure* figure = GetFigure()) return browser_.GetSelectedFigure() == figure;
    const ktRepositoryCategory* category = GetCategory();
    return category && browser_.GetSelectedCategory() == category;
}

// Clears to white first because the selection is a rounded box set in by one pixel, so its corners
// and border would otherwise show old contents. A client area of 150 by 120 gets a box of 148 by
// 118.
wxColour ktLoadFigureFromDBDialog::RepositoryObjectDisplayPanel::PaintBackground(wxDC& dc) {
    const bool selected = IsSelected();
    const wxColour colour = selected ? kSelected : kWhite;
    dc.SetBackground(wxBrush(kWhite));
    dc.Clear();
    if (selected) {
        dc.SetBrush(wxBrush(colour));
        dc.SetPen(*wxBLACK_PEN);
        const wxSize client = GetClientSize();
        dc.DrawRoundedRectangle(1, 1, client.x - 2, client.y - 2, 5);
    }
    // The title is a window of its own that covers this background, so it has to be given the
    // matching colours separately.
    title_->SetBackgroundColour(colour);
    title_->SetForegroundColour(selected ? kWhite : *wxBLACK);
    return colour;
}

void ktLoadFigureFromDBDialog::RepositoryObjectDisplayPanel::OnMouseWheel(wxMouseEvent& event) {
    browser_.OnMouseWheel(event);
}

// Figure thumbnail.

ktLoadFigureFromDBDialog::FigureDisplayPanel::FigureDisplayPanel(MainPanel* parent, ktLoadFigureFromDBDialog& browser,
                                                                 std::unique_ptr<ktRepositoryFigure> figure)
    : RepositoryObjectDisplayPanel(parent, browser, std::move(figure)) {
    // Converted once rather than at each paint. A figure without a usable image leaves the bitmap
    // invalid: LayoutContents then counts its height as 0, and OnPaint draws just the frame.
    if (GetFigure()->image.IsOk()) thumbnail_ = wxBitmap(GetFigure()->image);
    Bind(wxEVT_PAINT, &FigureDisplayPanel::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &FigureDisplayPanel::OnMouse, this);
    // The second press of a double click arrives as its own event type, so it needs its own
    // binding to reach OnMouse.
    Bind(wxEVT_LEFT_DCLICK, &FigureDisplayPanel::OnMouse, this);
}

void ktLoadFigureFromDBDialog::FigureDisplayPanel::LayoutContents() {
    title_->SetSize(bl::kEntryWidth - bl::kSmallMargin, -1);
    // Wrap() writes line breaks into the label, so each layout starts again from the entry's plain
    // name.
    title_->SetLabel(entry_->name);
    title_->Wrap(bl::kEntryWidth - bl::kSmallMargin);
    // The title's height follows its font and its lines.
    FitToText(*title_);
    // Fitting has shrunk the control to its text; the full width is restored, and only the fitted
    // height is kept.
    title_->SetSize(bl::kEntryWidth - bl::kSmallMargin, title_->GetSize().y);
    const int thumbnailHeight = thumbnail_.IsOk() ? thumbnail_.GetHeight() : 0;
    SetSize(bl::kEntryWidth,
            thumbnailHeight + 3 * bl::kLargeMargin + title_->GetSize().y + title_->GetPosition().y);
    title_->Move(bl::kSmallMargin, bl::kSmallMargin);
}

void ktLoadFigureFromDBDialog::FigureDisplayPanel::OnPaint(wxPaintEvent& /*event*/) {
    wxPaintDC dc(this);
    PaintBackground(dc);
    const wxSize client = GetClientSize();
    const wxRect title = title_->GetRect();
    dc.SetPen(wxPen(kPictureFrame, kFramePen));
    // Only the outline is drawn, so the white or selected background stays visible inside the
    // frame.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    // The room for the picture is what remains beside the margins and below the title, and the
    // thumbnail is centred in it: with 130 pixels of inner width, one 100 wide is moved 15 to the
    // right. A cell that the grid made taller than the panel asked for just adds space above and
    // below.
    const int inner = client.x - 2 * bl::kLargeMargin;
    const int available = client.y - 2 * bl::kLargeMargin - title.height - title.y;
    dc.DrawRoundedRectangle(8, title.y + title.height + 3, inner + 4, available + 7, 1);
    if (thumbnail_.IsOk())
        dc.DrawBitmap(thumbnail_, bl::kLargeMargin + (inner - thumbnail_.GetWidth()) / 2,
                      title.y + title.height + 5 + (available - thumbnail_.GetHeight()) / 2, true);
}

void ktLoadFigureFromDBDialog::FigureDisplayPanel::OnMouse(wxMouseEvent& event) {
    // The detail page goes on top of the stack and this panel's page is only hidden, so the panel
    // is still there when the call returns.
    if (event.LeftDClick()) {
        // The category explorer opens no figure; the first press already (de)selected it.
        if (!browser_.IsCategoryExplorer()) browser_.ShowFigure(entry_->localId, entry_->remoteId);
        return;
    }
    browser_.SelectPanel(this);
}

// Category.

ktLoadFigureFromDBDialog::CategoryDisplayPanel::CategoryDisplayPanel(MainPanel* parent,
                                                                     ktLoadFigureFromDBDialog& browser,
                                                                     std::unique_ptr<ktRepositoryCategory> category)
    : RepositoryObjectDisplayPanel(parent, browser, std::move(category)) {
    const std::int32_t count = GetCategory()->numFigures;
    // The counts -1 and -2 leave the name bare, while 0 is shown: "Knots" with 12 figures reads
    // "Knots (12)". Only the label changes; crumbs and sorting go on using the entry's name.
    if (count != -1 && count != -2) title_->SetLabel(entry_->name + wxString::Format(wxS(" (%d)"), count));
    Bind(wxEVT_PAINT, &CategoryDisplayPanel::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CategoryDisplayPanel::OnMouse, this);
    Bind(wxEVT_LEFT_DCLICK, &CategoryDisplayPanel::OnMouse, this);
}

void ktLoadFigureFromDBDialog::CategoryDisplayPanel::LayoutContents() {
    FitToText(*title_);
    // Only a title wider than the entry is wrapped. The label is taken from the control and not
    // from the entry, so that the figure count survives.
    if (title_->GetSize().x > bl::kEntryWidth) {
        const wxString label = title_->GetLabel();
        title_->SetSize(bl::kEntryWidth, 1);
        title_->SetLabel(label);
        title_->Wrap(bl::kEntryWidth);
        FitToText(*title_);
    }
    // Loaded at the first layout and shared by all category panels. A failed load is remembered as
    // well; the sizes below then count as 0.
    static const wxBitmap folder = BrowserPicture(wxS("folder.png"));
    static const wxBitmap cut = BrowserPicture(wxS("cut.png"));
    const wxSize folderSize = folder.IsOk() ? folder.GetSize() : wxSize(0, 0);
    const int cutWidth = cut.IsOk() ? cut.GetWidth() : 0;
    const wxSize title = title_->GetSize();
    // Wide enough for the folder with its margin or for the title beside the second picture's
    // width, whichever is larger. Only that picture's width matters; OnPaint draws just the
    // folder.
    SetSize(std::max(folderSize.x + bl::kLargeMargin, cutWidth + bl::kSmallMargin + title.x),
            folderSize.y + title.y + 2 * bl::kLargeMargin);
    // Centred in the client width, so this has to follow the SetSize() above.
    title_->Move((GetClientSize().x - title.x) / 2, bl::kSmallMargin);
}

void ktLoadFigureFromDBDialog::CategoryDisplayPanel::OnPaint(wxPaintEvent& /*event*/) {
    wxPaintDC dc(this);
    PaintBackground(dc);
    static const wxBitmap folder = BrowserPicture(wxS("folder.png"));
    // Without the picture the panel still shows its background and its title, which is a child
    // window and paints itself.
    if (!folder.IsOk()) return;
    const wxRect title = title_->GetRect();
    dc.DrawBitmap(folder, (GetClientSize().x - folder.GetWidth()) / 2, title.y + title.height + bl::kLargeMargin,
                  true);
}

void ktLoadFigureFromDBDialog::CategoryDisplayPanel::OnMouse(wxMouseEvent& event) {
    // Opening works in the category explorer too, where it is how the user reaches the category to
    // choose. The single press goes to SelectPanel, which also deselects when this panel is
    // already the selected one.
    if (event.LeftDClick()) {
        browser_.ShowCategory(entry_->localId, entry_->remoteId);
        return;
    }
    browser_.SelectPanel(this);
}

// Figure detail.

ktLoadFigureFromDBDialog::FigureDetailDisplayPanel::FigureDetailDisplayPanel(
    MainPanel* parent, ktLoadFigureFromDBDialog& browser, std::unique_ptr<ktRepositoryFigure> figure)
    : RepositoryObjectDisplayPanel(parent, browser, std::move(figure)),
      header_(new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, wxS("staticText"))),
      footer_(new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, wxS("staticText"))) {
    // The two texts are created empty and are filled and placed by LayoutContents, so the panel
    // has no usable size before that has run.
    if (GetFigure()->image.IsOk()) picture_ = wxBitmap(GetFigure()->image);
    Bind(wxEVT_PAINT, &FigureDetailDisplayPanel::OnPaint, this);
    // Only the double click is bound here: a single press on the detail page selects nothing.
    Bind(wxEVT_LEFT_DCLICK, &FigureDetailDisplayPanel::OnMouse, this);
}

void ktLoadFigureFromDBDialog::FigureDetailDisplayPanel::LayoutContents() {
    // Follows the width of the page area, so LayoutPage sizes that area first and calls this again
    // for each new size.
    const int width = GetParent()->GetClientSize().x - 4 * bl::kPageMargin;
    FitToText(*title_);
    // A negative result means that the title is wider than its room. With a width of 600 and a
    // small margin of 5, a title of 300 gives 145 and stays on its line; one of 700 gives -55, so
    // it is wrapped and starts at the margin.
    int x = (width - 2 * bl::kSmallMargin - title_->GetSize().x) / 2;
    if (x < 0) {
        title_->Wrap(width - 2 * bl::kSmallMargin);
        FitToText(*title_);
        x = 0;
    }
    title_->Move(x + bl::kSmallMargin, bl::kSmallMargin);
    const ktRepositoryFigure& figure = *GetFigure();
    // Both texts are set afresh from the figure, because Wrap() leaves its line breaks in the
    // label and a wider window would otherwise keep the old narrow lines.
    header_->SetLabel(figure.header);
    footer_->SetLabel(figure.footer);
    header_->Wrap(width - 2 * bl::kSmallMargin);
    footer_->Wrap(width - 2 * bl::kSmallMargin);
    FitToText(*header_);
    FitToText(*footer_);
    const wxRect title = title_->GetRect();
    // From here on each part is placed by the rectangle of the one above it, so the texts must be
    // wrapped and fitted first, and the order of these moves matters.
    header_->Move(0, title.y + title.height + bl::kSmallMargin);
    const int pictureHeight = picture_.IsOk() ? picture_.GetHeight() : 0;
    const wxRect header = header_->GetRect();
    // Leaves a large margin above and below the picture. With the header at 40 and 60 high, a
    // picture of 200 and a margin of 10, the footer starts at 320, while OnPaint draws the picture
    // from 110 to 310.
    footer_->Move(0, pictureHeight + 2 * bl::kLargeMargin + header.height + header.y);
    const wxRect footer = footer_->GetRect();
    SetSize(width, footer.y + footer.height + bl::kLargeMargin);
}

void ktLoadFigureFromDBDialog::FigureDetailDisplayPanel::OnPaint(wxPaintEvent& /*event*/) {
    wxPaintDC dc(this);
    dc.SetBackground(wxBrush(kWhite));
    dc.Clear();
    if (!picture_.IsOk()) return;
    // The picture is no window, so its place is worked out from the header at each paint; this
    // must agree with the gap that LayoutContents reserves.
    const wxRect header = header_->GetRect();
    dc.DrawBitmap(picture_, (GetClientSize().x - picture_.GetWidth()) / 2, header.y + header.height + bl::kLargeMargin,
                  true);
}

// Does the same as the Import button would for this page; the result is not needed here.
void ktLoadFigureFromDBDialog::FigureDetailDisplayPanel::OnMouse(wxMouseEvent& /*event*/) {
    browser_.ImportSelectedFigure();
}

}  // namespace qb
