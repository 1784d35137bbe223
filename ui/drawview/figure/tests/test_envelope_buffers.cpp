// A screen paint draws an envelope once into an image and afterwards copies the image: a
// pan within the area the image covers costs one bitmap copy, while a zoom, a change of the
// unit scale, a pan beyond that area or a change of the figure or of the envelope draws it
// afresh. The copy looks as the envelope drawn directly.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include <wx/bitmap.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/imagpng.h>

#include "doc/items/curves/envelope.h"
#include "doc/items/display/display_properties.h"
#include "ui/drawview/envelope_buffers.h"
#include "ui/drawview/figure/tests/figure_test_support.h"

namespace qb {
namespace test_envelope_buffers {

using figure_test::HeadlessFigure;

class EnvelopeImageTest : public ::testing::Test, public HeadlessFigure {
protected:
    EnvelopeImageTest() : buffers(std::make_shared<ktEnvelopeBufferSet>(view.GetOwnTransform())) {
        k = EngineVariable(L"k");
        a = Point(0, 0);
        b = Point(2, 1);
        member = Segment(a, b);
        envelope = document.AddTrace({member}, k, HBReal(0.0), HBReal(1.0), HBReal(static_cast<double>(kValues)));
        document.SolveAndRefresh(true);
    }

    // The primitives a draw pass sent to the device, after its record pass.
    std::vector<std::string> PaintLog(bool withImages) {
        dc.SetEnvelopeBuffersEnabled(withImages);
        dc.SetEnvelopeBufferSet(withImages ? buffers : nullptr);
        view.RecordItems(dc);
        device.ClearLog();
        view.DrawItems(dc);
        return device.GetLog();
    }
    std::shared_ptr<ktEnvelopeImageBuffer> Image() const {
        return std::dynamic_pointer_cast<ktEnvelopeImageBuffer>(buffers->Find(envelope));
    }
    // The transform has no window: after a pan it is told what it shows, as a window tells it.
    void PanPixels(int dx, int dy) {
        ViewTransform& t = *view.GetOwnTransform();
        t.Pan(t.DeviceToPageVector(wxSize(dx, dy)));
        t.SetVisibleDeviceRect(wxRect(0, 0, kCanvasWidth, kCanvasHeight));
    }
    static std::size_t Bitmaps(const std::vector<std::string>& log) {
        return static_cast<std::size_t>(
            std::count_if(log.begin(), log.end(), [](const std::string& line) { return line.rfind("bitmap ", 0) == 0; }));
    }

    static std::size_t ShapeCount(const dvShapeSet& shapes) {
        std::size_t count = 0;
        for (const int layer : shapes.GetLayers()) count += shapes.GetLayerShapes(layer).size();
        return count;
    }

