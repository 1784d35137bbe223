/*
 * Builds the encoded text in one pass, appending each character or its replacement in order.
 */
#include "doc/codec/url_encoding.h"

#include <wx/wxcrt.h>

namespace qb {

wxString UrlEncode(const wxString& text) {
    wxString encoded;
    // Room for three characters each, as in %2E; a longer escape, such as %263A, may make the
    // string grow.
    encoded.reserve(text.length() * 3);
    for (const wxUniChar c : text) {
        const wxUniChar::value_type code = c.GetValue();
        if (wxIsalnum(c) || code == '*' || code == '-' || code == '@' || code == '_') {
            encoded += c;
        } else if (code == ' ') {
            encoded += '+';
        } else if (code == '\n') {
            encoded += wxS("%0D%0A");
        } else {
            encoded += wxString::Format(wxS("%%%02X"), static_cast<unsigned>(code));
        }
    }
    return encoded;
}

}  // namespace qb
