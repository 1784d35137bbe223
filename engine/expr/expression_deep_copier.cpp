#include "engine/expr/expression_deep_copier.h"

#include "engine/expr/algebra_exception.h"
#include "engine/expr/arity_rvalue.h"
#include "engine/expr/nodes/assumption_rvalue.h"
#include "engine/expr/nodes/rv_intermediate_variable.h"
#include "engine/expr/nodes/rv_variable.h"
#include "engine/expr/nodes/solve_rvalue.h"
#include "engine/expr/stack_depth.h"

namespace qb {

SymScalar ExpressionDeepCopier::Copy(const SymScalar& x) {
    if (x.IsEmpty() || IsSharedLeaf(x)) return x;
    CheckStackDepth();
    // One table holds both states: an empty entry is a node whose copy is in progress,
    // so meeting it again is a cycle. Entries stay where they are when the table grows.
    const auto [entry, fresh] = copies_.try_emplace(x.NodePtr(), nullptr);
    SymScalar& slot = entry->second;
    if (!fresh && slot.IsEmpty()) {
        throw AlgebraException("cannot copy an expression that contains itself");
    }
    if (fresh) {
        try {
            slot = CopyNode(x);
        } catch (...) {
            copies_.erase(x.NodePtr());
            throw;
        }
    }
    SymScalar copy = slot;
    copy.SetCachedValue(x.Value());
    return copy;
}

// Numbers, pi and error leaves are never changed in place: the copy shares them, and
// they need no entry in the table.
bool ExpressionDeepCopier::IsSharedLeaf(const SymScalar& x) {
    return ArityOfTag(x.Tag()) == 0 && !x.IsTag(NodeTag::Variable) &&
           !x.IsTag(NodeTag::IntermediateVariable);
}

SymScalar ExpressionDeepCopier::CopyNode(const SymScalar& x) {
    if (const auto* variable = x.As<RVVariable>()) {
        return variable->CopyWithDefinition(variable->IsDefined() ? Copy(variable->Definition())
                                                                  : variable->Definition());
    }
    if (const auto* intermediate = x.As<RVIntermediateVariable>()) {
        // A variable that is its own symbol is its own symbol in the copy as well.
        const SymScalar symbol =
            intermediate->HasSelfSymbol() ? SymScalar(nullptr) : Copy(intermediate->Symbol());
        const SymScalar definition = Copy(intermediate->Definition());
        return intermediate->CopyWith(symbol, definition);
    }
    SymScalar copy =
        x.IsTag(NodeTag::ExpressionWithAssumptions) ? CopyWithAssumptions(x) : CopyOperands(x);
    // Rebuilding gives a fresh node of the kind; a sign code its creator stored on the
    // original node goes with it.
    const int32_t sign = x->StoredSignCode();
    if (sign != RValue::kSignUnknown && !copy.SameNode(x) && copy->RefCount() == 1) {
        copy.MutableNode().SetSignCode(sign);
    }
    // A rebuilt solve starts afresh; its copy goes on from the root last found.
    if (const auto* solve = x.As<SolveRValue>(); solve != nullptr && !copy.SameNode(x)) {
        copy.MutableNode().SetValue(solve->CurrentSolution());
    }
    return copy;
}

SymScalar ExpressionDeepCopier::CopyWithAssumptions(const SymScalar& x) {
    const auto* assumed = x.As<RVExpressionWithAssumptions>();
    const SymScalar expression = Copy(assumed->Expression());
    SymScalarList assumptions;
    SymScalarListIterator it(assumed->Assumptions());
    for (const SymScalar* a = it.First(); a != nullptr; a = it.Next()) assumptions.Append(Copy(*a));
    return SymScalar(new RVExpressionWithAssumptions(expression, assumptions));
}

SymScalar ExpressionDeepCopier::CopyOperands(const SymScalar& x) {
    RValue& node = x.MutableNode();  // only the kind's const Rebuild is called
    if (const NaryRValue* nary = AsNary(node)) {
        NaryRValue::OperandList copies;
        copies.reserve(nary->Operands().size());
        for (const SymScalar& op : nary->Operands()) copies.push_back(Copy(op));
        return nary->MakeLike(std::move(copies));
    }
    if (const UnaryRValue* unary = AsUnary(node)) return unary->Rebuild(Copy(unary->Argument()));
    if (const BinaryRValue* binary = AsBinary(node)) {
        const SymScalar left = Copy(binary->Left());
        return binary->Rebuild(left, Copy(binary->Right()));
    }
    if (const TernaryRValue* ternary = AsTernary(node)) {
        const SymScalar a = Copy(ternary->Operand(0));
        const SymScalar b = Copy(ternary->Operand(1));
        return ternary->Rebuild(a, b, Copy(ternary->Operand(2)));
    }
    if (const QuaternaryRValue* quaternary = AsQuaternary(node)) {
        const SymScalar a = Copy(quaternary->Operand(0));
        const SymScalar b = Copy(quaternary->Operand(1));
        const SymScalar c = Copy(quaternary->Operand(2));
        return quaternary->Rebuild(a, b, c, Copy(quaternary->Operand(3)));
    }
    return x;
}

SymScalar DeepCopyExpression(const SymScalar& x) { return ExpressionDeepCopier().Copy(x); }

SymScalar DeepCopyNode(const RValue& node) {
    return DeepCopyExpression(SymScalar(const_cast<RValue*>(&node), node.CachedValue()));
}

}  // namespace qb
