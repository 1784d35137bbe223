#pragma once

// The sign codes of shared nodes, remembered for one question about a sign.
//
// A sum's sign code asks each term's, a product's each factor's, a power's its base's.
// An expression that uses a node at several places (x*x + x, each level over the one
// below) reaches the node at the bottom along one path per combination of places: 2^n
// paths below n such levels, each asking the same node again. The composite nodes ask
// their operands through SignCodeRemembering: while one outermost question is answered,
// the code of a node with operands and more than one owner is computed once and handed
// back when the node is met again. Nothing changes a node while its sign is read, and
// the memo is dropped (with the node addresses it keys) when the outermost question has
// its answer.

#include <cstdint>

#include "engine/expr/expr_fwd.h"

namespace qb {

// node.SignCode(), remembered as above.
int32_t SignCodeRemembering(const RValue& node);

}  // namespace qb
