#include "doc/edit/tests/main_road_test_support.h"
#include "doc/items/values/perimeter_measure.h"
#include "doc/model/doc_item_remover.h"
#include "doc/model/results/tests/results_test_support.h"
#include "doc/model/tests/doc_test_support.h"
#include "doc/model/tests/selection_test_support.h"
#include "engine/geometry/sym_point.h"
#include "engine/constraint/variable_engine.h"
#include "engine/graph/graph_type_codes.h"

#include <wx/app.h>

#include <sstream>

#include <gtest/gtest.h>

namespace qb {
namespace test_main_road {

using main_road_test::ItemName;
using main_road_test::MainRoadFormat;
using main_road_test::ObjectName;

// Logs, in order, every item the document reports as removed.
class RemovalLog : public ktItemManager {
public:
    explicit RemovalLog(std::vector<std::string>* log) : log_(log) {}
    void OnItemRemoved(ktDoc&, const ktItemWeakRef& item) override { log_->push_back(ItemName(item)); }

private:
    std::vector<std::string>* log_;
};

// Keeps the transform records the document hands to its views.
class TransformLog : public ktDocFrameServices {
public:
    void QueueTransformChanged(ktDoc&, const ktTransformEventRecord& record) override { records.push_back(record); }
    std::vector<ktTransformEventRecord> records;
};

class MainRoadDocument : public ::testing::Test {
protected:
    // The toolkit, an empty configuration and the evaluations' cancel monitor, before
    // the document.
    results_test_support::ResultsEnvironment environment;

    void SetUp() override {
        document.SetDocIO(std::make_shared<MainRoadFormat>());
        document.AddItemManager(std::make_unique<RemovalLog>(&removed));
    }
    void TearDown() override {
        ktDoc::SetCollectingCreatedItems(false);
        DestroyDefaultDisplayProperties();
    }

    std::size_t Entries() { return document.GetCommandProcessor()->GetCount(); }
    wxString LastEntry() { return document.GetCommandProcessor()->GetNames().back(); }
    // As the draw view's point mode adds a point: inside its own step, which stores an
    // entry when a point came back (the add's own step is nested and stores nothing).
    ktItemWeakRef Point(double x, double y, HBReal tolerance = HBReal(0.0)) {
        ktDoc::CommandScope step(&document, wxS("Add Point"));
        const ktItemWeakRef point = document.AddPoint(s_point(HBReal(x), HBReal(y)), tolerance);
        step.SetDiscard(point.expired());
        return point;
    }
    // The items of one class, in drawing order.
    template <class Item>
    std::vector<std::shared_ptr<Item>> ItemsOf() {
        std::vector<std::shared_ptr<Item>> found;
        for (const auto& item : document.GetItemSet()->DrawOrder().Items())
            if (auto typed = std::dynamic_pointer_cast<Item>(item)) found.push_back(typed);
        return found;
    }
    ktItemWeakRef Segment(const ktItemWeakRef& a, const ktItemWeakRef& b) {
        ktDoc::CommandScope step(&document, wxS("Add Line Segment"));
        const ktItemWeakRef segment = document.AddLineSegment(a, b);
        step.SetDiscard(segment.expired());
        return segment;
    }
    static bool Alive(const ktItemWeakRef& item) { return !item.expired(); }
    // What the draw view does before it draws: results brought up to date.
    void Redraw() { document.Recompute(false); }
    // The draw view's walk over the items: items that lost a parent leave the document.
    void Paint() {
        ktItemVisitor walk;
        document.VisitItems(walk, true);
    }

