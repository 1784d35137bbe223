#include "engine/notation/mathml/named_entities.h"

#include <algorithm>
#include <string_view>

#include "engine/expr/printers/html_entities.h"

namespace qb {

namespace {

// Longest entity name of HTML 4.01 ("thetasym", "epsilon", ...) has 8 letters.
constexpr std::size_t kLongestName = 8;

// The character of an entity name without "&" and ";", 0 when it is not replaced. XML's
// own five are left to the parser: it reads them everywhere a reference may stand, and
// their characters written out would end a tag or an attribute value ("&quot;" inside a
// value quoted with '"').
char16_t ReplacedChar(std::wstring_view name) {
    if (name == L"amp" || name == L"lt" || name == L"gt" || name == L"quot" || name == L"apos") {
        return 0;
    }
    // Every HTML 4.01 entity lies in the Basic Multilingual Plane.
    return static_cast<char16_t>(HtmlEntityCodePoint(name));
}

// Where the markup that holds literal text (character data sections, comments,
// processing instructions) opened at `at` ends, just after its closing delimiter; npos
// when no such markup starts there. An unclosed one runs to the end of the text.
std::size_t EndOfLiteralMarkup(const std::wstring& text, std::size_t at) {
    struct Literal {
        std::wstring_view open;
        std::wstring_view close;
    };
    static constexpr Literal kLiterals[] = {
        {L"<![CDATA[", L"]]>"}, {L"<!--", L"-->"}, {L"<?", L"?>"}};
    // Every one opens with "<!" or "<?"; the tags of elements, most of a text's markup,
    // are passed over at their second character.
    if (at + 1 >= text.size() || (text[at + 1] != L'!' && text[at + 1] != L'?')) {
        return std::wstring::npos;
    }
    for (const Literal& literal : kLiterals) {
        if (std::wstring_view(text).substr(at, literal.open.size()) != literal.open) continue;
        const std::size_t close = text.find(literal.close, at + literal.open.size());
        return close == std::wstring::npos ? text.size() : close + literal.close.size();
    }
    return std::wstring::npos;
}

}  // namespace

// One pass over the text: no replaced character is "&", ";" or "<", so replacing one
// reference never makes another nor opens markup, and the result equals replacing the
// names one by one. The text of character data sections, comments and processing
// instructions is literal: a reference there is not one, and stays as written.
// The characters are walked one by one: a stored value's markup has a '<' every few
// characters, and a search from each to the next costs more than the walk.
void ReplaceNamedEntities(std::wstring& text) {
    if (text.find(L'&') == std::wstring::npos) return;
    std::wstring out;
    std::size_t copied = 0;
    const std::size_t size = text.size();
    std::size_t at = 0;
    while (at < size) {
        const wchar_t c = text[at];
        if (c == L'<') {
            const std::size_t end = EndOfLiteralMarkup(text, at);
            at = end == std::wstring::npos ? at + 1 : end;
            continue;
        }
        if (c != L'&') {
            ++at;
            continue;
        }
        const std::size_t limit = std::min(size, at + kLongestName + 2);
        std::size_t end = at + 1;
        while (end < limit && text[end] != L';' && text[end] != L'&') ++end;
        if (end < limit && text[end] == L';') {
            const std::wstring_view name(text.data() + at + 1, end - at - 1);
            if (const char16_t replaced = ReplacedChar(name); replaced != 0) {
                if (out.empty()) out.reserve(size);
                out.append(text, copied, at - copied);
                out.push_back(static_cast<wchar_t>(replaced));
                copied = end + 1;
            }
        }
        ++at;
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
