/*
 * Builds piecewise nodes and tells their pieces apart: IsPair recognises a (value, condition)
 * list, and OtherwiseValue reads the pieces it rejects.
 */
#include "engine/expr/nodes/piecewise_rvalue.h"

#include "engine/expr/nodes/list_rvalue.h"
#include "engine/expr/sym_scalar_list.h"

namespace qb {

PiecewiseRValue::PiecewiseRValue(const SymScalarList& pieces) : NaryRValue(kTag) {
    MutableOperands().reserve(static_cast<size_t>(pieces.Count()));
    SymScalarListIterator it(pieces);
    for (const SymScalar* x = it.Next(); x != nullptr; x = it.Next()) AppendOperand(*x);
}

SymScalar PiecewiseRValue::MakeLike(OperandList operands) const {
    return SymScalar(new PiecewiseRValue(std::move(operands)));
}

SymScalar PiecewiseRValue::IdentityElement() const { return SymScalar(0); }

bool PiecewiseRValue::IsPair(const SymScalar& piece, const SymScalar** value,
                             const SymScalar** condition) {
    const ListRValue* list = piece.As<ListRValue>();
    // On failure both outputs stay unset; on success they point into the list's own operands, so
    // they last only as long as that list and its operands do.
    if (list == nullptr || list->Operands().size() != 2) return false;
    *value = &list->Operands()[0];
    *condition = &list->Operands()[1];
    return true;
}

SymScalar PiecewiseRValue::OtherwiseValue(const SymScalar& piece) {
    // An empty list gives integer 0, the fallback of Operand1.
    if (piece.IsTag(NodeTag::List)) return piece->Operand1();
    return piece;
}

}  // namespace qb
