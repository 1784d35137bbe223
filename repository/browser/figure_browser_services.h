#pragma once

// ktFigureBrowserServices: the figure gallery as the program gives it to the draw view. It
// opens the figure browser on the user's copy of the gallery shipped in the program's data
// folder (made on first use), or on the online collection, and hands back what the user
// chose to import.

#include <cstdint>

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
};

}  // namespace qb
