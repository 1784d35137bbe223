/*
 * Recognises exact arguments by cancellation: Set stores each argument negated, and Find adds the
 * probe and tests for zero. The derived constructors fill their rows through Set, after which the
 * accessors expose the tables as const, so lookups only read them.
 */
#include "engine/algebra/inverse_trig_lookup.h"

#include "engine/algebra/function_algebra_support.h"
#include "engine/expr/nodes/rv_special_numbers.h"

namespace qb {

using namespace function_algebra;

SymScalarLookup::SymScalarLookup(int32_t count)
    : keys_(static_cast<size_t>(count)), values_(static_cast<size_t>(count)) {}

void SymScalarLookup::Set(int32_t i, const SymScalar& argument, const SymScalar& value) {
    // Expanding turns -(2 - sqrt(3)) into separate terms, -2 and sqrt(3), which can cancel one by
    // one against a probe. An index outside the table, negative ones included, makes at() throw.
    keys_.at(static_cast<size_t>(i)) = (-argument).Expand();
    // Stored simplified, so that a value found is in canonical form (pi/4 as the product
    // of pi and 1/4).
    values_.at(static_cast<size_t>(i)) = SimplifyOf(value);
}

bool SymScalarLookup::Find(const SymScalar& x, SymScalar& value) const {
    for (size_t i = 0; i < keys_.size(); ++i) {
        const SymScalar difference = SimplifyNodeOf(x + keys_[i]);
        if (difference.IsZero()) {
            value = values_[i];
            return true;
        }
    }
    return false;
}

namespace {

SymScalar N(int32_t n) { return SymScalar(n); }

}  // namespace

// The count passed to the base must match the rows set: a row left at its initial 0 would match a
// zero probe.
ACosSymScalarLookup::ACosSymScalarLookup() : SymScalarLookup(2) {
    Set(0, N(1) / Sqrt(N(2)), PiConstant() / N(4));
    Set(1, Sqrt(N(3)) / N(2), PiConstant() / N(6));
}

ASinSymScalarLookup::ASinSymScalarLookup() : SymScalarLookup(2) {
    Set(0, N(1) / Sqrt(N(2)), PiConstant() / N(4));
    Set(1, Sqrt(N(3)) / N(2), PiConstant() / N(3));
}

ATanSymScalarLookup::ATanSymScalarLookup() : SymScalarLookup(4) {
    Set(0, N(1) / Sqrt(N(3)), PiConstant() / N(6));
    Set(1, Sqrt(N(3)), PiConstant() / N(3));
    Set(2, N(2) - Sqrt(N(3)), PiConstant() / N(12));
    Set(3, N(2) + Sqrt(N(3)), (N(5) * PiConstant()) / N(12));
}

const SymScalarLookup& ACosTable() {
    thread_local const ACosSymScalarLookup table;
    return table;
}

const SymScalarLookup& ASinTable() {
    thread_local const ASinSymScalarLookup table;
    return table;
}

const SymScalarLookup& ATanTable() {
    thread_local const ATanSymScalarLookup table;
    return table;
}

}  // namespace qb
