#pragma once

// ktFigureBrowserServices: the figure gallery as the program gives it to the draw view. It
// opens the figure browser on the user's copy of the gallery shipped in the program's data
// folder (made on first use), or on the online collection, and hands back what the user
// chose to import.

#include <cstdint>

#include "repository/browser/figure_browser_dialog.h"
#include "ui/drawview/figure_gallery_services.h"

namespace qb {

class ktFigureBrowserServices : public ktFigureGalleryServices {
public:
    std::optional<ktGalleryFigure> RunFigureBrowser(ktDrawView& view, BrowserMode mode) override;

    // The user's gallery file for the shipped one in the data folder (with its separator);
    // empty when neither exists nor can be made.
    static wxString GalleryPath(const wxString& dataFolder);
    // The save dialog's category explorer: the browser on the user's gallery in its
    // category mode. True with the local id of the category the user chose.
    static bool PickCategory(ktDrawView& view, std::int32_t& categoryId);
    // The browser on the online collection alone, for no view: the figure the user imports
    // opens as a new document. The browser stays on the screen without holding the other
    // windows, over the application's main window, until the user ends it; only one is
    // open at a time: asked again, the open one comes to the front. True when a browser is
    // on the screen.
    static bool ImportFromCollection();
    // The collection's browser on the screen, else null.
    static ktLoadFigureFromDBDialog* GetCollectionBrowser();
    // How the collection's import opens its document as one of the program's (installed
    // by the program at start, null removes it).
    static void SetDocumentOpener(ktLoadFigureFromDBDialog::DocumentOpener opener);
};

}  // namespace qb
