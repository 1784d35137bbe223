// The symbolic circle and line steps on hand-built figures: each step draws its numeric
// value and stores the same object exactly. For every solved figure the exact value,
// evaluated, is the drawn value within 1e-9 of the figure's scale; freedoms left to the
// drawn value become new variables named as the provider names them; a failed step leaves
// no exact value marked known.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/construct/circle_construction_steps.h"
#include "engine/construct/step_objects.h"
#include "engine/construct/sym_circle_constructions.h"
#include "engine/construct/sym_construct_cddd.h"
#include "engine/construct/sym_line_constructions.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/measure_edges.h"
#include "engine/graph/symbolic/sym_vertices.h"
#include "engine/graph/symbolic/symbolic_measures.h"
#include "engine/graph/tests/free_variable_provider.h"
#include "engine/graph/tests/graph_test_support.h"

namespace qb {
namespace test_sym_circle_line_steps {

using test_doubles::FreeVariableProvider;
using test_doubles::Keep;

// The expression evaluated from its variables' values (not the cached number).
double V(const SymScalar& s) { return s.Node().NumericValue().GetValue(); }

// The exact value's numbers against the drawn value, relative to the figure's scale (the
// given scale of its inputs, or the drawn object's own size when that is larger).
::testing::AssertionResult ExactMatchesDrawn(gobject& object, double scale) {
    SymBasicGeomObj* part = object.symbolic_part();
    if (!part) return ::testing::AssertionFailure() << "no exact value";
    if (!object.has_flag(gflag::kSymbolicValueKnown)) {
        return ::testing::AssertionFailure() << "exact value not marked known";
    }
    if (object.type_code() == gtype::kPoint || object.type_code() == gtype::kCircle) {
        const s_point drawn = object.as_point();
        const double size =
            std::abs(drawn.x.GetValue()) + std::abs(drawn.y.GetValue()) +
            (object.type_code() == gtype::kCircle ? std::abs(object.numeric_value().GetValue())
                                                  : 0.0);
        const double tolerance = 1e-9 * (1 + std::max(scale, size));
        const SymPoint exact = part->to_point();
        double error = std::abs(V(exact.X()) - drawn.x.GetValue()) +
                       std::abs(V(exact.Y()) - drawn.y.GetValue());
        if (object.type_code() == gtype::kCircle) {
            error += std::abs(V(part->radius()) - object.numeric_value().GetValue());
        }
        if (!(error <= tolerance)) {
            return ::testing::AssertionFailure()
                   << "exact (" << V(exact.X()) << ", " << V(exact.Y()) << ") drawn ("
                   << drawn.x.GetValue() << ", " << drawn.y.GetValue() << ") error " << error;
        }
        return ::testing::AssertionSuccess();
    }
    const s_line drawn = object.as_line();
    const double tolerance = 1e-9 * (1 + scale);
    const SymLine exactLine = part->to_line();
    const s_line exact(HBReal(V(exactLine.NormalX())), HBReal(V(exactLine.NormalY())),
                       HBReal(V(exactLine.Constant())));
    const double dl = drawn.n.Length().GetValue(), el = exact.n.Length().GetValue();
    const double error = std::abs(exact.n.x.GetValue() / el - drawn.n.x.GetValue() / dl) +
                         std::abs(exact.n.y.GetValue() / el - drawn.n.y.GetValue() / dl) +
                         std::abs(exact.c.GetValue() / el - drawn.c.GetValue() / dl);
    if (!(error <= tolerance)) {
        return ::testing::AssertionFailure()
               << "exact (" << exact.n.x.GetValue() / el << ", " << exact.n.y.GetValue() / el
               << ", " << exact.c.GetValue() / el << ") drawn (" << drawn.n.x.GetValue() / dl
               << ", " << drawn.n.y.GetValue() / dl << ", " << drawn.c.GetValue() / dl << ")";
    }
    return ::testing::AssertionSuccess();
}

// A figure of free exact objects and the edges of one step.
class Figure {
  public:
    explicit Figure(SymGeometricSolver& solver, FreeVariableProvider& provider)
        : solver_(solver), provider_(provider) {}

