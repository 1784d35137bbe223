#pragma once

// ktFigureGalleryServices: the figure gallery as the draw view reaches it. The gallery's
// browser sits in a layer above the view (it needs the repositories, which need the view's
// services), so the application installs these services at start-up. Without them the
// view's gallery commands stay disabled and say why.

#include <memory>
#include <optional>
#include <vector>

#include <wx/string.h>

namespace qb {

class ktDrawView;

// The figure a user chose to import into the current document.
struct ktGalleryFigure {
    // The figure in the program's "XML" clipboard format.
    std::vector<unsigned char> figureData;
    // A plain file name made from the figure's name (no folders, no control characters),
    // with the document extension: what an unsaved document is called after the import.
    wxString fileName;
};

class ktFigureGalleryServices {
public:
    // Gallery: the user's copy of the shipped gallery. Collection: the maker's online
    // collection; its import opens a document of its own.
    enum class BrowserMode { kGallery, kCollection };

    virtual ~ktFigureGalleryServices() = default;
    // Runs the figure browser for the view: the gallery modally, answering the figure the
    // user chose to import into the view's document, or nothing after a cancel or a failure
    // (the browser has told the user). The collection's browser asks a web service, so it
    // holds no window: it is shown, nothing is answered at once, and its import opens a
    // document of its own.
    virtual std::optional<ktGalleryFigure> RunFigureBrowser(ktDrawView& view, BrowserMode mode) = 0;

    // The installed services; null when none are.
    static ktFigureGalleryServices* Get();
    // Installs the services (null removes them); returns the ones installed before.
    static std::shared_ptr<ktFigureGalleryServices> Install(std::shared_ptr<ktFigureGalleryServices> services);
};

}  // namespace qb
