#pragma once

// Named character references of HTML in MathML text. MathML from the clipboard, from
// documents and from other programs often writes "&alpha;" or "&int;", which a plain
// XML parser rejects because no document type declares them (and the readers refuse
// document type declarations). Before MathML text goes to the parser the readers
// replace every HTML 4.01 reference by its character; XML's own five ("&amp;", "&lt;",
// "&gt;", "&quot;", "&apos;") are left for the parser, which knows them and reads them
// in attribute values too.
//
// The table is the engine's HTML 4.01 entity table (engine/expr/printers/html_entities.h), a
// compile-time constant: nothing to fill and safe from any thread.

#include <string>

namespace qb {

// Replaces, in place, every named reference of the table ("&nbsp;" and the rest,
// case-sensitive) by its character, in element content and attribute values alike (no
// replaced character can end either). Character data sections, comments and processing
// instructions hold literal text and are left as written; unknown names stay.
void ReplaceNamedEntities(std::wstring& text);

// The character of a reference written with its ampersand and semicolon ("&sum;" gives
// U+2211); 0 for a text outside the table and for XML's own five.
char16_t EntityChar(const std::wstring& reference);

}  // namespace qb
