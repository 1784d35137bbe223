// Intersections and constructions in a real document with the real engine and the real
// file format: each construction is one undoable step holding everything it made; the
// crossings the figure marks already are not added again; degenerate input (parallel
// lines, curves that do not cross, coincident points) adds nothing, leaves no undo entry
// and tells the user why.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "doc/file/doc_file_io.h"
#include "doc/file/tests/document_text_support.h"
#include "doc/items/values/angle_constraint.h"
#include "doc/items/circle.h"
#include "doc/items/conic.h"
#include "doc/items/curves/envelope.h"
#include "doc/items/incidence.h"
#include "doc/items/label.h"
#include "doc/items/line_items.h"
#include "doc/items/values/midpoint_constraint.h"
#include "doc/items/parallel.h"
#include "doc/items/perpendicular.h"
#include "doc/items/point.h"
#include "doc/items/variables.h"
#include "doc/model/doc.h"
#include "doc/model/results/background_evaluate_cancel.h"
#include "doc/model/results/tests/results_test_support.h"

namespace qb {
namespace test_construction_steps {

// Keeps the messages the document shows the user.
class MessageRecorder : public ktDocFrameServices {
public:
    // Text and caption are pushed together, so both vectors keep the same length and one index
    // reads one shown message. Tests compare the length before and after an action to see whether
    // it spoke.
    void ShowMessage(const wxString& message, const wxString& caption) override {
        messages.push_back(message);
        captions.push_back(caption);
    }
    std::vector<wxString> messages;
    std::vector<wxString> captions;
};

// The document's text as a reading of it writes it again: reading settles what the first
// write leaves open (a constraint element without a draw index is drawn first). Item ids
// are addresses and engine indexes follow the engine's list: both are numbered by first
// appearance, so that a document and its undo-restored copy compare equal.
std::string ComparableText(const ktDoc& document) {
    // The document goes out to bytes, into a second document and out again as text, and the
    // caller's document is passed as const throughout. The checks are EXPECT because gtest's
    // ASSERT needs a function returning void.
    std::vector<unsigned char> bytes;
    ktDocFileIO io;
    EXPECT_TRUE(io.WriteSnapshot(document, bytes));
    ktDoc reading;
    EXPECT_TRUE(io.LoadSnapshot(reading, bytes.data(), bytes.size()));
    const std::string text = document_text::SnapshotText(reading);
    // Matches only values made wholly of six or more digits between the quotes, so a short number,
    // a negative one or a decimal such as ="2.125" stays in the text and still counts in the
    // comparison.
    static const std::regex address(R"re(="(\d{6,})")re");
    std::map<std::string, int> numbers;
    std::string out;
    std::size_t last = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), address); it != std::sregex_iterator(); ++it) {
        const std::smatch& match = *it;
        // Copies the text between the end of the previous match and the start of this one
        // unchanged; `last` is the offset just past what has been copied or replaced.
        out += text.substr(last, static_cast<std::size_t>(match.position(0)) - last);
        // The size is read before the insertion, so the first address gets 0 + 1 = 1 and the next
        // new one 2. An address seen before keeps its stored number, so references between items
        // still show as equal numbers.
        const auto [entry, added] = numbers.try_emplace(match[1].str(), static_cast<int>(numbers.size()) + 1);
        out += "=\"#" + std::to_string(entry->second) + "\"";
        last = static_cast<std::size_t>(match.position(0) + match.length(0));
    }
    // The leading space keeps the pattern from matching a longer attribute name that merely ends
    // in "index". Unlike the addresses, these numbers are not renumbered but all blanked to the
    // same text, so a difference in them alone does not show.
    static const std::regex index(R"re( (?:index|value_id)="-?\d+")re");
    // The tail after the last address is added here. With no address found, `last` is still 0 and
    // the whole text passes through.
    return std::regex_replace(out + text.substr(last), index, " index=\"#\"");
}

// Fixture that gives each test a fresh document, short helpers to draw a figure, readers for
// positions and angles, and two checks that the tests share: ExpectOneStep for a construction that
// succeeds and ExpectRefused for one that must leave the document alone. Both compare the whole
// document as text, so a stray item or label shows up as well as the wrong result.
class ConstructionSteps : public ::testing::Test {
protected:
    void SetUp() override {
        InstallDocumentFileFormat();
        ktBackgroundEvaluateCancel::Install();
        document.SetDocIO(std::make_shared<ktDocFileIO>());
        // The fixture keeps its own shared pointer to the recorder, which is how a test reads the
        // messages after an action.
        document.SetFrameServices(recorder);
    }

