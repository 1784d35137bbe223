// Rotating, dilating, reflecting and translating items through the document with the real
// engine: the image items and their labels, the pairs the transform item records, where
// the images go in the draw order, styles carried over, the reuse of an equal translation
// or reflection, and the managers that drop a transform with no pair left and take a
// function along with its equation constraint.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "doc/edit/tests/main_road_test_support.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/values/equation_constraint.h"
#include "doc/items/label.h"
#include "doc/items/line_items.h"
#include "doc/items/point.h"
#include "doc/items/transforms.h"
#include "doc/items/vector.h"
#include "doc/model/doc.h"
#include "doc/model/results/tests/results_test_support.h"
#include "doc/model/transform_manager.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/sym_expression.h"
#include "engine/geometry/sym_vector.h"

namespace qb {
namespace test_transform_actions {

// The tests act through the document's own calls and then look at three places: the items in draw
// order, the source and image lists of the transform item, and the positions in the engine.
class TransformActionTest : public ::testing::Test {
  protected:
    // Must stay above the document: members are destroyed in reverse order, so the document goes
    // first.
    results_test_support::ResultsEnvironment environment;

    void SetUp() override { document.SetDocIO(std::make_shared<main_road_test::MainRoadFormat>()); }
    void TearDown() override { DestroyDefaultDisplayProperties(); }

    ktItemWeakRef Point(double x, double y) { return document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0)); }

    // Collects the items of one kind, derived kinds included, from the bottom of the draw order to
    // the top, so back() is the one drawn last. The result shares ownership: a vector kept across
    // a deletion would keep its items alive and their references from expiring.
    template <class Kind>
    std::vector<std::shared_ptr<Kind>> ItemsOf() {
        std::vector<std::shared_ptr<Kind>> found;
        for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items())
            if (auto kind = std::dynamic_pointer_cast<Kind>(item)) found.push_back(kind);
        return found;
    }
    // An item that is not in the draw order gives -1, which is below every real position. Make
    // sure an item is there before comparing with "less than", or its absence passes for being
    // underneath.
    int DrawPosition(const ktItemPtr& item) {
        const auto& items = document.GetItemSet()->DrawOrder().Items();
        const auto at = std::find(items.begin(), items.end(), item);
        return at == items.end() ? -1 : static_cast<int>(std::distance(items.begin(), at));
    }
    // Reads the engine's point, so a check on it tests the solved figure.
    static s_point PositionOf(const ktItemPtr& item) { return GetPointPosition(item->GetEngineObject()); }
    static ktValuePtr Value(int n) { return ktValuePtr(SymExpression(SymScalar(n))); }
    // A quarter turn, given as the expression pi/2.
    static ktValuePtr QuarterTurn() { return ktValuePtr(std::wstring(L"pi/2")); }
    std::size_t Entries() { return document.GetCommandProcessor()->GetCount(); }

    ktDoc document;
};

TEST_F(TransformActionTest, RotatingAPointMakesALabelledImageAndOnePairInOneStep) {
    const ktItemWeakRef centre = Point(0, 0);
    const ktItemWeakRef a = Point(1, 0);
    const std::size_t before = Entries();
    const ktItemLock<ktRotation> rotation(document.AddRotation({a}, centre, QuarterTurn()));
    ASSERT_TRUE(rotation);
    EXPECT_EQ(Entries(), before + 1);
    EXPECT_EQ(document.GetCommandProcessor()->GetNames().back(), wxS("Add Rotation"));

    // Three points are the centre, a and the image. The image was added last and so is at the
    // back.
    const auto points = ItemsOf<ktPoint>();
    ASSERT_EQ(points.size(), 3u);
    const ktItemPtr image = points.back();
    // A quarter turn about the origin takes (1, 0) to (0, 1), which also fixes the direction as
    // anticlockwise.
    EXPECT_NEAR(PositionOf(image).x.GetValue(), 0.0, 1e-9);
    EXPECT_NEAR(PositionOf(image).y.GetValue(), 1.0, 1e-9);
    // The image shows its name as its source does.
    EXPECT_EQ(ItemsOf<ktLabel>().size(), 3u);
    EXPECT_FALSE(document.FindLabelForPoint(image).expired());

    ASSERT_EQ(rotation->GetSources().size(), 1u);
    ASSERT_EQ(rotation->GetImages().size(), 1u);
    EXPECT_TRUE(SameItem(rotation->GetSources().front().item, a));
    EXPECT_TRUE(SameItem(rotation->GetImages().front().item, image));
    // Flag 1 on both sides marks a pair that is tied by the transform; a pair with a clear flag on
    // either side does not count.
    EXPECT_EQ(rotation->GetSources().front().flag, 1);
    EXPECT_EQ(rotation->GetImages().front().flag, 1);
    // The transform hangs off its centre, and its angle is the value given, as an angle.
    EXPECT_TRUE(SameItem(rotation->GetParent(0), centre));
    EXPECT_TRUE(rotation->GetValue().GetAngleFlag());
    // The expected text comes from the stored expression itself, so the test does not depend on
    // how pi/2 is spelled out.
    EXPECT_EQ(rotation->GetAngleText(), rotation->GetValue().GetExpression().ToText(15));
    // The transform item enters after its images.
    EXPECT_GT(DrawPosition(rotation.GetShared()), DrawPosition(image));
}

