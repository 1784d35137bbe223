// Fuzz target of the expression parser: everything a user types and every expression
// a document stores goes through it, so any text must give an expression or one of
// the language's failures (codes 5, 13, 16 with an error node of that code), never a
// crash, a hang or a leak. Exceptions of the expression layer (AlgebraException) may
// pass out of a parse; nothing else may.
//
// The bytes are read as UTF-8 (a byte that starts no valid sequence stands for the
// character of its value), so the Greek letters and the special signs of the language
// are reachable. An accepted value is printed in the engine's own syntax. (The
// simplification of parsed values is left out: exact powers such as 8^48288 make it
// slow, which is the simplifier's business, not the parser's.)

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/expr/algebra_exception.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/notation/parser/algebra_parser.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_algebra_parser: %s\n", what);
    std::abort();
}

std::wstring DecodeUtf8(const uint8_t* data, size_t size) {
    std::wstring text;
    text.reserve(size);
    size_t i = 0;
    while (i < size) {
        const uint8_t b = data[i];
        const int extra = b >= 0xF0 && b < 0xF5 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 ? 1 : 0;
        if (b < 0x80 || extra == 0) {
            text.push_back(static_cast<wchar_t>(b));
            ++i;
            continue;
        }
        uint32_t c = b & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + static_cast<size_t>(k) >= size || (data[i + k] & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            c = (c << 6) | (data[i + k] & 0x3F);
        }
        if (!valid) {
            text.push_back(static_cast<wchar_t>(b));
            ++i;
            continue;
        }
        text.push_back(static_cast<wchar_t>(c));
        i += static_cast<size_t>(extra) + 1;
    }
    return text;
}

void Check(qb::AlgebraParser& parser, const std::wstring& text) {
    qb::SymExpression value;
    try {
        value = parser.Parse(text, false);
    } catch (const qb::AlgebraException&) {
        return;  // an algebra failure while a value is built passes on
    }
    if (value.IsEmpty()) Fail("a parse gave an empty holder");
    const int32_t code = parser.ErrorCode();
    if (code != 0) {
        if (code != 5 && code != 13 && code != 16) Fail("a failure with an unknown code");
        const qb::SymScalar error = value.AsScalar();
        const auto* node = error.As<qb::RVError>();
        if (node == nullptr || node->Code() != code) Fail("a failure without its error node");
        if (parser.ErrorMessage().empty()) Fail("a failure without a message");
        return;
    }
    (void)value.ToText(15);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::wstring text = DecodeUtf8(data, size);
    qb::AlgebraParser parser(true);
    Check(parser, text);
    qb::AlgebraParser builtInsOnly(false);
    Check(builtInsOnly, text);
    return 0;
}
