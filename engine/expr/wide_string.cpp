/*
 * Works on texts held as one wchar_t per character and turns to UTF-16 units only to compare,
 * convert or measure them. Index helpers clamp before they touch the string, since negative values
 * cast to size_t would become huge. The XML builders stack: tag functions make the pieces, Element
 * and ApplyOperator enclose content in them, and OperatorElement picks a tag or an escaped
 * csymbol. CodePoint and Utf16Reader hold the splitting rule that CompareUtf16 and ToUtf16 share,
 * and Utf16Length counts by the same CodePoint, so order, conversion and length agree.
 */
#include "engine/expr/wide_string.h"

#include <algorithm>
#include <cstdarg>
#include <cwchar>
#include <vector>

namespace qb {

// FromUtf16 joins a surrogate pair into a single wchar_t and Utf16Reader splits it again, which
// needs room for values up to 0x10FFFF.
static_assert(sizeof(wchar_t) >= 4, "characters above U+FFFF are kept whole in memory");

std::wstring WideFromNarrow(const char* text) {
    std::wstring result;
    if (text == nullptr) return result;
    for (const char* p = text; *p != '\0'; ++p) {
        // Through unsigned char: a plain char is signed here, and 0xE9 must become
        // U+00E9, not a sign-extended 0xFFE9.
        result.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*p)));
    }
    return result;
}

std::wstring WideConcat(const std::wstring& a, const std::wstring& b) {
    std::wstring result;
    result.reserve(a.size() + b.size());
    result.append(a).append(b);
    return result;
}

std::wstring WideFrom(const std::wstring& text, int32_t n) {
    if (n < 0) n = 0;
    // substr throws when the start lies past the end, so 5 on "abc" has to be caught here.
    if (static_cast<std::size_t>(n) >= text.size()) return std::wstring();
    return text.substr(static_cast<std::size_t>(n));
}

std::wstring WideLeft(const std::wstring& text, int32_t n) {
    // Without this test, -1 would be cast to a huge count and give the whole text instead of none.
    if (n <= 0) return std::wstring();
    return text.substr(0, static_cast<std::size_t>(n));
}

void WideDropLast(std::wstring& text, int32_t n) {
    if (n <= 0) return;
    // The minimum keeps the subtraction below from wrapping: dropping 5 from a text of 2 drops 2.
    const auto drop = std::min(static_cast<std::size_t>(n), text.size());
    text.resize(text.size() - drop);
}

wchar_t WideCharAt(const std::wstring& text, int32_t index) {
    if (text.empty()) return 0;
    if (index < 0) return text.front();
    if (static_cast<std::size_t>(index) >= text.size()) return text.back();
    return text[static_cast<std::size_t>(index)];
}

void WideSetCharAt(std::wstring& text, int32_t index, wchar_t c) {
    if (index < 0 || static_cast<std::size_t>(index) >= text.size()) return;
    text[static_cast<std::size_t>(index)] = c;
}

int32_t WideFind(const std::wstring& text, wchar_t c) {
    const auto pos = text.find(c);
    return pos == std::wstring::npos ? -1 : static_cast<int32_t>(pos);
}

void WideReverse(std::wstring& text) { std::reverse(text.begin(), text.end()); }

namespace {

// vswprintf into a buffer of `size` characters; answers the full length of the
// output, or -1 when it did not fit or a conversion failed.
int FormatInto(wchar_t* buffer, std::size_t size, const wchar_t* format, va_list args) {
    // vswprintf uses up the list it is given, and FormatWide may try again with the same
    // arguments, so each try reads a fresh copy.
    va_list copy;
    va_copy(copy, args);
    const int n = std::vswprintf(buffer, size, format, copy);
    va_end(copy);
    return n;
}

}  // namespace

void FormatWide(std::wstring& out, const wchar_t* format, ...) {
    out.clear();
    if (format == nullptr) return;
    va_list args;
    va_start(args, format);
    // The extra place is for the terminating null, so a text of exactly 254 characters fits at the
    // first try.
    constexpr std::size_t kBuffer = kFormatWideLimit + 1;
    wchar_t buffer[kBuffer];
    int n = FormatInto(buffer, kBuffer, format, args);
    if (n >= 0) {
        out.assign(buffer, static_cast<std::size_t>(n));
    } else {
        // vswprintf answers -1 both when the output is too long and when a
        // conversion fails, and the buffer's content is unspecified then. A larger
        // buffer tells the two apart; a long output keeps its first characters.
        std::vector<wchar_t> large;
        // The sizes tried are 4096, 32768 and 262144. A failed conversion fails at each of them,
        // so n stays negative and out stays empty.
        for (std::size_t size = 4096; size <= (std::size_t{1} << 18) && n < 0; size *= 8) {
            large.resize(size);
            n = FormatInto(large.data(), size, format, args);
        }
        if (n >= 0) {
            // An output of 302 characters fits the 4096 buffer and is cut to 254 here.
            out.assign(large.data(), std::min<std::size_t>(static_cast<std::size_t>(n),
                                                           kFormatWideLimit));
        }
    }
    va_end(args);
}

