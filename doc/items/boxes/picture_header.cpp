// Picture headers: the declared size of each known format, read byte by byte with every
// read checked against the end of the data.

#include "doc/items/boxes/picture_header.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace qb {

namespace {

// A bounded view of the data; every read outside it answers false instead of reading on.
class PictureBytes {
  public:
    PictureBytes(const unsigned char* bytes, std::size_t count) : bytes_(bytes), count_(count) {}

    std::size_t Size() const { return count_; }
    bool Has(std::size_t at, std::size_t length) const { return at <= count_ && length <= count_ - at; }
    bool Starts(const char* text, std::size_t at = 0) const {
        const std::size_t length = std::strlen(text);
        return Has(at, length) && std::memcmp(bytes_ + at, text, length) == 0;
    }
    bool Byte(std::size_t at, unsigned& value) const {
        if (!Has(at, 1)) return false;
        value = bytes_[at];
        return true;
    }
    // Unsigned integers of `length` bytes, big or little end first.
    bool Number(std::size_t at, std::size_t length, bool bigEndian, std::uint64_t& value) const {
        if (!Has(at, length)) return false;
        value = 0;
        for (std::size_t i = 0; i < length; ++i) {
            const std::size_t index = bigEndian ? at + i : at + length - 1 - i;
            value = (value << 8) | bytes_[index];
        }
        return true;
    }

  private:
    const unsigned char* bytes_;
    std::size_t count_;
};

bool Accept(ktPictureFormat format, long long width, long long height, long long pixels, ktPictureHeader& header) {
    if (width <= 0 || height <= 0) return false;
    header.format = format;
    header.width = width;
    header.height = height;
    header.pixels = pixels;
    return true;
}

// Sides are at most 2^32, so their product fits.
bool AcceptSides(ktPictureFormat format, std::uint64_t width, std::uint64_t height, ktPictureHeader& header) {
    if (width > 0xffffffffu || height > 0xffffffffu) return false;
    const auto w = static_cast<long long>(width);
    const auto h = static_cast<long long>(height);
    return Accept(format, w, h, w * h, header);
}

bool ReadPng(const PictureBytes& data, ktPictureHeader& header) {
    // The signature, then the IHDR chunk: length (4), type (4), width (4), height (4).
    if (!data.Starts("\x89PNG\r\n\x1a\n") || !data.Starts("IHDR", 12)) return false;
    std::uint64_t width = 0, height = 0;
    return data.Number(16, 4, true, width) && data.Number(20, 4, true, height) &&
           AcceptSides(ktPictureFormat::kPng, width, height, header);
}

bool IsFrameMarker(unsigned marker) {
    // SOF0 to SOF15, less DHT (C4), JPG (C8) and DAC (CC), which share the range.
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

bool ReadJpeg(const PictureBytes& data, ktPictureHeader& header) {
    if (!data.Starts("\xff\xd8")) return false;
    std::size_t at = 2;
    for (;;) {
        unsigned value = 0;
        if (!data.Byte(at, value) || value != 0xff) return false;
        // Any number of fill bytes may stand before a marker.
        while (data.Byte(at, value) && value == 0xff) ++at;
        unsigned marker = 0;
        if (!data.Byte(at, marker)) return false;
        ++at;
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8)) continue;  // no length follows
        // The frame header must come before the scan and the end of the image.
        if (marker == 0xd9 || marker == 0xda) return false;
        std::uint64_t length = 0;
        if (!data.Number(at, 2, true, length) || length < 2) return false;
        if (IsFrameMarker(marker)) {
            // Length (2), precision (1), height (2), width (2). A height of 0 (set later by
            // a DNL marker) is refused: the decoder cannot tell the size beforehand either.
            std::uint64_t height = 0, width = 0;
            return data.Number(at + 3, 2, true, height) && data.Number(at + 5, 2, true, width) &&
                   AcceptSides(ktPictureFormat::kJpeg, width, height, header);
        }
        at += static_cast<std::size_t>(length);
    }
}

