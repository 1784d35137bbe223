#pragma once

// Texts in byte images: an int32 count of UTF-16 units, then the units, two bytes
// each, least significant first, with no terminator.

#include <string>

#include "engine/numeric/byte_stream.h"

namespace qb {

void WriteStreamText(ByteWriter& out, const std::wstring& text);

// Throws StreamFormatError for a negative count or one beyond the bytes left.
std::wstring ReadStreamText(ByteReader& in);

}  // namespace qb
