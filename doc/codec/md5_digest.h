#pragma once

// MD5 digests (RFC 1321, computed by OpenSSL) of files, streams and texts, as 32
// lower-case hexadecimal digits: the hash codes of gallery figures and file checks.

#include <wx/string.h>

class wxInputStream;

namespace qb {

// Reads the stream to its end in blocks of 102400 bytes. Empty when the stream is
// not readable at the start, holds no bytes at all, or a read fails before the end.
wxString MD5OfStream(wxInputStream& stream);

// The digest of a file's bytes; empty when the file cannot be opened or is empty.
wxString FileMD5(const wxString& path);

// The digest of the text's bytes in the system's multibyte encoding (UTF-8 here; for
// ASCII text its ASCII bytes): the hash codes that name figures in the gallery.
wxString MD5DigestText(const wxString& text);

}  // namespace qb
