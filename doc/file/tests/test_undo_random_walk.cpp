// A seeded random walk of user actions over a real document (points, segments, circles,
// constraints, measures, annotations): adds, typed values, conversions, drags, hides and
// deletions. After each action the document text is kept; an action that changed the
// text must have left exactly one undo entry, and one that left none must not have changed
// it. Then undoing everything and redoing everything must give back the kept texts, in
// order, exactly.
//
// The number of actions is QB_UNDO_WALK_ACTIONS (default 20, about ten seconds); the long run
// (ctest label "long") walks 1000. QB_UNDO_WALK_SEED picks another walk; a failure names
// the seed and the action.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "doc/file/tests/edited_document_support.h"
#include "doc/items/values/angle_annotation.h"
#include "doc/items/values/angle_constraint.h"
#include "doc/items/values/angle_measure.h"
#include "doc/items/circle.h"
#include "doc/items/values/distance.h"
#include "doc/items/label.h"
#include "doc/items/line_items.h"
#include "doc/items/point.h"
#include "engine/notation/layout/mui_string.h"

namespace qb {
namespace test_undo_random_walk {

using edited_document::AllOf;

int EnvironmentNumber(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::atoi(text) : fallback;
}

// The walk's texts without the current numeric values of the variables that stored
// symbolic values carry (solver variables such as a free angle): a value restored by
// undo is the same expression, but its variables are written with the values the
// restored figure gives them, which need not be the ones they had when the value was
// stored.
std::string WithoutVariableValues(const std::string& text) {
    // The sections are found by hand: a pattern over a long section overflows the stack of
    // the standard library's recursive matcher.
    static const std::regex number(R"re(-?\d+\.\d+)re");
    static const std::string open = "<![CDATA[";
    static const std::string close = "]]>";
    std::string out;
    std::size_t last = 0;
    for (std::size_t start = text.find(open); start != std::string::npos; start = text.find(open, last)) {
        const std::size_t end = text.find(close, start);
        if (end == std::string::npos) break;
        out += text.substr(last, start - last);
        out += std::regex_replace(text.substr(start, end + close.size() - start), number, "#");
        last = end + close.size();
    }
    return out + text.substr(last);
}

// The walk's texts without the evaluated values of symbolic measures (value mode 0): their
// "value_is_valid" flag and their stored value. Such a value is the simplification of the
// measured expression, run on the evaluation workers, and in a figure full of constraints a
// single one takes many seconds (the fully substituted expression runs to hundreds of
// nodes), and every change of the figure starts all of them again; waiting for each at
// every step of a long walk takes hours. What the value is computed from (the construction,
// the measure's mode, name and settings) stays in the comparison, and the values of real
// measures too.
std::string WithoutSymbolicValues(const std::string& text) {
    static const std::string valid = "value_is_valid=\"";
    std::string out;
    out.reserve(text.size());
    bool symbolicMeasure = false;
    bool skippingValue = false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        std::string line = text.substr(start, end - start);
        start = end;
        // The element name of a start tag: from "<" to the first space.
        const std::size_t open = line.find_first_not_of('\t');
        const std::size_t space = line.find(' ', open == std::string::npos ? 0 : open);
        const std::string element = open != std::string::npos && line[open] == '<' && space != std::string::npos
                                        ? line.substr(open + 1, space - open - 1)
                                        : std::string();
        static const std::string measureSuffix = "_measure";
        if (element.size() > measureSuffix.size() &&
            element.compare(element.size() - measureSuffix.size(), measureSuffix.size(), measureSuffix) == 0)
            symbolicMeasure = line.find(" type=\"0\"") != std::string::npos;
        if (symbolicMeasure) {
            if (skippingValue) {
                if (line.find("</symscalar>") != std::string::npos) skippingValue = false;
                continue;
            }
            if (line.find("<symscalar name=\"value") != std::string::npos) {
                skippingValue = line.find("</symscalar>") == std::string::npos;
                continue;
            }
            const std::size_t flag = line.find(valid);
            if (flag != std::string::npos) line.replace(flag + valid.size(), 1, "#");
            if (line.find("_measure>") != std::string::npos && line.find("</") != std::string::npos)
                symbolicMeasure = false;
        }
        out += line;
    }
    return out;
}

class UndoRandomWalk : public edited_document::EditedDocument {
  protected:
    // A whole number in [0, count).
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }
    bool Chance(int percent) { return Pick(100) < percent; }