    ktDoc document;
    std::vector<std::string> removed;
};

// --- Adding points and segments ----------------------------------------------------------

using MainRoadAddPoint = MainRoadDocument;

TEST_F(MainRoadAddPoint, EveryPointComesWithItsLabelInOneStep) {
    const ktItemWeakRef a = Point(1, 2);
    ASSERT_TRUE(Alive(a));
    EXPECT_EQ(ItemName(a), "A");
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(LastEntry(), wxS("Add Point"));
    // The initial state and the one step.
    EXPECT_EQ(Entries(), 2u);

    const auto labels = ItemsOf<ktLabel>();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_TRUE(SameItem(labels[0]->GetParent(0), a));
    EXPECT_NE(std::dynamic_pointer_cast<ktPointAttachment>(labels[0]->GetBehavior()), nullptr);
    EXPECT_EQ(labels[0]->GetText(), L"A");
    const s_point where = a.lock()->GetPositionOrOrigin();
    EXPECT_EQ(where.x.GetValue(), 1.0);
    EXPECT_EQ(where.y.GetValue(), 2.0);
}

TEST_F(MainRoadAddPoint, AnAddCalledWithoutAStepOfItsCallerStillLeavesItsEntry) {
    const std::size_t before = Entries();
    const ktItemWeakRef a = document.AddPoint(s_point(HBReal(0.0), HBReal(0.0)), HBReal(0.0));
    const ktItemWeakRef b = document.AddPoint(s_point(HBReal(1.0), HBReal(0.0)), HBReal(0.0));
    EXPECT_EQ(LastEntry(), wxS("Add Point"));
    ASSERT_TRUE(Alive(document.AddLineSegment(a, b)));
    EXPECT_EQ(LastEntry(), wxS("Add Line Segment"));
    // The initial state, two points and the segment.
    EXPECT_EQ(Entries(), before + 4);
    // So an undo takes back the segment only.
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(ItemsOf<ktPoint>().size(), 2u);
    EXPECT_TRUE(ItemsOf<ktLineSegment>().empty());
}

TEST_F(MainRoadAddPoint, AHiddenPointWithinTheToleranceIsShownInsteadOfANewOne) {
    const ktItemWeakRef a = Point(1, 1);
    ASSERT_TRUE(document.SetItemHidden(a, true));
    const std::size_t before = Entries();

    // A tolerance of 0 (the file reader's) never reuses it.
    const ktItemWeakRef fresh = Point(1, 1);
    EXPECT_FALSE(SameItem(fresh, a));
    EXPECT_EQ(Entries(), before + 1);

    // Called without a surrounding step: the show is the only change stored.
    const ktItemWeakRef again = document.AddPoint(s_point(HBReal(1.05), HBReal(0.95)), HBReal(0.1));
    EXPECT_TRUE(SameItem(again, a));
    EXPECT_TRUE(a.lock()->GetDisplayProperties().GetVisible(0));
    EXPECT_EQ(Entries(), before + 2);
    EXPECT_EQ(LastEntry(), wxS("Show Item"));
    EXPECT_EQ(ItemsOf<ktPoint>().size(), 2u);
}

TEST_F(MainRoadAddPoint, ASegmentJoinsTwoPointsOnceAndIsDrawnBelowThem) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(3, 0);
    const ktItemWeakRef ab = Segment(a, b);
    ASSERT_TRUE(Alive(ab));
    EXPECT_EQ(LastEntry(), wxS("Add Line Segment"));
    const auto* segment = dynamic_cast<const ktLineSegment*>(ab.lock().get());
    ASSERT_NE(segment, nullptr);
    EXPECT_TRUE(segment->HasEndPoints(document.GetEngineObject(a), document.GetEngineObject(b)));
    // No label for a segment.
    EXPECT_EQ(ItemsOf<ktLabel>().size(), 2u);
    // Below its first end point in the drawing order.
    const auto& order = document.GetItemSet()->DrawOrder().Items();
    EXPECT_EQ(order.front(), ab.lock());

    // B-A is the same segment; nothing new is stored.
    const std::size_t before = Entries();
    EXPECT_TRUE(SameItem(document.AddLineSegment(b, a), ab));  // its own step stays discarded
    EXPECT_EQ(Entries(), before);
    EXPECT_EQ(ItemsOf<ktLineSegment>().size(), 1u);
}

TEST_F(MainRoadAddPoint, ASegmentNeedsTwoLivePointItems) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef line = document.AddLineInfinite(s_line(HBReal(0.0), HBReal(1.0), HBReal(-2.0)), {});
    ASSERT_TRUE(Alive(line));
    EXPECT_EQ(LastEntry(), wxS("Add Line Infinite"));
    const std::size_t before = Entries();
    EXPECT_FALSE(Alive(document.AddLineSegment(a, line)));
    EXPECT_FALSE(Alive(document.AddLineSegment(a, ktItemWeakRef())));
    EXPECT_EQ(Entries(), before);
}

TEST_F(MainRoadAddPoint, AVectorIsASegmentWithADirection) {
    const ktItemWeakRef a = Point(1, 2);
    const ktItemWeakRef b = Point(4, 6);
    const HBGObject p = document.GetEngineObject(a);
    const HBGObject q = document.GetEngineObject(b);
    const ktVector vector(document.GetEngine()->AddVector(p, q, false));
    EXPECT_EQ(vector.GetDisplayKind(), 32);
    EXPECT_EQ(vector.GetKindName(), L"vector");
    EXPECT_EQ(vector.GetStartPointObject(), p.get());
    EXPECT_EQ(vector.GetEndPointObject(), q.get());
    EXPECT_TRUE(vector.HasEndPointObjects(q, p));
    EXPECT_FALSE(vector.HasEndPointObjects(p, p));
    // A plain segment's object is no vector: no ends.
    const ktVector wrong(document.GetEngine()->AddSegment(p, q, false));
    EXPECT_EQ(wrong.GetStartPointObject(), nullptr);
    EXPECT_FALSE(wrong.HasEndPointObjects(p, q));
}

