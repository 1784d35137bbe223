// The values of every object of the drag benchmark's figures, numeric and exact, after the
// first solve and after a few drag moves, against a table recorded from the engine before
// the exact values of chained objects were made to share the values they are built from.
// Sharing must change how the values are held, never what they are.
//
// Setting QB_WRITE_DRAG_FIGURE_VALUES to a file name writes the table anew (to be pasted
// into drag_figure_values_table.inc) instead of comparing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/constraint/tests/drag_figures.h"
#include "engine/expr/arity_rvalue.h"
#include "engine/expr/change_counter.h"
#include "engine/geometry/sym_point.h"
#include "engine/graph/gline.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"

namespace qb {
namespace test_drag_figure_values {

struct DragFigureValueTable {
    const char* figure;
    std::vector<double> values;
};

const std::vector<DragFigureValueTable>& RecordedDragFigureValues() {
    static const std::vector<DragFigureValueTable> table = {
#include "engine/constraint/tests/drag_figure_values_table.inc"
    };
    return table;
}

// Stand-ins for what has no number: an object without an exact scalar there, and an exact
// value that is not finite (plus its kind).
constexpr double kDragValueNoExact = 1e300;
constexpr double kDragValueNotFinite = 2e300;

// One object's values with a label naming each.
struct DragFigureValues {
    std::vector<double> values;
    std::vector<std::string> labels;
    std::vector<bool> exact;

