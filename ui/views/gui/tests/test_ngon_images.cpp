// The regular n-gon's image for real n-gons of a real document, on the recording DC (the
// count label is typeset in the item's font, which needs the display): the fill, the count
// label and the handle in their layers, what it leaves set on the DC, a vertex without a
// point, a new count, the targets of its parts and the count check; and one n-gon drawn
// into a bitmap, saved as views-pixels/<test>.png for a person to look at.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <wx/image.h>

#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/gui/display_toolkit.h"
#include "doc/items/ngon.h"
#include "doc/items/curve_approximation.h"
#include "doc/model/doc.h"
#include "engine/expr/sym_expression.h"
#include "engine/expr/sym_scalar.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/recording_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/views/edit_request.h"
#include "ui/views/gui/tests/gui_test_environment.h"
#include "ui/views/tests/item_picture.h"
#include "ui/views/tests/recorded_drawing_fixture.h"
#include "ui/views/item_image_set.h"
#include "ui/views/item_target.h"
#include "ui/views/ngon_images.h"
#include "ui/views/curve_approximation_image.h"
#include "ui/views/tests/views_test_support.h"

namespace qb {
namespace test_ngon_images {

using views_test::At;
using views_test::Html;
using views_test::LayersWithShapes;
using views_test::LinesStartingWith;

constexpr int kNgonCanvas = 400;

// The number of "x,y" points of a logged polygon.
int CornerCount(const std::string& line) {
    int count = 0;
    std::size_t at = line.find(' ');
    while (at != std::string::npos) {
        const std::size_t next = line.find(' ', at + 1);
        const std::string word = line.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
        if (word.find(',') != std::string::npos && word.find('=') == std::string::npos) ++count;
        at = next;
    }
    return count;
}

// One world unit is 48 pixels; the world origin is at device (192, 192), y upward.
class NgonImagesTest : public views_test::RecordedDrawingTest {
protected:
    NgonImagesTest() : RecordedDrawingTest(kNgonCanvas) {}

    // The square about the origin through (2, 0): vertices 96 pixels from the centre.
    ktItemWeakRef AddSquare() {
        const ktItemWeakRef centre = document_.AddPoint(At(0, 0), HBReal(0.0));
        const ktItemWeakRef vertex = document_.AddPoint(At(2, 0), HBReal(0.0));
        return document_.AddNGon(centre, vertex, SymScalar(4), {});
    }
};

TEST_F(NgonImagesTest, GoldenLogOfASquareItsFillCountLabelAndHandle) {
    const ktItemWeakRef square = AddSquare();
    const ktItemLock<ktNgon> ngon(square);
    ASSERT_TRUE(ngon);
    const ktNgonImage image;
    EXPECT_EQ(DrawRecorded(image, square), (std::set<int>{1, 2, 3}));
    const ktDisplayProperties& properties = ngon->GetDisplayProperties();
    const std::string fill = Html(properties.GetFillColor(ngon->GetDisplayKind()));
    const std::string line = Html(properties.GetLineColor(ngon->GetDisplayKind()));
    // Vertices (2, 0), (0, -2), (-2, 0), (0, 2), filled without an outline. The marked side
    // runs from vertex 0 to vertex 3: the count sits outside its middle (240, 144), four
    // characters (28 pixels) and half its own box away; the dashed ticks, one unit (48
    // pixels) long, cross the side's ends; the dots lie at 35, 50 and 65 % of the side, of
    // radius trunc(7 / 2).
    EXPECT_EQ(target_.GetLogText(),
              "polygon 288,192 192,288 96,192 192,96 pen=transparent brush=" + fill + "99\n"
              "text \"4\" 261,112 pen=" + line + "/1 brush=transparent\n"
              "line 305,175 271,209 pen=" + line + "/1 brush=#040506\n"
              "line 209,79 175,113 pen=" + line + "/1 brush=#040506\n"
              "ellipse 251,155,6x6 pen=" + line + "/1 brush=" + line + "\n"
              "ellipse 237,141,6x6 pen=" + line + "/1 brush=" + line + "\n"
              "ellipse 223,127,6x6 pen=" + line + "/1 brush=" + line + "\n");
    ExpectCallersPenAndBrush();
}

TEST_F(NgonImagesTest, ACurveApproximationShowsItsCountBesideItsFinalPieceAndTakesOnlyAValidCount) {
    // Four pieces along the upper half of the circle about the origin through (2, 0).
    const ktItemWeakRef circle = document_.AddCircle(document_.AddPoint(At(0, 0), HBReal(0.0)),
                                                     document_.AddPoint(At(2, 0), HBReal(0.0)));
    const ktItemWeakRef chain =
        document_.AddCurveApproximation(circle, HBReal(0.0), HBReal(0.5), SymScalar(4), {}, {});
    const ktItemLock<ktCurveApproximation> item(chain);
    ASSERT_TRUE(item);
    const ktCurveApproximationImage image;
    const std::set<int> layers = DrawRecorded(image, chain);
    EXPECT_FALSE(layers.empty());
    // The count is drawn once, in the chain's line colour, with the handle's dots.
    const std::string line = Html(item->GetDisplayProperties().GetLineColor(item->GetDisplayKind()));
    const std::vector<std::string> texts = LinesStartingWith(target_, "text ");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("\"4\""), std::string::npos) << texts[0];
    EXPECT_NE(texts[0].find("pen=" + line), std::string::npos) << texts[0];
    EXPECT_EQ(LinesStartingWith(target_, "ellipse ").size(), 3u);
    ExpectCallersPenAndBrush();