TEST_F(MainRoadAddPoint, TheAxesAreAddedOnceHeldByTheirEquationsAndLeaveNoStep) {
    const std::size_t entries = Entries();
    document.AddAxes();
    const ktItemWeakRef horizontal = document.AddHorizontalAxis();
    const ktItemWeakRef vertical = document.AddVerticalAxis();
    ASSERT_TRUE(Alive(horizontal));
    ASSERT_TRUE(Alive(vertical));
    EXPECT_EQ(std::dynamic_pointer_cast<ktLineAxis>(horizontal.lock())->GetAxisType(), 0);
    EXPECT_EQ(std::dynamic_pointer_cast<ktLineAxis>(vertical.lock())->GetAxisType(), 1);
    // Twice: the same two items.
    document.AddAxes();
    EXPECT_EQ(ItemsOf<ktLineAxis>().size(), 2u);
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(Entries(), entries);
    // Each axis has its equation in the engine.
    int equations = 0;
    for (gobject* object : document.GetEngine()->Objects())
        if (object->type_code() == gtype::kLineEquation) ++equations;
    EXPECT_EQ(equations, 2);
    // A modified document stays modified.
    Point(1, 1);
    document.AddAxes();
    EXPECT_TRUE(document.IsModified());
}

// --- Removal -----------------------------------------------------------------------------

using MainRoadRemoval = MainRoadDocument;

TEST_F(MainRoadRemoval, APointTakesItsSegmentAndLabelInOneSolvedStep) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(3, 0);
    const ktItemWeakRef c = Point(3, 4);
    const ktItemWeakRef ab = Segment(a, b);
    const ktItemWeakRef bc = Segment(b, c);
    const ktItemWeakRef labelA = document.FindLabelForPoint(a);
    ASSERT_TRUE(Alive(labelA));
    document.Modify(false);
    const std::size_t before = Entries();
    const int solves = document.GetSolveCount();

    document.GetItemRemover()->RemoveItem(a, true);

    EXPECT_FALSE(Alive(a));
    EXPECT_FALSE(Alive(ab));
    EXPECT_FALSE(Alive(labelA));
    // B stays: segment BC still uses it.
    EXPECT_TRUE(Alive(b));
    EXPECT_TRUE(Alive(bc));
    EXPECT_TRUE(Alive(document.FindLabelForPoint(b)));
    EXPECT_EQ(Entries(), before + 1);
    EXPECT_EQ(LastEntry(), wxS("Remove Items"));
    EXPECT_EQ(document.GetSolveCount(), solves + 1);
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(document.GetItemSet()->Size(), 5u);
}

TEST_F(MainRoadRemoval, TheOtherEndOfALoneSegmentGoesWithIt) {
    // The engine deletes the end points of a deleted segment that nothing else uses.
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(3, 0);
    Segment(a, b);
    document.GetItemRemover()->RemoveItem(a, true);
    EXPECT_FALSE(Alive(b));
    EXPECT_EQ(document.GetItemSet()->Size(), 0u);
}

TEST_F(MainRoadRemoval, EachItemIsRemovedExactlyOnceWhetherTheEngineNotifiesOrNot) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(3, 0);
    const ktItemWeakRef c = Point(3, 4);
    Segment(a, b);
    Segment(b, c);
    document.GetItemRemover()->RemoveItem(a, true);
    // Newest first, as the engine keeps its objects: the segment AB (unnamed), then A.
    EXPECT_EQ(removed, (std::vector<std::string>{"", "A"}));

    removed.clear();
    const ktItemWeakRef d = Point(9, 9);
    document.GetItemRemover()->RemoveItem(d, false);
    EXPECT_EQ(removed, std::vector<std::string>{"D"});
    EXPECT_FALSE(Alive(d));
}

TEST_F(MainRoadRemoval, AnItemWithoutEngineObjectIsTakenOutDirectly) {
    Point(0, 0);
    auto tag = std::make_shared<doc_test::TestTagItem>(8, L"text");
    document.GetItemSet()->Insert(tag);
    const std::size_t before = Entries();
    document.GetItemRemover()->RemoveItem(tag, true);
    EXPECT_EQ(document.GetItemSet()->FindOwner(tag.get()), nullptr);
    EXPECT_EQ(Entries(), before + 1);
}

TEST_F(MainRoadRemoval, ASelectedLabelIsHiddenAndItsPointGoesWithTheSelection) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(3, 0);
    const ktItemWeakRef labelB = document.FindLabelForPoint(b);
    document.SelectItems({a, labelB}, true, true);
    document.GetItemRemover()->RemoveSelection();

    EXPECT_FALSE(Alive(a));
    EXPECT_TRUE(Alive(b));
    ASSERT_TRUE(Alive(labelB));
    EXPECT_FALSE(labelB.lock()->GetDisplayProperties().GetVisible(labelB.lock()->GetDisplayKind()));
    EXPECT_EQ(LastEntry(), wxS("Remove Items"));
}

TEST_F(MainRoadRemoval, RemovingNothingStoresNothingAndLeavesTheDocumentUnmodified) {
    Point(0, 0);
    document.Modify(false);
    const std::size_t before = Entries();
    {
        const auto remover = document.GetItemRemover();
        remover->RemoveItem(ktItemWeakRef(), true);
        EXPECT_FALSE(remover->HasRemoved());
    }
    EXPECT_EQ(Entries(), before);
    EXPECT_FALSE(document.IsModified());
}

