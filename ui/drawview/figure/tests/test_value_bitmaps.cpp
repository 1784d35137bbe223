// The typeset values of measures drawn from the value bitmaps that a screen paint keeps:
// a real document in a draw view, painted like the canvas paints it (both passes into a
// bitmap through an anti-aliased graphics context), with and without a value bitmap set
// over the view's transform.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <memory>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/imagpng.h>

#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/item.h"
#include "doc/items/symbolic_result.h"
#include "doc/model/results/result.h"
#include "ui/drawview/figure/tests/figure_test_support.h"
#include "ui/notation/math_image_buffer.h"
#include "ui/notation/value_buffer_set.h"

namespace qb {
namespace test_value_bitmaps {

constexpr int kReal = ktItemSymbolicResult::kRealMode;
constexpr int kSymbolic = ktItemSymbolicResult::kSymbolicMode;
// A distance measure records its mark in layer 0 and its display (the name part, then the
// value) in layer 1, collapsed to the display's box.
constexpr int kMeasureDisplayLayer = 1;

// The largest difference of one colour channel between two pictures of one size, and
// where it is.
struct PictureDifference {
    int largest = 0;
    wxPoint at{-1, -1};
};

// Values drawn in black come out of their bitmaps exactly as typeset on the canvas; a
// coloured ink can differ by one level of a channel where the bitmap's alpha was rounded.
constexpr int kColouredInkTolerance = 1;

PictureDifference Compare(const wxImage& a, const wxImage& b) {
    PictureDifference difference;
    const unsigned char* p = a.GetData();
    const unsigned char* q = b.GetData();
    const int pixels = a.GetWidth() * a.GetHeight();
    for (int i = 0; i < pixels * 3; ++i) {
        const int d = std::abs(static_cast<int>(p[i]) - static_cast<int>(q[i]));
        if (d > difference.largest) {
            difference.largest = d;
            difference.at = wxPoint(i / 3 % a.GetWidth(), i / 3 / a.GetWidth());
        }
    }
    return difference;
}

// Keeps a painted picture for review: drawview-figure/<name>.png in the build folder.
void SaveForReview(const wxImage& picture, const std::string& name) {
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
    wxFileName::Mkdir("drawview-figure", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    EXPECT_TRUE(picture.SaveFile("drawview-figure/" + name + ".png", wxBITMAP_TYPE_PNG));
}

class ValueBitmapFigureTest : public ::testing::Test, public figure_test::HeadlessFigure {
protected:
    ValueBitmapFigureTest() : buffers(std::make_shared<ktValueBufferSet>(view.GetOwnTransform())) {}
    ~ValueBitmapFigureTest() override {
        document.StopAllEvaluations();
        EXPECT_TRUE(results_test_support::WaitForNoRunningEvaluations());
    }

    // One paint of the whole figure on white, as the canvas paints the screen (with the
    // set) or a copy of the figure (without).
    wxImage PaintPicture(bool withBuffers) {
        wxBitmap bitmap(kCanvasWidth, kCanvasHeight, 24);
        {
            wxMemoryDC memory(bitmap);
            memory.SetBackground(*wxWHITE_BRUSH);
            memory.Clear();
            wxGCDC graphics(memory);
            dvDC screen(&graphics);
            screen.SetViewRect(wxRect(0, 0, kCanvasWidth, kCanvasHeight));
            if (withBuffers) screen.SetValueBufferSet(buffers);
            view.RecordItems(screen);
            view.DrawItems(screen);
        }
        return bitmap.ConvertToImage();
    }

    // A measure of the distance between the points, in the value mode.
    ktItemWeakRef Measure(const ktItemWeakRef& a, const ktItemWeakRef& b, int valueMode = kReal) {
        return document.AddDistanceMeasure(a, b, valueMode, nullptr, nullptr, false);
    }
    // Starts the symbolic evaluations and waits until the measure's value is complete.
    void WaitForValue(const ktItemWeakRef& measure) {
        document.UpdateSymbolicResults(true);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        ktResult result;
        do {
            while (wxTheApp->HasPendingEvents()) wxTheApp->ProcessPendingEvents();
            ktItemLock<ktItem>(measure)->GetDisplayResult(result, 0);
            if (result.state == ktResult::kStateComplete) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (std::chrono::steady_clock::now() < deadline);
        ADD_FAILURE() << "the evaluation did not complete";
    }
    static ktValuePtr ShownValue(const ktItemWeakRef& measure) {
        ktResult result;
        ktItemLock<ktItem>(measure)->GetDisplayResult(result, 0);
        return result.GetValue();
    }
    // The bitmap of the measure's shown value; null when the set has none.
    std::shared_ptr<ktMath2DImageBuffer> ValueBitmap(const ktItemWeakRef& measure) const {
        return std::dynamic_pointer_cast<ktMath2DImageBuffer>(buffers->Find(ShownValue(measure)));
    }
    // Where the measure's value picture was last placed: it ends the display's box and is
    // centred on the box's middle line, as the name part is.
    wxRect ValuePictureRect(const ktItemWeakRef& measure) const {
        dvShapeSet shapes;
        view.GetShapeCache().GetShapes(measure, shapes);
        const wxRect display = shapes.GetLayerBounds(kMeasureDisplayLayer);
        const std::shared_ptr<ktMath2DImageBuffer> bitmap = ValueBitmap(measure);
        if (bitmap == nullptr) return wxRect();
        const wxSize size = bitmap->GetSize();
        return wxRect(wxPoint(display.GetRight() + 1 - size.x, display.y + display.height / 2 - size.y / 2), size);
    }
    void DragPoint(const ktItemWeakRef& point, double dx, double dy) {
        for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items())
            if (item) item->SetSelected(false);
        point.lock()->SetSelected(true);
        document.MarkSelectionOutOfDate();
        const s_point from = point.lock()->GetPositionOrOrigin();
        const s_point to(from.x + HBReal(dx), from.y + HBReal(dy));
        const ViewTransform& t = *view.GetTransform();
        document.DragSelection(from, to, t.WorldToPage(from), t.WorldToPage(to));
        document.DragSelectedItems();
    }

    std::shared_ptr<ktValueBufferSet> buffers;
};

TEST_F(ValueBitmapFigureTest, EveryShownValueIsTypesetOnceAcrossPassesAndPaints) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(3, 0);
    const ktItemWeakRef c = Point(0, -4);
    const std::vector<ktItemWeakRef> measures = {Measure(a, b), Measure(b, c), Measure(a, c, kSymbolic)};
    document.SolveAndRefresh(true);
    WaitForValue(measures.back());

    const wxImage first = PaintPicture(true);
    const wxImage second = PaintPicture(true);
    const wxImage third = PaintPicture(true);
    EXPECT_EQ(buffers->Size(), measures.size());
    for (const ktItemWeakRef& measure : measures) {
        const std::shared_ptr<ktMath2DImageBuffer> bitmap = ValueBitmap(measure);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->GetRenderCount(), 1);
    }
    EXPECT_EQ(Compare(first, second).largest, 0);
    EXPECT_EQ(Compare(first, third).largest, 0);
}

TEST_F(ValueBitmapFigureTest, ValuesFromBitmapsLookLikeValuesTypesetDirectly) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(3, 0);
    const ktItemWeakRef c = Point(-1, 4);
    Measure(a, b);
    Measure(b, c);
    WaitForValue(Measure(a, c, kSymbolic));
    document.SolveAndRefresh(true);

