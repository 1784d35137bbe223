// The construction commands through the draw view's generator run, against real
// documents with the real engine and the real file format for undo, without a window:
// which selections each takes, the one step each records, and the refusal of degenerate
// selections.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include <wx/app.h>

#include "doc/file/doc_file_io.h"
#include "doc/items/values/angle_constraint.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/line_items.h"
#include "doc/items/values/midpoint_constraint.h"
#include "doc/items/perpendicular.h"
#include "doc/items/point.h"
#include "doc/model/doc.h"
#include "doc/model/results/tests/results_test_support.h"
#include "ui/drawview/command_rules.h"
#include "ui/drawview/draw_view_mode.h"
#include "ui/drawview/generators/construction_generators.h"

namespace qb {
namespace test_construction_generators {

class ResettingMode : public ktDrawView::Mode {
public:
    int GetModeId() override { return 5; }
    void Reset() override { ++resets; }
    int resets = 0;
};

class QuietServices : public ktDocFrameServices {
public:
    void ShowMessage(const wxString& message, const wxString& /*caption*/) override { messages.push_back(message); }
    std::vector<wxString> messages;
};

class ConstructionGeneratorRun : public ::testing::Test {
protected:
    void SetUp() override {
        document.SetDocIO(std::make_shared<ktDocFileIO>());
        document.SetFrameServices(services);
        view.SetDocument(&document);
        view.SetMode(mode);
    }
    void TearDown() override {
        view.SetDocument(nullptr);
        DestroyDefaultDisplayProperties();
    }

    ktItemWeakRef Point(double x, double y) { return document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0)); }
    ktItemWeakRef Line(double a, double b, double c) {
        return document.AddLineInfinite(s_line(HBReal(a), HBReal(b), HBReal(c)), {});
    }
    void Select(const ktItemWeakList& items) {
        document.DeselectAll();
        document.SelectItems(items, true, true);
        document.MarkSelectionOutOfDate();
    }
    std::size_t Entries() { return document.GetCommandProcessor()->GetCount(); }
    wxString LastEntry() { return document.GetCommandProcessor()->GetNames().back(); }
    template <class Kind>
    std::size_t CountOf() {
        std::size_t count = 0;
        for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items())
            if (dynamic_cast<Kind*>(item.get())) ++count;
        return count;
    }

    results_test_support::ResultsEnvironment environment;
    std::shared_ptr<QuietServices> services = std::make_shared<QuietServices>();
    ktDoc document;
    ktDrawView view;
    std::shared_ptr<ResettingMode> mode = std::make_shared<ResettingMode>();
};

TEST_F(ConstructionGeneratorRun, EachConstructionCommandMakesItsItemInOneStep) {
    struct Case {
        const char* command;
        const char* step;
        // Selects what the command needs (in the order a user might pick it).
        std::function<void()> select;
        // How many items of the made kind there are afterwards.
        std::function<std::size_t()> made;
    };
    const std::vector<Case> cases = {
        {"CONSTRUCT_INTERSECTION", "Add Intersection", [&] { Select({Line(1, -1, 0), Line(1, 1, -4)}); },
         [&] { return CountOf<ktPoint>(); }},
        {"CONSTRUCT_MIDPOINT", "Add Midpoint",
         [&] { Select({document.AddLineSegment(Point(0, 0), Point(4, 2))}); },  // a segment: its ends
         [&] { return CountOf<ktMidpointConstraint>(); }},
        {"CONSTRUCT_PERP_BISECTOR", "Add Perpendicular Bisector", [&] { Select({Point(0, 0), Point(4, 2)}); },
         [&] { return CountOf<ktPerpendicularBisectorConstraint>(); }},
        // The point picked first: the line still comes first for the action.
        {"CONSTRUCT_PARALLEL", "Add Parallel Line", [&] { Select({Point(1, 3), Line(0, 1, 0)}); },
         [&] { return CountOf<ktLineInfinite>(); }},
        {"CONSTRUCT_PERPENDICULAR", "Add Perpendicular Line", [&] { Select({Line(0, 1, 0), Point(1, 3)}); },
         [&] { return CountOf<ktPerpendicularConstraint>(); }},
        {"CONSTRUCT_ANGLE_BISECTOR", "Add Angle Bisector", [&] { Select({Line(0, 1, 0), Line(1, -1, 0)}); },
         [&] { return CountOf<ktAngleBisectorConstraint>(); }},
    };
    for (const Case& c : cases) {
        document.Clear();
        EXPECT_TRUE(view.HasGenerator(CommandId(c.command))) << c.command;
        EXPECT_TRUE(view.GetUnavailableReason(CommandId(c.command)).empty()) << c.command;
        c.select();
        const std::size_t before = c.made();
        const std::size_t entries = Entries();
        const int resets = mode->resets;
        view.RunGenerator(CommandId(c.command));
        EXPECT_GT(c.made(), before) << c.command;
        ASSERT_EQ(Entries(), entries + 1) << c.command;
        EXPECT_EQ(LastEntry(), wxString(c.step)) << c.command;
        EXPECT_EQ(mode->resets, resets + 1) << c.command;
        EXPECT_EQ(document.GetUpdateHolds(), 0) << c.command;
        // One undo takes the whole construction back.
        ASSERT_TRUE(document.Undo()) << c.command;
        EXPECT_EQ(c.made(), before) << c.command;
    }
    EXPECT_TRUE(services->messages.empty());
}

