/*
 * Implements two wrapper nodes: a sign condition on an expression, and an expression carrying a
 * list of such conditions. Each keeps its expression as the single operand of the unary base and
 * adds one piece of data, a kind or a list, which the base does not know about. Hence the
 * overrides here: rebuilding, copying, visiting and streaming must each carry that extra piece
 * along, or it would be lost. The target-language printers share one helper per class and differ
 * in the print method they pass in, plus the brackets for the list. Streaming puts the base body
 * first and the extra data after it, in both directions.
 */
#include "engine/expr/nodes/assumption_rvalue.h"

#include <utility>

#include "engine/algebra/functional.h"
#include "engine/expr/algebra_cancel.h"
#include "engine/expr/algebra_exception.h"
#include "engine/expr/expression_deep_copier.h"
#include "engine/expr/streams/hb_read_file.h"
#include "engine/expr/streams/hb_write_file.h"
#include "engine/expr/printers/special_node_printers.h"
#include "engine/expr/sym_scalar_comparison.h"
#include "engine/expr/wide_string.h"
#include "engine/notation/layout/mui_string.h"

namespace qb {

namespace {

const wchar_t* RelationOf(int32_t kind) {
    switch (kind) {
        case RVAssumption::kPositive:
            return L">";
        case RVAssumption::kNegative:
            return L"<";
        default:
            return L"";
    }
}

// e, the relation, 0: each operand printed by print.
template <class Print>
std::wstring Condition(const RVAssumption& node, Print print) {
    // The node stores only e, so the 0 on the right is made here and printed by the same target
    // printer. For the operand x, kind 0 gives "x>0" and kind 1 gives "x<0".
    return print(node.Argument()) + RelationOf(node.Kind()) + print(SymScalar(0));
}

// A copy of the list with each element replaced by copy(element).
template <class Copy>
SymScalarList MapList(const SymScalarList& list, Copy copy) {
    // The order of the list is kept, and an empty list gives an empty one, because First then
    // returns null. The source list is only read.
    SymScalarList out;
    SymScalarListIterator it(list);
    for (const SymScalar* a = it.First(); a != nullptr; a = it.Next()) out.Append(copy(*a));
    return out;
}

}  // namespace

// --- RVAssumption ----------------------------------------------------------------------

SymScalar RVAssumption::Rebuild(const SymScalar& expression) const {
    // The kind has to be passed on; the two-argument constructor gives it no default.
    return SymScalar(new RVAssumption(expression, kind_));
}

std::wstring RVAssumption::ToText(int32_t digits) const {
    return Parenthesize(Argument().ToText(digits));
}

std::wstring RVAssumption::ToMathematica(int32_t option) const {
    return Condition(*this, [&](const SymScalar& x) { return x->ToMathematica(option); });
}

std::wstring RVAssumption::ToMaple(int32_t option) const {
    return Condition(*this, [&](const SymScalar& x) { return x->ToMaple(option); });
}

std::wstring RVAssumption::ToMupad(int32_t option) const {
    return Condition(*this, [&](const SymScalar& x) { return x->ToMupad(option); });
}

std::wstring RVAssumption::ToDerive(int32_t option) const {
    return Condition(*this, [&](const SymScalar& x) { return x->ToDerive(option); });
}

std::wstring RVAssumption::ToMaxima(int32_t option) const {
    return Condition(*this, [&](const SymScalar& x) { return x->ToMaxima(option); });
}

std::wstring RVAssumption::ToNSpire(int32_t option) const {
    return Condition(*this, [&](const SymScalar& x) { return x->ToNSpire(option); });
}

std::wstring RVAssumption::MathMLName() const {
    switch (kind_) {
        case kPositive:
            return L"gt";
        case kNegative:
            return L"lt";
        default:
            return std::wstring();
    }
}

void RVAssumption::WriteMathMLContent(std::wstring& out, int32_t digits) const {
    // As in the text printers, the second operand is a 0 built on the spot, since the node holds
    // only the left side.
    out += NamedApplyContentMathML(
        MathMLName(), Argument()->ToMathMLContent(digits) + SymScalar(0)->ToMathMLContent(digits));
}

int32_t RVAssumption::CompareKind(const RValue& other) const {
    const RVAssumption* theirs = other.As<RVAssumption>();
    // Only two assumptions can be ordered by kind, so anything else goes to the base rule. Between
    // assumptions, kind 0 sorts before kind 1; equal kinds count as equal here even if their
    // operands differ.
    if (theirs == nullptr) return RValue::CompareKind(other);
    if (kind_ == theirs->kind_) return kCompareEqual;
    return kind_ > theirs->kind_ ? kCompareAfter : kCompareBefore;
}

void RVAssumption::WriteBody(HBWriteFile& stream) const {
    // The operand goes first and the kind second. ReadBody takes them in the same order, so a
    // change to one needs the matching change to the other.
    FixedArityRValue::WriteBody(stream);
    stream.WriteInt(kind_);
}

void RVAssumption::ReadBody(HBReadFile& stream) {
    FixedArityRValue::ReadBody(stream);
    // Any kind is kept: one other than 0 and 1 states no relation and prints none.
    kind_ = stream.ReadInt();
}

// Changes this node itself, so a node shared with other expressions would change for them too. It
// is needed when a negative factor is dropped: -2*x > 0 becomes x < 0.
void RVAssumption::FlipRelation() {
    if (kind_ == kPositive) {
        kind_ = kNegative;
    } else if (kind_ == kNegative) {
        kind_ = kPositive;
    }
}

// --- RVExpressionWithAssumptions ---------------------------------------------------------

RVExpressionWithAssumptions::RVExpressionWithAssumptions(const SymScalar& expression,
                                                         const SymScalarList& assumptions)
    : UnaryRValue(kTag, expression), assumptions_(assumptions) {}

SymScalar RVExpressionWithAssumptions::Rebuild(const SymScalar& expression) const {
    // Only the expression is exchanged; the conditions are passed on as they are, not adapted to
    // the new expression.
    return SymScalar(new RVExpressionWithAssumptions(expression, assumptions_));
}

std::wstring RVExpressionWithAssumptions::ToText(int32_t digits) const {
    return Parenthesize(Expression().ToText(digits));
}

std::wstring RVExpressionWithAssumptions::ToJava() const { return Expression()->ToJava(); }

template <class Print>
std::wstring RVExpressionWithAssumptions::Bracketed(const wchar_t* open, const wchar_t* close,
                                                    Print print) const {
    // Each assumption brings its own comma in front, so an empty list gives just the bracketed
    // expression, such as "{e}". With two conditions x>0 and y<0 the Mathematica form is
    // "{e,x>0,y<0}".
    std::wstring text = open + print(Expression());
    SymScalarListIterator it(assumptions_);
    for (const SymScalar* a = it.First(); a != nullptr; a = it.Next()) text += L"," + print(*a);
    return text + close;
}

std::wstring RVExpressionWithAssumptions::ToMathematica(int32_t option) const {
    return Bracketed(L"{", L"}", [&](const SymScalar& x) { return x->ToMathematica(option); });
}

std::wstring RVExpressionWithAssumptions::ToMaple(int32_t option) const {
    return Bracketed(L"[", L"]", [&](const SymScalar& x) { return x->ToMaple(option); });
}

std::wstring RVExpressionWithAssumptions::ToMupad(int32_t option) const {
    return Bracketed(L"[", L"]", [&](const SymScalar& x) { return x->ToMupad(option); });
}

std::wstring RVExpressionWithAssumptions::ToDerive(int32_t option) const {
    return Bracketed(L"[", L"]", [&](const SymScalar& x) { return x->ToDerive(option); });
}

std::wstring RVExpressionWithAssumptions::ToMaxima(int32_t option) const {
    return Bracketed(L"[", L"]", [&](const SymScalar& x) { return x->ToMaxima(option); });
}

std::wstring RVExpressionWithAssumptions::ToNSpire(int32_t option) const {
    return Bracketed(L"[", L"]", [&](const SymScalar& x) { return x->ToNSpire(option); });
}

void RVExpressionWithAssumptions::WriteMathMLContent(std::wstring& out, int32_t digits) const {
    AppendOpenTag(out, L"list");
    Expression()->WriteMathMLContent(out, digits);
    SymScalarListIterator it(assumptions_);
    for (const SymScalar* a = it.First(); a != nullptr; a = it.Next()) {
        (*a)->WriteMathMLContent(out, digits);
    }
    AppendCloseTag(out, L"list");
}

SymScalar RVExpressionWithAssumptions::SimplifyOperands() const {
    SymScalar expression = Expression().MutableNode().Simplify();
    // The conditions are simplified one by one and collected in a new list, so this node's own
    // list is not reassigned.
    SymScalarList simplified =
        MapList(assumptions_, [](const SymScalar& a) { return a.MutableNode().Simplify(); });
    return SymScalar(new RVExpressionWithAssumptions(expression, simplified));
}

void RVExpressionWithAssumptions::ApplyToOperands(SymScalarFunctional& functional) {
    // The base visits only the operand it knows, the expression. The assumptions are outside the
    // arity of 1, so without the loop below a functional would miss them.
    FixedArityRValue::ApplyToOperands(functional);
    SymScalarListIterator it(assumptions_);
    for (SymScalar* a = it.First(); a != nullptr; a = it.Next()) {
        CheckAlgebraCancel();
        functional.Apply(*a);
    }
}

SymScalar RVExpressionWithAssumptions::CopyStructure() const {
    // A cached value belongs to the handle, not to the node, so CopyStructure on the node does not
    // bring it along. The lambda sets it again on each new handle, for the expression and the
    // assumptions alike.
    auto copy = [](const SymScalar& x) {
        SymScalar c = x->CopyStructure();
        c.SetCachedValue(x.Value());
        return c;
    };
    return SymScalar(
        new RVExpressionWithAssumptions(copy(Expression()), MapList(assumptions_, copy)));
}

SymScalar RVExpressionWithAssumptions::DeepCopy() const { return DeepCopyNode(*this); }

SymScalar RVExpressionWithAssumptions::NormalizeFraction() const {
    // Only the expression is brought to fraction form; the conditions are not touched.
    return SymScalar(
        new RVExpressionWithAssumptions(Expression()->NormalizeFraction(), assumptions_));
}

void RVExpressionWithAssumptions::WriteBody(HBWriteFile& stream) const {
    FixedArityRValue::WriteBody(stream);
    // The count precedes the handles because the reader must know how many follow; an empty list
    // is written as a bare 0.
    stream.WriteInt(assumptions_.Count());
    SymScalarListIterator it(assumptions_);
    for (const SymScalar* a = it.First(); a != nullptr; a = it.Next()) a->WriteTo(stream);
}

void RVExpressionWithAssumptions::ReadBody(HBReadFile& stream) {
    FixedArityRValue::ReadBody(stream);
    // The handles are gathered in a local list and moved in at the end, so the member is replaced,
    // not extended, and keeps its old content if reading throws part way.
    SymScalarList assumptions;
    for (const SymScalar& a : stream.ReadOperandList()) assumptions.Append(a);
    assumptions_ = std::move(assumptions);
}

// --- Splitting -------------------------------------------------------------------------

SymScalar SplitAssumptions(const SymScalar& x, OrderedSymScalarList& list) {
    const RVExpressionWithAssumptions* node = x.As<RVExpressionWithAssumptions>();
    if (node == nullptr) return x;
    // The assumptions are added to whatever the caller's list already holds, so several
    // expressions can be split into one list. Only the outermost wrapper is removed: if the inner
    // expression is itself such a node, it comes back unsplit.
    list.InsertAll(node->Assumptions());
    return node->Expression();
}

}  // namespace qb