TEST_F(MainRoadRemoval, RemovalsWhileARemoverIsHeldShareOneStep) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(3, 0);
    const std::size_t before = Entries();
    {
        const auto outer = document.GetItemRemover();
        outer->RemoveItem(a, true);
        const auto inner = document.GetItemRemover();
        EXPECT_EQ(inner, outer);
        inner->RemoveItem(b, true);
        EXPECT_EQ(Entries(), before);  // nothing stored while it is held
    }
    EXPECT_EQ(Entries(), before + 1);
    EXPECT_EQ(LastEntry(), wxS("Remove Items"));
    EXPECT_EQ(document.GetItemSet()->Size(), 0u);
}

// --- Engine notices ----------------------------------------------------------------------

using MainRoadEngineNotices = MainRoadDocument;

TEST_F(MainRoadEngineNotices, PointsAndSegmentsTheEngineMakesBecomeItemsInNoticeOrder) {
    const ktItemWeakRef centre = Point(0, 0);
    const ktItemWeakRef first = Point(2, 0);
    const std::size_t before = Entries();
    ktDoc::SetCollectingCreatedItems(true);
    {
        ktDoc::CommandScope step(&document, wxS("Add Ngon"));
        ktDoc::UpdateLock hold(&document);
        bool accepted = false;
        document.GetEngine()->AddNgon(document.GetEngineObject(centre), document.GetEngineObject(first), SymScalar(4),
                                      accepted);
        ASSERT_TRUE(accepted);
        step.SetDiscard(false);
    }
    // Three new vertices, each announced before the side that reaches it, then the
    // closing side back to the first vertex.
    const std::vector<ktItemWeakRef> created(ktDoc::GetCreatedItems().begin(), ktDoc::GetCreatedItems().end());
    ASSERT_EQ(created.size(), 7u);
    HBGObject previous = document.GetEngineObject(first);
    for (std::size_t i = 0; i + 1 < created.size(); i += 2) {
        const ktItemPtr point = created[i].lock();
        const auto segment = std::dynamic_pointer_cast<ktLineSegment>(created[i + 1].lock());
        ASSERT_NE(std::dynamic_pointer_cast<ktPoint>(point), nullptr);
        ASSERT_NE(segment, nullptr);
        EXPECT_TRUE(segment->HasEndPoints(previous, point->GetEngineObject())) << "side " << i / 2;
        EXPECT_TRUE(Alive(document.FindLabelForPoint(point)));
        previous = point->GetEngineObject();
    }
    const auto closing = std::dynamic_pointer_cast<ktLineSegment>(created.back().lock());
    ASSERT_NE(closing, nullptr);
    EXPECT_TRUE(closing->HasEndPoints(previous, document.GetEngineObject(first)));
    // One step for the whole add.
    EXPECT_EQ(Entries(), before + 1);
    EXPECT_EQ(LastEntry(), wxS("Add Ngon"));
}

TEST_F(MainRoadEngineNotices, ACircleTheEngineMakesAddsNoItem) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(1, 0);
    const HBGObject circle = document.GetEngine()->AddCircle(document.GetEngineObject(a), document.GetEngineObject(b), false);
    ASSERT_EQ(circle->type_code(), gtype::kCircle);
    const std::size_t items = document.GetItemSet()->Size();
    document.OnObjectCreated(circle);
    EXPECT_EQ(document.GetItemSet()->Size(), items);
}

TEST_F(MainRoadEngineNotices, DeletionNoticesArriveInTheEnginesOrder) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(3, 0);
    const ktItemWeakRef c = Point(0, 4);
    const ktItemWeakRef d = Point(5, 5);
    Segment(a, b);
    Segment(c, a);
    Segment(b, d);
    Segment(c, d);
    // What the engine sends about objects that have items, logged by a handler of the
    // test that passes each notice on to the document as the engine would.
    class Relay : public HBGObjectNotificationHandler {
    public:
        Relay(ktDoc* document, std::vector<std::string>* log) : document_(document), log_(log) {}
        void Notified(const HBGObject& object) override {
            if (!document_->FindItemForObject(object, false).expired()) log_->push_back(ObjectName(object));
            document_->Notified(object);
        }

    private:
        ktDoc* document_;
        std::vector<std::string>* log_;
    };
    std::vector<std::string> sent;
    Relay relay(&document, &sent);
    document.GetEngine()->DeleteObject(document.GetEngineObject(a), &relay, false);
    ASSERT_EQ(sent.size(), 3u);  // A and its two segments
    EXPECT_EQ(removed, sent);
    EXPECT_EQ(LastEntry(), wxS("Remove Items"));
    EXPECT_EQ(document.GetItemSet()->Size(), 8u);  // B, C, D with their labels, BD and CD
}

