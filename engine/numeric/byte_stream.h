#pragma once

// Byte images: the primitive layer under every binary form of the engine.
//
// ByteWriter and ByteReader move raw bytes; their non-virtual helpers encode the
// fixed-width fields of every image the engine writes:
//
//   uint8    1 byte
//   uint16   2 bytes, least significant first
//   int32    4 bytes, two's complement, least significant first
//   float64  8 bytes, IEEE 754 double, least significant first
//
// Fields follow each other directly, with no alignment or padding, and are
// assembled byte by byte, so an image is the same on every machine.
//
// A derived class implements one virtual sink (PutBytes) or source (GetBytes).
// The expression layer's stream classes (the counting and memory writers and the
// object-table reader of expression images) derive from these two classes, so
// the numeric values (big integers, rationals) read and write themselves through
// the same stream objects as the expression nodes that hold them.
//
// Damaged input never reads past the end of the data: a reader that runs out of
// bytes throws StreamFormatError, and callers that read a count validate it (and
// may check it against Remaining()) before allocating room for it.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace qb {

// A byte image that cannot be read: shorter than its fields, or a field holding a
// value no writer produces (a negative or oversized count, an unknown kind).
class StreamFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// --- Little-endian encoding into and out of byte arrays --------------------------

inline void StoreLE16(std::uint8_t* out, std::uint16_t v) {
    out[0] = static_cast<std::uint8_t>(v);
    out[1] = static_cast<std::uint8_t>(v >> 8);
}

inline void StoreLE32(std::uint8_t* out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

inline void StoreLE64(std::uint8_t* out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

inline std::uint16_t LoadLE16(const std::uint8_t* in) {
    return static_cast<std::uint16_t>(in[0] | (in[1] << 8));
}

inline std::uint32_t LoadLE32(const std::uint8_t* in) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(in[i]) << (8 * i);
    return v;
}

inline std::uint64_t LoadLE64(const std::uint8_t* in) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(in[i]) << (8 * i);
    return v;
}

// --- Writer ----------------------------------------------------------------------

class ByteWriter {
public:
    virtual ~ByteWriter() = default;

    void WriteBytes(const std::uint8_t* bytes, std::size_t n) { PutBytes(bytes, n); }
    void WriteUInt8(std::uint8_t v) { PutBytes(&v, 1); }
    void WriteUInt16(std::uint16_t v) {
        std::uint8_t b[2];
        StoreLE16(b, v);
        PutBytes(b, sizeof b);
    }
    void WriteInt32(std::int32_t v) {
        std::uint8_t b[4];
        StoreLE32(b, static_cast<std::uint32_t>(v));
        PutBytes(b, sizeof b);
    }
    void WriteFloat64(double v) {
        std::uint8_t b[8];
        StoreLE64(b, std::bit_cast<std::uint64_t>(v));
        PutBytes(b, sizeof b);
    }

protected:
    ByteWriter() = default;
    ByteWriter(const ByteWriter&) = default;
    ByteWriter& operator=(const ByteWriter&) = default;

    // Appends n bytes to the image (or, in a counting writer, only counts them).
    virtual void PutBytes(const std::uint8_t* bytes, std::size_t n) = 0;
};

// --- Reader ----------------------------------------------------------------------

class ByteReader {
public:
    // Remaining() of a source that does not know its length.
    static constexpr std::size_t kUnknownRemaining = std::numeric_limits<std::size_t>::max();

    virtual ~ByteReader() = default;

    // Fills bytes[0, n) or throws StreamFormatError when fewer bytes are left.
    void ReadBytes(std::uint8_t* bytes, std::size_t n);
    std::uint8_t ReadUInt8() {
        std::uint8_t b;
        ReadBytes(&b, 1);
        return b;
    }
    std::uint16_t ReadUInt16() {
        std::uint8_t b[2];
        ReadBytes(b, sizeof b);
        return LoadLE16(b);
    }
    std::int32_t ReadInt32() {
        std::uint8_t b[4];
        ReadBytes(b, sizeof b);
        return static_cast<std::int32_t>(LoadLE32(b));
    }
    double ReadFloat64() {
        std::uint8_t b[8];
        ReadBytes(b, sizeof b);
        return std::bit_cast<double>(LoadLE64(b));
    }

    // Bytes left to read, or kUnknownRemaining.
    virtual std::size_t Remaining() const { return kUnknownRemaining; }

    // Throws StreamFormatError (naming what) unless n more bytes may be read. Lets
    // a reader reject a hostile count before it allocates room for it; a source of
    // unknown length accepts any n here and fails at the read itself.
    void Require(std::size_t n, const char* what) const;

protected:
    ByteReader() = default;
    ByteReader(const ByteReader&) = default;
    ByteReader& operator=(const ByteReader&) = default;

    // Copies up to n bytes and returns how many there were.
    virtual std::size_t GetBytes(std::uint8_t* bytes, std::size_t n) = 0;
};

// --- Memory implementations ------------------------------------------------------

// Collects the image in a growing byte vector.
class MemoryByteWriter : public ByteWriter {
public:
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    // Hands the image over and leaves the writer empty.
    std::vector<std::uint8_t> TakeBytes() { return std::move(bytes_); }

protected:
    void PutBytes(const std::uint8_t* bytes, std::size_t n) override {
        bytes_.insert(bytes_.end(), bytes, bytes + n);
    }

private:
    std::vector<std::uint8_t> bytes_;
};

// Reads an image held by the caller; the bytes must outlive the reader.
class MemoryByteReader : public ByteReader {
public:
    explicit MemoryByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t Remaining() const override { return bytes_.size() - position_; }
    std::size_t Position() const { return position_; }

protected:
    std::size_t GetBytes(std::uint8_t* bytes, std::size_t n) override;

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

}  // namespace qb
