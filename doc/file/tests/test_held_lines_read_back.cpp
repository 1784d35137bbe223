// An infinite line that its constraints set entirely (through a point, parallel or at right
// angles to a segment) is written as the three numbers of its equation, rounded, and made
// a unit normal again when read. That line is turned from the one its constraints give by
// a rounding, and written once more it rounds another way: a figure read back must place
// such a line by its constraints again, or it misses them by a rounding and its direction
// measured changes in its last places with each open and save.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "doc/file/tests/edited_document_support.h"
#include "doc/file/tests/round_trip_support.h"
#include "doc/items/line_items.h"
#include "doc/items/values/direction.h"
#include "engine/graph/gobject.h"

namespace qb {
namespace test_held_lines_read_back {

using edited_document::AllOf;

struct HeldLineCase {
    const char* name;
    bool parallel;  // else at right angles
    double through[2];
    double from[2];
    double to[2];
};

class HeldLinesReadBack : public edited_document::EditedDocument, public ::testing::WithParamInterface<HeldLineCase> {};

TEST_P(HeldLinesReadBack, ALineSetByItsConstraintsIsPlacedByThemAgainAndItsDirectionStands) {
    const HeldLineCase& c = GetParam();
    const auto point = [&](const double (&xy)[2]) {
        return document.AddPoint(s_point(HBReal(xy[0]), HBReal(xy[1])), HBReal(0.0));
    };
    const ktItemWeakRef through = point(c.through);
    const ktItemWeakRef side = document.AddLineSegment(point(c.from), point(c.to));
    const ktItemWeakRef line = document.AddLineInfinite(s_line(HBReal(0.96), HBReal(-0.28), HBReal(2.3)), {});
    ASSERT_TRUE(document.AddIncidence(through, line).lock());
    ASSERT_TRUE((c.parallel ? document.AddParallelConstraint(side, line, false) : document.AddPerpendicularConstraint(side, line))
                    .lock());
    ASSERT_TRUE(
        document.AddDirectionMeasure(line, true, ktItemSymbolicResult::kRealMode, nullptr, nullptr, false).lock());
    ASSERT_FALSE(document.TakeFailureReport());
    std::vector<unsigned char> saved;
    ASSERT_TRUE(ktDocFileIO::WriteFileText(document, saved));

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("qb_held_lines_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / "line.xml";
    document_text::WriteBytes(path, std::string(saved.begin(), saved.end()));
    {
        ktDoc reopened;
        reopened.SetDocIO(std::make_shared<ktDocFileIO>());
        ASSERT_TRUE(reopened.OnOpenDocument(wxString(path.wstring())));
        const auto lines = AllOf<ktLineInfinite>(reopened);
        const auto segments = AllOf<ktLineSegment>(reopened);
        ASSERT_EQ(lines.size(), 1u);
        ASSERT_EQ(segments.size(), 1u);
        const s_line held = lines[0]->GetNumericLine();
        const s_point a = segments[0]->GetStartPointObject()->as_point();
        const s_point b = segments[0]->GetEndPointObject()->as_point();
        const double dx = (b.x - a.x).GetValue();
        const double dy = (b.y - a.y).GetValue();
        const double length = std::hypot(dx, dy);
        const double nx = held.n.x.GetValue();
        const double ny = held.n.y.GetValue();
        // Parallel: the normal is at right angles to the side; else along it.
        const double off = c.parallel ? (nx * dx + ny * dy) / length : (nx * dy - ny * dx) / length;
        EXPECT_LT(std::abs(off), 1e-14);
        reopened.StopAllEvaluations();
    }
    EXPECT_EQ(round_trip::OpenSaveOpenSaveDifference(saved, folder), "");
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, HeldLinesReadBack,
    ::testing::Values(HeldLineCase{"Parallel", true, {-0.4592476524, 6.4872386668}, {2.2311771790, 4.7574665466}, {0.7464196242, -0.2445965112}},
                      HeldLineCase{"ParallelElsewhere", true, {3.1, -2.7}, {-1.35, 0.4}, {4.2, 2.9}},
                      HeldLineCase{"AtRightAngles", false, {-0.4592476524, 6.4872386668}, {2.2311771790, 4.7574665466}, {0.7464196242, -0.2445965112}},
                      HeldLineCase{"AtRightAnglesElsewhere", false, {3.1, -2.7}, {-1.35, 0.4}, {4.2, 2.9}}),
    [](const ::testing::TestParamInfo<HeldLineCase>& info) { return std::string(info.param.name); });

}  // namespace test_held_lines_read_back
}  // namespace qb
