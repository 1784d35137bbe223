// The tangency, tangent, proportional-point and perpendicular generators against a real
// document with the real engine: the commands they make reachable, what running them makes
// from the selection, and what a selection without a tangent says and leaves.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <wx/app.h>

#include "doc/file/doc_file_io.h"
#include "doc/items/line_items.h"
#include "doc/items/perpendicular.h"
#include "doc/items/values/point_proportional.h"
#include "doc/items/tangency.h"
#include "doc/model/doc.h"
#include "doc/model/doc_frame_services.h"
#include "doc/model/results/tests/results_test_support.h"
#include "engine/numeric/math_constants.h"
#include "ui/drawview/command_rules.h"
#include "ui/drawview/draw_view_mode.h"
#include "ui/drawview/generators/tangency_generators.h"

namespace qb {
namespace test_tangency_generators {

// Keeps the messages the document would show.
class TangencyMessageRecorder : public ktDocFrameServices {
public:
    // Stores the text in place of showing it, so a test can count the messages and search their
    // wording; the caption is dropped.
    void ShowMessage(const wxString& message, const wxString& /*caption*/) override { messages.push_back(message); }
    std::vector<wxString> messages;
};

// Gives each test a fresh document, view and recorder, with helpers that add items, select them
// and count what a command made. SetUp adds no items itself, so whatever a test needs it builds
// first.
class TangencyGeneratorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        document.SetDocIO(std::make_shared<ktDocFileIO>());
        document.SetFrameServices(recorder);
        view.SetDocument(&document);
    }
    void TearDown() override {
        // Waiting comes first, so that events queued by evaluations as they finish are still
        // handled by the loop below, while the document and the view exist.
        EXPECT_TRUE(results_test_support::WaitForNoRunningEvaluations());
        while (wxAppConsole::GetInstance()->HasPendingEvents()) wxAppConsole::GetInstance()->ProcessPendingEvents();
        view.SetDocument(nullptr);
        DestroyDefaultDisplayProperties();
    }
    ktItemWeakRef Point(double x, double y) { return document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0)); }
    // The centre and a rim point r to its right become items of their own, and the circle is built
    // on them: Circle(0, 0, 2) adds points (0, 0) and (2, 0).
    ktItemWeakRef Circle(double x, double y, double r) { return document.AddCircle(Point(x, y), Point(x + r, y)); }
    ktItemWeakRef Line(double a, double b, double c) {
        return document.AddLineInfinite(s_line(HBReal(a), HBReal(b), HBReal(c)), {});
    }
    // Replaces the selection rather than adding to it. The list order stands for the order of
    // picking, which the tangent test varies.
    void Select(const ktItemWeakList& items) {
        document.DeselectAll();
        document.SelectItems(items, true, true);
        document.MarkSelectionOutOfDate();
    }
    std::size_t Entries() { return document.GetCommandProcessor()->GetCount(); }
    wxString LastEntry() { return document.GetCommandProcessor()->GetNames().back(); }
    // Walks the whole draw order, so items made while setting up a test count too. The dynamic
    // cast also accepts classes derived from Kind.
    template <typename Kind>
    std::size_t Count() {
        std::size_t count = 0;
        for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items())
            if (std::dynamic_pointer_cast<Kind>(item)) ++count;
        return count;
    }

    // Members are destroyed in reverse order, so the environment, declared first, outlives the
    // document and the view.
    results_test_support::ResultsEnvironment environment;
    std::shared_ptr<TangencyMessageRecorder> recorder = std::make_shared<TangencyMessageRecorder>();
    ktDoc document;
    ktDrawView view;
};

TEST_F(TangencyGeneratorsTest, TheRelationCommandsHaveGenerators) {
    for (const char* command :
         {"CONSTRAIN_TANGENCY", "CONSTRUCT_TANGENT_TO_CURVE", "CONSTRAIN_PERPENDICULAR", "CONSTRAIN_POINT_PROPORTIONAL"}) {
        EXPECT_TRUE(view.HasGenerator(CommandId(command))) << command;
        // Nothing has been selected here, so the commands must be available even with an empty
        // selection.
        EXPECT_TRUE(view.GetUnavailableReason(CommandId(command)).IsEmpty()) << command;
    }
}