TEST_F(MainRoadEngineNotices, ANoticeForAnObjectWithoutItemRemovesNothingAndStoresNothing) {
    Point(0, 0);
    const HBGObject loose = document.GetEngine()->AddPoint(SymScalar(HBReal(5.0)), SymScalar(HBReal(5.0)), false);
    const std::size_t before = Entries();
    const int solves = document.GetSolveCount();
    document.Modify(false);
    document.GetEngine()->DeleteObject(loose, &document, false);
    EXPECT_TRUE(removed.empty());
    EXPECT_EQ(Entries(), before);
    EXPECT_FALSE(document.IsModified());
    // The hold taken for the notice solves as every last hold does.
    EXPECT_EQ(document.GetSolveCount(), solves + 1);
}

TEST_F(MainRoadEngineNotices, AScaleOfTheWholeFigureReachesTheViews) {
    auto views = std::make_shared<TransformLog>();
    document.SetFrameServices(views);
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(3, 0);
    // A first length on a figure without one scales the whole figure to it.
    const HBGObject distance = document.GetEngine()->AddDistanceHandle(document.GetEngineObject(a),
                                                                       document.GetEngineObject(b), SymScalar(6));
    ASSERT_TRUE(distance);
    ASSERT_EQ(views->records.size(), 1u);
    EXPECT_DOUBLE_EQ(views->records[0].scale.GetValue(), 2.0);
    const s_point image = transform::ApplyToPoint(views->records[0].applied, s_point(HBReal(3.0), HBReal(0.0)));
    EXPECT_DOUBLE_EQ(image.x.GetValue(), 6.0 + views->records[0].translation.x.GetValue());
}

TEST_F(MainRoadEngineNotices, NewVariableValuesRefreshTheSymbolicResultsUnlessUpdatesAreHeld) {
    Point(0, 0);
    const VariableAssignmentRecord noChange;
    {
        ktDoc::UpdateLock hold(&document);
        document.MarkSymbolicResultsPending();
        document.GetEngine()->SetVariableValues(noChange);
        EXPECT_TRUE(document.AreSymbolicResultsPending());
    }
    // The hold's own solve took care of them; mark them again outside any hold.
    document.MarkSymbolicResultsPending();
    document.GetEngine()->SetVariableValues(noChange);
    EXPECT_FALSE(document.AreSymbolicResultsPending());
}

TEST_F(MainRoadEngineNotices, AHeldObjectIsPendingUntilReleased) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(3, 0);
    EXPECT_FALSE(document.IsPendingObject(a));
    document.HoldPendingObject(a);
    document.HoldPendingObject(b);
    EXPECT_TRUE(document.IsPendingObject(a));
    EXPECT_EQ(document.GetEngineObject(a)->status(), 1);
    document.ReleasePendingObject(a);
    EXPECT_FALSE(document.IsPendingObject(a));
    EXPECT_TRUE(document.IsPendingObject(b));
    EXPECT_EQ(document.GetEngineObject(a)->status(), 2);
    document.ReleasePendingObjects();
    EXPECT_FALSE(document.IsPendingObject(b));
    EXPECT_FALSE(document.IsPendingObject(ktItemWeakRef()));
    // A point is no constraint.
    EXPECT_FALSE(document.IsActiveConstraint(a));
}

// --- Undo and redo over the main road ---------------------------------------------------

using MainRoadUndo = MainRoadDocument;

TEST_F(MainRoadUndo, UndoBringsTheRemovedItemsBackWithTheirNamesAndRedoRemovesThemAgain) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(3, 0);
    const ktItemWeakRef c = Point(3, 4);
    Segment(a, b);
    Segment(b, c);
    const std::string withSegment = MainRoadFormat::Text(document);

    document.SelectItems({a}, true, true);
    document.GetItemRemover()->RemoveSelection();
    const std::string afterRemoval = MainRoadFormat::Text(document);
    EXPECT_EQ(afterRemoval.find("segment A B"), std::string::npos);
    EXPECT_NE(afterRemoval.find("segment B C"), std::string::npos);

    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(MainRoadFormat::Text(document), withSegment);
    ASSERT_TRUE(document.Redo());
    EXPECT_EQ(MainRoadFormat::Text(document), afterRemoval);
}

// --- The road of one request -------------------------------------------------------------

// Every finished evaluation queued for the document is handled, as the event loop would.
void DeliverFinishedEvaluations() {
    ASSERT_NE(wxAppConsole::GetInstance(), nullptr);
    while (wxAppConsole::GetInstance()->HasPendingEvents()) wxAppConsole::GetInstance()->ProcessPendingEvents();
}

std::wstring ResultText(const ktResult& result) {
    return result.value.GetExpression(ktValueObject::kRadianForm).ToText(15);
}

// The snapshot text without the measures' evaluation numbers (a value evaluated again
// after an undo has a new number).
std::string WithoutResultIndexes(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    std::string out;
    while (std::getline(in, line)) {
        if (line.rfind("distance ", 0) == 0) line.erase(line.rfind(' '));
        out += line + '\n';
    }
    return out;
}

