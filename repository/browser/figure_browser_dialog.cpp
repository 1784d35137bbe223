// The figure browser's frame: construction from its layout, the modes, the modal run, the
// selection, the Select/Import and Reconnect buttons, the imports, the idle and size
// handling and the wheel.

#include "repository/browser/figure_browser_dialog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include "doc/model/doc.h"
#include "repository/browser/browser_layout.h"
#include "repository/browser/figure_browser_panels.h"
#include "repository/model/figure_file_name.h"
#include "ui/drawview/dialog_runner.h"
#include "ui/widgets/xml_resource_ex.h"

namespace qb {

namespace bl = browser_layout;

namespace {

// Shared by all browsers of the process and kept after one closes, so a new browser starts with
// the last known state: its TopPanel shows Reconnect at once if the service was lost.
bool remoteConnectionAvailable = true;

constexpr const char* kCaption = "Quillaby";

}  // namespace

bool ktLoadFigureFromDBDialog::IsRemoteConnectionAvailable() { return remoteConnectionAvailable; }

void ktLoadFigureFromDBDialog::SetRemoteConnectionAvailable(bool available) { remoteConnectionAvailable = available; }

// Builds the browser in a fixed order: the layout is loaded into this dialog first, because the
// two bars look their controls up in it, and the events are bound last, when the panels their
// handlers use exist. A missing layout or control ends in an exception. The window is not shown
// here; RunModal or ShowModeless does that.
ktLoadFigureFromDBDialog::ktLoadFigureFromDBDialog(bool categoryExplorer, bool detachLocal,
                                                   const wxString& galleryPath, const wxString& shippedGallery)
    : categoryExplorer_(categoryExplorer),
      localRepository_(std::make_unique<ktLocalFigureRepository>(detachLocal, galleryPath, shippedGallery)) {
    wxXmlResource* layouts = wxXmlResourceEx::Get();
    if (layouts == nullptr || !layouts->LoadDialog(this, nullptr, wxS("FIGURE_BROWSER_DIALOG")))
        throw std::runtime_error("The figure browser's layout could not be loaded.");
    SetTitle(wxGetTranslation(wxS("Import a Figure")));
    SetMinSize(wxSize(768, 500));
    SetSize(wxSize(850, 700));
    topPanel_ = std::make_unique<TopPanel>(FindWindow(wxXmlResource::GetXRCID(wxS("FIGURE_BROWSER_TOP_BAR"))), *this);
    bottomPanel_ =
        std::make_unique<BottomPanel>(FindWindow(wxXmlResource::GetXRCID(wxS("FIGURE_BROWSER_BOTTOM_BAR"))), *this);
    mainPanel_ = new MainPanel(this, *this);
    remoteRepository_.progress = [this](int value) {
        wxGauge& gauge = bottomPanel_->GetGauge();
        // A negative value means the progress cannot be measured, so the gauge just moves.
        if (value < 0)
            gauge.Pulse();
        else
            gauge.SetValue(value);
        // Paints the gauge at once instead of waiting for the event loop to get to it.
        gauge.Update();
    };
    remoteRepository_.SetRequestParent(this);
    BindEvents();
    Centre(wxBOTH);
}

ktLoadFigureFromDBDialog::~ktLoadFigureFromDBDialog() {
    // The panels point into the browser: they go before its members do.
    selectedPanel_ = nullptr;
    selectedFigure_ = nullptr;
    selectedCategory_ = nullptr;
    // Left to the base class, the child windows would go after the members, while their panels
    // still hold references to this browser.
    DestroyChildren();
}

void ktLoadFigureFromDBDialog::BindEvents() {
    // Adapts a method without arguments to a button event. The buttons sit inside the bars, but
    // command events travel up to the dialog, so binding here by id is enough.
    const auto button = [this](const char* name, auto handler) {
        Bind(wxEVT_BUTTON, [this, handler](wxCommandEvent&) { (this->*handler)(); },
             wxXmlResource::GetXRCID(name));
    };
    button("FIGURE_BROWSER_BACK", &ktLoadFigureFromDBDialog::GoBack);
    button("FIGURE_BROWSER_HOME", &ktLoadFigureFromDBDialog::GoHome);
    button("FIGURE_BROWSER_SELECT", &ktLoadFigureFromDBDialog::OnSelectButton);
    button("FIGURE_BROWSER_RECONNECT", &ktLoadFigureFromDBDialog::OnReconnect);
    button("FIGURE_BROWSER_GO", &ktLoadFigureFromDBDialog::OnSearch);
    Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { OnSearch(); }, wxXmlResource::GetXRCID(wxS("FIGURE_BROWSER_SEARCH")));
    Bind(wxEVT_SIZE, &ktLoadFigureFromDBDialog::OnSize, this);
    Bind(wxEVT_IDLE, &ktLoadFigureFromDBDialog::OnIdle, this);
    Bind(wxEVT_MOUSEWHEEL, &ktLoadFigureFromDBDialog::OnMouseWheel, this);
    Bind(wxEVT_BUTTON, &ktLoadFigureFromDBDialog::OnCancelButton, this, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, &ktLoadFigureFromDBDialog::OnClose, this);
}