TEST_F(ConstructionGeneratorRun, SelectionsThatDoNotFitOrAreDegenerateMakeNothing) {
    struct Case {
        const char* label;
        const char* command;
        std::function<void()> select;
        // Whether the document tells the user why (the selection fits the command's shape
        // but its geometry has nothing to construct).
        bool told;
    };
    // The history starts with a step of the figure's own, so that a refused command's
    // step is the only one that could add an entry.
    Point(9, 9);
    ASSERT_GT(Entries(), 0u);
    const std::vector<Case> cases = {
        {"nothing selected", "CONSTRUCT_INTERSECTION", [&] { Select({}); }, false},
        {"two points", "CONSTRUCT_INTERSECTION", [&] { Select({Point(0, 0), Point(1, 1)}); }, false},
        {"parallel lines", "CONSTRUCT_INTERSECTION", [&] { Select({Line(0, 1, 0), Line(0, 1, -2)}); }, true},
        {"parallel lines", "CONSTRUCT_ANGLE_BISECTOR", [&] { Select({Line(0, 1, 0), Line(0, 1, -2)}); }, true},
        {"coincident points", "CONSTRUCT_PERP_BISECTOR", [&] { Select({Point(2, 2), Point(2, 2)}); }, true},
        {"two lines", "CONSTRUCT_PARALLEL", [&] { Select({Line(0, 1, 0), Line(1, 0, 0)}); }, false},
        {"one point", "CONSTRUCT_PERPENDICULAR", [&] { Select({Point(0, 0)}); }, false},
    };
    for (const Case& c : cases) {
        document.Clear();
        c.select();
        const std::size_t items = document.GetItemSet()->Size();
        const std::size_t entries = Entries();
        const std::size_t shown = services->messages.size();
        const int resets = mode->resets;
        view.RunGenerator(CommandId(c.command));
        EXPECT_EQ(document.GetItemSet()->Size(), items) << c.label << " " << c.command;
        EXPECT_EQ(Entries(), entries) << c.label << " " << c.command;
        EXPECT_EQ(mode->resets, resets) << c.label << " " << c.command;
        EXPECT_EQ(services->messages.size(), shown + (c.told ? 1 : 0)) << c.label << " " << c.command;
    }
}

TEST_F(ConstructionGeneratorRun, TheBisectorQuadrantIsTheFreeOneNearestThePress) {
    const ktItemWeakRef horizontal = Line(0, 1, 0);
    const ktItemWeakRef diagonal = Line(1, -1, 0);
    // Pressed inside the angle between the positive x axis and the diagonal.
    dvAngleQuadrant chosen(false, false);
    ASSERT_TRUE(ChooseAngleBisectorQuadrant(document, horizontal, diagonal, chosen,
                                            s_point(HBReal(3.0), HBReal(1.0))));
    ASSERT_FALSE(document.AddAngleBisector(horizontal, diagonal, chosen).expired());
    // That angle and its opposite are bisected now: the choice moves to the neighbour.
    dvAngleQuadrant next = chosen;
    ASSERT_TRUE(ChooseAngleBisectorQuadrant(document, horizontal, diagonal, next,
                                            s_point(HBReal(3.0), HBReal(1.0))));
    EXPECT_FALSE(next.GetFirstFlag() == chosen.GetFirstFlag() && next.GetSecondFlag() == chosen.GetSecondFlag());
    EXPECT_FALSE(next.GetFirstFlag() != chosen.GetFirstFlag() && next.GetSecondFlag() != chosen.GetSecondFlag());
    ASSERT_FALSE(document.AddAngleBisector(horizontal, diagonal, next).expired());
    // Both bisectors stand: no angle is left.
    dvAngleQuadrant none(true, true);
    EXPECT_FALSE(ChooseAngleBisectorQuadrant(document, horizontal, diagonal, none, s_point(HBReal(3.0), HBReal(1.0))));
}

}  // namespace test_construction_generators
}  // namespace qb
