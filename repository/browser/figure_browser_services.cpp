#include "repository/browser/figure_browser_services.h"

#include <memory>
#include <stdexcept>

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/weakref.h>

#include "repository/browser/figure_browser_dialog.h"
#include "repository/local_figure_repository.h"
#include "repository/user_gallery.h"
#include "ui/drawview/dialog_runner.h"
#include "ui/drawview/draw_view.h"
#include "ui/views/view_services.h"

namespace qb {

wxString ktFigureBrowserServices::GalleryPath(const wxString& dataFolder) {
    return UserGalleryPath(ShippedGalleryPath(dataFolder));
}

bool ktFigureBrowserServices::PickCategory(ktDrawView& /*view*/, std::int32_t& categoryId) {
    const wxString dataFolder = GetViewServices().GetDataFolder();
    const wxString gallery = GalleryPath(dataFolder);
    if (gallery.empty()) return false;
    ktLoadFigureFromDBDialog browser(true, false, gallery, ShippedGalleryPath(dataFolder));
    // The last page of the history is the category chosen, or the one whose figure was.
    if (!browser.RunModal() || browser.GetHistory().empty()) return false;
    categoryId = browser.GetHistory().back().localId;
    return true;
}

namespace {

const char* const kBrowserTitle = "Import a Figure";

// The collection's browser on the screen: it owns itself, and this forgets it when it goes.
wxWeakRef<ktLoadFigureFromDBDialog>& CollectionBrowser() {
    static wxWeakRef<ktLoadFigureFromDBDialog> browser;
    return browser;
}

ktLoadFigureFromDBDialog::DocumentOpener& TheDocumentOpener() {
    static ktLoadFigureFromDBDialog::DocumentOpener opener;
    return opener;
}

// Builds and runs a browser through `run` and returns its answer; a browser whose
// layout is missing (only a broken installation) is reported to the user instead.
template <typename Result, typename Run>
Result RunBrowser(Run run) {
    try {
        return run();
    } catch (const std::exception& failure) {
        wxLogDebug("figure browser: %s", failure.what());
        ktDialogRunner::Get().ShowMessage(
            nullptr, wxGetTranslation(wxS("The figure browser could not be opened: its window layout is missing.")),
            wxGetTranslation(kBrowserTitle), wxOK | wxICON_ERROR);
        return Result{};
    }
}

}  // namespace

void ktFigureBrowserServices::SetDocumentOpener(ktLoadFigureFromDBDialog::DocumentOpener opener) {
    TheDocumentOpener() = std::move(opener);
}

ktLoadFigureFromDBDialog* ktFigureBrowserServices::GetCollectionBrowser() {
    ktLoadFigureFromDBDialog* browser = CollectionBrowser().get();
    return browser && !browser->IsEnded() ? browser : nullptr;
}

bool ktFigureBrowserServices::ImportFromCollection() {
    // A second browser would ask the service a second time for the same pages.
    if (ktLoadFigureFromDBDialog* open = GetCollectionBrowser()) {
        open->BringToFront();
        return true;
    }
    return RunBrowser<bool>([] {
        auto browser = std::make_unique<ktLoadFigureFromDBDialog>(false, true, wxString());
        browser->UsePelloryCollection();
        browser->SetDocumentOpener(TheDocumentOpener());
        if (!browser->ShowModeless()) return false;
        // The browser is its own owner now: it goes when it ends.
        CollectionBrowser() = browser.release();
        return true;
    });
}

std::optional<ktGalleryFigure> ktFigureBrowserServices::RunFigureBrowser(ktDrawView& view, BrowserMode mode) {
    if (mode == BrowserMode::kCollection) {
        ImportFromCollection();
        return std::nullopt;
    }
    return RunBrowser<std::optional<ktGalleryFigure>>([&view]() -> std::optional<ktGalleryFigure> {
        const wxString dataFolder = GetViewServices().GetDataFolder();
        const wxString gallery = GalleryPath(dataFolder);
        if (gallery.empty()) {
            ktDialogRunner::Get().ShowMessage(
                nullptr,
                wxGetTranslation(wxS("The figure gallery could not be opened: the file FigureGallery.db is missing "
                                     "from the program's folder, or your copy of it could not be made.")),
                wxGetTranslation(kBrowserTitle), wxOK | wxICON_ERROR);
            return std::nullopt;
        }
        ktLoadFigureFromDBDialog browser(false, false, gallery, ShippedGalleryPath(dataFolder));
        browser.SetTargetDocument(view.GetDoc());
        if (!browser.RunModal()) return std::nullopt;
        return ktGalleryFigure{browser.GetImportedFigureData(), browser.GetImportedFileName()};
    });
}

}  // namespace qb