// Switches the browser to the collection. Call it before RunModal or ShowModeless, as both test
// the mode and the local repository that is replaced here.
void ktLoadFigureFromDBDialog::UsePelloryCollection() {
    SetTitle(wxGetTranslation(wxS("Import TW File")));
    remoteRepository_.usePellory = true;
    collection_ = true;
    localRepository_ = std::make_unique<ktLocalFigureRepository>(true);
    topPanel_->LayoutRightButtons();
}

// Returns true if the browser ended with wxID_OK. False covers a cancel as well as a gallery that
// is not open or a first page that could not be shown; in those two cases no window appears.
bool ktLoadFigureFromDBDialog::RunModal() {
    // A modal loop would hold every other window while the service is asked, and a progress
    // window over a modal one takes no clicks: the collection has ShowModeless.
    if (IsCollectionMode()) throw std::logic_error("The collection's browser runs without a modal loop.");
    if (!localRepository_->IsOpen()) return false;
    if (!ShowCategory(0, 0)) return false;
    LayoutAll();
    shown_ = true;
    return ktDialogRunner::Get().RunFigureBrowser(*this) == wxID_OK;
}

// Returns while the browser is still open, so true means that it was started, not that anything
// was chosen or that the service answered. The connection test reports later through its callback,
// which may close the browser again.
bool ktLoadFigureFromDBDialog::ShowModeless() {
    if (!localRepository_->IsOpen()) return false;
    // End ignores a browser that is neither modal nor marked modeless, so the mark is set before
    // anything here can call it.
    modeless_ = true;
    LayoutAll();
    Show();
    shown_ = true;
    if (!IsCollectionMode() || remoteConnectionAvailable) {
        ShowCategory(0, 0);
        return true;
    }
    // The service was gone last time: it is asked whether it is back before any page.
    remoteRepository_.StartTestConnection([this](bool connected) {
        if (!connected) {
            // The user who cancelled knows why nothing opens.
            if (!remoteRepository_.WasCancelled()) ShowConnectionFailure();
            End(wxID_CANCEL);
            return;
        }
        remoteConnectionAvailable = true;
        topPanel_->ShowReconnect(false);
        ShowCategory(0, 0);
    });
    return true;
}

void ktLoadFigureFromDBDialog::LayoutAll() {
    topPanel_->LayoutControls();
    bottomPanel_->LayoutControls();
    mainPanel_->LayoutPage();
}

// The one way out for both kinds of run. A modal browser just leaves its loop and the object stays
// with the caller. A modeless one destroys itself, but a top-level window is deleted later, so the
// members can still be used right after this returns. A second call finds IsEnded true and does
// nothing.
void ktLoadFigureFromDBDialog::End(int code) {
    if (IsModal()) {
        EndModal(code);
        return;
    }
    if (!modeless_ || IsEnded()) return;
    // A request still on its way is dropped now; the browser goes at the next idle time.
    remoteRepository_.GetRequest().Cancel();
    Hide();
    Destroy();
}

