#pragma once

// The root of everything the expression byte image writes by reference (expression
// nodes, applied functions). The stream writer numbers each object the first time
// it writes it, so that later references to a shared object write the number only;
// 0 means "not yet written in the current pass".

#include <cstdint>

#include "engine/expr/expr_fwd.h"

namespace qb {

class HBSequenceableObject {
public:
    HBSequenceableObject(const HBSequenceableObject&) = delete;
    HBSequenceableObject& operator=(const HBSequenceableObject&) = delete;
    virtual ~HBSequenceableObject() = default;

    // The object's fields, after what the reader's factory consumed. Base: nothing.
    virtual void WriteBody(HBWriteFile& /*stream*/) const {}
    virtual void ReadBody(HBReadFile& /*stream*/) {}

    // The numbering is bookkeeping of a write pass, so it may change on objects
    // that are otherwise immutable.
    int32_t SequenceNumber() const noexcept { return sequenceNumber_; }
    void SetSequenceNumber(int32_t n) const noexcept { sequenceNumber_ = n; }

protected:
    HBSequenceableObject() = default;

private:
    mutable int32_t sequenceNumber_ = 0;
};

}  // namespace qb
