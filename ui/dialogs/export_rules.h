#pragma once

// The arithmetic of exporting pictures, apart from any window: the image types and their
// file extensions, the size of a picture at a resolution and the cap on it, the resolution
// options a written image carries, the region exported when no marquee was drawn, and the
// page scaling and bounding box of an EPS file.

#include <functional>

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxImage;

namespace qb::export_rules {

// The image types in the order of the export dialog's filters; kClipboard makes a bitmap
// for the clipboard instead of a file.
enum ImageType : int { kBmp = 0, kJpeg = 1, kTiff = 2, kPng = 3, kXpm = 4, kClipboard = 5 };
constexpr int kFileTypeCount = 5;

// The dialog's description of a file type ("PNG file (*.png)"), untranslated; empty
// outside 0..4.
wxString TypeDescription(int type);
// "bmp", "jpg", "tif", "png", "xpm"; empty outside 0..4.
wxString TypeExtension(int type);
// The toolkit's writer of a file type; wxBITMAP_TYPE_INVALID outside 0..4.
wxBitmapType TypeWriter(int type);
// The first type whose extension equals the text, ignoring case, with "jpeg" and "tiff"
// as other spellings; -1 when none does.
int TypeIndexOfExtension(const wxString& extension);
// The path with its extension replaced by the type's (added when it has none); a path
// whose extension already names the type is kept.
wxString WithTypeExtension(const wxString& path, int type);

// Resolutions a user may ask for, in dots per inch.
constexpr int kMinimumDpi = 1;
constexpr int kMaximumDpi = 10000;
// The resolution typed into the dialog: true and the value for a decimal integer within
// the limits, false otherwise.
bool ParseDpi(const wxString& text, int& dpi);

// A picture's pixel size for a page region of the given millimetres:
// trunc(dpi / 25.4 x size + 1) in each direction.
wxSize PixelSizeOfPageRegion(double widthMM, double heightMM, double dpi);
// No side may pass what the X server and cairo can hold, and the whole picture must stay
// within memory a desktop has to spare (about 400 MB while it is drawn).
constexpr int kMaximumPixelSide = 32767;
constexpr long long kMaximumPixelCount = 100'000'000;
bool FitsPixelCap(const wxSize& size);

// A marquee one pixel wide or high is grown by a pixel on every side, so that a region
// that would be a line still makes a picture.
wxRect GrowThinMarquee(const wxRect& marquee);

// Every image carries its resolution in whole dots per inch, which BMP and PNG files hold
// as pixels per metre; JPEG images carry quality 100 and TIFF images compression 1.
void SetResolutionOptions(wxImage& image, double dpi, int type);

// The region exported when no marquee was drawn: the extent of what is shown, clipped to
// the client area and grown by a tenth of its width on every side; the whole client area
// when nothing is shown or the extent is the client area.
wxRect ExportRectOfExtent(const wxRect& client, const wxRect& extent);

// The factor that fits the canvas onto an EPS page: page points per canvas pixel in each
// direction, the smaller of the two. 0 when a size is missing.
double EpsFitScale(const wxSize& pagePoints, const wxSize& pageMM, const wxSize& paperMM, const wxSize& canvas);

struct EpsBoundingBox {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
};
// The bounding box, in PostScript points from the page's bottom-left corner, of the canvas
// rectangle drawn at the scale on a page the height in points.
EpsBoundingBox EpsBoundingBoxOf(const wxRect& rect, double scale, int pageHeightPoints);
// "%%BoundingBox: x0 y0 x1 y1"
wxString EpsBoundingBoxLine(const EpsBoundingBox& box);

// The longest text "left...right" made of the path's ends that is narrower than the width;
// the path itself when it fits, empty when no shortening does. The measure gives a text's
// width in the label's font.
wxString ShortenPathToFit(const wxString& path, int width, const std::function<int(const wxString&)>& measure);

}  // namespace qb::export_rules
