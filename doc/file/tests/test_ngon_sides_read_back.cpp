// A regular polygon's corners are solved again from its centre and first corner whenever a
// figure is read back, while its sides rest on those corners. The sides must follow the
// corners as solved, not the corners' rounded decimals in the text: a side left on the
// decimals misses its ends by a rounding, and every angle or direction measured on the
// sides changes in its last places with each open and save.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "doc/file/tests/edited_document_support.h"
#include "doc/file/tests/round_trip_support.h"
#include "doc/items/circle.h"
#include "doc/items/line_items.h"
#include "doc/items/ngon.h"
#include "doc/items/values/angle_measure.h"
#include "doc/items/values/area_measure.h"
#include "doc/items/values/direction.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/constraint/incident_edges.h"
#include "engine/graph/gobject.h"
#include "engine/graph/graph_type_codes.h"

namespace qb {
namespace test_ngon_sides_read_back {

using edited_document::AllOf;

struct NgonCase {
    const char* name;
    double centreX, centreY;
    double cornerX, cornerY;
    int sides;
};

class NgonSidesReadBack : public edited_document::EditedDocument,
                          public ::testing::WithParamInterface<NgonCase> {
  protected:
    ktItemWeakRef Point(double x, double y) { return document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0)); }

    // The n-gon of the case, a segment from a free point held at right angles to its
    // first side, the angle between every two neighbouring sides and the
    // direction of each side, measured as numbers.
    void BuildMeasuredNgon() {
        const NgonCase& c = GetParam();
        const ktItemWeakRef ngon = document.AddNGon(Point(c.centreX, c.centreY), Point(c.cornerX, c.cornerY),
                                                    SymScalar(c.sides), {});
        ASSERT_TRUE(ngon.lock());
        const auto sides = AllOf<ktLineSegment>(document);
        ASSERT_EQ(sides.size(), static_cast<std::size_t>(c.sides));
        const auto side = [&](std::size_t i) { return ktItemWeakRef(sides[i % sides.size()]); };
        const ktItemWeakRef across = document.AddLineSegment(Point(c.cornerX + 2.9, c.cornerY - 0.8),
                                                             Point(c.cornerX + 0.3, c.cornerY + 1.7));
        ASSERT_TRUE(document.AddPerpendicularConstraint(across, side(0)).lock());
        ASSERT_TRUE(document.AddAngleMeasure(dvAngleQuadrant(true, true), across, side(1),
                                             ktItemSymbolicResult::kRealMode, nullptr, nullptr, false).lock());
        ASSERT_TRUE(document.AddDirectionMeasure(across, false, ktItemSymbolicResult::kRealMode, nullptr, nullptr, false)
                        .lock());
        for (std::size_t i = 0; i < sides.size(); ++i) {
            ASSERT_TRUE(document.AddAngleMeasure(dvAngleQuadrant(true, false), side(i), side(i + 1),
                                                 ktItemSymbolicResult::kRealMode, nullptr, nullptr, false).lock());
            ASSERT_TRUE(document.AddDirectionMeasure(side(i), true, ktItemSymbolicResult::kRealMode, nullptr, nullptr, false)
                            .lock());
        }
        ASSERT_FALSE(document.TakeFailureReport());
    }

  public:
    // The largest distance of a side's end from the side's engine line.
    static double SidesMissTheirEnds(ktDoc& figure) {
        double worst = 0;
        for (const auto& segment : AllOf<ktLineSegment>(figure)) {
            const s_line line = segment->GetNumericLine();
            for (const gobject* end : {segment->GetStartPointObject(), segment->GetEndPointObject()}) {
                const s_point p = end->as_point();
                const double n = std::hypot(line.n.x.GetValue(), line.n.y.GetValue());
                worst = std::max(worst, std::abs(line.n.x.GetValue() * p.x.GetValue() +
                                                 line.n.y.GetValue() * p.y.GetValue() + line.c.GetValue()) / n);
            }
        }
        return worst;
    }
};