std::wstring OpenTag(const std::wstring& name) { return L"<" + name + L">"; }

std::wstring CloseTag(const std::wstring& name) { return L"</" + name + L">"; }

std::wstring EmptyTag(const std::wstring& name) { return L"<" + name + L"/>"; }

std::wstring Element(const std::wstring& name, const std::wstring& content) {
    std::wstring result;
    // The 5 counts the brackets and slash: two in "<>" and three in "</>".
    result.reserve(2 * name.size() + content.size() + 5);
    result.append(OpenTag(name)).append(content).append(CloseTag(name));
    return result;
}

std::wstring ApplyElement(const std::wstring& content) { return Element(L"apply", content); }

// The parts come by value so that the longest can be moved from. With head "(", parts "a", "bcd",
// "e", separator "," and tail ")", before becomes "(a,", the buffer of "bcd" becomes the result,
// before is inserted in front, and ",e" and ")" follow to give "(a,bcd,e)".
std::wstring JoinAroundLargest(std::wstring_view head, std::vector<std::wstring> parts,
                               std::wstring_view separator, std::wstring_view tail) {
    // With no parts, the size() - 1 below would wrap and parts[largest] would not exist.
    if (parts.empty()) return std::wstring(head).append(tail);
    std::size_t largest = 0;
    std::size_t total = head.size() + tail.size() + separator.size() * (parts.size() - 1);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        total += parts[i].size();
        // On equal lengths the earlier part stays the largest.
        if (parts[i].size() > parts[largest].size()) largest = i;
    }
    std::wstring before(head);
    for (std::size_t i = 0; i < largest; ++i) before.append(parts[i]).append(separator);
    std::wstring result = std::move(parts[largest]);
    // Reserving the full length first means the insert and the appends cause at most one
    // reallocation.
    result.reserve(total);
    result.insert(0, before);
    for (std::size_t i = largest + 1; i < parts.size(); ++i)
        result.append(separator).append(parts[i]);
    result.append(tail);
    return result;
}

std::wstring ApplyOperator(const std::wstring& operatorElement,
                           std::vector<std::wstring> operands) {
    // The operator element is part of the head, so it comes before the operands, and an empty
    // operand list still gives a well-formed apply element. The temporary head lives until the
    // call returns, so the view of it stays valid.
    return JoinAroundLargest(L"<apply>" + operatorElement, std::move(operands), L"", L"</apply>");
}

namespace {

bool IsXmlCharacter(char32_t c) {
    if (c < 0x20) return c == 0x09 || c == 0x0A || c == 0x0D;
    if (c >= 0xD800 && c <= 0xDFFF) return false;
    return c != 0xFFFE && c != 0xFFFF && c <= 0x10FFFF;
}

bool IsAsciiAlpha(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }

}  // namespace

std::wstring EscapeXmlText(const std::wstring& text) {
    std::wstring result;
    result.reserve(text.size());
    for (const wchar_t c : text) {
        switch (c) {
            case L'&':
                result += L"&amp;";
                break;
            case L'<':
                result += L"&lt;";
                break;
            case L'>':
                result += L"&gt;";
                break;
            case L'"':
                result += L"&quot;";
                break;
            case L'\'':
                result += L"&apos;";
                break;
            default:
                // The cast to an unsigned type turns a negative wchar_t into a value above
                // 0x10FFFF, which IsXmlCharacter refuses.
                result += IsXmlCharacter(static_cast<char32_t>(c)) ? c : wchar_t{0xFFFD};
        }
    }
    return result;
}

bool IsXmlName(const std::wstring& name) {
    // The first character has a stricter rule than the rest: "x2" is a name, "2x" is not.
    if (name.empty() || !IsAsciiAlpha(name.front())) return false;
    for (const wchar_t c : name) {
        const bool allowed =
            IsAsciiAlpha(c) || (c >= L'0' && c <= L'9') || c == L'-' || c == L'_' || c == L'.';
        if (!allowed) return false;
    }
    return true;
}