    // A point at free variables (u, v), defined and exactly known.
    SymGPoint* Point(double x, double y) {
        return Known(keep_(new SymGPoint(&solver_, provider_.NewPointVariables(s_point(x, y)))));
    }
    // A circle about (x, y) through (x + r, y), both points free. The point through which
    // it passes takes its variables first (as does a line's second point): the variables'
    // numbering is part of the figure a test builds.
    SymGCircle* Circle(double x, double y, double r) {
        SymGPoint* through = Point(x + r, y);
        return Known(keep_(new SymGCircle(&solver_, Point(x, y), through)));
    }
    // The line through two free points.
    SymGSegment* Line(double x1, double y1, double x2, double y2) {
        SymGPoint* second = Point(x2, y2);
        return Known(keep_(new SymGSegment(&solver_, Point(x1, y1), second)));
    }
    // The object to construct (not yet known exactly); circles with a free radius.
    SymGCircle* OutputCircle(double x, double y, double r) {
        SymGPoint* through = Point(x + r, y);
        auto* c = keep_(new SymGCircle(&solver_, Point(x, y), through));
        c->set_flag2(gflag2::kRadiusFixed, false);
        c->set_flag(gflag::kSymbolicValueKnown, false);
        return c;
    }
    SymGPoint* OutputPoint(double x, double y) {
        auto* p =
            keep_(new SymGPoint(&solver_, SymPoint(SymScalar(HBReal(x)), SymScalar(HBReal(y)))));
        p->set_flag(gflag::kSymbolicValueKnown, false);
        return p;
    }
    SymGLine* OutputLine(double a, double b, double c) {
        auto* l = keep_(new SymGLine(&solver_, SymLine(SymScalar(HBReal(a)), SymScalar(HBReal(b)),
                                                       SymScalar(HBReal(c)), false)));
        l->set_flag(gflag::kSymbolicValueKnown, false);
        return l;
    }

    template <class E>
    E* Link(E* e) {
        keep_(e)->attach();
        e->set_flag(gflag::kDefined, true);
        return e;
    }
    SymDistance* Distance(gobject* a, gobject* b, double d) {
        return Link(new SymDistance(a, b, SymScalar(HBReal(d)), false));
    }
    SymIncidence* Incidence(gobject* p, gobject* o) { return Link(new SymIncidence(p, o)); }
    SymTangency* Tangency(gobject* a, gobject* b) { return Link(new SymTangency(a, b)); }

  private:
    template <class T>
    T* Known(T* object) {
        object->set_flag(gflag::kDefined, true);
        object->set_flag2(gflag2::kExists, true);
        object->set_flag(gflag::kSymbolicValueKnown, true);
        return object;
    }

