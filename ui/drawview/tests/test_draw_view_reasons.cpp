// The draw view's own answers to "why is this command disabled?", and the command table
// the frame disables while no figure is open, over a real document without windows.

#include <gtest/gtest.h>

#include <memory>

#include <wx/event.h>

#include "doc/items/display/display_properties.h"
#include "doc/items/values/distance.h"
#include "doc/model/results/value_object.h"
#include "doc/model/doc.h"
#include "doc/model/results/tests/results_test_support.h"
#include "ui/drawview/command_reasons.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/draw_view_mode.h"
#include "ui/drawview/view_frame.h"

namespace qb {
namespace test_draw_view_reasons {

namespace {

// A tool with a gesture under way, whose undo takes the gesture back.
class GestureMode : public ktDrawView::Mode {
public:
    int GetModeId() override { return 5; }
    bool TakesUndo() override { return true; }
};

bool UpdateEnables(ktDrawView& view, int id) {
    wxUpdateUIEvent update(id);
    EXPECT_TRUE(view.ProcessEventLocally(update));
    return update.GetEnabled();
}

}  // namespace

class DrawViewReasons : public ::testing::Test {
protected:
    DrawViewReasons() {
        ktViewFrame::SetMainFrame(nullptr);
        view.SetDocument(&document);
    }
    ~DrawViewReasons() override { DestroyDefaultDisplayProperties(); }

    void SelectTwoPoints() {
        const ktItemWeakRef a = document.AddPoint(s_point(HBReal(1.0), HBReal(2.0)), HBReal(0.0));
        const ktItemWeakRef b = document.AddPoint(s_point(HBReal(4.0), HBReal(6.0)), HBReal(0.0));
        document.SelectItems(ktItemWeakList{a, b}, true, false);
        document.MarkSelectionOutOfDate();
        ASSERT_EQ(document.GetSelectionCount(), 2);
    }

    ktItemWeakRef Point(double x, double y) { return document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0)); }

    void Select(const ktItemWeakList& items) {
        document.SelectItems(items, true, true);
        document.MarkSelectionOutOfDate();
    }

    results_test_support::ResultsEnvironment environment;
    ktDoc document;
    ktDrawView view;
};

TEST_F(DrawViewReasons, TheCommandTableHoldsTheViewsCommandsAndNoneOfTheFrames) {
    const std::set<int> ids = ktDrawView::CollectCommandIds();
    EXPECT_EQ(ids, view.GetCommandIds());
    for (const char* name : {"DRAW_POINT_MODE", "EDIT_SELECT_MODE", "CONSTRUCT_MIDPOINT", "CALC_DISTANCE_SYMBOLIC",
                             "CALC_STOP", "SYMBOL_LC_ALPHA", "VIEW_ZOOM_IN", "EDIT_DELETE", "LANGUAGE_01",
                             "LANGUAGE_20", "BRING_TO_FRONT"})
        EXPECT_EQ(ids.count(CommandId(name)), 1u) << name;
    for (const int stock : {wxID_UNDO, wxID_REDO, wxID_PRINT, wxID_COPY}) EXPECT_EQ(ids.count(stock), 1u) << stock;
    for (const int frameCommand : {wxID_NEW, wxID_OPEN, wxID_EXIT, wxID_FILE1})
        EXPECT_EQ(ids.count(frameCommand), 0u) << frameCommand;
    EXPECT_EQ(ids.count(CommandId("VIEW_TOOL_PANEL_DRAWING")), 0u);
    EXPECT_EQ(ids.count(wxID_ANY), 0u);
    // Learning the table made no view that reached the frame or changed this one.
    EXPECT_EQ(view.GetModeId(), ktDrawView::kSelectModeId);
}

TEST_F(DrawViewReasons, AGeneratorSaysWhatToSelectUntilTheSelectionFits) {
    const int midpoint = CommandId("CONSTRUCT_MIDPOINT");
    EXPECT_EQ(view.GetDisabledReason(midpoint), wxS("Select two points or a segment to construct the midpoint."));
    EXPECT_FALSE(UpdateEnables(view, midpoint));
    SelectTwoPoints();
    EXPECT_TRUE(UpdateEnables(view, midpoint));
    EXPECT_EQ(view.GetDisabledReason(midpoint), wxString());
    // The symbolic form stays disabled, and says which way leads to a formula.
    EXPECT_EQ(view.GetDisabledReason(CommandId("CALC_DISTANCE_SYMBOLIC")),
              wxS("Measure with the Calculate menu, then select the measurement and choose Edit > Convert > To "
                  "Symbolic, or To Symbolic in its right-click menu, to see it as a formula."));
    // Commands the view always carries out have nothing to say; nor has a command it does
    // not carry.
    EXPECT_EQ(view.GetDisabledReason(CommandId("EDIT_SELECT_ALL")), wxString());
    EXPECT_EQ(view.GetDisabledReason(wxID_NEW), wxString());
    EXPECT_EQ(view.GetDisabledReason(wxID_COPY), wxString());
    // The table's reason for what this build lacks.
    EXPECT_EQ(view.GetDisabledReason(CommandId("FILE_LOAD_FIGURE_FROM_DB")),
              wxS("The figure gallery is not part of the program yet."));
    // The page and applet exports run on any document; the module copy follows the rule
    // of a result copy.
    EXPECT_EQ(view.GetDisabledReason(CommandId("FILE_EXPORT_HTML")), wxString());
    EXPECT_EQ(view.GetDisabledReason(CommandId("FILE_EXPORT_JAVA_APPLET")), wxString());
    EXPECT_EQ(view.GetDisabledReason(CommandId("COPY_MATHEMATICA_APPLET")),
              wxS("Select one measurement, value constraint or expression with a result to copy the figure as a "
                  "Mathematica module."));
    // A copy of a result needs one result selected, and says so.
    EXPECT_EQ(view.GetDisabledReason(CommandId("COPY_MAPLE_INPUT")),
              wxS("Select one measurement, value constraint or expression with a result to copy it."));
}

