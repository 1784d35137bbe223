#pragma once

// Engine text helpers. Every engine text is a std::wstring; these functions clamp
// out-of-range indexes instead of failing, format short texts printf-style, build
// XML tags, and compare and convert texts by their UTF-16 code units (the unit of
// the engine's byte images and of every ordering of names).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qb {

// Each byte becomes one character of the same value (0x80-0xFF give U+0080-U+00FF,
// the Latin-1 reading). A null text gives the empty string.
std::wstring WideFromNarrow(const char* text);

// a followed by b.
std::wstring WideConcat(const std::wstring& a, const std::wstring& b);

// The characters from position n to the end; n below 0 counts as 0, n at or beyond
// the length gives the empty string.
std::wstring WideFrom(const std::wstring& text, int32_t n);

// The first n characters; n at or beyond the length gives the whole text, n of 0 or
// less the empty string.
std::wstring WideLeft(const std::wstring& text, int32_t n);

// Removes the last n characters; n beyond the length empties the text, n of 0 or
// less changes nothing.
void WideDropLast(std::wstring& text, int32_t n);

// The character at index: 0 for the empty text, the first character for an index
// below 0, the last for one at or beyond the length.
wchar_t WideCharAt(const std::wstring& text, int32_t index);

// Replaces the character at index; an index outside the text changes nothing.
void WideSetCharAt(std::wstring& text, int32_t index, wchar_t c);

// Index of the first occurrence of c, or -1.
int32_t WideFind(const std::wstring& text, wchar_t c);

// Reverses the order of the characters in place.
void WideReverse(std::wstring& text);

// Longest result of FormatWide, in characters.
inline constexpr int32_t kFormatWideLimit = 254;

// Formats printf-style into out. Output longer than kFormatWideLimit characters is
// cut to its first kFormatWideLimit characters; a conversion that fails (say, a
// narrow argument that is not valid multibyte text) gives the empty text, and so
// does output beyond 256K characters, which no caller produces.
void FormatWide(std::wstring& out, const wchar_t* format, ...);

// XML tag builders: "<name>", "</name>", "<name/>", and content enclosed in name.
std::wstring OpenTag(const std::wstring& name);
std::wstring CloseTag(const std::wstring& name);
std::wstring EmptyTag(const std::wstring& name);
std::wstring Element(const std::wstring& name, const std::wstring& content);
// The content-MathML function application: content inside <apply>.
std::wstring ApplyElement(const std::wstring& content);
// The same tags written onto the end of a text, for writers that build a whole tree's
// text in one buffer.
inline void AppendOpenTag(std::wstring& out, std::wstring_view name) {
    out.append(L"<").append(name).append(L">");
}
inline void AppendCloseTag(std::wstring& out, std::wstring_view name) {
    out.append(L"</").append(name).append(L">");
}

// head, the parts in order, then tail, built in the buffer of the longest part. A
// printer's text for a node is its operands' texts with a little around them; taking
// over the operand text that carries the deep branch keeps a chain of nested nodes
// from copying its whole text into a new string at every level.
std::wstring JoinAroundLargest(std::wstring_view head, std::vector<std::wstring> parts,
                               std::wstring_view separator, std::wstring_view tail);
// The content-MathML application of the operator element over the operands' content.
std::wstring ApplyOperator(const std::wstring& operatorElement, std::vector<std::wstring> operands);

// Text as XML character data or attribute value: & < > " ' as the predefined entity
// references, and every character XML cannot carry (control characters other than
// tab, line feed and carriage return, lone surrogates, U+FFFE, U+FFFF, values beyond
// U+10FFFF) as U+FFFD. Names read from documents go through it, so that a name is
// always data and never markup.
std::wstring EscapeXmlText(const std::wstring& text);
// An XML element name of the plain kind the program writes: an ASCII letter, then
// ASCII letters, digits, '-', '_' or '.'.
bool IsXmlName(const std::wstring& name);
// The content-MathML operator element of a name: "<name/>" when it is an XML name,
// otherwise a csymbol element holding the escaped name (an empty name included).
std::wstring OperatorElement(const std::wstring& name);

// Orders two texts by their UTF-16 code units (characters above U+FFFF taken as
// surrogate pairs): below zero when a sorts first, zero when equal, above zero when
// a sorts last.
int CompareUtf16(const std::wstring& a, const std::wstring& b);

// UTF-16 form of a text. Characters above U+FFFF become surrogate pairs; values that
// are not Unicode characters (beyond U+10FFFF) become U+FFFD.
std::u16string ToUtf16(const std::wstring& text);

// Text from UTF-16 units. Surrogate pairs are joined; a lone surrogate is kept as
// the character of its own value, so that any unit sequence reads back unchanged.
std::wstring FromUtf16(const char16_t* units, std::size_t count);
inline std::wstring FromUtf16(const std::u16string& units) {
    return FromUtf16(units.data(), units.size());
}

// Number of UTF-16 units of a text (its length in the byte images).
std::size_t Utf16Length(const std::wstring& text);

}  // namespace qb
