// The engine facade with plain points and distance edges: refusal of duplicates, trials,
// the order of objects, names, deletion with its spreading and purge, the handlers and
// the refresh of results.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/constraint/constraint_engine.h"
#include "engine/constraint/tests/plain_figure.h"
#include "engine/expr/algebra_exception.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/tests/recording_variable_provider.h"

namespace qb {
namespace test_constraint_engine {

using test::TestDistance;
using test::TestPoint;
using test::TestSegment;
using test::TestTangency;

// Every handler call, in order, as text.
struct CallLog {
    std::vector<std::wstring> calls;
    void Add(std::wstring call) { calls.push_back(std::move(call)); }
};

class LoggingVariableHandler final : public HBVariableChangeHandler {
  public:
    explicit LoggingVariableHandler(CallLog& log) : log_(log) {}
    void Changed(int32_t what) override { log_.Add(L"Changed " + std::to_wstring(what)); }

  private:
    CallLog& log_;
};

class LoggingTransformHandler final : public transform_event_handler {
  public:
    explicit LoggingTransformHandler(CallLog& log) : log_(log) {}
    void Transformed(const transform&) override { log_.Add(L"Transformed"); }

  private:
    CallLog& log_;
};

// Logs each notified object by name, and whether the name was still reserved then.
class LoggingNotificationHandler final : public HBGObjectNotificationHandler {
  public:
    LoggingNotificationHandler(CallLog& log, const constraint_engine& engine)
        : log_(log), engine_(engine) {}
    void Notified(const HBGObject& object) override {
        const HBName& name = object->name();
        const bool held = engine_.GeometryNames() && engine_.GeometryNames()->Holds(name);
        log_.Add(L"Notified " + name.GetText() + (held ? L" (held)" : L""));
    }

  private:
    CallLog& log_;
    const constraint_engine& engine_;
};

// A document engine with named points.
class EngineFixture : public ::testing::Test {
  protected:
    EngineFixture() { engine_.SetupNamespaces(); }

    HBGObject Point(double x, double y, bool name = true) {
        HBGObject point(new TestPoint(x, y));
        if (name) engine_.SetObjectName(point, engine_.GeometryNames()->NextName(2));
        EXPECT_TRUE(engine_.AddObject(point.get()));
        return point;
    }

    HBGObject Distance(const HBGObject& a, const HBGObject& b, double value,
                       bool* added = nullptr) {
        HBGObject e(new TestDistance(a.get(), b.get(), value));
        const bool accepted = engine_.AddObject(e.get());
        if (added != nullptr) *added = accepted;
        return e;
    }

    std::vector<gobject*> SetOrder() const {
        std::vector<gobject*> order;
        for (gobject* object : engine_.Objects().live()) order.push_back(object);
        return order;
    }