// Waits for the measure's evaluation and delivers it; its result then.
ktResult CompleteResult(ktDistanceMeasure& measure) {
    results_test_support::WaitForEnd(measure.GetEvaluation());
    EXPECT_TRUE(results_test_support::WaitForNoRunningEvaluations());
    DeliverFinishedEvaluations();
    ktResult result;
    measure.GetCurrentResult(result);
    return result;
}

using MainRoadScenario = MainRoadDocument;

TEST_F(MainRoadScenario, PointsSegmentAndDistanceMeasureGoInOneStepAndComeBackWithTheirNamesAndValues) {
    // Two points with their labels and the segment between them, each as the draw view
    // adds them.
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(3, 4);
    const ktItemWeakRef ab = Segment(a, b);
    ASSERT_EQ(ItemsOf<ktLabel>().size(), 2u);

    // "Add Distance Measure" on the segment's two end points, symbolic. The add computes
    // no value; the symbolic-result update that the view runs when it redraws starts the
    // evaluation, which completes in the background.
    const ktItemWeakRef measured = document.AddDistanceMeasure(a, b, ktItemSymbolicResult::kSymbolicMode, nullptr,
                                                               nullptr, false);
    ASSERT_TRUE(Alive(measured));
    EXPECT_EQ(LastEntry(), wxS("Add Distance Measure"));
    Redraw();
    auto measure = std::dynamic_pointer_cast<ktDistanceMeasure>(measured.lock());
    ASSERT_NE(measure, nullptr);
    const ktResult before = CompleteResult(*measure);
    ASSERT_EQ(before.state, ktResult::kStateComplete);
    // Two free points: the exact distance is the figure's own free length.
    const std::wstring value = ResultText(before);
    EXPECT_FALSE(value.empty());
    EXPECT_DOUBLE_EQ(measure->GetNumericValue().GetValue(), 5.0);
    const std::wstring outputName = before.name.GetText();
    EXPECT_FALSE(outputName.empty());
    EXPECT_EQ(document.GetCachedResult(before.index).state, ktResult::kStateComplete);
    // The same request again finds the measure.
    EXPECT_TRUE(SameItem(document.AddDistanceMeasure(a, b, 0, nullptr, nullptr, false), measured));
    const std::string figure = MainRoadFormat::Text(document);
    measure.reset();

    // Deleting point A: the engine deletes A and the segment, and B, which nothing else
    // holds; the measure loses its parents and the labels go with their points -- all in
    // one "Remove Items" step, solved once.
    const std::size_t entries = Entries();
    const int solves = document.GetSolveCount();
    document.SelectItems({a}, true, true);
    document.GetItemRemover()->RemoveSelection();
    Paint();
    EXPECT_EQ(Entries(), entries + 1);
    EXPECT_EQ(LastEntry(), wxS("Remove Items"));
    EXPECT_EQ(document.GetSolveCount(), solves + 1);
    EXPECT_FALSE(Alive(a));
    EXPECT_FALSE(Alive(b));
    EXPECT_FALSE(Alive(ab));
    EXPECT_FALSE(Alive(measured));
    EXPECT_TRUE(ItemsOf<ktLabel>().empty());
    EXPECT_EQ(document.GetItemSet()->Size(), 0u);
    // The engine's notices, newest object first, reached the item managers in that order.
    EXPECT_EQ(removed, (std::vector<std::string>{"", "B", "A"}));
    const std::string empty = MainRoadFormat::Text(document);

    // Undo: everything is back, with the same names, positions and value. (The state
    // stored after the add was written before the evaluation had begun, so the value is
    // evaluated again.)
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(WithoutResultIndexes(MainRoadFormat::Text(document)), WithoutResultIndexes(figure));
    const auto measures = ItemsOf<ktDistanceMeasure>();
    ASSERT_EQ(measures.size(), 1u);
    const ktResult after = CompleteResult(*measures[0]);
    EXPECT_EQ(after.state, ktResult::kStateComplete);
    EXPECT_EQ(ResultText(after), value);
    EXPECT_EQ(after.name.GetText(), outputName);
    EXPECT_EQ(ItemsOf<ktLabel>().size(), 2u);
    EXPECT_EQ(ItemsOf<ktLineSegment>().size(), 1u);

    // Redo removes them again.
    ASSERT_TRUE(document.Redo());
    EXPECT_EQ(MainRoadFormat::Text(document), empty);
    EXPECT_EQ(document.GetItemSet()->Size(), 0u);
}

