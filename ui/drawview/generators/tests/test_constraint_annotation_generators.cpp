// The constraint, annotation and polygon generators against a real document with the real
// engine: which selections each command accepts, that an accepted one adds its items in one
// undo entry named by the command and a refused one leaves figure and history alone, which
// generators open their new item for editing, and that the fresh names a new value takes
// are used up only by a constraint the document keeps.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/event.h>

#include "doc/file/doc_file_io.h"
#include "doc/items/values/angle_annotation.h"
#include "doc/items/arc.h"
#include "doc/items/attached_item.h"
#include "doc/items/curves/cartesian_function.h"
#include "doc/items/congruence.h"
#include "doc/items/values/direction.h"
#include "doc/items/values/distance.h"
#include "doc/items/parallel.h"
#include "doc/items/point.h"
#include "doc/items/values/point_proportional.h"
#include "doc/items/polygon.h"
#include "doc/items/values/vector_coefficient.h"
#include "doc/model/doc.h"
#include "doc/model/item_set.h"
#include "doc/model/results/tests/results_test_support.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/numeric/math_constants.h"
#include "ui/drawview/command_rules.h"
#include "ui/drawview/draw_view_mode.h"
#include "ui/drawview/generators/annotation_generators.h"
#include "ui/drawview/generators/attached_item_list_visitor.h"
#include "ui/drawview/generators/construction_generators.h"
#include "ui/drawview/generators/tangency_generators.h"

namespace qb {
namespace test_constraint_annotation_generators {

// A view that edits in place as the editing modes will, recording each edit it is asked
// to start.
class EditingView : public ktDrawView {
public:
    // Answering true makes the view offer a new item to BeginEditNewItem; the plain ktDrawView
    // used further down leaves its item as made.
    bool HasInPlaceEditing() const override { return true; }
    bool BeginEditNewItem(const ktItemWeakRef& item, const wxKeyEvent* key, bool overSelect) override {
        // The key event is reduced to whether there was one, so the record holds no pointer that
        // could outlive the call.
        edits.push_back({item, key != nullptr, overSelect});
        return true;
    }
    struct Edit {
        // A weak reference, so a recorded edit does not keep a deleted item alive; the cases lock
        // it before they compare.
        ktItemWeakRef item;
        bool withKey;
        bool overSelect;
    };
    std::vector<Edit> edits;
};

// One document with its view, and the figure elements the cases select.
template <class View>
class FigureOf {
public:
    FigureOf() {
        document.SetDocIO(std::make_shared<ktDocFileIO>());
        // The view holds the address of the document member, so the destructor has to detach it
        // again.
        view.SetDocument(&document);
        // The history starts with the state before the first step: stored here, so that
        // only the steps of the figure and of the command count.
        const ktDoc::CommandScope start(&document, wxS("Start"));
    }
    ~FigureOf() {
        // The order matters here: running evaluations end first, then the events still queued are
        // delivered while document and view both exist, and only then is the view detached.
        results_test_support::WaitForNoRunningEvaluations();
        while (wxAppConsole::GetInstance()->HasPendingEvents()) wxAppConsole::GetInstance()->ProcessPendingEvents();
        view.SetDocument(nullptr);
    }
    // A copied figure would have a view that still points at the document of the first one.
    FigureOf(const FigureOf&) = delete;
    FigureOf& operator=(const FigureOf&) = delete;

    ktItemWeakRef Point(double x, double y) { return document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0)); }
    // The segment is built on two points of its own, so one call adds more than one item to the
    // document and more than one step to its history.
    ktItemWeakRef Segment(double x0, double y0, double x1, double y1) {
        return document.AddLineSegment(Point(x0, y0), Point(x1, y1));
    }
    // The coefficients stand for ax + by + c = 0: (0, 1, 0) is the line y = 0, and (1, -1, 1) is y
    // = x + 1.
    ktItemWeakRef Line(double a, double b, double c) {
        return document.AddLineInfinite(s_line(HBReal(a), HBReal(b), HBReal(c)), {});
    }
    // The second point lies r to the right of the centre and so fixes the radius: Circle(0, 0, 2)
    // passes through (2, 0).
    ktItemWeakRef Circle(double x, double y, double r) { return document.AddCircle(Point(x, y), Point(x + r, y)); }
    // The vector runs from (1, 1) to (3, 2), which makes its components 2 and 1.
    ktItemWeakRef Vector() { return document.AddVector(Point(1, 1), Point(3, 2)); }
    ktItemWeakRef Arc() {
        ktItemWeakRef first;
        ktItemWeakRef second;
        // The circle that carries the arc stays in the document beside it. The two references
        // filled in by the call are dropped, since the callers need the arc alone.
        const ktItemWeakRef arc = document.AddArc(Circle(0, 0, 2), HBReal(0.0), HBReal(kPi / 2.0), first, second);
        ExpectSolvedAndClosed();
        return arc;
    }
    // A consistent figure leaves no conflict for the view, and the action's step is closed.
    void ExpectSolvedAndClosed() {
        EXPECT_FALSE(document.TakeFailureReport());
        // A depth above zero would mean that a command scope is still open, and the entry counts
        // compared later would then not be final.
        EXPECT_EQ(document.GetCommandDepth(), 0);
    }
    void Select(const ktItemWeakList& items) {
        // Clearing first makes the selection exactly the given items, whatever the case had
        // selected before.
        document.DeselectAll();
        document.SelectItems(items, true, true);
        // Marked after the items have changed, so that the classification the commands read is
        // worked out from the new selection and not from the previous one.
        document.MarkSelectionOutOfDate();
    }
    std::size_t Entries() { return document.GetCommandProcessor()->GetCount(); }
    // Needs a history with at least one entry, because back() on an empty list is undefined. The
    // step stored by the constructor provides it.
    wxString LastEntry() { return document.GetCommandProcessor()->GetNames().back(); }
    std::size_t Items() { return document.GetItemSet()->Size(); }
    template <typename Kind>
    std::vector<std::shared_ptr<Kind>> All() {
        std::vector<std::shared_ptr<Kind>> found;
        // The matches come back in draw order, and a class derived from Kind counts as well. Cases
        // that index the result depend on that order, for example to find the slope constraint
        // before the direction constraint made after it.
        for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items())
            if (auto kind = std::dynamic_pointer_cast<Kind>(item)) found.push_back(kind);
        return found;
    }
    // The name the engine hands out next for the kind.
    std::wstring NextName(int kind) {
        HBName name;
        // Asking does not use the name up. Two calls with nothing added in between give the same
        // text, which is what lets the cases look at a name before a command takes it.
        EXPECT_TRUE(document.GetEngine()->NextName(name, kind, true));
        return name.GetText();
    }

    // Declared before the view, so it is destroyed after it and the view never outlives its
    // document.
    ktDoc document;
    View view;
};