    const wxImage rendered = PaintPicture(true);
    const wxImage copied = PaintPicture(true);
    const wxImage direct = PaintPicture(false);
    const PictureDifference first = Compare(rendered, direct);
    EXPECT_EQ(first.largest, 0) << "at " << first.at.x << "," << first.at.y;
    const PictureDifference again = Compare(copied, direct);
    EXPECT_EQ(again.largest, 0) << "at " << again.at.x << "," << again.at.y;
}

TEST_F(ValueBitmapFigureTest, APaintWithoutTheSetLeavesTheScreensBitmapsAlone) {
    const ktItemWeakRef measure = Measure(Point(0, 0), Point(3, 0));
    PaintPicture(true);
    const std::shared_ptr<ktMath2DImageBuffer> bitmap = ValueBitmap(measure);
    ASSERT_NE(bitmap, nullptr);
    PaintPicture(false);
    EXPECT_EQ(buffers->Size(), 1u);
    EXPECT_EQ(ValueBitmap(measure), bitmap);
    EXPECT_EQ(bitmap->GetRenderCount(), 1);
}

TEST_F(ValueBitmapFigureTest, ADraggedPointShowsTheNewValueAndDropsTheOldBitmap) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(3, 0);
    const ktItemWeakRef measure = Measure(a, b);
    document.SolveAndRefresh(true);
    PaintPicture(true);
    const int before = ShownValue(measure).Serial();
    ASSERT_NE(ValueBitmap(measure), nullptr);

    // 3 becomes 5: the number and its picture change.
    DragPoint(b, 0, 4);
    EXPECT_NE(ShownValue(measure).Serial(), before);
    const wxImage screen = PaintPicture(true);
    const wxImage direct = PaintPicture(false);
    const PictureDifference difference = Compare(screen, direct);
    EXPECT_EQ(difference.largest, 0) << "at " << difference.at.x << "," << difference.at.y;
    // The old value's object is gone and took its bitmap along.
    EXPECT_EQ(buffers->Size(), 1u);
    ASSERT_NE(ValueBitmap(measure), nullptr);
    EXPECT_EQ(ValueBitmap(measure)->GetRenderCount(), 1);

    // A drag that ends where it started measures the same number again: a new object all
    // the same, shown right.
    DragPoint(b, 0, -4);
    DragPoint(b, 0, 4);
    EXPECT_EQ(Compare(PaintPicture(true), direct).largest, 0);
}

