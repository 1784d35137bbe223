#pragma once

// The 252 character entity references of HTML 4.01: the 96 of ISO 8859-1 (U+00A0 to
// U+00FF), the 124 symbols and Greek letters, and the 32 special characters (among them
// the markup characters quot, amp, lt and gt). MathML leaves the program with every
// character above the ASCII range that has such an entity written as the entity, and
// the MathML reader turns the entities back into characters.
//
// The table is a constant built at compile time: lookups need no initialisation and
// are safe from any thread.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace qb {

struct HtmlEntity {
    char32_t codePoint;
    std::wstring_view name;  // without "&" and ";"
};

inline constexpr std::size_t kHtmlEntityCount = 252;

// Every entity, in increasing code point order.
std::span<const HtmlEntity, kHtmlEntityCount> HtmlEntities() noexcept;

// The entity name of a character ("pi" for U+03C0), or the empty view when HTML 4.01
// has no entity for it.
std::wstring_view HtmlEntityName(char32_t codePoint) noexcept;

// The character an entity name stands for (case matters: "Pi" is U+03A0, "pi"
// U+03C0), or 0 when there is no such entity.
char32_t HtmlEntityCodePoint(std::wstring_view name) noexcept;

// The entity reference "&" name ";" of a character, or the empty text when it has none.
std::wstring HtmlEntityText(char32_t codePoint);

}  // namespace qb
