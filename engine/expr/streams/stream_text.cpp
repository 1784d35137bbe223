/*
 * Writes and reads counted texts: the writer converts to UTF-16 before it counts, and the reader
 * checks the count against the input before it takes a unit.
 */
#include "engine/expr/streams/stream_text.h"

#include <limits>
#include <vector>

#include "engine/expr/wide_string.h"

namespace qb {

void WriteStreamText(ByteWriter& out, const std::wstring& text) {
    const std::u16string units = ToUtf16(text);
    // The bound keeps twice the count, the size in bytes, within an int32.
    if (units.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max() / 2)) {
        throw StreamFormatError("text too long for a byte image");
    }
    out.WriteInt32(static_cast<int32_t>(units.size()));
    std::vector<std::uint8_t> bytes(2 * units.size());
    for (std::size_t i = 0; i < units.size(); ++i) StoreLE16(&bytes[2 * i], units[i]);
    out.WriteBytes(bytes.data(), bytes.size());
}

std::wstring ReadStreamText(ByteReader& in) {
    const int32_t count = in.ReadInt32();
    if (count < 0) throw StreamFormatError("negative text length in byte image");
    const auto n = static_cast<std::size_t>(count);
    in.Require(2 * n, "text");
    std::u16string units;
    // With an unknown length the count is still unproven, so nothing is reserved and memory grows
    // with the units that arrive.
    units.reserve(in.Remaining() == ByteReader::kUnknownRemaining ? 0 : n);
    for (std::size_t i = 0; i < n; ++i) units.push_back(in.ReadUInt16());
    return FromUtf16(units);
}

}  // namespace qb