TEST_F(DrawViewReasons, HidingNeedsASelection) {
    const int hide = CommandId("VIEW_HIDE");
    EXPECT_FALSE(UpdateEnables(view, hide));
    EXPECT_EQ(view.GetDisabledReason(hide), wxS("Select the items to hide first."));
    SelectTwoPoints();
    EXPECT_TRUE(UpdateEnables(view, hide));
    EXPECT_EQ(view.GetDisabledReason(hide), wxString());
}

TEST_F(DrawViewReasons, UndoAndRedoFollowTheHistoryAndTheModesGesture) {
    EXPECT_FALSE(UpdateEnables(view, wxID_UNDO));
    EXPECT_FALSE(UpdateEnables(view, wxID_REDO));
    EXPECT_EQ(view.GetDisabledReason(wxID_UNDO), wxS("There is nothing to undo."));
    EXPECT_EQ(view.GetDisabledReason(wxID_REDO), wxS("There is nothing to redo."));
    // A gesture under way is what Undo takes back.
    view.SetMode(std::make_shared<GestureMode>());
    EXPECT_TRUE(UpdateEnables(view, wxID_UNDO));
    EXPECT_EQ(view.GetDisabledReason(wxID_UNDO), wxString());
    // Redo with nothing to redo changes nothing and leaves the mode alone.
    wxCommandEvent redo(wxEVT_MENU, wxID_REDO);
    EXPECT_TRUE(view.ProcessEventLocally(redo));
    EXPECT_EQ(view.GetModeId(), 5);
}

TEST_F(DrawViewReasons, WithoutADocumentEveryCommandOfTheTableNeedsOne) {
    ktDrawView bare;
    EXPECT_EQ(bare.GetDisabledReason(CommandId("DRAW_POINT_MODE")), NoDocumentReason());
    EXPECT_EQ(bare.GetDisabledReason(wxID_UNDO), NoDocumentReason());
    EXPECT_EQ(bare.GetDisabledReason(wxID_NEW), wxString());
}

// A command refused because the selection has its item already names that item as the
// figure shows it and the command that applies to it.
TEST_F(DrawViewReasons, ACommandRefusedForAnExistingItemNamesItAndWhatToDoWithIt) {
    const ktItemWeakRef a = Point(0.0, 0.0);
    const ktItemWeakRef b = Point(3.0, 0.0);
    const ktItemWeakRef c = Point(0.0, 4.0);
    const ktItemWeakRef d = Point(5.0, 5.0);
    const ktItemWeakRef e = Point(7.0, 5.0);
    const ktItemWeakRef f = Point(-4.0, -4.0);
    // A and B: a symbolic distance measurement; B and C: a numeric one; A and C: a
    // constraint of value 4.
    const ktItemWeakRef symbolic = document.AddDistanceMeasure(a, b, 0, nullptr, nullptr, false);
    const ktItemWeakRef numeric = document.AddDistanceMeasure(b, c, 1, nullptr, nullptr, false);
    const ktItemWeakRef constraint =
        document.AddDistanceConstraint(a, c, ktValuePtr(SymExpression(SymScalar(HBReal(4.0))), 0));
    const ktItemWeakRef segment = document.AddLineSegment(b, c);
    const ktItemWeakRef circle = document.AddCircle(d, e);
    const ktItemWeakRef radius = document.AddCircleRadiusMeasure(circle, 1, nullptr, nullptr, false);
    const ktItemWeakRef coordinates = document.AddCoordinateMeasure(f, 1, nullptr, nullptr, false);
    ASSERT_FALSE(symbolic.expired() || numeric.expired() || constraint.expired() || segment.expired() ||
                 radius.expired() || coordinates.expired());
    struct Case {
        ktItemWeakList selection;
        const char* command;
        const char* expected;
    };
    const Case cases[] = {
        {{a, b}, "CONSTRAIN_DISTANCE",
         "A and B already have the distance measurement m\u2080: select it and choose Edit > Convert > Measurement to "
         "Constraint."},
        {{b, c}, "CONSTRAIN_DISTANCE",
         "B and C already have the distance measurement m\u2081: select it and choose Edit > Convert > To Symbolic, "
         "then Edit > Convert > Measurement to Constraint."},
        // A segment stands for its two end points.
        {{segment}, "CALC_DISTANCE_REAL",
         "B and C already have the distance measurement m\u2081: select it and choose Edit > Convert > To Symbolic "
         "to see it as a formula."},
        {{a, b}, "CREATE_DISTANCE_ANNOTATION",
         "A and B already have the distance measurement m\u2080: select it and choose Edit > Delete to remove it "
         "first."},
        {{a, c}, "CALC_DISTANCE_REAL",
         "A and C already have the distance constraint 4: select it and choose Edit > Convert > Constraint to "
         "Measurement."},
        {{c, a}, "CONSTRAIN_DISTANCE",
         "A and C already have the distance constraint 4: select it and type a new value to change it."},
        {{circle}, "CONSTRAIN_CIRCLE_RADIUS",
         "Circle with centre D already has the radius measurement m\u2082: select it and choose Edit > Convert > To "
         "Symbolic, then Edit > Convert > Measurement to Constraint."},
        {{f}, "CREATE_COORDINATE_ANNOTATION",
         "F already has the coordinates measurement m\u2083: select it and choose Edit > Delete to remove it "
         "first."},
    };
    for (const Case& c : cases) {
        Select(c.selection);
        EXPECT_FALSE(UpdateEnables(view, CommandId(c.command))) << c.command;
        EXPECT_EQ(view.GetDisabledReason(CommandId(c.command)), wxString::FromUTF8(c.expected)) << c.command;
    }
}

