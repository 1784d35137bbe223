#pragma once

// The form encoding of request bodies sent to the figure services: letters and digits
// stay, so do "*", "-", "@" and "_"; a space becomes "+", a line feed "%0D%0A", and every
// other character "%" and its code in upper-case hexadecimal, at least two digits.

#include <wx/string.h>

namespace qb {

wxString UrlEncode(const wxString& text);

}  // namespace qb
