#include "engine/expr/code_names.h"

#include <cstdint>
#include <cstdio>

namespace qb {

namespace {

bool IsAsciiLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
// Characters from U+00A0 on that no target reads as part of a name: the punctuation,
// operators and symbols (among them the primes U+2032 to U+2037, which Mathematica
// reads as a derivative), spaces, and the specials.
bool IsWidePunctuationOrSymbol(wchar_t c) {
    const auto u = static_cast<uint32_t>(c);
    if (u >= 0xA0 && u <= 0xBF) return u != 0xAA && u != 0xB5 && u != 0xBA;  // ª µ º
    return u == 0xD7 || u == 0xF7 || (u >= 0x2000 && u <= 0x206F) ||         // general punctuation
           (u >= 0x2190 && u <= 0x2BFF) ||  // arrows, operators, technical, shapes, symbols
           (u >= 0x2E00 && u <= 0x2E7F) ||  // supplemental punctuation
           (u >= 0x3000 && u <= 0x3003) || (u >= 0x3008 && u <= 0x3011) ||
           (u >= 0x3014 && u <= 0x301F) ||  // CJK spaces, marks and brackets
           (u >= 0xFE10 && u <= 0xFE1F) || (u >= 0xFE30 && u <= 0xFE6F) ||  // forms
           u == 0xFEFF ||                                                   // zero-width
           (u >= 0xFF00 && u <= 0xFF0F) || (u >= 0xFF1A && u <= 0xFF20) ||
           (u >= 0xFF3B && u <= 0xFF40) || (u >= 0xFF5B && u <= 0xFF65) ||  // fullwidth
           u >= 0xFFF0;  // specials and non-characters
}

bool IsWideLetter(wchar_t c) { return c >= 0xA0 && !IsWidePunctuationOrSymbol(c); }

bool IsIdentifierChar(PrintTarget target, wchar_t c) {
    if (IsAsciiLetter(c) || IsDigit(c) || IsWideLetter(c)) return true;
    switch (target) {
        case PrintTarget::kJava:
            return c == L'_' || c == L'$';
        case PrintTarget::kMathematica:
            return c == L'$';
        case PrintTarget::kMaxima:
            return c == L'_' || c == L'%';
        default:
            return c == L'_';
    }
}

std::wstring Hex4(wchar_t c) {
    wchar_t buffer[8];
    std::swprintf(buffer, 8, L"%04X", static_cast<unsigned>(c) & 0xFFFFu);
    return buffer;
}

std::wstring Backquoted(const std::wstring& text) {
    std::wstring out = L"`";
    for (const wchar_t c : text) {
        if (c == L'`' || c == L'\\') out += L'\\';
        if (c < 0x20 || c == 0x7F) {
            out += L"\\u" + Hex4(c);  // no raw control character inside the quotes
            continue;
        }
        out += c;
    }
    return out + L"`";
}

}  // namespace

std::wstring CodeName(PrintTarget target, const std::wstring& text) {
    bool plain = !text.empty();
    for (const wchar_t c : text) plain = plain && IsIdentifierChar(target, c);
    const bool leadingDigit = !text.empty() && IsDigit(text[0]);
    if (plain && !leadingDigit) return text;

    switch (target) {
        case PrintTarget::kMaple:
            return Backquoted(text);
        case PrintTarget::kMupad:
            if (text.size() >= 2 && text.front() == L'`' && text.back() == L'`') return text;
            return Backquoted(text);
        default:
            break;
    }
    std::wstring out;
    if (text.empty()) return target == PrintTarget::kMathematica ? L"$" : L"_";
    if (leadingDigit) out += target == PrintTarget::kMathematica ? L"$" : L"_";
    if (target == PrintTarget::kMaxima && leadingDigit) out = L"\\";
    for (const wchar_t c : text) {
        if (IsIdentifierChar(target, c)) {
            out += c;
        } else if (target == PrintTarget::kMathematica) {
            out += L"$" + Hex4(c) + L"$";
        } else if (target == PrintTarget::kMaxima && c >= 0x20 && c != 0x7F) {
            out += L'\\';
            out += c;
        } else {
            out += L"_u" + Hex4(c);
        }
    }
    return out;
}

}  // namespace qb