using Figure = FigureOf<EditingView>;

class ConstraintAnnotationGeneratorsTest : public ::testing::Test {
protected:
    // GoogleTest calls this after the body of the test, when the figures local to the body are
    // gone, and before the environment member is destroyed.
    void TearDown() override { DestroyDefaultDisplayProperties(); }
    results_test_support::ResultsEnvironment environment;
};

// --- Accepted and refused selections -------------------------------------------------------------

using Selection = std::function<ktItemWeakList(Figure&)>;

// The selection builders add their items to the figure they are given and return them in the order
// in which they are to be selected. These two points are 5 apart.
ktItemWeakList TwoPoints(Figure& f) { return {f.Point(0, 0), f.Point(3, 4)}; }
ktItemWeakList OnePoint(Figure& f) { return {f.Point(1, 2)}; }
ktItemWeakList OneSegment(Figure& f) { return {f.Segment(0, 0, 4, 0)}; }
// The segments are not parallel and do not touch: the second lies on y = x + 1, which meets the
// line of the first at (-1, 0), outside both. Angle, parallel and perpendicular commands thus all
// get a relation that does not hold yet.
ktItemWeakList TwoSegments(Figure& f) { return {f.Segment(0, 0, 4, 0), f.Segment(0, 1, 3, 4)}; }
ktItemWeakList ThreeSegments(Figure& f) {
    // The lengths are 4, about 4.24 and about 4.47, so a congruence over them is not true
    // beforehand.
    return {f.Segment(0, 0, 4, 0), f.Segment(0, 1, 3, 4), f.Segment(-1, -1, -3, -5)};
}
ktItemWeakList TwoLines(Figure& f) { return {f.Line(0, 1, 0), f.Line(1, -1, 1)}; }
// No two of these are parallel: y = 0 and y = x + 1 meet at (-1, 0), and x + y = 5 crosses them at
// (5, 0) and (2, 3).
ktItemWeakList ThreeLines(Figure& f) { return {f.Line(0, 1, 0), f.Line(1, -1, 1), f.Line(1, 1, -5)}; }
// The point lies one unit above the segment, so an incidence between them does not hold yet.
// SegmentAndPoint is the same pair in the opposite order.
ktItemWeakList PointAndSegment(Figure& f) { return {f.Point(1, 1), f.Segment(0, 0, 4, 0)}; }
ktItemWeakList SegmentAndPoint(Figure& f) { return {f.Segment(0, 0, 4, 0), f.Point(1, 1)}; }
// The point is about 7.07 from the centre of a circle of radius 2, so it starts off the curve.
ktItemWeakList PointAndCircle(Figure& f) { return {f.Point(5, 5), f.Circle(0, 0, 2)}; }
// The line is y = 5, which is 5 from the centre of a circle of radius 2, so the two are not
// tangent beforehand.
ktItemWeakList LineAndCircle(Figure& f) { return {f.Line(0, 1, -5), f.Circle(0, 0, 2)}; }
ktItemWeakList OneCircle(Figure& f) { return {f.Circle(0, 0, 2)}; }
ktItemWeakList OneVector(Figure& f) { return {f.Vector()}; }
ktItemWeakList OneAxis(Figure& f) { return {f.document.AddHorizontalAxis()}; }
ktItemWeakList OneArc(Figure& f) { return {f.Arc()}; }
ktItemWeakList Triangle(Figure& f) {
    // The corners are made once and shared, which closes the boundary. Three calls of Segment
    // would ask for each corner twice.
    const ktItemWeakRef a = f.Point(0, 0);
    const ktItemWeakRef b = f.Point(4, 0);
    const ktItemWeakRef c = f.Point(1, 3);
    return {f.document.AddLineSegment(a, b), f.document.AddLineSegment(b, c), f.document.AddLineSegment(c, a)};
}

struct SelectionCase {
    const char* command;
    const char* selectionName;
    // A function and not a list of items, because the items belong to a figure that exists only
    // while the row is being run.
    Selection selection;
    // The undo entry of an accepted selection; null when the selection is refused.
    const char* undoName;
};

