#pragma once

// The size a picture declares, read from its header without decoding it. Pictures are
// outside input (files, the clipboard, documents, the gallery): a tiny file may declare
// a size whose pixels would take gigabytes, and the toolkit's decoders allocate them all
// before they find out. Every picture reader asks this first and refuses an oversized
// picture before a decoder sees it; the decoder then gets the one format read here.
//
// Known formats: PNG, JPEG, GIF (every frame, which the toolkit's reader decodes all of),
// BMP, TIFF (classic and big, the first image), PCX and XPM. Anything else is refused as
// unreadable, since its size cannot be told beforehand.

#include <cstddef>

namespace qb {

enum class ktPictureFormat { kUnknown, kPng, kJpeg, kGif, kBmp, kTiff, kPcx, kXpm };

struct ktPictureHeader {
    ktPictureFormat format = ktPictureFormat::kUnknown;
    // The picture's declared size (for GIF the largest of the screen and its frames).
    long long width = 0;
    long long height = 0;
    // The pixels the decoder holds at once (for GIF the screen and all frames together).
    long long pixels = 0;
};

// False when the bytes hold no picture of a known format or its header is damaged or cut
// short; the header then stays as it was.
bool ReadPictureHeader(const unsigned char* bytes, std::size_t count, ktPictureHeader& header);

}  // namespace qb
