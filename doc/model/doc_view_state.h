#pragma once

// A view that keeps its own state in the document text: a draw view's origin, scale,
// grid and zoom travel with files and undo snapshots, written after everything of the
// document and read back once the items are in. The document layer knows views only
// through this interface; the views register themselves with their document.

#include <cstddef>

#include <wx/string.h>

namespace qb {

class wxXmlOutputStream;

class ktDocViewState {
  public:
    virtual ~ktDocViewState() = default;

    // Writes the view's own elements into the document text. The picture-data flag is
    // the one the document writer got (on for files). False when the view could not.
    virtual bool WriteViewState(wxXmlOutputStream& stream, bool pictureData) = 0;
    // Restores the view from a document text (UTF-16LE, as written); false when the
    // view cannot take it.
    virtual bool ReadViewState(const unsigned char* bytes, std::size_t count) = 0;

  protected:
    ktDocViewState() = default;
    ktDocViewState(const ktDocViewState&) = default;
    ktDocViewState& operator=(const ktDocViewState&) = default;
};

}  // namespace qb
