#pragma once

// The transformer that RValue::MapIntegers hands every integer leaf of a sum or
// product to. The integer is shown to Inspect; when WantsReplacement answers true,
// the leaf's value becomes Replacement(). Integer leaves are shared between trees,
// so MapIntegers is applied only to expressions the caller holds alone.

#include "engine/expr/expr_fwd.h"

namespace qb {

class IntegerTransformer {
public:
    virtual ~IntegerTransformer() = default;

    virtual void Inspect(const BigInteger& value) = 0;
    virtual bool WantsReplacement() = 0;
    virtual BigInteger Replacement() = 0;
};

}  // namespace qb
