#pragma once

// The stock pictures of the toolkit's own windows (the help window's tool bar above all)
// drawn in the program's style: ten of the toolkit's picture ids are answered from the
// resource archive; every other id goes on to the toolkit's own providers.

#include <wx/artprov.h>

namespace qb {

class ktArtProvider : public wxArtProvider {
public:
    // The archive entry of an id this provider answers; empty for any other id.
    static wxString ResourceOf(const wxArtID& id);

protected:
    // Client and size are not used: the pictures come in their one size.
    wxBitmap CreateBitmap(const wxArtID& id, const wxArtClient& client, const wxSize& size) override;
};

}  // namespace qb