TEST_F(TransformActionTest, ANewAngleTurnsTheImageInOneUndoableStep) {
    const ktItemWeakRef centre = Point(0, 0);
    const ktItemWeakRef a = Point(1, 0);
    const ktItemWeakRef rotation = document.AddRotation({a}, centre, QuarterTurn());
    ASSERT_FALSE(rotation.expired());
    // Held from before the change, so the checks below show that this very item moves and is not
    // replaced by a new one.
    const ktItemPtr image = ItemsOf<ktPoint>().back();
    // Adding the items may have marked the document modified; cleared here so that the later check
    // speaks for the new angle alone.
    document.Modify(false);
    const std::size_t before = Entries();

    // The same angle written another way is no change.
    EXPECT_FALSE(document.SetTransformValue(rotation, ktValuePtr(std::wstring(L"pi/2")).GetExpression(), false));
    EXPECT_EQ(Entries(), before);

    // A half turn: the image goes to (-1, 0), as one modifying step.
    EXPECT_TRUE(document.SetTransformValue(rotation, ktValuePtr(std::wstring(L"pi")).GetExpression(), false));
    EXPECT_EQ(Entries(), before + 1);
    EXPECT_EQ(document.GetCommandProcessor()->GetNames().back(), wxS("Set Transform Value"));
    EXPECT_TRUE(document.IsModified());
    // The new angle is applied to the source, not added to the old turn: (1, 0) turned by pi is
    // (-1, 0), while turning the old image (0, 1) would give (0, -1).
    EXPECT_NEAR(PositionOf(image).x.GetValue(), -1.0, 1e-9);
    EXPECT_NEAR(PositionOf(image).y.GetValue(), 0.0, 1e-9);
    EXPECT_EQ(ktItemLock<ktRotation>(rotation)->GetValue().GetExpression().ToText(15),
              ktValuePtr(std::wstring(L"pi")).GetExpression().ToText(15));

    // A dilation takes its factor the same way; a point is no transform.
    const ktItemWeakRef source = Point(2, 2);
    const ktItemWeakRef dilation = document.AddDilation({source}, centre, Value(2));
    ASSERT_FALSE(dilation.expired());
    const ktItemWeakRef scaled = ktItemLock<ktDilation>(dilation)->GetImages().front().item;
    EXPECT_NEAR(PositionOf(scaled.lock()).x.GetValue(), 4.0, 1e-9);
    EXPECT_TRUE(document.SetTransformValue(dilation, SymExpression(SymScalar(3)), false));
    // Again counted from the source: 2 times 3 is 6, where scaling the old image at 4 would give
    // 12.
    EXPECT_NEAR(PositionOf(scaled.lock()).x.GetValue(), 6.0, 1e-9);
    EXPECT_FALSE(document.SetTransformValue(a, SymExpression(SymScalar(3)), false));
}

