/*
 * Builds list nodes from a SymScalarList and gives the shared n-ary algorithms their hooks, so
 * that differentiating or substituting in a list yields another list through MakeLike.
 */
#include "engine/expr/nodes/list_rvalue.h"

#include "engine/expr/sym_scalar_list.h"

namespace qb {

ListRValue::ListRValue(const SymScalarList& elements) : NaryRValue(kTag) {
    MutableOperands().reserve(static_cast<size_t>(elements.Count()));
    SymScalarListIterator it(elements);
    for (const SymScalar* x = it.Next(); x != nullptr; x = it.Next()) AppendOperand(*x);
}

SymScalar ListRValue::MakeLike(OperandList operands) const {
    return SymScalar(new ListRValue(std::move(operands)));
}

std::wstring ListRValue::MathMLName() const { return L"list"; }

// OtherFactors also returns this 0 for a list of fewer than two operands.
SymScalar ListRValue::IdentityElement() const { return SymScalar(0); }

}  // namespace qb
