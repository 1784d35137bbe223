#include "engine/expr/sym_scalar_comparison.h"

#include <utility>
#include <vector>

#include "engine/expr/shared_comparison_memo.h"
#include "engine/expr/sym_scalar.h"

namespace qb {

namespace {

// Answers 0 exactly when the canonical comparison does: the kinds compare equal and
// so do the operands, recursively. Unequal pairs answer 1 (no order).
class CanonicalEqualityComparison : public SymScalarComparison {
public:
    int32_t Compare(const RValue& a, const RValue& b) const override {
        if (&a == &b) return kCompareEqual;
        if (a.CompareKind(b) != kCompareEqual) return kCompareAfter;
        return a.CompareOperands(b, *this) == kCompareEqual ? kCompareEqual : kCompareAfter;
    }
    std::unique_ptr<SymScalarComparison> Clone() const override {
        return std::make_unique<CanonicalEqualityComparison>();
    }
};

// Stable insertion sort: moves an element left past every neighbour that compares 1
// against it, like the bubble passes of the engine's list sort.
void InsertionSort(std::span<SymScalar> items, const SymScalarComparison& comparison) {
    for (size_t i = 1; i < items.size(); ++i) {
        for (size_t j = i;
             j > 0 && comparison.Compare(items[j - 1].Node(), items[j].Node()) == kCompareAfter;
             --j) {
            std::swap(items[j - 1], items[j]);
        }
    }
}

void MergeSort(std::span<SymScalar> items, std::vector<SymScalar>& buffer,
               const SymScalarComparison& comparison) {
    constexpr size_t kInsertionLimit = 16;
    if (items.size() <= kInsertionLimit) {
        InsertionSort(items, comparison);
        return;
    }
    const size_t mid = items.size() / 2;
    MergeSort(items.first(mid), buffer, comparison);
    MergeSort(items.subspan(mid), buffer, comparison);
    if (comparison.Compare(items[mid - 1].Node(), items[mid].Node()) != kCompareAfter) return;

    // Merge: a right element goes first only when the left one compares 1 against
    // it, so equal elements keep their order.
    buffer.clear();
    size_t left = 0;
    size_t right = mid;
    while (left < mid && right < items.size()) {
        if (comparison.Compare(items[left].Node(), items[right].Node()) == kCompareAfter) {
            buffer.push_back(std::move(items[right++]));
        } else {
            buffer.push_back(std::move(items[left++]));
        }
    }
    while (left < mid) buffer.push_back(std::move(items[left++]));
    while (right < items.size()) buffer.push_back(std::move(items[right++]));
    for (size_t i = 0; i < items.size(); ++i) items[i] = std::move(buffer[i]);
}

}  // namespace

const SymScalarComparison& TheCanonicalEqualityComparison() {
    static const CanonicalEqualityComparison comparison;
    return comparison;
}

bool AreCanonicallyEqual(const RValue& a, const RValue& b) {
    // Through the memo of shared pairs (shared_comparison_memo.h), like every level below.
    return a.CompareWith(b, TheCanonicalEqualityComparison()) == kCompareEqual;
}

bool AreCanonicallyEqual(const SymScalar& a, const SymScalar& b) {
    return AreCanonicallyEqual(a.Node(), b.Node());
}

void SortByComparison(std::span<SymScalar> items, const SymScalarComparison& comparison) {
    if (items.size() < 2 || IsSortedByComparison(items, comparison)) return;
    std::vector<SymScalar> buffer;
    buffer.reserve(items.size());
    MergeSort(items, buffer, comparison);
}

bool IsSortedByComparison(std::span<const SymScalar> items, const SymScalarComparison& comparison) {
    for (size_t i = 1; i < items.size(); ++i) {
        if (comparison.Compare(items[i - 1].Node(), items[i].Node()) == kCompareAfter) {
            return false;
        }
    }
    return true;
}

}  // namespace qb
