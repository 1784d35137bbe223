#pragma once

// The answers of the canonical orders for pairs of shared nodes, remembered for one
// simplification.
//
// An expression may hold equal parts that are distinct nodes: the same formula built
// twice, a part and the copy that simplification rebuilt unchanged. A comparison of two
// such parts, or of two parts that differ only deep down, walks both as far as they
// agree, and a simplification compares the same pair again in every sum or product
// that holds both (the terms of a derivative by the product rule hold the same
// factors, term after term), so that the comparisons cost the size of the parts times
// the number of times they meet, although each part is built once.
//
// RValue::CompareWith, where the canonical order, its reverse and the canonical
// equality descend into the operands, asks through CompareRemembering: the answer for a
// pair of nodes that both have more than one owner, once it took more than a few steps,
// is remembered and handed back when the pair is met again. A node in some remembered
// pair is marked (RValue::InComparisonMemo), and a pair is looked up only when both of
// its nodes are. The memo keeps a bounded number of answers; past them a comparison
// walks as it would without it.
//
// Only pairs of shared nodes are remembered: the engine changes a node in place only
// when one handle holds it alone, and the memo holds both nodes of every pair, so no
// node it keys is changed or freed (and its address taken by another) while the entry
// exists. The memo opens with the outermost simplification on the thread
// (SharedComparisonScope) and drops every entry, and the marks, when that ends; outside
// a simplification, a comparison opens it for itself and drops it when it answers (a
// value compared with its deep copy meets each pair of shared operands once per path
// down to them).

#include <cstdint>

#include "engine/expr/expr_fwd.h"

namespace qb {

// Opens the thread's memo when none is open and closes it at its end; a nested scope
// joins the open memo.
class SharedComparisonScope {
  public:
    SharedComparisonScope();
    SharedComparisonScope(const SharedComparisonScope&) = delete;
    SharedComparisonScope& operator=(const SharedComparisonScope&) = delete;
    ~SharedComparisonScope();

  private:
    const bool outermost_;
};

// The comparison AreCanonicallyEqual asks (sym_scalar_comparison.h): 0 for canonically
// equal, 1 otherwise (no order).
const SymScalarComparison& TheCanonicalEqualityComparison();

// comparison.Compare(a, b), remembered as above.
int32_t CompareRemembering(const RValue& a, const RValue& b, const SymScalarComparison& comparison);

// The pairs of nodes the comparisons on this thread have met so far (each call of
// CompareRemembering): the work a comparison did is the difference across it.
int64_t ComparedPairsOnThisThread();

}  // namespace qb