TEST_F(ValueBitmapFigureTest, AnUnchangedNumberKeepsItsValueObject) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(3, 0);
    const ktItemWeakRef measure = Measure(a, b);
    const ktValuePtr shown = ShownValue(measure);
    EXPECT_TRUE(ShownValue(measure).SameObject(shown));
    // Moving another point leaves this number as it was.
    const ktItemWeakRef elsewhere = Point(5, 5);
    DragPoint(elsewhere, 1, 1);
    EXPECT_TRUE(ShownValue(measure).SameObject(shown));
    DragPoint(b, 0, 1e-6);
    EXPECT_FALSE(ShownValue(measure).SameObject(shown));
}

TEST_F(ValueBitmapFigureTest, AStyleChangeRendersTheValueAgainInTheNewStyle) {
    struct Change {
        const char* what;
        void (*apply)(ktDisplayProperties&);
    };
    const Change changes[] = {
        {"text colour", [](ktDisplayProperties& p) { p.SetTextColor(ktColour(200, 0, 0, 255)); }},
        {"font", [](ktDisplayProperties& p) { p.SetTextFont(ktFontDescription::Swiss(17)); }},
    };
    double row = 0;
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        row += 2;
        const ktItemWeakRef measure = Measure(Point(0, row), Point(3, row));
        PaintPicture(true);
        const std::shared_ptr<ktMath2DImageBuffer> bitmap = ValueBitmap(measure);
        ASSERT_NE(bitmap, nullptr);
        change.apply(ktItemLock<ktItem>(measure)->GetDisplayProperties());
        const wxImage screen = PaintPicture(true);
        EXPECT_EQ(ValueBitmap(measure), bitmap);
        EXPECT_EQ(bitmap->GetRenderCount(), 2);
        EXPECT_LE(Compare(screen, PaintPicture(false)).largest, kColouredInkTolerance);
        PaintPicture(true);
        EXPECT_EQ(bitmap->GetRenderCount(), 2);
    }
}

TEST_F(ValueBitmapFigureTest, NamesKeepTheirBitmapsWhileTheirValuesChange) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(3, 0);
    Measure(a, b);
    Measure(b, Point(0, -4));
    PaintPicture(true);
    // "m₀ =" and "m₁ =": one bitmap each, however often they are drawn.
    EXPECT_EQ(buffers->NameCount(), 2u);
    DragPoint(b, 0, 1);
    const wxImage screen = PaintPicture(true);
    EXPECT_EQ(buffers->NameCount(), 2u);
    EXPECT_EQ(Compare(screen, PaintPicture(false)).largest, 0);
    view.GetOwnTransform()->ZoomBy(2.0);
    EXPECT_EQ(buffers->NameCount(), 0u);
}