    static constexpr std::size_t kValues = 5;
    SymScalar k;
    std::shared_ptr<ktEnvelopeBufferSet> buffers;
    ktItemWeakRef a;
    ktItemWeakRef b;
    ktItemWeakRef member;
    ktItemWeakRef envelope;
};

TEST_F(EnvelopeImageTest, APanCopiesTheImageDrawnOnceAtTheMovedPlace) {
    ktItemLock<ktEnvelope>(envelope)->SetDragVisible(false);
    const std::size_t figureAlone = PaintLog(false).size();
    ktItemLock<ktEnvelope>(envelope)->SetDragVisible(true);
    const std::vector<std::string> first = PaintLog(true);
    const std::shared_ptr<ktEnvelopeImageBuffer> image = Image();
    ASSERT_NE(image, nullptr);
    // The image holds every member drawn once per value; the canvas gets one copy of it in
    // place of those drawings.
    dvShapeSet alone;
    view.GetShapeCache().GetShapes(member, alone);
    ASSERT_GT(ShapeCount(alone), 0u);
    EXPECT_EQ(ShapeCount(image->shapes), kValues * ShapeCount(alone));
    EXPECT_EQ(Bitmaps(first), 1u);
    EXPECT_EQ(first.size(), figureAlone + 1);
    const wxRect recorded = RecordedBounds(envelope);
    ASSERT_FALSE(recorded.IsEmpty());
    const wxPoint firstAt = image->deviceRect.GetTopLeft();

    PanPixels(30, -20);
    const std::vector<std::string> panned = PaintLog(true);
    EXPECT_EQ(Image(), image) << "a pan within the image's area draws nothing again";
    EXPECT_EQ(panned.size(), first.size());
    const wxPoint at = image->deviceRect.GetTopLeft();
    EXPECT_EQ(at, firstAt + wxPoint(30, -20));
    const std::string copy = "bitmap " + std::to_string(at.x) + "," + std::to_string(at.y) + " ";
    EXPECT_TRUE(std::any_of(panned.begin(), panned.end(),
                            [&](const std::string& line) { return line.rfind(copy, 0) == 0; }));
    // Picking and highlights follow the copy.
    wxRect moved = recorded;
    moved.Offset(30, -20);
    EXPECT_EQ(RecordedBounds(envelope), moved);
}

TEST_F(EnvelopeImageTest, WhatMakesTheImageStale) {
    struct Case {
        const char* what;
        std::function<void()> change;
        bool kept;
    };
    const Case cases[] = {
        {"a pan within half the window", [&] { PanPixels(-390, 290); }, true},
        {"a repaint", [] {}, true},
        {"a pan beyond half the window", [&] { PanPixels(900, 0); }, false},
        {"a zoom", [&] { view.GetOwnTransform()->ZoomBy(1.25); }, false},
        {"a change of the unit scale", [&] { view.GetOwnTransform()->SetUnitScale(2.0); }, false},
        {"the envelope tells it changed", [&] { ktItemLock<ktEnvelope>(envelope)->NotifyListeners(envelope); }, false},
        {"another range", [&] { ktItemLock<ktEnvelope>(envelope)->SetRange(k, HBReal(0.0), HBReal(2.0), HBReal(3.0)); },
         false},
        {"a member's colour",
         [&] {
             const ktItemPtr item = member.lock();
             ktDisplayProperties looks(item->GetDisplayProperties(), item->GetDisplayKind());
             looks.SetLineColor(ktColour(200, 0, 0));
             item->SetDisplayProperties(looks);
         },
         false},
        {"a new solve of the figure", [&] { document.SolveAndRefresh(true); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PaintLog(true);
        const std::shared_ptr<ktEnvelopeImageBuffer> before = Image();
        ASSERT_NE(before, nullptr);
        c.change();
        // A stale image is never copied: the paint draws a new one.
        PaintLog(true);
        EXPECT_NE(Image(), nullptr);
        EXPECT_EQ(Image() == before, c.kept);
    }
}

TEST_F(EnvelopeImageTest, ADragDrawsTheEnvelopeDirectlyAndKeepsNoImage) {
    view.HideEnvelopesOnDrag(true);
    const std::vector<std::string> dragged = PaintLog(true);
    EXPECT_EQ(buffers->Size(), 0u);
    EXPECT_EQ(Bitmaps(dragged), 0u);
    view.HideEnvelopesOnDrag(false);
    PaintLog(true);
    EXPECT_NE(Image(), nullptr);
}

TEST_F(EnvelopeImageTest, AnEnvelopeThatHidesDuringDragsComesBackDrawnAfreshWhenTheDragEnds) {
    const std::size_t shown = PaintLog(false).size();
    ktItemLock<ktEnvelope>(envelope)->SetDragVisible(false);
    const std::size_t figureAlone = PaintLog(false).size();
    ktItemLock<ktEnvelope>(envelope)->SetDragVisible(true);
    ASSERT_GT(shown, figureAlone);

    struct Case {
        const char* what;
        bool hides;
        std::size_t drawnInDrag;
    };
    const Case cases[] = {
        {"hides during drags", true, figureAlone},
        {"stays during drags", false, shown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ktItemPtr item = envelope.lock();
        ktDisplayProperties looks(item->GetDisplayProperties(), item->GetDisplayKind());
        looks.SetHideDuringDrag(c.hides);
        item->SetDisplayProperties(looks);
        PaintLog(true);
        const std::shared_ptr<ktEnvelopeImageBuffer> before = Image();
        ASSERT_NE(before, nullptr);

        view.HideEnvelopesOnDrag(true);
        EXPECT_EQ(PaintLog(true).size(), c.drawnInDrag);
        view.HideEnvelopesOnDrag(false);
        // The envelope moved with the drag: an envelope that hid has no image to show.
        EXPECT_EQ(Image() == nullptr, c.hides);
        EXPECT_EQ(PaintLog(true).size(), figureAlone + 1);
        buffers->Clear();
    }
}

// --- Pixels --------------------------------------------------------------------------------------

// Keeps a painted picture for review: drawview-figure/<name>.png in the build folder.
void SaveForReview(const wxImage& picture, const std::string& name) {
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
    wxFileName::Mkdir("drawview-figure", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    EXPECT_TRUE(picture.SaveFile("drawview-figure/" + name + ".png", wxBITMAP_TYPE_PNG));
}

int LargestDifference(const wxImage& x, const wxImage& y) {
    int largest = 0;
    const unsigned char* p = x.GetData();
    const unsigned char* q = y.GetData();
    for (int i = 0; i < x.GetWidth() * x.GetHeight() * 3; ++i)
        largest = std::max(largest, std::abs(static_cast<int>(p[i]) - static_cast<int>(q[i])));
    return largest;
}

class EnvelopePictureTest : public EnvelopeImageTest {
protected:
    EnvelopePictureTest() {
        const ktItemPtr segment = member.lock();
        ktDisplayProperties thick(segment->GetDisplayProperties(), segment->GetDisplayKind());
        thick.SetLineColor(ktColour(0, 0, 200));
        thick.SetLineWidth(3);
        segment->SetDisplayProperties(thick);
        const ktItemPtr item = envelope.lock();
        ktDisplayProperties looks(item->GetDisplayProperties(), item->GetDisplayKind());
        looks.SetTransparency(50);
        item->SetDisplayProperties(looks);
        // The traced items hidden, so that only the envelope draws them: the two paints
        // differ only in how the envelope reaches the canvas.
        for (const ktItemWeakRef& traced : {a, b, member}) {
            const ktItemPtr hiddenItem = traced.lock();
            ktDisplayProperties hidden(hiddenItem->GetDisplayProperties(), hiddenItem->GetDisplayKind());
            hidden.SetVisible(false);
            hiddenItem->SetDisplayProperties(hidden);
            EXPECT_FALSE(hiddenItem->GetDisplayProperties().GetVisible(hiddenItem->GetDisplayKind()));
        }
    }
    // One paint of the figure on white through an anti-aliased graphics context, as the
    // canvas paints the screen (with the images) or a copy (without).
    wxImage PaintPicture(bool withImages) {
        wxBitmap bitmap(kCanvasWidth, kCanvasHeight, 24);
        {
            wxMemoryDC memory(bitmap);
            memory.SetBackground(*wxWHITE_BRUSH);
            memory.Clear();
            wxGCDC graphics(memory);
            dvDC screen(&graphics);
            screen.SetViewRect(wxRect(0, 0, kCanvasWidth, kCanvasHeight));
            screen.SetEnvelopeBuffersEnabled(withImages);
            if (withImages) screen.SetEnvelopeBufferSet(buffers);
            view.RecordItems(screen);
            view.DrawItems(screen);
        }
        return bitmap.ConvertToImage();
    }
};

TEST_F(EnvelopePictureTest, TheCopiedImageLooksAsTheEnvelopeDrawnDirectly) {
    // The image's colours come back from pixels drawn on white: a level or two of rounding.
    constexpr int kTolerance = 3;
    const wxImage direct = PaintPicture(false);
    const wxImage copied = PaintPicture(true);
    ASSERT_NE(Image(), nullptr);
    SaveForReview(copied, "envelope-from-image");
    SaveForReview(direct, "envelope-direct");
    EXPECT_LE(LargestDifference(direct, copied), kTolerance);

    PanPixels(-120, 80);
    const wxImage pannedDirect = PaintPicture(false);
    const std::shared_ptr<ktEnvelopeImageBuffer> image = Image();
    const wxImage pannedCopy = PaintPicture(true);
    EXPECT_EQ(Image(), image);
    SaveForReview(pannedCopy, "envelope-from-image-panned");
    EXPECT_LE(LargestDifference(pannedDirect, pannedCopy), kTolerance);
}

}  // namespace test_envelope_buffers
}  // namespace qb
