#pragma once

// Gallery figures are named by whoever stored them, locally or on the maker's service, and
// their names become the names of documents (and of the files a later Save writes). A
// name is therefore reduced to a plain file name before it is used as one.

#include <wx/string.h>

namespace qb {

// The figure's name as a plain file name with the extension appended: separators,
// control characters and the characters file systems refuse become "_", leading and
// trailing dots and blanks go, and the name keeps at most 100 characters. A name with
// nothing left becomes "Figure".
wxString FigureFileName(const wxString& figureName, const wxString& extension);

}  // namespace qb
