// The figure browser's navigation: category pages merged from both repositories, a
// figure's detail page, search pages, Back, Home, reloading and the crumbs' links. Each
// opening pushes one page, one history pair and (when it knows the name) one crumb; going
// back drops one of each.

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

void ktLoadFigureFromDBDialog::StartGauge() {
    if (!IsCollectionMode()) return;
    wxGauge& gauge = bottomPanel_->GetGauge();
    gauge.SetValue(0);
    gauge.Refresh();
    gauge.Update();
    gauge.Show();
}

void ktLoadFigureFromDBDialog::AddCrumb(const wxString& text, int kind, std::int32_t localId, std::int32_t remoteId) {
    const wxWindowUpdateLocker frozen(&topPanel_->GetWindow());
    topPanel_->GetTrail().AddCrumb(text, kind, localId, remoteId);
    topPanel_->LayoutControls();
}

void ktLoadFigureFromDBDialog::RemoveLastCrumb() {
    topPanel_->GetTrail().RemoveLastCrumb();
    topPanel_->LayoutControls();
}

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

bool ktLoadFigureFromDBDialog::ReadCategories(ktRepositoryEntries& categories, std::int32_t localId,
                                              std::int32_t remoteId) {
    ktRepositoryEntries local;
    if (localId != -1) localRepository_->GetCategories(local, localId);
    ktRepositoryEntries remote;
    if (remoteId != -1 && remoteConnectionAvailable && !remoteRepository_.GetCategories(remote, remoteId)) {
        // A cancelled request says nothing about the service.
        if (!remoteRepository_.WasCancelled()) remoteConnectionAvailable = false;
        return false;
    }
    // The merged list starts as the local one; the entries are moved, not copied.
    categories = std::move(local);
    std::vector<wxString> created;
    bl::MergeCategories(categories, std::move(remote), created);
    bool made = false;
    for (const wxString& path : created) made = localRepository_->addCategoryWithPath(path) || made;
    if (made && localId != -1) {
        ktRepositoryEntries again;
        localRepository_->GetCategories(again, localId);
        bl::AdoptLocalIds(categories, again);
    }
    return true;
}

bool ktLoadFigureFromDBDialog::ShowCategory(std::int32_t localId, std::int32_t remoteId) {
    SetSelectLabel(wxS("Select"));
    if (!IsCollectionMode()) topPanel_->LayoutRightButtons();
    if (busy_) return false;
    const wxBusyCursor busyCursor;
    wxString crumb;
    bool knownCategory = false;
    if (localId == 0) {
        AddCrumb(wxGetTranslation(wxS("Home")), kLinkGoBack, 0, remoteId);
    } else if (const ktRepositoryObject* entry = FindCategoryOnPage(localId, remoteId)) {
        crumb = entry->name;
        knownCategory = true;
    }
    StartGauge();
    ClearSelection();
    mainPanel_->Scroll(0, 0);

    // The requests wait behind their progress window while the page area is still drawn;
    // it is frozen only while the new page is built. A request the user cancelled leaves
    // the page as it was.
    ktRepositoryEntries categories;
    if (!ReadCategories(categories, localId, remoteId)) {
        if (localId == 0) RemoveLastCrumb();
        if (remoteRepository_.WasCancelled()) return false;
        // The collection has nothing else to show: the user learns why it shows nothing
        // (or closes) rather than seeing it vanish.
        if (IsCollectionMode()) ShowConnectionFailure();
        if (shown_) EndIfModal(wxID_CANCEL);
        return false;
    }
    ktRepositoryEntries figures;
    if (localId != -1) localRepository_->GetFigures(figures, localId);
    if (remoteId != -1 && remoteConnectionAvailable) {
        const bool listed = remoteRepository_.GetFigures(figures, remoteId);
        if (remoteRepository_.WasCancelled()) {
            if (localId == 0) RemoveLastCrumb();
            return false;
        }
        if (!listed) {
            OnRemoteFailure();
            if (IsCollectionMode()) {
                if (localId == 0) RemoveLastCrumb();
                if (shown_) EndIfModal(wxID_CANCEL);
                return false;
            }
        }
    }
    const wxWindowUpdateLocker frozen(mainPanel_);
    const bool built = mainPanel_->BuildPage(std::move(figures), std::move(categories), true);
    if (knownCategory) AddCrumb(crumb, kLinkGoBack, localId, remoteId);
    history_.push_back({localId, remoteId});
    mainPanel_->LayoutPage();
    return built;
}

