#pragma once

// Strict UTF-8 decoding for MathML that arrives as bytes (the clipboard's text flavour,
// files of other programs). Anything that is not well-formed UTF-8 is refused rather
// than repaired: truncated or stray continuation bytes, overlong forms, encoded
// surrogates and values beyond U+10FFFF.

#include <string>
#include <string_view>

namespace qb {

// The text of the bytes; false (text untouched) when they are not well-formed UTF-8.
bool DecodeUtf8Strict(std::string_view bytes, std::wstring& text);

}  // namespace qb
