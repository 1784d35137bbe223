#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/algebra/functional.h"
#include "engine/expr/algebra_cancel.h"
#include "engine/expr/arity_rvalue.h"
#include "engine/expr/expression_deep_copier.h"
#include "engine/expr/printers/operand_texts.h"
#include "engine/expr/shared_walk_memo.h"
#include "engine/expr/stack_depth.h"
#include "engine/expr/sym_scalar_comparison.h"
#include "engine/expr/wide_string.h"

namespace qb {

NaryRValue::NaryRValue(NodeTag tag, const SymScalar& a, const SymScalar& b)
    : RValue(tag), operands_{a, b} {}

// --- The kind's arithmetic: defaults ----------------------------------------------------

HBReal NaryRValue::CombineValues(const HBReal&, const HBReal&) const { return HBReal(); }
SymScalar NaryRValue::CombineNumbers(const SymScalar&, const SymScalar&) const { return Self(); }
SymScalar NaryRValue::Recombine(const SymScalar&, const SymScalar&) const { return Self(); }
std::wstring NaryRValue::MathMLName() const { return std::wstring(); }
bool NaryRValue::IsIdentityElement(const SymScalar&) const { return false; }
bool NaryRValue::IsAbsorbingElement(const SymScalar&) const { return false; }
bool NaryRValue::NumberFirst() const { return true; }

// --- Shared algorithms ------------------------------------------------------------------

void NaryRValue::Flatten() {
    CheckStackDepth();
    CompletePendingList();
    // One pass over a work queue: an operand of this node's own kind is replaced by
    // its operands, which join the end of the queue and are examined in turn.
    bool nested = false;
    for (const SymScalar& op : operands_) nested = nested || op.IsTag(TypeTag());
    if (!nested) return;

    OperandList queue = std::move(operands_);
    operands_.clear();
    for (size_t i = 0; i < queue.size(); ++i) {
        if (queue[i].IsTag(TypeTag())) {
            // Copies first: the nested node is released when its handle is replaced.
            const SymScalar nestedNode = std::move(queue[i]);
            for (const SymScalar& inner :
                 static_cast<const NaryRValue&>(nestedNode.Node()).Operands()) {
                queue.push_back(inner);
            }
        } else {
            operands_.push_back(std::move(queue[i]));
        }
    }
}

void NaryRValue::SpliceOnFirstRead(OperandList operands) {
    // The pending form, in place (the builder gives two operands; no list is
    // allocated per term): the nodes of this kind first in order, then the other
    // operands reversed.
    operands_ = std::move(operands);
    size_t nested = 0;
    for (size_t i = 0; i < operands_.size(); ++i) {
        if (!operands_[i].IsTag(TypeTag())) continue;
        const auto at = operands_.begin();
        std::rotate(at + static_cast<std::ptrdiff_t>(nested), at + static_cast<std::ptrdiff_t>(i),
                    at + static_cast<std::ptrdiff_t>(i + 1));
        ++nested;
    }
    std::reverse(operands_.begin() + static_cast<std::ptrdiff_t>(nested), operands_.end());
    splicePending_ = true;
}

bool NaryRValue::JoinPending(const SymScalar& x) {
    if (!splicePending_ || &x.Node() == this) return false;
    if (x.IsTag(TypeTag()) && !AsNary(x.Node())->HasFlatOperands()) return false;
    operands_.push_back(x);
    return true;
}

void NaryRValue::AbsorbLink(RValue& link) noexcept {
    if (!splicePending_ || operands_.size() != 2 || !link.IsTag(TypeTag()) ||
        operands_[0].NodePtr() != &link || operands_[1].IsTag(TypeTag())) {
        return;
    }
    auto& chain = static_cast<NaryRValue&>(link);
    if (!chain.splicePending_) return;
    try {
        // Room for x first, growing geometrically as push_back would.
        OperandList& list = chain.operands_;
        if (list.size() == list.capacity()) list.reserve(std::max<size_t>(8, 2 * list.capacity()));
    } catch (...) {
        return;  // the two nodes stay as they are, which is as correct
    }
    // The pending form holds the other operands reversed: x, in front of link's
    // operands, joins at the end.
    OperandList merged = std::move(chain.operands_);
    chain.operands_.clear();
    chain.splicePending_ = false;
    merged.push_back(std::move(operands_[1]));
    operands_ = std::move(merged);  // drops this node's hold on link
}

bool NaryRValue::HasFlatOperands() const {
    if (splicePending_) return true;
    if (pendingNegations_ > 0) return false;
    for (const SymScalar& op : operands_) {
        if (op.IsTag(TypeTag())) return false;
    }
    return true;
}

void NaryRValue::NegateOnFirstRead(const SymScalar& source) {
    const NaryRValue& node = static_cast<const NaryRValue&>(source.Node());
    if (node.pendingNegations_ > 0) {
        operands_.assign(1, node.operands_.front());
        pendingNegations_ = node.pendingNegations_ + 1;
    } else {
        operands_.assign(1, source);
        pendingNegations_ = 1;
    }
}

void NaryRValue::MaterializeNegation() const {
    // The source stays held while its operands are read (reading may splice them).
    const SymScalar source = operands_.front();
    const OperandList& terms = static_cast<const NaryRValue&>(source.Node()).Operands();
    OperandList negated;
    negated.reserve(terms.size());
    // A term the source holds more than once is negated once, and its uses share that
    // negation as they shared the term: negated anew at every use, a sum of n uses of
    // one term negated k times would hold n chains of k products where the source holds
    // one node (a short builder input asked for a million nodes so). A node held by one
    // handle only cannot repeat, so only shared terms are looked up.
    std::unordered_map<const RValue*, SymScalar> negatedShared;
    for (const SymScalar& term : terms) {
        const bool shared = term->RefCount() > 1;
        if (shared) {
            if (const auto known = negatedShared.find(term.NodePtr()); known != negatedShared.end()) {
                negated.push_back(known->second);
                continue;
            }
        }
        SymScalar x = term;
        for (uint32_t k = 0; k < pendingNegations_; ++k) x = x->Negate();
        if (shared) negatedShared.emplace(term.NodePtr(), x);
        negated.push_back(std::move(x));
    }
    operands_ = std::move(negated);
    pendingNegations_ = 0;
}

void NaryRValue::Splice() const {
    // Depth first, without recursion (a chain may be as long as the sum): a list
    // contributes its other operands, then each nested node in turn. A pending nested
    // node is a list of the same shape; any other nested node is flat by the
    // builder's precondition and contributes its operands as they stand. A nested
    // node only this list holds gives its operands up instead of copying them.
    // Sized first, by a walk over the same nodes: the list is allocated once, before
    // any of the chain's nodes is freed.
    const auto splicedSize = [this] {
        size_t size = 0;
        std::vector<const NaryRValue*> nodes = {this};
        while (!nodes.empty()) {
            const NaryRValue* node = nodes.back();
            nodes.pop_back();
            if (!node->splicePending_) {
                node->CompletePendingList();
                size += node->operands_.size();
                continue;
            }
            for (const SymScalar& op : node->operands_) {
                if (op.IsTag(TypeTag())) {
                    nodes.push_back(static_cast<const NaryRValue*>(op.NodePtr()));
                } else {
                    ++size;
                }
            }
        }
        return size;
    };
    OperandList spliced;
    spliced.reserve(splicedSize());
    splicePending_ = false;
    std::vector<SymScalar> pending;  // nested nodes still to splice, the next one last
    OperandList list = std::move(operands_);
    operands_.clear();
    while (true) {
        // A pending list holds its other operands in reverse order.
        const size_t firstNested = pending.size();
        for (auto op = list.rbegin(); op != list.rend(); ++op) {
            if (!op->IsTag(TypeTag())) spliced.push_back(std::move(*op));
        }
        for (SymScalar& op : list) {
            if (!op.IsEmpty()) pending.push_back(std::move(op));
        }
        std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(firstNested), pending.end());
        if (pending.empty()) break;
        const SymScalar next = std::move(pending.back());
        pending.pop_back();
        auto& node = static_cast<NaryRValue&>(next.MutableNode());
        const bool alone = next->RefCount() == 1;
        if (node.splicePending_) {
            list = alone ? std::move(node.operands_) : node.operands_;
            if (alone) node.splicePending_ = false;
            continue;
        }
        if (alone) {
            for (SymScalar& op : node.operands_) spliced.push_back(std::move(op));
        } else {
            spliced.insert(spliced.end(), node.operands_.begin(), node.operands_.end());
        }
        list.clear();
    }
    operands_ = std::move(spliced);
}