TEST_F(ValueBitmapFigureTest, ZoomingDropsEveryBitmapWhilePanningKeepsThem) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef measure = Measure(a, Point(3, 0));
    Measure(a, Point(0, 2));
    PaintPicture(true);
    const std::shared_ptr<ktMath2DImageBuffer> bitmap = ValueBitmap(measure);
    ViewTransform& t = *view.GetOwnTransform();

    t.Pan(s_vector(HBReal(5.0), HBReal(3.0)));
    EXPECT_EQ(buffers->Size(), 2u);
    PaintPicture(true);
    EXPECT_EQ(ValueBitmap(measure), bitmap);
    EXPECT_EQ(bitmap->GetRenderCount(), 1);

    t.ZoomBy(2.0);
    EXPECT_EQ(buffers->Size(), 0u);
    const wxImage zoomed = PaintPicture(true);
    EXPECT_EQ(buffers->Size(), 2u);
    EXPECT_NE(ValueBitmap(measure), bitmap);
    EXPECT_EQ(Compare(zoomed, PaintPicture(false)).largest, 0);
}

// A drag makes a new value object at every step; what it shows decides whether the value
// is typeset again.
TEST_F(ValueBitmapFigureTest, ANewValueThatLooksTheSameIsDrawnFromTheCacheAndAChangedOneIsTypesetAgain) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(3, 0);
    const ktItemWeakRef measure = Measure(a, b);
    document.SolveAndRefresh(true);
    PaintPicture(true);
    const ktValuePtr before = ShownValue(measure);
    const std::shared_ptr<ktMath2DImageBuffer> bitmap = ValueBitmap(measure);
    ASSERT_NE(bitmap, nullptr);

    // 3 becomes 3.0000000001: a new object, shown as the same number.
    DragPoint(b, 1e-10, 0);
    ASSERT_FALSE(ShownValue(measure).SameObject(before));
    const wxImage unchanged = PaintPicture(true);
    EXPECT_EQ(ValueBitmap(measure), bitmap);
    EXPECT_EQ(bitmap->GetRenderCount(), 1);
    EXPECT_EQ(Compare(unchanged, PaintPicture(false)).largest, 0);

    // 3 becomes 5: typeset anew, and shown as typeset directly.
    DragPoint(b, 0, 4);
    const wxImage changed = PaintPicture(true);
    const std::shared_ptr<ktMath2DImageBuffer> fresh = ValueBitmap(measure);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, bitmap);
    EXPECT_EQ(fresh->GetRenderCount(), 1);
    EXPECT_EQ(Compare(changed, PaintPicture(false)).largest, 0);

    // Back to 3: the picture of 3 kept from before is taken again.
    DragPoint(b, 0, -4);
    PaintPicture(true);
    EXPECT_EQ(ValueBitmap(measure), bitmap);
    EXPECT_EQ(bitmap->GetRenderCount(), 1);
}

TEST_F(ValueBitmapFigureTest, EqualValuesShareAPictureOnlyInOneStyle) {
    const ktItemWeakRef first = Measure(Point(0, 0), Point(3, 0));
    const ktItemWeakRef second = Measure(Point(0, 3), Point(3, 3));
    PaintPicture(true);
    // Both show 3 in the same style: typeset once.
    ASSERT_NE(ValueBitmap(first), nullptr);
    EXPECT_EQ(ValueBitmap(first), ValueBitmap(second));
    EXPECT_EQ(ValueBitmap(first)->GetRenderCount(), 1);

    // In red, the second gets a picture of its own; neither is typeset again at later paints.
    ktItemLock<ktItem>(second)->GetDisplayProperties().SetTextColor(ktColour(200, 0, 0, 255));
    const wxImage screen = PaintPicture(true);
    PaintPicture(true);
    const std::shared_ptr<ktMath2DImageBuffer> black = ValueBitmap(first);
    const std::shared_ptr<ktMath2DImageBuffer> red = ValueBitmap(second);
    ASSERT_NE(red, nullptr);
    EXPECT_NE(black, red);
    EXPECT_EQ(black->GetRenderCount(), 1);
    EXPECT_EQ(red->GetRenderCount(), 1);
    EXPECT_LE(Compare(screen, PaintPicture(false)).largest, kColouredInkTolerance);
}

