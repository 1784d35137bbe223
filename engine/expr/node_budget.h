#pragma once

// A bound on the nodes one computation may make. Some results are simply too large to
// hold: nested derivatives of a product of n factors turn every product into n terms
// of n factors at each level, and a short formula can ask for millions of nodes whose
// simplification runs for minutes and takes gigabytes. A computation that may meet
// such a result opens a NodeBudgetScope; the walks it runs (differentiation and
// simplification) call CheckNodeBudget as they go, and once the nodes made on the
// thread since the scope opened pass its budget, they throw AlgebraException with the
// scope's refusal, a sentence the caller can show. The work done before the refusal
// grows with the budget, not with the whole result.
//
// Simplification strategies catch AlgebraException around each rewrite they try and
// keep what they had; the count only grows, so every later check in the scope throws
// again, and the owner calls Check once its work is done to refuse a result that was
// finished without the parts a strategy gave up on.

#include <cstddef>
#include <cstdint>

namespace qb {

namespace detail {
// The count of nodes made on this thread past which the checks throw (no bound when
// the largest value), and the refusal they throw.
extern thread_local std::uint64_t tNodeBudgetEnd;
extern thread_local const char* tNodeBudgetRefusal;
[[noreturn]] void ThrowOverNodeBudget();
}  // namespace detail

// The size of everything made on the calling thread since it started: one for each node
// (RValue's constructors count them) and one for each operand an n-ary node (a sum, a
// product, a list) was made with, so that a product of n factors weighs n + 1. The
// product rule makes n such products from one: counting nodes alone would see n + 1 of
// the n * n it builds.
std::uint64_t NodesMadeOnThread() noexcept;
// Adds operands made with an n-ary node to the count (its constructor calls it).
void CountOperandsMade(std::size_t operands) noexcept;

// While an object of this class lives, the checks on the calling thread refuse once
// more than `budget` nodes were made after it opened. Scopes nest: an inner scope never
// reaches past the outer one's end, and the refusal is that of the scope that ends first.
class NodeBudgetScope {
  public:
    // refusal: a sentence naming what is too large; a string literal (it is kept).
    NodeBudgetScope(std::uint64_t budget, const char* refusal) noexcept;
    ~NodeBudgetScope();
    NodeBudgetScope(const NodeBudgetScope&) = delete;
    NodeBudgetScope& operator=(const NodeBudgetScope&) = delete;

    // Throws the refusal when the budget was passed at any time since the scope opened,
    // whether or not a check inside caught it.
    void Check() const;

  private:
    std::uint64_t previousEnd_;
    const char* previousRefusal_;
};

// The nodes the calling thread may still make before the innermost ending scope refuses;
// 0 once it refused, the largest value when no scope bounds the thread.
std::uint64_t NodeBudgetLeft() noexcept;
// Throws AlgebraException with the innermost ending scope's refusal at once: for a step
// known to need more nodes than are left.
[[noreturn]] void RefuseOverNodeBudget();

// Throws AlgebraException with the innermost ending scope's refusal when the nodes made
// on this thread passed its budget. Cheap: one comparison.
inline void CheckNodeBudget() {
    if (NodesMadeOnThread() > detail::tNodeBudgetEnd) detail::ThrowOverNodeBudget();
}

}  // namespace qb