bool ktLoadFigureFromDBDialog::IsEnded() const {
    // The toolkit's query only reads, but takes a pointer it could change.
    auto* self = const_cast<ktLoadFigureFromDBDialog*>(this);
    // Between Destroy and the actual deletion the window is on the application's list of pending
    // deletions; both stages count as ended.
    return IsBeingDeleted() || (wxTheApp && wxTheApp->IsScheduledForDestruction(self));
}

void ktLoadFigureFromDBDialog::BringToFront() {
    Raise();
    // Raised after the browser, so that the progress window ends up on top of it.
    if (wxWindow* progress = remoteRepository_.GetRequest().GetProgressWindow()) progress->Raise();
}

// In a modal run Skip hands the click to the dialog's own handler, which ends the loop; a modeless
// browser has no loop to end and goes through End.
void ktLoadFigureFromDBDialog::OnCancelButton(wxCommandEvent& event) {
    if (modeless_)
        End(wxID_CANCEL);
    else
        event.Skip();
}

// Closing the window counts as Cancel in both kinds of run.
void ktLoadFigureFromDBDialog::OnClose(wxCloseEvent& event) {
    if (modeless_)
        End(wxID_CANCEL);
    else
        event.Skip();
}

// Takes the untranslated text; OnSelectButton translates "Import" the same way before comparing.
void ktLoadFigureFromDBDialog::SetSelectLabel(const wxString& label) {
    bottomPanel_->GetSelectButton().SetLabel(wxGetTranslation(label));
}

// Keeps one panel selected at most. Null clears the selection, and so does the panel already
// selected, so a second click undoes the first. Afterwards at most one of selectedFigure_ and
// selectedCategory_ is set, which OnSelectButton relies on.
void ktLoadFigureFromDBDialog::SelectPanel(RepositoryObjectDisplayPanel* panel) {
    RepositoryObjectDisplayPanel* previous = selectedPanel_;
    if (panel == nullptr || panel == previous) {
        selectedPanel_ = nullptr;
        selectedFigure_ = nullptr;
        selectedCategory_ = nullptr;
        if (previous) previous->Refresh();
        return;
    }
    // Refresh just queues the painting, so the old panel is drawn with the new selection although
    // the fields change below.
    if (previous) previous->Refresh();
    selectedFigure_ = panel->GetFigure();
    selectedCategory_ = selectedFigure_ ? nullptr : panel->GetCategory();
    selectedPanel_ = panel;
    panel->Refresh();
}

// One button with three uses: a selected category or figure is opened, and with nothing selected
// the figure on a detail page is imported, provided the label says Import.
void ktLoadFigureFromDBDialog::OnSelectButton() {
    if (const ktRepositoryCategory* category = selectedCategory_) {
        // Copies the ids, so that opening the new page does not depend on the category object of
        // the old one.
        const HistoryPair pair{category->localId, category->remoteId};
        if (categoryExplorer_) {
            history_.push_back(pair);
            End(wxID_OK);
        }
        ShowCategory(pair.localId, pair.remoteId);
        return;
    }
    if (const ktRepositoryFigure* figure = selectedFigure_) {
        ShowFigure(figure->localId, figure->remoteId);
        return;
    }
    if (bottomPanel_->GetSelectButton().GetLabel() == wxGetTranslation(wxS("Import"))) ImportSelectedFigure();
}

void ktLoadFigureFromDBDialog::OnReconnect() {
    if (RefuseWhileLoading()) return;
    remoteRepository_.StartTestConnection([this](bool connected) { OnReconnected(connected); });
}

