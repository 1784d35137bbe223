#pragma once

// ktValueHandOver: a symbolic value packed for another thread. Expression nodes
// count their references without atomics, so a value never crosses threads as an
// object: the sending thread writes each form in the engine's byte image and the
// receiving thread reads new nodes from the bytes.
//
// The byte buffers are counted too, and their counts are not atomic either. A
// record therefore crosses threads only in one of two ways: inside a result slot
// whose lock guards every copy, or as a private copy (PrivateCopy) that the sender
// gives away whole, by move, and never touches again.

#include "engine/expr/counted_ref.h"
#include "engine/expr/streams/hb_buf_object.h"

namespace qb {

class SymExpression;

class ktValueHandOver {
public:
    ktValueHandOver() = default;

    // The value is an angle (its two forms differ by the radian-degree factor).
    bool angle = false;
    // The byte images of the first (radian) and second (degree) form; null when the
    // value has no such form.
    CountedRef<HBBufObject> first{nullptr};
    CountedRef<HBBufObject> second{nullptr};

    // True when neither form is present.
    bool IsEmpty() const { return first.get() == nullptr && second.get() == nullptr; }

    // A record with the same angle flag and new buffers holding the same bytes, so
    // that nothing is shared with this one. Only reads this record's bytes (its
    // buffers' counts are not touched).
    ktValueHandOver PrivateCopy() const;

    // The byte image of one form; null for an empty expression.
    static CountedRef<HBBufObject> ImageOf(const SymExpression& form);
    // The expression of an image; empty for a null buffer. A damaged image throws the
    // engine's StreamFormatError.
    static SymExpression ExpressionOf(const CountedRef<HBBufObject>& image);
};

}  // namespace qb
