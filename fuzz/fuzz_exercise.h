#pragma once

// What the fuzz targets do with every value they obtain: print it in every syntax,
// check that its content MathML is well-formed XML (parsed by expat), evaluate,
// compare and simplify it, and check that none of that changed it (printing never
// simplifies or touches cached values, so the image written before and after is
// the same). The engine may refuse any step with AlgebraException (a limit, a tree
// too deep for the stack); anything else, a crash, a hang or a broken invariant is a
// finding.
//
// Texts are held to a limit (text_limit.h; the program has none): an input of a hundred
// bytes can share its way to a text of millions of characters, which costs seconds to
// write and parse without saying more about the printers than its first million
// characters do.

#include <expat.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/algebra/inverse_trig_lookup.h"
#include "engine/expr/algebra_exception.h"
#include "engine/expr/canonical_comparison.h"
#include "engine/expr/streams/hb_buf_object.h"
#include "engine/expr/streams/hb_write_file.h"
#include "engine/expr/printers/html_entities.h"
#include "engine/expr/stack_depth.h"
#include "engine/expr/sym_expression.h"
#include "engine/expr/sym_scalar.h"
#include "engine/expr/sym_scalar_comparison.h"
#include "engine/expr/text_limit.h"
#include "engine/numeric/byte_stream.h"

namespace qb::fuzz {

[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "fuzz finding: %s\n", what);
    std::abort();
}

// The nodes alive before an input, counted after the tables the thread keeps for its
// lifetime are built: the input must leave behind exactly these.
inline int64_t LiveNodesBeforeInput() {
    ACosTable();
    ASinTable();
    ATanTable();
    return RValue::LiveNodeCount();
}

inline bool SameBytes(const HBBufObject& a, const HBBufObject& b) {
    const auto x = a.Bytes();
    const auto y = b.Bytes();
    return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin());
}

// UTF-8 of engine text (32-bit wchar_t). Values that are not characters are written
// as they are, so that expat sees what the engine wrote.
inline std::string Utf8(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    for (const wchar_t w : text) {
        const auto c = static_cast<uint32_t>(w);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | ((c >> 18) & 0x07));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The entity declarations of the HTML 4.01 names the engine writes (&pi;, &infin;,
// the escaped non-ASCII characters), as the MathML document type declares them.
inline const std::string& EntityDeclarations() {
    static const std::string declarations = [] {
        std::string text = "<!DOCTYPE math [";
        for (const HtmlEntity& entity : HtmlEntities()) {
            text += "<!ENTITY " + Utf8(std::wstring(entity.name)) + " \"&#" +
                    std::to_string(static_cast<uint32_t>(entity.codePoint)) + ";\">";
        }
        return text + "]>";
    }();
    return declarations;
}

// Content MathML of one expression, inside a root element, parsed by expat.
inline void CheckWellFormed(const std::wstring& content) {
    const std::string document = EntityDeclarations() + "<math>" + Utf8(content) + "</math>";
    XML_Parser parser = XML_ParserCreate("UTF-8");
    if (parser == nullptr) return;
    const XML_Status status =
        XML_Parse(parser, document.data(), static_cast<int>(document.size()), XML_TRUE);
    const XML_Error error = XML_GetErrorCode(parser);
    XML_ParserFree(parser);
    if (status != XML_STATUS_OK) {
        std::fprintf(stderr, "expat: %s\n%s\n", XML_ErrorString(error), Utf8(content).c_str());
        Fail("content MathML is not well-formed XML");
    }
}

inline CountedRef<HBBufObject> ImageOrNull(const SymExpression& value) {
    try {
        return SymExpressionToMemory(value);
    } catch (const StreamFormatError&) {
        return CountedRef<HBBufObject>();  // deeper than an image may nest
    }
}

template <class Step>
void Refusable(Step&& step) {
    try {
        step();
    } catch (const AlgebraException&) {
    }
}

inline void PrintEverything(const SymExpressionObject& object) {
    Refusable([&] { object.ToText(15); });
    Refusable([&] { object.ToMathematica(); });
    Refusable([&] { object.ToMaple(); });
    Refusable([&] { object.ToMupad(); });
    Refusable([&] { object.ToDerive(); });
    Refusable([&] { object.ToMaxima(); });
    Refusable([&] { object.ToNSpire(); });
    Refusable([&] { CheckWellFormed(object.ToMathMLContent(15)); });
}

// Evaluation and simplification write cached values into the nodes they meet, so
// they run on a deep copy (fresh nodes throughout).
inline void ExerciseScalar(const SymScalar& original) {
    SymScalar x = original;
    try {
        x.DeepCopy();
    } catch (const AlgebraException&) {
        return;
    }
    Refusable([&] {
        SymScalar copy = x;
        copy.Reevaluate();
    });
    Refusable([&] {
        SymScalar copy = x;
        copy.DeepCopy();
        if (!AreCanonicallyEqual(x, copy)) Fail("a deep copy is not canonically equal");
        if (x.CompareTo(copy, TheCanonicalComparison()) != 0) Fail("comparison not reflexive");
    });
    Refusable([&] { x.NodeCount(); });
    // Simplification builds new nodes and leaves the expression it is given as it
    // was, so it runs on x itself: a structural copy would write an expression whose
    // operands are shared out as a tree, exponentially larger than x.
    Refusable([&] {
        const SymScalar simplified = x.MutableNode().Simplify();
        simplified.ToText();
        CheckWellFormed(simplified->ToMathMLContent(15));
    });
}

// Characters of the longest text an input may print.
inline constexpr std::size_t kTextLimit = std::size_t{1} << 20;

// Everything above on the value. Printing must leave its image as it was.
inline void Exercise(const SymExpression& value) {
    if (value.IsEmpty()) return;
    const TextLimitScope limit(kTextLimit);
    const CountedRef<HBBufObject> before = ImageOrNull(value);
    PrintEverything(*value.Object());
    if (value.IsScalar()) Refusable([&] { value.AsScalar()->ToJava(); });
    const CountedRef<HBBufObject> after = ImageOrNull(value);
    if (before && after && !SameBytes(*before, *after)) Fail("printing changed the value");
    if (value.IsScalar()) ExerciseScalar(value.AsScalar());
}

}  // namespace qb::fuzz
