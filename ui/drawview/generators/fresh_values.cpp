/*
 * Turns free names from the document's engine into the expressions new items start with: single
 * variables, a point, a vector or a count. The variables start at 0, except a count, which takes
 * the caller's value. The functions returning bool leave their output untouched on failure, so the
 * result must be checked before the expression is used.
 */
#include "ui/drawview/generators/fresh_values.h"

#include <vector>

#include "doc/items/angle_mode.h"
#include "doc/items/item.h"
#include "doc/model/doc.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/hb_name.h"
#include "engine/expr/layout_options.h"
#include "engine/expr/sym_expression.h"
#include "engine/expr/sym_scalar.h"
#include "engine/geometry/sym_point.h"
#include "engine/geometry/sym_vector.h"

namespace qb::generator_values {

namespace {

// The size is checked before indexing, since the engine may succeed with fewer than two names;
// names beyond the second are ignored.
bool FreshGroupOfTwo(ktDoc& document, int group, SymScalar& first, SymScalar& second) {
    std::vector<HBName> names;
    if (!document.GetEngine()->NextNameGroup(group, names) || names.size() < 2) return false;
    first = SymScalar(names[0], HBReal(0.0));
    second = SymScalar(names[1], HBReal(0.0));
    return true;
}

}  // namespace

bool FreshVariable(ktDoc& document, int nameKind, SymExpression& out) {
    HBName name;
    // Skipping the names in use: the first free name of the kind.
    if (!document.GetEngine()->NextName(name, nameKind, true)) return false;
    out = SymExpression(SymScalar(name, HBReal(0.0)));
    return true;
}

SymScalar FreshCount(ktDoc& document, double value) {
    HBName name;
    // A missing name is no failure here: the caller still gets a usable count, only without a
    // variable behind it.
    if (document.GetEngine()->NextName(name, kCountName, true)) return SymScalar(name, HBReal(value));
    return SymScalar(HBReal(value));
}

bool FreshVariableNotShown(ktDoc& document, int nameKind, const std::set<std::wstring>& shown, SymExpression& out) {
    HBName name;
    if (!document.GetEngine()->NextName(name, nameKind, true)) return false;
    // The sequence goes on from the first free name; every sequence is endless, the
    // bound only guards against a generator that repeats itself.
    constexpr int kMostPassedOver = 10000;
    // If the first two free names are both shown, the loop asks twice more and stops at the third.
    for (int passed = 0; passed < kMostPassedOver && shown.count(name.GetText()) != 0; ++passed)
        if (!document.GetEngine()->NextName(name, nameKind, false)) return false;
    // The loop can also end at its bound with a shown name still in hand, so the name is tested
    // once more.
    if (shown.count(name.GetText()) != 0) return false;
    out = SymExpression(SymScalar(name, HBReal(0.0)));
    return true;
}

bool FreshCoordinatePair(ktDoc& document, SymExpression& out) {
    SymScalar x;
    SymScalar y;
    if (!FreshGroupOfTwo(document, kCoordinatePair, x, y)) return false;
    out = SymExpression(SymPoint(x, y));
    return true;
}

bool FreshCoefficientPair(ktDoc& document, SymExpression& out) {
    SymScalar u;
    SymScalar v;
    if (!FreshGroupOfTwo(document, kCoefficientPair, u, v)) return false;
    out = SymExpression(SymVector(u, v, false));
    return true;
}

ktValuePtr MakeValue(const SymExpression& expression) { return ktValuePtr(expression, GetAngleMode()); }

MUIRef Typeset(const SymExpression& expression) { return ktAnnotation::TypesetValue(expression); }

}  // namespace qb::generator_values