TEST_F(MainRoadScenario, DistanceMeasureAddsRefuseWhatTheyCannotMeasure) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(3, 4);
    const ktItemWeakRef line = document.AddLineInfinite(s_line(HBReal(0.0), HBReal(1.0), HBReal(-2.0)), {});
    const HBGObject circle =
        document.GetEngine()->AddCircle(document.GetEngineObject(a), document.GetEngineObject(b), false);
    auto circleItem = std::make_shared<selection_test::TestObjectItem>(10, circle, L"circle");
    document.GetItemSet()->Insert(circleItem);
    const std::size_t entries = Entries();

    // A point and a circle: nothing, no step.
    EXPECT_FALSE(Alive(document.AddDistanceMeasure(a, circleItem, 1, nullptr, nullptr, false)));
    EXPECT_FALSE(Alive(document.AddDistanceMeasure(a, ktItemWeakRef(), 1, nullptr, nullptr, false)));
    EXPECT_EQ(Entries(), entries);

    // A point and a line: a numeric measure, complete at once.
    const ktItemWeakRef toLine = document.AddDistanceMeasure(a, line, 1, nullptr, nullptr, false);
    ASSERT_TRUE(Alive(toLine));
    ktResult numeric;
    std::dynamic_pointer_cast<ktDistanceMeasure>(toLine.lock())->GetCurrentResult(numeric);
    EXPECT_EQ(numeric.state, ktResult::kStateComplete);
    EXPECT_EQ(ResultText(numeric), L"2");
}

TEST_F(MainRoadScenario, AKnownValueIsCompleteAtOnceUnlessMarkedStale) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(3, 4);
    const ktItemWeakRef c = Point(6, 8);
    const ktValuePtr known(std::wstring(L"5"));
    const ktItemWeakRef fresh = document.AddDistanceMeasure(a, b, 0, &known, nullptr, false);
    const ktItemWeakRef stale = document.AddDistanceMeasure(b, c, 0, &known, nullptr, true);
    Redraw();
    auto* freshMeasure = dynamic_cast<ktDistanceMeasure*>(fresh.lock().get());
    auto* staleMeasure = dynamic_cast<ktDistanceMeasure*>(stale.lock().get());
    ASSERT_NE(freshMeasure, nullptr);
    ASSERT_NE(staleMeasure, nullptr);
    EXPECT_FALSE(freshMeasure->IsPending());
    ktResult result;
    freshMeasure->GetCurrentResult(result);
    EXPECT_EQ(result.state, ktResult::kStateComplete);
    EXPECT_EQ(ResultText(result), L"5");
    // The stale one was evaluated again by the update.
    EXPECT_TRUE(results_test_support::WaitForNoRunningEvaluations());
    EXPECT_FALSE(staleMeasure->IsPending());
    EXPECT_NE(staleMeasure->GetEvaluation().GetResult().index, -1);
}

// --- Polygons and their perimeter ----------------------------------------------------------

class MainRoadPerimeter : public MainRoadDocument {
protected:
    // The 3 by 4 rectangle as a polygon item, added as the polygon mode does.
    ktItemWeakRef Rectangle() {
        std::list<HBGObject> corners;
        for (const auto& [x, y] : {std::pair{0.0, 0.0}, {3.0, 0.0}, {3.0, 4.0}, {0.0, 4.0}})
            corners.push_back(document.GetEngineObject(Point(x, y)));
        ktDoc::CommandScope step(&document, wxS("Add Polygon"));
        const ktItemWeakRef polygon = document.AddPolygon(corners, {});
        step.SetDiscard(polygon.expired());
        return polygon;
    }
};

TEST_F(MainRoadPerimeter, APolygonNeedsThreeSidesOfPoints) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(3, 0);
    const ktItemWeakRef line = document.AddLineInfinite(s_line(HBReal(0.0), HBReal(1.0), HBReal(-2.0)), {});
    const std::size_t entries = Entries();
    // Two points and a line: the line is left out, and two points make no polygon.
    EXPECT_FALSE(Alive(document.AddPolygon(
        {document.GetEngineObject(a), document.GetEngineObject(line), document.GetEngineObject(b)}, {})));
    EXPECT_EQ(Entries(), entries);
    const ktItemWeakRef rectangle = Rectangle();
    ASSERT_TRUE(Alive(rectangle));
    EXPECT_EQ(document.GetEngineObject(rectangle)->type_code(), gtype::kCurvilinearPolygon);
    EXPECT_EQ(LastEntry(), wxS("Add Polygon"));
}

TEST_F(MainRoadPerimeter, ACurvilinearPolygonTakesTheSidesThatFit) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(3, 0);
    const ktItemWeakRef c = Point(3, 4);
    const ktItemWeakRef line = document.AddLineInfinite(s_line(HBReal(0.0), HBReal(1.0), HBReal(-2.0)), {});
    const ktItemWeakRef ab = Segment(a, b);
    using Edge = ktDoc::PolygonEdge;
    const std::vector<Edge> edges = {
        {a, b, {}, 0},
        {b, c, {}, 0},
        {c, line, {}, 0},  // a line is no point: left out
        {c, a, ab, 1},     // a segment is no curve approximation: left out
        {c, a, {}, 0},
        {c, a, {}, 7},  // no such kind
    };
    const ktItemWeakRef polygon = document.AddPolygon(edges, {});
    ASSERT_TRUE(Alive(polygon));
    EXPECT_EQ(LastEntry(), wxS("Add Polygon"));
    const ktResultOptions options;
    const ktPerimeterMeasure perimeter(document.MakeResultRecord(options), polygon, 1);
    EXPECT_NEAR(perimeter.GetNumericValue().GetValue(), 12.0, 1e-12);

    // Nothing fits: the polygon is made all the same.
    EXPECT_TRUE(Alive(document.AddPolygon(std::vector<Edge>{{a, ktItemWeakRef(), {}, 0}}, {})));
}