    SymGeometricSolver& solver_;
    FreeVariableProvider& provider_;
    Keep keep_;
};

// prepare, then evaluate when the inputs are known (as the plan runs a step).
bool RunStep(construction& step) {
    step.prepare();
    if (!step.inputs_known()) return false;
    step.evaluate();
    step.after_evaluate();
    return step.output_object()->has_flag(gflag::kDefined);
}

// The drawn circle of a two-condition step meets one of its conditions: the centre's
// distance from the reference's centre, or from its line, is the condition's target at the
// drawn radius.
::testing::AssertionResult DrawnMeets(const edge& e, const gobject& out, int32_t side) {
    const gobject& reference = *e.other_end(&out);
    const double target = std::abs(signed_target_distance(e, side).GetValue());
    const s_point centre = out.as_point();
    const double actual =
        IsRoundObject(reference)
            ? Distance(centre, reference.as_point()).GetValue()
            : std::abs(SignedDistance(centre, reference.as_line()).GetValue());
    if (std::abs(actual - target) <= 1e-9 * (1 + target)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the centre lies " << actual << " from the reference, "
                                         << "the condition asks " << target;
}

class SymStepsTest : public ::testing::Test {
  protected:
    FreeVariableProvider provider;
    SymGeometricSolver solver{provider};
    Figure f{solver, provider};
};

struct StepCase {
    const char* name;
    // Builds the figure and the step; the step's output must come out defined.
    std::function<std::unique_ptr<construction>(Figure&, SymGeometricSolver*)> build;
    // The new variables' names the step must make (a prefix of each, in order).
    std::vector<std::wstring> newVariables = {};
};

TEST_F(SymStepsTest, EveryStepStoresTheDrawnObjectExactly) {
    const std::vector<StepCase> cases = {
        {"line at a distance from a point: free direction",
         [](Figure& f, SymGeometricSolver* s) {
             SymGLine* out = f.OutputLine(0.6, 0.8, -1);
             return std::make_unique<SymConstructLD>(s, out, f.Distance(f.Point(1, 2), out, 2));
         },
         {L"θ"}},
        {"line through a point: free direction",
         [](Figure& f, SymGeometricSolver* s) {
             SymGLine* out = f.OutputLine(0, 1, -1);
             return std::make_unique<SymConstructLD>(s, out, f.Incidence(f.Point(1, 2), out));
         },
         {L"θ"}},
        {"parallel at a distance",
         [](Figure& f, SymGeometricSolver* s) {
             SymGLine* out = f.OutputLine(0, 1, -4);
             return std::make_unique<SymConstructLParallelD>(
                 s, out, f.Distance(f.Line(0, 1, 5, 2), out, 1.5));
         }},
        {"parallel at a distance, normal reversed",
         [](Figure& f, SymGeometricSolver* s) {
             SymGLine* out = f.OutputLine(0, -1, -2);
             return std::make_unique<SymConstructLParallelD>(
                 s, out, f.Distance(out, f.Line(0, 1, 5, 2), 1.5));
         }},
        {"line through two points",
         [](Figure& f, SymGeometricSolver* s) {
             SymGLine* out = f.OutputLine(0.3, 1, 0);
             return std::make_unique<SymConstructLDD>(s, out, f.Incidence(f.Point(0, 0), out),
                                                      f.Incidence(f.Point(4, 3), out));
         }},
        {"line through two points, normal the other way",
         [](Figure& f, SymGeometricSolver* s) {
             SymGLine* out = f.OutputLine(0.3, -1, 0);
             return std::make_unique<SymConstructLDD>(s, out, f.Incidence(f.Point(0, 0), out),
                                                      f.Incidence(f.Point(4, 3), out));
         }},
        {"outer tangent of two circles",
         [](Figure& f, SymGeometricSolver* s) {
             SymGLine* out = f.OutputLine(0, 1, -2.5);
             return std::make_unique<SymConstructLDD>(s, out, f.Tangency(f.Circle(0, 0, 2), out),
                                                      f.Tangency(f.Circle(6, 0, 1), out));
         }},
        {"inner tangent of two circles",
         [](Figure& f, SymGeometricSolver* s) {
             SymGLine* out = f.OutputLine(0.3, 1, -0.5);
             return std::make_unique<SymConstructLDD>(s, out, f.Tangency(f.Circle(0, 0, 2), out),
                                                      f.Tangency(out, f.Circle(6, 0, 1)));
         }},
        {"line through a point tangent to a circle",
         [](Figure& f, SymGeometricSolver* s) {
             SymGLine* out = f.OutputLine(0.2, 1, -1.5);
             return std::make_unique<SymConstructLDD>(s, out, f.Incidence(f.Point(-3, 1), out),
                                                      f.Tangency(f.Circle(3, -1, 1.5), out));
         }},
        {"tangent at a point of a circle",
         [](Figure& f, SymGeometricSolver* s) {
             SymGLine* out = f.OutputLine(0.6, 0.8, 2.1);
             SymGCircle* circle = f.Circle(0, 0, 2);
             SymGPoint* on = f.Point(-1.2, -1.6);
             f.Incidence(on, circle);
             return std::make_unique<SymConstructLDD>(s, out, f.Incidence(on, out),
                                                      f.Tangency(circle, out));
         }},
        {"tangent at a point of a circle, normal towards the centre",
         [](Figure& f, SymGeometricSolver* s) {
             SymGLine* out = f.OutputLine(0.6, 0.8, 1.9);
             SymGCircle* circle = f.Circle(0, 0, 2);
             SymGPoint* on = f.Point(-1.2, -1.6);
             f.Incidence(on, circle);
             return std::make_unique<SymConstructLDD>(s, out, f.Tangency(circle, out),
                                                      f.Incidence(on, out));
         }},
        {"line at an angle: free offset",
         [](Figure& f, SymGeometricSolver* s) {
             SymGLine* out = f.OutputLine(1, 1, -2);
             SymGSegment* ref = f.Line(0, 0, 3, 1);
             auto* angle = f.Link(new SymAngle(ref, out, SymAngleValue(SymScalar(HBReal(0.7)), 0)));
             return std::make_unique<SymConstructLA>(s, out, angle);
         },
         {L"d"}},
        {"line along a direction: free offset",
         [](Figure& f, SymGeometricSolver* s) {
             SymGLine* out = f.OutputLine(-1, 1, 1);
             auto* direction =
                 f.Link(new SymDirection(out, SymAngleValue(SymScalar(HBReal(0.9)), 0), false));
             return std::make_unique<SymConstructLDir>(s, out, direction);
         },
         {L"d"}},
        {"line through a point at an angle to a line",
         [](Figure& f, SymGeometricSolver* s) {
             SymGLine* out = f.OutputLine(1, 1, -2);
             SymGSegment* ref = f.Line(0, 0, 3, 1);
             auto* angle = f.Link(new SymAngle(ref, out, SymAngleValue(SymScalar(HBReal(0.7)), 0)));
             return std::make_unique<SymConstructLAD>(s, out, angle,
                                                      f.Incidence(f.Point(1, 3), out));
         }},
        {"line at an angle to a line and a distance from a circle",
         [](Figure& f, SymGeometricSolver* s) {
             SymGLine* out = f.OutputLine(-1, 1, 3);
             SymGSegment* ref = f.Line(0, 0, 3, 1);
             auto* angle = f.Link(new SymAngle(out, ref, SymAngleValue(SymScalar(HBReal(1.1)), 0)));
             return std::make_unique<SymConstructLAD>(s, out, angle,
                                                      f.Distance(f.Circle(1, 3, 0.5), out, 1));
         }},
        {"line along a direction at a distance from a point",
         [](Figure& f, SymGeometricSolver* s) {
             SymGLine* out = f.OutputLine(-1, 1, 1);
             auto* direction =
                 f.Link(new SymDirection(out, SymAngleValue(SymScalar(HBReal(0.9)), 0), false));
             return std::make_unique<SymConstructLDirD>(s, out, direction,
                                                        f.Distance(f.Point(2, -1), out, 1.5));
         }},
        {"circle through two points: free radius",
         [](Figure& f, SymGeometricSolver* s) {
             SymGCircle* out = f.OutputCircle(2, 3, 2);
             return std::make_unique<SymConstructCDDFreeRadius>(
                 s, out, f.Incidence(f.Point(0, 0), out), f.Incidence(f.Point(4, 1), out));
         },
         {L"r"}},
        {"circle through a point touching a line: free radius",
         [](Figure& f, SymGeometricSolver* s) {
             SymGCircle* out = f.OutputCircle(2, 2, 1.5);
             return std::make_unique<SymConstructCDDFreeRadius>(
                 s, out, f.Tangency(f.Line(-5, 0, 5, 0.5), out), f.Incidence(f.Point(1, 3), out));
         },
         {L"r"}},
        {"circle of given radius through a point",
         [](Figure& f, SymGeometricSolver* s) {
             SymGCircle* out = f.OutputCircle(2, 2, 1.5);
             auto* radius = f.Link(new SymRadius(out, SymScalar(HBReal(2.5))));
             return std::make_unique<SymConstructCDRadius>(s, out, f.Incidence(f.Point(0, 0), out),
                                                           radius);
         },
         {L"θ"}},
        {"circle of given radius through two points",
         [](Figure& f, SymGeometricSolver* s) {
             SymGCircle* out = f.OutputCircle(2, 2, 1.5);
             auto* radius = f.Link(new SymRadius(out, SymScalar(HBReal(2.5))));
             return std::make_unique<SymConstructCDDRadius>(
                 s, out, f.Incidence(f.Point(0, 0), out), f.Incidence(f.Point(3, 1), out), radius);
         }},
        {"concentric circle through a point",
         [](Figure& f, SymGeometricSolver* s) {
             SymGCircle* out = f.OutputCircle(1, 2, 1);
             auto* e = f.Link(new gconcentric(f.Point(1, 2), out));
             return std::make_unique<SymConstructCConcentricD>(s, out, e,
                                                               f.Incidence(f.Point(4, 6), out));
         }},
        {"concentric circle touching a circle from inside",
         [](Figure& f, SymGeometricSolver* s) {
             SymGCircle* out = f.OutputCircle(0, 0, 6);
             auto* e = f.Link(new gconcentric(f.Point(0, 0), out));
             return std::make_unique<SymConstructCConcentricD>(s, out, e,
                                                               f.Tangency(f.Circle(3, 0, 1), out));
         }},
        {"concentric circle at a distance from a line",
         [](Figure& f, SymGeometricSolver* s) {
             SymGCircle* out = f.OutputCircle(1, 3, 1);
             auto* e = f.Link(new gconcentric(f.Point(1, 3), out));
             return std::make_unique<SymConstructCConcentricD>(
                 s, out, e, f.Distance(f.Line(-3, 0, 4, 0.5), out, 0.5));
         }},
        {"concentric circle of given radius",
         [](Figure& f, SymGeometricSolver* s) {
             SymGCircle* out = f.OutputCircle(3, 3, 1);
             auto* e = f.Link(new gconcentric(f.Point(1, 2), out));
             auto* radius = f.Link(new SymRadius(out, SymScalar(HBReal(2.5))));
             return std::make_unique<SymConstructCConcentricRadius>(s, out, e, radius);
         }},
        {"circle at a distance from a point: free direction and radius",
         [](Figure& f, SymGeometricSolver* s) {
             SymGCircle* out = f.OutputCircle(3, 1, 1);
             return std::make_unique<SymConstructCD>(s, out, f.Distance(f.Point(0, 0), out, 2));
         },
         {L"θ", L"r"}},
        {"point on a line: free position",
         [](Figure& f, SymGeometricSolver* s) {
             SymGPoint* out = f.OutputPoint(2, 3);
             return std::make_unique<SymConstructCD>(s, out, f.Incidence(out, f.Line(0, 0, 4, 1)));
         },
         {L"d"}},
        {"point at distances from two points",
         [](Figure& f, SymGeometricSolver* s) {
             SymGPoint* out = f.OutputPoint(2, 2);
             return std::make_unique<SymConstructCDD>(s, out, f.Distance(f.Point(0, 0), out, 3),
                                                      f.Distance(f.Point(4, 0), out, 3.5), nullptr);
         }},
        {"point at distances from two points, lower branch",
         [](Figure& f, SymGeometricSolver* s) {
             SymGPoint* out = f.OutputPoint(2, -2);
             return std::make_unique<SymConstructCDD>(s, out, f.Distance(f.Point(0, 0), out, 3),
                                                      f.Distance(f.Point(4, 0), out, 3.5), nullptr);
         }},
        {"point at a distance from a point and on a line",
         [](Figure& f, SymGeometricSolver* s) {
             SymGPoint* out = f.OutputPoint(2, 1);
             return std::make_unique<SymConstructCDD>(s, out,
                                                      f.Incidence(out, f.Line(-1, 0.5, 5, 1.5)),
                                                      f.Distance(f.Point(0, 0), out, 2.5), nullptr);
         }},
        {"point on two lines",
         [](Figure& f, SymGeometricSolver* s) {
             SymGPoint* out = f.OutputPoint(1, 1);
             return std::make_unique<SymConstructCDD>(s, out, f.Incidence(out, f.Line(0, 0, 4, 1)),
                                                      f.Incidence(out, f.Line(0, 3, 2, -1)),
                                                      nullptr);
         }},
        {"circle through three points",
         [](Figure& f, SymGeometricSolver* s) {
             SymGCircle* out = f.OutputCircle(1, 1, 2);
             return std::make_unique<SymConstructCDDD>(s, out, f.Incidence(f.Point(0, 0), out),
                                                       f.Incidence(f.Point(4, 0), out),
                                                       f.Incidence(f.Point(1, 3), out));
         }},
        {"circle through two points touching a line",
         [](Figure& f, SymGeometricSolver* s) {
             SymGCircle* out = f.OutputCircle(2, 2, 2);
             return std::make_unique<SymConstructCDDD>(s, out, f.Incidence(f.Point(0, 1), out),
                                                       f.Incidence(f.Point(4, 1), out),
                                                       f.Tangency(f.Line(-5, -0.5, 5, -0.3), out));
         }},
        {"circle touching three lines",
         [](Figure& f, SymGeometricSolver* s) {
             SymGCircle* out = f.OutputCircle(2, 1, 1);
             return std::make_unique<SymConstructCDDD>(s, out, f.Tangency(f.Line(0, 0, 4, 0), out),
                                                       f.Tangency(f.Line(0, 0, 2, 3), out),
                                                       f.Tangency(f.Line(4, 0, 2, 3), out));
         }},
        {"concentric circle: free radius",
         [](Figure& f, SymGeometricSolver* s) {
             SymGCircle* out = f.OutputCircle(3, 3, 1);
             auto* e = f.Link(new gconcentric(f.Point(1, 2), out));
             return std::make_unique<SymConstructCConcentric>(s, out, e);
         },
         {L"r"}},
        {"circle of given radius: free centre",
         [](Figure& f, SymGeometricSolver* s) {
             SymGCircle* out = f.OutputCircle(3, 3, 1);
             auto* e = f.Link(new SymRadius(out, SymScalar(HBReal(2.5))));
             return std::make_unique<SymConstructCRadius>(s, out, e);
         },
         {L"u", L"v"}},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        FreeVariableProvider local;
        SymGeometricSolver localSolver{local};
        Figure figure(localSolver, local);
        std::unique_ptr<construction> step = c.build(figure, &localSolver);
        const size_t before = local.names().Names().size();
        ASSERT_TRUE(RunStep(*step));
        gobject& out = *step->output_object();
        EXPECT_TRUE(ExactMatchesDrawn(out, 10));
        // The radius variants hold the radius only for their own evaluation.
        if (out.type_code() == gtype::kCircle) {
            EXPECT_FALSE(out.has_flag2(gflag2::kRadiusFixed));
        }
        // The new free variables, in order, among the names handed out by the step.
        const auto& names = local.names().Names();
        size_t next = 0;
        for (size_t i = before; i < names.size() && next < c.newVariables.size(); ++i) {
            if (names[i].rfind(c.newVariables[next], 0) == 0) ++next;
        }
        EXPECT_EQ(next, c.newVariables.size()) << "missing new variables";
    }
}

// A line at an exact angle whose edge has the supplement bit: the numeric step turns the
// line so that the edge's measure is the value, and the exact line is the drawn one (the
// half turn added as the exact constant pi), from either end of the edge.
TEST_F(SymStepsTest, AHalfTurnAngleGivesTheSameLineExactlyAndNumerically) {
    for (const uint8_t bits : {kAngleSupplement, uint8_t(kAngleSupplement | kAngleKeepSign)}) {
        for (const bool outputFirst : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "bits " << int(bits) << " first " << outputFirst);
            FreeVariableProvider local;
            SymGeometricSolver localSolver{local};
            Figure figure(localSolver, local);
            SymGLine* out = figure.OutputLine(1, 1, -2);
            SymGSegment* ref = figure.Line(0, 0, 3, 1);
            const SymAngleValue value(PiConstant() / SymScalar(3), 0);
            auto* angle = figure.Link(outputFirst ? new SymAngle(out, ref, value)
                                                  : new SymAngle(ref, out, value));
            angle->set_orientation_bits(bits);
            SymConstructLA step(&localSolver, out, angle);
            ASSERT_TRUE(RunStep(step));
            EXPECT_TRUE(angle->holds(HBReal(1e-9)));
            EXPECT_TRUE(ExactMatchesDrawn(*out, 10));
        }
    }
}

}  // namespace test_sym_circle_line_steps
}  // namespace qb

