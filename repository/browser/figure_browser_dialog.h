#pragma once

// ktLoadFigureFromDBDialog: the modal figure browser "Import a Figure". The user walks the
// category tree of the figure gallery, looks at thumbnails and at the detail page of one
// figure, searches by text, and imports one figure. Three modes, fixed before it is shown:
//   gallery: the user's copy of the shipped gallery; the import hands the figure's data
//     to the caller, which pastes it into its document;
//   collection: the maker's online collection (the local gallery detached); the import
//     opens the figure as a new document, marked as a collection import;
//   category explorer: gallery mode in which the user picks a category instead of
//     importing; the chosen category is the last pair of the history.
// Pages are stacked in the page area (MainPanel), one history pair and one crumb per page;
// going back pops the three together. GUI thread only; the repositories are called from
// event handlers, guarded by a busy flag that the next idle time clears.
//
// The online collection's requests never hold the program: each runs on a worker thread
// behind a progress window with Cancel (ktRepositoryRequest), and the page is built when
// its answer arrives as an event. Meanwhile the browser is drawn and answers: a click that
// would ask for another page is refused with a word in the progress window, and closing
// the browser drops the request (the answer then reaches nobody). A cancelled request
// leaves the page as it was. So that no other window waits either, the collection's
// browser is shown without a modal loop (ShowModeless) and ends by going away.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <wx/dialog.h>

#include "ui/widgets/dialog_ex.h"
#include <wx/string.h>

#include "repository/local_figure_repository.h"
#include "repository/remote_figure_repository.h"

class wxButton;
class wxGauge;
class wxTextCtrl;
class wxBitmapButton;

namespace qb {

class ktDoc;

class ktLoadFigureFromDBDialog : public wxDialogEx {
public:
    class TextLink;
    class BreadcrumbDisplay;
    class TopPanel;
    class BottomPanel;
    class MainPanel;
    class RepositoryObjectDisplayPanel;
    class FigureDisplayPanel;
    class CategoryDisplayPanel;
    class FigureDetailDisplayPanel;

    // A page of the stack: (0, 0) is the root; -1 means no entry in that repository; a
    // search page carries its search number (from 100000 up) in both places.
    struct HistoryPair {
        std::int32_t localId = 0;
        std::int32_t remoteId = 0;
        friend bool operator==(const HistoryPair&, const HistoryPair&) = default;
    };

    // Link kinds of crumbs and titles: go back until this crumb is the last; inactive.
    static constexpr int kLinkGoBack = 2;
    static constexpr int kLinkInactive = 3;

    // The browser over the gallery file (ignored when detachLocal) and the online
    // collection. Without a parent window, centred on the screen. `shippedGallery`: the
    // file the gallery was copied from, offered in its place when the copy is damaged.
    ktLoadFigureFromDBDialog(bool categoryExplorer, bool detachLocal, const wxString& galleryPath,
                             const wxString& shippedGallery = wxString());
    ~ktLoadFigureFromDBDialog() override;
    ktLoadFigureFromDBDialog(const ktLoadFigureFromDBDialog&) = delete;
    ktLoadFigureFromDBDialog& operator=(const ktLoadFigureFromDBDialog&) = delete;

    // Switches to the online collection: title "Import TW File", the remote repository on
    // the service, the local gallery detached. Before RunModal.
    void UsePelloryCollection();
    // The document a gallery import goes into (the caller pastes the figure): a figure of
    // the online service leaves its id there. Null (the default): none is recorded.
    void SetTargetDocument(ktDoc* document) { targetDocument_ = document; }
    // Opens a document file that is no file of the user's as a new document of the
    // program called `name`, modified and never saved; null when it does not open (the
    // document has told the user why). A collection import needs one.
    using DocumentOpener = std::function<ktDoc*(const wxString& path, const wxString& name)>;
    void SetDocumentOpener(DocumentOpener opener) { documentOpener_ = std::move(opener); }
    // The gallery and the category explorer: shows the root page and runs the modal loop
    // (through the dialog runner): true when it ended with OK (an import, or a confirmed
    // choice in the category explorer). False without showing anything when the gallery
    // cannot be opened or the root page fails. Never for the collection (a logic error).
    bool RunModal();
    // The collection's way: shows the browser at once, without a modal loop, and asks for
    // its root page; the browser destroys itself when it ends (an import, Cancel, the close
    // box, a root page that cannot come). False, showing nothing, when the gallery cannot
    // be opened; the caller then still owns (and destroys) the object.
    bool ShowModeless();
    bool IsModeless() const noexcept { return modeless_; }
    // Whether the browser has ended and is about to go.
    bool IsEnded() const;
    // The browser to the front, with the progress window of its request above it.
    void BringToFront();
    // Whether a request to the online service is on its way.
    bool IsLoading() const noexcept { return remoteRepository_.IsRequestRunning(); }

    // After a gallery import: a plain file name made from the figure's name (".qb"), and
    // the figure's data in the "XML" clipboard format.
    wxString GetImportedFileName() const { return importedFileName_; }
    const std::vector<unsigned char>& GetImportedFigureData() const { return importedFigureData_; }
    // The page stack's pairs, oldest first; readable after RunModal.
    const std::vector<HistoryPair>& GetHistory() const { return history_; }

