// The notation of annotations and the output names of measurements, as the in-place editors
// write them: one named step when something changed, nothing otherwise.

#include "doc/edit/tests/main_road_test_support.h"
#include "doc/items/values/distance.h"
#include "doc/items/boxes/expression.h"
#include "doc/model/results/result_options.h"
#include "doc/model/results/tests/results_test_support.h"

#include <gtest/gtest.h>

namespace qb {
namespace test_set_item_notation {

// Every test starts from a new document that holds two points 3 apart. These points are put in
// through the document as well, so the tests compare the step count with one taken just before the
// call under test, not with zero.
class SetItemNotation : public ::testing::Test {
  protected:
    // Declared ahead of the document, so it is built first and destroyed last: the document lives
    // wholly inside it. Keep this order of members.
    results_test_support::ResultsEnvironment environment;

    void SetUp() override {
        document.SetDocIO(std::make_shared<main_road_test::MainRoadFormat>());
        a = document.AddPoint(s_point(HBReal(0.0), HBReal(0.0)), HBReal(0.0));
        b = document.AddPoint(s_point(HBReal(3.0), HBReal(0.0)), HBReal(0.0));
    }
    // Runs before the members are destroyed, so the document still exists when the default display
    // properties go.
    void TearDown() override { DestroyDefaultDisplayProperties(); }

    std::size_t Entries() { return document.GetCommandProcessor()->GetCount(); }
    // Needs at least one recorded step, since there is no last name in an empty list.
    wxString LastEntry() { return document.GetCommandProcessor()->GetNames().back(); }

    ktDoc document;
    ktItemWeakRef a, b;
};

TEST_F(SetItemNotation, AnAnnotationTakesNewNotationAsOneStep) {
    const ktItemWeakRef annotation = document.AddDistanceAnnotation(a, b, MakeStringLayout(L"d"));
    ASSERT_FALSE(annotation.expired());
    // Taken after the annotation was added, so its own step is not counted against the edits
    // below.
    const std::size_t before = Entries();
    // The annotation was made with "d", so writing "d" again is the no-change case: the answer is
    // false and the count stays.
    EXPECT_FALSE(document.SetItemAnnotation(annotation, MakeStringLayout(L"d"), false));
    EXPECT_EQ(Entries(), before);
    EXPECT_TRUE(document.SetItemAnnotation(annotation, MakeStringLayout(L"x+1"), false));
    EXPECT_EQ(Entries(), before + 1);
    EXPECT_EQ(LastEntry(), wxS("Set Annotation"));
    EXPECT_TRUE(document.IsModified());
    const ktItemLock<ktDistanceAnnotation> item(annotation);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->GetLabel()->ToLinearText(), L"x+1");
    // Items without notation, and gone ones, take none.
    EXPECT_FALSE(document.SetItemAnnotation(a, MakeStringLayout(L"y"), false));
    // A default-made reference points at nothing, which stands in for an item that is gone.
    EXPECT_FALSE(document.SetItemAnnotation(ktItemWeakRef(), MakeStringLayout(L"y"), false));
    // The same annotation took "x+1" above, so it is the empty text alone that is refused here.
    EXPECT_FALSE(document.SetItemAnnotation(annotation, MakeStringLayout(L""), false));
}

TEST_F(SetItemNotation, AMeasureTakesANewOutputNameAsOneStep) {
    const ktItemWeakRef measure = document.AddDistanceMeasure(a, b, 0, nullptr, nullptr, false);
    ASSERT_FALSE(measure.expired());
    ktResultOptions options;
    // The present name is read back to serve as the unchanged name below, so the test does not
    // depend on how a measure is named at first.
    ASSERT_TRUE(measure.lock()->GetOutputName(options));
    const std::size_t before = Entries();
    EXPECT_FALSE(document.SetItemOutputName(measure, wxString(options.name.GetText()), false));
    EXPECT_EQ(Entries(), before);
    EXPECT_TRUE(document.SetItemOutputName(measure, wxS("side"), false));
    EXPECT_EQ(Entries(), before + 1);
    EXPECT_EQ(LastEntry(), wxS("Set Output Name"));
    // Read again, because the options still hold the name from before the change.
    ASSERT_TRUE(measure.lock()->GetOutputName(options));
    EXPECT_EQ(options.name.GetText(), L"side");
    EXPECT_FALSE(document.SetItemOutputName(a, wxS("p"), false));
}

// Only the kinds that show a notation of their own take one: the value annotations and the
// expressions. The marks without notation (perpendicularity, congruence) and measures
// refuse it, leave no step and do not mark the document modified.
TEST_F(SetItemNotation, OnlyKindsThatShowANotationTakeOne) {
    // With a at the origin, b on the x axis and c on the y axis, the segments ab and ac meet at a
    // right angle, as the perpendicular mark in the table needs.
    const ktItemWeakRef c = document.AddPoint(s_point(HBReal(0.0), HBReal(4.0)), HBReal(0.0));
    const ktItemWeakRef ab = document.AddLineSegment(a, b);
    const ktItemWeakRef ac = document.AddLineSegment(a, c);
    const struct {
        const char* name;
        ktItemWeakRef item;
        bool takes;
    } cases[] = {
        {"distance annotation", document.AddDistanceAnnotation(a, b, MakeStringLayout(L"d")), true},
        {"angle annotation", document.AddAngleAnnotation(dvAngleQuadrant(true, true), ab, ac, MakeStringLayout(L"w")),
         true},
        {"coordinate annotation", document.AddCoordinateAnnotation(c, MakeStringLayout(L"P")), true},
        {"expression", document.AddAnnotationExpression(s_point(HBReal(5.0), HBReal(5.0)), MakeStringLayout(L"q")),
         true},
        {"perpendicular mark", document.AddPerpendicularAnnotation(ab, ac), false},
        {"distance measure", document.AddDistanceMeasure(b, c, 0, nullptr, nullptr, false), false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        ASSERT_FALSE(k.item.expired());
        // Cleared in every round: the expression before the perpendicular mark leaves the document
        // modified, and without this the mark's refusal would seem to have done so.
        document.Modify(false);
        const std::size_t before = Entries();
        EXPECT_EQ(document.SetItemAnnotation(k.item, MakeStringLayout(L"z+1"), false), k.takes);
        EXPECT_EQ(Entries(), before + (k.takes ? 1 : 0));
        EXPECT_EQ(document.IsModified(), k.takes);
        if (!k.takes) continue;
        // The lock is released at the end of this statement; the plain pointer stays good because
        // the document keeps the item.
        const auto* annotation = dynamic_cast<ktAnnotation*>(k.item.lock().get());
        ASSERT_NE(annotation, nullptr);
        EXPECT_EQ(annotation->GetLabel()->ToLinearText(), L"z+1");
    }
}

}  // namespace test_set_item_notation
}  // namespace qb
