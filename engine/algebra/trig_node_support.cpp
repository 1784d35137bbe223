/*
 * Reads the argument and the unit of function nodes through their operand list and, after a tag
 * check, through the trigonometric node class.
 */
#include "engine/algebra/trig_node_support.h"

#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/expr/nodes/trig_rvalue.h"

namespace qb {

namespace {

const TrigRValue* AsTrig(const SymScalar& f) {
    // The tag test must precede the static cast, which checks nothing itself.
    if (f.IsTag(NodeTag::Sin) || f.IsTag(NodeTag::Cos) || f.IsTag(NodeTag::Tan)) {
        return static_cast<const TrigRValue*>(f.NodePtr());
    }
    return nullptr;
}

}  // namespace

SymScalar FunctionArgument(const SymScalar& f) { return *f->OperandAt(0); }

bool TrigNodeInDegrees(const SymScalar& f) {
    const TrigRValue* trig = AsTrig(f);
    return trig != nullptr && trig->Degrees();
}

SymScalar TrigRadianAngle(const SymScalar& f) {
    const SymScalar x = FunctionArgument(f);
    if (!TrigNodeInDegrees(f)) return x;
    // An argument of 90 in degree mode gives pi * 90 / 180, that is pi / 2.
    return (PiConstant() * x) / SymScalar(180);
}

}  // namespace qb