TEST_F(ValueBitmapFigureTest, AFontChangeOrAZoomTypesetsAnUnchangedValueAgain) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(3, 0);
    const ktItemWeakRef measure = Measure(a, b);
    PaintPicture(true);
    const std::shared_ptr<ktMath2DImageBuffer> bitmap = ValueBitmap(measure);
    ASSERT_NE(bitmap, nullptr);

    // A new object of the same number in another font is not drawn from the old picture.
    ktItemLock<ktItem>(measure)->GetDisplayProperties().SetTextFont(ktFontDescription::Swiss(17));
    DragPoint(b, 1e-10, 0);
    const wxImage larger = PaintPicture(true);
    ASSERT_NE(ValueBitmap(measure), nullptr);
    EXPECT_NE(ValueBitmap(measure), bitmap);
    EXPECT_EQ(ValueBitmap(measure)->GetRenderCount(), 1);
    EXPECT_EQ(Compare(larger, PaintPicture(false)).largest, 0);

    // A zoom forgets every picture, those kept for values to come too.
    view.GetOwnTransform()->ZoomBy(2.0);
    EXPECT_EQ(buffers->Size(), 0u);
    EXPECT_EQ(buffers->DescribedCount(), 0u);
    DragPoint(b, 1e-10, 0);
    const wxImage zoomed = PaintPicture(true);
    ASSERT_NE(ValueBitmap(measure), nullptr);
    EXPECT_EQ(ValueBitmap(measure)->GetRenderCount(), 1);
    EXPECT_EQ(Compare(zoomed, PaintPicture(false)).largest, 0);
}

// At a high zoom each value's and name's picture takes megabytes and most lie off the
// canvas: a paint typesets only those whose picture meets the padded view (a measure's
// name part may show while its value lies far off the canvas), draws the rest of none, and
// the screen still shows what drawing everything directly shows.
TEST_F(ValueBitmapFigureTest, AtAHighZoomOnlyTheValuesOnTheCanvasAreRendered) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(3, 0);
    const ktItemWeakRef c = Point(-1, 4);
    const std::vector<ktItemWeakRef> measures = {Measure(a, b), Measure(b, c), Measure(a, c)};
    document.SolveAndRefresh(true);
    PaintPicture(true);
    // 60 times larger, the value of AB moved to the middle of the canvas.
    ViewTransform& t = *view.GetOwnTransform();
    t.ZoomBy(60.0);
    PaintPicture(true);
    const wxRect ab = ValuePictureRect(measures.front());
    ASSERT_FALSE(ab.IsEmpty());
    t.Pan(t.DeviceToPageVector(wxSize(kCanvasWidth / 2 - (ab.x + ab.width / 2), kCanvasHeight / 2 - (ab.y + ab.height / 2))));
    buffers->Clear();
    const wxImage first = PaintPicture(true);
    // The screen's view, with the margin a paint draws beyond it.
    const wxRect padded = dc.GetPaddedViewRect();
    ASSERT_EQ(dc.GetViewRect(), wxRect(0, 0, kCanvasWidth, kCanvasHeight));
    int shown = 0;
    for (const ktItemWeakRef& measure : measures) {
        const std::shared_ptr<ktMath2DImageBuffer> bitmap = ValueBitmap(measure);
        ASSERT_NE(bitmap, nullptr);
        const wxRect picture = ValuePictureRect(measure);
        ASSERT_TRUE(RecordedBounds(measure).Contains(picture));
        const bool onView = picture.Intersects(padded);
        shown += onView ? 1 : 0;
        EXPECT_EQ(bitmap->GetRenderCount(), onView ? 1 : 0);
        EXPECT_EQ(bitmap->IsDeferred(), !onView);
    }
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, static_cast<int>(measures.size()));
    const wxImage again = PaintPicture(true);
    const wxImage direct = PaintPicture(false);
    SaveForReview(first, "values-at-zoom-60");
    const PictureDifference fromPictures = Compare(first, direct);
    EXPECT_EQ(fromPictures.largest, 0) << "at " << fromPictures.at.x << "," << fromPictures.at.y;
    EXPECT_EQ(Compare(again, direct).largest, 0);
}