    template <typename Kind>
    ktItemWeakRef Any() {
        const auto items = AllOf<Kind>(document);
        return items.empty() ? ktItemWeakRef() : ktItemWeakRef(items[static_cast<std::size_t>(Pick(
                                                       static_cast<int>(items.size())))]);
    }
    ktItemWeakRef AnyItem() { return Any<ktItem>(); }
    // Two different points, or empty references.
    std::pair<ktItemWeakRef, ktItemWeakRef> TwoPoints() {
        const auto points = AllOf<ktPoint>(document);
        if (points.size() < 2) return {};
        const int first = Pick(static_cast<int>(points.size()));
        const int second = (first + 1 + Pick(static_cast<int>(points.size()) - 1)) % static_cast<int>(points.size());
        return {points[static_cast<std::size_t>(first)], points[static_cast<std::size_t>(second)]};
    }
    std::pair<ktItemWeakRef, ktItemWeakRef> TwoSegments() {
        const auto lines = AllOf<ktLineSegment>(document);
        if (lines.size() < 2) return {};
        const int first = Pick(static_cast<int>(lines.size()));
        const int second = (first + 1 + Pick(static_cast<int>(lines.size()) - 1)) % static_cast<int>(lines.size());
        return {lines[static_cast<std::size_t>(first)], lines[static_cast<std::size_t>(second)]};
    }
    HBReal Coordinate() { return HBReal((Pick(17) - 8) / 2.0); }
    const wchar_t* Length() {
        static const wchar_t* const lengths[] = {L"1", L"3/2", L"2", L"5/2", L"3", L"sqrt(2)"};
        return lengths[Pick(6)];
    }
    const wchar_t* Angle() {
        static const wchar_t* const angles[] = {L"pi/6", L"pi/4", L"pi/3", L"pi/2", L"2*pi/3"};
        return angles[Pick(5)];
    }
    dvAngleQuadrant Quadrant() { return dvAngleQuadrant(Chance(50), Chance(50)); }
    int Mode() { return Chance(30) ? 0 : 1; }
    void SelectOnly(const std::vector<ktItemWeakRef>& items) {
        document.DeselectAll();
        for (const ktItemWeakRef& item : items)
            if (const ktItemPtr locked = item.lock()) locked->SetSelected(true);
        document.MarkSelectionOutOfDate();
    }
    ktItemWeakRef AnyValueConstraint() {
        switch (Pick(3)) {
        case 0: return Any<ktDistanceConstraint>();
        case 1: return Any<ktCircleRadiusConstraint>();
        default: return Any<ktAngleConstraint>();
        }
    }
    ktItemWeakRef AnyMeasure() {
        switch (Pick(3)) {
        case 0: return Any<ktDistanceMeasure>();
        case 1: return Any<ktCircleRadiusMeasure>();
        default: return Any<ktAngleMeasure>();
        }
    }

    struct Action {
        const char* name;
        int weight;
        std::function<void(UndoRandomWalk&)> run;
    };

