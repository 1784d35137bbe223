// libFuzzer target: the content MathML reader on arbitrary bytes, read both as UTF-8
// (the clipboard's text) and as UTF-32 characters (text already in the engine). Any
// input must end in an answer, never a crash, hang or runaway allocation.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/expr/sym_expression.h"
#include "engine/notation/mathml/content_mathml_reader.h"
#include "engine/notation/mathml/named_entities.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qb;
    SymExpression result;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ParseContentMathMLUtf8(result, bytes, false);

    // The same bytes as wide characters: exercises surrogates and values beyond
    // Unicode, which UTF-8 decoding would refuse first.
    std::wstring wide(size / sizeof(wchar_t), L'\0');
    if (!wide.empty()) std::memcpy(wide.data(), data, wide.size() * sizeof(wchar_t));
    SymExpression other;
    ParseContentMathML(other, wide, false);
    std::wstring replaced = wide;
    ReplaceNamedEntities(replaced);
    return 0;
}
