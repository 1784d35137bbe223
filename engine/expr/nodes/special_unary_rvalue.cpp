/*
 * Rebuilds and prints the one-operand wrapper nodes and tallies how often a node occurs. The two
 * request nodes print as a call around their operand, while the counting node prints, negates and
 * differentiates as its operand alone, so its count never shows in a result.
 */
#include "engine/expr/nodes/special_unary_rvalue.h"

#include "engine/expr/shared_walk_memo.h"
#include "engine/expr/printers/special_node_printers.h"
#include "engine/expr/sym_scalar_list.h"

namespace qb {

// --- ExpandRValue ----------------------------------------------------------------------

SymScalar ExpandRValue::Rebuild(const SymScalar& expression) const {
    // Only wraps the new operand; no expansion runs until SimplifyNode is called.
    return SymScalar(new ExpandRValue(expression));
}

std::wstring ExpandRValue::ToText(int32_t digits) const {
    return OwnName() + Parenthesize(Argument().ToText(digits));
}

// --- SimplifyRValue --------------------------------------------------------------------

SymScalar SimplifyRValue::Rebuild(const SymScalar& expression) const {
    return SymScalar(new SimplifyRValue(expression));
}

std::wstring SimplifyRValue::ToText(int32_t digits) const {
    return OwnName() + Parenthesize(Argument().ToText(digits));
}

// --- RVScalarPlusCount -----------------------------------------------------------------

SymScalar RVScalarPlusCount::Rebuild(const SymScalar& expression) const {
    // The new node takes a snapshot of the count: a later CountOneMore on either node leaves the
    // other unchanged.
    return SymScalar(new RVScalarPlusCount(expression, count_));
}

std::wstring RVScalarPlusCount::ToText(int32_t digits) const { return Argument().ToText(digits); }

void RVScalarPlusCount::WriteMathMLContent(std::wstring& out, int32_t digits) const {
    WriteOperandContentMathML(out, *this, digits);
}

SymScalar RVScalarPlusCount::Negate() const { return -Argument(); }

SymScalar RVScalarPlusCount::Derivative(const SymScalar& variable) const {
    return DerivativeOfOperand(Argument(), variable);
}

// Scans from the front on each call and stops at the first match, so the list holds one element
// per distinct node, in order of first appearance: counting a, b, a into an empty list gives a
// with 2, then b with 1.
void RVScalarPlusCount::CountOccurrence(SymScalarList& counts, const SymScalar& x) {
    SymScalarListIterator it(counts);
    for (SymScalar* element = it.First(); element != nullptr; element = it.Next()) {
        RVScalarPlusCount* counted = element->AsMutable<RVScalarPlusCount>();
        // Equal expressions held in separate nodes fail this test and get separate counts.
        if (counted != nullptr && counted->Argument().SameNode(x)) {
            counted->CountOneMore();
            return;
        }
    }
    counts.Append(SymScalar(new RVScalarPlusCount(x, 1)));
}

}  // namespace qb