TEST_P(NgonSidesReadBack, SidesFollowTheSolvedCornersAndTheMeasuresStandThroughReopening) {
    ASSERT_NO_FATAL_FAILURE(BuildMeasuredNgon());
    std::vector<unsigned char> saved;
    ASSERT_TRUE(ktDocFileIO::WriteFileText(document, saved));

    // Opened from the saved text, the sides pass through the corners the open solved.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("qb_ngon_sides_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / "ngon.xml";
    document_text::WriteBytes(path, std::string(saved.begin(), saved.end()));
    {
        ktDoc reopened;
        reopened.SetDocIO(std::make_shared<ktDocFileIO>());
        ASSERT_TRUE(reopened.OnOpenDocument(wxString(path.wstring())));
        EXPECT_LT(SidesMissTheirEnds(reopened), 1e-13);
        reopened.StopAllEvaluations();
    }
    // And a figure opened once writes, opened again, the same text to the last digit.
    EXPECT_EQ(round_trip::OpenSaveOpenSaveDifference(saved, folder), "");
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

INSTANTIATE_TEST_SUITE_P(
    Placements, NgonSidesReadBack,
    ::testing::Values(NgonCase{"Hexagon", 0.6617618643, 7.8932180828, -3.1992956466, -6.4231549198, 6},
                      NgonCase{"Pentagon", -2.37, 1.91, 3.4438980797, -0.4829797867, 5},
                      NgonCase{"Heptagon", 4.8873489064, -0.8909622752, 1.5925387830, -12.5480714178, 7},
                      NgonCase{"Square", -7.13, 3.27, -1.0032620408, 0.1488915339, 4}),
    [](const ::testing::TestParamInfo<NgonCase>& info) { return std::string(info.param.name); });

// A regular polygon whose first corner is held at coordinates and whose first and third
// corners are held apart is placed from those two corners: its step places the centre as
// well, and the centre's own step is then free. A segment from that centre to a free point,
// an infinite line through both, or a circle about one corner through the next, must
// follow the points as placed, not stay on their (or its own) decimals in the text: it
// would miss them, and what is measured on it would change with each open and save.
enum class Spoke { kSegment, kLine, kCircle };

struct SpokeCase {
    const char* name;
    int sides;
    Spoke spoke;
    double farX, farY;  // the free point of a segment or line
};

class CentrePlacedByItsPolygon : public edited_document::EditedDocument, public ::testing::WithParamInterface<SpokeCase> {
  protected:
    // The largest distance of a point on an infinite line from the line's engine value, or
    // of a circle's point from the circle.
    static double LinesMissTheirPoints(ktDoc& figure) {
        double worst = 0;
        for (const auto& circle : AllOf<ktCircle>(figure)) {
            const s_circle numeric = circle->GetEngineObject()->as_circle();
            const s_point p = circle->GetRadiusPointObject()->as_point();
            const s_point centre = circle->GetCenterObject()->as_point();
            worst = std::max(worst, std::abs(std::hypot((p.x - numeric.center.x).GetValue(), (p.y - numeric.center.y).GetValue()) -
                                             numeric.radius.GetValue()));
            worst = std::max(worst, std::hypot((centre.x - numeric.center.x).GetValue(), (centre.y - numeric.center.y).GetValue()));
        }
        for (const auto& line : AllOf<ktLineInfinite>(figure)) {
            const s_line numeric = line->GetNumericLine();
            const double n = std::hypot(numeric.n.x.GetValue(), numeric.n.y.GetValue());
            for (const edge* e : LiveIncidentEdges(*line->GetEngineObject())) {
                if (e->type_code() != gtype::kIncidence || e->first() == nullptr) continue;
                const s_point p = e->first()->as_point();
                worst = std::max(worst, std::abs(numeric.n.x.GetValue() * p.x.GetValue() +
                                                 numeric.n.y.GetValue() * p.y.GetValue() + numeric.c.GetValue()) / n);
            }
        }
        return worst;
    }
};

TEST_P(CentrePlacedByItsPolygon, ALineFromTheCentreFollowsItAndItsSlopeStandsThroughReopening) {
    const auto point = [&](double x, double y) { return document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0)); };
    const SpokeCase& c = GetParam();
    const ktItemWeakRef centre = point(-0.0867685081, -16.0849279208);
    const ktItemWeakRef corner = point(0.2558420427, -15.3437904995);
    const auto ngon = std::dynamic_pointer_cast<ktNgon>(document.AddNGon(centre, corner, SymScalar(c.sides), {}).lock());
    ASSERT_TRUE(ngon);
    ASSERT_GE(ngon->GetPoints().size(), 3u);
    ASSERT_TRUE(document.AddCoordinateConstraint(corner, ktValuePtr(SymExpression(SymPoint(
                                                             SymScalar(HBReal(0.2558420427)), SymScalar(HBReal(-15.3437904995))))))
                    .lock());
    ASSERT_TRUE(document.AddDistanceConstraint(corner, ngon->GetPoints()[2], Value(L"1")).lock());
    const ktItemWeakRef far = point(c.farX, c.farY);
    if (c.spoke == Spoke::kCircle) {
        const ktItemWeakRef circle = document.AddCircle(ngon->GetPoints()[2], ngon->GetPoints()[1]);
        ASSERT_TRUE(document.AddAreaMeasure(circle, ktItemSymbolicResult::kRealMode, nullptr, nullptr, false).lock());
    } else {
        ktItemWeakRef spoke;
        if (c.spoke == Spoke::kLine) {
            spoke = document.AddLineInfinite(s_line(HBReal(-0.42), HBReal(-0.91), HBReal(-14.6)), {});
            ASSERT_TRUE(document.AddIncidence(centre, spoke).lock());
            ASSERT_TRUE(document.AddIncidence(far, spoke).lock());
        } else {
            spoke = document.AddLineSegment(centre, far);
        }
        ASSERT_TRUE(document.AddDirectionMeasure(spoke, c.spoke == Spoke::kLine, ktItemSymbolicResult::kRealMode, nullptr,
                                                 nullptr, false)
                        .lock());
    }
    ASSERT_FALSE(document.TakeFailureReport());
    std::vector<unsigned char> saved;
    ASSERT_TRUE(ktDocFileIO::WriteFileText(document, saved));

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("qb_ngon_centre_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / "centre.xml";
    document_text::WriteBytes(path, std::string(saved.begin(), saved.end()));
    {
        ktDoc reopened;
        reopened.SetDocIO(std::make_shared<ktDocFileIO>());
        ASSERT_TRUE(reopened.OnOpenDocument(wxString(path.wstring())));
        EXPECT_LT(NgonSidesReadBack::SidesMissTheirEnds(reopened), 1e-13);
        EXPECT_LT(LinesMissTheirPoints(reopened), 1e-13);
        reopened.StopAllEvaluations();
    }
    EXPECT_EQ(round_trip::OpenSaveOpenSaveDifference(saved, folder), "");
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

INSTANTIATE_TEST_SUITE_P(
    Spokes, CentrePlacedByItsPolygon,
    ::testing::Values(SpokeCase{"HexagonSegment", 6, Spoke::kSegment, 1.2747878754, -16.7143436932},
                      SpokeCase{"PentagonSegment", 5, Spoke::kSegment, 1.2747878754, -16.7143436932},
                      SpokeCase{"OctagonSegment", 8, Spoke::kSegment, 1.2747878754, -16.7143436932},
                      SpokeCase{"HexagonLine", 6, Spoke::kLine, 1.7247878754, -16.5478436932},
                      SpokeCase{"PentagonLine", 5, Spoke::kLine, 1.7247878754, -16.5478436932},
                      SpokeCase{"OctagonLine", 8, Spoke::kLine, 1.2747878754, -16.7143436932},
                      SpokeCase{"HexagonCircle", 6, Spoke::kCircle, 0, 0},
                      SpokeCase{"PentagonCircle", 5, Spoke::kCircle, 0, 0},
                      SpokeCase{"OctagonCircle", 8, Spoke::kCircle, 0, 0}),
    [](const ::testing::TestParamInfo<SpokeCase>& info) { return std::string(info.param.name); });

}  // namespace test_ngon_sides_read_back
}  // namespace qb
