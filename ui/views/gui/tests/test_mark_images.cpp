// Labels and the congruence and parallel marks drawn for real items of a real document: on
// the recording DC (where each mark stands, how many there are, which layer they go to, what
// their targets select) and into a bitmap saved as views-pixels/<test>.png for a person to
// look at. Marks are sized by the item's font, which needs the display.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <wx/image.h>

#include "doc/items/congruence.h"
#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/gui/display_toolkit.h"
#include "doc/items/label.h"
#include "doc/items/parallel.h"
#include "doc/model/doc.h"
#include "engine/graph/gline.h"
#include "engine/numeric/s_line.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/recording_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/views/congruence_images.h"
#include "ui/views/edit_request.h"
#include "ui/views/gui/tests/gui_test_environment.h"
#include "ui/views/item_image_set.h"
#include "ui/views/item_style.h"
#include "ui/views/item_target.h"
#include "ui/views/label_image.h"
#include "ui/views/tests/item_picture.h"
#include "ui/views/tests/recorded_drawing_fixture.h"
#include "ui/views/tests/views_test_support.h"

namespace qb {
namespace test_mark_images {

using views_test::At;
using views_test::LayersWithShapes;
using views_test::LinesStartingWith;

constexpr int kCanvas = 400;

// One logged "line x1,y1 x2,y2 ..." entry.
struct LoggedLine {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

LoggedLine ParseLine(const std::string& entry) {
    LoggedLine line;
    char comma = 0;
    std::istringstream in(entry.substr(5));
    in >> line.x1 >> comma >> line.y1 >> line.x2 >> comma >> line.y2;
    return line;
}

std::vector<LoggedLine> LoggedLines(const RecordingDC& dc) {
    std::vector<LoggedLine> lines;
    for (const std::string& entry : LinesStartingWith(dc, "line ")) lines.push_back(ParseLine(entry));
    return lines;
}

// The distinct first points of the logged lines, in order: the tips of open arrowheads.
std::vector<wxPoint> Tips(const std::vector<LoggedLine>& lines) {
    std::vector<wxPoint> tips;
    for (const LoggedLine& line : lines) {
        const wxPoint tip(line.x1, line.y1);
        if (std::find(tips.begin(), tips.end(), tip) == tips.end()) tips.push_back(tip);
    }
    return tips;
}

// One world unit is 48 pixels; the world origin is at device (192, 192), y upward.
class MarkImagesTest : public views_test::RecordedDrawingTest {
protected:
    MarkImagesTest() : RecordedDrawingTest(kCanvas) {}

    ktItemWeakRef Point(double x, double y) { return document_.AddPoint(At(x, y), HBReal(0.0)); }
    ktItemWeakRef Segment(double x1, double y1, double x2, double y2) {
        return document_.AddLineSegment(Point(x1, y1), Point(x2, y2));
    }
    // The marks sit on other items: drawn through the document's item lookup.
    std::set<int> DrawRecorded(const ktItemImage& image, const ktItemWeakRef& item) {
        return RecordedDrawingTest::DrawRecorded(image, item, lookup_.get());
    }
    wxPoint Device(double x, double y) const { return view_.WorldToDevicePoint(At(x, y)); }
    int CharWidth(const ktItemWeakRef& item) {
        return GetItemCharWidth(&dc_, &view_, ktItemLock<ktItem>(item).Get());
    }

