#pragma once

// Lookup tables of the irrational special values of the inverse trigonometric
// functions: pairs (argument, angle) such as (sqrt(3)/2, pi/3) for the arc sine.
// The simplest arguments (numbers, 0, 1, -1, 1/2, negative arguments) are handled by
// the nodes themselves; these tables cover the rest.
//
// A key is stored as the expanded negation of its argument; Find adds the probe to
// each key and asks whether the sum's node simplification gives exactly zero, so any
// form of the argument that the simplifier brings to the same canonical expression is
// recognised. Each table is built once per thread (ACosTable, ASinTable, ATanTable) and
// kept: building one expands and simplifies every row, and one expression can hold
// thousands of inverse trigonometric nodes. Nodes count their references without
// atomics, so no table is shared between threads.
//
//   arc cosine:  1/sqrt(2) -> pi/4,  sqrt(3)/2 -> pi/6
//   arc sine:    1/sqrt(2) -> pi/4,  sqrt(3)/2 -> pi/3
//   arc tangent: 1/sqrt(3) -> pi/6,  sqrt(3) -> pi/3,  2 - sqrt(3) -> pi/12,
//                2 + sqrt(3) -> 5 pi/12

#include <cstdint>
#include <vector>

#include "engine/expr/sym_scalar.h"

namespace qb {

class SymScalarLookup {
  public:
    // count rows, each argument and value the integer 0.
    explicit SymScalarLookup(int32_t count);
    SymScalarLookup(const SymScalarLookup&) = delete;
    SymScalarLookup& operator=(const SymScalarLookup&) = delete;
    virtual ~SymScalarLookup() = default;

    int32_t Count() const { return static_cast<int32_t>(keys_.size()); }

    // Row i: key := the expansion of -argument, value := value simplified.
    void Set(int32_t i, const SymScalar& argument, const SymScalar& value);
    // The first row whose key plus x simplifies (node-level) to exactly zero: true and
    // its value. False when no row matches; value is then unchanged.
    bool Find(const SymScalar& x, SymScalar& value) const;

  private:
    std::vector<SymScalar> keys_;
    std::vector<SymScalar> values_;
};

class ACosSymScalarLookup final : public SymScalarLookup {
  public:
    ACosSymScalarLookup();
};

class ASinSymScalarLookup final : public SymScalarLookup {
  public:
    ASinSymScalarLookup();
};

class ATanSymScalarLookup final : public SymScalarLookup {
  public:
    ATanSymScalarLookup();
};

// This thread's tables, built at the first use.
const SymScalarLookup& ACosTable();
const SymScalarLookup& ASinTable();
const SymScalarLookup& ATanTable();

}  // namespace qb
