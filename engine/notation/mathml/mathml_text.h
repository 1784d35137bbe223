#pragma once

// The text preparation both MathML readers share: the size limit, the removal of the
// layout characters of pretty-printed MathML, the named character references of HTML,
// and strict decoding of MathML held as UTF-8 bytes.

#include <string>
#include <string_view>

namespace qb {

// The text ready for the XML parser: tabs, line feeds, carriage returns and form feeds
// removed (pretty-printed MathML reads like compact MathML) and the named references
// replaced by their characters. False, with the reason in errorText when given, for a
// text beyond the DOM layer's length limit (refused before any copy is made).
bool PrepareMathMLText(const std::wstring& text, std::wstring& prepared, std::wstring* errorText);

// The text of UTF-8 bytes. False, with the reason in errorText when given, for bytes
// beyond the length limit or not well-formed UTF-8.
bool DecodeMathMLUtf8(std::string_view bytes, std::wstring& text, std::wstring* errorText);

}  // namespace qb
