// The figure browser's navigation: category pages merged from both repositories, a
// figure's detail page, search pages, Back, Home, reloading and the crumbs' links. Each
// opening pushes one page, one history pair and (when it knows the name) one crumb; going
// back drops one of each. An opening that asks the online service goes on in the handler
// of its answer (the online repository's Start operations); until then every other opening
// is refused.

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/wupdlock.h>

#include "repository/browser/browser_layout.h"
#include "repository/browser/figure_browser_dialog.h"
#include "repository/browser/figure_browser_panels.h"

namespace qb {

namespace bl = browser_layout;

// Does nothing outside the collection. Update() paints the zero at once, since the page may be
// built later in this same handler without a return to the event loop. MainPanel::SetGauge then
// moves the gauge on from 50.
void ktLoadFigureFromDBDialog::StartGauge() {
    if (!IsCollectionMode()) return;
    wxGauge& gauge = bottomPanel_->GetGauge();
    gauge.SetValue(0);
    gauge.Refresh();
    gauge.Update();
    gauge.Show();
}

// The lock on the top bar's window lasts until the return, so the new crumb and the new layout
// appear as one redraw.
void ktLoadFigureFromDBDialog::AddCrumb(const wxString& text, int kind, std::int32_t localId, std::int32_t remoteId) {
    const wxWindowUpdateLocker frozen(&topPanel_->GetWindow());
    topPanel_->GetTrail().AddCrumb(text, kind, localId, remoteId);
    topPanel_->LayoutControls();
}

void ktLoadFigureFromDBDialog::RemoveLastCrumb() {
    topPanel_->GetTrail().RemoveLastCrumb();
    topPanel_->LayoutControls();
}

// The local id is tried on the whole page before the remote id gets a turn: for (5, 12) a panel
// with local id 5 wins even when an earlier panel has remote id 12. An id of -1 is not compared,
// because it would match an entry that merely lacks that repository. The pointer belongs to a
// panel, so it is good only while that page exists.
const ktRepositoryObject* ktLoadFigureFromDBDialog::FindCategoryOnPage(std::int32_t localId,
                                                                       std::int32_t remoteId) const {
    const MainPanel::Page* page = mainPanel_->GetCurrentPage();
    if (!page) return nullptr;
    for (const RepositoryObjectDisplayPanel* panel : *page)
        if (panel->GetCategory() && localId != -1 && panel->GetEntry().localId == localId) return &panel->GetEntry();
    if (remoteId == -1) return nullptr;
    for (const RepositoryObjectDisplayPanel* panel : *page)
        if (panel->GetCategory() && panel->GetEntry().remoteId == remoteId) return &panel->GetEntry();
    return nullptr;
}

// Callbacks report their result here. An opening resets settled_ before it starts reading: if the
// callback has run by the time the start call returns, its result is returned; otherwise settled_
// is still empty and value_or gives true, meaning the request is on its way.
void ktLoadFigureFromDBDialog::Settle(bool result) { settled_ = result; }

bool ktLoadFigureFromDBDialog::RefuseWhileLoading() {
    if (!IsLoading()) return false;
    // The page asked for first is on its way: the user learns why this click does nothing.
    remoteRepository_.GetRequest().ShowRefusal(
        wxGetTranslation(wxS("The browser is still waiting for the page asked for before. Wait for it, or cancel "
                             "it to ask for another.")));
    return true;
}

// Without a remote id, or with the service marked unreachable, `then` runs before this function
// returns, always with kOk; otherwise it runs from the answer's handler.
void ktLoadFigureFromDBDialog::ReadCategories(std::int32_t localId, std::int32_t remoteId, CategoriesRead then) {
    // Held by a shared pointer because the callback is stored as a copyable function, and a list
    // of owning pointers cannot be copied into its capture.
    auto local = std::make_shared<ktRepositoryEntries>();
    if (localId != -1) localRepository_->GetCategories(*local, localId);
    if (remoteId == -1 || !IsRemoteConnectionAvailable()) {
        MergeCategories(localId, std::move(*local), ktRepositoryEntries(), then);
        return;
    }
    remoteRepository_.StartGetCategories(remoteId, [this, localId, local, then](bool ok, ktRepositoryEntries remote) {
        if (!ok) {
            // A cancelled request says nothing about the service.
            const bool cancelled = remoteRepository_.WasCancelled();
            if (!cancelled) SetRemoteConnectionAvailable(false);
            then(cancelled ? RemoteOutcome::kCancelled : RemoteOutcome::kFailed, ktRepositoryEntries());
            return;
        }
        MergeCategories(localId, std::move(*local), std::move(remote), then);
    });
}

void ktLoadFigureFromDBDialog::MergeCategories(std::int32_t localId, ktRepositoryEntries local,
                                               ktRepositoryEntries remote, const CategoriesRead& then) {
    // The merged list starts as the local one; the entries are moved, not copied.
    ktRepositoryEntries categories = std::move(local);
    std::vector<wxString> created;
    bl::MergeCategories(categories, std::move(remote), created);
    bool made = false;
    // The call stands to the left of ||, so each path is added even after an earlier one has
    // succeeded; the other way round, the first success would skip the rest.
    for (const wxString& path : created) made = localRepository_->addCategoryWithPath(path) || made;
    // Categories just added have received their ids in the gallery, so the level is read again and
    // the ids are carried over to the merged list. With localId -1 there is no local level to
    // read.
    if (made && localId != -1) {
        ktRepositoryEntries again;
        localRepository_->GetCategories(again, localId);
        bl::AdoptLocalIds(categories, again);
    }
    then(RemoteOutcome::kOk, std::move(categories));
}

bool ktLoadFigureFromDBDialog::ShowCategory(std::int32_t localId, std::int32_t remoteId) {
    if (RefuseWhileLoading()) return false;
    SetSelectLabel(wxS("Select"));
    if (!IsCollectionMode()) topPanel_->LayoutRightButtons();
    if (busy_) return false;
    const wxBusyCursor busyCursor;
    PendingPage page{localId, remoteId, wxString(), false};
    // The Home crumb goes up before the answer is known, so the failure and cancel paths for local
    // id 0 have to take it down again. For other categories the name is copied into the pending
    // page, and its crumb waits for BuildCategoryPage. During a reload the page has already been
    // popped, and the name is found on the page beneath, from which the category was opened.
    if (localId == 0) {
        AddCrumb(wxGetTranslation(wxS("Home")), kLinkGoBack, 0, remoteId);
    } else if (const ktRepositoryObject* entry = FindCategoryOnPage(localId, remoteId)) {
        page.crumb = entry->name;
        page.knownCategory = true;
    }
    StartGauge();
    ClearSelection();
    mainPanel_->Scroll(0, 0);

    // The requests wait behind their progress window while the browser and every other
    // window go on; the page is built when the answers are in. A request the user
    // cancelled leaves the page as it was.
    settled_.reset();
    // The pending page is captured by value, as the callback can run long after this function has
    // returned.
    ReadCategories(localId, remoteId, [this, page](RemoteOutcome outcome, ktRepositoryEntries categories) {
        OnCategoriesRead(page, outcome, std::move(categories));
    });
    return settled_.value_or(true);
}

void ktLoadFigureFromDBDialog::OnCategoriesRead(const PendingPage& page, RemoteOutcome outcome,
                                                ktRepositoryEntries categories) {
    if (outcome != RemoteOutcome::kOk) {
        if (page.localId == 0) RemoveLastCrumb();
        // The collection has nothing else to show: the user learns why it shows nothing
        // (or closes) rather than seeing it vanish.
        if (outcome == RemoteOutcome::kFailed && IsCollectionMode()) ShowConnectionFailure();
        // A failure ends the browser, a cancel only when no page is left to return to. Cancelling
        // the first root request finds an empty history and ends it; cancelling a subcategory
        // opened from the root finds one pair and stays. ReloadPage pops before it asks, so
        // cancelling the reload of the only page also ends the browser.
        if (outcome == RemoteOutcome::kFailed || history_.empty()) EndWhenShown(wxID_CANCEL);
        Settle(false);
        return;
    }
    ktRepositoryEntries figures;
    if (page.localId != -1) localRepository_->GetFigures(figures, page.localId);
    if (page.remoteId == -1 || !IsRemoteConnectionAvailable()) {
        BuildCategoryPage(page, std::move(figures), std::move(categories));
        return;
    }
    auto held = std::make_shared<ktRepositoryEntries>(std::move(categories));
    // The local figures travel with the request, and the callback's list takes their place. The
    // categories wait in `held` until then.
    remoteRepository_.StartGetFigures(
        std::move(figures), page.remoteId, [this, page, held](bool listed, ktRepositoryEntries received) {
            // Tested before `listed`, so that a cancel is not treated as a failure of the service
            // by OnRemoteFailure.
            if (remoteRepository_.WasCancelled()) {
                if (page.localId == 0) RemoveLastCrumb();
                if (history_.empty()) EndWhenShown(wxID_CANCEL);
                Settle(false);
                return;
            }
            // Gallery mode goes on after a failure and builds the page from the list it was handed
            // and the categories already read. The collection gives up instead and takes back the
            // Home crumb.
            if (!listed) {
                OnRemoteFailure();
                if (IsCollectionMode()) {
                    if (page.localId == 0) RemoveLastCrumb();
                    EndWhenShown(wxID_CANCEL);
                    Settle(false);
                    return;
                }
            }
            BuildCategoryPage(page, std::move(received), std::move(*held));
        });
}

// The page has to be on the stack before LayoutPage, which arranges the topmost one. The history
// pair is pushed even when no crumb name was found.
void ktLoadFigureFromDBDialog::BuildCategoryPage(const PendingPage& page, ktRepositoryEntries figures,
                                                 ktRepositoryEntries categories) {
    const wxWindowUpdateLocker frozen(mainPanel_);
    const bool built = mainPanel_->BuildPage(std::move(figures), std::move(categories), true);
    if (page.knownCategory) AddCrumb(page.crumb, kLinkGoBack, page.localId, page.remoteId);
    history_.push_back({page.localId, page.remoteId});
    mainPanel_->LayoutPage();
    Settle(built);
}

bool ktLoadFigureFromDBDialog::ShowFigure(std::int32_t localId, std::int32_t remoteId) {
    // The category explorer opens no detail page: the dialog ends with OK, and the last history
    // pair remains the chosen category.
    if (categoryExplorer_) {
        EndWhenShown(wxID_OK);
        return true;
    }
    if (RefuseWhileLoading()) return false;
    SetSelectLabel(wxS("Import"));
    topPanel_->LayoutRightButtons();
    if (busy_) return false;
    busy_ = true;
    const wxBusyCursor busyCursor;
    StartGauge();
    ClearSelection();
    mainPanel_->Scroll(0, 0);
    // A figure with a local id is read from the gallery even if it has a remote id too: (7, 30)
    // reads local figure 7, while (-1, 30) asks the service. With neither source available the
    // pointer stays null, and ShowFigurePage opens nothing and returns false.
    if (localId != -1 || remoteId == -1 || !IsRemoteConnectionAvailable()) {
        std::unique_ptr<ktRepositoryFigure> figure;
        if (localId != -1) localRepository_->GetFigureWithId(figure, localId);
        return ShowFigurePage(std::move(figure));
    }
    settled_.reset();
    remoteRepository_.StartGetFigureWithId(remoteId, [this](bool ok, std::unique_ptr<ktRepositoryFigure> figure) {
        if (!ok) {
            // With the pointer empty, a failure that falls through to ShowFigurePage only lays out
            // the current page again and settles to false.
            figure.reset();
            // A cancelled request leaves the page as it was.
            if (remoteRepository_.WasCancelled()) {
                Settle(false);
                return;
            }
            OnRemoteFailure();
            if (IsCollectionMode()) EndWhenShown(wxID_CANCEL);
        }
        Settle(ShowFigurePage(std::move(figure)));
    });
    return settled_.value_or(true);
}

bool ktLoadFigureFromDBDialog::ShowFigurePage(std::unique_ptr<ktRepositoryFigure> figure) {
    const wxWindowUpdateLocker frozen(mainPanel_);
    const bool loaded = figure != nullptr;
    if (loaded) {
        // The name has to be read before the figure is moved into its panel below.
        AddCrumb(figure->name, kLinkInactive, -1, -1);
        // The detail page repeats the pair of the page beneath, so that history and page stack
        // stay equally deep: (0,0), (5,12) becomes (0,0), (5,12), (5,12).
        history_.push_back(history_.empty() ? HistoryPair{} : history_.back());
        mainPanel_->ShowFigureDetail(std::move(figure));
    }
    mainPanel_->LayoutPage();
    return loaded;
}

void ktLoadFigureFromDBDialog::SearchFigures(const wxString& term) {
    if (RefuseWhileLoading() || busy_) return;
    ktRepositoryEntries results;
    localRepository_->Search(results, term);
    // The local matches go in with the request and come back in `merged`. Only a cancel suppresses
    // the page; a search that failed otherwise still shows the list it was handed.
    remoteRepository_.StartSearch(std::move(results), term, [this, term](bool found, ktRepositoryEntries merged) {
        // A search the user cancelled shows no page of results.
        if (!found && remoteRepository_.WasCancelled()) return;
        ShowSearchPage(term, std::move(merged));
    });
}

void ktLoadFigureFromDBDialog::ShowSearchPage(const wxString& term, ktRepositoryEntries results) {
    SetSelectLabel(wxS("Select"));
    topPanel_->LayoutRightButtons();
    busy_ = true;
    const wxBusyCursor busyCursor;
    const wxWindowUpdateLocker frozen(mainPanel_);
    StartGauge();
    ClearSelection();
    mainPanel_->Scroll(0, 0);
    // A new search replaces the result page of the last one.
    if (!history_.empty() && bl::IsSearchPage(history_.back().localId)) {
        history_.pop_back();
        RemoveLastCrumb();
        mainPanel_->PopPage(false);
    }
    // Passed unsorted, so the results keep the order in which the search returned them.
    mainPanel_->BuildPage(std::move(results), ktRepositoryEntries(), false);
    AddCrumb(term, kLinkGoBack, searchCounter_, searchCounter_);
    // The first search gets 100000: its crumb carries (100000, 100000), the counter moves to
    // 100001, and the pair is pushed with the counter less one. Crumb and pair must carry the same
    // number.
    ++searchCounter_;
    // The pair names the page just built (the crumb's number).
    history_.push_back({searchCounter_ - 1, searchCounter_ - 1});
    mainPanel_->LayoutPage();
}

void ktLoadFigureFromDBDialog::OnSearch() {
    if (RefuseWhileLoading() || busy_) return;
    // Kept in a member because ReloadPage repeats a search page from it. Refusals come first, so a
    // refused search does not replace the stored term.
    searchTerm_ = topPanel_->GetSearchBox().GetValue();
    if (!searchTerm_.empty()) SearchFigures(searchTerm_);
}

bool ktLoadFigureFromDBDialog::GoBack() {
    if (RefuseWhileLoading() || busy_) return false;
    busy_ = true;
    bool popped = true;
    {
        const wxWindowUpdateLocker frozen(mainPanel_);
        SetSelectLabel(wxS("Select"));
        if (!IsCollectionMode()) topPanel_->LayoutRightButtons();
        // The root page is not popped; the function then changes no page and still returns true.
        // OnLinkClicked therefore compares page counts instead of relying on the result.
        if (mainPanel_->GetPageCount() >= 2) {
            const HistoryPair left = history_.back();
            history_.pop_back();
            RemoveLastCrumb();
            mainPanel_->Scroll(0, 0);
            ClearSelection();
            popped = mainPanel_->PopPage(false);
            if (!mainPanel_->IsCurrentPageUpToDate()) {
                // ShowCategory and SearchFigures both turn away while busy_ is set, so the flag is
                // lowered for the reload and raised again afterwards.
                busy_ = false;
                ReloadPage();
                busy_ = true;
            }
            // The category just left is selected on the page it was opened from.
            if (const MainPanel::Page* page = mainPanel_->GetCurrentPage()) {
                for (RepositoryObjectDisplayPanel* panel : *page) {
                    if (panel->GetEntry().localId == left.localId && panel->GetEntry().remoteId == left.remoteId) {
                        SelectPanel(panel);
                        break;
                    }
                }
            }
            if (popped) mainPanel_->LayoutPage();
        }
    }
    busy_ = false;
    return popped;
}

bool ktLoadFigureFromDBDialog::GoHome() {
    if (RefuseWhileLoading() || busy_) return false;
    // History, crumbs and pages are each cut down to their first element here, and must be cut
    // together to keep matching. The crumbs are removed straight from the trail so that the top
    // bar is laid out once, after the loop.
    if (history_.size() > 1) history_.resize(1);
    SetSelectLabel(wxS("Select"));
    if (!IsCollectionMode()) topPanel_->LayoutRightButtons();
    while (topPanel_->GetTrail().GetCount() > 1) topPanel_->GetTrail().RemoveLastCrumb();
    topPanel_->LayoutControls();
    mainPanel_->Scroll(0, 0);
    ClearSelection();
    const bool cleared = mainPanel_->ClearToFirstPage();
    // A remote failure marks the lower pages stale too, so the root may need building again once
    // it surfaces.
    if (cleared && !mainPanel_->IsCurrentPageUpToDate()) ReloadPage();
    mainPanel_->LayoutPage();
    return cleared;
}

// Drops the page with its crumb and pair, then opens the same pair anew, which pushes all three
// again. True means that the reload was started, not that the page arrived.
bool ktLoadFigureFromDBDialog::ReloadPage() {
    if (history_.empty() || RefuseWhileLoading()) return false;
    const wxWindowUpdateLocker frozen(mainPanel_);
    ClearSelection();
    RemoveLastCrumb();
    const HistoryPair pair = history_.back();
    history_.pop_back();
    // Forced, since the page may be the only one on the stack, which an ordinary pop refuses to
    // remove.
    mainPanel_->PopPage(true);
    if (!bl::IsSearchPage(pair.localId))
        ShowCategory(pair.localId, pair.remoteId);
    else
        SearchFigures(searchTerm_);
    return true;
}

void ktLoadFigureFromDBDialog::OnLinkClicked(int kind, std::int32_t localId, std::int32_t remoteId) {
    if (RefuseWhileLoading() || busy_ || kind != kLinkGoBack) return;
    BreadcrumbDisplay& trail = topPanel_->GetTrail();
    // With Home > A > B and a figure open, a click on A drops the figure's crumb (-1, -1), then B,
    // and stops with A last. The loop also stops when GoBack leaves the page count alone, for
    // instance because reloading a stale page has a request on its way; without that test it would
    // spin forever.
    while (trail.GetCount() >= 2) {
        const TextLink& last = trail.GetLink(trail.GetCount() - 1);
        if (last.GetLocalId() == localId && last.GetRemoteId() == remoteId) break;
        const std::size_t pages = mainPanel_->GetPageCount();
        GoBack();
        if (mainPanel_->GetPageCount() == pages) break;
    }
}

}  // namespace qb