    static s_point At(double x, double y) { return s_point(HBReal(x), HBReal(y)); }
    ktItemWeakRef Point(double x, double y) { return document.AddPoint(At(x, y), HBReal(0.0)); }
    // The line a x + b y + c = 0.
    ktItemWeakRef Line(double a, double b, double c) {
        return document.AddLineInfinite(s_line(HBReal(a), HBReal(b), HBReal(c)), {});
    }
    // Each segment makes two end points of its own, even where another point already stands. C++
    // does not fix which of the two arguments is evaluated first, so a test must not depend on
    // which end comes first in the draw order.
    ktItemWeakRef Segment(double x0, double y0, double x1, double y1) {
        return document.AddLineSegment(Point(x0, y0), Point(x1, y1));
    }
    // The first pair is the centre and the second a point the circle passes through, so Circle(0,
    // 0, 2, 0) has radius 2. It adds two points, which is why tests count points only after
    // drawing.
    ktItemWeakRef Circle(double cx, double cy, double px, double py) {
        return document.AddCircle(Point(cx, cy), Point(px, py));
    }
    // The figure is drawn in a step of its own, so that the history starts before it.
    void Draw(const std::function<void()>& draw) {
        // The scope object lives until `draw` has returned, so all that the callback adds falls
        // into one step, and the history may be counted only after Draw returns.
        ktDoc::CommandScope step(&document, wxS("Draw"));
        step.SetDiscard(false);
        draw();
    }

    // Collects the items of one kind in draw order. Tests rely on that order: what a construction
    // adds comes after what was drawn before, so back() is the newest item. The dynamic cast also
    // accepts kinds derived from Kind.
    template <class Kind>
    std::vector<std::shared_ptr<Kind>> AllOf() {
        std::vector<std::shared_ptr<Kind>> found;
        for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items())
            if (auto kind = std::dynamic_pointer_cast<Kind>(item)) found.push_back(kind);
        return found;
    }
    template <class Kind>
    std::size_t CountOf() {
        return AllOf<Kind>().size();
    }
    std::size_t Entries() { return document.GetCommandProcessor()->GetCount(); }
    // Needs a history with at least one entry, since back() of an empty list is undefined. The
    // tests that read it have drawn their figure in a step first.
    wxString LastEntry() { return document.GetCommandProcessor()->GetNames().back(); }
    // An expired reference gives a default-constructed object, the same value the capability test
    // is expected to turn down.
    static HBGObject ObjectOf(const ktItemWeakRef& item) {
        const ktItemPtr locked = item.lock();
        return locked ? locked->GetEngineObject() : HBGObject();
    }
    // A lost item gives NaN coordinates. Gap then yields NaN, and a comparison such as NaN < 1e-9
    // is false, so the check fails instead of passing on some default position.
    static s_point PositionOf(const ktItemWeakRef& item) {
        const ktItemPtr locked = item.lock();
        return locked ? locked->GetPositionOrOrigin() : At(NAN, NAN);
    }
    static double Gap(const s_point& a, const s_point& b) {
        return std::hypot((a.x - b.x).GetValue(), (a.y - b.y).GetValue());
    }
    // The value of a point on a line item's equation with a unit normal: its distance.
    static double DistanceToLine(const s_point& p, const ktItemWeakRef& line) {
        // Works on a local copy. Without the normalizing step the result would scale with the
        // coefficients: 0x - 2y + 3 = 0 has a normal of length 2 and would report twice the
        // distance. The argument must be a live line item.
        s_line numeric = ktItemLock<ktLine>(line)->GetNumericLine();
        numeric.Normalize();
        return std::fabs(SignedDistance(p, numeric).GetValue());
    }
    // |cos| of the angle between two line items' normals.
    static double NormalCosine(const ktItemWeakRef& first, const ktItemWeakRef& second) {
        const s_line a = ktItemLock<ktLine>(first)->GetNumericLine();
        const s_line b = ktItemLock<ktLine>(second)->GetNumericLine();
        // 0 means perpendicular and 1 means parallel. The sign is dropped because the normal of
        // one and the same line may point either way.
        return std::fabs(Dot(a.n.Unit(), b.n.Unit()).GetValue());
    }

    // The action must make one undo entry named `name`, which undo takes back and redo
    // brings again, compared as document text.
    void ExpectOneStep(const wxString& name, const std::function<void()>& action) {
        // The text is taken before the action and again after it, and undo must give the first and
        // redo the second. The document is left in the redone state, so references the caller took
        // earlier may have expired and items should be looked up again with AllOf.
        const std::string before = ComparableText(document);
        const std::size_t entries = Entries();
        action();
        const std::string after = ComparableText(document);
        // Checked first, because if the action changed nothing the undo comparison below would
        // prove nothing. A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_NE(after, before) << name;
        ASSERT_EQ(Entries(), entries + 1) << name;
        EXPECT_EQ(LastEntry(), name);
        ASSERT_TRUE(document.Undo()) << name;
        EXPECT_EQ(ComparableText(document), before) << name;
        ASSERT_TRUE(document.Redo()) << name;
        EXPECT_EQ(ComparableText(document), after) << name;
    }
    // The action must change nothing, leave no undo entry, and say so once.
    void ExpectRefused(const char* label, const wxString& message, const std::function<ktItemWeakRef()>& action) {
        // Takes text, history length and message count before the action runs. An empty `message`
        // stands for a refusal that must be silent.
        const std::string before = ComparableText(document);
        const std::size_t entries = Entries();
        const std::size_t shown = recorder->messages.size();
        EXPECT_TRUE(action().expired()) << label;
        EXPECT_EQ(ComparableText(document), before) << label;
        EXPECT_EQ(Entries(), entries) << label;
        // The count grows by one for an expected message and by none for an empty one. This is an
        // ASSERT so that back() below is not called on a list that may be empty.
        ASSERT_EQ(recorder->messages.size(), shown + (message.empty() ? 0 : 1)) << label;
        if (!message.empty()) {
            EXPECT_EQ(recorder->messages.back(), message) << label;
        }
    }

    // Members are built in this order and destroyed in reverse, so the environment and the
    // recorder exist before the document and outlive it. Keep the document last.
    results_test_support::ResultsEnvironment environment;
    std::shared_ptr<MessageRecorder> recorder = std::make_shared<MessageRecorder>();
    ktDoc document;
};