std::wstring NaryRValue::JoinOperandTexts(const std::wstring& open, const std::wstring& separator,
                                          const std::wstring& close, int32_t digits) const {
    std::wstring text;
    WriteJoinedOperandTexts(text, open, separator, close, digits);
    return text;
}

void NaryRValue::WriteJoinedOperandTexts(std::wstring& out, std::wstring_view open,
                                         std::wstring_view separator, std::wstring_view close,
                                         int32_t digits) const {
    CheckStackDepth();
    out.append(open);
    WriteOperandTexts(out, List(), separator, [digits](std::wstring& text, const SymScalar& op) {
        op.WriteText(text, digits);
    });
    out.append(close);
}

// --- RValue -----------------------------------------------------------------------------

SymScalar NaryRValue::Derivative(const SymScalar& variable) const {
    CheckStackDepth();
    if (DependencyState() == kIndependentOfVariable) return SymScalar(0);
    OperandList derivatives;
    derivatives.reserve(List().size());
    for (const SymScalar& op : List()) derivatives.push_back(DerivativeOfOperand(op, variable));
    return MakeLike(std::move(derivatives));
}

SymScalar NaryRValue::PolynomialDerivative(const SymScalar& variable) const {
    CheckStackDepth();
    OperandList derivatives;
    derivatives.reserve(List().size());
    for (const SymScalar& op : List()) {
        derivatives.push_back(op->PolynomialDerivative(variable));
    }
    return MakeLike(std::move(derivatives));
}