TEST_F(ConstraintAnnotationGeneratorsTest, EachCommandTakesTheSelectionsOfItsKindInOneNamedStep) {
    // The refused rows pair a command with items it cannot measure or relate. Congruence takes
    // segments but not infinite lines, which have no length, and a distance annotation takes an
    // arc but not a whole circle.
    const SelectionCase cases[] = {
        {"CONSTRAIN_DISTANCE", "two points", TwoPoints, "Add Distance Constraint"},
        {"CONSTRAIN_DISTANCE", "one segment", OneSegment, "Add Distance Constraint"},
        {"CONSTRAIN_DISTANCE", "two segments", TwoSegments, "Add Distance Constraint"},
        {"CONSTRAIN_DISTANCE", "a point and a segment", PointAndSegment, "Add Distance Constraint"},
        {"CONSTRAIN_DISTANCE", "one circle", OneCircle, nullptr},
        {"CONSTRAIN_ANGLE", "two segments", TwoSegments, "Add Angle Constraint"},
        {"CONSTRAIN_ANGLE", "two points", TwoPoints, nullptr},
        {"CONSTRAIN_CIRCLE_RADIUS", "one circle", OneCircle, "Add Circle Radius Constraint"},
        {"CONSTRAIN_CIRCLE_RADIUS", "one point", OnePoint, nullptr},
        {"CONSTRAIN_PARALLEL", "two segments", TwoSegments, "Add Parallel Constraint"},
        {"CONSTRAIN_PARALLEL", "one point", OnePoint, nullptr},
        {"CONSTRAIN_PERPENDICULAR", "two segments", TwoSegments, "Add Perpendicular Constraint"},
        {"CONSTRAIN_PERPENDICULAR", "two points", TwoPoints, nullptr},
        {"CONSTRAIN_CONGRUENCE", "two segments", TwoSegments, "Add Congruence Constraint"},
        {"CONSTRAIN_CONGRUENCE", "three segments", ThreeSegments, "Add Congruence Constraint"},
        {"CONSTRAIN_CONGRUENCE", "two lines", TwoLines, nullptr},
        {"CONSTRAIN_INCIDENCE", "a point and a segment", PointAndSegment, "Add Incidence"},
        {"CONSTRAIN_INCIDENCE", "a point and a circle", PointAndCircle, "Add Incidence"},
        {"CONSTRAIN_INCIDENCE", "two points", TwoPoints, nullptr},
        {"CONSTRAIN_TANGENCY", "a line and a circle", LineAndCircle, "Add Tangency"},
        {"CONSTRAIN_TANGENCY", "two lines", TwoLines, nullptr},
        {"CONSTRAIN_POINT_PROPORTIONAL", "a point and a segment", PointAndSegment, "Add Point Proportionality"},
        {"CONSTRAIN_POINT_PROPORTIONAL", "two points", TwoPoints, nullptr},
        {"CONSTRAIN_SLOPE", "one segment", OneSegment, "Add Slope Constraint"},
        {"CONSTRAIN_SLOPE", "an axis alone", OneAxis, nullptr},
        {"CONSTRAIN_DIRECTION", "one segment", OneSegment, "Add Direction Constraint"},
        {"CONSTRAIN_DIRECTION", "an axis alone", OneAxis, nullptr},
        {"CONSTRAIN_COORDINATE", "one point", OnePoint, "Add Coordinate Constraint"},
        {"CONSTRAIN_COORDINATE", "two points", TwoPoints, nullptr},
        {"CONSTRAIN_EQUATION_IMPLICIT", "one circle", OneCircle, "Add Equation Constraint"},
        {"CONSTRAIN_EQUATION_IMPLICIT", "one point", OnePoint, nullptr},
        {"CONSTRAIN_VECTOR_COEFFICIENT", "one vector", OneVector, "Add Coefficient Constraint"},
        {"CONSTRAIN_VECTOR_COEFFICIENT", "two points", TwoPoints, nullptr},
        {"CREATE_DISTANCE_ANNOTATION", "one segment", OneSegment, "Add Distance Annotation"},
        {"CREATE_DISTANCE_ANNOTATION", "an arc", OneArc, "Add Distance Annotation"},
        {"CREATE_DISTANCE_ANNOTATION", "one circle", OneCircle, nullptr},
        {"CREATE_ANGLE_ANNOTATION", "two segments", TwoSegments, "Add Angle Annotation"},
        {"CREATE_ANGLE_ANNOTATION", "one segment", OneSegment, nullptr},
        {"CREATE_ANGLE_CONGRUENCE_ANNOTATION", "two segments", TwoSegments, "Add Angle Congruence Annotation"},
        {"CREATE_CIRCLE_RADIUS_ANNOTATION", "one circle", OneCircle, "Add Circle Radius Annotation"},
        {"CREATE_CIRCLE_RADIUS_ANNOTATION", "one segment", OneSegment, nullptr},
        {"CREATE_CONGRUENCE_ANNOTATION", "one segment", OneSegment, "Add Congruence Annotation"},
        {"CREATE_CONGRUENCE_ANNOTATION", "one point", OnePoint, nullptr},
        {"CREATE_COORDINATE_ANNOTATION", "one point", OnePoint, "Add Coordinate Annotation"},
        {"CREATE_COORDINATE_ANNOTATION", "one circle", OneCircle, nullptr},
        {"CREATE_DIRECTION_ANNOTATION", "one segment", OneSegment, "Add Direction Annotation"},
        {"CREATE_DIRECTION_ANNOTATION", "an axis alone", OneAxis, nullptr},
        {"CREATE_SLOPE_ANNOTATION", "one segment", OneSegment, "Add Slope Annotation"},
        {"CREATE_SLOPE_ANNOTATION", "an axis alone", OneAxis, nullptr},
        {"CREATE_VECTOR_COEFFICIENT_ANNOTATION", "one vector", OneVector, "Add Coefficient Annotation"},
        {"CREATE_VECTOR_COEFFICIENT_ANNOTATION", "two points", TwoPoints, nullptr},
        {"CREATE_PARALLEL_ANNOTATION", "one segment", OneSegment, "Add Parallel Annotation"},
        {"CREATE_PARALLEL_ANNOTATION", "one point", OnePoint, nullptr},
        {"CREATE_PERPENDICULAR_ANNOTATION", "two segments", TwoSegments, "Add Perpendicular Annotation"},
        {"CREATE_PERPENDICULAR_ANNOTATION", "a point and a segment", PointAndSegment, nullptr},
        {"CONSTRUCT_POLYGON", "a triangle of segments", Triangle, "Add Polygon"},
        {"CONSTRUCT_POLYGON", "one point", OnePoint, nullptr},
    };
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " on " + c.selectionName);
        // A new figure for each row keeps names, history and selection of one command from
        // reaching the next.
        Figure f;
        const int id = CommandId(c.command);
        // A missing generator ends the whole test here, including the rows that follow, while a
        // failed EXPECT below lets the loop go on.
        ASSERT_TRUE(f.view.HasGenerator(id));
        EXPECT_TRUE(f.view.GetUnavailableReason(id).empty());
        f.Select(c.selection(f));
        // The command is enabled exactly for the selections its generator accepts.
        wxUpdateUIEvent update(id);
        f.view.ProcessEvent(update);
        // Shows that a handler answered at all. Without this check a refused row could pass merely
        // because nobody had handled the event and it kept its disabled default.
        EXPECT_TRUE(update.GetSetEnabled());
        EXPECT_EQ(update.GetEnabled(), c.undoName != nullptr);
        // Both counts are taken after the selection is built, since making its items already adds
        // items and history entries.
        const std::size_t entries = f.Entries();
        const std::size_t items = f.Items();
        f.view.RunGenerator(id);
        if (c.undoName) {
            EXPECT_EQ(f.Entries(), entries + 1);
            // If no entry was added, the last name belongs to an earlier step, and comparing it
            // would only report the same failure again in a misleading form.
            if (f.Entries() > entries) {
                EXPECT_EQ(f.LastEntry(), wxString::FromUTF8(c.undoName));
            }
            // The number of new items differs between commands, so only growth is checked here;
            // cases further down count particular kinds.
            EXPECT_GT(f.Items(), items);
            // A successful generator resets the mode, which clears the selection.
            EXPECT_EQ(f.document.GetSelectionCount(), 0);
        } else {
            EXPECT_EQ(f.Entries(), entries);
            EXPECT_EQ(f.Items(), items);
            // A refused command must not open an editor either, since there is no new item to
            // edit.
            EXPECT_TRUE(f.view.edits.empty());
        }
    }
}