    void Add(double value, const std::string& label, bool isExact = false) {
        values.push_back(value);
        labels.push_back(label);
        exact.push_back(isExact);
    }
};

// Numeric: the object's own value by kind. Exact: each of the four scalars of its symbolic
// part evaluated afresh from its tree.
void AddDragObjectValues(gobject& object, const std::string& name, DragFigureValues& out) {
    switch (object.value_kind()) {
        case gtype::kPoint: {
            const s_point p = object.as_point();
            out.Add(p.x.GetValue(), name + " x");
            out.Add(p.y.GetValue(), name + " y");
            break;
        }
        case gtype::kLine:
        case gtype::kSegment: {
            const s_line l = object.as_line();
            out.Add(l.n.x.GetValue(), name + " a");
            out.Add(l.n.y.GetValue(), name + " b");
            out.Add(l.c.GetValue(), name + " c");
            break;
        }
        case gtype::kCircle: {
            const s_circle c = object.as_circle();
            out.Add(c.center.x.GetValue(), name + " cx");
            out.Add(c.center.y.GetValue(), name + " cy");
            out.Add(c.radius.GetValue(), name + " r");
            break;
        }
        default:
            break;
    }
    const SymBasicGeomObj* exact = SymBasicGeomObjOf(&object);
    if (exact == nullptr) return;
    const SymScalar* scalars[] = {&exact->first(), &exact->second(), &exact->third(),
                                  &exact->fourth()};
    for (int i = 0; i < 4; ++i) {
        const std::string label = name + " exact " + std::to_string(i);
        if (scalars[i]->IsEmpty()) {
            out.Add(kDragValueNoExact, label, true);
            continue;
        }
        // Every node's value recomputed from the variables' values, as a drag that changed
        // them would (nothing of the engine's state but the value caches changes).
        AdvanceChangeCounter();
        const HBReal value = (*scalars[i])->RefreshedValue();
        out.Add(value.IsFinite() ? value.GetValue()
                                 : kDragValueNotFinite + static_cast<double>(value.GetKind()),
                label, true);
    }
}

void AddDragFigureValues(const std::vector<HBGObject>& objects, DragFigureValues& out) {
    for (size_t k = 0; k < objects.size(); ++k) {
        if (objects[k]) AddDragObjectValues(*objects[k], "object " + std::to_string(k), out);
    }
}

// The first point dragged in small steps, each move resolved as the document's drag does.
void DragFigureMoves(constraint_engine& engine, const HBGObject& dragged, int moves) {
    engine.ClearRemovalMarks();
    engine.MarkForRemoval(dragged);
    double phase = 0.0;
    for (int k = 0; k < moves; ++k) {
        phase += 0.7;
        engine.DragSelection(s_vector(HBReal(0.05 * std::cos(phase)), HBReal(0.05 * std::sin(phase))));
        ASSERT_EQ(engine.ResolveConstraints(true), kGraphSolved);
    }
    engine.EndTrial();
    engine.ClearRemovalMarks();
}

struct DragFigureCase {
    std::string name;
    DragFigureValues values;
};

std::vector<DragFigureCase> ComputeDragFigureCases() {
    std::vector<DragFigureCase> cases;
    for (const bool chained : {true, false}) {
        drag_figures::DragFigure figure(chained ? 17 : 8, chained);
        const std::string name = chained ? "chained" : "separate";
        EXPECT_EQ(figure.engine.ResolveConstraints(false), kGraphSolved);
        cases.push_back({name + " solved", {}});
        AddDragFigureValues(figure.objects, cases.back().values);
        DragFigureMoves(figure.engine, figure.dragged, 3);
        cases.push_back({name + " dragged", {}});
        AddDragFigureValues(figure.objects, cases.back().values);
    }
    drag_figures::PointChain chain(40);
    EXPECT_EQ(chain.engine.ResolveConstraints(false), kGraphSolved);
    cases.push_back({"point chain solved", {}});
    AddDragFigureValues(chain.points, cases.back().values);
    DragFigureMoves(chain.engine, chain.points.front(), 3);
    cases.push_back({"point chain dragged", {}});
    AddDragFigureValues(chain.points, cases.back().values);
    return cases;
}

void WriteDragFigureTable(const std::vector<DragFigureCase>& cases, const char* path) {
    FILE* file = std::fopen(path, "w");
    ASSERT_NE(file, nullptr);
    for (const DragFigureCase& c : cases) {
        std::fprintf(file, "{\"%s\", {", c.name.c_str());
        for (size_t k = 0; k < c.values.values.size(); ++k) {
            std::fprintf(file, "%s%.17g", k % 4 == 0 ? "\n" : " ", c.values.values[k]);
            if (k + 1 < c.values.values.size()) std::fputc(',', file);
        }
        std::fprintf(file, "}},\n");
    }
    std::fclose(file);
}

// Numeric values are computed as before, so they agree to the last bits. An exact value
// is the same expression, but a coordinate that refers to a named coordinate is summed in
// another order than the copy of all its terms was, which moves the last bits; where the
// exact value holds the square root of a radicand that is zero in exact arithmetic (a
// point where a line touches a circle), the root of that rounding error, about 1e-8 of
// the coordinates, is all that differs. A wrong branch or a wrong formula is off by far
// more.
bool DragFigureValuesAgree(double recorded, double now, bool exact) {
    if (recorded == now) return true;
    const double tolerance = exact ? 1e-7 : 1e-12;
    return std::fabs(recorded - now) <= tolerance * std::max(1.0, std::fabs(recorded));
}

TEST(DragFigureValues, EveryObjectKeepsItsNumericAndExactValues) {
    const std::vector<DragFigureCase> cases = ComputeDragFigureCases();
    if (const char* path = std::getenv("QB_WRITE_DRAG_FIGURE_VALUES")) {
        WriteDragFigureTable(cases, path);
        GTEST_SKIP() << "table written to " << path;
    }
    const std::vector<DragFigureValueTable>& recorded = RecordedDragFigureValues();
    ASSERT_EQ(recorded.size(), cases.size());
    for (size_t c = 0; c < cases.size(); ++c) {
        SCOPED_TRACE(cases[c].name);
        ASSERT_EQ(recorded[c].figure, cases[c].name);
        const std::vector<double>& now = cases[c].values.values;
        ASSERT_EQ(recorded[c].values.size(), now.size());
        int failures = 0;
        for (size_t k = 0; k < now.size() && failures < 10; ++k) {
            if (DragFigureValuesAgree(recorded[c].values[k], now[k], cases[c].values.exact[k])) {
                continue;
            }
            ++failures;
            ADD_FAILURE() << cases[c].values.labels[k] << ": recorded " << recorded[c].values[k]
                          << ", now " << now[k];
        }
    }
}

// The operand handles the exact coordinates of a chain's points hold at their top: a point
// that copied every term of the previous one would make this grow with the square of the
// chain's length.
size_t ChainCoordinateOperands(int length) {
    drag_figures::PointChain chain(length);
    EXPECT_EQ(chain.engine.ResolveConstraints(false), kGraphSolved);
    size_t operands = 0;
    for (const HBGObject& point : chain.points) {
        const SymBasicGeomObj* exact = SymBasicGeomObjOf(point.get());
        if (exact == nullptr) continue;
        for (const SymScalar* x : {&exact->first(), &exact->second()}) {
            const NaryRValue* sum = x->IsTag(NodeTag::Sum) ? AsNary(x->Node()) : nullptr;
            operands += sum != nullptr ? sum->Operands().size() : 1;
        }
    }
    return operands;
}

TEST(DragFigureValues, ChainedPointsReferToThePreviousCoordinatesInsteadOfCopyingThem) {
    const size_t short_chain = ChainCoordinateOperands(100);
    const size_t long_chain = ChainCoordinateOperands(400);
    EXPECT_GT(short_chain, 200u);
    // Four times the points: four times the operands when each link refers to the previous
    // coordinates, sixteen times when it copies them.
    EXPECT_LT(long_chain, 5 * short_chain);
}


// A figure with a chain of units whose A points are tied by distances and units that hang
// on nothing but their own A point; a drag moves one chained A point and then one
// independent A point. After every move all the objects' numeric and exact values and the
// measures of each unit (the distance from A to C, the circle's radius) must be those a
// full solve of the figure as it now stands gives: whatever a move leaves out of its solve
// (parts that do not depend on what it moved) has to hold the same values already.
struct MixedDragFigure {
    constraint_engine engine;
    std::vector<HBGObject> objects;
    std::vector<HBGObject> aPoints;
    std::vector<std::pair<HBGObject, HBGObject>> measured;  // (A, C) and (circle, null)

