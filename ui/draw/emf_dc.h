#pragma once

// A device context that writes what is drawn on it as an enhanced metafile: the vector
// picture format of Windows, which office programs on every system read. Lines, polygons,
// rectangles, ellipses and arcs become the metafile's own shapes with their pens and
// brushes, text becomes text in its font, and bitmaps (typeset values, pictures) become
// device-independent bitmaps blended over white. The file is made in memory; Finish gives
// its bytes.
//
// Coordinates are the context's device pixels at 96 dots per inch; the metafile's frame is
// the size given at construction.

#include <cstdint>
#include <vector>

#include <wx/dc.h>

namespace qb {

class EmfDC : public wxDC {
public:
    explicit EmfDC(const wxSize& size);

    // The whole file: header, the records drawn so far and the end record. Drawing after
    // this is not kept.
    std::vector<unsigned char> Finish();
};

// The record types the writer uses, as the format numbers them.
namespace emf {
constexpr uint32_t kHeader = 1;
constexpr uint32_t kPolygon = 3;
constexpr uint32_t kPolyline = 4;
constexpr uint32_t kEndOfFile = 14;
constexpr uint32_t kSetBackgroundMode = 18;
constexpr uint32_t kSetTextAlign = 22;
constexpr uint32_t kSetTextColour = 24;
constexpr uint32_t kIntersectClipRect = 30;
constexpr uint32_t kSaveDC = 33;
constexpr uint32_t kRestoreDC = 34;
constexpr uint32_t kSelectObject = 37;
constexpr uint32_t kCreatePen = 38;
constexpr uint32_t kCreateBrush = 39;
constexpr uint32_t kDeleteObject = 40;
constexpr uint32_t kEllipse = 42;
constexpr uint32_t kRectangle = 43;
constexpr uint32_t kStretchDIBits = 81;
constexpr uint32_t kCreateFont = 82;
constexpr uint32_t kTextOut = 84;
// " EMF", the header's signature.
constexpr uint32_t kSignature = 0x464D4520;
}  // namespace emf

}  // namespace qb