// --- Intersections -------------------------------------------------------------------------------------

TEST_F(ConstructionSteps, IntersectionsMarkEachCrossingOnceWithAPointOnBothCurves) {
    // One pair of curves: `draw` makes both inside the current document and hands them back
    // through its references, and `crossings` lists the expected points in no required order.
    struct Case {
        const char* label;
        std::function<void(ktItemWeakRef&, ktItemWeakRef&)> draw;
        std::vector<s_point> crossings;
        // How many crossings the pair can have at most.
        std::size_t capacity;
    };
    // The circle x^2 + y^2 = 4 meets y = 1 where x^2 = 3, and the two circles of radius 2 about
    // (0, 0) and (2, 0) meet at x = 1 where y^2 = 3.
    const double root3 = std::sqrt(3.0);
    const std::vector<Case> cases = {
        {"two lines", [&](auto& a, auto& b) { a = Line(1, -1, 0); b = Line(1, 1, -4); }, {At(2, 2)}, 1},
        {"two segments", [&](auto& a, auto& b) { a = Segment(0, 0, 4, 4); b = Segment(0, 4, 4, 0); }, {At(2, 2)}, 1},
        {"circle and line", [&](auto& a, auto& b) { a = Circle(0, 0, 2, 0); b = Line(0, 1, -1); },
         {At(-root3, 1), At(root3, 1)}, 2},
        {"line and circle", [&](auto& a, auto& b) { a = Line(0, 1, -1); b = Circle(0, 0, 2, 0); },
         {At(-root3, 1), At(root3, 1)}, 2},
        {"two circles", [&](auto& a, auto& b) { a = Circle(0, 0, 2, 0); b = Circle(2, 0, 4, 0); },
         {At(1, -root3), At(1, root3)}, 2},
        {"touching line", [&](auto& a, auto& b) { a = Circle(0, 0, 2, 0); b = Line(0, 1, -2); }, {At(0, 2)}, 2},
        // The ellipse with foci (+-3, 0) through (5, 0): x^2/25 + y^2/16 = 1.
        {"ellipse and line",
         [&](auto& a, auto& b) {
             // At x = 3 the equation leaves y^2 = 16 (1 - 9/25) = 10.24, so y is 3.2 or -3.2.
             a = document.AddEllipse(Point(-3, 0), Point(3, 0), Point(5, 0));
             b = Line(1, 0, -3);
         },
         {At(3, -3.2), At(3, 3.2)}, 2},
    };
    for (const Case& c : cases) {
        // The cases share one document. Counts and history length are read after each drawing and
        // compared as differences, so what an earlier case left in the history does not matter.
        document.Clear();
        ktItemWeakRef first;
        ktItemWeakRef second;
        Draw([&] { c.draw(first, second); });
        ASSERT_FALSE(first.expired() || second.expired()) << c.label;
        // The baseline holds the points the figure itself needed, for example four for two
        // segments, so that only those added by the intersection are counted later.
        const std::size_t points = CountOf<ktPoint>();
        const std::size_t incidences = CountOf<ktIncidence>();
        ASSERT_TRUE(document.CanAddIntersection(ObjectOf(first), ObjectOf(second))) << c.label;

        const std::size_t entries = Entries();
        const ktItemWeakRef result = document.AddIntersection(first, second);
        ASSERT_FALSE(result.expired()) << c.label;
        EXPECT_EQ(Entries(), entries + 1) << c.label;
        EXPECT_EQ(LastEntry(), wxS("Add Intersection")) << c.label;
        // One point per crossing, each incident to both curves, each with its label.
        const std::vector<std::shared_ptr<ktPoint>> all = AllOf<ktPoint>();
        // An ASSERT, since the loop below takes the items from index `points` onward as the new
        // ones and the last check reads all.back().
        ASSERT_EQ(all.size(), points + c.crossings.size()) << c.label;
        // Two incidences for each crossing, one per curve: two circles crossing twice add four.
        EXPECT_EQ(CountOf<ktIncidence>(), incidences + 2 * c.crossings.size()) << c.label;
        std::vector<s_point> made;
        for (std::size_t i = points; i < all.size(); ++i) made.push_back(all[i]->GetPositionOrOrigin());
        // The order in which the crossings are made is left open, so each expected point looks for
        // its nearest neighbour. The expected points lie far more than the tolerance apart, and
        // the counts are equal, so this pairs them one to one.
        for (const s_point& crossing : c.crossings) {
            double nearest = 1e9;
            for (const s_point& p : made) nearest = std::min(nearest, Gap(p, crossing));
            EXPECT_LT(nearest, 1e-6) << c.label << " at " << crossing.x.GetValue() << ", " << crossing.y.GetValue();
        }
        // The result is the last point added.
        EXPECT_TRUE(SameItem(result, all.back())) << c.label;

        // Every crossing is marked now: a second request adds nothing and says so. (A
        // touching line marks one crossing of the two a circle and a line can have.)
        EXPECT_EQ(document.CanAddIntersection(ObjectOf(first), ObjectOf(second)), c.crossings.size() < c.capacity)
            << c.label;
        // The curves are passed in the opposite order, so finding the marked points must not
        // depend on which curve comes first.
        ExpectRefused(c.label, wxS("Every intersection point of these curves is marked already."),
                      [&] { return document.AddIntersection(second, first); });
    }
}

