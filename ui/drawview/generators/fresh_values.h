#pragma once

// The fresh values of new constraints and labelled annotations: variables named by the
// engine's name generators, with the value 0, so that the new item shows a name the user
// then types a value over. The engine hands out a name without reserving it; the name is
// taken only when the document makes it a variable of an accepted constraint, so asking
// for a value that is then refused uses up nothing.

#include <set>
#include <string>

#include "doc/model/results/value_object.h"
#include "engine/notation/layout/mui_object.h"

namespace qb {

class ktDoc;
class SymExpression;
class SymScalar;

namespace generator_values {

// The engine's name kinds and group kinds of the values.
inline constexpr int kDistanceName = 0;
inline constexpr int kAngleName = 1;
inline constexpr int kRadiusName = 2;
inline constexpr int kSlopeName = 3;
inline constexpr int kCoordinatePair = 4;
inline constexpr int kCoefficientPair = 5;
inline constexpr int kParameterName = 9;
inline constexpr int kCountName = 11;

// A variable of the next free name of the kind; false when the engine has none.
bool FreshVariable(ktDoc& document, int nameKind, SymExpression& out);
// The same, passing over the names in `shown` too: labels that annotations show are no
// variables, so the engine does not know them as taken.
bool FreshVariableNotShown(ktDoc& document, int nameKind, const std::set<std::wstring>& shown, SymExpression& out);
// A count (the sides of an n-gon, the pieces of a curve approximation): a variable of the
// next free count name with the value, so that the user can type another number over
// it; the plain number when the engine has no name left.
SymScalar FreshCount(ktDoc& document, double value);
// The point (x, y) of the next free coordinate pair; false when the engine has none.
bool FreshCoordinatePair(ktDoc& document, SymExpression& out);
// The vector (u, v) of the next free coefficient pair; false when the engine has none.
bool FreshCoefficientPair(ktDoc& document, SymExpression& out);
// The value object of the expression in the document's angle mode.
ktValuePtr MakeValue(const SymExpression& expression);
// The expression typeset as a labelled annotation shows it: intermediate variables
// beside it, radian functions kept, seven digits.
MUIRef Typeset(const SymExpression& expression);

}  // namespace generator_values
}  // namespace qb
