/*
 * Turns short input into StreamFormatError: ReadBytes detects it after the copy, Require
 * beforehand without consuming anything.
 */
#include "engine/numeric/byte_stream.h"

#include <algorithm>
#include <cstring>

namespace qb {

void ByteReader::ReadBytes(std::uint8_t* bytes, std::size_t n) {
    const std::size_t got = GetBytes(bytes, n);
    // By now the source has already handed over the got bytes it had.
    if (got != n) {
        throw StreamFormatError("byte image ends early: " + std::to_string(n) + " bytes needed, " +
                                std::to_string(got) + " left");
    }
}

void ByteReader::Require(std::size_t n, const char* what) const {
    const std::size_t left = Remaining();
    if (left != kUnknownRemaining && left < n) {
        throw StreamFormatError(std::string("byte image too short for ") + what + ": " +
                                std::to_string(n) + " bytes needed, " + std::to_string(left) +
                                " left");
    }
}

std::size_t MemoryByteReader::GetBytes(std::uint8_t* bytes, std::size_t n) {
    const std::size_t got = std::min(n, Remaining());
    // An empty span may hold a null pointer, which memcpy must not receive even for zero bytes.
    if (got != 0) std::memcpy(bytes, bytes_.data() + position_, got);
    position_ += got;
    return got;
}

}  // namespace qb