TEST_F(TransformActionTest, ARotatedSegmentBringsItsEndPointsFirstAndGoesUnderThem) {
    const ktItemWeakRef centre = Point(0, 0);
    const ktItemWeakRef a = Point(1, 0);
    const ktItemWeakRef b = Point(2, 0);
    const ktItemWeakRef segment = document.AddLineSegment(a, b);
    ASSERT_FALSE(segment.expired());
    // Only the segment is passed in; its end points are brought along by the rotation.
    const ktItemLock<ktRotation> rotation(document.AddRotation({segment}, centre, QuarterTurn()));
    ASSERT_TRUE(rotation);

    const auto segments = ItemsOf<ktLineSegment>();
    ASSERT_EQ(segments.size(), 2u);
    const auto points = ItemsOf<ktPoint>();
    // The centre, a, b and the two image points.
    ASSERT_EQ(points.size(), 5u);
    // End points (tied) before the segment (built on their images, not tied).
    std::vector<int> flags;
    for (const ktTransformEntry& entry : rotation->GetImages()) flags.push_back(entry.flag);
    EXPECT_EQ(flags, (std::vector<int>{1, 1, 0}));
    // Sources and images run side by side, so entry n of one list belongs to entry n of the other:
    // a, b, then the segment.
    ASSERT_EQ(rotation->GetSources().size(), 3u);
    EXPECT_TRUE(SameItem(rotation->GetSources().front().item, a));
    EXPECT_TRUE(SameItem(rotation->GetSources().back().item, segment));
    // The image segment is drawn under both image points and their labels.
    const ktItemPtr imageSegment = rotation->GetImages().back().item.lock();
    ASSERT_TRUE(imageSegment);
    // The image segment is itself an entry of the list, so it is skipped; the two image points
    // remain.
    for (const ktTransformEntry& entry : rotation->GetImages()) {
        if (SameItem(entry.item, imageSegment)) continue;
        EXPECT_LT(DrawPosition(imageSegment), DrawPosition(entry.item.lock()));
    }
}

TEST_F(TransformActionTest, ImagesKeepTheStylesOfTheirSourcesAndLabelsOfTheirLabels) {
    const ktItemWeakRef centre = Point(0, 0);
    const ktItemWeakRef a = Point(1, 0);
    const ktItemWeakRef b = Point(1, 2);
    const ktItemWeakRef segment = document.AddLineSegment(a, b);
    const ktColour red(255, 0, 0);
    const ktColour green(0, 128, 0);
    // A red, bold label on a; a green segment.
    const ktItemPtr label = document.FindLabelForPoint(a).lock();
    ASSERT_TRUE(label);
    ktDisplayProperties labelStyle = label->GetDisplayProperties();
    labelStyle.SetTextColor(red);
    ktFontDescription bold = ktFontDescription::Swiss(12);
    bold.weight = font_code::kWeightBold;
    labelStyle.SetTextFont(bold);
    label->SetDisplayProperties(labelStyle);
    ktDisplayProperties lineStyle = segment.lock()->GetDisplayProperties();
    lineStyle.SetLineColor(green);
    segment.lock()->SetDisplayProperties(lineStyle);

    // The styles are set before this call, because the images are expected to take the look their
    // sources have when they are made.
    const ktItemLock<ktDilation> dilation(document.AddDilation({segment}, centre, Value(2)));
    ASSERT_TRUE(dilation);
    // The images follow the order of the sources: the end points a and b, then the segment.
    const ktItemPtr imageOfA = dilation->GetImages().front().item.lock();
    const ktItemPtr imageOfB = std::next(dilation->GetImages().begin())->item.lock();
    const ktItemPtr imageSegment = dilation->GetImages().back().item.lock();
    ASSERT_TRUE(imageOfA && imageOfB && imageSegment);
    // Factor 2 from the origin takes b from (1, 2) to (2, 4).
    EXPECT_NEAR(PositionOf(imageOfB).y.GetValue(), 4.0, 1e-9);
    EXPECT_EQ(imageSegment->GetDisplayProperties().GetLineColor(imageSegment->GetDisplayKind()), green);

    const ktItemPtr imageLabel = document.FindLabelForPoint(imageOfA).lock();
    ASSERT_TRUE(imageLabel);
    // Colours and fonts are looked up by display kind. Both image labels are of the same sort, so
    // this value also serves for the plain label below.
    const int kind = imageLabel->GetDisplayKind();
    EXPECT_EQ(imageLabel->GetDisplayProperties().GetTextColor(kind), red);
    EXPECT_EQ(imageLabel->GetDisplayProperties().GetTextFont(kind).weight, font_code::kWeightBold);
    // Placed afresh by the image point, not at the source label's offset.
    const auto* attached = dynamic_cast<ktAttachedItem*>(imageLabel.get());
    ASSERT_NE(attached, nullptr);
    EXPECT_TRUE(SameItem(attached->GetParent(0), imageOfA));
    // A point without a styled label gets a label with the default look.
    const ktItemPtr plainLabel = document.FindLabelForPoint(imageOfB).lock();
    ASSERT_TRUE(plainLabel);
    EXPECT_NE(plainLabel->GetDisplayProperties().GetTextColor(kind), red);
}

