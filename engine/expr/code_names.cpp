#include "engine/expr/code_names.h"

#include <cstdio>

namespace qb {

namespace {

bool IsAsciiLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool IsWideLetter(wchar_t c) { return c >= 0xA0 && c != 0x2028 && c != 0x2029; }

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