TEST_F(ConstructionSteps, CurvesThatDoNotCrossGetNoPointAndTheUserIsTold) {
    const wxString parallel = wxS("The lines are parallel: they have no intersection point.");
    const wxString apart = wxS("These curves do not cross: there is no intersection point to add.");
    struct Case {
        const char* label;
        std::function<void(ktItemWeakRef&, ktItemWeakRef&)> draw;
        wxString message;
    };
    // The numbers put each pair clear of the other: 2x - 2y + 3 = 0 has the direction of x - y =
    // 0, circles of radius 1 stand 5 apart, a circle of radius 1 lies 1 from the centre of one of
    // radius 5, the concentric circles have radii 1 and 3, and y = 3 passes a circle of radius 1.
    const std::vector<Case> cases = {
        {"parallel lines", [&](auto& a, auto& b) { a = Line(1, -1, 0); b = Line(2, -2, 3); }, parallel},
        {"parallel segments", [&](auto& a, auto& b) { a = Segment(0, 0, 4, 0); b = Segment(0, 1, 4, 1); }, parallel},
        {"one line twice", [&](auto& a, auto& b) { a = b = Line(1, -1, 0); }, parallel},
        {"circles apart", [&](auto& a, auto& b) { a = Circle(0, 0, 1, 0); b = Circle(5, 0, 6, 0); }, apart},
        {"circle inside circle", [&](auto& a, auto& b) { a = Circle(0, 0, 5, 0); b = Circle(1, 0, 2, 0); }, apart},
        {"concentric circles", [&](auto& a, auto& b) { a = Circle(0, 0, 1, 0); b = Circle(0, 0, 0, 3); }, apart},
        {"line missing a circle", [&](auto& a, auto& b) { a = Circle(0, 0, 1, 0); b = Line(0, 1, -3); }, apart},
        {"line missing an ellipse",
         [&](auto& a, auto& b) {
             // The ellipse reaches no further than x = 5, so the line x = 7 misses it.
             a = document.AddEllipse(Point(-3, 0), Point(3, 0), Point(5, 0));
             b = Line(1, 0, -7);
         },
         apart},
        // No crossing this action computes: the command is not offered for the pair.
        {"circle and ellipse",
         [&](auto& a, auto& b) {
             // The circle of radius 1 lies inside the ellipse, whose shorter half-axis is 4. The
             // case therefore turns on the silence: a pair of kinds that is not handled gets no
             // message, while handled kinds that miss each other do.
             a = Circle(0, 0, 1, 0);
             b = document.AddEllipse(Point(-3, 0), Point(3, 0), Point(5, 0));
         },
         wxString()},
        {"point and line", [&](auto& a, auto& b) { a = Point(1, 1); b = Line(1, 0, 0); }, wxString()},
    };
    for (const Case& c : cases) {
        document.Clear();
        ktItemWeakRef first;
        ktItemWeakRef second;
        Draw([&] { c.draw(first, second); });
        ASSERT_FALSE(first.expired() || second.expired()) << c.label;
        ExpectRefused(c.label, c.message, [&] { return document.AddIntersection(first, second); });
        // Looked at only when a message was due; otherwise back() would read the caption of an
        // earlier case.
        if (!c.message.empty()) {
            EXPECT_EQ(recorder->captions.back(), wxS("Add Intersection")) << c.label;
        }
    }
}

