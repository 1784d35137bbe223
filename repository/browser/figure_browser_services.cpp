#include "repository/browser/figure_browser_services.h"

#include <stdexcept>

#include <wx/intl.h>
#include <wx/log.h>

#include "repository/browser/figure_browser_dialog.h"
#include "repository/local_figure_repository.h"
#include "ui/drawview/dialog_runner.h"
#include "ui/views/view_services.h"

namespace qb {

wxString ktFigureBrowserServices::GalleryPath(const wxString& dataFolder) {
    return UserGalleryPath(dataFolder + wxS("FigureGallery.db"));
}

bool ktFigureBrowserServices::PickCategory(ktDrawView& /*view*/, std::int32_t& categoryId) {
    const wxString gallery = GalleryPath(GetViewServices().GetDataFolder());
    if (gallery.empty()) return false;
    ktLoadFigureFromDBDialog browser(true, false, gallery);
    // The last page of the history is the category chosen, or the one whose figure was.
    if (!browser.RunModal() || browser.GetHistory().empty()) return false;
    categoryId = browser.GetHistory().back().localId;
    return true;
}

std::optional<ktGalleryFigure> ktFigureBrowserServices::RunFigureBrowser(ktDrawView& /*view*/, BrowserMode mode) {
    const bool collection = mode == BrowserMode::kCollection;
    try {
        const wxString gallery = collection ? wxString() : GalleryPath(GetViewServices().GetDataFolder());
        if (!collection && gallery.empty()) {
            ktDialogRunner::Get().ShowMessage(
                nullptr,
                wxGetTranslation(wxS("The figure gallery could not be opened: the file FigureGallery.db is missing "
                                     "from the program's folder, or your copy of it could not be made.")),
                wxGetTranslation(wxS("Import a Figure")), wxOK | wxICON_ERROR);
            return std::nullopt;
        }
        ktLoadFigureFromDBDialog browser(false, collection, gallery);
        if (collection) browser.UsePelloryCollection();
        if (!browser.RunModal() || collection) return std::nullopt;
        return ktGalleryFigure{browser.GetImportedFigureData(), browser.GetImportedFileName()};
    } catch (const std::exception& failure) {
        // Only a broken installation (a layout missing from the resources) gets here.
        wxLogDebug("figure browser: %s", failure.what());
        ktDialogRunner::Get().ShowMessage(
            nullptr, wxGetTranslation(wxS("The figure browser could not be opened: its window layout is missing.")),
            wxGetTranslation(wxS("Import a Figure")), wxOK | wxICON_ERROR);
        return std::nullopt;
    }
}

}  // namespace qb