TEST_F(ConstraintAnnotationGeneratorsTest, ASegmentsDistanceIsBetweenItsEnds) {
    Figure f;
    const ktItemWeakRef a = f.Point(0, 0);
    const ktItemWeakRef b = f.Point(4, 0);
    f.Select({f.document.AddLineSegment(a, b)});
    f.view.RunGenerator(CommandId("CONSTRAIN_DISTANCE"));
    const auto distances = f.All<ktDistanceConstraint>();
    ASSERT_EQ(distances.size(), 1u);
    // Comparing the locked pointers proves that the parents are the very points the segment was
    // built on, in the same order, and not the segment or new points at the same places.
    EXPECT_EQ(distances[0]->GetParent(0).lock(), a.lock());
    EXPECT_EQ(distances[0]->GetParent(1).lock(), b.lock());
}

TEST_F(ConstraintAnnotationGeneratorsTest, CongruenceMakesOneConstraintOverTwoOrThreeSegments) {
    for (const Selection& selection : {Selection(TwoSegments), Selection(ThreeSegments)}) {
        Figure f;
        f.Select(selection(f));
        f.view.RunGenerator(CommandId("CONSTRAIN_CONGRUENCE"));
        // Three segments share a single constraint; one constraint for each pair would give three
        // here.
        EXPECT_EQ(f.All<ktCongruenceConstraint>().size(), 1u);
    }
}

TEST_F(ConstraintAnnotationGeneratorsTest, MarksAreAddedOncePerSelectedItemInOneStep) {
    Figure f;
    f.Select(TwoSegments(f));
    std::size_t entries = f.Entries();
    f.view.RunGenerator(CommandId("CREATE_CONGRUENCE_ANNOTATION"));
    // One mark for each of the two segments, yet the history grows by a single entry, so one undo
    // takes both marks away.
    EXPECT_EQ(f.All<ktCongruenceAnnotation>().size(), 2u);
    EXPECT_EQ(f.Entries(), entries + 1);

    f.Select(ThreeLines(f));
    // Read again, because building the three lines has added steps of its own since the first
    // count.
    entries = f.Entries();
    f.view.RunGenerator(CommandId("CREATE_PARALLEL_ANNOTATION"));
    EXPECT_EQ(f.All<ktParallelAnnotation>().size(), 3u);
    EXPECT_EQ(f.Entries(), entries + 1);
    EXPECT_EQ(f.LastEntry(), wxS("Add Parallel Annotation"));
}