    // The user's actions and how often each is taken. Figures stay small: the adds of
    // new geometry stop at a few points, so that the constraints have something to act on.
    std::vector<Action> Actions() {
        return {
            {"add point", 6,
             [](UndoRandomWalk& t) {
                 if (AllOf<ktPoint>(t.document).size() < 7) {
                     const HBReal y = t.Coordinate();  // y first, as the seeds' walks drew
                     t.document.AddPoint(s_point(t.Coordinate(), y), HBReal(0.0));
                 }
             }},
            {"add segment", 6,
             [](UndoRandomWalk& t) {
                 const auto [a, b] = t.TwoPoints();
                 if (!a.expired()) t.document.AddLineSegment(a, b);
             }},
            {"add circle", 3,
             [](UndoRandomWalk& t) {
                 const auto [a, b] = t.TwoPoints();
                 if (!a.expired() && AllOf<ktCircle>(t.document).size() < 3) t.document.AddCircle(a, b);
             }},
            {"add distance constraint", 4,
             [](UndoRandomWalk& t) {
                 const auto [a, b] = t.TwoPoints();
                 if (!a.expired()) t.document.AddDistanceConstraint(a, b, Value(t.Length()));
             }},
            {"add radius constraint", 2,
             [](UndoRandomWalk& t) {
                 t.document.AddCircleRadiusConstraint(t.Any<ktCircle>(), Value(t.Length()));
             }},
            {"add angle constraint", 2,
             [](UndoRandomWalk& t) {
                 const auto [a, b] = t.TwoSegments();
                 if (!a.expired()) t.document.AddAngleConstraint(t.Quadrant(), a, b, Value(t.Angle()));
             }},
            {"add distance measure", 4,
             [](UndoRandomWalk& t) {
                 const auto [a, b] = t.TwoPoints();
                 if (!a.expired()) t.document.AddDistanceMeasure(a, b, t.Mode(), nullptr, nullptr, false);
             }},
            {"add radius measure", 2,
             [](UndoRandomWalk& t) {
                 t.document.AddCircleRadiusMeasure(t.Any<ktCircle>(), t.Mode(), nullptr, nullptr, false);
             }},
            {"add angle measure", 2,
             [](UndoRandomWalk& t) {
                 const auto [a, b] = t.TwoSegments();
                 if (!a.expired())
                     t.document.AddAngleMeasure(t.Quadrant(), a, b, t.Mode(), nullptr, nullptr, false);
             }},
            {"add distance annotation", 1,
             [](UndoRandomWalk& t) {
                 const auto [a, b] = t.TwoPoints();
                 if (!a.expired()) t.document.AddDistanceAnnotation(a, b, MUIRef(new MUIString(L"x")));
             }},
            {"type a value", 8,
             [](UndoRandomWalk& t) {
                 const ktItemWeakRef item = t.AnyValueConstraint();
                 const bool angle = static_cast<bool>(ktItemLock<ktAngleConstraint>(item));
                 t.document.SetItemValue(item, Value(angle ? t.Angle() : t.Length()), t.Chance(50));
             }},
            {"type a text", 2,
             [](UndoRandomWalk& t) { t.document.SetItemText(t.Any<ktDistanceConstraint>(), wxS("7/4"), false); }},
            {"convert measure", 4, [](UndoRandomWalk& t) { t.document.ConvertMeasurement(t.AnyMeasure()); }},
            {"constraint to measure", 3,
             [](UndoRandomWalk& t) { t.document.ConvertConstraintToMeasurement(t.AnyValueConstraint()); }},
            {"measure to constraint", 3,
             [](UndoRandomWalk& t) { t.document.ConvertMeasurementToConstraint(t.AnyMeasure()); }},
            {"constraint to annotation", 2,
             [](UndoRandomWalk& t) { t.document.ConvertConstraintToAnnotation(t.AnyValueConstraint()); }},
            {"relax", 2, [](UndoRandomWalk& t) { t.document.RelaxItems({t.AnyValueConstraint()}); }},
            {"drag", 8,
             [](UndoRandomWalk& t) {
                 std::vector<ktItemWeakRef> selected{t.AnyItem()};
                 if (t.Chance(30)) selected.push_back(t.AnyItem());
                 t.SelectOnly(selected);
                 // Each y is drawn before its x, as the seeds' walks drew them.
                 const HBReal fromY = t.Coordinate();
                 const s_point from(t.Coordinate(), fromY);
                 const HBReal byY = t.Coordinate() / HBReal(4.0);
                 const s_point to(from.x + t.Coordinate() / HBReal(4.0), from.y + byY);
                 t.document.DragSelection(from, to, s_point(HBReal(0.0), HBReal(0.0)),
                                          s_point(HBReal(8.0), HBReal(-8.0)));
             }},
            // The drag mode closes a drag with a step of its own.
            {"end drag", 4, [](UndoRandomWalk& t) { t.document.DragSelectedItems(); }},
            {"hide", 4,
             [](UndoRandomWalk& t) {
                 t.SelectOnly({t.AnyItem(), t.AnyItem()});
                 t.document.SetSelectedItemsHidden(true);
             }},
            {"show hidden", 2, [](UndoRandomWalk& t) { t.document.ShowHiddenItems(); }},
            {"delete", 4,
             [](UndoRandomWalk& t) {
                 t.SelectOnly({t.AnyItem()});
                 t.document.DeleteSelectedItems();
             }},
        };
    }