SymScalar NaryRValue::Substitute(const SymScalar& variable, const SymScalar& replacement,
                                 bool keep) const {
    CheckStackDepth();
    OperandList substituted;
    substituted.reserve(List().size());
    for (const SymScalar& op : List()) {
        substituted.push_back(SubstitutionInOperand(op, variable, replacement, keep));
    }
    return MakeLike(std::move(substituted));
}

HBReal NaryRValue::EvaluateWith(const SymScalar& variable, const HBReal& value) const {
    CheckStackDepth();
    HBReal result = IdentityElement()->NumericValue();
    for (const SymScalar& op : List()) {
        result = CombineValues(result, OperandValueWith(op, variable, value));
    }
    return result;
}

SymScalar NaryRValue::SimplifyOperands() const {
    CheckStackDepth();
    OperandList simplified;
    simplified.reserve(List().size());
    for (const SymScalar& op : List()) simplified.push_back(op.MutableNode().Simplify());
    return MakeLike(std::move(simplified));
}

void NaryRValue::ApplyToOperands(SymScalarFunctional& functional) {
    CheckStackDepth();
    // By index: the functional may replace the operand handles, never the list.
    for (size_t i = 0; i < List().size(); ++i) {
        CheckAlgebraCancel();
        functional.Apply(List()[i]);
    }
}

int32_t NaryRValue::CompareOperands(const RValue& other,
                                    const SymScalarComparison& comparison) const {
    CheckStackDepth();
    if (const NaryRValue* nary = AsNary(other)) {
        return CompareOperandLists(List(), nary->List(), comparison);
    }
    // Another arity: its operands in order.
    OperandList theirs;
    for (int32_t i = 0; const SymScalar* op = other.OperandAt(i); ++i) theirs.push_back(*op);
    return CompareOperandLists(List(), theirs, comparison);
}

SymScalar NaryRValue::ElementOrZero(size_t index) const {
    return index < List().size() ? List()[index] : SymScalar(0);
}

SymScalar NaryRValue::Operand1() const { return ElementOrZero(0); }
SymScalar NaryRValue::Operand2() const { return ElementOrZero(1); }
SymScalar NaryRValue::Operand3() const { return ElementOrZero(2); }
SymScalar NaryRValue::Operand4() const { return ElementOrZero(3); }

SymScalar* NaryRValue::Operand1Ptr() { return List().empty() ? nullptr : &List()[0]; }
SymScalar* NaryRValue::Operand2Ptr() { return List().size() < 2 ? nullptr : &List()[1]; }

SymScalar NaryRValue::LastOperand() const {
    return List().empty() ? SymScalar(0) : List().back();
}

SymScalar* NaryRValue::LastOperandPtr() { return List().empty() ? nullptr : &List().back(); }

SymScalar NaryRValue::OtherFactors() const {
    if (List().size() < 2) return IdentityElement();
    if (List().size() == 2) return List()[0];
    return MakeLike(OperandList(List().begin(), List().end() - 1));
}

int32_t NaryRValue::OperandCount() const { return static_cast<int32_t>(List().size()); }

const SymScalar* NaryRValue::OperandAt(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= List().size()) return nullptr;
    return &List()[static_cast<size_t>(index)];
}

void NaryRValue::SortOperands(const SymScalarComparison& comparison) {
    SortByComparison(List(), comparison);
}

SymScalar NaryRValue::CopyStructure() const {
    CheckStackDepth();
    OperandList copies;
    copies.reserve(List().size());
    for (const SymScalar& op : List()) {
        SymScalar copy = op->CopyStructure();
        copy.SetCachedValue(op.Value());
        copies.push_back(std::move(copy));
    }
    return MakeLike(std::move(copies));
}

SymScalar NaryRValue::DeepCopy() const { return DeepCopyNode(*this); }

bool NaryRValue::IsConstant() const {
    CheckStackDepth();
    for (const SymScalar& op : List()) {
        if (!op->IsConstant()) return false;
    }
    return true;
}

void NaryRValue::MarkDependence(const SymScalar& variable) {
    CheckStackDepth();
    if (DependencyState() != kDependencyUnknown) return;
    bool depends = false;
    for (SymScalar& op : List()) {
        op.MutableNode().MarkDependence(variable);
        depends = depends || op->DependencyState() == kDependsOnVariable;
    }
    SetDependencyState(depends ? kDependsOnVariable : kIndependentOfVariable);
}

void NaryRValue::WriteMathMLContent(std::wstring& out, int32_t digits) const {
    CheckStackDepth();
    AppendOpenTag(out, L"apply");
    out += OperatorElement(MathMLName());
    WriteOperandTexts(out, List(), L"", [digits](std::wstring& text, const SymScalar& op) {
        op->WriteMathMLContent(text, digits);
    });
    AppendCloseTag(out, L"apply");
}

}  // namespace qb