namespace qb {
namespace test_sym_circle_line_steps {

// Seeded random figures: every step kind against random references and edges, from a random
// present value. Whatever the numeric step decides, the exact value follows it: a drawn
// object's exact value is the drawn one; an undefined one has no exact value marked known.
class RandomFigures {
  public:
    explicit RandomFigures(uint32_t seed) : random_(seed) {}

    double Coordinate() { return std::uniform_real_distribution<double>(-5, 5)(random_); }
    double Length() { return std::uniform_real_distribution<double>(0.3, 3)(random_); }
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    // The objects of a figure, their numbers drawn one statement at a time from the last
    // argument to the first: each seed stands for the figure drawn in that order.
    SymGPoint* Point(Figure& f) {
        const double y = Coordinate();
        const double x = Coordinate();
        return f.Point(x, y);
    }
    SymGCircle* Circle(Figure& f) {
        const double r = Length();
        const double y = Coordinate();
        const double x = Coordinate();
        return f.Circle(x, y, r);
    }
    SymGSegment* Line(Figure& f) {
        const double y2 = Coordinate();
        const double x2 = Coordinate();
        const double y1 = Coordinate();
        const double x1 = Coordinate();
        return f.Line(x1, y1, x2, y2);
    }
    SymGPoint* OutputPoint(Figure& f) {
        const double y = Coordinate();
        const double x = Coordinate();
        return f.OutputPoint(x, y);
    }
    SymGCircle* OutputCircle(Figure& f) {
        const double r = Length();
        const double y = Coordinate();
        const double x = Coordinate();
        return f.OutputCircle(x, y, r);
    }
    SymGLine* OutputLine(Figure& f) {
        const double c = Coordinate();
        const double b = Coordinate();
        const double a = Coordinate();
        return f.OutputLine(a, b, c);
    }