    constraint_engine engine_;
    CallLog log_;
};

TEST_F(EngineFixture, ANewEngineIsSolvedAndEvaluatesNothing) {
    constraint_engine bare;
    EXPECT_EQ(bare.Status(), kGraphSolved);
    EXPECT_TRUE(bare.CurrentPlan().empty());
    EXPECT_FALSE(bare.GraphChanged());
    EXPECT_EQ(bare.ResolveConstraints(false), kGraphSolved);
    EXPECT_TRUE(bare.CurrentPlan().empty());
    EXPECT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
}

TEST(EngineVersion, TheBannerShowsTheVersion) {
    EXPECT_NE(EngineVersionText().find(L"2.2.27"), std::wstring::npos);
}

TEST_F(EngineFixture, ASecondConstraintOfTheSameCategoryIsRefused) {
    const HBGObject a = Point(0, 0);
    const HBGObject b = Point(3, 0);
    bool added = false;
    Distance(a, b, 3, &added);
    EXPECT_TRUE(added);
    // Distance, incidence and tangency share one category: the second edge between the
    // same two objects is refused either way round, and its handle stays usable.
    const HBGObject again = Distance(b, a, 5, &added);
    EXPECT_FALSE(added);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->type_code(), gtype::kDistance);
    HBGObject tangency(new TestTangency(a.get(), b.get()));
    EXPECT_FALSE(engine_.CanAddEdge(tangency.get()));
    EXPECT_FALSE(engine_.AddObject(tangency.get()));
    EXPECT_FALSE(engine_.AddObject(nullptr));
    int32_t joining = 0;
    for (gobject* object : engine_.Objects().live()) joining += object->ce_type() == 25 ? 1 : 0;
    EXPECT_EQ(joining, 1);
    EXPECT_EQ(engine_.FindEdgeOfCategory(b.get(), a.get(), 25),
              engine_.FindEdgeOfCategory(a.get(), b.get(), 25));
}

TEST_F(EngineFixture, TrialsSnapshotTheSetAndRestorePlanAndStatus) {
    const HBGObject a = Point(0, 0);
    const HBGObject b = Point(2, 0);
    Distance(a, b, 2);
    ASSERT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    const int32_t planSteps = engine_.CurrentPlan().count();
    const int32_t objects = engine_.Objects().count();
    const int32_t edgesOfA = a->incident_edges()->count();

    EXPECT_FALSE(engine_.EndTrial());
    EXPECT_TRUE(engine_.BeginTrial());
    EXPECT_FALSE(engine_.BeginTrial());  // the first snapshot stays
    EXPECT_TRUE(engine_.CurrentPlan().empty());
    const HBGObject c = Point(5, 5, false);
    const HBGObject trialEdge = Distance(a, c, 7);
    EXPECT_EQ(engine_.Objects().count(), objects + 2);
    EXPECT_TRUE(engine_.EndTrial());
    EXPECT_FALSE(engine_.EndTrial());

    EXPECT_EQ(engine_.Objects().count(), objects);
    EXPECT_FALSE(engine_.Objects().contains(c.get()));
    EXPECT_EQ(engine_.IndexOfObject(trialEdge), -1);
    EXPECT_EQ(engine_.CurrentPlan().count(), planSteps);
    EXPECT_EQ(engine_.Status(), kGraphSolved);
    // Still referenced by the added objects until ClearAll.
    EXPECT_TRUE(engine_.AddedObjects().contains(c.get()));
    // The trial's edge no longer hangs on A.
    EXPECT_EQ(a->incident_edges()->count(), edgesOfA);
    engine_.ClearAll();
    EXPECT_FALSE(engine_.AddedObjects().contains(c.get()));
    EXPECT_TRUE(engine_.Objects().empty());
}

TEST_F(EngineFixture, ResolvingDuringATrialSolvesTheTrialThenTheRestoredGraph) {
    const HBGObject a = Point(0, 0);
    const HBGObject b = Point(2, 0);
    Distance(a, b, 2);
    ASSERT_TRUE(engine_.BeginTrial());
    EXPECT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    EXPECT_FALSE(engine_.IsTrialOpen());
    EXPECT_FALSE(engine_.TrialFailed());
    EXPECT_EQ(engine_.CurrentPlan().count(), 2);  // one step per point; edges have none
}

TEST_F(EngineFixture, IndexAndSwapFollowTheLiveObjects) {
    // Set order (newest first): d, c, b, a.
    const HBGObject a = Point(0, 0);
    const HBGObject b = Point(1, 0);
    const HBGObject c = Point(2, 0);
    const HBGObject d = Point(3, 0);
    EXPECT_EQ(engine_.IndexOfObject(d), 0);
    EXPECT_EQ(engine_.IndexOfObject(a), 3);
    EXPECT_EQ(engine_.IndexOfObject(HBGObject(new TestPoint(9, 9))), -1);

    // The third of four to position 0: third, second, first, fourth.
    engine_.SwapObjectToPosition(b, 0);
    EXPECT_EQ(SetOrder(), (std::vector<gobject*>{b.get(), c.get(), d.get(), a.get()}));
    engine_.SwapObjectToPosition(b, 0);  // same position: nothing
    EXPECT_EQ(engine_.IndexOfObject(b), 0);

    // Positions read from a damaged file are ignored.
    for (int32_t position : {-1, 4, 1000}) engine_.SwapObjectToPosition(c, position);
    EXPECT_EQ(SetOrder(), (std::vector<gobject*>{b.get(), c.get(), d.get(), a.get()}));

    // Removed objects are not counted.
    engine_.MarkForDeletion(c.get());
    EXPECT_EQ(engine_.IndexOfObject(c), -1);
    EXPECT_EQ(engine_.IndexOfObject(d), 1);
    engine_.SwapObjectToPosition(a, 1);
    EXPECT_EQ(engine_.IndexOfObject(a), 1);
    EXPECT_EQ(engine_.IndexOfObject(d), 2);
}

// A move keeps the order of the objects it passes, where a swap exchanges two: what puts
// an object taken out and made again back where it stood.
TEST_F(EngineFixture, AMoveShiftsTheObjectsBetweenByOne) {
    // Set order (newest first): e, d, c, b, a.
    const HBGObject a = Point(0, 0);
    const HBGObject b = Point(1, 0);
    const HBGObject c = Point(2, 0);
    const HBGObject d = Point(3, 0);
    const HBGObject e = Point(4, 0);
    engine_.MoveObjectToPosition(e, 3);
    EXPECT_EQ(SetOrder(), (std::vector<gobject*>{d.get(), c.get(), b.get(), e.get(), a.get()}));
    engine_.MoveObjectToPosition(a, 1);
    EXPECT_EQ(SetOrder(), (std::vector<gobject*>{d.get(), a.get(), c.get(), b.get(), e.get()}));
    // Beyond the live objects: the last place; removed objects are not counted.
    engine_.MarkForDeletion(b.get());
    engine_.MoveObjectToPosition(d, 1000);
    EXPECT_EQ(engine_.IndexOfObject(d), 3);
    EXPECT_EQ(engine_.IndexOfObject(e), 2);
    engine_.MoveObjectToPosition(d, -1);  // ignored
    EXPECT_EQ(engine_.IndexOfObject(d), 3);
}

TEST_F(EngineFixture, ThePlanningsTemporaryObjectsTakeNoPosition) {
    // Set order (newest first): helper, c, b, a. The helper is the planning's, made after a
    // file is read: counted, it would move every position a file stores by one.
    const HBGObject a = Point(0, 0);
    const HBGObject b = Point(1, 0);
    const HBGObject c = Point(2, 0);
    HBGObject helper(new TestDistance(a.get(), b.get(), 1));
    helper->set_temporary(true);
    engine_.AddObject(helper.get());
    ASSERT_TRUE(engine_.Objects().contains(helper.get()));
    EXPECT_EQ(engine_.IndexOfObject(helper), -1);
    EXPECT_EQ(engine_.IndexOfObject(c), 0);
    EXPECT_EQ(engine_.IndexOfObject(a), 2);
    // Positions as read from a file place the objects among the lasting ones.
    engine_.SwapObjectToPosition(a, 0);
    EXPECT_EQ(engine_.IndexOfObject(a), 0);
    EXPECT_EQ(engine_.IndexOfObject(c), 2);
    EXPECT_EQ(SetOrder(), (std::vector<gobject*>{helper.get(), a.get(), b.get(), c.get()}));
}

TEST_F(EngineFixture, SwappingEveryObjectToItsRecordedPositionRestoresTheOrder) {
    std::vector<HBGObject> points;
    for (int i = 0; i < 12; ++i) points.push_back(Point(i, 0, false));
    std::vector<int32_t> recorded;
    for (const HBGObject& p : points) recorded.push_back(engine_.IndexOfObject(p));
    const std::vector<gobject*> saved = SetOrder();
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        // Scramble, then restore in a random order, as a reader does after loading.
        for (int k = 0; k < 30; ++k) {
            engine_.SwapObjectToPosition(points[random() % points.size()],
                                         static_cast<int32_t>(random() % points.size()));
        }
        std::vector<size_t> order(points.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::shuffle(order.begin(), order.end(), random);
        for (size_t i : order) engine_.SwapObjectToPosition(points[i], recorded[i]);
        ASSERT_EQ(SetOrder(), saved) << "round " << round;
    }
}

TEST_F(EngineFixture, RecordedPositionsFollowSwapsRemovalsAndAdditions) {
    // Every answer of IndexOfObject (kept between calls) against a fresh walk of the set.
    std::vector<HBGObject> points;
    for (int i = 0; i < 10; ++i) points.push_back(Point(i, 0, false));
    const auto expectWalkPositions = [&](const std::string& when) {
        const std::vector<gobject*> order = SetOrder();
        for (const HBGObject& point : points) {
            const auto found = std::find(order.begin(), order.end(), point.get());
            const int32_t walked = found == order.end() ? -1 : static_cast<int32_t>(found - order.begin());
            ASSERT_EQ(engine_.IndexOfObject(point), walked) << when;
        }
    };
    std::mt19937 random(11);
    for (int round = 0; round < 40; ++round) {
        const std::string when = "round " + std::to_string(round);
        switch (round % 4) {
            case 0:
            case 1:
                engine_.SwapObjectToPosition(points[random() % points.size()],
                                             static_cast<int32_t>(random() % (points.size() + 2)));
                break;
            case 2:
                // A removed object leaves the positions; the later ones move up.
                engine_.MarkForDeletion(points[random() % points.size()].get());
                break;
            default:
                points.push_back(Point(round, 1, false));
                break;
        }
        expectWalkPositions(when);
    }
}

TEST_F(EngineFixture, TheKeptLiveListFollowsAdditionsAtTheHead) {
    // Objects added while the kept list stands are taken into it without a walk; several
    // additions between two reads, removals, swaps, positions asked and a cleared set in
    // between, each read against a fresh walk of the set.
    std::vector<HBGObject> points;
    std::mt19937 random(17);
    for (int step = 0; step < 400; ++step) {
        const std::string when = "step " + std::to_string(step);
        switch (random() % 9) {
            case 0:
                if (!points.empty()) engine_.MarkForDeletion(points[random() % points.size()].get());
                break;
            case 1:
                if (!points.empty())
                    engine_.SwapObjectToPosition(points[random() % points.size()],
                                                 static_cast<int32_t>(random() % (points.size() + 1)));
                break;
            case 2:
                if (!points.empty()) engine_.IndexOfObject(points[random() % points.size()]);
                break;
            case 3:
                if (random() % 8 == 0) {
                    engine_.ClearAll();
                    points.clear();
                }
                break;
            case 4:
            case 5:
                ASSERT_EQ(engine_.StableLiveObjects(), SetOrder()) << when;
                break;
            default:
                points.push_back(Point(step, 0, false));
                break;
        }
    }
    ASSERT_EQ(engine_.StableLiveObjects(), SetOrder());
}

// Points in a row entered in the engine, with a temporary distance between the first two
// after them when asked (the planning's stand-ins are such objects).
struct EngineOfPoints {
    constraint_engine engine;
    std::vector<HBGObject> points;
    HBGObject helper;
    EngineOfPoints(int count, bool withTemporary) {
        for (int i = 0; i < count; ++i) {
            points.emplace_back(new TestPoint(i, 0));
            engine.AddObject(points.back().get());
        }
        helper = HBGObject(new TestDistance(points[0].get(), points[1].get(), 1));
        if (withTemporary) {
            helper->set_temporary(true);
            engine.AddObject(helper.get());
        }
    }
};

TEST(EngineLiveObjects, TheKeptLiveListFollowsSwaps) {
    // The positions and the kept list of live objects come from one walk, and a swap
    // changes both; a temporary object is in the list but takes no position.
    for (const bool withTemporary : {false, true}) {
        EngineOfPoints figure(8, withTemporary);
        constraint_engine& engine = figure.engine;
        const std::vector<HBGObject>& points = figure.points;
        std::mt19937 random(5);
        for (int k = 0; k < 30; ++k) {
            engine.SwapObjectToPosition(points[random() % points.size()],
                                        static_cast<int32_t>(random() % points.size()));
            std::vector<gobject*> walked;
            for (gobject* object : engine.Objects().live()) walked.push_back(object);
            ASSERT_EQ(engine.StableLiveObjects(), walked) << "temporary " << withTemporary << ", swap " << k;
        }
    }
}

TEST(EngineLiveObjects, ObjectsStandAtOnlyWhenTheMovesWouldChangeNothing) {
    // Checked against the moves themselves: whenever the answer is yes, putting each object
    // at its position leaves the set as it was. Every object where it stands (a figure read
    // back) answers yes, with or without a temporary object, which takes no position.
    for (const bool withTemporary : {false, true}) {
        EngineOfPoints figure(6, withTemporary);
        constraint_engine& engine = figure.engine;
        const std::vector<HBGObject>& points = figure.points;
        std::vector<std::pair<int32_t, const gobject*>> standing;
        for (const HBGObject& point : points) standing.emplace_back(engine.IndexOfObject(point), point.get());
        std::sort(standing.begin(), standing.end());
        EXPECT_TRUE(engine.ObjectsStandAt(standing)) << "temporary " << withTemporary;
        EXPECT_TRUE(engine.ObjectsStandAt({}));

        std::mt19937 random(withTemporary ? 3 : 4);
        int yes = 0;
        int no = 0;
        for (int k = 0; k < 400; ++k) {
            // Mostly where they stand; sometimes elsewhere, beyond the objects or twice.
            std::vector<std::pair<int32_t, size_t>> moves;
            for (size_t i = random() % 4; i > 0; --i) {
                const size_t which = random() % points.size();
                const int32_t position = random() % 3 == 0 ? static_cast<int32_t>(random() % (points.size() + 1))
                                                           : engine.IndexOfObject(points[which]);
                moves.emplace_back(position, which);
            }
            std::stable_sort(moves.begin(), moves.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            std::vector<std::pair<int32_t, const gobject*>> placements;
            for (const auto& [position, which] : moves) placements.emplace_back(position, points[which].get());
            const std::vector<gobject*> before = engine.StableLiveObjects();
            const bool stands = engine.ObjectsStandAt(placements);
            for (const auto& [position, which] : moves) engine.SwapObjectToPosition(points[which], position);
            if (!stands) {
                ++no;
                continue;
            }
            ++yes;
            ASSERT_EQ(engine.StableLiveObjects(), before) << "temporary " << withTemporary << ", case " << k;
        }
        EXPECT_GT(yes, 0);
        EXPECT_GT(no, 0);
    }
}

TEST(NameLookup, TheFirstObjectUnderANameKeepsIt) {
    gobjectLookupMap lookup;
    HBGObject first(new TestPoint(0, 0));
    HBGObject second(new TestPoint(1, 0));
    first->set_name(HBName(L"A"));
    second->set_name(HBName(L"A"));
    EXPECT_TRUE(lookup.Insert(first));
    EXPECT_FALSE(lookup.Insert(second));
    EXPECT_FALSE(lookup.Insert(HBGObject()));
    EXPECT_EQ(lookup.Find(L"A"), first);
    EXPECT_FALSE(lookup.Find(L"B"));
    lookup.EraseObject(second.get());  // holds nothing: unchanged
    EXPECT_EQ(lookup.Size(), 1);
    lookup.EraseObject(first.get());
    EXPECT_EQ(lookup.Size(), 0);
}

// A claim makes the entry a name's object is then put in: a held name is refused, an
// entry not yet filled reads as absent and may be claimed again, and Forget drops it.
TEST(NameLookup, AClaimedEntryIsFilledOrForgottenAndAHeldNameIsRefused) {
    gobjectLookupMap lookup;
    HBGObject held(new TestPoint(0, 0));
    held->set_name(HBName(L"A"));
    ASSERT_TRUE(lookup.Insert(held));
    EXPECT_EQ(lookup.Claim(L"A"), nullptr);
    EXPECT_EQ(lookup.Find(L"A"), held);

    HBGObject* entry = lookup.Claim(L"B");
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(lookup.Find(L"B"));
    EXPECT_EQ(lookup.Claim(L"B"), entry);
    HBGObject named(new TestPoint(1, 0));
    named->set_name(HBName(L"B"));
    *entry = named;
    EXPECT_EQ(lookup.Find(L"B"), named);
    EXPECT_EQ(lookup.Claim(L"B"), nullptr);

    ASSERT_NE(lookup.Claim(L"C"), nullptr);
    lookup.Forget(L"C");
    EXPECT_EQ(lookup.Size(), 2);
    HBGObject later(new TestPoint(2, 0));
    later->set_name(HBName(L"C"));
    EXPECT_TRUE(lookup.Insert(later));
}

TEST_F(EngineFixture, NamesGivenByHandAreReservedAndKeptUnique) {
    const HBGObject first = Point(0, 0, false);
    const HBGObject second = Point(1, 0, false);
    // As a file reader names its points.
    EXPECT_TRUE(engine_.SetObjectName(first, HBName(L"A")));
    EXPECT_EQ(engine_.GeometryNames()->NextName(2).GetText(), L"B");
    // The text is taken: refused, and the first object keeps it.
    EXPECT_FALSE(engine_.SetObjectName(second, HBName(L"A")));
    EXPECT_TRUE(second->name().GetText().empty());
    EXPECT_EQ(engine_.FindObjectByName(L"A"), first);
    EXPECT_TRUE(engine_.SetObjectName(first, HBName(L"A")));  // the same name again
    // Renaming gives the former name back.
    EXPECT_TRUE(engine_.SetObjectName(first, HBName(L"P")));
    EXPECT_FALSE(engine_.FindObjectByName(L"A"));
    EXPECT_TRUE(engine_.SetObjectName(second, HBName(L"A")));
    // A line named by hand "L0": the line series skips it.
    HBGObject line(new test::TestLine(0, 0));
    EXPECT_TRUE(engine_.SetObjectName(line, HBName(L"L0")));
    EXPECT_EQ(engine_.GeometryNames()->NextName(3).GetText(), L"L1");
    EXPECT_EQ(constraint_engine::GeometrySeriesOf(gtype::kLine), 3);
    EXPECT_EQ(constraint_engine::GeometrySeriesOf(gtype::kDistance), 0);
}

TEST_F(EngineFixture, DeletingASegmentTakesTheEndsNothingElseUses) {
    const HBGObject a = Point(0, 0);  // A
    const HBGObject b = Point(4, 0);  // B
    const HBGObject c = Point(4, 3);  // C
    HBGObject ab(new TestSegment(a.get(), b.get()));
    engine_.SetObjectName(ab, HBName(L"L0"));
    engine_.AddObject(ab.get());
    HBGObject bc(new TestSegment(b.get(), c.get()));
    engine_.SetObjectName(bc, HBName(L"L1"));
    engine_.AddObject(bc.get());
    const int32_t before = engine_.Objects().count();  // 3 points, 2 segments, 4 end edges
    ASSERT_EQ(before, 9);

    EXPECT_EQ(engine_.MarkForDeletion(ab.get()), 0);
    EXPECT_TRUE(engine_.GraphChanged());
    // AB and its two end edges go; A rests on nothing else and goes with it; B stays
    // (BC still uses it), and so does C.
    EXPECT_TRUE(ab->is_removed());
    EXPECT_TRUE(a->is_removed());
    EXPECT_FALSE(b->is_removed());
    EXPECT_FALSE(c->is_removed());
    EXPECT_FALSE(bc->is_removed());
    int32_t removed = 0;
    for (gobject* object : engine_.Objects()) removed += object->is_removed() ? 1 : 0;
    EXPECT_EQ(removed, 4);

    LoggingNotificationHandler handler(log_, engine_);
    engine_.PurgeMarkedObjects(&handler);
    // Every removed object is told, in set order, while its name is still held.
    EXPECT_EQ(log_.calls, (std::vector<std::wstring>{L"Notified ", L"Notified ",
                                                     L"Notified L0 (held)", L"Notified A (held)"}));
    EXPECT_EQ(engine_.Objects().count(), 5);
    EXPECT_EQ(b->incident_edges()->count(), 1);
    for (gobject* object : engine_.Objects()) EXPECT_EQ(object->status(), gstatus::kCommitted);
    // The names came back: "A" names nothing and is free again (the point series reuses
    // it after a restart; only the last name handed out rewinds the series at once).
    EXPECT_FALSE(engine_.FindObjectByName(L"A"));
    EXPECT_FALSE(engine_.GeometryNames()->Holds(HBName(L"A")));
    EXPECT_TRUE(engine_.GeometryNames()->Holds(HBName(L"B")));
    engine_.GeometryNames()->Reset();
    EXPECT_EQ(engine_.GeometryNames()->NextName(2).GetText(), L"A");
}

class LoggingCreationHandler final : public HBObjectCreationHandler {
  public:
    explicit LoggingCreationHandler(CallLog& log) : log_(log) {}
    void Notified(const HBGObject& object) override {
        log_.Add(L"Notified " + object->name().GetText());
    }
    void Created(const HBGObject& parent, const HBGObject& child) override {
        log_.Add(L"Created " + parent->name().GetText() + L" " + child->name().GetText());
    }

  private:
    CallLog& log_;
};

TEST_F(EngineFixture, DeletingTheSelectionTellsTheCreationHandler) {
    engine_.SetObjectCreationHandler(std::make_unique<LoggingCreationHandler>(log_));
    const HBGObject a = Point(0, 0);
    const HBGObject b = Point(1, 0);
    const HBGObject c = Point(2, 0);
    engine_.MarkForRemoval(c);
    engine_.MarkForRemoval(a);
    engine_.DeleteMarkedObjects();
    EXPECT_EQ(log_.calls, (std::vector<std::wstring>{L"Notified C", L"Notified A"}));
    engine_.DeleteObject(b.get());
    EXPECT_EQ(log_.calls.back(), L"Notified B");
    EXPECT_TRUE(engine_.Objects().empty());
}

TEST_F(EngineFixture, AListPurgedThroughTheEngineGivesItsNamesBack) {
    // The graph's own lists reach the engine through its services when they purge.
    gob_list list;
    HBGObject named(new TestPoint(0, 0));
    engine_.SetObjectName(named, engine_.GeometryNames()->NextName(2));
    list.append(named.get());
    named->set_status(gstatus::kRemoved);
    EXPECT_TRUE(engine_.HasDeletionHandler());
    EXPECT_TRUE(engine_.GeometryNames()->Holds(HBName(L"A")));
    EXPECT_TRUE(list.purge_removed(&engine_));
    EXPECT_FALSE(engine_.GeometryNames()->Holds(HBName(L"A")));
    EXPECT_EQ(engine_.GeometryNames()->NextName(2).GetText(), L"A");
    EXPECT_FALSE(constraint_engine().HasDeletionHandler());
}

TEST_F(EngineFixture, ServicesOfLaterOperationsSayTheyAreNotBuilt) {
    const HBGObject a = Point(0, 0);
    EXPECT_EQ(engine_.FindImage(a.get(), a.get()), nullptr);
    // Not an n-gon: nothing to add.
    const int32_t objects = engine_.Objects().count();
    engine_.AddNgonSide(a.get());
    engine_.AddNgonPoints(a.get(), 1, 3);
    EXPECT_EQ(engine_.Objects().count(), objects);
    HBGObject out;
    // A value without variables gets no expression vertex.
    EXPECT_FALSE(engine_.DependOnExpression(SymScalar(1), out));
    EXPECT_FALSE(out);
}

TEST_F(EngineFixture, DeletingTheSelectionWithoutAHandlerIsSafe) {
    const HBGObject a = Point(0, 0);
    const HBGObject b = Point(1, 0);
    Distance(a, b, 1);
    EXPECT_FALSE(engine_.MarkRemovalsForDeletion());
    engine_.MarkForRemoval(b);
    EXPECT_TRUE(b->is_marked_for_deletion());
    EXPECT_TRUE(engine_.MarkRemovalsForDeletion());
    engine_.PurgeMarkedObjects(nullptr);  // no handler: skipped
    EXPECT_EQ(engine_.Objects().count(), 1);
    EXPECT_EQ(a->incident_edges()->count(), 0);
    EXPECT_TRUE(engine_.SymbolicResetPending());
    // Clearing the marks closes a trial and clears every selection.
    engine_.MarkForRemoval(a);
    ASSERT_TRUE(engine_.BeginTrial());
    engine_.ClearRemovalMarks();
    EXPECT_FALSE(engine_.IsTrialOpen());
    EXPECT_FALSE(a->is_marked_for_deletion());
}

TEST_F(EngineFixture, RecomputeTellsTheHandlerWhatWasRefreshed) {
    engine_.SetVariableChangeHandler(std::make_unique<LoggingVariableHandler>(log_));
    engine_.Recompute(false);  // values changed since construction: a value refresh
    engine_.Recompute(false);  // nothing changed
    engine_.Recompute(true);   // forced: a full reset
    engine_.SetSymbolicResetPending();
    engine_.Recompute(false);
    engine_.SetValuesChanged();
    engine_.Recompute(false);
    EXPECT_EQ(log_.calls,
              (std::vector<std::wstring>{L"Changed 1", L"Changed 2", L"Changed 2", L"Changed 1"}));
    EXPECT_FALSE(engine_.SymbolicResetPending());
    EXPECT_FALSE(engine_.ValuesChanged());
}

// Calls back into the engine from the handler, as a document might.
class ReenteringHandler final : public HBVariableChangeHandler {
  public:
    ReenteringHandler(constraint_engine& engine, std::vector<graph_result>& answers)
        : engine_(engine), answers_(answers) {}
    void Changed(int32_t) override { answers_.push_back(engine_.ResolveConstraints(false)); }

  private:
    constraint_engine& engine_;
    std::vector<graph_result>& answers_;
};

TEST_F(EngineFixture, AResolveFromInsideAResolveAnswersAtOnce) {
    std::vector<graph_result> answers;
    engine_.SetVariableChangeHandler(std::make_unique<ReenteringHandler>(engine_, answers));
    const HBGObject a = Point(0, 0);
    EXPECT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    EXPECT_EQ(answers, (std::vector<graph_result>{kGraphSolved}));
    EXPECT_EQ(engine_.CurrentPlan().count(), 1);
}

class CountingHandler final : public HBVariableChangeHandler {
  public:
    explicit CountingHandler(int& deleted) : deleted_(deleted) {}
    ~CountingHandler() override { ++deleted_; }
    void Changed(int32_t) override {}

  private:
    int& deleted_;
};

TEST(EngineLifetime, DeletingThroughTheServicesInterfaceTearsDown) {
    int deleted = 0;
    HBGObject a(new TestPoint(0, 0));
    HBGObject b(new TestPoint(1, 0));
    HBGObject e(new TestDistance(a.get(), b.get(), 1));
    {
        std::unique_ptr<GraphEngineServices> services = std::make_unique<constraint_engine>();
        auto& engine = static_cast<constraint_engine&>(*services);
        engine.SetupNamespaces();
        engine.SetVariableChangeHandler(std::make_unique<CountingHandler>(deleted));
        engine.AddObject(a.get());
        engine.AddObject(b.get());
        engine.AddObject(e.get());
        EXPECT_EQ(a->incident_edges()->count(), 1);
        engine.Teardown();  // idempotent with the destructor's
        EXPECT_EQ(deleted, 1);
        EXPECT_EQ(a->incident_edges()->count(), 0);
        EXPECT_FALSE(engine.HasDocumentPart());
    }
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(a->ref_count(), 1);
}

TEST_F(EngineFixture, KindNamesSkipTheDocumentsVariables) {
    HBName name;
    ASSERT_TRUE(engine_.NextName(name, 0, true));
    EXPECT_EQ(name.GetText(), L"a");
    engine_.VariableMap()->Insert(SymScalar(std::wstring(L"a"), HBReal(1.0)));
    ASSERT_TRUE(engine_.NextName(name, 0, true));
    EXPECT_EQ(name.GetText(), L"b");
    ASSERT_TRUE(engine_.NextName(name, 1, true));
    EXPECT_EQ(name.GetText(), L"\u03B8");
    std::vector<HBName> group;
    ASSERT_TRUE(engine_.NextNameGroup(4, group));
    EXPECT_EQ(group[1].GetText(), L"y[0]");
    // The symbol generator's names are held by the kind spaces too.
    EXPECT_EQ(engine_.SymbolGenerator()->Next().GetText(), L"z[0]");
    EXPECT_TRUE(engine_.KindNameSpaces()->Contains(HBName(L"z", L"0")));
    // An engine without the document-facing part has no names.
    constraint_engine bare;
    HBName untouched(L"keep");
    EXPECT_FALSE(bare.NextName(untouched, 0, true));
    EXPECT_EQ(untouched.GetText(), L"keep");
}

TEST_F(EngineFixture, ExpressionsShareTheEnginesVariables) {
    SymScalar first(std::wstring(L"s"), HBReal(2.0));
    SymScalar second(std::wstring(L"s"), HBReal(5.0));
    SymScalar sum = first + SymScalar(1);
    SymScalar other = second * SymScalar(3);
    ConsolidateVariablesAndFunctions(engine_, sum);
    ConsolidateVariablesAndFunctions(engine_, other);
    SymScalar held;
    ASSERT_TRUE(engine_.VariableMap()->Find(L"s", held));
    EXPECT_EQ(engine_.VariableMap()->Size(), 1);
    constraint_engine bare;
    EXPECT_THROW(ConsolidateVariablesAndFunctions(bare, sum), std::logic_error);
}

TEST_F(EngineFixture, SolvingStartsTheProvidersVariablesAfresh) {
    // The engine makes its own provider with its name spaces; a test double replaces it.
    EXPECT_NO_THROW(engine_.VariableProvider());
    auto owned = std::make_unique<test_doubles::RecordingVariableProvider>();
    test_doubles::RecordingVariableProvider& provider = *owned;
    engine_.SetVariableProvider(std::move(owned));
    EXPECT_EQ(&engine_.SymbolicSolver().Variables(), &provider);
    provider.NewXVariable(HBReal(2.0));
    ASSERT_TRUE(provider.Created());
    Point(0, 0);
    EXPECT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    EXPECT_FALSE(provider.Created());
    // The expression simplified, with its intermediate variables evaluated.
    const SymScalar x(std::wstring(L"x"), HBReal(3.0));
    const SymScalar named = provider.MakeIntermediateD(x * x, 0);
    const SymScalar evaluated = engine_.EvaluateIntermediates(SymScalar(1) + named);
    EXPECT_EQ(evaluated.ToText(), L"(1+d[0])");
    EXPECT_EQ(evaluated.Value().GetValue(), 10.0);
}

}  // namespace test_constraint_engine
}  // namespace qb