TEST_F(ConstructionSteps, TwoCirclesSharingAPointGetOnlyTheOtherCrossing) {
    // Both circles pass through P = (1, 1.5): the circle about A = (0, 0) has it as its
    // through-point, the other holds it by an incidence.
    ktItemWeakRef first;
    ktItemWeakRef second;
    ktItemWeakRef shared;
    // Both radii are the square root of 1 + 2.25 = 3.25 and the centres stand 2 apart, so the
    // circles cross at x = 1, y = 1.5 and y = -1.5.
    Draw([&] {
        shared = Point(1, 1.5);
        first = document.AddCircle(Point(0, 0), shared);
        second = document.AddCircle(Point(2, 0), Point(3, 1.5));
        // The second circle has its own through-point at (3, 1.5). Without this incidence `shared`
        // would lie on it by coordinates only, with no item in the document to say so.
        document.AddIncidence(shared, second);
    });
    // The expected second crossing is worked out from (1, 1.5), so the test first makes sure that
    // the point still stands there with the incidence in place.
    const s_point sharedAt = PositionOf(shared);
    ASSERT_LT(Gap(sharedAt, At(1, 1.5)), 1e-9);
    ASSERT_TRUE(document.CanAddIntersection(ObjectOf(first), ObjectOf(second)));
    const std::size_t points = CountOf<ktPoint>();

    const ktItemWeakRef added = document.AddIntersection(first, second);
    ASSERT_FALSE(added.expired());
    EXPECT_EQ(CountOf<ktPoint>(), points + 1);
    EXPECT_LT(Gap(PositionOf(added), At(1, -1.5)), 1e-6);
    EXPECT_FALSE(document.CanAddIntersection(ObjectOf(first), ObjectOf(second)));
}

TEST_F(ConstructionSteps, AnIntersectionIsOneStepThatUndoAndRedoRestore) {
    ktItemWeakRef circle;
    ktItemWeakRef line;
    Draw([&] {
        circle = Circle(0, 0, 2, 0);
        line = Line(1, -1, 0.5);
    });
    const std::size_t incidences = CountOf<ktIncidence>();
    // The line passes about 0.35 from the centre of a circle of radius 2, so it has two crossings
    // and one step must hold two points. The inner ASSERT leaves only the lambda.
    ExpectOneStep(wxS("Add Intersection"), [&] { ASSERT_FALSE(document.AddIntersection(circle, line).expired()); });
    // Two points times two curves. The count is read after undo and redo, so it also checks that
    // redo brought back every incidence.
    EXPECT_EQ(CountOf<ktIncidence>(), incidences + 4);
}