bool ktLoadFigureFromDBDialog::ShowFigure(std::int32_t localId, std::int32_t remoteId) {
    if (categoryExplorer_) {
        EndIfModal(wxID_OK);
        return true;
    }
    SetSelectLabel(wxS("Import"));
    topPanel_->LayoutRightButtons();
    if (busy_) return false;
    busy_ = true;
    const wxBusyCursor busyCursor;
    StartGauge();
    ClearSelection();
    mainPanel_->Scroll(0, 0);
    std::unique_ptr<ktRepositoryFigure> figure;
    if (localId != -1) {
        localRepository_->GetFigureWithId(figure, localId);
    } else if (remoteId != -1 && remoteConnectionAvailable && !remoteRepository_.GetFigureWithId(figure, remoteId)) {
        figure.reset();
        // A cancelled request leaves the page as it was.
        if (remoteRepository_.WasCancelled()) return false;
        OnRemoteFailure();
        if (IsCollectionMode() && shown_) EndIfModal(wxID_CANCEL);
    }
    const wxWindowUpdateLocker frozen(mainPanel_);
    const bool loaded = figure != nullptr;
    if (loaded) {
        AddCrumb(figure->name, kLinkInactive, -1, -1);
        history_.push_back(history_.empty() ? HistoryPair{} : history_.back());
        mainPanel_->ShowFigureDetail(std::move(figure));
    }
    mainPanel_->LayoutPage();
    return loaded;
}

void ktLoadFigureFromDBDialog::SearchFigures(const wxString& term) {
    if (busy_) return;
    ktRepositoryEntries results;
    localRepository_->Search(results, term);
    // A search the user cancelled shows no page of results.
    if (!remoteRepository_.Search(results, term) && remoteRepository_.WasCancelled()) return;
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
    mainPanel_->BuildPage(std::move(results), ktRepositoryEntries(), false);
    AddCrumb(term, kLinkGoBack, searchCounter_, searchCounter_);
    ++searchCounter_;
    // The pair names the page just built (the crumb's number).
    history_.push_back({searchCounter_ - 1, searchCounter_ - 1});
    mainPanel_->LayoutPage();
}

void ktLoadFigureFromDBDialog::OnSearch() {
    if (busy_) return;
    searchTerm_ = topPanel_->GetSearchBox().GetValue();
    if (!searchTerm_.empty()) SearchFigures(searchTerm_);
}

bool ktLoadFigureFromDBDialog::GoBack() {
    if (busy_) return false;
    busy_ = true;
    bool popped = true;
    {
        const wxWindowUpdateLocker frozen(mainPanel_);
        SetSelectLabel(wxS("Select"));
        if (!IsCollectionMode()) topPanel_->LayoutRightButtons();
        if (mainPanel_->GetPageCount() >= 2) {
            const HistoryPair left = history_.back();
            history_.pop_back();
            RemoveLastCrumb();
            mainPanel_->Scroll(0, 0);
            ClearSelection();
            popped = mainPanel_->PopPage(false);
            if (!mainPanel_->IsCurrentPageUpToDate()) {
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
    if (busy_) return false;
    if (history_.size() > 1) history_.resize(1);
    SetSelectLabel(wxS("Select"));
    if (!IsCollectionMode()) topPanel_->LayoutRightButtons();
    while (topPanel_->GetTrail().GetCount() > 1) topPanel_->GetTrail().RemoveLastCrumb();
    topPanel_->LayoutControls();
    mainPanel_->Scroll(0, 0);
    ClearSelection();
    const bool cleared = mainPanel_->ClearToFirstPage();
    if (cleared && !mainPanel_->IsCurrentPageUpToDate()) ReloadPage();
    mainPanel_->LayoutPage();
    return cleared;
}

bool ktLoadFigureFromDBDialog::ReloadPage() {
    if (history_.empty()) return false;
    const wxWindowUpdateLocker frozen(mainPanel_);
    ClearSelection();
    RemoveLastCrumb();
    const HistoryPair pair = history_.back();
    history_.pop_back();
    mainPanel_->PopPage(true);
    if (!bl::IsSearchPage(pair.localId))
        ShowCategory(pair.localId, pair.remoteId);
    else
        SearchFigures(searchTerm_);
    return true;
}

void ktLoadFigureFromDBDialog::OnLinkClicked(int kind, std::int32_t localId, std::int32_t remoteId) {
    if (busy_ || kind != kLinkGoBack) return;
    BreadcrumbDisplay& trail = topPanel_->GetTrail();
    while (trail.GetCount() >= 2) {
        const TextLink& last = trail.GetLink(trail.GetCount() - 1);
        if (last.GetLocalId() == localId && last.GetRemoteId() == remoteId) break;
        const std::size_t pages = mainPanel_->GetPageCount();
        GoBack();
        if (mainPanel_->GetPageCount() == pages) break;
    }
}

}  // namespace qb
