#pragma once

// Test support for the expression byte image: a builder of hand-made images (for
// byte-exact expectations and damaged images) and shortcuts for writing and
// reading handles.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/expr/streams/hb_read_file.h"
#include "engine/expr/streams/hb_write_file.h"
#include "engine/expr/sym_expression.h"
#include "engine/numeric/byte_stream.h"

namespace qb::stream_test {

using Bytes = std::vector<std::uint8_t>;

// Content fields in image order; Image() puts the header in front.
class ImageBuilder {
  public:
    ImageBuilder& Byte(std::uint8_t v) {
        content_.push_back(v);
        return *this;
    }
    ImageBuilder& Int(int32_t v) {
        std::uint8_t b[4];
        StoreLE32(b, static_cast<std::uint32_t>(v));
        content_.insert(content_.end(), b, b + 4);
        return *this;
    }
    ImageBuilder& Double(double v) {
        std::uint8_t b[8];
        StoreLE64(b, std::bit_cast<std::uint64_t>(v));
        content_.insert(content_.end(), b, b + 8);
        return *this;
    }
    ImageBuilder& Text(const std::u16string& units) {
        Int(static_cast<int32_t>(units.size()));
        for (char16_t u : units) {
            Byte(static_cast<std::uint8_t>(u));
            Byte(static_cast<std::uint8_t>(u >> 8));
        }
        return *this;
    }
    // A handle's cached value (finite) before its reference.
    ImageBuilder& Cached(double v) { return Int(0).Double(v); }
    // A node header: tag and sign-code field.
    ImageBuilder& Node(int32_t tag, int32_t signField = 0) { return Int(tag).Int(signField); }
    // The body of a small integer after its header.
    ImageBuilder& SmallInteger(std::uint16_t digit, bool negative = false) {
        return Byte(negative ? 1 : 0)
            .Int(1)
            .Byte(static_cast<std::uint8_t>(digit))
            .Byte(static_cast<std::uint8_t>(digit >> 8));
    }

    // Header (total size, slot count) and content. The slot count is objects + 1.
    Bytes Image(int32_t objects) const { return ImageWithHeader(Size(), objects + 1); }
    Bytes ImageWithHeader(int32_t total, int32_t slots) const {
        Bytes out(8);
        StoreLE32(out.data(), static_cast<std::uint32_t>(total));
        StoreLE32(out.data() + 4, static_cast<std::uint32_t>(slots));
        out.insert(out.end(), content_.begin(), content_.end());
        return out;
    }
    int32_t Size() const { return static_cast<int32_t>(content_.size()) + kImageHeaderSize; }

  private:
    Bytes content_;
};

inline Bytes ToBytes(const CountedRef<HBBufObject>& buffer) {
    const auto bytes = buffer->Bytes();
    return Bytes(bytes.begin(), bytes.end());
}

inline Bytes ImageOf(const SymExpression& e) { return ToBytes(SymExpressionToMemory(e)); }
inline Bytes ImageOf(const SymScalar& x) { return ImageOf(SymExpression(x)); }

inline SymScalar ScalarFrom(const Bytes& image) {
    return SymExpressionFromMemory(image).AsScalar();
}

// The image as hexadecimal pairs, for readable failure messages.
inline std::string Hex(std::span<const std::uint8_t> bytes) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (std::uint8_t b : bytes) {
        if (!s.empty()) s += ' ';
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

}  // namespace qb::stream_test