    MixedDragFigure(int chained, int separate) {
        engine.SetupNamespaces();
        bool accepted = false;
        HBGObject previous;
        for (int k = 0; k < chained + separate; ++k) {
            const double x = 3.0 * k;
            const HBGObject a = Keep(Point(x, 0.1 * k));
            const HBGObject b = Keep(Point(x + 0.8, 0.6));
            Keep(engine.AddDistance(a, b, SymScalar(1), accepted));
            Keep(engine.AddSegment(a, b, false));
            const HBGObject circle = Keep(engine.AddCircle(a, b, false));
            const HBGObject c = Keep(Point(x - 0.6, 0.8));
            Keep(engine.AddIncidence(c, circle, accepted));
            HBGObject line(new gline(s_line(HBReal(-0.6), HBReal(0.8), HBReal(-1.0))));
            engine.AddObject(line.get());
            Keep(line);
            Keep(engine.AddTangency(line, circle, accepted));
            Keep(engine.AddIncidence(c, line, accepted));
            if (k > 0 && k < chained) Keep(engine.AddDistance(previous, a, SymScalar(3), accepted));
            aPoints.push_back(a);
            measured.emplace_back(a, c);
            measured.emplace_back(circle, HBGObject());
            previous = a;
        }
    }

    DragFigureValues Values() {
        DragFigureValues values;
        AddDragFigureValues(objects, values);
        for (size_t k = 0; k < measured.size(); ++k) {
            const auto& [first, second] = measured[k];
            const SymScalar measure = second ? engine.MeasureDistance(first, second) : engine.MeasureRadius(first);
            AdvanceChangeCounter();
            values.Add(measure.IsEmpty() ? kDragValueNoExact : measure->RefreshedValue().GetValue(),
                       "measure " + std::to_string(k), true);
        }
        return values;
    }

