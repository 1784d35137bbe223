/*
 * Substitutes given variable values into the exact coordinates of points and lines and writes the
 * resulting numbers out, leaving the objects const.
 */
#include "engine/graph/basic_value_evaluation.h"

#include "engine/geometry/sym_line.h"
#include "engine/graph/measure_tolerance.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"

namespace qb {
namespace {

HBReal EvaluateAt(const SymScalar& expression, const VariableValues& at) {
    return expression.EvaluateAtMany(at.variables, at.values);
}

}  // namespace

bool EvaluatePointAt(const SymBasicGeomObj& point, const VariableValues& at, s_point& out) {
    const SymPoint position = point.to_point();
    // The result is written even when the answer is false, so callers must test the answer before
    // using it.
    out = s_point(EvaluateAt(position.X(), at), EvaluateAt(position.Y(), at));
    return IsUsableNumber(out.x) && IsUsableNumber(out.y);
}

bool EvaluateLineAt(const SymBasicGeomObj& line, const VariableValues& at, s_line& out) {
    const SymLine exact = line.to_line();
    out = s_line(EvaluateAt(exact.NormalX(), at), EvaluateAt(exact.NormalY(), at),
                 EvaluateAt(exact.Constant(), at));
    return IsUsableNumber(out.n.x) && IsUsableNumber(out.n.y) && IsUsableNumber(out.c);
}

bool EvaluateSegmentAt(const SymBasicGeomObj& first, const SymBasicGeomObj& second,
                       const VariableValues& at, s_point& outFirst, s_point& outSecond) {
    // Both ends are evaluated before the answers are joined; joining the calls with && would leave
    // outSecond unwritten after a failed first end.
    const bool firstFinite = EvaluatePointAt(first, at, outFirst);
    const bool secondFinite = EvaluatePointAt(second, at, outSecond);
    return firstFinite && secondFinite;
}

}  // namespace qb