// Past a chain of GIF data sub-blocks (each a length byte and that many bytes, ended by a
// zero length); false when the data end first.
bool SkipGifSubBlocks(const PictureBytes& data, std::size_t& at) {
    for (;;) {
        unsigned length = 0;
        if (!data.Byte(at, length)) return false;
        ++at;
        if (length == 0) return true;
        at += length;
    }
}

bool ReadGif(const PictureBytes& data, ktPictureHeader& header) {
    if (!data.Starts("GIF87a") && !data.Starts("GIF89a")) return false;
    std::uint64_t screenWidth = 0, screenHeight = 0;
    unsigned flags = 0;
    if (!data.Number(6, 2, false, screenWidth) || !data.Number(8, 2, false, screenHeight) || !data.Byte(10, flags))
        return false;
    std::size_t at = 13;
    if (flags & 0x80) at += 3u << ((flags & 7u) + 1);  // the global colour table
    long long width = static_cast<long long>(screenWidth);
    long long height = static_cast<long long>(screenHeight);
    long long pixels = width * height;
    int frames = 0;
    // The toolkit's reader decodes every frame before it hands out the first, so each one
    // counts; a stream that ends early is decoded as far as it goes.
    for (;;) {
        unsigned block = 0;
        if (!data.Byte(at, block) || block == 0x3b) break;
        if (block == 0x21) {
            at += 2;  // introducer and label
            if (!SkipGifSubBlocks(data, at)) break;
        } else if (block == 0x2c) {
            std::uint64_t frameWidth = 0, frameHeight = 0;
            unsigned frameFlags = 0;
            if (!data.Number(at + 5, 2, false, frameWidth) || !data.Number(at + 7, 2, false, frameHeight) ||
                !data.Byte(at + 9, frameFlags))
                break;
            ++frames;
            width = std::max(width, static_cast<long long>(frameWidth));
            height = std::max(height, static_cast<long long>(frameHeight));
            pixels += static_cast<long long>(frameWidth * frameHeight);
            at += 10;
            if (frameFlags & 0x80) at += 3u << ((frameFlags & 7u) + 1);  // the local colour table
            at += 1;                                                      // the LZW code size
            if (!SkipGifSubBlocks(data, at)) break;
        } else {
            return false;
        }
    }
    if (frames == 0) return false;
    return Accept(ktPictureFormat::kGif, width, height, pixels, header);
}

bool ReadBmp(const PictureBytes& data, ktPictureHeader& header) {
    std::uint64_t infoSize = 0;
    if (!data.Starts("BM") || !data.Number(14, 4, false, infoSize)) return false;
    std::uint64_t width = 0, height = 0;
    if (infoSize == 12) {
        // The old OS/2 header: unsigned 16-bit sides.
        return data.Number(18, 2, false, width) && data.Number(20, 2, false, height) &&
               AcceptSides(ktPictureFormat::kBmp, width, height, header);
    }
    if (infoSize < 16 || !data.Number(18, 4, false, width) || !data.Number(22, 4, false, height)) return false;
    // Signed 32-bit sides; a negative height stores the rows top down.
    const auto signedWidth = static_cast<std::int64_t>(static_cast<std::int32_t>(static_cast<std::uint32_t>(width)));
    auto signedHeight = static_cast<std::int64_t>(static_cast<std::int32_t>(static_cast<std::uint32_t>(height)));
    if (signedHeight < 0) signedHeight = -signedHeight;
    if (signedWidth <= 0) return false;
    return AcceptSides(ktPictureFormat::kBmp, static_cast<std::uint64_t>(signedWidth),
                       static_cast<std::uint64_t>(signedHeight), header);
}

// One TIFF directory entry's single number (SHORT, LONG or LONG8), stored in its value
// field; false for any other type or a count other than one.
bool TiffEntryNumber(const PictureBytes& data, std::size_t entry, bool big, bool bigEndian, std::uint64_t& value) {
    std::uint64_t type = 0, count = 0;
    const std::size_t countSize = big ? 8 : 4;
    if (!data.Number(entry + 2, 2, bigEndian, type) || !data.Number(entry + 4, countSize, bigEndian, count) ||
        count != 1)
        return false;
    const std::size_t valueAt = entry + 4 + countSize;
    switch (type) {
        case 3: return data.Number(valueAt, 2, bigEndian, value);   // SHORT
        case 4: return data.Number(valueAt, 4, bigEndian, value);   // LONG
        case 16: return big && data.Number(valueAt, 8, bigEndian, value);  // LONG8
        default: return false;
    }
}