TEST_F(TransformActionTest, RotationsAreAlwaysNewButAnEqualTranslationIsReused) {
    const ktItemWeakRef centre = Point(0, 0);
    const ktItemWeakRef a = Point(1, 0);
    // The two calls are identical, and each must give an item of its own.
    ASSERT_FALSE(document.AddRotation({a}, centre, QuarterTurn()).expired());
    ASSERT_FALSE(document.AddRotation({a}, centre, QuarterTurn()).expired());
    EXPECT_EQ(ItemsOf<ktRotation>().size(), 2u);

    // The engine maps every marked object, and the sources keep their marks: the tools
    // clear the selection before each transform, and so does this test.
    document.DeselectAll();
    const ktItemWeakRef v = document.AddVector(Point(0, 0), Point(3, 0));
    const ktItemWeakRef b = Point(5, 5);
    const ktItemWeakRef c = Point(6, 5);
    const ktItemLock<ktTranslation> first(document.AddTranslation({b}, v));
    ASSERT_TRUE(first);
    // Counted after the first translation, so the image of b is already included and only the
    // image of c can add to it.
    const std::size_t pointsBefore = ItemsOf<ktPoint>().size();
    // The second translation by the same vector makes images, but no second item.
    document.DeselectAll();
    // An expired result does not mean that nothing happened: it says that no new transform item
    // was made, while the image of c was.
    EXPECT_TRUE(document.AddTranslation({c}, v).expired());
    EXPECT_EQ(ItemsOf<ktTranslation>().size(), 1u);
    EXPECT_EQ(ItemsOf<ktPoint>().size(), pointsBefore + 1);
    // That application starts the pair lists afresh only when the images list is empty:
    // here it grows.
    EXPECT_EQ(first->GetImages().size(), 2u);
    // The image of c is appended behind that of b: 6 moved by 3 along x is 9.
    EXPECT_NEAR(PositionOf(first->GetImages().back().item.lock()).x.GetValue(), 9.0, 1e-9);
}

TEST_F(TransformActionTest, AHiddenReflectionFoundAgainIsShown) {
    const ktItemWeakRef p = Point(0, 0);
    const ktItemWeakRef q = Point(0, 1);
    // The axis lies on x = 0, so reflecting changes the sign of x and (2, 1) goes to (-2, 1).
    const ktItemWeakRef axis = document.AddLineSegment(p, q);
    const ktItemWeakRef a = Point(2, 1);
    const ktItemLock<ktReflection> reflection(document.AddReflection({a}, axis));
    ASSERT_TRUE(reflection);
    EXPECT_NEAR(PositionOf(reflection->GetImages().front().item.lock()).x.GetValue(), -2.0, 1e-9);
    ASSERT_TRUE(document.SetItemHidden(reflection.GetReference(), true));
    // Confirms that the reflection really is hidden; otherwise the visibility check after the
    // second call would prove nothing.
    ASSERT_FALSE(reflection->GetDisplayProperties().GetVisible(reflection->GetDisplayKind()));
    // The result is expired because the reflection for this axis already exists; finding it again
    // is what makes it visible.
    EXPECT_TRUE(document.AddReflection({Point(3, 0)}, axis).expired());
    EXPECT_TRUE(reflection->GetDisplayProperties().GetVisible(reflection->GetDisplayKind()));
    EXPECT_EQ(ItemsOf<ktReflection>().size(), 1u);
}