TEST_F(ConstraintAnnotationGeneratorsTest, TheProportionalPointTakesTheLineFirstWhateverTheOrder) {
    for (const Selection& selection : {Selection(PointAndSegment), Selection(SegmentAndPoint)}) {
        Figure f;
        const ktItemWeakList items = selection(f);
        f.Select(items);
        f.view.RunGenerator(CommandId("CONSTRAIN_POINT_PROPORTIONAL"));
        const auto made = f.All<ktPointProportional>();
        ASSERT_EQ(made.size(), 1u);
        // The builders return exactly two items, so whichever of front and back is not the point
        // must be the segment.
        const bool pointFirst = static_cast<bool>(ktItemLock<ktPoint>(items.front()));
        const ktItemWeakRef point = pointFirst ? items.front() : items.back();
        const ktItemWeakRef segment = pointFirst ? items.back() : items.front();
        // The made item is compared through engine objects, so the check covers what the relation
        // ties together and not just that an item of the class exists.
        EXPECT_TRUE(made[0]->IsBetween(f.document.GetEngineObject(point), f.document.GetEngineObject(segment)));
    }
}

TEST_F(ConstraintAnnotationGeneratorsTest, ADistanceAnnotationOnAnArcIsItsLength) {
    Figure f;
    f.Select(OneArc(f));
    f.view.RunGenerator(CommandId("CREATE_DISTANCE_ANNOTATION"));
    EXPECT_EQ(f.LastEntry(), wxS("Add Distance Annotation"));
    // The length of an arc is made as an item of another class. The empty list rules out a
    // distance between the ends of the arc, and the recorded edit below shows that an item was
    // made all the same.
    EXPECT_TRUE(f.All<ktDistanceAnnotation>().empty());
    ASSERT_EQ(f.view.edits.size(), 1u);
    EXPECT_TRUE(static_cast<bool>(f.view.edits[0].item.lock()));
}

// --- Names ------------------------------------------------------------------------------------------

TEST_F(ConstraintAnnotationGeneratorsTest, SlopeAndDirectionTakeNamesOfTheirOwnKinds) {
    Figure f;
    const ktItemWeakRef line = f.Segment(0, 0, 4, 1);
    // Both names are read before either command runs. The cases expect kind 3 for a slope and kind
    // 1 for a direction.
    const std::wstring slope = f.NextName(3);
    const std::wstring angle = f.NextName(1);
    f.Select({line});
    f.view.RunGenerator(CommandId("CONSTRAIN_SLOPE"));
    // A second segment is used so that the direction constraint does not meet a line whose slope
    // has just been constrained.
    const ktItemWeakRef other = f.Segment(0, 3, 2, 6);
    f.Select({other});
    f.view.RunGenerator(CommandId("CONSTRAIN_DIRECTION"));
    const auto directions = f.All<ktDirectionConstraint>();
    // Slope and direction constraints are of one class here, so they are told apart by draw order:
    // the slope was made first and comes first.
    ASSERT_EQ(directions.size(), 2u);
    EXPECT_EQ(directions[0]->GetValueText(), slope);
    EXPECT_EQ(directions[1]->GetValueText(), angle);
}

TEST_F(ConstraintAnnotationGeneratorsTest, NamesAreUsedUpOnlyByConstraintsTheDocumentKeeps) {
    Figure f;
    const ktItemWeakRef a = f.Point(0, 0);
    const ktItemWeakRef b = f.Point(3, 4);
    // Kind 0 is the kind from which the distance constraints below take their names.
    const std::wstring first = f.NextName(0);

    // A refused selection asks for no name.
    f.Select({f.Circle(5, 5, 1)});
    f.view.RunGenerator(CommandId("CONSTRAIN_DISTANCE"));
    EXPECT_EQ(f.NextName(0), first);

    // An accepted constraint takes the name.
    f.Select({a, b});
    f.view.RunGenerator(CommandId("CONSTRAIN_DISTANCE"));
    const auto made = f.All<ktDistanceConstraint>();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->GetValueText(), first);
    const std::wstring second = f.NextName(0);
    // Once the constraint is kept, the engine has to move on; handing out the same name again
    // would tie two values together.
    EXPECT_NE(second, first);

    // The same distance again: the action returns the constraint there is, and the name
    // asked for it stays free.
    const std::size_t entries = f.Entries();
    // The points are given in reverse order, so the existing constraint has to be found whichever
    // end comes first.
    f.Select({b, a});
    f.view.RunGenerator(CommandId("CONSTRAIN_DISTANCE"));
    EXPECT_EQ(f.All<ktDistanceConstraint>().size(), 1u);
    EXPECT_EQ(f.NextName(0), second);
    // Either no new entry or one is accepted, because what this part fixes is the number of
    // constraints and the free name, not the history of a repeated command.
    EXPECT_LE(f.Entries(), entries + 1);

    // The engine refuses a second distance edge between the same two points (the document
    // never asks it to, finding the first); the name of the refused value stays free.
    {
        const HBGObject p = f.document.GetEngineObject(a);
        const HBGObject q = f.document.GetEngineObject(b);
        HBName name;
        ASSERT_TRUE(f.document.GetEngine()->NextName(name, 0, true));
        // The call goes straight to the engine, past the document's own search for an equivalent
        // constraint, so that the refusal comes from the engine itself.
        EXPECT_FALSE(f.document.GetEngine()->AddDistanceHandle(p, q, SymScalar(name, HBReal(0.0))));
        EXPECT_EQ(f.NextName(0), name.GetText());
        // Ties the refused name to the one read earlier: first is taken, while second has now been
        // offered several times and is still free.
        EXPECT_EQ(name.GetText(), second);
    }

    // A segment has no coefficients of its own: whether or not the document takes the
    // constraint, a pair is used up only with it.
    std::vector<HBName> before;
    ASSERT_TRUE(f.document.GetEngine()->NextNameGroup(5, before));
    f.Select({f.Segment(5, 0, 6, 2)});
    f.view.RunGenerator(CommandId("CONSTRAIN_VECTOR_COEFFICIENT"));
    std::vector<HBName> after;
    ASSERT_TRUE(f.document.GetEngine()->NextNameGroup(5, after));
    // Two outcomes pass: the names are unchanged and there is no constraint, or the names have
    // moved on and there is one. Names used up without a constraint fail, and so does a constraint
    // that used none.
    EXPECT_EQ(after == before, f.All<ktVectorCoefficientConstraint>().empty());
}

