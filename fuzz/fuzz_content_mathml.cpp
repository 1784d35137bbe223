// libFuzzer target: the content MathML reader on arbitrary bytes, read both as UTF-8
// (the clipboard's text) and as UTF-32 characters (text already in the engine). Any
// input must end in an answer, never a crash, hang or runaway allocation, and the
// reader must answer alike whether or not it may read the text without the XML
// library's DOM.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/expr/sym_expression.h"
#include "engine/notation/mathml/content_mathml_reader.h"
#include "engine/notation/mathml/mathml_text.h"
#include "engine/notation/mathml/named_entities.h"

namespace {

// The text read with the plain reader allowed and with the DOM layer alone: the same
// answer, the same message, the same value; the program stops otherwise.
void ReadAlikeThroughBothParsers(const std::wstring& text) {
    using namespace qb;
    SymExpression plain;
    SymExpression dom;
    std::wstring plainError;
    std::wstring domError;
    const bool plainRead = ParseContentMathML(plain, text, false, &plainError);
    const bool domRead =
        ParseContentMathML(dom, text, false, &domError, ContentMathMLParser::kDomOnly);
    const bool same = plainRead == domRead && plainError == domError &&
                      plain.IsEmpty() == dom.IsEmpty() &&
                      (plain.IsEmpty() || plain.ToText(15) == dom.ToText(15));
    if (!same) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qb;
    SymExpression result;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ParseContentMathMLUtf8(result, bytes, false);
    std::wstring decoded;
    if (DecodeMathMLUtf8(bytes, decoded, nullptr)) ReadAlikeThroughBothParsers(decoded);

    // The same bytes as wide characters: exercises surrogates and values beyond
    // Unicode, which UTF-8 decoding would refuse first.
    std::wstring wide(size / sizeof(wchar_t), L'\0');
    if (!wide.empty()) std::memcpy(wide.data(), data, wide.size() * sizeof(wchar_t));
    ReadAlikeThroughBothParsers(wide);
    std::wstring replaced = wide;
    ReplaceNamedEntities(replaced);
    return 0;
}