TEST_F(TransformActionTest, NothingIsMadeWithoutADefiningItemOrWithAPointForAFactor) {
    const ktItemWeakRef centre = Point(0, 0);
    const ktItemWeakRef a = Point(1, 0);
    const std::size_t items = document.GetItemSet()->Size();
    // The value holds the point (1, 2), which cannot serve as a factor although the expression
    // itself is well formed.
    const ktValuePtr pointValue(SymExpression(SymVector(SymScalar(1), SymScalar(2), false)));
    EXPECT_TRUE(document.AddDilation({a}, centre, pointValue).expired());
    EXPECT_TRUE(document.AddRotation({a}, ktItemWeakRef(), QuarterTurn()).expired());
    EXPECT_TRUE(document.AddTranslation({a}, ktItemWeakRef()).expired());
    // The size covers every kind of item, so this also rules out stray image points or labels left
    // by a refused call.
    EXPECT_EQ(document.GetItemSet()->Size(), items);
}

TEST_F(TransformActionTest, ATransformGoesWithItsLastLivePair) {
    const ktItemWeakRef centre = Point(0, 0);
    const ktItemWeakRef a = Point(1, 0);
    const ktItemWeakRef b = Point(2, 0);
    // Kept as a weak reference, since a lock held across the deletions would keep the rotation
    // alive and expired() would stay false.
    const ktItemWeakRef oneRef = document.AddRotation({a}, centre, QuarterTurn());
    document.DeselectAll();
    const ktItemWeakRef twoRef = document.AddRotation({a, b}, centre, QuarterTurn());
    ktItemWeakRef imageOfB;
    {
        // The lock lives only in this block, so that the rotation is free to go when its pairs do.
        const ktItemLock<ktRotation> two(twoRef);
        ASSERT_TRUE(two);
        ASSERT_FALSE(oneRef.expired());
        ASSERT_EQ(two->GetImages().size(), 2u);
        // The sources were given as a, b, so the last image belongs to b.
        imageOfB = two->GetImages().back().item;
    }

    // Deleting b: the second rotation keeps its pair of a; the first is untouched.
    document.DeselectAll();
    document.SelectItems({b}, true, true);
    document.DeleteSelectedItems();
    EXPECT_FALSE(oneRef.expired());
    EXPECT_FALSE(twoRef.expired());
    EXPECT_FALSE(imageOfB.expired()) << "an image outlives its source";

    // Deleting a leaves neither rotation a live pair: both go.
    document.DeselectAll();
    document.SelectItems({a}, true, true);
    document.DeleteSelectedItems();
    // Deleting a took the only pair of the first rotation. The second had already lost its pair of
    // b, so a was its last one too.
    EXPECT_TRUE(oneRef.expired());
    EXPECT_TRUE(twoRef.expired());
    // Asked of the draw order as well, so the rotations have left the document and not merely the
    // references.
    EXPECT_TRUE(ItemsOf<ktRotation>().empty());
}

TEST_F(TransformActionTest, APairWithAClearFlagKeepsNoTransformAlive) {
    const ktItemWeakRef centre = Point(0, 0);
    const ktItemWeakRef a = Point(1, 0);
    // This point has no part in the rotation. Deleting it serves only to make the document look at
    // its transforms again.
    const ktItemWeakRef other = Point(5, 5);
    const ktItemWeakRef reference = document.AddRotation({a}, centre, QuarterTurn());
    {
        const ktItemLock<ktRotation> rotation(reference);
        ASSERT_TRUE(rotation);
        // Both items of the pair live, but the image is flagged as not tied.
        rotation->GetImages().front().flag = 0;
    }
    document.DeselectAll();
    document.SelectItems({other}, true, true);
    document.DeleteSelectedItems();
    // a and its image both still exist, so it is the clear flag on one side that costs the
    // rotation its last pair.
    EXPECT_TRUE(reference.expired());
}