TEST_F(ConstraintAnnotationGeneratorsTest, EachNewAngleAnnotationShowsANewName) {
    Figure f;
    const ktItemWeakList lines = TwoLines(f);
    const std::wstring first = f.NextName(1);
    // The two lines cross at (-1, 0): one press above the first line, one below it.
    for (const double y : {1.0, -1.0}) {
        // The pointer position is set before each run because it decides which of the angles
        // between the same two lines is annotated. With one position for both rounds the second
        // could ask for the angle that exists already.
        f.document.SetPointerPosition(s_point(HBReal(0.0), HBReal(y)));
        // Selected again in each round, since a successful generator clears the selection.
        f.Select(lines);
        f.view.RunGenerator(CommandId("CREATE_ANGLE_ANNOTATION"));
    }
    const auto made = f.All<ktAngleAnnotation>();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->GetLabel()->ToLinearText(), first);
    EXPECT_NE(made[1]->GetLabel()->ToLinearText(), first);
    // An empty label would also differ from the first name, so the check above needs this one
    // beside it.
    EXPECT_FALSE(made[1]->GetLabel()->ToLinearText().empty());
}

// --- Editing the new item --------------------------------------------------------------------------

TEST_F(ConstraintAnnotationGeneratorsTest, GeneratorsOfValuesOpenTheirNewItemForEditing) {
    struct EditCase {
        const char* name;
        std::unique_ptr<ktDrawView::ItemGenerator> generator;
        bool edit;
    };
    // A plain array is filled in place. A vector built from a braced list would have to copy its
    // elements, which the unique_ptr member does not allow.
    EditCase cases[] = {
        {"distance constraint", std::make_unique<ktDrawView::DistanceConstraintGenerator>(), true},
        {"angle constraint", std::make_unique<ktDrawView::AngleConstraintGenerator>(), true},
        {"radius constraint", std::make_unique<ktDrawView::CircleRadiusConstraintGenerator>(), true},
        {"coordinate constraint", std::make_unique<ktDrawView::CoordinateConstraintGenerator>(), true},
        {"direction constraint", std::make_unique<ktDrawView::DirectionConstraintGenerator>(1), true},
        {"slope constraint", std::make_unique<ktDrawView::DirectionConstraintGenerator>(0), true},
        {"equation constraint", std::make_unique<ktDrawView::EquationConstraintGenerator>(1), true},
        {"coefficient constraint", std::make_unique<ktDrawView::VectorCoefficientConstraintGenerator>(), true},
        {"point proportionality", std::make_unique<ktDrawView::PointProportionalGenerator>(), true},
        {"congruence constraint", std::make_unique<ktDrawView::CongruenceConstraintGenerator>(), false},
        {"parallel constraint", std::make_unique<ktDrawView::ParallelConstraintGenerator>(), false},
        {"perpendicular constraint", std::make_unique<ktDrawView::PerpendicularConstraintGenerator>(), false},
        {"incidence", std::make_unique<ktDrawView::IncidenceConstraintGenerator>(), false},
        {"tangency", std::make_unique<ktDrawView::TangencyConstraintGenerator>(), false},
        {"angle annotation", std::make_unique<ktDrawView::AngleAnnotationGenerator>(), true},
        {"radius annotation", std::make_unique<ktDrawView::CircleRadiusAnnotationGenerator>(), true},
        {"coordinate annotation", std::make_unique<ktDrawView::CoordinateAnnotationGenerator>(), true},
        {"direction annotation", std::make_unique<ktDrawView::DirectionAnnotationGenerator>(1), true},
        {"distance annotation", std::make_unique<ktDrawView::DistanceAnnotationGenerator>(), true},
        {"coefficient annotation", std::make_unique<ktDrawView::VectorCoefficientAnnotationGenerator>(), true},
        {"angle congruence annotation", std::make_unique<ktDrawView::AngleCongruenceAnnotationGenerator>(), false},
        {"congruence annotation", std::make_unique<ktDrawView::CongruenceAnnotationGenerator>(), false},
        {"parallel annotation", std::make_unique<ktDrawView::ParallelAnnotationGenerator>(), false},
        {"perpendicular annotation", std::make_unique<ktDrawView::PerpendicularAnnotationGenerator>(), false},
        {"polygon", std::make_unique<ktDrawView::PolygonGenerator>(), false},
    };
    for (const EditCase& c : cases) {
        // The generators are asked directly, without view or document, so each must know its
        // answer before it has generated anything. The name is added to the message because the
        // loop has no trace of its own.
        EXPECT_EQ(c.generator->EditAfterCreate(), c.edit) << c.name;
        // None of these generators announces a symbolic evaluation, in contrast to several of the
        // measure generators.
        EXPECT_FALSE(c.generator->IsSymbolic()) << c.name;
    }
}