TEST_F(MainRoadPerimeter, APolygonsPerimeterIsOneMeasureInEitherMode) {
    const ktItemWeakRef rectangle = Rectangle();
    const ktItemWeakRef numeric = document.AddPerimeterMeasure(rectangle, 1, nullptr, nullptr, false);
    ASSERT_TRUE(Alive(numeric));
    EXPECT_EQ(LastEntry(), wxS("Add Polygon Perimeter Measure"));
    auto* measure = dynamic_cast<ktPerimeterMeasure*>(numeric.lock().get());
    ASSERT_NE(measure, nullptr);
    EXPECT_EQ(measure->GetKindName(), L"perimeter");
    EXPECT_EQ(measure->GetCategory(), 9);
    EXPECT_FALSE(measure->CanConvertToConstraint());
    ktResult result;
    measure->GetCurrentResult(result);
    EXPECT_EQ(result.state, ktResult::kStateComplete);
    EXPECT_EQ(ResultText(result), L"14");

    // The same request finds it; no second step.
    const std::size_t entries = Entries();
    EXPECT_TRUE(SameItem(document.AddPerimeterMeasure(rectangle, 0, nullptr, nullptr, false), numeric));
    EXPECT_EQ(Entries(), entries);
}

TEST_F(MainRoadPerimeter, TheSymbolicPerimeterIsEvaluatedInTheBackground) {
    const ktItemWeakRef rectangle = Rectangle();
    const ktItemWeakRef symbolic = document.AddPerimeterMeasure(rectangle, 0, nullptr, nullptr, false);
    auto measure = std::dynamic_pointer_cast<ktPerimeterMeasure>(symbolic.lock());
    ASSERT_NE(measure, nullptr);
    Redraw();
    results_test_support::WaitForEnd(measure->GetEvaluation());
    ASSERT_TRUE(results_test_support::WaitForNoRunningEvaluations());
    DeliverFinishedEvaluations();
    ktResult result;
    measure->GetCurrentResult(result);
    EXPECT_EQ(result.state, ktResult::kStateComplete);
    EXPECT_FALSE(ResultText(result).empty());
    EXPECT_DOUBLE_EQ(result.value.GetExpression(ktValueObject::kRadianForm).AsScalar().Value().GetValue(), 14.0);
    // Up to date: nothing more to do until the figure changes.
    EXPECT_FALSE(measure->UpdateSymbolicResult(*document.GetEngine()));

    // Its polygon gone, it keeps its last result and measures nothing new.
    document.GetItemRemover()->RemoveItem(rectangle, true);
    measure->SetPending();
    EXPECT_FALSE(measure->UpdateSymbolicResult(*document.GetEngine()));
    ktResult kept;
    measure->GetCurrentResult(kept);
    EXPECT_EQ(ResultText(kept), ResultText(result));
}

TEST_F(MainRoadPerimeter, NumericPerimetersByShape) {
    const ktItemWeakRef centre = Point(0, 0);
    const ktItemWeakRef onCircle = Point(1, 0);
    const ktItemWeakRef a = Point(5, 5);
    const ktItemWeakRef b = Point(8, 9);
    const ktItemWeakRef ab = Segment(a, b);
    const HBGObject circle = document.GetEngine()->AddCircle(document.GetEngineObject(centre),
                                                             document.GetEngineObject(onCircle), false);
    auto circleItem = std::make_shared<selection_test::TestObjectItem>(10, circle, L"circle");
    document.GetItemSet()->Insert(circleItem);
    bool accepted = false;
    const HBGObject ngon = document.GetEngine()->AddNgon(document.GetEngineObject(centre),
                                                         document.GetEngineObject(onCircle), SymScalar(6), accepted);
    ASSERT_TRUE(accepted);
    auto ngonItem = std::make_shared<selection_test::TestObjectItem>(10, ngon, L"ngon");
    document.GetItemSet()->Insert(ngonItem);

    const ktResultOptions options;
    const struct {
        ktItemWeakRef shape;
        double perimeter;
    } cases[] = {{circleItem, 6.283185307179586}, {ngonItem, 6.0}, {ab, 0.0}, {ktItemWeakRef(), 0.0}};
    for (const auto& shape : cases) {
        const ktPerimeterMeasure measure(document.MakeResultRecord(options), shape.shape, 1);
        EXPECT_NEAR(measure.GetNumericValue().GetValue(), shape.perimeter, 1e-12);
    }
    // A segment is no shape: no measure, no step.
    const std::size_t entries = Entries();
    EXPECT_FALSE(Alive(document.AddPerimeterMeasure(ab, 1, nullptr, nullptr, false)));
    EXPECT_EQ(Entries(), entries);
}

}  // namespace test_main_road
}  // namespace qb
