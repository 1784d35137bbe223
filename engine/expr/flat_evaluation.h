#pragma once

// FlatEvaluation: the numeric value of an expression tree, refreshed by one loop
// over its nodes in operand-first order instead of a recursive walk.
//
// A function graph or a locus evaluates the same tree at thousands of points, and
// the recursive refresh (RValue::RefreshedValue) pays for a virtual call, a stack
// depth check and a stamp test at every node and every level. This form lists the
// nodes once (a node shared within the tree once), each with the places of its
// operands' values, and refreshes them in order: the same stamps are read and set,
// the same node functions compute the same values in the same order, so the value
// and the caches left on the nodes are those of RefreshedValue.
//
// The arithmetic kinds are listed (sums, products, the elementary functions of one
// and two operands, numbers); any other node is a leaf of the form and refreshes
// itself and its subtree as before. The form holds its tree; the tree's nodes must not change
// while it is used (shared nodes never do).

#include <cstdint>
#include <vector>

#include "engine/expr/sym_scalar.h"
#include "engine/numeric/hbreal.h"

namespace qb {

// How a listed node is refreshed: the leaves by their own RefreshedValue, the exact
// and real numbers (immutable) by the value they were listed with.
enum class FlatStepKind : uint8_t { Leaf, Constant, Sum, Product, Unary, Binary };

class FlatEvaluation {
  public:
    explicit FlatEvaluation(const SymScalar& root);

    // The root's value at the current change counter: RefreshedValue of the root.
    HBReal Refresh();

    // The number of distinct nodes listed (leaves of the form included).
    size_t StepCount() const noexcept { return steps_.size(); }

  private:
    struct Step {
        FlatStepKind kind;
        const RValue* node;
        // The operands' value places: operands_[first, first + count).
        uint32_t first;
        uint32_t count;
        // A number's value.
        HBReal constant;
    };

    SymScalar root_;
    std::vector<Step> steps_;
    std::vector<uint32_t> operands_;
    std::vector<HBReal> values_;
};

}  // namespace qb
