#pragma once

// Names of variables as they enter other systems' source text. A name is data typed by
// the user: whatever characters it holds, the printed name must read back as one
// identifier of the target and never as code (a quote, a comment opener, a line
// break). Characters the target's identifiers cannot hold are spelled out in a form
// that keeps distinct names distinct.

#include <string>

#include "engine/expr/printers/system_printers.h"

namespace qb {

// The flat name text of a variable made safe for the target:
// - Java (also read by C): letters, digits, '_' and '$' stay; any other character
//   becomes "_u" and four hex digits; a leading digit gets '_' in front.
// - Mathematica: letters, digits and '$' stay; any other character becomes '$', four
//   hex digits and '$'; a leading digit gets '$' in front.
// - Maxima: letters, digits, '_' and '%' stay; other printable characters get the
//   backslash Maxima escapes identifier characters with; control characters become
//   "_u" and four hex digits.
// - Maple and MuPAD: a name holding other characters is quoted with backquotes, a
//   backquote or backslash inside escaped with a backslash; a name already quoted by
//   the MuPAD spelling of Greek letters is kept.
// - Derive and TI-Nspire: as Java, without '$'.
// Letters include every character from U+00A0 on except punctuation, operators, symbols
// and spaces (the primes ′ ″ among them, so x′ is spelled out like x'; Greek and other
// scripts' letters stay as they are).
std::wstring CodeName(PrintTarget target, const std::wstring& text);

}  // namespace qb
