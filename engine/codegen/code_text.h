#pragma once

// Captions and other user texts placed into generated source. A caption is data: it
// goes into a comment or a string literal of the target language with every character
// that could end the comment or the literal, start a new line of code or form an
// escape the language reads early (Java's \u sequences, C's trigraphs) neutralised.

#include <cstdint>
#include <string>

namespace qb {

enum class CodeLanguage : int32_t {
    kC,
    kJava,
    kMathematica,
    kMaple,
    kMupad,
    kDerive,
    kMaxima,
    kNSpire,
};

// A one-line comment holding the text, without a line end: "/* ... */" for C, Java,
// MuPAD and Maxima, "(* ... *)" for Mathematica, "# ..." for Maple, the copyright sign
// comment of TI-Nspire. Derive has no comment syntax: empty. Line breaks and other
// control characters become blanks.
std::wstring CodeComment(CodeLanguage language, const std::wstring& text);

// A string literal with its quotes that reads back as exactly the text.
std::wstring CodeStringLiteral(CodeLanguage language, const std::wstring& text);

}  // namespace qb
