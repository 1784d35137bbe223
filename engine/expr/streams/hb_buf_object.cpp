/*
 * Allocates zeroed or copied byte blocks and gives a handle its own copy on request. Length and
 * data agree: a length of 0 goes with a null pointer.
 */
#include "engine/expr/streams/hb_buf_object.h"

#include <algorithm>
#include <stdexcept>

namespace qb {

HBBufObject::HBBufObject(int32_t length) : length_(length) {
    if (length < 0) throw std::length_error("negative byte buffer length");
    if (length > 0) data_ = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(length));
}

// Delegating first sets up an empty buffer. The size is checked before it is narrowed to the
// 32-bit length.
HBBufObject::HBBufObject(std::span<const std::uint8_t> bytes) : HBBufObject(0) {
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        throw std::length_error("byte buffer longer than 2 GiB");
    }
    length_ = static_cast<int32_t>(bytes.size());
    if (length_ > 0) {
        // Zeroing is skipped because the copy overwrites every byte.
        data_ = std::make_unique_for_overwrite<std::uint8_t[]>(bytes.size());
        std::copy(bytes.begin(), bytes.end(), data_.get());
    }
}

void DetachBuffer(CountedRef<HBBufObject>& buffer) {
    if (!buffer || !buffer->HasData()) return;
    buffer = CountedRef<HBBufObject>(new HBBufObject(buffer->Bytes()));
}

}  // namespace qb
