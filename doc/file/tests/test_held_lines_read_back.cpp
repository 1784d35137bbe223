// An infinite line is written as the three numbers of its equation, rounded, and made a
// unit normal again when read. Written once more, that unit normal would round to other
// last places than the ones read, and the line read from them would turn by a rounding:
// its direction measured would change in its last places with each open and save. A line
// read back that the solve leaves where reading put it (here one set by its constraints, a
// point and a parallel or a right angle, which the values read already meet) is written
// with the numbers read.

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

TEST_P(HeldLinesReadBack, ALineReadBackWritesItsNumbersAgainAndItsDirectionStands) {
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
        // The numbers read are written again, to the letter.
        std::vector<unsigned char> again;
        ASSERT_TRUE(ktDocFileIO::WriteFileText(reopened, again));
        const std::string element = [](const std::vector<unsigned char>& text) {
            const std::string narrow = document_text::Narrow(text);
            const std::size_t at = narrow.find("<line_infinite");
            return at == std::string::npos ? std::string() : narrow.substr(at, narrow.find('>', at) - at);
        }(again);
        EXPECT_FALSE(element.empty());
        EXPECT_NE(document_text::Narrow(saved).find(element), std::string::npos) << element;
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
