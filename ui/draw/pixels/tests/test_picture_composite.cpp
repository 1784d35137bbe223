// Small pictures laid straight into the paint's image against the same pictures drawn by
// the graphics context, pixel by pixel, on a striped background, in contexts with and
// without clips and offsets.

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/region.h>

#include "ui/draw/picture_composite.h"
#include "ui/draw/pixels/tests/striped_pictures.h"

namespace qb {
namespace test_picture_composite {

using striped_pictures::CountDiffering;
using striped_pictures::DrawStripes;

constexpr int kWidth = 160;
constexpr int kHeight = 90;

// A picture of every opacity and several colours: what typeset values and labels are.
wxImage Translucent() {
    wxImage picture(23, 17);
    picture.InitAlpha();
    for (int y = 0; y < picture.GetHeight(); ++y) {
        for (int x = 0; x < picture.GetWidth(); ++x) {
            picture.SetRGB(x, y, static_cast<unsigned char>(11 * x), static_cast<unsigned char>(15 * y),
                           static_cast<unsigned char>(255 - 9 * x));
            picture.SetAlpha(x, y, static_cast<unsigned char>((x * 37 + y * 91) % 256));
        }
    }
    return picture;
}

// Places inside the image, across each of its edges and wholly outside it.
const wxPoint kPlaces[] = {{10, 10}, {70, 40}, {-8, 30}, {148, 5}, {60, -9}, {100, 80}, {-40, -40}, {200, 20}};

// Sets up a context the way one of the cases asks (a clip, an offset, a scale).
using ContextSetup = std::function<void(wxGCDC&)>;

// The striped image with the picture at every place: laid directly where the context
// allows it, else drawn by the context; counts the places laid directly.
wxImage DrawPlaces(const ContextSetup& setup, bool direct, int& laid) {
    wxBitmap bitmap(kWidth, kHeight, 24);
    laid = 0;
    {
        wxMemoryDC memory(bitmap);
        wxGCDC graphics(memory);
        DrawStripes(graphics, kWidth, kHeight, 5);
        setup(graphics);
        wxGraphicsContext* gc = graphics.GetGraphicsContext();
        const wxGraphicsBitmap picture = gc->CreateBitmapFromImage(Translucent());
        for (const wxPoint& at : kPlaces) {
            if (direct && LayPictureDirectly(*gc, picture, at.x, at.y, 23, 17)) ++laid;
            else gc->DrawBitmap(picture, at.x, at.y, 23, 17);
        }
    }
    return bitmap.ConvertToImage();
}

// Laid directly, every pixel comes out as the context draws it; where the context would
// resample or blend partly covered pixels, it is left to draw the picture itself.
TEST(PictureComposite, LaidPicturesMatchTheContextsDrawingOrAreDeclined) {
    struct Case {
        const char* what;
        ContextSetup setup;
        bool laid;
    };
    const Case cases[] = {
        {"no clip", [](wxGCDC&) {}, true},
        {"a clip rectangle", [](wxGCDC& dc) { dc.SetClippingRegion(wxRect(15, 12, 90, 50)); }, true},
        {"a clip of two rectangles",
         [](wxGCDC& dc) {
             wxRegion region(wxRect(0, 0, 40, 40));
             region.Union(wxRect(60, 30, 80, 50));
             dc.SetDeviceClippingRegion(region);
         },
         true},
        {"a moved origin", [](wxGCDC& dc) { dc.SetDeviceOrigin(7, -3); }, true},
        {"a clip within a moved origin",
         [](wxGCDC& dc) {
             dc.SetDeviceOrigin(5, 4);
             dc.SetClippingRegion(wxRect(0, 0, 70, 45));
         },
         true},
        {"a scaled context", [](wxGCDC& dc) { dc.SetUserScale(1.5, 1.5); }, false},
        {"a clip of part pixels", [](wxGCDC& dc) { dc.GetGraphicsContext()->Clip(10.5, 10.25, 60.0, 40.0); }, false},
        {"another blending",
         [](wxGCDC& dc) { dc.GetGraphicsContext()->SetCompositionMode(wxCOMPOSITION_SOURCE); }, false},
    };
    wxFileName::Mkdir("draw-pixels", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    for (const Case& c : cases) {
        int laid = 0;
        int unused = 0;
        const wxImage direct = DrawPlaces(c.setup, true, laid);
        const wxImage drawn = DrawPlaces(c.setup, false, unused);
        EXPECT_EQ(CountDiffering(direct, drawn), 0) << c.what;
        EXPECT_EQ(laid, c.laid ? static_cast<int>(std::size(kPlaces)) : 0) << c.what;
        if (std::string(c.what) == "a clip of two rectangles")
            direct.SaveFile("draw-pixels/PicturesLaidDirectly.png", wxBITMAP_TYPE_PNG);
    }
}

}  // namespace test_picture_composite
}  // namespace qb
