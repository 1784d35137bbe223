#pragma once

// The arithmetic of pasting, apart from any window: the checksum that tells a repeated
// paste of the same figure data, how far a paste is nudged aside, and where a pasted
// picture goes on the canvas.

#include <cstddef>
#include <cstdint>

#include <wx/gdicmn.h>

namespace qb::ktPasteRules {

// The standard CRC-32 of the bytes (the one of zip and PNG).
std::uint32_t Checksum(const unsigned char* bytes, std::size_t count);

// Pixels a paste that lands on items already there moves right and up: 20 for the first
// paste of a content, 20 more for each repeat of it.
int NudgeDistance(int repeatCount);

// The device rectangle of a pasted picture: a picture wider than 90 percent of the canvas
// is scaled to the canvas width, one taller than 90 percent to the canvas height, and a
// scaled picture then shrinks to 90 percent of that, its aspect ratio kept; a smaller one
// keeps its size. Centred on the canvas. Empty for an empty image or canvas.
wxRect FitPastedPicture(const wxSize& image, const wxSize& canvas);

// Where an imported figure goes on a canvas whose figure already covers `occupied` (device
// pixels; empty for an empty figure): the whole canvas when nothing is there; otherwise
// the largest free strip of the canvas beside the figure (left, right, above or below, a
// `gap` away from it), so that the two figures do not meet. When no strip is at least a
// quarter of the canvas across both ways, a place of the figure's own size to its right,
// beyond the canvas; `beyondCanvas` then tells the caller to bring both into view.
wxRect ImportArea(const wxSize& canvas, const wxRect& occupied, int gap, bool& beyondCanvas);

}  // namespace qb::ktPasteRules
