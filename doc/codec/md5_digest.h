#pragma once

// MD5 digests (RFC 1321, computed by OpenSSL) of files and streams, as 32
// lower-case hexadecimal digits: the check of a downloaded update.

#include <wx/string.h>

class wxInputStream;

namespace qb {

// Reads the stream to its end in blocks of 102400 bytes. Empty when the stream is
// not readable at the start or a read fails before the end.
wxString MD5OfStream(wxInputStream& stream);

// The digest of a file's bytes; empty when the file cannot be opened.
wxString FileMD5(const wxString& path);

}  // namespace qb
