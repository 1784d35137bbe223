#pragma once

// The user's own copy of the figure gallery. The program's folder is not writable for its
// users, so the gallery shipped there is copied into the user's data folder
// ($XDG_DATA_HOME/quillaby/FigureGallery.db) the first time a dialog needs it, and every
// dialog opens that copy. When the copy is damaged, the shipped gallery can be put back in
// its place; the damaged file is kept beside it under a name that says what it is.

#include <wx/string.h>

namespace qb {

// The file name of the gallery, shipped and copied alike.
inline constexpr const char* kGalleryFileName = "FigureGallery.db";

// The shipped gallery in the program's data folder (given with its separator).
wxString ShippedGalleryPath(const wxString& dataFolder);

// The user's copy of the shipped gallery, made from it when there is none yet. Empty when
// neither exists nor can be made.
wxString UserGalleryPath(const wxString& shippedGallery);

// What putting the shipped gallery back did.
struct ktGalleryRestore {
    bool restored = false;
    wxString keptAs;  // where the damaged copy now is (empty when it was not moved)
    wxString error;   // a sentence for the user when nothing was restored
};

// Copies the shipped gallery over the user's damaged copy. The damaged file, with the
// journal files SQLite may have left beside it, is first moved aside as
// "FigureGallery-damaged-<date>-<time>.db" in the same folder (a journal left in place
// would be played back into the fresh copy and damage it again). Either the fresh copy is
// in place afterwards, or the damaged one is where it was.
ktGalleryRestore RestoreUserGallery(const wxString& shippedGallery, const wxString& userCopy);

}  // namespace qb
