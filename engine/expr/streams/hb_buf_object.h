#pragma once

// HBBufObject: a counted byte buffer holding one expression byte image (or any
// other byte block the engine hands between owners). Shared through CountedRef;
// the 16-bit count is not atomic, so a buffer handed to another thread is made
// private there first with DetachBuffer.

#include <cstdint>
#include <memory>
#include <span>

#include "engine/expr/counted_ref.h"

namespace qb {

class HBBufObject : public RefCountObject {
  public:
    // length zero bytes; a length of 0 holds no data.
    explicit HBBufObject(int32_t length);
    // A copy of the bytes.
    explicit HBBufObject(std::span<const std::uint8_t> bytes);

    std::uint8_t* Data() noexcept { return data_.get(); }
    const std::uint8_t* Data() const noexcept { return data_.get(); }
    int32_t Length() const noexcept { return length_; }
    bool HasData() const noexcept { return data_ != nullptr; }
    std::span<const std::uint8_t> Bytes() const noexcept {
        return {data_.get(), static_cast<std::size_t>(length_)};
    }

  private:
    std::unique_ptr<std::uint8_t[]> data_;
    int32_t length_ = 0;
};

// When the reference holds a buffer with data, replaces it by a new buffer holding a
// copy of the bytes (the new buffer is taken before the old one is released); a
// null reference or a buffer without data is left as it is. Afterwards no other
// handle shares the buffer.
void DetachBuffer(CountedRef<HBBufObject>& buffer);

}  // namespace qb