  private:
    HBGObject Point(double x, double y) {
        return engine.AddPointAt(SymPoint(SymScalar(HBReal(x)), SymScalar(HBReal(y))), false);
    }
    HBGObject Keep(const HBGObject& object) {
        objects.push_back(object);
        return object;
    }
};

void ExpectSameDragValues(const DragFigureValues& moved, const DragFigureValues& solved) {
    ASSERT_EQ(moved.values.size(), solved.values.size());
    int failures = 0;
    for (size_t k = 0; k < moved.values.size() && failures < 10; ++k) {
        if (DragFigureValuesAgree(solved.values[k], moved.values[k], moved.exact[k])) continue;
        ++failures;
        ADD_FAILURE() << moved.labels[k] << ": after the move " << moved.values[k] << ", after a full solve "
                      << solved.values[k];
    }
}

TEST(DragFigureValues, EveryMoveLeavesTheValuesAFullSolveGives) {
    MixedDragFigure figure(6, 3);
    ASSERT_EQ(figure.engine.ResolveConstraints(false), kGraphSolved);
    // The third chained A point (points before and after it in the chain) and the second
    // independent one.
    for (const size_t dragged : {size_t{2}, size_t{7}}) {
        SCOPED_TRACE("dragging A point " + std::to_string(dragged));
        const DragFigureValues before = figure.Values();
        figure.engine.ClearRemovalMarks();
        figure.engine.MarkForRemoval(figure.aPoints[dragged]);
        double phase = 0.0;
        for (int move = 0; move < 4; ++move) {
            SCOPED_TRACE("move " + std::to_string(move));
            phase += 0.9;
            ASSERT_TRUE(figure.engine.DragSelection(
                s_vector(HBReal(0.07 * std::cos(phase)), HBReal(0.07 * std::sin(phase)))));
            ASSERT_EQ(figure.engine.ResolveConstraints(false), kGraphSolved);
            const DragFigureValues moved = figure.Values();
            // The move did move something: the dragged point.
            EXPECT_NE(moved.values, before.values);
            ASSERT_EQ(figure.engine.ResolveConstraints(false), kGraphSolved);
            ExpectSameDragValues(moved, figure.Values());
        }
        figure.engine.EndTrial();
        figure.engine.ClearRemovalMarks();
    }
}

// Moves that leave the exact values out (a held drag's) place every object where moves that
// build them do, to the last bit; the exact values they left out are built by the first
// measurement, or when the drag asks for them, and are then those a full solve gives.
TEST(DragFigureValues, MovesWithoutExactValuesPlaceTheFigureAsMovesWithThem) {
    MixedDragFigure deferred(6, 3);
    MixedDragFigure building(6, 3);
    deferred.engine.SetDeferExactValues(true);
    for (MixedDragFigure* f : {&deferred, &building}) {
        ASSERT_EQ(f->engine.ResolveConstraints(false), kGraphSolved);
        f->engine.ClearRemovalMarks();
        f->engine.MarkForRemoval(f->aPoints[2]);
    }
    EXPECT_FALSE(deferred.engine.ExactValuesPending()) << "a solve that is no move builds them";
    double phase = 0.0;
    int pending = 0;
    for (int move = 0; move < 6; ++move) {
        SCOPED_TRACE("move " + std::to_string(move));
        phase += 0.9;
        const s_vector d(HBReal(0.07 * std::cos(phase)), HBReal(0.07 * std::sin(phase)));
        for (MixedDragFigure* f : {&deferred, &building}) {
            ASSERT_TRUE(f->engine.DragSelection(d));
            ASSERT_EQ(f->engine.ResolveConstraints(true), kGraphSolved);
        }
        EXPECT_FALSE(building.engine.ExactValuesPending());
        if (deferred.engine.ExactValuesPending()) ++pending;
        for (size_t k = 0; k < deferred.objects.size(); ++k) {
            const gobject& a = *deferred.objects[k];
            const gobject& b = *building.objects[k];
            if (a.value_kind() != gtype::kPoint) continue;
            EXPECT_EQ(a.as_point().x.GetValue(), b.as_point().x.GetValue()) << "object " << k;
            EXPECT_EQ(a.as_point().y.GetValue(), b.as_point().y.GetValue()) << "object " << k;
        }
    }
    // Moves that took the plans of the move before left the exact values out (a chain
    // moved round a circle may have to plan some moves afresh, which builds them).
    EXPECT_GE(pending, 2);
    // A measurement builds what the moves left out before it reads the figure.
    const SymScalar measured = deferred.engine.MeasureDistance(deferred.measured[0].first, deferred.measured[0].second);
    EXPECT_FALSE(deferred.engine.ExactValuesPending());
    const SymScalar expected = building.engine.MeasureDistance(building.measured[0].first, building.measured[0].second);
    EXPECT_EQ(measured.ToText(15), expected.ToText(15));
    // After one more move, the drag's own request; then every value is a full solve's.
    for (MixedDragFigure* f : {&deferred, &building}) {
        ASSERT_TRUE(f->engine.DragSelection(s_vector(HBReal(0.03), HBReal(-0.02))));
        ASSERT_EQ(f->engine.ResolveConstraints(true), kGraphSolved);
    }
    EXPECT_TRUE(deferred.engine.ExactValuesPending());
    deferred.engine.CompleteExactValues();
    EXPECT_FALSE(deferred.engine.ExactValuesPending());
    const DragFigureValues ended = deferred.Values();
    ExpectSameDragValues(ended, building.Values());
    for (MixedDragFigure* f : {&deferred, &building}) {
        f->engine.EndTrial();
        f->engine.ClearRemovalMarks();
    }
    ASSERT_EQ(deferred.engine.ResolveConstraints(false), kGraphSolved);
    ExpectSameDragValues(ended, deferred.Values());
}

}  // namespace test_drag_figure_values
}  // namespace qb