std::wstring OperatorElement(const std::wstring& name) {
    // Only a csymbol needs escaping, because IsXmlName admits no markup characters: "plus" gives
    // <plus/>, while "a<b" gives <csymbol>a&lt;b</csymbol>.
    return IsXmlName(name) ? EmptyTag(name) : Element(L"csymbol", EscapeXmlText(name));
}

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Wide strings can hold values that are no code point; replacing them here keeps the surrogate
// arithmetic in range and makes them count as one unit.
char32_t CodePoint(wchar_t c) {
    const auto v = static_cast<char32_t>(c);
    return v > 0x10FFFF ? kReplacement : v;
}

// Walks a text as UTF-16 units.
class Utf16Reader {
public:
    Utf16Reader(std::wstring::const_iterator begin, std::wstring::const_iterator end)
        : p_(begin), end_(end) {}
    explicit Utf16Reader(const std::wstring& text) : Utf16Reader(text.begin(), text.end()) {}

    bool AtEnd() const { return p_ == end_; }

    // Must not be called at the end, since it reads the current character first. A character above
    // U+FFFF takes two calls, and p_ moves only on the second, so AtEnd stays false between the
    // halves. For U+1D465, v is 0xD465: the first call gives 0xD800 + 0x35 = 0xD835, the second
    // 0xDC00 + 0x65 = 0xDC65.
    char16_t Next() {
        const char32_t c = CodePoint(*p_);
        if (c < 0x10000) {
            ++p_;
            return static_cast<char16_t>(c);
        }
        const char32_t v = c - 0x10000;
        if (!inTrail_) {
            inTrail_ = true;
            return static_cast<char16_t>(0xD800 + (v >> 10));
        }
        inTrail_ = false;
        ++p_;
        return static_cast<char16_t>(0xDC00 + (v & 0x3FF));
    }

private:
    std::wstring::const_iterator p_;
    std::wstring::const_iterator end_;
    bool inTrail_ = false;
};

}  // namespace

int CompareUtf16(const std::wstring& a, const std::wstring& b) {
    // Equal characters have equal unit sequences, so only the tails from the first
    // difference need the unit-by-unit walk.
    const auto mismatch = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    // Both readers start on a whole character, never between two halves of a pair.
    Utf16Reader ra(mismatch.first, a.end());
    Utf16Reader rb(mismatch.second, b.end());
    while (!ra.AtEnd() && !rb.AtEnd()) {
        const char16_t ua = ra.Next();
        const char16_t ub = rb.Next();
        // The first units can still be equal: U+1D465 and U+1D466 share 0xD835 and differ only at
        // 0xDC65 and 0xDC66. Different values can even give the same units throughout, as 0x110000
        // and U+FFFD do, and the walk then goes on to the next character.
        if (ua != ub) return ua < ub ? -1 : 1;
    }
    if (ra.AtEnd() && rb.AtEnd()) return 0;
    // One unit sequence is a prefix of the other here, and the shorter one sorts first.
    return ra.AtEnd() ? -1 : 1;
}

std::u16string ToUtf16(const std::wstring& text) {
    std::u16string result;
    // This is a lower bound; each surrogate pair adds one unit more.
    result.reserve(text.size());
    Utf16Reader reader(text);
    while (!reader.AtEnd()) result.push_back(reader.Next());
    return result;
}

std::wstring FromUtf16(const char16_t* units, std::size_t count) {
    std::wstring result;
    result.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const char16_t u = units[i];
        // The test of i + 1 against count comes before the reads of the next unit, so a high
        // surrogate at the very end is kept as a lone one.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            // The reverse of Utf16Reader::Next: 0xD835 0xDC65 gives 0x10000 + 0xD400 + 0x65 =
            // 0x1D465.
            const char32_t c = 0x10000 + ((char32_t{u} - 0xD800) << 10) +
                               (char32_t{units[i + 1]} - 0xDC00);
            result.push_back(static_cast<wchar_t>(c));
            // Skips the low half, which is already part of the character.
            ++i;
        } else {
            result.push_back(static_cast<wchar_t>(u));
        }
    }
    return result;
}

std::size_t Utf16Length(const std::wstring& text) {
    std::size_t n = 0;
    // Going through CodePoint keeps this equal to ToUtf16(text).size(), also for values beyond
    // U+10FFFF.
    for (wchar_t c : text) n += CodePoint(c) >= 0x10000 ? 2 : 1;
    return n;
}

}  // namespace qb