// Takes the answer of the test started by OnReconnect. A failure records the state and leaves the
// button for another try; a success hides it and reloads the page, so that remote entries can
// appear.
void ktLoadFigureFromDBDialog::OnReconnected(bool connected) {
    // A cancelled attempt says nothing about the service.
    if (remoteRepository_.WasCancelled()) return;
    remoteConnectionAvailable = connected;
    if (!remoteConnectionAvailable) {
        ktDialogRunner::Get().ShowMessage(this, wxGetTranslation(wxS("Attempt to connect to remote figure gallery failed")),
                                          wxS("Quillaby"), wxOK | wxCENTRE);
        return;
    }
    topPanel_->ShowReconnect(false);
    const MainPanel::Page* page = mainPanel_->GetCurrentPage();
    // A detail page is told by its single entry and that entry's kind. A list that happens to hold
    // one entry has another kind and is reloaded.
    const bool detail = page && page->size() == 1 &&
                        page->front()->GetKind() == RepositoryObjectDisplayPanel::kDetailKind;
    if (!detail) ReloadPage();
}

void ktLoadFigureFromDBDialog::ShowConnectionFailure() {
    const wxString text =
        IsCollectionMode()
            ? wxGetTranslation(wxS("Either the Pellory is unavailable at this time or your computer is not connected "
                                   "to the internet.  Until this is fixed you will not be able to use the Pellory."))
            : wxGetTranslation(wxS("Either the remote figure gallery is unavailable at this time, or your computer is "
                                   "not connected to the internet.  Only figures stored on your local machine will be "
                                   "available for the time being."));
    ktDialogRunner::Get().ShowMessage(this, text, wxString::FromUTF8(kCaption), wxOK | wxCENTRE);
}

// Puts the browser into local use after a request failed. Later browsers see the flag too.
void ktLoadFigureFromDBDialog::OnRemoteFailure() {
    remoteConnectionAvailable = false;
    topPanel_->ShowReconnect(true);
    // Follows ShowReconnect, because a hidden button is not moved.
    topPanel_->LayoutRightButtons();
    localRepository_->SetCountAllFigures();
    mainPanel_->MarkAllStale();
    ShowConnectionFailure();
}

// --- Imports -------------------------------------------------------------------------------

bool ktLoadFigureFromDBDialog::ImportSelectedFigure() {
    // The figure is taken from the detail page, not from the selection, which is empty when
    // OnSelectButton gets here. False means that nothing was imported.
    const MainPanel::Page* page = mainPanel_->GetCurrentPage();
    if (!page || page->size() != 1 || page->front()->GetKind() != RepositoryObjectDisplayPanel::kDetailKind)
        return false;
    auto* figure = dynamic_cast<ktRepositoryFigure*>(&page->front()->GetEntry());
    if (!figure || categoryExplorer_) return false;
    return IsCollectionMode() ? ImportAsDocument(*figure) : ImportIntoGallery(*figure);
}

bool ktLoadFigureFromDBDialog::ImportIntoGallery(ktRepositoryFigure& figure) {
    // busy_ stays set until the next idle event, so a second click that arrives before then does
    // not import the figure twice.
    if (busy_ || !figure.HasClipboardData()) return false;
    busy_ = true;
    // A figure of the online collection is kept in the user's gallery too, and the
    // document remembers where it came from.
    if (figure.localId == -1) {
        // A browser without a target document still adds the figure to the gallery; just the note
        // of its origin is left out.
        if (targetDocument_) targetDocument_->SetRepositoryNumber(ktDoc::kRemoteFigureNumber, figure.remoteId);
        localRepository_->addFigureToRepository(figure, false);
    }
    // The figure goes to the caller in memory: the user's clipboard keeps what it holds.
    importedFigureData_ = figure.clipboardData;
    // Data and name are in place before End, because the caller may read them as soon as the modal
    // loop returns.
    importedFileName_ = FigureFileName(figure.name, wxS(".qb"));
    End(wxID_OK);
    return true;
}

