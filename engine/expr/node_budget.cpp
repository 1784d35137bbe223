/*
 * Keeps a per-thread end mark that the count of nodes made is checked against. A scope turns its
 * budget into an absolute count and lowers the mark only if that ends sooner; its destructor puts
 * back the saved mark and refusal, so scopes must close in reverse order of opening.
 */
#include "engine/expr/node_budget.h"

#include <limits>

#include "engine/expr/algebra_exception.h"

namespace qb {

namespace detail {

thread_local std::uint64_t tNodeBudgetEnd = std::numeric_limits<std::uint64_t>::max();
thread_local const char* tNodeBudgetRefusal = "the expression is too large";

void ThrowOverNodeBudget() { throw AlgebraException(tNodeBudgetRefusal); }

}  // namespace detail

NodeBudgetScope::NodeBudgetScope(std::uint64_t budget, const char* refusal) noexcept
    : previousEnd_(detail::tNodeBudgetEnd), previousRefusal_(detail::tNodeBudgetRefusal) {
    const std::uint64_t made = NodesMadeOnThread();
    // Comparing by subtraction avoids a wrapped sum; a budget too large to add becomes the largest
    // value, meaning no bound.
    const std::uint64_t end =
        budget > std::numeric_limits<std::uint64_t>::max() - made ? std::numeric_limits<std::uint64_t>::max()
                                                                   : made + budget;
    // With 900 nodes made and an outer end of 1000, a budget of 500 would end at 1400, so the
    // outer mark and refusal stay.
    if (end < previousEnd_) {
        detail::tNodeBudgetEnd = end;
        detail::tNodeBudgetRefusal = refusal;
    }
}

NodeBudgetScope::~NodeBudgetScope() {
    detail::tNodeBudgetEnd = previousEnd_;
    detail::tNodeBudgetRefusal = previousRefusal_;
}

void NodeBudgetScope::Check() const { CheckNodeBudget(); }

std::uint64_t NodeBudgetLeft() noexcept {
    const std::uint64_t made = NodesMadeOnThread();
    return made >= detail::tNodeBudgetEnd ? 0 : detail::tNodeBudgetEnd - made;
}

void RefuseOverNodeBudget() { detail::ThrowOverNodeBudget(); }

}  // namespace qb
