#include "engine/expr/shared_comparison_memo.h"

#include <cstddef>
#include <vector>

#include "engine/expr/canonical_comparison.h"
#include "engine/expr/rvalue.h"
#include "engine/expr/sym_scalar.h"

namespace qb {

namespace {

// Steps of a comparison (its own and those below it) from which its answer is worth
// remembering: a shorter one costs less to repeat than to look up.
constexpr int64_t kStepsWorthRemembering = 8;
// Answers one simplification remembers at most (a few tens of MB): past them it
// compares as it would without the memo.
constexpr std::size_t kMostAnswers = std::size_t{1} << 18;

// The comparisons whose answers are remembered: each answers from the two nodes alone.
enum class RememberedOrder : std::uint8_t { kCanonical, kReverse, kEquality };

// One remembered answer. An empty slot has no first node.
struct ComparedPair {
    const RValue* first = nullptr;
    const RValue* second = nullptr;
    RememberedOrder order = RememberedOrder::kCanonical;
    int32_t answer = kCompareEqual;
};

// Node addresses share their low bits (alignment) and often their high ones, so both
// are mixed through every bit before they pick a slot.
std::uint64_t Mixed(std::uint64_t x) noexcept {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// Open addressing with linear probing in a power-of-two table kept at most half full:
// a look-up reads one or two neighbouring slots. Lookups far outnumber insertions
// (every comparison of two marked nodes asks), and most of them miss.
class PairTable {
  public:
    const ComparedPair* Find(const RValue& a, const RValue& b, RememberedOrder order) const {
        if (slots_.empty()) return nullptr;
        for (std::size_t i = SlotOf(a, b, order);; i = (i + 1) & (slots_.size() - 1)) {
            const ComparedPair& slot = slots_[i];
            if (slot.first == nullptr) return nullptr;
            if (slot.first == &a && slot.second == &b && slot.order == order) return &slot;
        }
    }

    void Insert(const ComparedPair& pair) {
        if (2 * (count_ + 1) > slots_.size()) Grow();
        Place(pair);
        ++count_;
    }

    std::size_t Count() const { return count_; }

  private:
    std::size_t SlotOf(const RValue& a, const RValue& b, RememberedOrder order) const {
        const auto x = reinterpret_cast<std::uintptr_t>(&a);
        const auto y = reinterpret_cast<std::uintptr_t>(&b);
        return static_cast<std::size_t>(Mixed(Mixed(x) + y + static_cast<std::uint64_t>(order))) &
               (slots_.size() - 1);
    }

    void Place(const ComparedPair& pair) {
        std::size_t i = SlotOf(*pair.first, *pair.second, pair.order);
        while (slots_[i].first != nullptr) i = (i + 1) & (slots_.size() - 1);
        slots_[i] = pair;
    }

    void Grow() {
        std::vector<ComparedPair> old(slots_.empty() ? 64 : 2 * slots_.size());
        old.swap(slots_);
        for (const ComparedPair& pair : old) {
            if (pair.first != nullptr) Place(pair);
        }
    }

    std::vector<ComparedPair> slots_;
    std::size_t count_ = 0;
};

struct ComparisonMemoState {
    bool open = false;
    int64_t steps = 0;
    PairTable answers;
    std::vector<SymScalar> held;  // both nodes of every remembered pair
};

thread_local ComparisonMemoState tComparisonMemo;

// Both nodes have more than one owner and operands below them (leaves compare at once).
bool PairWorthRemembering(const RValue& a, const RValue& b) {
    return &a != &b && a.RefCount() > 1 && b.RefCount() > 1 && a.OperandAt(0) != nullptr &&
           b.OperandAt(0) != nullptr;
}

// A marked node is held already.
void Hold(ComparisonMemoState& memo, const RValue& node) {
    if (node.InComparisonMemo()) return;
    node.SetInComparisonMemo(true);
    memo.held.emplace_back(const_cast<RValue*>(&node));
}

// The order of the comparison when its answers may be remembered: the canonical order,
// its reverse and the canonical equality, whose answers depend on the two nodes alone.
bool RemembersAnswersOf(const SymScalarComparison& comparison, RememberedOrder& order) {
    if (&comparison == &TheCanonicalComparison()) {
        order = RememberedOrder::kCanonical;
    } else if (&comparison == &TheReverseCanonicalComparison()) {
        order = RememberedOrder::kReverse;
    } else if (&comparison == &TheCanonicalEqualityComparison()) {
        order = RememberedOrder::kEquality;
    } else {
        return false;
    }
    return true;
}

}  // namespace

SharedComparisonScope::SharedComparisonScope() : outermost_(!tComparisonMemo.open) {
    tComparisonMemo.open = true;
}

SharedComparisonScope::~SharedComparisonScope() {
    if (!outermost_) return;
    ComparisonMemoState& memo = tComparisonMemo;
    memo.open = false;
    // Most comparisons remember nothing (see CompareRemembering).
    if (memo.held.empty() && memo.answers.Count() == 0) return;
    // The entries leave the memo before the nodes are released: releasing them may
    // free nodes.
    memo.answers = PairTable();
    std::vector<SymScalar> released;
    released.swap(memo.held);
    for (const SymScalar& node : released) node->SetInComparisonMemo(false);
}

namespace {

int32_t CompareInOpenMemo(ComparisonMemoState& memo, const RValue& a, const RValue& b,
                          const SymScalarComparison& comparison, RememberedOrder order) {
    const int64_t start = memo.steps;
    // Marked nodes passed PairWorthRemembering when they were remembered.
    if (a.InComparisonMemo() && b.InComparisonMemo() && &a != &b) {
        if (const ComparedPair* known = memo.answers.Find(a, b, order)) return known->answer;
    }
    const int32_t answer = comparison.Compare(a, b);
    if (memo.steps - start >= kStepsWorthRemembering && memo.answers.Count() < kMostAnswers &&
        PairWorthRemembering(a, b)) {
        memo.answers.Insert(ComparedPair{&a, &b, order, answer});
        Hold(memo, a);
        Hold(memo, b);
    }
    return answer;
}

}  // namespace

int32_t CompareRemembering(const RValue& a, const RValue& b, const SymScalarComparison& comparison) {
    ComparisonMemoState& memo = tComparisonMemo;
    ++memo.steps;
    RememberedOrder order = RememberedOrder::kCanonical;
    if (!RemembersAnswersOf(comparison, order)) return comparison.Compare(a, b);
    if (memo.open) return CompareInOpenMemo(memo, a, b, comparison, order);
    // Outside a simplification the memo lasts for this one comparison: a value compared
    // with its copy (or with a value built alike) meets the same pair of shared operands
    // once per path down to them, 2^n times below n levels that each use the level
    // beneath twice. Nothing changes a node while a comparison reads it.
    const SharedComparisonScope comparisonOnly;
    return CompareInOpenMemo(memo, a, b, comparison, order);
}

int64_t ComparedPairsOnThisThread() { return tComparisonMemo.steps; }

}  // namespace qb
