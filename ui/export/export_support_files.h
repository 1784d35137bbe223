#pragma once

// The files the page and applet exports copy from the program's data: the form icons of
// a web page ("html/<icon>") and the Java support sources appended to an applet
// ("java/Utility.j", "java/RealCanv.j"). They live in the folder "export" of the data
// folder ($QB_DATA_DIR, else the program's folder), never in the working folder, which a
// script may change. Every export file is written whole beside its target and then put
// in its place, so a failed export leaves what was there.

#include <string>

#include <wx/image.h>
#include <wx/string.h>

namespace qb::export_files {

// The folder of the support files, with a trailing separator.
wxString GetSupportFolder();
// Points the exports at another folder (tests); an empty text goes back to the default.
void SetSupportFolder(const wxString& folder);

// The bytes of the support file at the path below the support folder. False with the
// error naming the missing or unreadable file.
bool ReadSupportFile(const wxString& relativePath, std::string& bytes, wxString& error);

// Writes the bytes as the file's new content: complete beside the target, then in its
// place. False with the error naming the file and the cause.
bool WriteFileAtomically(const wxString& path, const std::string& bytes, wxString& error);
// The same for a PNG picture.
bool WritePngAtomically(const wxString& path, const wxImage& image, wxString& error);

// Creates the folder with its missing parents; false with the error naming it.
bool MakeFolder(const wxString& folder, wxString& error);

// "The file could not be written" style sentences, shared by the exports.
wxString MissingSupportFileError(const wxString& path);

}  // namespace qb::export_files