namespace {

// A private folder of our own under the temporary folder, removed with everything in it.
class PrivateTemporaryFolder {
public:
    PrivateTemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillaby-import-XXXXXX").string();
        // mkdtemp replaces the X characters in place and creates the folder for the current user
        // alone. On failure path_ stays empty, which the caller has to test.
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~PrivateTemporaryFolder() {
        // The error_code form reports a failed removal without throwing, as a destructor must not.
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    // A copy would remove the same folder a second time, possibly while the other object is still
    // using it.
    PrivateTemporaryFolder(const PrivateTemporaryFolder&) = delete;
    PrivateTemporaryFolder& operator=(const PrivateTemporaryFolder&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// Creates the file and returns true when every byte was written and the close succeeded. An empty
// vector gives an empty file and true.
bool WriteNewFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    // O_EXCL refuses a path that already exists, links included, so nothing there is overwritten;
    // mode 0600 keeps the file to its owner.
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (file < 0) return false;
    std::size_t written = 0;
    // write may take fewer bytes than asked: if 4096 of 10000 go first, the next call starts at
    // offset 4096.
    while (written < bytes.size()) {
        const ssize_t n = ::write(file, bytes.data() + written, bytes.size() - written);
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    // close stands first in the test so that the file is closed after a failed write too.
    return ::close(file) == 0 && written == bytes.size();
}

}  // namespace

bool ktLoadFigureFromDBDialog::ImportAsDocument(const ktRepositoryFigure& figure) {
    if (!documentOpener_ || !figure.HasClipboardData()) return false;
    // The name chosen on the service only titles the document: the file itself has a
    // name of ours in a folder nobody else can write to, removed once the figure is read.
    ktDoc* document = nullptr;
    {
        // Lives to the end of this block, so the opener must have read the file by the time it
        // returns. The early return removes the folder as well.
        const PrivateTemporaryFolder folder;
        const std::string path = folder.Path() + "/figure.qb";
        // The empty path is tested first; otherwise the file would be written to the root folder.
        if (folder.Path().empty() || !WriteNewFile(path, figure.clipboardData)) {
            ktDialogRunner::Get().ShowMessage(this,
                                              wxGetTranslation(wxS("The figure could not be written to a temporary file.")),
                                              wxString::FromUTF8(kCaption), wxOK | wxICON_ERROR);
            return false;
        }
        // Named after the figure and never saved: Save asks where to keep it. A file that
        // does not open is explained by the document itself.
        document = documentOpener_(wxString::FromUTF8(path), FigureFileName(figure.name, wxS(".qb")));
    }
    if (!document) return false;
    // Marked before End, while the new document is at hand; a document that failed to open leaves
    // the browser open for another choice.
    document->SetCollectionImport(true);
    End(wxID_OK);
    return true;
}

// --- Events --------------------------------------------------------------------------------

void ktLoadFigureFromDBDialog::OnSize(wxSizeEvent& event) {
    // Just notes that a layout is due. Dragging the border sends many size events, and OnIdle
    // answers them with one layout.
    layoutPending_ = true;
    event.Skip();
}

// Does the postponed layout and releases busy_, which ends the guard set by ImportIntoGallery. The
// layout runs between Freeze and Thaw so that the controls are not seen moving one by one.
void ktLoadFigureFromDBDialog::OnIdle(wxIdleEvent& event) {
    if (layoutPending_ && topPanel_) {
        Freeze();
        LayoutAll();
        Thaw();
        layoutPending_ = false;
    }
    SetCursor(wxNullCursor);
    busy_ = false;
    event.Skip();
}

// Also called by the links, which pass their wheel events on. Works in scroll lines, not pixels.
void ktLoadFigureFromDBDialog::OnMouseWheel(wxMouseEvent& event) {
    int unitX = 0;
    int unitY = 0;
    mainPanel_->GetScrollPixelsPerUnit(&unitX, &unitY);
    // A unit of 0 means that the page does not scroll vertically, and it would be a divisor below.
    if (unitY <= 0) return;
    const int overflow = mainPanel_->GetVirtualSize().y - mainPanel_->GetClientSize().y;
    // Rounds up so that the last pixels can be reached: an overflow of 705 with 7 pixels a line
    // gives 711 / 7 = 101 lines, or 707 pixels, where 100 lines would stop 5 pixels short.
    const int lastLine = overflow > 0 ? (overflow + unitY - 1) / unitY : 0;
    const int line = bl::WheelScrollTarget(event.GetWheelRotation(), event.GetWheelDelta(),
                                           mainPanel_->GetViewStart().y, lastLine);
    // The -1 leaves the horizontal position as it is.
    mainPanel_->Scroll(-1, line);
}

}  // namespace qb
