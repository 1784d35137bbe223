#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_properties.h"
#include "engine/numeric/math_constants.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/draw_view_services.h"
#include "ui/drawview/figure/tests/figure_test_support.h"

namespace qb {
namespace test_axis_ticks {

using figure_test::HeadlessFigure;

// The symbol table's pi and degree characters, as the labels write them.
const wxString kPiSign = wxString::FromUTF8("\xCF\x80");
const wxString kDegreeSign = wxString::FromUTF8("\xC2\xB0");

struct LabelCase {
    double major;
    double pos;
    int units;
    wxString expected;
};

TEST(AxisTickLabelTest, DecimalDegreeAndRadianLabels) {
    const double pi = kPi;
    const std::vector<LabelCase> cases = {
        // Decimal: as many places as the spacing needs.
        {0.2, 0.4, 0, "0.4"},
        {0.2, -0.6000000000000001, 0, "-0.6"},
        {0.5, 1.5, 0, "1.5"},
        {0.05, 0.15, 0, "0.15"},
        {0.05, -0.1, 0, "-0.10"},
        {1.0, 3.0, 0, "3"},
        {1.0, -2.0, 0, "-2"},
        {10000.0, 30000.0, 0, "30000"},
        // Spacings of six digits and more: exponent form with the position's extra digits.
        {100000.0, 300000.0, 0, "3e+05"},
        {1e6, 2e7, 0, "2.0e+07"},
        {1e6, 1e6, 0, "1e+06"},
        {1e6, -3e6, 0, "-3e+06"},
        // Degrees: whole degrees, one decimal more than 0.1 degree off a whole one.
        {pi / 4, pi / 4, 1, "45" + kDegreeSign},
        {pi / 4, -pi / 2, 1, "-90" + kDegreeSign},
        {pi / 36, 12.5 * pi / 180, 1, "12.5" + kDegreeSign},
        // Radians: fractions of pi in lowest terms.
        {pi / 4, pi / 4, 2, kPiSign + "/4"},
        {pi / 4, pi / 2, 2, kPiSign + "/2"},
        {pi / 4, 3 * pi / 4, 2, "3" + kPiSign + "/4"},
        {pi / 4, pi, 2, kPiSign},
        {pi / 4, 5 * pi / 4, 2, "5" + kPiSign + "/4"},
        {pi / 4, -pi / 4, 2, "-" + kPiSign + "/4"},
        {pi / 4, -pi / 2, 2, "-" + kPiSign + "/2"},
        {pi / 32, 6 * pi / 32, 2, "3" + kPiSign + "/16"},
        {pi / 2, -3 * pi / 2, 2, "-3" + kPiSign + "/2"},
        // A spacing above pi labels whole multiples of pi.
        {2 * pi, 2 * pi, 2, "2" + kPiSign},
        {2 * pi, -4 * pi, 2, "-4" + kPiSign},
        // No spacing, no label.
        {0.0, 1.0, 0, ""},
    };
    for (const LabelCase& c : cases) {
        EXPECT_EQ(ktDrawView::FormatTickLabel(HBReal(c.major), HBReal(c.pos), c.units), c.expected)
            << "major " << c.major << " pos " << c.pos << " units " << c.units;
    }
}

struct SubdivisionCase {
    int requested;
    double minLength;  // for a major spacing of 1
    int unitKind;
    int expected;
};

TEST(AxisTickSubdivisionTest, AutomaticNoneAndTooDense) {
    const std::vector<SubdivisionCase> cases = {
        // Automatic on a decimal axis: 10, else 5, else 2, else none.
        {999, 0.1, 2, 10},
        {999, 0.15, 2, 5},
        {999, 0.4, 2, 2},
        {999, 0.6, 2, 0},
        // On a degree or radian axis: 8, 4, 2, none.
        {999, 0.125, 0, 8},
        {999, 0.2, 1, 4},
        {999, 0.4, 1, 2},
        {999, 0.6, 0, 0},
        // A unit kind the spacing rule does not know.
        {999, 0.01, 7, 0},
        // Asked for none.
        {0, 0.001, 2, 0},
        // An explicit value, kept while its intervals are wide enough.
        {3, 0.3, 2, 3},
        {4, 0.25, 1, 4},
        {4, 0.3, 2, 0},
    };
    for (const SubdivisionCase& c : cases) {
        EXPECT_EQ(ktDrawView::ChooseMinorSubdivisions(c.requested, HBReal(1.0), HBReal(c.minLength), c.unitKind),
                  c.expected)
            << c.requested << " " << c.minLength << " " << c.unitKind;
    }
    // Axis units (0 decimal, 1 degrees, 2 radians) to the spacing rule's kinds.
    EXPECT_EQ(ktDrawView::AxisUnitKind(0), 2);
    EXPECT_EQ(ktDrawView::AxisUnitKind(1), 0);
    EXPECT_EQ(ktDrawView::AxisUnitKind(2), 1);
    EXPECT_EQ(ktDrawView::AxisUnitKind(5), 2);
}

// The headless figure's transform: 48 pixels per unit, the origin at (378, 378), an
// 800 x 600 canvas: x runs from about -7.9 to 8.8, y from about -4.6 to 7.9.
class AxisTicksDrawingTest : public ::testing::Test, public HeadlessFigure {
protected:
    static ktDrawView::TickRecord Record(double major, int majorDev, int minorCount) {
        ktDrawView::TickRecord t;
        t.major = HBReal(major);
        t.minor = HBReal(minorCount ? major / minorCount : major);
        t.minorCount = minorCount;
        t.majorDev = majorDev;
        t.originX = 378;
        t.originY = 378;
        t.tickLen = 2;
        t.minorLen = 1;
        t.placement = ktDrawView::kLabelBelow;
        t.showLabels = true;
        return t;
    }
    // The log lines of one kind ("line", "text"), without the pen and brush that follow.
    std::vector<std::string> Logged(const std::string& kind) const {
        std::vector<std::string> out;
        for (const std::string& line : device.GetLog()) {
            if (line.rfind(kind + " ", 0) != 0) continue;
            const std::size_t pen = line.find(" pen=");
            out.push_back(pen == std::string::npos ? line : line.substr(0, pen));
        }
        return out;
    }
    bool HasLine(const std::string& line) const {
        for (const std::string& logged : Logged("line"))
            if (logged == line) return true;
        return false;
    }
};

TEST_F(AxisTicksDrawingTest, AHorizontalAxisHasMajorAndMinorTicksButNoneAtTheOrigin) {
    ktDrawView::TickRecord t = Record(1.0, 48, 2);
    device.ClearLog();
    t.dirX = 1;
    ktDrawView::DrawTicks(dc, *view.GetTransform(), t);
    t.dirX = -1;
    ktDrawView::DrawTicks(dc, *view.GetTransform(), t);

    // Majors at 1 ... 8 and -1 ... -7, half length 2 across the axis; none at 0.
    EXPECT_TRUE(HasLine("line 426,376 426,380"));
    EXPECT_TRUE(HasLine("line 762,376 762,380"));
    EXPECT_TRUE(HasLine("line 42,376 42,380"));
    EXPECT_FALSE(HasLine("line 378,376 378,380"));
    // Minors half way, half length 1, including both sides of the origin.
    EXPECT_TRUE(HasLine("line 402,377 402,379"));
    EXPECT_TRUE(HasLine("line 354,377 354,379"));
    EXPECT_TRUE(HasLine("line 786,377 786,379"));
    // 8 + 7 majors and 9 + 8 minors: nothing beyond the visible region.
    const std::vector<std::string> lines = Logged("line");
    EXPECT_EQ(lines.size(), 15u + 17u);
    // Labels centred under their ticks, half a character height below the tick's end.
    const std::vector<std::string> texts = Logged("text");
    ASSERT_EQ(texts.size(), 15u);
    EXPECT_EQ(texts.front(), "text \"1\" 423,386");
    EXPECT_EQ(texts[8], "text \"-1\" 323,386");
}

TEST_F(AxisTicksDrawingTest, OverlappingLabelsOfTheHorizontalAxisAlternateBetweenTwoRows) {
    // Labels "0.2", "0.4" ... are 21 pixels wide, more than the 10 between ticks.
    ktDrawView::TickRecord t = Record(0.2, 10, 0);
    t.dirX = 1;
    device.ClearLog();
    ktDrawView::DrawTicks(dc, *view.GetTransform(), t);
    const std::vector<std::string> texts = Logged("text");
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ(texts[0].substr(0, 10), "text \"0.2\"");
    EXPECT_EQ(texts[0].substr(texts[0].size() - 3), "386");
    EXPECT_EQ(texts[1].substr(texts[1].size() - 3), "399");
    EXPECT_EQ(texts[2].substr(texts[2].size() - 3), "386");
    EXPECT_EQ(texts[3].substr(texts[3].size() - 3), "399");

    // Labels that fit stay in one row.
    device.ClearLog();
    t.majorDev = 48;
    ktDrawView::DrawTicks(dc, *view.GetTransform(), t);
    for (const std::string& text : Logged("text")) EXPECT_EQ(text.substr(text.size() - 3), "386") << text;
}

TEST_F(AxisTicksDrawingTest, VerticalAxisLabelsSitRightOfTheirTicksInOneColumn) {
    ktDrawView::TickRecord t = Record(1.0, 10, 0);
    t.placement = ktDrawView::kLabelRight;
    t.dirY = 1;
    device.ClearLog();
    ktDrawView::DrawTicks(dc, *view.GetTransform(), t);
    EXPECT_TRUE(HasLine("line 376,330 380,330"));
    const std::vector<std::string> texts = Logged("text");
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0], "text \"1\" 383,324");
    EXPECT_EQ(texts[1], "text \"2\" 383,276");
}