TEST_F(ConstraintAnnotationGeneratorsTest, ANewValueIsEditedOverAFreshSelectModeAndAMarkIsNot) {
    Figure f;
    f.Select(TwoPoints(f));
    f.view.RunGenerator(CommandId("CONSTRAIN_DISTANCE"));
    const auto made = f.All<ktDistanceConstraint>();
    ASSERT_EQ(made.size(), 1u);
    // Asserted and not merely expected, because the lines below index the first edit and would
    // read past the end of an empty list.
    ASSERT_EQ(f.view.edits.size(), 1u);
    EXPECT_EQ(f.view.edits[0].item.lock(), made[0]);
    EXPECT_FALSE(f.view.edits[0].withKey);
    // The edit was started over select mode: the generator had already returned the view to it
    // when the new item was opened.
    EXPECT_TRUE(f.view.edits[0].overSelect);
    // The step of the generator is the one entry, whatever the edit does afterwards.
    EXPECT_EQ(f.LastEntry(), wxS("Add Distance Constraint"));

    f.Select(TwoSegments(f));
    f.view.RunGenerator(CommandId("CONSTRAIN_PERPENDICULAR"));
    // Still the one edit from the distance constraint: the perpendicular constraint carries no
    // value to type, so it adds none.
    EXPECT_EQ(f.view.edits.size(), 1u);

    // A view without in-place editing makes the item and leaves it as made.
    FigureOf<ktDrawView> plain;
    // This view does not override the editing methods, so the case covers the path on which
    // nothing is opened and the constraint must still be made and entered in the history.
    plain.Select({plain.Point(0, 0), plain.Point(3, 4)});
    plain.view.RunGenerator(CommandId("CONSTRAIN_DISTANCE"));
    EXPECT_EQ(plain.All<ktDistanceConstraint>().size(), 1u);
    EXPECT_EQ(plain.LastEntry(), wxS("Add Distance Constraint"));
}

// --- The polygon --------------------------------------------------------------------------------

TEST_F(ConstraintAnnotationGeneratorsTest, APolygonIsGatheredFromTheSelectedBoundary) {
    Figure f;
    f.Select(Triangle(f));
    f.view.RunGenerator(CommandId("CONSTRUCT_POLYGON"));
    // The three selected segments make one polygon together, not one for each segment.
    EXPECT_EQ(f.All<ktPolygon>().size(), 1u);
    EXPECT_EQ(f.LastEntry(), wxS("Add Polygon"));
}

// --- Commands from the menu ----------------------------------------------------------------------

// A command as a menu or a panel button sends it to the view.
void Send(ktDrawView& view, const char* command, wxEventType type = wxEVT_MENU) {
    wxCommandEvent event(type, CommandId(command));
    // ProcessEvent handles the event before it returns, so a caller can check mode, items and
    // history straight away. Unlike a direct call of RunGenerator, this also passes through the
    // view's own command handling.
    view.ProcessEvent(event);
}

TEST_F(ConstraintAnnotationGeneratorsTest, AGeneratorCommandDuringAnotherToolReturnsToSelectingAndRuns) {
    Figure f;
    Send(f.view, "DRAW_POINT_MODE");
    // Makes sure that the tool really became active. Otherwise the later check for select mode
    // would hold without the command having done anything.
    ASSERT_NE(f.view.GetModeId(), ktDrawView::kSelectModeId);
    // Two points are selected while the point tool is active (picked with Shift, say).
    f.Select(TwoPoints(f));
    // Sent as a button event, while the second half of the case uses the menu event, so both ways
    // into the view are covered.
    Send(f.view, "CONSTRAIN_DISTANCE", wxEVT_BUTTON);
    EXPECT_EQ(f.view.GetModeId(), ktDrawView::kSelectModeId);
    EXPECT_EQ(f.All<ktDistanceConstraint>().size(), 1u);
    EXPECT_EQ(f.LastEntry(), wxS("Add Distance Constraint"));

    // The same from the menu with a selection that does not fit: back to selecting, and
    // nothing made.
    Send(f.view, "DRAW_LINE_SEGMENT_MODE");
    f.Select(OnePoint(f));
    // Counted after the point is made, because adding it is a step of its own and would hide
    // whether the command added one.
    const std::size_t entries = f.Entries();
    Send(f.view, "CREATE_PARALLEL_ANNOTATION");
    EXPECT_EQ(f.view.GetModeId(), ktDrawView::kSelectModeId);
    EXPECT_EQ(f.Entries(), entries);
}

// --- The area under an arc ------------------------------------------------------------------------

