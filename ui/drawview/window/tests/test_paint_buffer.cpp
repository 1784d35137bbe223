#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include <wx/bitmap.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "ui/drawview/paint_buffer.h"
#include "ui/widgets/graphics/gcdc_ex.h"

namespace qb {
namespace {

const wxSize kSize(90, 60);

// Lines of odd and even widths at whole and half pixels, a filled and outlined rectangle
// and a text, all with what the device context starts with but for the line pens.
void DrawSample(wxDC& dc) {
    dc.DrawRectangle(5, 5, 30, 20);
    dc.DrawText(wxS("Ab"), 40, 8);
    dc.SetPen(wxPen(*wxBLUE, 1));
    dc.DrawLine(3, 40, 80, 52);
    dc.DrawLine(10, 30, 10, 55);
    dc.SetPen(wxPen(*wxRED, 2));
    dc.DrawLine(20, 31, 85, 31);
    dc.DrawCircle(70, 20, 9);
}

// The sample drawn as the canvas drew before it had a buffer of its own: on a memory
// bitmap of the size at the scale.
wxImage DrawnOnBitmap(double scale) {
    wxBitmap bitmap;
    bitmap.CreateWithDIPSize(kSize, scale, 24);
    {
        wxMemoryDC memory(bitmap);
        memory.SetBackground(*wxWHITE_BRUSH);
        memory.Clear();
        wxGCDC graphics(memory);
        DrawSample(graphics);
    }
    return bitmap.ConvertToImage();
}

int LargestDifference(const wxImage& a, const wxImage& b) {
    if (a.GetSize() != b.GetSize()) return 256;
    int largest = 0;
    const unsigned char* p = a.GetData();
    const unsigned char* q = b.GetData();
    const long bytes = 3L * a.GetWidth() * a.GetHeight();
    for (long i = 0; i < bytes; ++i) largest = std::max(largest, std::abs(int{p[i]} - int{q[i]}));
    return largest;
}

// The buffer draws what a memory bitmap of its size and scale shows, pixel for pixel, from
// the same starting pen, brush and font, and copies it to a device unchanged.
TEST(PaintBufferTest, DrawsAndCopiesWhatAMemoryBitmapOfItsScaleShows) {
    for (const double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        wxBitmap target;
        target.CreateWithDIPSize(kSize, scale, 24);
        wxMemoryDC window(target);
        ktPaintBuffer buffer;
        ASSERT_TRUE(buffer.Prepare(window, kSize, scale));
        EXPECT_TRUE(buffer.Fits(kSize, scale));
        EXPECT_FALSE(buffer.Fits(kSize, scale + 1.0));
        {
            const std::unique_ptr<wxGCDCEx> dc = buffer.CreateDC();
            ASSERT_NE(dc, nullptr);
            EXPECT_EQ(dc->GetSize(), kSize);
            dc->SetBackground(*wxWHITE_BRUSH);
            dc->Clear();
            DrawSample(*dc);
        }
        const wxImage expected = DrawnOnBitmap(scale);
        const wxBitmap picture = buffer.ToBitmap();
        EXPECT_EQ(picture.GetScaleFactor(), scale);
        EXPECT_EQ(LargestDifference(picture.ConvertToImage(), expected), 0);
        buffer.CopyTo(window);
        window.SelectObject(wxNullBitmap);
        EXPECT_EQ(LargestDifference(target.ConvertToImage(), expected), 0);
    }
}

}  // namespace
}  // namespace qb