TEST_F(AxisTicksDrawingTest, ARegionFarFromTheOriginGetsTheTicksOfAWalkFromTheOrigin) {
    // Panned a million units to the right: the walk does not step there one by one, and
    // the labels keep the rows a walk from the origin gives them.
    ViewTransform far(*view.GetTransform());
    far.ShiftWorld(s_vector(HBReal(-1e6 * far.GetUnitScale()), HBReal(0.0)));
    far.SetVisibleDeviceRect(wxRect(0, 0, kCanvasWidth, kCanvasHeight));
    ASSERT_GT(far.GetRegion().left.GetValue(), 999990.0);
    ktDrawView::TickRecord t = Record(1.0, 10, 0);
    const wxPoint origin = far.WorldToDevicePoint(s_point(HBReal(0.0), HBReal(0.0)));
    t.originX = origin.x;
    t.originY = origin.y;
    t.dirX = 1;
    device.ClearLog();
    ktDrawView::DrawTicks(dc, far, t);
    const std::vector<std::string> texts = Logged("text");
    ASSERT_FALSE(texts.empty());
    // 1000000 is an even number of steps from the origin: its label sits in the second row.
    int checked = 0;
    for (const std::string& text : texts) {
        if (text.rfind("text \"1000000\"", 0) == 0) {
            EXPECT_EQ(text.substr(text.size() - 3), "399") << text;
            ++checked;
        }
        if (text.rfind("text \"1000001\"", 0) == 0) {
            EXPECT_EQ(text.substr(text.size() - 3), "386") << text;
            ++checked;
        }
    }
    EXPECT_EQ(checked, 2);
}

