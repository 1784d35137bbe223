/*
 * Gates MathML input by length first, then either strips layout characters and resolves named
 * references, or decodes UTF-8 bytes.
 */
#include "engine/notation/mathml/mathml_text.h"

#include "engine/notation/mathml/named_entities.h"
#include "engine/notation/mathml/utf8_text.h"
#include "engine/notation/mathml/xml_dom.h"

namespace qb {

namespace {

// True means refused; a length equal to the limit still passes.
bool TooLong(std::size_t length, std::wstring* errorText) {
    if (length <= ktXMLDOM::kMaxTextLength) return false;
    if (errorText != nullptr) *errorText = L"The text is too long to be read as MathML.";
    return true;
}

}  // namespace

bool PrepareMathMLText(const std::wstring& text, std::wstring& prepared, std::wstring* errorText) {
    if (TooLong(text.size(), errorText)) return false;
    prepared = text;
    std::erase_if(prepared,
                  [](wchar_t c) { return c == L'\t' || c == L'\n' || c == L'\r' || c == L'\f'; });
    // Runs after the erasure, so a reference broken by a line feed, "&al" then "pha;", is whole
    // again and gets replaced.
    ReplaceNamedEntities(prepared);
    return true;
}

// The limit counts bytes here, so non-ASCII text reaches it with fewer characters.
bool DecodeMathMLUtf8(std::string_view bytes, std::wstring& text, std::wstring* errorText) {
    // Checked on the bytes: every character takes at least one.
    if (TooLong(bytes.size(), errorText)) return false;
    if (!DecodeUtf8Strict(bytes, text)) {
        if (errorText != nullptr) *errorText = L"The text is not well-formed UTF-8.";
        return false;
    }
    return true;
}

}  // namespace qb
