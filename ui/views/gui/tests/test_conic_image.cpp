// Conics drawn for real items of a real document on the recording DC: a whole ellipse as a
// filled polygon of 180 sides on the curve, an elliptic arc as a polyline between the
// points of its parameters (two pieces past 2 pi), hyperbola and parabola branches whose
// samples lie on the curve, and an unfilled ellipse at a trial value that leaves the engine
// object alone.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "doc/items/conic.h"
#include "doc/items/display/display_properties.h"
#include "doc/model/doc.h"
#include "engine/graph/gellipse.h"
#include "engine/graph/regular_ngons.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/recording_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/views/conic_image.h"
#include "ui/views/gui/tests/gui_test_environment.h"
#include "ui/views/tests/recorded_drawing_fixture.h"
#include "ui/views/item_image_set.h"
#include "ui/views/tests/views_test_support.h"

namespace qb {
namespace test_conic_image {

using views_test::At;
using views_test::LayersWithShapes;
using views_test::LinesStartingWith;

// The "x,y" points of a logged polygon or polyline entry.
std::vector<wxPoint> LoggedPoints(const std::string& entry) {
    std::vector<wxPoint> points;
    std::istringstream in(entry);
    std::string token;
    in >> token;  // the entry's kind
    while (in >> token) {
        const size_t comma = token.find(',');
        if (comma == std::string::npos || token.find('=') != std::string::npos) break;
        points.emplace_back(std::stoi(token.substr(0, comma)), std::stoi(token.substr(comma + 1)));
    }
    return points;
}

double PointGap(const s_point& a, const s_point& b) { return (a - b).Length().GetValue(); }

class ConicImageTest : public views_test::RecordedDrawingTest {
protected:
    ktItemWeakRef Point(double x, double y) { return document_.AddPoint(At(x, y), HBReal(0.0)); }
    std::set<int> Record(const std::function<void()>& draw) {
        target_.ClearLog();
        dc_.GetShapeSet() = dvShapeSet();
        dc_.BeginRecording(-1);
        draw();
        dc_.EndRecording();
        return LayersWithShapes(dc_.GetShapeSet());
    }
    s_point World(const wxPoint& p) const { return view_.DeviceToWorld(p); }
    // The distance sums (or differences) of a logged point to the foci (-1, 0) and (1, 0).
    double FocalSum(const wxPoint& p) const { return PointGap(World(p), At(-1, 0)) + PointGap(World(p), At(1, 0)); }
    double FocalDifference(const wxPoint& p) const {
        return std::fabs(PointGap(World(p), At(-1, 0)) - PointGap(World(p), At(1, 0)));
    }
};

TEST_F(ConicImageTest, AWholeEllipseIsAFilledPolygonOf180PointsOnTheCurve) {
    // Foci (-1, 0) and (1, 0) through (0, 1): the focal sum is 2 sqrt 2.
    const ktItemWeakRef ellipse = document_.AddEllipse(Point(-1, 0), Point(1, 0), Point(0, 1));
    ASSERT_TRUE(ktItemLock<ktConic>(ellipse));
    ktItemLock<ktItem>(ellipse)->GetDisplayProperties().SetFillStyle(wxBRUSHSTYLE_SOLID);
    const ktItemImageSet images = MakeStandardItemImages();
    const auto image = images.GetItemImage(ellipse);
    ASSERT_TRUE(std::dynamic_pointer_cast<ktConicImage>(image));
    EXPECT_EQ(Record([&] { image->Draw(&dc_, &view_, ellipse); }), std::set<int>{ktConicImage::kConicLayer});
    const std::vector<std::string> polygons = LinesStartingWith(target_, "polygon");
    ASSERT_EQ(polygons.size(), 1u) << target_.GetLogText();
    const std::vector<wxPoint> points = LoggedPoints(polygons[0]);
    EXPECT_EQ(points.size(), 180u);
    const double pixel = view_.PixelsToWorldLength(1).GetValue();
    for (const wxPoint& p : points) EXPECT_NEAR(FocalSum(p), 2 * std::sqrt(2.0), 3 * pixel);
    // Filled with the conic's fill: not the transparent brush.
    EXPECT_EQ(polygons[0].find("brush=transparent"), std::string::npos) << polygons[0];
    EXPECT_EQ(target_.GetPen().GetColour(), wxColour(1, 2, 3));
    EXPECT_EQ(target_.GetBrush().GetColour(), wxColour(4, 5, 6));
}

TEST_F(ConicImageTest, AnEllipticArcRunsBetweenThePointsOfItsParameters) {
    const ktItemWeakRef ellipse = document_.AddEllipse(Point(-1, 0), Point(1, 0), Point(0, 1));
    const ktItemLock<ktConic> item(ellipse);
    ASSERT_TRUE(item);
    s_ellipse conic;
    ASSERT_TRUE(item->GetEngineObject()->numeric_conic(conic));
    struct Case {
        double from;
        double to;
        size_t pieces;
    };
    for (const Case& test : std::vector<Case>{{0.5, 1.0, 1}, {6.0, 6.5, 2}}) {
        SCOPED_TRACE(test.from);
        Record([&] { ktConicImage::DrawRange(&dc_, &view_, ellipse, HBReal(test.from), HBReal(test.to)); });
        const std::vector<std::string> runs = LinesStartingWith(target_, "lines ");
        ASSERT_EQ(runs.size(), test.pieces) << target_.GetLogText();
        // The first piece drawn ends at the point of "to", the last starts at "from".
        const std::vector<wxPoint> first = LoggedPoints(runs.front());
        const std::vector<wxPoint> last = LoggedPoints(runs.back());
        const wxPoint fromPoint = view_.WorldToDevicePoint(conic.PointAtParameter(HBReal(test.from)));
        const wxPoint toPoint = view_.WorldToDevicePoint(conic.PointAtParameter(HBReal(test.to)));
        EXPECT_NEAR(last.front().x, fromPoint.x, 1);
        EXPECT_NEAR(last.front().y, fromPoint.y, 1);
        EXPECT_NEAR(first.back().x, toPoint.x, 1);
        EXPECT_NEAR(first.back().y, toPoint.y, 1);
    }
    // About 0.5 radians at 2 degrees a step: 14 samples between the two ends.
    Record([&] { ktConicImage::DrawRange(&dc_, &view_, ellipse, HBReal(0.5), HBReal(1.0)); });
    EXPECT_EQ(LoggedPoints(LinesStartingWith(target_, "lines ")[0]).size(), 16u);
}

TEST_F(ConicImageTest, HyperbolaAndParabolaBranchesAreSampledOnTheCurve) {
    const double pixel = view_.PixelsToWorldLength(1).GetValue();
    // Foci (-1, 0), (1, 0) through (0.5, 0): the focal difference is 1.
    const ktItemWeakRef hyperbola = document_.AddHyperbola(Point(-1, 0), Point(1, 0), Point(0.5, 0));
    ASSERT_TRUE(ktItemLock<ktConic>(hyperbola));
    Record([&] { ktConicImage().Draw(&dc_, &view_, hyperbola); });
    const std::vector<std::string> branches = LinesStartingWith(target_, "lines ");
    EXPECT_GE(branches.size(), 4u) << target_.GetLogText();
    int left = 0;
    int right = 0;
    for (const std::string& branch : branches) {
        for (const wxPoint& p : LoggedPoints(branch)) {
            EXPECT_NEAR(FocalDifference(p), 1.0, 4 * pixel);
            (World(p).x.GetValue() < 0 ? left : right) += 1;
        }
    }
    EXPECT_GT(left, 10);
    EXPECT_GT(right, 10);

    // Focus (0, 1), vertex (0, 0): y = x^2 / 4, both halves.
    const ktItemWeakRef parabola = document_.AddParabola(Point(0, 1), Point(0, 0));
    ASSERT_TRUE(ktItemLock<ktConic>(parabola));
    Record([&] { ktConicImage().Draw(&dc_, &view_, parabola); });
    const std::vector<std::string> halves = LinesStartingWith(target_, "lines ");
    ASSERT_EQ(halves.size(), 2u) << target_.GetLogText();
    for (const std::string& half : halves) {
        const std::vector<wxPoint> points = LoggedPoints(half);
        EXPECT_GE(points.size(), 33u);
        for (const wxPoint& p : points) {
            const s_point w = World(p);
            EXPECT_NEAR(w.y.GetValue(), w.x.GetValue() * w.x.GetValue() / 4, 4 * pixel);
        }
    }
}

TEST_F(ConicImageTest, AtATrialValueAnEllipseIsOutlinedAndTheEngineKeepsItsValue) {
    const ktItemWeakRef moving = Point(0, 1);
    const ktItemWeakRef ellipse = document_.AddEllipse(Point(-1, 0), Point(1, 0), moving);
    const ktItemLock<ktConic> item(ellipse);
    ASSERT_TRUE(item);
    item->GetDisplayProperties().SetFillStyle(wxBRUSHSTYLE_SOLID);
    s_ellipse before;
    ASSERT_TRUE(item->GetEngineObject()->numeric_conic(before));
    const SymScalar y = SymbolicPositionOf(document_.GetEngineObject(moving).get()).Y();
    // Where the engine puts the foci and the point on the curve at the trial value.
    const auto* engine = dynamic_cast<const gcentral_conic*>(item->GetEngineObject().get());
    ASSERT_NE(engine, nullptr);
    s_point f1;
    s_point f2;
    s_point on;
    ASSERT_TRUE(engine->definer_positions_at(y, HBReal(2.0), f1, f2, on));
    const double sum = PointGap(on, f1) + PointGap(on, f2);

    Record([&] { ktConicImage().DrawDragged(&dc_, &view_, ellipse, nullptr, y, HBReal(2.0)); });
    const std::vector<std::string> polygons = LinesStartingWith(target_, "polygon");
    ASSERT_EQ(polygons.size(), 1u) << target_.GetLogText();
    EXPECT_NE(polygons[0].find("brush=transparent"), std::string::npos) << polygons[0];
    // The ellipse of those foci through that point.
    const double pixel = view_.PixelsToWorldLength(1).GetValue();
    for (const wxPoint& p : LoggedPoints(polygons[0]))
        EXPECT_NEAR(PointGap(World(p), f1) + PointGap(World(p), f2), sum, 3 * pixel);
    EXPECT_GT(PointGap(on, At(0, 1)), 0.5) << "the trial value moves the point on the curve";
    EXPECT_TRUE(dc_.GetShapeSet().HitLayer(
        wxRect(view_.WorldToDevicePoint(on).x - 2, view_.WorldToDevicePoint(on).y - 2, 5, 5), ktConicImage::kConicLayer));
    // The engine object keeps its own value.
    s_ellipse after;
    ASSERT_TRUE(item->GetEngineObject()->numeric_conic(after));
    EXPECT_EQ(after.point3.y.GetValue(), before.point3.y.GetValue());
    EXPECT_EQ(after.point2.x.GetValue(), before.point2.x.GetValue());
}

}  // namespace test_conic_image
}  // namespace qb