// A measure whose box meets the canvas is drawn, but at a high zoom the name part may fill
// the canvas while the value's picture lies far off it: that picture is not typeset, and
// the screen is still what drawing everything directly shows.
TEST_F(ValueBitmapFigureTest, AtAHighZoomAValueOffTheCanvasIsNotRenderedThoughItsNameShows) {
    const ktItemWeakRef measure = Measure(Point(0, 0), Point(3, 0));
    document.SolveAndRefresh(true);
    ViewTransform& t = *view.GetOwnTransform();
    t.ZoomBy(60.0);
    PaintPicture(true);
    const wxRect box = RecordedBounds(measure);
    t.Pan(t.DeviceToPageVector(wxSize(kCanvasWidth / 2 - (box.x + box.width / 2), kCanvasHeight / 2 - (box.y + box.height / 2))));
    buffers->Clear();
    const wxImage first = PaintPicture(true);
    ASSERT_TRUE(RecordedBounds(measure).Intersects(wxRect(0, 0, kCanvasWidth, kCanvasHeight))) << "the name shows";
    ASSERT_FALSE(ValuePictureRect(measure).Intersects(dc.GetPaddedViewRect())) << "the value does not";
    const std::shared_ptr<ktMath2DImageBuffer> bitmap = ValueBitmap(measure);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->GetRenderCount(), 0);
    EXPECT_TRUE(bitmap->IsDeferred());
    const PictureDifference fromPictures = Compare(first, PaintPicture(false));
    EXPECT_EQ(fromPictures.largest, 0) << "at " << fromPictures.at.x << "," << fromPictures.at.y;
}

// The names of points come from pictures on the screen: pixel for pixel what drawing the
// text gives, on white and across a line, in black and in a pure colour (a name in a
// mixed colour is drawn as text); each is drawn into its picture once, and a zoom drops
// the pictures with the values'.
TEST_F(ValueBitmapFigureTest, LabelsFromPicturesLookLikeLabelsDrawnDirectly) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(3, 0);
    const ktItemWeakRef c = Point(-1, 4);
    Segment(a, b);
    ktItemLock<ktItem>(document.FindLabelForPoint(b))->GetDisplayProperties().SetTextColor(ktColour(200, 0, 120, 255));
    ktItemLock<ktItem>(document.FindLabelForPoint(c))->GetDisplayProperties().SetTextColor(ktColour(255, 0, 0, 255));
    PaintPicture(true);
    // A line straight through the middle of A's name, so that the text lies over ink.
    const wxRect name = RecordedBounds(document.FindLabelForPoint(a));
    ASSERT_FALSE(name.IsEmpty());
    const ViewTransform& t = *view.GetTransform();
    const int middle = name.y + name.height / 2;
    Segment(Point(t.DeviceToWorld(wxPoint(name.x - 40, middle)).x.GetValue(),
                  t.DeviceToWorld(wxPoint(name.x - 40, middle)).y.GetValue()),
            Point(t.DeviceToWorld(wxPoint(name.GetRight() + 40, middle + 3)).x.GetValue(),
                  t.DeviceToWorld(wxPoint(name.GetRight() + 40, middle + 3)).y.GetValue()));

    const wxImage first = PaintPicture(true);
    const std::size_t names = buffers->TextCount();
    EXPECT_EQ(names, 4u) << "A, C and the two new points' names; not B's";
    const wxImage again = PaintPicture(true);
    EXPECT_EQ(buffers->TextCount(), names);
    const wxImage direct = PaintPicture(false);
    SaveForReview(first, "labels-from-pictures");
    SaveForReview(direct, "labels-drawn-directly");
    const PictureDifference fromPictures = Compare(first, direct);
    EXPECT_EQ(fromPictures.largest, 0) << "at " << fromPictures.at.x << "," << fromPictures.at.y;
    EXPECT_EQ(Compare(again, direct).largest, 0);

    view.GetOwnTransform()->ZoomBy(2.0);
    EXPECT_EQ(buffers->TextCount(), 0u);
    const PictureDifference zoomed = Compare(PaintPicture(true), PaintPicture(false));
    EXPECT_EQ(zoomed.largest, 0) << "at " << zoomed.at.x << "," << zoomed.at.y;
}

}  // namespace test_value_bitmaps
}  // namespace qb