    // A point, a circle or (when allowed) a line.
    gobject* Reference(Figure& f, bool straightAllowed) {
        switch (Pick(straightAllowed ? 3 : 2)) {
            case 0:
                return Point(f);
            case 1:
                return Circle(f);
            default:
                return Line(f);
        }
    }
    // An incidence, a tangency or a distance between the reference and the output (in a
    // random order for the symmetric kinds). Incidences join a point to an object, as the
    // engine makes them: a point reference lies on the output, or a point output on the
    // reference; other pairs take a tangency instead.
    edge* Condition(Figure& f, gobject* reference, gobject* output) {
        const bool swap = Pick(2) == 0;
        gobject* a = swap ? output : reference;
        gobject* b = swap ? reference : output;
        switch (Pick(3)) {
            case 0:
                if (reference->type_code() == gtype::kPoint) return f.Incidence(reference, output);
                if (output->type_code() == gtype::kPoint) return f.Incidence(output, reference);
                return f.Tangency(a, b);
            case 1:
                return f.Tangency(a, b);
            default:
                return f.Distance(a, b, Length());
        }
    }

  private:
    std::mt19937 random_;
};

TEST(SymStepsProperty, ExactValuesFollowTheDrawnFigure) {
    int solved = 0, unsolved = 0;
    for (uint32_t seed = 1; seed <= 4000; ++seed) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        RandomFigures r(seed);
        FreeVariableProvider provider;
        SymGeometricSolver solver{provider};
        Figure f(solver, provider);
        std::unique_ptr<construction> step;
        const construct_c_d_d* freeRadiusStep = nullptr;
        edge* freeRadiusEdges[2] = {nullptr, nullptr};
        const int kind = r.Pick(8);
        if (kind == 0) {
            SymGLine* out = r.OutputLine(f);
            edge* e1 = r.Condition(f, r.Reference(f, false), out);
            edge* e2 = r.Condition(f, r.Reference(f, false), out);
            step = std::make_unique<SymConstructLDD>(&solver, out, e1, e2);
        } else if (kind == 1) {
            SymGLine* out = r.OutputLine(f);
            step = std::make_unique<SymConstructLD>(&solver, out,
                                                    r.Condition(f, r.Reference(f, false), out));
        } else if (kind == 2) {
            const bool point = r.Pick(2) == 0;
            gobject* out = point ? static_cast<gobject*>(r.OutputPoint(f)) : r.OutputCircle(f);
            if (!point) out->set_flag2(gflag2::kRadiusFixed, true);
            step = std::make_unique<SymConstructCD>(&solver, out,
                                                    r.Condition(f, r.Reference(f, true), out));
        } else if (kind == 3) {
            gobject* out = r.OutputPoint(f);
            edge* e1 = r.Condition(f, r.Reference(f, true), out);
            edge* e2 = r.Condition(f, r.Reference(f, true), out);
            step = std::make_unique<SymConstructCDD>(&solver, out, e1, e2, nullptr);
        } else if (kind == 5) {
            SymGLine* out = r.OutputLine(f);
            gobject* line = r.Line(f);
            const bool outFirst = r.Pick(2) == 0;
            auto* angle = f.Link(new SymAngle(outFirst ? static_cast<gobject*>(out) : line,
                                              outFirst ? line : static_cast<gobject*>(out),
                                              SymAngleValue(SymScalar(HBReal(r.Length())), 0)));
            if (r.Pick(2) == 0) angle->set_orientation_bits(static_cast<uint8_t>(r.Pick(4)));
            step = std::make_unique<SymConstructLAD>(&solver, out, angle,
                                                     r.Condition(f, r.Reference(f, false), out));
        } else if (kind == 7) {
            SymGCircle* out = r.OutputCircle(f);
            auto* concentric = f.Link(new gconcentric(r.Reference(f, false), out));
            step = std::make_unique<SymConstructCConcentricD>(
                &solver, out, concentric, r.Condition(f, r.Reference(f, true), out));
        } else if (kind == 6) {
            SymGCircle* out = r.OutputCircle(f);
            edge* e1 = r.Condition(f, r.Reference(f, true), out);
            edge* e2 = r.Condition(f, r.Reference(f, true), out);
            auto freeRadius = std::make_unique<SymConstructCDDFreeRadius>(&solver, out, e1, e2);
            freeRadiusStep = freeRadius.get();
            freeRadiusEdges[0] = e1;
            freeRadiusEdges[1] = e2;
            step = std::move(freeRadius);
        } else {
            SymGCircle* out = r.OutputCircle(f);
            edge* e[3];
            for (edge*& ei : e) ei = r.Condition(f, r.Reference(f, true), out);
            step = std::make_unique<SymConstructCDDD>(&solver, out, e[0], e[1], e[2]);
        }
        gobject& out = *step->output_object();
        if (RunStep(*step)) {
            ++solved;
            EXPECT_TRUE(ExactMatchesDrawn(out, 20)) << "kind " << kind;
            if (freeRadiusStep != nullptr) {
                // The radius the step shifts moves both targets with it: the drawn circle
                // meets the two conditions it was built from.
                for (int i = 0; i < 2; ++i) {
                    EXPECT_TRUE(
                        DrawnMeets(*freeRadiusEdges[i], out, freeRadiusStep->side_sign(i + 1)));
                }
            }
        } else {
            ++unsolved;
            EXPECT_FALSE(out.has_flag(gflag::kSymbolicValueKnown)) << "kind " << kind;
        }
    }
    // Most random figures are solvable; both outcomes occur.
    EXPECT_GT(solved, 2000);
    EXPECT_GT(unsolved, 0);
}

}  // namespace test_sym_circle_line_steps
}  // namespace qb