TEST_F(ConstraintAnnotationGeneratorsTest, TheAreaUnderAnArcOfAGraphIsOneStepBehindTheFigure) {
    Figure f;
    ktDoc::FunctionDefinition definition;
    definition.variable = SymScalar(std::wstring(L"x"), HBReal(0.0));
    // The graph is y = x * x / 4, so the arc taken below from 1 to 3 rises from 0.25 to 2.25 and
    // stays above the x axis.
    definition.first = definition.variable * definition.variable * SymScalar(HBReal(0.25));
    const ktItemWeakRef graph = f.document.AddFunction(definition);
    // The equation drawing a function gives the graph: without it no figure with the graph
    // solves.
    ktValuePtr equation(SymExpression(definition.first));
    // The add call has to stay inside the assertion, since it does the work as well as being
    // checked; without the equation the arc below could not be solved.
    ASSERT_FALSE(f.document.AddFunctionEquationConstraint(graph, equation, 0).expired());
    ktItemWeakRef first;
    ktItemWeakRef second;
    const ktItemWeakRef arc = f.document.AddArc(graph, HBReal(1.0), HBReal(3.0), first, second);
    f.ExpectSolvedAndClosed();
    ASSERT_TRUE(static_cast<bool>(ktItemLock<ktArc>(arc)));
    {
        // The braces end the life of this lock before the command runs, so the test holds no
        // strong reference to the arc while the document changes and later undoes the step.
        const ktItemLock<ktArc> locked(arc);
        // The arc must have both end points and a curve that is a graph. Checking this first keeps
        // a badly built figure from looking like a command that refuses its selection.
        ASSERT_TRUE(static_cast<bool>(ktItemLock<ktPoint>(locked->GetPoint1())));
        ASSERT_TRUE(static_cast<bool>(ktItemLock<ktPoint>(locked->GetPoint2())));
        ASSERT_TRUE(static_cast<bool>(ktItemLock<ktCartesianFunction>(locked->GetCurve())));
    }
    const auto enabled = [&f] {
        wxUpdateUIEvent update(CommandId("CONSTRUCT_AREA_UNDER_ARC"));
        f.view.ProcessEvent(update);
        // Both flags are needed: the first says that a handler answered, the second what it
        // answered.
        return update.GetSetEnabled() && update.GetEnabled();
    };

    // Only an arc of a graph y = f(x).
    f.Select({graph});
    EXPECT_FALSE(enabled());
    // This arc lies on a circle, so being an arc is not enough. It stays in the figure, which is
    // why the items are counted only after these checks.
    f.Select(OneArc(f));
    EXPECT_FALSE(enabled());
    f.Select({arc});
    EXPECT_TRUE(enabled());

    // From here on, the selection is the arc of the graph and nothing more is added by hand, so
    // the differences below belong to the command alone.
    const std::size_t entries = f.Entries();
    const std::size_t items = f.Items();
    Send(f.view, "CONSTRUCT_AREA_UNDER_ARC");
    f.ExpectSolvedAndClosed();
    // The new points, segments and constraints have to agree with the old figure; solving once
    // more shows that the engine finds no contradiction in them.
    EXPECT_EQ(f.document.GetEngine()->ResolveConstraints(false), kGraphSolved);
    EXPECT_EQ(f.Entries(), entries + 1);
    EXPECT_EQ(f.LastEntry(), wxS("Construct Area Under Arc"));
    const auto regions = f.All<ktPolygon>();
    ASSERT_EQ(regions.size(), 1u);
    // Being first in draw order, the region is painted before the rest and does not cover the arc
    // or its points.
    EXPECT_EQ(f.document.GetItemSet()->DrawOrder().Items().front(), regions[0]);
    EXPECT_TRUE(regions[0]->IsSelected());
    // Together with the line above, this shows that the region has replaced the arc as the
    // selection.
    EXPECT_EQ(f.document.GetSelectionCount(), 1);
    // Two feet, three segments, two incidences, two right angles and the region at least.
    EXPECT_GE(f.Items(), items + 10);

    // A single undo must remove everything the command made, which brings the item count back to
    // its value before the command.
    ASSERT_TRUE(f.document.Undo());
    EXPECT_EQ(f.Items(), items);
    EXPECT_TRUE(f.All<ktPolygon>().empty());
}

TEST_F(ConstraintAnnotationGeneratorsTest, TheAttachedItemListGathersOnlyAttachedItems) {
    Figure f;
    f.Select(TwoPoints(f));
    f.view.RunGenerator(CommandId("CONSTRAIN_DISTANCE"));
    // Adds items that are not attached to others, so that the visitor has something to leave out.
    f.Segment(5, 5, 6, 6);
    ktDrawView::GetAttachedItemListVisitor visitor;
    f.document.VisitItems(visitor, true);
    std::vector<ktItemPtr> expected;
    // The expected list is gathered by a cast, independently of the visitor. Since vectors are
    // compared element by element, the visitor has to keep the draw order as well.
    for (const ktItemPtr& item : f.document.GetItemSet()->DrawOrder().Items())
        if (std::dynamic_pointer_cast<ktAttachedItem>(item)) expected.push_back(item);
    std::vector<ktItemPtr> gathered;
    for (const ktItemWeakRef& item : visitor.GetList()) gathered.push_back(item.lock());
    EXPECT_EQ(gathered, expected);
    // The unattached points and the segment must be missing from the list, so it has to be shorter
    // than the document.
    EXPECT_LT(gathered.size(), f.Items());
    // Two empty lists would be equal too. Finding the distance constraint proves that the visitor
    // really gathered something.
    EXPECT_NE(std::find(gathered.begin(), gathered.end(), f.All<ktDistanceConstraint>().front()), gathered.end());
}

}  // namespace test_constraint_annotation_generators
}  // namespace qb