    std::shared_ptr<ktItem::ItemLookup> lookup_ = document_.CreateItemLookup();
};

TEST_F(MarkImagesTest, APointsLabelIsWrittenAtItsPlaceInItsColourAndRenamedThroughItsTarget) {
    const ktItemWeakRef a = Point(1, 1);
    const ktItemWeakRef label = document_.FindLabelForPoint(a);
    ASSERT_FALSE(label.expired());
    const ktItemLock<ktLabel> item(label);
    ASSERT_FALSE(item->GetText().empty());
    item->GetDisplayProperties().SetTextColor(ktColour(200, 20, 40));
    const ktItemImageSet images = MakeStandardItemImages();
    const auto image = images.GetItemImage(label);
    ASSERT_TRUE(std::dynamic_pointer_cast<ktLabelImage>(image));

    EXPECT_EQ(DrawRecorded(*image, label), std::set<int>{ktLabelImage::kTextLayer});
    const wxPoint at = view_.WorldToDevicePoint(item->GetAttachedPosition(false));
    const std::vector<std::string> texts = LinesStartingWith(target_, "text ");
    ASSERT_EQ(texts.size(), 1u) << target_.GetLogText();
    const std::string name = wxString(item->GetText()).ToStdString();
    EXPECT_EQ(texts[0].rfind("text \"" + name + "\" " + std::to_string(at.x) + "," + std::to_string(at.y), 0), 0u)
        << texts[0];
    EXPECT_EQ(target_.GetTextForeground(), wxColour(200, 20, 40));
    // The text's box, corner at the position, is what picks the label.
    const wxRect box = dc_.GetShapeSet().GetLayerBounds(ktLabelImage::kTextLayer);
    EXPECT_EQ(box.GetTopLeft(), at);
    EXPECT_GT(box.width, 0);
    EXPECT_TRUE(dc_.GetShapeSet().HitLayer(wxRect(box.x + box.width / 2, box.y + box.height / 2, 2, 2),
                                           ktLabelImage::kTextLayer));
    ExpectCallersPenAndBrush();

    // The target edits the whole label in place with the label's name as the editor's text.
    EXPECT_EQ(image->GetEditKind(), ktLabelImage::kTextLayer);
    const auto target = image->CreateTarget(label, box, ktLabelImage::kTextLayer);
    ASSERT_TRUE(std::dynamic_pointer_cast<ktLabelTarget>(target));
    EXPECT_EQ(target->GetPart(), -1);
    const auto request = target->Edit(&document_, &view_);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->GetKind(), ktEditRequest::kLabel);
    EXPECT_EQ(request->GetText(), wxString(item->GetText()));
    EXPECT_EQ(request->GetRect(), box);
    EXPECT_TRUE(SameItem(request->GetItem(), label));
}

TEST_F(MarkImagesTest, ALabelIsDrawnLargerWhenZoomedAndAGoneOneDrawsNothing) {
    const ktItemWeakRef label = document_.FindLabelForPoint(Point(0, 0));
    const ktLabelImage image;
    DrawRecorded(image, label);
    const int normal = target_.GetFont().GetPointSize();
    services_->scale = HBReal(3.0);
    DrawRecorded(image, label);
    EXPECT_EQ(target_.GetFont().GetPointSize(), 3 * normal);

    EXPECT_TRUE(DrawRecorded(image, ktItemWeakRef()).empty());
    EXPECT_TRUE(target_.GetLog().empty());
    // A plain target, without a request, for anything that is not a label.
    EXPECT_FALSE(image.CreateTarget(ktItemWeakRef(), wxRect(), 1)->CreateEditRequest(&document_));
}

TEST_F(MarkImagesTest, CongruenceTicksAreCenteredOnTheMiddleAndCrossTheSegment) {
    // A horizontal segment through the origin: its middle is device (192, 192).
    const ktItemWeakRef segment = Segment(-3, 0, 3, 0);
    const ktItemWeakRef annotation = document_.AddCongruenceAnnotation(segment);
    ASSERT_TRUE(ktItemLock<ktCongruenceAnnotation>(annotation));
    const ktCongruenceAnnotationImage image;
    const int c = CharWidth(annotation);
    ASSERT_GT(c, 2);
    const wxPoint middle = Device(0, 0);
    struct Case {
        int count;
        std::vector<int> offsets;  // of the ticks from the middle, in character widths
    };
    for (const Case& test : std::vector<Case>{{0, {}}, {1, {0}}, {2, {0, 1}}, {3, {-1, 0, 1}}, {4, {-1, 0, 1, 2}}}) {
        SCOPED_TRACE(test.count);
        ktItemLock<ktItem>(annotation)->GetDisplayProperties().SetTicCount(test.count);
        DrawRecorded(image, annotation);
        const std::vector<LoggedLine> ticks = LoggedLines(target_);
        ASSERT_EQ(ticks.size(), test.offsets.size()) << target_.GetLogText();
        for (size_t i = 0; i < ticks.size(); ++i) {
            EXPECT_EQ(ticks[i].x1, ticks[i].x2) << "vertical";
            EXPECT_NEAR(ticks[i].x1, middle.x + test.offsets[i] * c, 1);
            EXPECT_NEAR(std::abs(ticks[i].y2 - ticks[i].y1), 2 * c, 1);
            EXPECT_NEAR((ticks[i].y1 + ticks[i].y2) / 2.0, middle.y, 1);
        }
        ExpectCallersPenAndBrush();
    }
    // A hidden segment carries no marks.
    ASSERT_TRUE(document_.SetItemHidden(segment, true));
    EXPECT_TRUE(DrawRecorded(image, annotation).empty());
    EXPECT_TRUE(target_.GetLog().empty());
}

TEST_F(MarkImagesTest, AnInfiniteLineIsMarkedAtItsReferencePoint) {
    // The line y = 1 (0 x + 1 y - 1 = 0).
    const ktItemWeakRef line = document_.AddLineInfinite(s_line(HBReal(0.0), HBReal(1.0), HBReal(-1.0)), {});
    ASSERT_FALSE(line.expired());
    const ktItemWeakRef annotation = document_.AddParallelAnnotation(line);
    ASSERT_TRUE(ktItemLock<ktParallelAnnotation>(annotation));
    const ktItemLock<ktItem> object(line);
    const auto* engineLine = dynamic_cast<const gline*>(object->GetEngineObject().get());
    ASSERT_NE(engineLine, nullptr);
    ktItemLock<ktItem>(annotation)->GetDisplayProperties().SetTicCount(1);
    DrawRecorded(ktParallelAnnotationImage(), annotation);
    const std::vector<wxPoint> tips = Tips(LoggedLines(target_));
    ASSERT_EQ(tips.size(), 1u) << target_.GetLogText();
    const wxPoint reference = view_.WorldToDevicePoint(engineLine->reference_point());
    EXPECT_NEAR(tips[0].x, reference.x, 1);
    EXPECT_NEAR(tips[0].y, reference.y, 1);
}

TEST_F(MarkImagesTest, ParallelArrowheadsStartAtTheMiddleAndFollowTheSegment) {
    const ktItemWeakRef segment = Segment(-3, 0, 3, 0);
    const ktItemWeakRef annotation = document_.AddParallelAnnotation(segment);
    ASSERT_TRUE(ktItemLock<ktParallelAnnotation>(annotation));
    ktItemLock<ktItem>(annotation)->GetDisplayProperties().SetTicCount(2);
    const int c = CharWidth(annotation);
    DrawRecorded(ktParallelAnnotationImage(), annotation);
    const std::vector<LoggedLine> sides = LoggedLines(target_);
    ASSERT_EQ(sides.size(), 4u) << target_.GetLogText();
    const std::vector<wxPoint> tips = Tips(sides);
    ASSERT_EQ(tips.size(), 2u);
    EXPECT_NEAR(tips[0].x, Device(0, 0).x, 1);
    EXPECT_NEAR(tips[1].x, Device(0, 0).x + 2 * c, 1);
    // Open heads pointing along the segment: their sides reach back, towards smaller x.
    for (const LoggedLine& side : sides) EXPECT_LT(side.x2, side.x1);
    ExpectCallersPenAndBrush();
}

TEST_F(MarkImagesTest, EveryMemberOfASetCarriesTheSetsNumberInItsOwnLayer) {
    // The first set gets number 1, the second number 2.
    const ktItemWeakRef first =
        document_.AddCongruenceConstraint(Segment(-4, 3, -2, 3), Segment(-4, 2, -2, 2), false);
    const ktItemWeakRef s3 = Segment(0, 3, 2, 3);
    const ktItemWeakRef s4 = Segment(0, 2, 2, 2);
    const ktItemWeakRef s5 = Segment(0, 1, 2, 1);
    const ktItemWeakRef second = document_.AddCongruenceConstraint(s3, s4, s5, false);
    ASSERT_TRUE(ktItemLock<ktCongruenceConstraint>(first));
    const ktItemLock<ktCongruenceConstraint> set(second);
    ASSERT_TRUE(set);
    ASSERT_EQ(set->GetSetNumber(), 2);
    // The set's own tic count does not decide.
    set->GetDisplayProperties().SetTicCount(5);
    const ktCongruenceConstraintImage image;
    EXPECT_EQ(DrawRecorded(image, second), (std::set<int>{1, 2, 3}));
    EXPECT_EQ(LoggedLines(target_).size(), 6u) << target_.GetLogText();
    ExpectCallersPenAndBrush();
    // The marks of each member lie on it: layer k on member k.
    const ktItemWeakRef members[] = {s3, s4, s5};
    for (int k = 1; k <= 3; ++k) {
        const wxRect bounds = dc_.GetShapeSet().GetLayerBounds(k);
        const wxPoint middle = Device(1, 4 - k);
        EXPECT_TRUE(bounds.Contains(middle)) << k;
    }
    // A hidden member keeps its layer number free; the next member keeps its own.
    ASSERT_TRUE(document_.SetItemHidden(members[1], true));
    EXPECT_EQ(DrawRecorded(image, second), (std::set<int>{1, 3}));
}

TEST_F(MarkImagesTest, AParallelSetsArrowsAllPointOneWay) {
    // The second segment runs the other way.
    const ktItemWeakRef set =
        document_.AddParallelConstraint(Segment(-3, 1, 3, 1), Segment(3, -1, -3, -1), false);
    ASSERT_TRUE(ktItemLock<ktParallelConstraint>(set));
    EXPECT_EQ(DrawRecorded(ktParallelConstraintImage(), set), (std::set<int>{1, 2}));
    const std::vector<LoggedLine> sides = LoggedLines(target_);
    ASSERT_EQ(sides.size(), 4u) << target_.GetLogText();
    const std::vector<wxPoint> tips = Tips(sides);
    ASSERT_EQ(tips.size(), 2u);
    EXPECT_NEAR(tips[0].y, Device(0, 1).y, 1);
    EXPECT_NEAR(tips[1].y, Device(0, -1).y, 1);
    // Both heads point the same way (their sides reach back alike).
    const bool firstBack = sides[0].x2 < sides[0].x1;
    for (const LoggedLine& side : sides) EXPECT_EQ(side.x2 < side.x1, firstBack);
}

TEST_F(MarkImagesTest, SelectingOneMembersMarksSelectsAndHighlightsThatMemberOnly) {
    const ktItemWeakRef set = document_.AddCongruenceConstraint(Segment(-3, 1, 3, 1), Segment(-3, -1, 3, -1), false);
    const ktItemLock<ktCongruenceConstraint> item(set);
    ASSERT_TRUE(item);
    item->SetHighlightKind(-1);
    const ktCongruenceConstraintImage image;
    const auto target = image.CreateTarget(set, wxRect(), 2);
    ASSERT_TRUE(std::dynamic_pointer_cast<ktCongruenceConstraintItemTarget>(target));
    EXPECT_FALSE(target->IsItemSelected());
    target->SelectItem(true);
    EXPECT_TRUE(target->IsItemSelected());
    EXPECT_FALSE(item->GetMemberFlag(0));
    EXPECT_TRUE(item->GetMemberFlag(1));
    wxColour colour;
    int width = 0;
    ASSERT_TRUE(image.GetHighlightStyle(set, 2, &width, &colour));
    const ktDisplayProperties* selection = GetDefaultDisplayProperties(kSelectionDisplayKind);
    ASSERT_NE(selection, nullptr);
    const wxColour selected = ToWxColour(selection->GetLineColor(kSelectionDisplayKind));
    EXPECT_EQ(colour.Red(), selected.Red());
    EXPECT_EQ(colour.Green(), selected.Green());
    EXPECT_EQ(colour.Blue(), selected.Blue());
    EXPECT_FALSE(image.GetHighlightStyle(set, 1, &width, &colour)) << "the set has no highlight of its own";
    target->SelectItem(false);
    EXPECT_FALSE(item->GetMemberFlag(1));
    // The parallel set's targets do the same.
    const auto parallel = ktParallelConstraintImage().CreateTarget(set, wxRect(), 1);
    parallel->SelectItem(true);
    EXPECT_TRUE(item->GetMemberFlag(0));
}

// A triangle whose labels are drawn, two sides held congruent, the third marked parallel to
// a segment beside it, into a bitmap.
TEST_F(MarkImagesTest, MarksAndLabels) {
    const ktItemWeakRef a = Point(-3, -2);
    const ktItemWeakRef b = Point(3, -2);
    const ktItemWeakRef c = Point(0, 2);
    const ktItemWeakRef ab = document_.AddLineSegment(a, b);
    const ktItemWeakRef bc = document_.AddLineSegment(b, c);
    const ktItemWeakRef ca = document_.AddLineSegment(c, a);
    const ktItemWeakRef congruent = document_.AddCongruenceConstraint(bc, ca, false);
    const ktItemWeakRef beside = Segment(-3, -3, 3, -3);
    const ktItemWeakRef parallel = document_.AddParallelConstraint(ab, beside, false);
    ASSERT_FALSE(congruent.expired());
    ASSERT_FALSE(parallel.expired());

    views_test::ItemPicture drawing(kCanvas);
    std::vector<ktItemWeakRef> order = {ab, bc, ca, beside, congruent, parallel, a, b, c};
    for (const ktItemWeakRef& point : {a, b, c}) order.push_back(document_.FindLabelForPoint(point));
    drawing.DrawItems(view_, order, lookup_.get());
    const wxImage picture = drawing.Save("MarksAndLabels");

    // Each label leaves ink in its text colour at its place.
    for (const ktItemWeakRef& point : {a, b, c}) {
        const ktItemLock<ktLabel> label(document_.FindLabelForPoint(point));
        const wxColour ink = ToWxColour(label->GetDisplayProperties().GetTextColor(label->GetDisplayKind()));
        const wxPoint at = view_.WorldToDevicePoint(label->GetAttachedPosition(false));
        int inked = 0;
        for (int x = at.x; x < at.x + 12 && x < kCanvas; ++x) {
            for (int y = at.y; y < at.y + 16 && y < kCanvas; ++y) {
                if (x < 0 || y < 0) continue;
                inked += wxColour(picture.GetRed(x, y), picture.GetGreen(x, y), picture.GetBlue(x, y)) == ink;
            }
        }
        EXPECT_GT(inked, 3) << wxString(label->GetText());
    }
    // Ticks cross the middle of BC just off the side.
    const wxPoint middle = Device(1.5, 0);
    int marked = 0;
    for (int dx = -8; dx <= 8; ++dx) {
        for (int dy = -8; dy <= 8; ++dy) {
            const int x = middle.x + dx;
            const int y = middle.y + dy;
            marked += picture.GetRed(x, y) != 255 || picture.GetGreen(x, y) != 255 || picture.GetBlue(x, y) != 255;
        }
    }
    EXPECT_GT(marked, 20);
}

// A right angle, an incidence, a proportional point with its marks and an ellipse, into a
// bitmap for review: each leaves ink where it stands.
TEST_F(MarkImagesTest, RightAngleIncidenceProportionAndConic) {
    const ktItemWeakRef o = Point(-2, -2);
    const ktItemWeakRef horizontal = document_.AddLineSegment(o, Point(1, -2));
    const ktItemWeakRef vertical = document_.AddLineSegment(o, Point(-2, 1));
    const ktItemWeakRef right = document_.AddPerpendicularAnnotation(horizontal, vertical);
    const ktItemWeakRef circle = document_.AddCircle(Point(2, 2), Point(3, 2));
    const ktItemWeakRef onCircle = Point(2, 3);
    const ktItemWeakRef incidence = document_.AddIncidence(onCircle, circle);
    const ktItemWeakRef proportional =
        document_.AddPointProportionality(horizontal, Point(0, -1), ktValuePtr(std::wstring(L"0.5")));
    ASSERT_TRUE(ktItemLock<ktItem>(proportional));
    ktItemLock<ktItem>(proportional)->GetDisplayProperties().SetHideSymbol(false);
    const ktItemWeakRef ellipse = document_.AddEllipse(Point(-3, 2), Point(-1, 2), Point(-2, 3));

    views_test::ItemPicture drawing(kCanvas);
    drawing.DrawItems(view_, {horizontal, vertical, circle, ellipse, right, incidence, proportional}, lookup_.get());
    const wxImage picture = drawing.Save("RightAngleIncidenceProportionAndConic");

    const auto inkAround = [&](const wxPoint& at, int reach) {
        int inked = 0;
        for (int x = std::max(0, at.x - reach); x <= std::min(kCanvas - 1, at.x + reach); ++x) {
            for (int y = std::max(0, at.y - reach); y <= std::min(kCanvas - 1, at.y + reach); ++y)
                inked += picture.GetRed(x, y) != 255 || picture.GetGreen(x, y) != 255 || picture.GetBlue(x, y) != 255;
        }
        return inked;
    };
    // The box's outer corner, inside the right angle and off both segments.
    const int c = CharWidth(right);
    const wxPoint corner = Device(-2, -2);
    EXPECT_GT(inkAround(wxPoint(corner.x + 2 * c, corner.y - 2 * c), 2), 0);
    // The bow-tie's bars beside the point on the circle, off the circle itself.
    EXPECT_GT(inkAround(Device(2, 3), 4), 10);
    // The ellipse's leftmost point: its focal sum is 2 sqrt 2 about the centre (-2, 2).
    EXPECT_GT(inkAround(Device(-2 - std::sqrt(2.0), 2), 2), 0);
}

}  // namespace test_mark_images
}  // namespace qb
