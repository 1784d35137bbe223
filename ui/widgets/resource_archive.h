#pragma once

// The resource archive: the zip file "res.zip" beside the program that holds the
// window layouts (XRC files at its top level) and the pictures and cursors they
// and the views use (paths inside the archive, e.g. "images/draw_point.png",
// "cursors/pen.png"). Everything is read through the toolkit's virtual file
// system, so a layout names its pictures by their path inside the archive.
//
// Typical use at start-up:
//     wxString error = OpenResourceArchive(DefaultResourceArchivePath());
//     if (!error.empty()) { wxMessageBox(error, _("Resource error")); return false; }
// and later, anywhere:
//     wxBitmap icon = LoadResourceBitmap("images/draw_point.png");
//     wxCursor pen = LoadResourceCursor("cursors/pen.png", 2, 29);
//
// GUI thread only.

#include <wx/bitmap.h>
#include <wx/cursor.h>
#include <wx/image.h>
#include <wx/string.h>

namespace qb {

// "res.zip" in the folder of the running program.
wxString DefaultResourceArchivePath();

// Checks the archive (it exists, is a readable zip archive whose every entry reads
// back intact, and holds at least one layout), then loads every layout in it into
// the program's resource object (`wxXmlResourceEx::Get`), replacing the layouts of
// an archive opened before. Answers an empty text on success, otherwise a message
// for the user that names the archive and says what is wrong; nothing is loaded
// then. Installs the toolkit's archive file-system handler and image handlers.
wxString OpenResourceArchive(const wxString& path);
// Unloads the layouts of the open archive, if any.
void CloseResourceArchive();
// The path of the open archive; empty when none is open.
wxString OpenResourceArchivePath();

// The file-system location of `entry` inside the open archive (empty when none is
// open): what the toolkit's file system and image loaders accept.
wxString ResourceLocation(const wxString& entry);
// The picture stored as `entry`; invalid when it is missing or not a picture.
wxImage LoadResourceImage(const wxString& entry);
wxBitmap LoadResourceBitmap(const wxString& entry);
// A cursor from the picture `entry` with its hot spot at (hotX, hotY) pixels from
// the picture's top left; the standard arrow when the picture is missing.
wxCursor LoadResourceCursor(const wxString& entry, int hotX, int hotY);

}  // namespace qb
