#include "doc/model/results/value_hand_over.h"

#include "engine/codegen/engine_initialization.h"
#include "engine/expr/streams/hb_read_file.h"
#include "engine/expr/streams/hb_write_file.h"
#include "engine/expr/sym_expression.h"

namespace qb {

namespace {

// A new buffer with the bytes of `buffer`, made without taking a handle on it, so
// that the source's count is not touched.
CountedRef<HBBufObject> CopyOfHandOverBytes(const CountedRef<HBBufObject>& buffer) {
    if (buffer.get() == nullptr) return CountedRef<HBBufObject>(nullptr);
    if (!buffer->HasData()) return CountedRef<HBBufObject>(new HBBufObject(0));
    return CountedRef<HBBufObject>(new HBBufObject(buffer->Bytes()));
}

}  // namespace

ktValueHandOver ktValueHandOver::PrivateCopy() const {
    ktValueHandOver copy;
    copy.angle = angle;
    copy.first = CopyOfHandOverBytes(first);
    copy.second = CopyOfHandOverBytes(second);
    return copy;
}

CountedRef<HBBufObject> ktValueHandOver::ImageOf(const SymExpression& form) {
    if (form.IsEmpty()) return CountedRef<HBBufObject>(nullptr);
    return SymExpressionToMemory(form);
}

SymExpression ktValueHandOver::ExpressionOf(const CountedRef<HBBufObject>& image) {
    if (image.get() == nullptr || !image->HasData()) return SymExpression();
    // Vectors and points are made by the symbolic geometry, which the engine hooks
    // in at start-up; a worker may be the first to read one.
    InitializeEngine();
    // The sender wrote the image from a value it held: a value shared as simplification
    // shares it must cross over whole, however far it expands path by path.
    return SymExpressionFromOwnImage(image->Bytes());
}

}  // namespace qb
