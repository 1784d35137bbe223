#pragma once

// Numbers written into the sources of an exported applet. The engine's own number
// text (HBReal::ToString with 15 digits) spells infinities as words and exponents in
// the C form ("1e-20"); Java reads neither the words nor whole numbers beyond 32 bits
// as int literals, and Mathematica reads "1e-20" as 1 e - 20. These texts read back as
// the same number in the target.

#include <string>

#include "engine/numeric/hbreal.h"

namespace qb {

// The 15-digit text; whole numbers beyond the int range get ".0"; the infinities and
// indeterminate become Double.POSITIVE_INFINITY, Double.NEGATIVE_INFINITY, Double.NaN.
std::wstring JavaNumberText(const HBReal& value);

// The 15-digit text with the exponent written "*^"; Infinity, -Infinity, Indeterminate.
std::wstring MathematicaNumberText(const HBReal& value);

}  // namespace qb