// Two lines refuse a fifth angle when all four angles between them are taken, and the
// reason lists the four.
TEST_F(DrawViewReasons, TwoLinesWithAllFourAnglesTakenListThem) {
    const ktItemWeakRef a = Point(0.0, 0.0);
    const ktItemWeakRef b = Point(4.0, 0.0);
    const ktItemWeakRef c = Point(0.0, 3.0);
    const ktItemWeakRef ab = document.AddLineSegment(a, b);
    const ktItemWeakRef ac = document.AddLineSegment(a, c);
    for (int quadrant = 0; quadrant < 4; ++quadrant)
        ASSERT_FALSE(document
                         .AddAngleMeasure(dvAngleQuadrant(quadrant % 2 != 0, quadrant / 2 != 0), ab, ac, 1, nullptr,
                                          nullptr, false)
                         .expired());
    Select({ab, ac});
    const int constrain = CommandId("CONSTRAIN_ANGLE");
    EXPECT_FALSE(UpdateEnables(view, constrain));
    EXPECT_EQ(view.GetDisabledReason(constrain),
              wxString::FromUTF8("Every angle between AB and AC is taken already, by m\u2080, m\u2081, m\u2082 and "
                                 "m\u2083: select one of them and choose Edit > Convert > To Symbolic, then Edit > "
                                 "Convert > Measurement to Constraint."));
    // The bisector needs no free angle.
    EXPECT_TRUE(UpdateEnables(view, CommandId("CONSTRUCT_ANGLE_BISECTOR")));
}

// Crossing points and tic marks that exist already are named too, with what to do.
TEST_F(DrawViewReasons, ExistingCrossingsAndMarksAreNamed) {
    const ktItemWeakRef a = Point(0.0, 0.0);
    const ktItemWeakRef b = Point(4.0, 4.0);
    const ktItemWeakRef c = Point(0.0, 4.0);
    const ktItemWeakRef d = Point(4.0, 0.0);
    const ktItemWeakRef ab = document.AddLineSegment(a, b);
    const ktItemWeakRef cd = document.AddLineSegment(c, d);
    const ktItemWeakRef ac = document.AddLineSegment(a, c);
    const ktItemWeakRef bd = document.AddLineSegment(b, d);
    ASSERT_FALSE(document.AddIntersection(ab, cd).expired());
    ASSERT_FALSE(document.AddCongruenceAnnotation(ab).expired());
    ASSERT_FALSE(document.AddCongruenceAnnotation(cd).expired());
    ASSERT_FALSE(document.AddParallelAnnotation(ac).expired());
    struct Case {
        ktItemWeakList selection;
        const char* command;
        const char* expected;
    };
    const Case cases[] = {
        {{ab, cd}, "CONSTRUCT_INTERSECTION", "AB and CD already cross at E, the only point they can share."},
        {{ab}, "CREATE_CONGRUENCE_ANNOTATION",
         "AB already has a congruence mark: select the mark and choose Edit > Delete to remove it first."},
        {{ab, cd}, "CREATE_CONGRUENCE_ANNOTATION",
         "AB and CD already have congruence marks: select the marks and choose Edit > Delete to remove them "
         "first."},
        {{ac, bd}, "CREATE_PARALLEL_ANNOTATION",
         "AC already has a parallel mark: select the mark and choose Edit > Delete to remove it first."},
    };
    for (const Case& c : cases) {
        Select(c.selection);
        EXPECT_FALSE(UpdateEnables(view, CommandId(c.command))) << c.command;
        EXPECT_EQ(view.GetDisabledReason(CommandId(c.command)), wxString::FromUTF8(c.expected)) << c.command;
    }
}

}  // namespace test_draw_view_reasons
}  // namespace qb