    // The conflict resolution of the draw view: a constraint that over-constrained the
    // figure is relaxed inside its own still open step, which then closes.
    void ResolveConflict() {
        std::shared_ptr<ktDoc::ConstraintReport> report = document.TakeFailureReport();
        if (!report) return;
        document.RelaxItems({report->item});
        report.reset();
    }

    // The walk does not wait for symbolic evaluations (see WithoutSymbolicValues).
    std::string WalkText() { return WithoutSymbolicValues(WithoutVariableValues(Text(false))); }

    std::mt19937 random_;
};

TEST_F(UndoRandomWalk, UndoingAndRedoingEverythingGivesBackEveryKeptDocumentText) {
    const int seed = EnvironmentNumber("QB_UNDO_WALK_SEED", 73);
    const int count = EnvironmentNumber("QB_UNDO_WALK_ACTIONS", 20);
    random_.seed(static_cast<std::mt19937::result_type>(seed));
    DrawFigure();
    const std::vector<Action> actions = Actions();
    int totalWeight = 0;
    for (const Action& action : actions) totalWeight += action.weight;

    // texts[i] is the document after the i-th recorded entry of the walk.
    std::vector<std::string> texts{WalkText()};
    std::vector<std::string> names{"start"};
    for (int step = 0; step < count; ++step) {
        int roll = Pick(totalWeight);
        const Action* chosen = &actions.front();
        for (const Action& action : actions) {
            if (roll < action.weight) {
                chosen = &action;
                break;
            }
            roll -= action.weight;
        }
        const std::string where = "seed " + std::to_string(seed) + ", action " + std::to_string(step) + " (" +
                                  chosen->name + ")";
        const std::size_t entries = Entries();
        chosen->run(*this);
        ResolveConflict();
        ASSERT_EQ(document.GetCommandDepth(), 0) << where;
        const std::string text = WalkText();
        const std::size_t added = Entries() - entries;
        ASSERT_LE(added, 1u) << where;
        if (added == 0) {
            // Nothing recorded: nothing may have changed, or undo would skip past it.
            ASSERT_TRUE(edited_document::SameDocumentText(text, texts.back()))
                << where << ": the document changed without an undo entry";
        } else {
            texts.push_back(text);
            names.push_back(where);
        }
    }

    for (std::size_t at = texts.size() - 1; at > 0; --at) {
        ASSERT_TRUE(document.Undo()) << "undo of " << names[at];
        ASSERT_TRUE(edited_document::SameDocumentText(WalkText(), texts[at - 1])) << "undo of " << names[at];
    }
    for (std::size_t at = 1; at < texts.size(); ++at) {
        ASSERT_TRUE(document.Redo()) << "redo of " << names[at];
        ASSERT_TRUE(edited_document::SameDocumentText(WalkText(), texts[at])) << "redo of " << names[at];
    }
}

}  // namespace test_undo_random_walk
}  // namespace qb
