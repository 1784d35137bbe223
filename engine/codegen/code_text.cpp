#include "engine/codegen/code_text.h"

#include <cstdio>

namespace qb {

namespace {

bool IsLineBreakOrControl(wchar_t c) {
    return c < 0x20 || c == 0x7F || c == 0x85 || c == 0x2028 || c == 0x2029;
}

std::wstring Formatted(const wchar_t* format, unsigned value) {
    wchar_t buffer[16];
    std::swprintf(buffer, 16, format, value);
    return buffer;
}

// Replaces every occurrence of from (two characters) by its characters with a blank
// between, so that the pair never forms.
std::wstring BreakPairs(std::wstring text, const wchar_t* pair) {
    for (size_t at = text.find(pair); at != std::wstring::npos; at = text.find(pair, at + 2)) {
        text.insert(at + 1, L" ");
    }
    return text;
}

std::wstring Blanked(const std::wstring& text) {
    std::wstring out;
    for (const wchar_t c : text) out += IsLineBreakOrControl(c) ? L' ' : c;
    return out;
}

// The UTF-8 bytes of one UTF-16 unit (surrogates are passed as their own units).
std::wstring Utf8OctalEscapes(wchar_t c) {
    const unsigned u = static_cast<unsigned>(c) & 0xFFFFu;
    unsigned bytes[3];
    int n = 0;
    if (u < 0x800) {
        bytes[n++] = 0xC0 | (u >> 6);
        bytes[n++] = 0x80 | (u & 0x3F);
    } else {
        bytes[n++] = 0xE0 | (u >> 12);
        bytes[n++] = 0x80 | ((u >> 6) & 0x3F);
        bytes[n++] = 0x80 | (u & 0x3F);
    }
    std::wstring out;
    for (int i = 0; i < n; ++i) out += Formatted(L"\\%03o", bytes[i]);
    return out;
}

}  // namespace

std::wstring CodeComment(CodeLanguage language, const std::wstring& text) {
    std::wstring body = Blanked(text);
    switch (language) {
        case CodeLanguage::kC:
        case CodeLanguage::kJava: {
            // Java reads \u escapes before comments end; C splices lines at a
            // backslash and reads ??/ as one. Doubled backslashes start neither.
            std::wstring safe;
            for (const wchar_t c : body) {
                safe += c;
                if (c == L'\\') safe += L'\\';
            }
            safe = BreakPairs(BreakPairs(BreakPairs(safe, L"*/"), L"/*"), L"??");
            return L"/* " + safe + L" */";
        }
        case CodeLanguage::kMupad:
        case CodeLanguage::kMaxima:
            // Maxima's comments nest: neither opener nor closer may form.
            return L"/* " + BreakPairs(BreakPairs(body, L"*/"), L"/*") + L" */";
        case CodeLanguage::kMathematica:
            return L"(* " + BreakPairs(BreakPairs(body, L"*)"), L"(*") + L" *)";
        case CodeLanguage::kMaple:
            return L"# " + body;
        case CodeLanguage::kNSpire:
            return L"\u00A9 " + body;
        case CodeLanguage::kDerive:
            return std::wstring();
    }
    return std::wstring();
}

std::wstring CodeStringLiteral(CodeLanguage language, const std::wstring& text) {
    std::wstring out = L"\"";
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c == L'"' || c == L'\\') {
            out += L'\\';
            out += c;
            continue;
        }
        switch (language) {
            case CodeLanguage::kC:
                if (c < 0x20 || c == 0x7F) {
                    out += Formatted(L"\\%03o", static_cast<unsigned>(c));
                } else if (c >= 0x80) {
                    out += Utf8OctalEscapes(c);
                } else if (c == L'?' && i + 1 < text.size() && text[i + 1] == L'?') {
                    out += L"?\\";  // no trigraph: ?\?
                } else {
                    out += c;
                }
                break;
            case CodeLanguage::kJava:
                // Octal for controls: a \u escape of a line break would end the line
                // before the literal does.
                if (c < 0x20 || c == 0x7F) {
                    out += Formatted(L"\\%03o", static_cast<unsigned>(c));
                } else if (c >= 0x80) {
                    out += Formatted(L"\\u%04x", static_cast<unsigned>(c) & 0xFFFFu);
                } else {
                    out += c;
                }
                break;
            case CodeLanguage::kMathematica:
                if (c == L'\n') {
                    out += L"\\n";
                } else if (c == L'\r') {
                    out += L"\\r";
                } else if (c == L'\t') {
                    out += L"\\t";
                } else if (c < 0x20 || c >= 0x7F) {
                    out += Formatted(L"\\:%04x", static_cast<unsigned>(c) & 0xFFFFu);
                } else {
                    out += c;
                }
                break;
            case CodeLanguage::kMaple:
            case CodeLanguage::kMupad:
                if (c == L'\n') {
                    out += L"\\n";
                } else if (c == L'\r') {
                    out += L"\\r";
                } else if (IsLineBreakOrControl(c)) {
                    out += L' ';
                } else {
                    out += c;
                }
                break;
            default:
                // Maxima, Derive and TI-Nspire have no escapes for line breaks: blanks.
                out += IsLineBreakOrControl(c) ? L' ' : c;
                break;
        }
    }
    return out + L"\"";
}

}  // namespace qb