bool ReadTiff(const PictureBytes& data, ktPictureHeader& header) {
    bool bigEndian = false;
    if (data.Starts("II")) bigEndian = false;
    else if (data.Starts("MM")) bigEndian = true;
    else return false;
    std::uint64_t magic = 0, directory = 0;
    if (!data.Number(2, 2, bigEndian, magic)) return false;
    const bool big = magic == 43;
    if (magic != 42 && !big) return false;
    if (!data.Number(big ? 8 : 4, big ? 8 : 4, bigEndian, directory) || directory >= data.Size()) return false;
    // The toolkit decodes the first image: its directory holds the sides (tags 256, 257).
    std::uint64_t entries = 0;
    const std::size_t countSize = big ? 8 : 2;
    const std::size_t entrySize = big ? 20 : 12;
    const auto first = static_cast<std::size_t>(directory);
    if (!data.Number(first, countSize, bigEndian, entries) || entries > data.Size() / entrySize) return false;
    std::uint64_t width = 0, height = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(entries); ++i) {
        const std::size_t entry = first + countSize + i * entrySize;
        std::uint64_t tag = 0;
        if (!data.Number(entry, 2, bigEndian, tag)) return false;
        if (tag == 256 && !TiffEntryNumber(data, entry, big, bigEndian, width)) return false;
        if (tag == 257 && !TiffEntryNumber(data, entry, big, bigEndian, height)) return false;
    }
    return AcceptSides(ktPictureFormat::kTiff, width, height, header);
}

bool ReadPcx(const PictureBytes& data, ktPictureHeader& header) {
    unsigned manufacturer = 0, encoding = 0;
    std::uint64_t left = 0, top = 0, right = 0, bottom = 0;
    if (!data.Byte(0, manufacturer) || manufacturer != 0x0a || !data.Byte(2, encoding) || encoding != 1 ||
        !data.Number(4, 2, false, left) || !data.Number(6, 2, false, top) || !data.Number(8, 2, false, right) ||
        !data.Number(10, 2, false, bottom) || right < left || bottom < top)
        return false;
    return AcceptSides(ktPictureFormat::kPcx, right - left + 1, bottom - top + 1, header);
}

// The first string of the XPM array: "width height colours characters-per-pixel".
bool ReadXpm(const PictureBytes& data, const unsigned char* bytes, ktPictureHeader& header) {
    if (!data.Starts("/* XPM */")) return false;
    std::size_t at = 9;
    while (at < data.Size() && bytes[at] != '{') ++at;
    while (at < data.Size() && bytes[at] != '"') ++at;
    ++at;
    std::uint64_t sides[2] = {0, 0};
    for (std::uint64_t& side : sides) {
        while (at < data.Size() && (bytes[at] == ' ' || bytes[at] == '\t')) ++at;
        if (at >= data.Size() || bytes[at] < '0' || bytes[at] > '9') return false;
        for (; at < data.Size() && bytes[at] >= '0' && bytes[at] <= '9'; ++at) {
            side = side * 10 + (bytes[at] - '0');
            if (side > 0xffffffffu) return false;
        }
    }
    return AcceptSides(ktPictureFormat::kXpm, sides[0], sides[1], header);
}

}  // namespace

bool ReadPictureHeader(const unsigned char* bytes, std::size_t count, ktPictureHeader& header) {
    if (bytes == nullptr || count == 0) return false;
    const PictureBytes data(bytes, count);
    ktPictureHeader read;
    const bool known = ReadPng(data, read) || ReadJpeg(data, read) || ReadGif(data, read) || ReadBmp(data, read) ||
                       ReadTiff(data, read) || ReadPcx(data, read) || ReadXpm(data, bytes, read);
    if (known) header = read;
    return known;
}

}  // namespace qb
