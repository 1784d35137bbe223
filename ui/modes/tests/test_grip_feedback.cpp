#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <wx/brush.h>
#include <wx/init.h>
#include <wx/pen.h>

#include "doc/model/doc.h"
#include "doc/model/results/tests/results_test_support.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/recording_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/modes/grips.h"

namespace qb {
namespace test_grip_feedback {

// The line grip's feedback on a line drawn at 48 pixels a unit, origin at (192, 192).
class LineGripFeedback : public ::testing::Test {
protected:
    LineGripFeedback() : dc_(&target_) {
        transform_.SetResolution(96, 96);
        transform_.SetWorldOriginOnPage(s_point(HBReal(2 * 25.4), HBReal(2 * 25.4)));
        transform_.SetVisibleDeviceRect(wxRect(0, 0, 400, 400));
        dc_.SetViewRect(wxRect(0, 0, 400, 400));
        dc_.SetPen(wxPen(wxColour(1, 2, 3), 9));
        dc_.SetBrush(wxBrush(wxColour(4, 5, 6)));
    }
    ~LineGripFeedback() override { DestroyDefaultDisplayProperties(); }

    int Count(const std::string& prefix) const {
        const auto& log = target_.GetLog();
        return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& line) {
            return line.rfind(prefix, 0) == 0;
        }));
    }

    results_test_support::ResultsEnvironment environment_;
    ktDoc document_;
    RecordingDC target_;
    dvDC dc_;
    ViewTransform transform_;
};

TEST_F(LineGripFeedback, TheAnchorIsAWhiteCircleOnTheLineWithAnArrowEachWay) {
    // y = 1; the grip was made without a view: its anchor (0, 0) is projected onto the line.
    const ktItemWeakRef line = document_.AddLineInfinite(s_line(HBReal(0.0), HBReal(1.0), HBReal(-1.0)), {});
    ASSERT_FALSE(line.expired());
    ktDrawView::SelectMode::LineInfinite grip(nullptr, line, wxPoint(0, 0));
    EXPECT_EQ(grip.GetState(), ktDrawView::SelectMode::LineInfinite::kNotUsable);
    grip.DrawFeedback(nullptr, dc_, &transform_);

    EXPECT_NEAR(grip.GetAnchor().y.GetValue(), 1.0, 1e-12);
    // The anchor at device (192, 144): a circle of radius 6 with the white brush.
    EXPECT_EQ(Count("ellipse 186,138,12x12"), 1) << target_.GetLogText();
    EXPECT_NE(target_.GetLogText().find("brush=#FFFFFF"), std::string::npos);
    // Two filled heads, one on each side of the horizontal line, and no arc.
    EXPECT_EQ(Count("polygon"), 2) << target_.GetLogText();
    EXPECT_EQ(Count("arc"), 0);
    // The caller's pen and brush come back.
    EXPECT_EQ(target_.GetPen().GetColour(), wxColour(1, 2, 3));
    EXPECT_EQ(target_.GetBrush().GetColour(), wxColour(4, 5, 6));
}

TEST_F(LineGripFeedback, AGoneLineDrawsNothing) {
    ktItemWeakRef gone;
    ktDrawView::SelectMode::LineInfinite grip(nullptr, gone, wxPoint(0, 0));
    grip.DrawFeedback(nullptr, dc_, &transform_);
    EXPECT_TRUE(target_.GetLog().empty());
}

}  // namespace test_grip_feedback
}  // namespace qb