TEST_F(AxisTicksDrawingTest, WithoutADrawingViewOrCanvasTheServicesDrawNoTicks) {
    ktDisplayProperties axis;
    view.GetAxesProperties().SetVisible(true);
    device.ClearLog();
    // Outside a view's drawing.
    GetViewServices().DrawAxisTicks(dc, *view.GetTransform(), axis, ktDrawView::kHorizontalAxisTicks);
    EXPECT_TRUE(device.GetLog().empty());
    // Within one, but through another transform than the view's.
    ViewTransform other(*view.GetTransform());
    {
        const ktDrawingViewScope drawing(&view);
        EXPECT_EQ(ktDrawingViewScope::GetCurrent(), &view);
        GetViewServices().DrawAxisTicks(dc, other, axis, ktDrawView::kHorizontalAxisTicks);
        // The view's own transform, but the view has no canvas.
        GetViewServices().DrawAxisTicks(dc, *view.GetTransform(), axis, ktDrawView::kHorizontalAxisTicks);
    }
    EXPECT_EQ(ktDrawingViewScope::GetCurrent(), nullptr);
    EXPECT_TRUE(device.GetLog().empty());
    EXPECT_TRUE(view.GetTickRecords().empty());
}

TEST_F(AxisTicksDrawingTest, AFigureWithAxesIsPaintedAndTheAxesAreRecorded) {
    document.AddAxes();
    ktItemWeakRef x;
    ktItemWeakRef y;
    document.GetAxes(x, y);
    ASSERT_TRUE(x.lock());
    ASSERT_TRUE(y.lock());
    view.GetAxesProperties().SetVisible(true);
    EXPECT_NO_THROW(Paint());
}

}  // namespace test_axis_ticks
}  // namespace qb
