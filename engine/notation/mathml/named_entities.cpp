#include "engine/notation/mathml/named_entities.h"

#include <algorithm>
#include <string_view>

#include "engine/expr/html_entities.h"

namespace qb {

namespace {

// Longest entity name of HTML 4.01 ("thetasym", "epsilon", ...) has 8 letters.
constexpr std::size_t kLongestName = 8;

// The character of an entity name without "&" and ";", 0 when it is not replaced.
char16_t ReplacedChar(std::wstring_view name) {
    if (name == L"amp" || name == L"lt" || name == L"gt") return 0;
    // Every HTML 4.01 entity lies in the Basic Multilingual Plane.
    return static_cast<char16_t>(HtmlEntityCodePoint(name));
}

}  // namespace

// One pass over the text: no replaced character is "&" or ";", so replacing one
// reference never makes another, and the result equals replacing the names one by one.
void ReplaceNamedEntities(std::wstring& text) {
    std::size_t ampersand = text.find(L'&');
    if (ampersand == std::wstring::npos) return;
    std::wstring out;
    out.reserve(text.size());
    std::size_t copied = 0;
    while (ampersand != std::wstring::npos) {
        const std::size_t limit = std::min(text.size(), ampersand + kLongestName + 2);
        std::size_t end = ampersand + 1;
        while (end < limit && text[end] != L';' && text[end] != L'&') ++end;
        if (end < limit && text[end] == L';') {
            const std::wstring_view name(text.data() + ampersand + 1, end - ampersand - 1);
            if (const char16_t c = ReplacedChar(name); c != 0) {
                out.append(text, copied, ampersand - copied);
                out.push_back(static_cast<wchar_t>(c));
                copied = end + 1;
            }
        }
        ampersand = text.find(L'&', ampersand + 1);
    }
    if (copied == 0) return;
    out.append(text, copied, std::wstring::npos);
    text = std::move(out);
}

char16_t EntityChar(const std::wstring& reference) {
    if (reference.size() < 3 || reference.front() != L'&' || reference.back() != L';') return 0;
    return ReplacedChar(std::wstring_view(reference).substr(1, reference.size() - 2));
}

}  // namespace qb
