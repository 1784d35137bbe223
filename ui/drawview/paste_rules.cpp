/*
 * Works out the numbers for a paste from plain bytes, sizes and rectangles. The functions keep no
 * state and do not call each other, so callers may use them in any order. Both placement functions
 * return whole-pixel rectangles relative to the canvas's top left corner.
 */
#include "ui/drawview/paste_rules.h"

#include <algorithm>

#include <zlib.h>

namespace qb::ktPasteRules {

namespace {

constexpr int kNudgePixels = 20;
constexpr double kPictureShare = 0.9;

}  // namespace

std::uint32_t Checksum(const unsigned char* bytes, std::size_t count) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes lengths of at most 4 GiB at once.
    constexpr std::size_t kChunk = 1u << 30;
    // Each part continues from the previous crc, so the result equals that of a single pass; zero
    // bytes give 0.
    while (count > 0) {
        const std::size_t part = count < kChunk ? count : kChunk;
        crc = crc32(crc, bytes, static_cast<uInt>(part));
        bytes += part;
        count -= part;
    }
    return static_cast<std::uint32_t>(crc);
}

int NudgeDistance(int repeatCount) { return kNudgePixels * (repeatCount + 1); }

wxRect FitPastedPicture(const wxSize& image, const wxSize& canvas) {
    if (image.x <= 0 || image.y <= 0 || canvas.x <= 0 || canvas.y <= 0) return wxRect();
    // 64-bit products: a picture of many thousand pixels per side times a wide canvas.
    long long w = image.x;
    long long h = image.y;
    const long long cw = canvas.x;
    const long long ch = canvas.y;
    bool reduced = false;
    if (static_cast<double>(w) > kPictureShare * static_cast<double>(cw)) {
        // The height must be computed while w still holds the old width. A 2000x1000 picture on a
        // 1000x800 canvas becomes 1000x500, passes the height test, then shrinks to 900x450 at
        // (50, 175).
        h = cw * h / w;
        w = cw;
        reduced = true;
    }
    if (static_cast<double>(h) > kPictureShare * static_cast<double>(ch)) {
        w = h > 0 ? ch * w / h : w;
        h = ch;
        reduced = true;
    }
    if (reduced) {
        w = static_cast<long long>(kPictureShare * static_cast<double>(w));
        h = static_cast<long long>(kPictureShare * static_cast<double>(h));
    }
    // Integer division can flatten a very thin picture to 0, such as 10000x1 on a canvas 1000
    // wide.
    w = w < 1 ? 1 : w;
    h = h < 1 ? 1 : h;
    return wxRect(static_cast<int>((cw - w) / 2), static_cast<int>((ch - h) / 2), static_cast<int>(w),
                  static_cast<int>(h));
}

wxRect ImportArea(const wxSize& canvas, const wxRect& occupied, int gap, bool& beyondCanvas) {
    beyondCanvas = false;
    const wxRect whole(canvas);
    if (occupied.IsEmpty()) return whole;
    const int left = occupied.GetLeft() - gap;
    // GetRight is the last covered pixel, hence the 1.
    const int right = occupied.GetRight() + 1 + gap;
    const int top = occupied.GetTop() - gap;
    const int bottom = occupied.GetBottom() + 1 + gap;
    const wxRect strips[] = {
        wxRect(0, 0, left, canvas.y),
        wxRect(right, 0, canvas.x - right, canvas.y),
        wxRect(0, 0, canvas.x, top),
        wxRect(0, bottom, canvas.x, canvas.y - bottom),
    };
    wxRect best;
    long long bestArea = 0;
    for (const wxRect& strip : strips) {
        // Also drops strips of negative size, left where the figure or its gap passes the canvas
        // edge.
        if (strip.width < canvas.x / 4 || strip.height < canvas.y / 4) continue;
        const long long area = static_cast<long long>(strip.width) * strip.height;
        // On equal areas the earlier strip stays.
        if (area > bestArea) {
            bestArea = area;
            best = strip;
        }
    }
    if (bestArea > 0) return best;
    beyondCanvas = true;
    return wxRect(right, occupied.y, std::max(occupied.width, 1), std::max(occupied.height, 1));
}

}  // namespace qb::ktPasteRules