TEST_F(TangencyGeneratorsTest, ALineAndACircleSelectedBecomeTangent) {
    const ktItemWeakRef circle = Circle(0, 0, 2);
    // This line stands 5 from the centre of a circle of radius 2, so the two do not touch before
    // the command runs.
    const ktItemWeakRef line = Line(0, 1, -5);
    const ktItemWeakRef other = Line(1, 0, 0);
    Select({line, circle});
    // Read after the items are added, so that undo entries from building them stay out of the
    // comparison.
    const std::size_t before = Entries();
    view.RunGenerator(CommandId("CONSTRAIN_TANGENCY"));
    EXPECT_EQ(Count<ktTangency>(), 1u);
    EXPECT_EQ(Entries(), before + 1);
    EXPECT_EQ(LastEntry(), wxS("Add Tangency"));
    // Two lines are no tangency: nothing more.
    Select({line, other});
    view.RunGenerator(CommandId("CONSTRAIN_TANGENCY"));
    EXPECT_EQ(Entries(), before + 1);
}

TEST_F(TangencyGeneratorsTest, ATangentThroughAPointPickedBeforeOrAfterTheCircle) {
    const ktItemWeakRef circle = Circle(0, 0, 2);
    // At distance 6 from the centre of a circle of radius 2, the point has two tangents through
    // it; the command is expected to add just one line, along with its tangency.
    const ktItemWeakRef outside = Point(0, 6);
    const std::size_t lines = Count<ktLineInfinite>();
    Select({outside, circle});
    view.RunGenerator(CommandId("CONSTRUCT_TANGENT_TO_CURVE"));
    EXPECT_EQ(Count<ktLineInfinite>(), lines + 1);
    EXPECT_EQ(LastEntry(), wxS("Add Tangent to Curve"));
    EXPECT_EQ(Count<ktTangency>(), 1u);
    EXPECT_TRUE(recorder->messages.empty());

    // From a point inside the circle no tangent exists: nothing is made, and the user is
    // told why.
    const ktItemWeakRef inside = Point(0.5, 0);
    // Taken after the inside point is added, so an unchanged count means the failed command left
    // no undo entry.
    const std::size_t before = Entries();
    // The circle comes first this time, the reverse of the selection above.
    Select({circle, inside});
    view.RunGenerator(CommandId("CONSTRUCT_TANGENT_TO_CURVE"));
    EXPECT_EQ(Entries(), before);
    EXPECT_EQ(Count<ktLineInfinite>(), lines + 1);
    // A fatal check, because the next line reads messages[0].
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_NE(recorder->messages[0].Find(wxS("inside the circle")), wxNOT_FOUND);
}

TEST_F(TangencyGeneratorsTest, APointAndASegmentGetAProportionalPointNamedByAParameter) {
    const ktItemWeakRef segment = document.AddLineSegment(Point(0, 0), Point(4, 0));
    const ktItemWeakRef point = Point(1, 1);
    Select({point, segment});
    // The generator is driven directly, so the test makes both calls itself: Generate fills in
    // result, and Place then works on that item.
    ktDrawView::PointProportionalGenerator generator;
    ktItemWeakRef result;
    generator.Generate(result, &document);
    // Stops the test unless there is exactly one such item; the loop below then finds it, and made
    // is not null when it is used.
    ASSERT_EQ(Count<ktPointProportional>(), 1u);
    EXPECT_EQ(LastEntry(), wxS("Add Point Proportionality"));
    generator.Place(&view, result);
    std::shared_ptr<ktPointProportional> made;
    for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items())
        if (auto kind = std::dynamic_pointer_cast<ktPointProportional>(item)) made = kind;
    EXPECT_TRUE(made->IsBetween(document.GetEngineObject(point), document.GetEngineObject(segment)));
    // The value is a fresh variable, and the label stands a sixth of a half turn round.
    EXPECT_FALSE(made->GetValueText().empty());
    const auto attachment = std::dynamic_pointer_cast<ktPointProportionalAttachment>(made->GetBehavior());
    ASSERT_TRUE(attachment);
    // The angle is in radians: kPi / 6 is about 0.5236, or 30 degrees. Doubles of that size lie
    // about 1.1e-16 apart, so the tolerance allows only a few rounding steps.
    EXPECT_NEAR(attachment->GetAngle().GetValue(), kPi / 6.0, 1e-15);
}

TEST_F(TangencyGeneratorsTest, TwoLinesAreHeldAtRightAngles) {
    const ktItemWeakRef first = Line(1, 0, 0);
    // The normals (1, 0) and (1, 1) have the product 1, not 0, so the lines are not at right
    // angles beforehand.
    const ktItemWeakRef second = Line(1, 1, -2);
    Select({first, second});
    view.RunGenerator(CommandId("CONSTRAIN_PERPENDICULAR"));
    EXPECT_EQ(Count<ktPerpendicularConstraint>(), 1u);
    EXPECT_EQ(LastEntry(), wxS("Add Perpendicular Constraint"));
}

}  // namespace test_tangency_generators
}  // namespace qb