    // --- Navigation ----------------------------------------------------------------------
    // Each opening that asks the online service returns when the request is on its way
    // (true) and builds its page when the answer arrives; nothing is opened (false) while
    // another is on its way.
    // Opens the page of a category (0, 0: the root) from both repositories.
    bool ShowCategory(std::int32_t localId, std::int32_t remoteId);
    // Opens the detail page of one figure; in the category explorer ends the dialog with OK.
    bool ShowFigure(std::int32_t localId, std::int32_t remoteId);
    // A page of the figures matching the term; replaces a search page on top.
    void SearchFigures(const wxString& term);
    // The search box's text searched for, unless empty.
    void OnSearch();
    bool GoBack();
    bool GoHome();
    // Builds the current page again from the repositories.
    bool ReloadPage();
    // A click on a crumb or an entry's title.
    void OnLinkClicked(int kind, std::int32_t localId, std::int32_t remoteId);
    // Selects the panel (a click), or deselects (null, or the selected panel again).
    void SelectPanel(RepositoryObjectDisplayPanel* panel);
    // The figure of the current detail page imported; false when there is none.
    bool ImportSelectedFigure();
    // The Select/Import button.
    void OnSelectButton();
    // The Attempt to Reconnect button; the page follows the service's answer.
    void OnReconnect();
    void OnReconnected(bool connected);
    void OnMouseWheel(wxMouseEvent& event);

    // --- State the panels and tests read ---------------------------------------------------
    bool IsCategoryExplorer() const { return categoryExplorer_; }
    bool IsCollectionMode() const { return collection_; }
    bool IsBusy() const { return busy_; }
    const ktRepositoryFigure* GetSelectedFigure() const { return selectedFigure_; }
    const ktRepositoryCategory* GetSelectedCategory() const { return selectedCategory_; }
    RepositoryObjectDisplayPanel* GetSelectedPanel() const { return selectedPanel_; }
    MainPanel& GetMainPanel() { return *mainPanel_; }
    TopPanel& GetTopPanel() { return *topPanel_; }
    BottomPanel& GetBottomPanel() { return *bottomPanel_; }
    ktRemoteFigureRepository& GetRemoteRepository() { return remoteRepository_; }
    ktLocalFigureRepository& GetLocalRepository() { return *localRepository_; }
    // Whether the online services were reachable last time; shared by every browser.
    static bool IsRemoteConnectionAvailable();
    static void SetRemoteConnectionAvailable(bool available);
    // Lays out the top bar, the bottom bar and the page area for the dialog's size.
    void LayoutAll();

private:
    enum class RemoteOutcome { kOk, kFailed, kCancelled };
    using CategoriesRead = std::function<void(RemoteOutcome, ktRepositoryEntries)>;
    // A category page asked for, while its entries are on their way.
    struct PendingPage {
        std::int32_t localId = 0;
        std::int32_t remoteId = 0;
        wxString crumb;
        bool knownCategory = false;
    };

    void BindEvents();
    // Cancel and the close box of the browser without a modal loop: it goes.
    void OnCancelButton(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnSize(wxSizeEvent& event);
    void ClearSelection() { SelectPanel(nullptr); }
    void ShowConnectionFailure();
    // What a failed remote request does to the browser: the flag cleared, the reconnect
    // button shown, all local figures counted, every page stale, the user told.
    void OnRemoteFailure();
    // Ends the modal loop when it runs, or the browser shown without one (a page built
    // before either started just stays).
    void End(int code);
    // End, once the user has seen the browser.
    void EndWhenShown(int code) {
        if (shown_) End(code);
    }
    // While a request is on its way: tells the user why nothing else is asked for; true.
    bool RefuseWhileLoading();
    // The result of a page opening that ended before its function returned.
    void Settle(bool result);
    void SetSelectLabel(const wxString& label);
    void StartGauge();
    // The categories of the page (local and remote merged), handed to `then`.
    void ReadCategories(std::int32_t localId, std::int32_t remoteId, CategoriesRead then);
    void MergeCategories(std::int32_t localId, ktRepositoryEntries local, ktRepositoryEntries remote,
                         const CategoriesRead& then);
    // The halves of the openings that come with the answers.
    void OnCategoriesRead(const PendingPage& page, RemoteOutcome outcome, ktRepositoryEntries categories);
    void BuildCategoryPage(const PendingPage& page, ktRepositoryEntries figures, ktRepositoryEntries categories);
    bool ShowFigurePage(std::unique_ptr<ktRepositoryFigure> figure);
    void ShowSearchPage(const wxString& term, ktRepositoryEntries results);
    // A category panel of the current page with the ids; null when none.
    const ktRepositoryObject* FindCategoryOnPage(std::int32_t localId, std::int32_t remoteId) const;
    void AddCrumb(const wxString& text, int kind, std::int32_t localId, std::int32_t remoteId);
    void RemoveLastCrumb();
    bool ImportIntoGallery(ktRepositoryFigure& figure);
    bool ImportAsDocument(const ktRepositoryFigure& figure);

    bool categoryExplorer_;
    bool collection_ = false;
    ktDoc* targetDocument_ = nullptr;
    DocumentOpener documentOpener_;
    std::unique_ptr<ktLocalFigureRepository> localRepository_;
    ktRemoteFigureRepository remoteRepository_;
    std::unique_ptr<TopPanel> topPanel_;
    std::unique_ptr<BottomPanel> bottomPanel_;
    MainPanel* mainPanel_ = nullptr;
    RepositoryObjectDisplayPanel* selectedPanel_ = nullptr;
    const ktRepositoryFigure* selectedFigure_ = nullptr;
    const ktRepositoryCategory* selectedCategory_ = nullptr;
    std::vector<HistoryPair> history_;
    wxString searchTerm_;
    std::int32_t searchCounter_ = 100000;
    bool busy_ = false;
    bool layoutPending_ = false;
    bool shown_ = false;
    bool modeless_ = false;
    std::optional<bool> settled_;
    wxString importedFileName_;
    std::vector<unsigned char> importedFigureData_;
};

}  // namespace qb
