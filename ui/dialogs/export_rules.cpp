#include "ui/dialogs/export_rules.h"

#include <algorithm>
#include <cmath>

#include <wx/filename.h>
#include <wx/image.h>

namespace qb::export_rules {

namespace {

struct TypeEntry {
    const char* description;
    const char* extension;
    wxBitmapType writer;
};

constexpr TypeEntry kTypes[kFileTypeCount] = {
    {"BMP file (*.bmp)", "bmp", wxBITMAP_TYPE_BMP},  {"JPEG file (*.jpg)", "jpg", wxBITMAP_TYPE_JPEG},
    {"TIFF file (*.tif)", "tif", wxBITMAP_TYPE_TIFF}, {"PNG file (*.png)", "png", wxBITMAP_TYPE_PNG},
    {"XPM file (*.xpm)", "xpm", wxBITMAP_TYPE_XPM},
};

const TypeEntry* Entry(int type) { return type >= 0 && type < kFileTypeCount ? &kTypes[type] : nullptr; }

constexpr double kMillimetresPerInch = 25.4;

// A value truncated towards zero into an int, saturating far outside its range.
int TruncateToInt(double value) {
    if (!(value > -2e9)) return value != value ? 0 : -2000000000;
    if (value > 2e9) return 2000000000;
    return static_cast<int>(value);
}

}  // namespace

wxString TypeDescription(int type) {
    const TypeEntry* entry = Entry(type);
    return entry ? wxString(entry->description) : wxString();
}

wxString TypeExtension(int type) {
    const TypeEntry* entry = Entry(type);
    return entry ? wxString(entry->extension) : wxString();
}

wxBitmapType TypeWriter(int type) {
    const TypeEntry* entry = Entry(type);
    return entry ? entry->writer : wxBITMAP_TYPE_INVALID;
}

int TypeIndexOfExtension(const wxString& extension) {
    for (int type = 0; type < kFileTypeCount; ++type)
        if (extension.IsSameAs(kTypes[type].extension, false)) return type;
    // The long spellings that other programs write are the same formats.
    if (extension.IsSameAs("jpeg", false)) return kJpeg;
    if (extension.IsSameAs("tiff", false)) return kTiff;
    return -1;
}

wxString WithTypeExtension(const wxString& path, int type) {
    if (path.empty() || !Entry(type)) return path;
    wxFileName name(path);
    // A name that already says the type (in any case or spelling) is the user's to keep.
    if (name.HasExt() && TypeIndexOfExtension(name.GetExt()) == type) return path;
    name.SetExt(TypeExtension(type));
    return name.GetFullPath();
}

bool ParseDpi(const wxString& text, int& dpi) {
    const wxString trimmed = wxString(text).Trim(true).Trim(false);
    long value = 0;
    if (trimmed.empty() || !trimmed.ToLong(&value, 10)) return false;
    if (value < kMinimumDpi || value > kMaximumDpi) return false;
    dpi = static_cast<int>(value);
    return true;
}

wxSize PixelSizeOfPageRegion(double widthMM, double heightMM, double dpi) {
    const double perMM = dpi / kMillimetresPerInch;
    return {TruncateToInt(perMM * widthMM + 1.0), TruncateToInt(perMM * heightMM + 1.0)};
}

bool FitsPixelCap(const wxSize& size) {
    if (size.x <= 0 || size.y <= 0) return false;
    if (size.x > kMaximumPixelSide || size.y > kMaximumPixelSide) return false;
    return static_cast<long long>(size.x) * size.y <= kMaximumPixelCount;
}

wxRect GrowThinMarquee(const wxRect& marquee) {
    if (marquee.width == 1 || marquee.height == 1) return wxRect(marquee).Inflate(1, 1);
    return marquee;
}

void SetResolutionOptions(wxImage& image, double dpi, int type) {
    const int dotsPerInch = TruncateToInt(dpi);
    image.SetOption(wxIMAGE_OPTION_RESOLUTIONX, dotsPerInch);
    image.SetOption(wxIMAGE_OPTION_RESOLUTIONY, dotsPerInch);
    image.SetOption(wxIMAGE_OPTION_RESOLUTION, dotsPerInch);
    // BMP and PNG files hold pixels per metre. The toolkit's writers convert from the unit
    // given with the numbers, trunc(dpi / 0.0254): the same pixels per metre as
    // trunc(dpi / 25.4 x 1000). Numbers already in pixels per metre would be read as inches.
    image.SetOption(wxIMAGE_OPTION_RESOLUTIONUNIT, wxIMAGE_RESOLUTION_INCHES);
    // A figure is mostly white: plain rows and the fastest compression make files nearly as
    // small as trying every row filter at full compression, in a fraction of the time for a
    // picture of tens of millions of pixels.
    if (type == kPng) {
        constexpr int kPngNoRowFilter = 0x08;
        image.SetOption(wxIMAGE_OPTION_PNG_FILTER, kPngNoRowFilter);
        image.SetOption(wxIMAGE_OPTION_PNG_COMPRESSION_LEVEL, 1);
    }
    if (type == kJpeg) image.SetOption(wxIMAGE_OPTION_QUALITY, 100);
    if (type == kTiff) image.SetOption(wxIMAGE_OPTION_TIFF_COMPRESSION, 1);
}

wxRect ExportRectOfExtent(const wxRect& client, const wxRect& extent) {
    if (extent.width <= 0) return client;
    if (extent == client) return extent;
    wxRect region = extent;
    if (!client.Contains(region)) region = region.Intersect(client);
    const int margin = TruncateToInt(0.1 * region.width);
    return region.Inflate(margin, margin);
}

double EpsFitScale(const wxSize& pagePoints, const wxSize& pageMM, const wxSize& paperMM, const wxSize& canvas) {
    if (pageMM.x <= 0 || pageMM.y <= 0 || canvas.x <= 0 || canvas.y <= 0 || paperMM.x <= 0 || paperMM.y <= 0)
        return 0.0;
    const double sx = static_cast<double>(pagePoints.x) / pageMM.x * paperMM.x / canvas.x;
    const double sy = static_cast<double>(pagePoints.y) / pageMM.y * paperMM.y / canvas.y;
    return sx < sy ? sx : sy;
}

EpsBoundingBox EpsBoundingBoxOf(const wxRect& rect, double scale, int pageHeightPoints) {
    const int x0 = TruncateToInt(rect.x * scale);
    const int y0 = TruncateToInt(pageHeightPoints - (rect.y + rect.height - 1) * scale);
    const int width = TruncateToInt(rect.width * scale);
    const int height = TruncateToInt(rect.height * scale);
    return {x0, y0, x0 + width - 1, y0 + height - 1};
}

wxString EpsBoundingBoxLine(const EpsBoundingBox& box) {
    return wxString::Format("%%%%BoundingBox: %d %d %d %d", box.x0, box.y0, box.x1, box.y1);
}

wxString ShortenPathToFit(const wxString& path, int width, const std::function<int(const wxString&)>& measure) {
    if (measure(path) <= width) return path;
    const size_t n = path.length();
    wxString best;
    wxString left;
    wxString right;
    for (size_t i = 0; i + 1 + i < n; ++i) {
        const wxString nextLeft = left + path[i];
        const wxString nextRight = wxString(path[n - 1 - i]) + right;
        const wxString candidate = nextLeft + "..." + nextRight;
        if (measure(candidate) >= width) break;
        best = candidate;
        left = nextLeft;
        right = nextRight;
    }
    return best;
}

}  // namespace qb::export_rules