namespace qb {
namespace test_sym_circle_line_steps {

// A circle of free radius tangent to a line and at a distance from another circle (a
// figure the random figures met). The drawn circle holds the other one, so the gap between
// them is R - r - |X - A|, and that grows with the radius R: the step used to shift the
// radius with the opposite sign and drew a circle 0.21 from the other one instead of 2.19,
// which no exact value could follow. Holding a circle at that gap while touching the line
// would need the other centre 3.09 from the line, and it lies 1.12 from it: on the side the
// figure is on, there is no such circle, and the step says so.
TEST_F(SymStepsTest, FreeRadiusCircleTangentToALineAtADistanceFromACircle) {
    SymGCircle* out = f.OutputCircle(1.0945118406712737, 1.0647781899084805, 2.24674755599594);
    edge* tangency = f.Tangency(out, f.Line(-3.354815573958617, 4.4294506548626131,
                                            0.80134213178323943, 0.16693840692480588));
    edge* distance = f.Distance(
        out, f.Circle(0.45729535918903075, 2.1187529526705173, 0.90228963480678304),
        2.1875789341618241);
    SymConstructCDDFreeRadius step(&solver, out, tangency, distance);
    EXPECT_FALSE(RunStep(step));
    EXPECT_FALSE(out->has_flag(gflag::kSymbolicValueKnown));

    // Drawn further out, the circle that holds the other one at that gap exists: the step
    // shifts the radius until it touches the line, and the exact value follows.
    SymGCircle* wide = f.OutputCircle(0.45729535918903075, 3.5, 4.5);
    edge* touching = f.Tangency(wide, f.Line(-10, -1.5, 10, -1.5));
    edge* gap = f.Distance(wide, f.Circle(0.45729535918903075, 2.1187529526705173, 0.9), 1.5);
    SymConstructCDDFreeRadius holding(&solver, wide, touching, gap);
    ASSERT_TRUE(RunStep(holding));
    EXPECT_TRUE(DrawnMeets(*touching, *wide, holding.side_sign(1)));
    EXPECT_TRUE(DrawnMeets(*gap, *wide, holding.side_sign(2)));
    EXPECT_TRUE(ExactMatchesDrawn(*wide, 20));
}

// A step that solved once and then finds no solution takes back its exact value's known
// bit: nothing downstream may read the earlier exact value as this evaluation's.
TEST_F(SymStepsTest, AFailedStepLeavesNoExactValueKnown) {
    SymGPoint* out = f.OutputPoint(2, 2);
    SymGPoint* far = f.Point(4, 0);
    SymConstructCDD step(&solver, out, f.Distance(f.Point(0, 0), out, 3), f.Distance(far, out, 3.5),
                         nullptr);
    ASSERT_TRUE(RunStep(step));
    EXPECT_TRUE(out->has_flag(gflag::kSymbolicValueKnown));
    far->move_by(s_vector(10, 0));  // the two loci no longer meet
    EXPECT_FALSE(RunStep(step));
    EXPECT_FALSE(out->has_flag(gflag::kSymbolicValueKnown));
    EXPECT_FALSE(step.solution_found());
}

}  // namespace test_sym_circle_line_steps
}  // namespace qb