TEST_F(ConstructionSteps, TheCapabilityTestKnowsHowManyCrossingsEachPairCanHave) {
    ktItemWeakRef lineA, lineB, segment, circle, ellipse, point;
    Draw([&] {
        lineA = Line(1, -1, 0);
        lineB = Line(1, 1, -4);
        segment = Segment(-5, -1, 5, -1);
        circle = Circle(0, 0, 3, 0);
        ellipse = document.AddEllipse(Point(-3, 0), Point(3, 0), Point(5, 0));
        point = Point(7, 7);
    });
    struct Case {
        const char* label;
        ktItemWeakRef first;
        ktItemWeakRef second;
        bool can;
    };
    // The answers go with the kinds of the two curves and the points already marked, not with
    // computed crossings: one circle paired with itself is expected to be accepted here.
    const std::vector<Case> cases = {
        {"two lines", lineA, lineB, true},       {"line and segment", lineA, segment, true},
        {"circle and line", circle, lineA, true}, {"ellipse and line", ellipse, lineB, true},
        {"line and ellipse", lineB, ellipse, true}, {"circle and ellipse", circle, ellipse, false},
        {"point and line", point, lineA, false},  {"one circle twice", circle, circle, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(document.CanAddIntersection(ObjectOf(c.first), ObjectOf(c.second)), c.can) << c.label;
    EXPECT_FALSE(document.CanAddIntersection(HBGObject(), ObjectOf(lineA)));

    // A circle and a line take two points: one marked crossing leaves room for the other.
    const ktItemWeakRef onBoth = document.AddPoint(At(-2.1, -2.1), HBReal(0.0));
    document.AddIncidence(onBoth, circle);
    document.AddIncidence(onBoth, lineA);
    EXPECT_TRUE(document.CanAddIntersection(ObjectOf(circle), ObjectOf(lineA)));
    // The remaining crossing is requested with the line first, though the capability was asked
    // with the circle first. Afterwards both places are taken.
    ASSERT_FALSE(document.AddIntersection(lineA, circle).expired());
    EXPECT_FALSE(document.CanAddIntersection(ObjectOf(circle), ObjectOf(lineA)));
}

// --- Perpendicular lines and angle bisectors ------------------------------------------------------------

TEST_F(ConstructionSteps, APerpendicularLinePassesThroughThePointAtARightAngle) {
    ktItemWeakRef line;
    ktItemWeakRef point;
    ktItemWeakRef other;
    Draw([&] {
        line = Segment(0, 0, 4, 1);
        point = Point(1, 3);
        other = Point(5, 5);
    });
    ktItemWeakRef constraint;
    ExpectOneStep(wxS("Add Perpendicular Line"), [&] { constraint = document.AddPerpendicularLine(line, point); });
    // Undo and redo rebuilt the items: find them again.
    const auto constraints = AllOf<ktPerpendicularConstraint>();
    ASSERT_EQ(constraints.size(), 1u);
    const auto lines = AllOf<ktLineInfinite>();
    // The figure was drawn with a segment, a different kind, so the single infinite line found
    // here is the constructed one.
    ASSERT_EQ(lines.size(), 1u);
    const auto segments = AllOf<ktLineSegment>();
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_LT(NormalCosine(lines[0], segments[0]), 1e-9);
    EXPECT_LT(DistanceToLine(At(1, 3), lines[0]), 1e-9);
    // This is the total, not a difference: the only incidence is that of the new line with the
    // point, and drawing the segment added none.
    EXPECT_EQ(CountOf<ktIncidence>(), 1u);

    // Items of other kinds make nothing.
    ExpectRefused("point first", wxString(), [&] { return document.AddPerpendicularLine(other, lines[0]); });
}

TEST_F(ConstructionSteps, AnAngleBisectorHalvesTheChosenAngle) {
    ktItemWeakRef first;
    ktItemWeakRef second;
    Draw([&] {
        // The arms lie at 0 and 45 degrees. Each segment has its own end point at (0, 0), so the
        // vertex is a shared place and not a shared item.
        first = Segment(0, 0, 4, 0);
        second = Segment(0, 0, 2, 2);
    });
    ExpectOneStep(wxS("Add Angle Bisector"),
                  [&] { ASSERT_FALSE(document.AddAngleBisector(first, second, dvAngleQuadrant(true, true)).expired()); });
    ASSERT_EQ(CountOf<ktAngleBisectorConstraint>(), 1u);
    const auto bisectors = AllOf<ktLineInfinite>();
    ASSERT_EQ(bisectors.size(), 1u);
    const auto segments = AllOf<ktLineSegment>();
    ASSERT_EQ(segments.size(), 2u);
    // Through the vertex, at equal angles to both arms (22.5 degrees or its right-angle
    // neighbour, 112.5 degrees).
    EXPECT_LT(DistanceToLine(At(0, 0), bisectors[0]), 1e-9);
    // The arms' normals stand at 90 and 135 degrees. A bisector at 22.5 degrees has its normal at
    // 112.5, which is 22.5 from each, and both cosines are about 0.924; for the one at 112.5
    // degrees both are about 0.383.
    EXPECT_NEAR(NormalCosine(bisectors[0], segments[0]), NormalCosine(bisectors[0], segments[1]), 1e-9);
}

TEST_F(ConstructionSteps, ParallelLinesHaveNoAngleBisector) {
    const wxString message = wxS("The lines are parallel: they have no angle to bisect.");
    ktItemWeakRef first, second, third, point;
    Draw([&] {
        // These are y = 0, y = 1.5 and a segment on y = 5. The second has a normal that is longer
        // and points the other way, so the parallel test must not depend on length or sign.
        first = Line(0, 1, 0);
        second = Line(0, -2, 3);
        third = Segment(0, 5, 3, 5);
        point = Point(1, 1);
    });
    ExpectRefused("parallel lines", message,
                  [&] { return document.AddAngleBisector(first, second, dvAngleQuadrant(true, true)); });
    ExpectRefused("parallel segment", message,
                  [&] { return document.AddAngleBisector(third, first, dvAngleQuadrant(false, true)); });
    ExpectRefused("one line twice", message,
                  [&] { return document.AddAngleBisector(first, first, dvAngleQuadrant(true, true)); });
    // Read before the silent case below, while the last caption still belongs to a refusal that
    // spoke.
    EXPECT_EQ(recorder->captions.back(), wxS("Add Angle Bisector"));
    // A point is no line: nothing, silently.
    ExpectRefused("not lines", wxString(),
                  [&] { return document.AddAngleBisector(first, point, dvAngleQuadrant(true, true)); });
}

// --- Midpoints, perpendicular bisectors and parallel lines ---------------------------------------------

TEST_F(ConstructionSteps, AMidpointIsOneStepHoldingThePointAndItsConstraint) {
    ktItemWeakRef a;
    ktItemWeakRef b;
    Draw([&] {
        a = Point(1, 1);
        b = Point(5, 3);
    });
    const std::size_t points = CountOf<ktPoint>();
    ktItemWeakRef constraint;
    ExpectOneStep(wxS("Add Midpoint"), [&] { constraint = document.AddMidpoint(a, b); });
    ASSERT_EQ(CountOf<ktMidpointConstraint>(), 1u);
    const auto all = AllOf<ktPoint>();
    ASSERT_EQ(all.size(), points + 1);
    EXPECT_LT(Gap(all.back()->GetPositionOrOrigin(), At(3, 2)), 1e-9);
    // Undo takes the point (and its label) and the constraint away together.
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(CountOf<ktPoint>(), points);
    EXPECT_EQ(CountOf<ktMidpointConstraint>(), 0u);
    ASSERT_TRUE(document.Redo());

    // The same two points again: a new point and a new constraint (nothing is reused).
    const auto ends = AllOf<ktPoint>();
    ASSERT_FALSE(document.AddMidpoint(ends[0], ends[1]).expired());
    EXPECT_EQ(CountOf<ktMidpointConstraint>(), 2u);
    EXPECT_EQ(CountOf<ktPoint>(), points + 2);
}

TEST_F(ConstructionSteps, APerpendicularBisectorCrossesTheMiddleAtARightAngle) {
    ktItemWeakRef a;
    ktItemWeakRef b;
    Draw([&] {
        a = Point(1, 1);
        b = Point(5, 3);
    });
    ExpectOneStep(wxS("Add Perpendicular Bisector"),
                  [&] { ASSERT_FALSE(document.AddPerpendicularBisector(a, b).expired()); });
    ASSERT_EQ(CountOf<ktPerpendicularBisectorConstraint>(), 1u);
    const auto lines = AllOf<ktLineInfinite>();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_LT(DistanceToLine(At(3, 2), lines[0]), 1e-9);
    // Its normal runs along A -> B.
    s_line numeric = lines[0]->GetNumericLine();
    numeric.Normalize();
    // The points differ by (4, 2), and the absolute value accepts a normal running from B to A as
    // well.
    EXPECT_NEAR(std::fabs(Dot(numeric.n, s_vector(HBReal(4.0), HBReal(2.0)).Unit()).GetValue()), 1.0, 1e-9);
}

TEST_F(ConstructionSteps, CoincidentPointsHaveNoBisectorAndOnePointNoMidpoint) {
    ktItemWeakRef a, b, c;
    Draw([&] {
        // Two separate items at one place, which is not the same as one item given twice; the
        // check after the drawing makes sure they were not merged.
        a = Point(1, 1);
        b = Point(1, 1);
        c = Point(4, 0);
    });
    ASSERT_FALSE(SameItem(a, b));
    const wxString bisector = wxS("The two points coincide: they have no perpendicular bisector.");
    ExpectRefused("coincident points", bisector, [&] { return document.AddPerpendicularBisector(a, b); });
    ExpectRefused("one point twice", bisector, [&] { return document.AddPerpendicularBisector(c, c); });
    EXPECT_EQ(recorder->captions.back(), wxS("Add Perpendicular Bisector"));
    // Here only the same item given twice is refused, whereas the perpendicular bisector above
    // also refuses two items at the same position, since they give it no direction.
    ExpectRefused("midpoint of one point", wxS("Choose two different points: one point has no midpoint."),
                  [&] { return document.AddMidpoint(c, c); });
    // Two points that only stand at one place have a midpoint: the place itself.
    ASSERT_FALSE(document.AddMidpoint(a, b).expired());
    EXPECT_LT(Gap(AllOf<ktPoint>().back()->GetPositionOrOrigin(), At(1, 1)), 1e-9);
}

TEST_F(ConstructionSteps, AParallelLineGoesThroughThePointAndReturnsTheLine) {
    ktItemWeakRef line;
    ktItemWeakRef point;
    Draw([&] {
        line = Segment(0, 0, 4, 2);
        point = Point(1, 3);
    });
    ExpectOneStep(wxS("Add Parallel Line"), [&] {
        // The returned reference is checked inside the action, before ExpectOneStep undoes and
        // redoes the step and the item may have been rebuilt.
        const ktItemWeakRef parallel = document.AddParallelLine(line, point);
        EXPECT_NE(ktItemLock<ktLineInfinite>(parallel).Get(), nullptr);
    });
    const auto lines = AllOf<ktLineInfinite>();
    ASSERT_EQ(lines.size(), 1u);
    const auto segments = AllOf<ktLineSegment>();
    EXPECT_NEAR(NormalCosine(lines[0], segments[0]), 1.0, 1e-9);
    EXPECT_LT(DistanceToLine(At(1, 3), lines[0]), 1e-9);
    EXPECT_EQ(CountOf<ktIncidence>(), 1u);
    EXPECT_EQ(CountOf<ktParallelConstraint>(), 1u);

    // A label is no point: nothing is made.
    const auto labels = AllOf<ktLabel>();
    // Guards labels[0]. The test adds no label itself; those found here came with the points.
    ASSERT_FALSE(labels.empty());
    ExpectRefused("label", wxString(), [&] { return document.AddParallelLine(segments[0], labels[0]); });
}

TEST_F(ConstructionSteps, APointInARegionIsTheOneNearestItsMiddle) {
    Draw([&] {
        Point(1, 1);
        Point(2.2, 2.1);
        Point(9, 9);
    });
    // The square from 3 to 4 holds none of the three points, so the result must be expired. The
    // square from 0 to 4 has its middle at (2, 2): (2.2, 2.1) is about 0.22 away, (1, 1) about
    // 1.41, and (9, 9) lies outside.
    EXPECT_TRUE(document.FindPointInRegion(s_region(HBReal(3.0), HBReal(3.0), HBReal(4.0), HBReal(4.0))).expired());
    const ktItemWeakRef found =
        document.FindPointInRegion(s_region(HBReal(0.0), HBReal(0.0), HBReal(4.0), HBReal(4.0)));
    EXPECT_LT(Gap(PositionOf(found), At(2.2, 2.1)), 1e-12);
}

// --- Traces ---------------------------------------------------------------------------------------------

TEST_F(ConstructionSteps, ATraceWithTheRangeFlagSetsTheVariableRangeInItsOneStep) {
    ktItemWeakRef segment;
    ktItemWeakRef point;
    Draw([&] {
        segment = Segment(0, 0, 4, 1);
        point = Point(2, 2);
        document.GetVariables().GetVariables()[L"t"] = ktVariable(HBName(L"t"), SymScalar(HBReal(0.5)), false);
    });
    SymScalar t;
    ASSERT_TRUE(ktDoc::ParseVariableName(wxS("t"), t));
    // Reads both limits of the variable as one pair, so that a single comparison shows whether
    // either has changed.
    const auto range = [&] {
        ktVariable variable;
        EXPECT_TRUE(document.GetVariables().GetVariable(L"t", variable));
        return std::make_pair(variable.GetMinimum().GetValue(), variable.GetMaximum().GetValue());
    };
    const auto before = range();

    // Nothing selected: no trace.
    document.DeselectAll();
    EXPECT_TRUE(
        document.AddTraceOfSelection(t, HBReal(10.0), HBReal(2.0), HBReal(5.0), ktDoc::LocusRange::kSetVariableRange)
            .expired());

    // The selection traced with its ends given backwards: the smaller end is the minimum.
    document.SelectItems({segment, point}, true, true);
    document.MarkSelectionOutOfDate();
    const std::size_t entries = Entries();
    // The ends are given as 10 and then 2, yet the variable must end up with minimum 2 and maximum
    // 10.
    const ktItemWeakRef envelope =
        document.AddTraceOfSelection(t, HBReal(10.0), HBReal(2.0), HBReal(5.0), ktDoc::LocusRange::kSetVariableRange);
    ASSERT_TRUE(ktItemLock<ktEnvelope>(envelope));
    EXPECT_EQ(Entries(), entries + 1);
    EXPECT_EQ(LastEntry(), wxS("Add Trace"));
    EXPECT_EQ(range(), std::make_pair(2.0, 10.0));
    ASSERT_TRUE(document.Undo());
    // The range goes back together with the envelope, which shows that both changes sit in the
    // same undo entry.
    EXPECT_EQ(range(), before);
    EXPECT_EQ(CountOf<ktEnvelope>(), 0u);
    ASSERT_TRUE(document.Redo());
    EXPECT_EQ(range(), std::make_pair(2.0, 10.0));
    ASSERT_EQ(CountOf<ktEnvelope>(), 1u);

    // The same items again (in another order) are the envelope found: no step, the range stays.
    const auto segments = AllOf<ktLineSegment>();
    // Fetched again after the undo and redo. The traced point was drawn after the segment's two
    // ends, so it is the last point in draw order.
    const auto points = AllOf<ktPoint>();
    // Asks for the range 0 to 1 with the flag set. If finding the existing envelope still applied
    // the range, the last check would read 0 and 1 instead of 2 and 10.
    const ktItemWeakRef found = document.AddTrace({points.back(), segments.front()}, t, HBReal(0.0), HBReal(1.0),
                                                  HBReal(5.0), ktDoc::LocusRange::kSetVariableRange);
    EXPECT_TRUE(SameItem(found, AllOf<ktEnvelope>().front()));
    EXPECT_EQ(Entries(), entries + 1);
    EXPECT_EQ(range(), std::make_pair(2.0, 10.0));
}

}  // namespace test_construction_steps
}  // namespace qb