    // A count of pieces: a variable or an integer from 3 to 100.
    const auto count = [](const wchar_t* text) { return ktValuePtr(std::wstring(text)).GetExpression(); };
    EXPECT_EQ(image.ValidateEdit(&document_, chain, count(L"12"), false), 0);
    EXPECT_EQ(image.ValidateEdit(&document_, chain, count(L"n"), false), 0);
    EXPECT_NE(image.ValidateEdit(&document_, chain, count(L"2"), false), 0);
    EXPECT_NE(image.ValidateEdit(&document_, chain, count(L"101"), false), 0);
    EXPECT_NE(image.ValidateEdit(&document_, chain, count(L"4.5"), false), 0);
}

TEST_F(NgonImagesTest, AVertexWithoutAPointIsLeftOutOfTheFillInsteadOfSpikingToTheCorner) {
    const ktItemWeakRef centre = document_.AddPoint(At(0, 0), HBReal(0.0));
    const ktItemWeakRef v0 = document_.AddPoint(At(2, 0), HBReal(0.0));
    const ktItemWeakRef v2 = document_.AddPoint(At(-2, 0), HBReal(0.0));
    const ktItemWeakRef v3 = document_.AddPoint(At(0, 2), HBReal(0.0));
    struct Case {
        const char* what;
        std::vector<ktItemWeakRef> vertices;
        int corners;  // 0: no fill
    };
    const std::vector<Case> cases = {
        {"vertex 1 missing", {v0, ktItemWeakRef(), v2, v3}, 3},
        {"two vertices only", {v0, ktItemWeakRef(), ktItemWeakRef(), v3}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ktDoc document;
        const ktItemWeakRef a = document.AddPoint(At(0, 0), HBReal(0.0));
        std::vector<ktItemWeakRef> vertices;
        for (const ktItemWeakRef& v : c.vertices)
            vertices.push_back(v.expired() ? ktItemWeakRef() : document.AddPoint(ktItemLock<ktItem>(v)->GetPositionOrOrigin(), HBReal(0.0)));
        const ktItemWeakRef ngon = document.AddNGon(a, vertices.front(), SymScalar(4), vertices);
        ASSERT_FALSE(ngon.expired());
        target_.ClearLog();
        dc_.GetShapeSet() = dvShapeSet();
        ktNgonImage::DrawFill(&dc_, &view_, ngon);
        const std::vector<std::string> polygons = LinesStartingWith(target_, "polygon ");
        if (c.corners == 0) {
            EXPECT_TRUE(polygons.empty()) << target_.GetLogText();
        } else {
            ASSERT_EQ(polygons.size(), 1u) << target_.GetLogText();
            EXPECT_EQ(CornerCount(polygons[0]), c.corners) << polygons[0];
            EXPECT_EQ(polygons[0].find(" 0,0 "), std::string::npos) << polygons[0];
        }
        ExpectCallersPenAndBrush();
        document.StopAllEvaluations();
    }
    (void)centre;
}

TEST_F(NgonImagesTest, ANewCountThroughTheDocumentIsWhatTheImageFillsAndShows) {
    const ktItemWeakRef square = AddSquare();
    const ktNgonImage image;
    DrawRecorded(image, square);
    ASSERT_EQ(LinesStartingWith(target_, "polygon ").size(), 1u);
    EXPECT_EQ(CornerCount(LinesStartingWith(target_, "polygon ")[0]), 4);

    const std::size_t entries = document_.GetCommandProcessor()->GetCount();
    document_.SetNGonValue(square, SymExpression(SymScalar(6)), true);
    EXPECT_EQ(document_.GetCommandProcessor()->GetCount(), entries + 1);
    DrawRecorded(image, square);
    const std::vector<std::string> polygons = LinesStartingWith(target_, "polygon ");
    ASSERT_EQ(polygons.size(), 1u) << target_.GetLogText();
    EXPECT_EQ(CornerCount(polygons[0]), 6);
    EXPECT_EQ(LinesStartingWith(target_, "text \"6\"").size(), 1u) << target_.GetLogText();
    EXPECT_TRUE(LinesStartingWith(target_, "text \"4\"").empty()) << target_.GetLogText();
}

TEST_F(NgonImagesTest, EachPartIsSelectedAndEditedOnItsOwn) {
    const ktItemWeakRef square = AddSquare();
    const ktItemLock<ktNgon> ngon(square);
    ASSERT_TRUE(ngon);
    const ktNgonImage image;
    EXPECT_EQ(image.GetEditKind(), kPolyLineLabelPart);

    const auto label = image.CreateTarget(square, wxRect(10, 20, 30, 40), kPolyLineLabelPart);
    ASSERT_TRUE(label);
    const std::shared_ptr<ktEditRequest> request = label->CreateEditRequest(&document_);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->GetKind(), ktEditRequest::kSymbolic);
    EXPECT_EQ(request->GetText(), wxS("4"));
    EXPECT_EQ(request->GetRect(), wxRect(10, 20, 30, 40));
    EXPECT_TRUE(label->IsEditableInPlace());

    // Picking a dot of the handle selects the handle alone.
    const auto handle = image.CreateTarget(square, wxRect(), kPolyLineHandlePart);
    EXPECT_FALSE(handle->CreateEditRequest(&document_));
    handle->SelectItem(true);
    EXPECT_TRUE(handle->IsItemSelected());
    EXPECT_FALSE(label->IsItemSelected());
    EXPECT_FALSE(ngon->IsPolylineSelected());
    wxColour colour;
    int width = 0;
    EXPECT_TRUE(image.GetHighlightStyle(square, kPolyLineHandlePart, &width, &colour));
    EXPECT_FALSE(image.GetHighlightStyle(square, kPolyLineLabelPart, &width, &colour));
    // The label's own selection is the count edge's.
    label->SelectItem(true);
    EXPECT_TRUE(ngon->IsCountSelected());
    EXPECT_FALSE(ngon->IsPolylineSelected());
    // The whole item takes every part.
    handle->SelectItem(false);
    label->SelectItem(false);
    const auto whole = image.CreateTarget(square, wxRect(), -1);
    whole->SelectItem(true);
    EXPECT_TRUE(ngon->GetHandleFlag());
    EXPECT_TRUE(ngon->IsCountSelected());
    EXPECT_TRUE(ngon->IsPolylineSelected());
    EXPECT_FALSE(image.CreateTarget(ktItemWeakRef(), wxRect(), 2));
}

TEST_F(NgonImagesTest, ACountIsAVariableOrAnIntegerFromThreeToAHundred) {
    const ktNgonImage image;
    struct Case {
        const wchar_t* text;
        int answer;
    };
    const Case cases[] = {{L"3", ktItemImage::kAcceptEdit},  {L"100", ktItemImage::kAcceptEdit},
                          {L"n", ktItemImage::kAcceptEdit},  {L"2", ktItemImage::kRefuseAndKeepEditing},
                          {L"101", ktItemImage::kRefuseAndKeepEditing},
                          {L"4.5", ktItemImage::kRefuseAndKeepEditing}};
    for (const Case& c : cases) {
        SymScalar value;
        ASSERT_TRUE(ktDoc::ParseExpression(c.text, value, 0)) << wxString(c.text);
        EXPECT_EQ(image.ValidateEdit(&document_, ktItemWeakRef(), SymExpression(value), false), c.answer)
            << wxString(c.text);
    }
}

TEST_F(NgonImagesTest, AHexagonWithItsSidesAndPointsDrawnIntoABitmap) {
    const ktItemWeakRef centre = document_.AddPoint(At(0, 0), HBReal(0.0));
    const ktItemWeakRef vertex = document_.AddPoint(At(3, 0), HBReal(0.0));
    const ktItemWeakRef hexagon = document_.AddNGon(centre, vertex, SymScalar(6), {});
    ASSERT_FALSE(hexagon.expired());
    // A visible fill for the picture: the n-gon's own fill colour, solid and opaque.
    ktItemLock<ktItem>(hexagon)->GetDisplayProperties().SetFillColor(ktColour(255, 220, 120));
    ktItemLock<ktItem>(hexagon)->GetDisplayProperties().SetFillStyle(100);
    ktItemLock<ktItem>(hexagon)->GetDisplayProperties().SetTransparency(0);

    views_test::ItemPicture drawing(kNgonCanvas);
    for (const ktItemPtr& item : document_.GetItemSet()->DrawOrder().Items()) {
        const std::shared_ptr<ktItemImage> image = drawing.Images().GetItemImage(item);
        if (image) image->Draw(&drawing.DC(), &view_, item);
    }
    const wxImage picture = drawing.Save("HexagonFillAndCount");

    // Inside the hexagon, away from its sides and the centre point: the fill.
    EXPECT_EQ(picture.GetRed(192 + 40, 192 + 20), 255);
    EXPECT_EQ(picture.GetGreen(192 + 40, 192 + 20), 220);
    EXPECT_EQ(picture.GetBlue(192 + 40, 192 + 20), 120);
    // Outside it (beyond three units): untouched.
    EXPECT_EQ(picture.GetBlue(5, 395), 255);
}

}  // namespace test_ngon_images
}  // namespace qb