TEST_F(TransformActionTest, DeletingAFunctionEquationConstraintTakesItsFunction) {
    ktDoc::FunctionDefinition definition;
    definition.variable = SymScalar(std::wstring(L"x"), HBReal(0.0));
    // The graph is y = a x^2 with a named scalar a of value 1, drawn for x from -2 to 2.
    definition.first = SymScalar(std::wstring(L"a"), HBReal(1.0)) * definition.variable * definition.variable;
    definition.start = HBReal(-2.0);
    definition.end = HBReal(2.0);
    const ktItemWeakRef graph = document.AddFunction(definition);
    ASSERT_FALSE(graph.expired());
    ktValuePtr value(std::wstring(L"x^2"));
    const ktItemWeakRef equation = document.AddFunctionEquationConstraint(graph, value, 0);
    ASSERT_FALSE(equation.expired());
    // Not tied to the graph or its equation, so its survival shows that the deletion goes no
    // further than the function.
    const ktItemWeakRef bystander = Point(4, 4);

    document.DeselectAll();
    document.SelectItems({equation}, true, true);
    document.DeleteSelectedItems();
    EXPECT_TRUE(equation.expired());
    // Only the equation was selected; the graph goes along with it.
    EXPECT_TRUE(graph.expired());
    EXPECT_FALSE(bystander.expired());
}

TEST_F(TransformActionTest, TheImagesRegisteredFollowThePairsThatCount) {
    const ktItemWeakRef centre = Point(0, 0);
    const ktItemWeakRef a = Point(1, 0);
    const ktItemWeakRef b = Point(2, 0);
    const ktItemWeakRef c = Point(3, 0);
    const ktItemWeakRef a2 = Point(0, 1);
    const ktItemWeakRef b2 = Point(0, 2);
    const ktItemWeakRef gone = Point(9, 9);
    // Made directly in the engine, so there is no transform item and no pair beforehand: whatever
    // image is found later was registered by the calls below. The angle is 1, which does not take
    // a to a2, so the pairing rests on the lists and not on where the points lie.
    const HBGObject rotation = document.GetEngine()->AddRotation(centre.lock()->GetEngineObject(), SymScalar(1));
    ASSERT_TRUE(rotation);
    constraint_engine& engine = *document.GetEngine();
    // Gives the engine object registered as the image of the item under this rotation, or null
    // when there is none.
    const auto imageOf = [&](const ktItemWeakRef& item) {
        return engine.FindImage(rotation.get(), item.lock()->GetEngineObject().get());
    };

    // Without a pair there is nothing to register, and the answer is false.
    EXPECT_FALSE(RegisterTransformImages(document, rotation, {}, {}));
    // Three sources, two images: the third source has nothing to pair with.
    EXPECT_TRUE(RegisterTransformImages(document, rotation, {{a, 1}, {b, 1}, {c, 1}}, {{a2, 1}, {b2, 1}}));
    EXPECT_EQ(imageOf(a), a2.lock()->GetEngineObject().get());
    EXPECT_EQ(imageOf(b), b2.lock()->GetEngineObject().get());
    // c is third in its list and the images end after two. The call still returned true, since the
    // first two pairs counted.
    EXPECT_EQ(imageOf(c), nullptr);

    struct Case {
        const char* what;
        ktTransformEntryList sources;
        ktTransformEntryList images;
        // The expected answer: true as soon as one pair counts, even if others in the lists do
        // not.
        bool registered;
    };
    // Really deleted, so that its entry below carries an expired reference while its flag is still
    // 1.
    document.SelectItems({gone}, true, true);
    document.DeleteSelectedItems();
    ASSERT_TRUE(gone.expired());
    const std::vector<Case> cases = {
        {"mark on the source only", {{c, 1}}, {{a2, 0}}, false},
        {"mark on the image only", {{c, 0}}, {{a2, 1}}, false},
        {"source deleted, later pair still counts", {{gone, 1}, {c, 1}}, {{a2, 1}, {b2, 1}}, true},
    };
    // The cases share one rotation and run in order. The first two register nothing, so c gets its
    // image from the last.
    for (const Case& test : cases)
        EXPECT_EQ(RegisterTransformImages(document, rotation, test.sources, test.images), test.registered)
            << test.what;
    // The dead entry keeps its place in the list: c is second and pairs with b2, the second image.
    // Were the expired source dropped and the rest moved up, c would get a2.
    EXPECT_EQ(imageOf(c), b2.lock()->GetEngineObject().get());
}

}  // namespace test_transform_actions
}  // namespace qb
