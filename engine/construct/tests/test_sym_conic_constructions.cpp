#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/construct/construction_list.h"
#include "engine/construct/sym_conic_constructions.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/gpoint.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"
#include "engine/graph/symbolic/sym_equation_edges.h"
#include "engine/graph/symbolic/sym_gcentral_conic.h"
#include "engine/graph/tests/conic_test_support.h"
#include "engine/graph/tests/free_variable_provider.h"
#include "engine/graph/tests/graph_test_support.h"
#include "engine/graph/transforms.h"
#include "engine/numeric/central_conic_constructions.h"

namespace qb {
namespace test_sym_conic_constructions {

using test_doubles::FigureRandom;
using test_doubles::FreeVariableProvider;
using test_doubles::Keep;
using test_doubles::PointGap;
using test_doubles::Value;

// A point vertex whose exact position is a pair of free variables at its position.
class FreePoint : public gpoint {
  public:
    FreePoint(const s_point& at, SymbolicVariableProvider& variables)
        : gpoint(at), part_(nullptr, kSymValuePoint) {
        part_.set_point(variables.NewPointVariables(at));
        set_flag(gflag::kSymbolicValueKnown, true);
    }
    SymBasicGeomObj* symbolic_part() override { return &part_; }

  private:
    SymBasicGeomObj part_;
};

s_point At(const SymVector& p) { return s_point(p.X().Value(), p.Y().Value()); }

// The largest gap between the two coefficient lists, each scaled to the largest
// magnitude 1 with a positive leading entry: 0 for the same conic.
double CoefficientGap(const s_ellipse& a, const s_ellipse& b) {
    auto scaled = [](const s_ellipse& c) {
        std::array<double, 6> v{};
        double top = 0;
        for (int i = 0; i < 6; ++i) {
            v[i] = Value(c.coef[i]);
            if (std::fabs(v[i]) > std::fabs(top)) top = v[i];
        }
        for (double& x : v) x /= top;
        return v;
    };
    const auto x = scaled(a);
    const auto y = scaled(b);
    double gap = 0;
    for (int i = 0; i < 6; ++i) gap = std::max(gap, std::fabs(x[i] - y[i]));
    return gap;
}

// An exact conic output, free points joined to it and one step run as a plan.
class SymConicFigure {
  public:
    explicit SymConicFigure(const s_ellipse& start) : solver_(variables_) {
        conic_ = keep_(new SymGCentralConic(&solver_, point(s_point(-1, 0)), point(s_point(1, 0)),
                                            point(s_point(0, 1)), 0));
        conic_->set_conic_value(start);
    }

    SymGCentralConic& conic() { return *conic_; }
    SymGeometricSolver* solver() { return &solver_; }
    FreeVariableProvider& variables() { return variables_; }
    FreePoint* point(const s_point& at) { return keep_(new FreePoint(at, variables_)); }
    gobject* on_curve(const s_point& at) { return keep_(new gon_curve(point(at), conic_, 0)); }
    gobject* focus(const s_point& at, int32_t index) {
        return keep_(new gconic_focus(conic_, point(at), index));
    }
    gobject* joined(const s_point& at) { return keep_(new gincidence(point(at), conic_)); }
    template <class T>
    T* keep(T* object) {
        return keep_(object);
    }

    // Prepares and runs the step; answers whether the conic is defined afterwards.
    bool run(std::unique_ptr<construction> step) {
        plan_.add_step(std::move(step));
        plan_.prepare_all();
        plan_.run();
        return conic_->has_flag(gflag::kDefined) && conic_->exists();
    }
    // The gap between the exact conic's numbers and the drawn conic.
    double gap() const {
        return CoefficientGap(conic_->symbolic_value().ToNumeric(), conic_->value());
    }

  private:
    Keep keep_;
    FreeVariableProvider variables_;
    SymGeometricSolver solver_;
    SymGCentralConic* conic_ = nullptr;
    construction_list plan_;
};

s_ellipse Parabola(const s_point& focus, const s_point& vertex) {
    s_ellipse p;
    return s_ellipse::Construct(p, focus, vertex);
}

s_ellipse RandomConic(FigureRandom& random, int kind) {
    const s_point a = random.point();
    const s_point b = random.point();
    if (kind == 2) return Parabola(a, b);
    return CentralConicFromFociAndPoint(a, b, random.point(), static_cast<ConicKind>(kind));
}

s_point RandomPointOn(FigureRandom& random, const s_ellipse& conic) {
    const double t = conic.kind == ConicKind::Hyperbola
                         ? random.uniform(-1.2, 1.2) + (random.uniform(0, 1) < 0.5 ? 3.14159 : 0)
                         : random.uniform(-3, 3);
    return conic.PointAtParameter(HBReal(t));
}

// One row of the seeded table: a name, and a figure maker that adds the edges to a
// figure started from a random conic and returns the step.
struct StepCase {
    const char* name;
    std::function<std::unique_ptr<construction>(SymConicFigure&, FigureRandom&, int32_t kind)> make;
    bool parabolas;  // the step also takes a parabola
};

// A figure's points are drawn one statement at a time, from the last argument of the step
// to the first: each seed stands for the figure drawn in that order.
std::vector<StepCase> StepCases() {
    return {
        {"Oncurve5",
         [](SymConicFigure& f, FigureRandom& r, int32_t) {
             gobject* p[5];
             for (int i = 4; i >= 0; --i) p[i] = f.on_curve(r.point());
             return std::make_unique<SymConstructCentralConicOncurve5>(f.solver(), &f.conic(), p[0],
                                                                       p[1], p[2], p[3], p[4]);
         },
         true},
        {"Oncurve4",
         [](SymConicFigure& f, FigureRandom& r, int32_t) {
             const s_ellipse& c = f.conic().value();
             gobject* free = f.on_curve(r.point());
             gobject* p[3];
             for (int i = 2; i >= 0; --i) p[i] = f.on_curve(RandomPointOn(r, c));
             return std::make_unique<SymConstructCentralConicOncurve4>(f.solver(), &f.conic(), p[0],
                                                                       p[1], p[2], free);
         },
         true},
        {"Oncurve3",
         [](SymConicFigure& f, FigureRandom& r, int32_t) {
             const s_ellipse& c = f.conic().value();
             gobject* free = f.on_curve(r.point());
             gobject* on2 = f.on_curve(RandomPointOn(r, c));
             gobject* on1 = f.on_curve(RandomPointOn(r, c));
             return std::make_unique<SymConstructCentralConicOncurve3>(f.solver(), &f.conic(), on1,
                                                                       on2, free);
         },
         false},
        {"Oncurve2",
         [](SymConicFigure& f, FigureRandom& r, int32_t) {
             const s_ellipse& c = f.conic().value();
             gobject* free = f.on_curve(r.point());
             gobject* on = f.on_curve(RandomPointOn(r, c));
             return std::make_unique<SymConstructCentralConicOncurve2>(f.solver(), &f.conic(), on,
                                                                       free);
         },
         false},
        {"Oncurve",
         [](SymConicFigure& f, FigureRandom& r, int32_t kind) {
             return std::make_unique<SymConstructCentralConicOncurve>(f.solver(), &f.conic(),
                                                                      f.on_curve(r.point()), kind);
         },
         true},
        {"Focus",
         [](SymConicFigure& f, FigureRandom& r, int32_t kind) {
             const int32_t index = r.uniform(0, 1) < 0.5 ? 0 : 1;
             return std::make_unique<SymConstructCentralConicFocus>(
                 f.solver(), &f.conic(), f.focus(r.point(), index), kind);
         },
         true},
        {"FocusFocus",
         [](SymConicFigure& f, FigureRandom& r, int32_t kind) {
             const int32_t index = r.uniform(0, 1) < 0.5 ? 0 : 1;
             auto* second = f.focus(r.point(), 1 - index);
             auto* first = f.focus(r.point(), index);
             return std::make_unique<SymConstructCentralConicFocusFocus>(f.solver(), &f.conic(),
                                                                         first, second, kind);
         },
         true},
        {"OncurveFocus",
         [](SymConicFigure& f, FigureRandom& r, int32_t kind) {
             const int32_t index = r.uniform(0, 1) < 0.5 ? 0 : 1;
             auto* focus = f.focus(r.point(), index);
             gobject* on = f.on_curve(r.point());
             return std::make_unique<SymConstructCentralConicOncurveFocus>(f.solver(), &f.conic(),
                                                                           on, focus, kind);
         },
         true},
        {"OncurveFocusFocus",
         [](SymConicFigure& f, FigureRandom& r, int32_t kind) {
             const int32_t index = r.uniform(0, 1) < 0.5 ? 0 : 1;
             auto* second = f.focus(r.point(), 1 - index);
             auto* first = f.focus(r.point(), index);
             gobject* on = f.on_curve(r.point());
             return std::make_unique<SymConstructCentralConicOncurveFocusFocus>(
                 f.solver(), &f.conic(), on, first, second, kind);
         },
         false},
        {"EllipseC",
         [](SymConicFigure& f, FigureRandom& r, int32_t) {
             return std::make_unique<SymConstructEllipseC>(f.solver(), &f.conic(),
                                                           f.joined(r.point()));
         },
         false},
        {"EllipseAx",
         [](SymConicFigure& f, FigureRandom& r, int32_t) {
             return std::make_unique<SymConstructEllipseAx>(f.solver(), &f.conic(),
                                                            f.joined(r.point()));
         },
         false},
    };
}

// Every step of the table, on seeded figures of each kind it takes: the exact conic's
// numbers are the drawn conic's (coefficients up to a common factor).
TEST(SymConicSteps, ExactConicEqualsTheDrawnConicOnSeededFigures) {
    unsigned seed = 1;
    for (const StepCase& row : StepCases()) {
        FigureRandom random(++seed * 7919);
        int solved = 0;
        int tried = 0;
        for (int i = 0; i < 2000; ++i) {
            const int kind = row.parabolas ? i % 3 : (row.name[0] == 'E' ? 0 : i % 2);
            const s_ellipse start = RandomConic(random, kind);
            if (!IsUsableConic(start)) continue;
            SymConicFigure figure(start);
            ++tried;
            if (!figure.run(row.make(figure, random, kind))) continue;
            ++solved;
            EXPECT_TRUE(figure.conic().has_flag(gflag::kSymbolicValueKnown)) << row.name << i;
            EXPECT_LT(figure.gap(), 1e-9) << row.name << " figure " << i << " kind " << kind;
        }
        EXPECT_GT(solved, tried / 2) << row.name;
    }
}

// The conic of an equation edge whose exact coefficients are the drawn conic's times a
// factor (negative for some figures): the exact conic evaluates to the drawn conic, and
// its first axis keeps the direction the drawn conic had before the step.
TEST(SymConicSteps, ConicOfAnEquationFollowsTheExactCoefficients) {
    FigureRandom random(4242);
    int solved = 0;
    for (int i = 0; i < 2000; ++i) {
        const int kind = i % 3;
        const s_ellipse target = RandomConic(random, kind);
        if (!IsUsableConic(target)) continue;
        const double factor = random.uniform(0.5, 3) * (i % 4 < 2 ? 1 : -1);
        SymScalar c[6];
        for (int k = 0; k < 6; ++k) c[k] = SymScalar(HBReal(factor * Value(target.coef[k])));
        // The present drawing: the target with its first axis reversed on odd figures.
        s_ellipse start = target;
        if (kind != 2 && i % 2 == 1) {
            start =
                s_ellipse(target.point1, s_point(target.point1 + (target.point1 - target.point2)),
                          target.point3, target.kind);
        }
        SymConicFigure figure(start);
        SymEllipse exact(figure.solver(), c[0], c[1], c[2], c[3], c[4], c[5]);
        gobject* e = figure.keep(new SymEllipseEquation(&figure.conic(), exact, c[5]));
        if (!figure.run(
                std::make_unique<SymConstructConicEquation>(figure.solver(), &figure.conic(), e))) {
            continue;
        }
        ++solved;
        EXPECT_TRUE(figure.conic().has_flag(gflag::kSymbolicValueKnown)) << i;
        EXPECT_LT(figure.gap(), 1e-9) << "figure " << i << " kind " << kind;
        EXPECT_LT(CoefficientGap(figure.conic().value(), target), 1e-9) << i;
        if (kind != 2) {
            s_vector before, unused, after, unused2;
            start.AxisVectors(before, unused);
            figure.conic().value().AxisVectors(after, unused2);
            EXPECT_GT(Value(Dot(before, after)), 0.0) << "figure " << i;
        }
    }
    EXPECT_GT(solved, 1900);
}

// A parabola that is the image of another under a translation, with two focus edges:
// its exact conic is the source's exact conic translated (written in the translation's
// variables), not a conic solved from the two focus points; the preimage side takes the
// inverse map.
TEST(SymConicSteps, ImageOfASourceParabolaIsTheMovedSourceConic) {
    for (const bool preimage : {false, true}) {
        const s_ellipse source = Parabola(s_point(1, 2), s_point(1, 1));
        const s_ellipse image = Parabola(s_point(4, 1), s_point(4, 0));
        SymConicFigure figure(preimage ? source : image);
        auto* other = figure.keep(new SymGCentralConic(figure.solver(), figure.point(s_point(0, 0)),
                                                       figure.point(s_point(1, 0)),
                                                       figure.point(s_point(0, 1)), 0));
        other->set_conic_value(preimage ? image : source);
        const s_ellipse& known = preimage ? image : source;
        s_vector focus, vertex;
        known.GetDefiningPoints(focus, vertex);
        other->set_symbolic_conic(
            SymEllipse(figure.solver(), figure.variables().NewPointVariables(s_point(focus)),
                       figure.variables().NewPointVariables(s_point(vertex))));
        other->set_flag(gflag::kSymbolicValueKnown, true);
        auto* map = figure.keep(new SymGTranslation(
            figure.solver(),
            SymVector(SymScalar(L"tx", HBReal(3)), SymScalar(L"ty", HBReal(-1)), false)));
        // The halves: the transform to the source (source side) and to the image.
        auto* toSource = figure.keep(new gimage(map, preimage ? &figure.conic() : other, 1, 0));
        auto* toImage = figure.keep(new gimage(map, preimage ? other : &figure.conic(), 0, 0));
        gimage::Pair(*toSource, *toImage);
        const s_ellipse& drawn = preimage ? source : image;
        s_vector f, v;
        drawn.GetDefiningPoints(f, v);
        gobject* vertexEdge = figure.focus(s_point(v), 0);
        gobject* focusEdge = figure.focus(s_point(f), 1);
        ASSERT_TRUE(figure.run(std::make_unique<SymConstructCentralConicFocusFocus>(
            figure.solver(), &figure.conic(), vertexEdge, focusEdge, 2,
            preimage ? toSource : toImage)))
            << preimage;
        EXPECT_LT(figure.gap(), 1e-9) << preimage;
        const std::wstring text = figure.conic().symbolic_value().CoefficientC().ToText();
        EXPECT_NE(text.find(L"tx"), std::wstring::npos) << preimage;
    }
}

// The focus index 1 of a single focus edge: the exact conic keeps the drawn focus that
// the given point did not replace (the numeric step puts the given focus first).
TEST(SymConicSteps, SingleFocusWithIndexOneKeepsTheOtherFocus) {
    const s_ellipse start = CentralConicFromFociAndPoint(s_point(-3, 0), s_point(3, 0),
                                                         s_point(0, 4), ConicKind::Ellipse);
    SymConicFigure figure(start);
    gobject* e = figure.focus(s_point(4, 1), 1);
    ASSERT_TRUE(figure.run(
        std::make_unique<SymConstructCentralConicFocus>(figure.solver(), &figure.conic(), e, 0)));
    EXPECT_LT(figure.gap(), 1e-9);
    const s_ellipse exact = figure.conic().symbolic_value().ToNumeric();
    s_vector f1, f2;
    exact.Foci(f1, f2);
    const double toGiven =
        std::min(PointGap(s_point(f1), s_point(4, 1)), PointGap(s_point(f2), s_point(4, 1)));
    const double toKept =
        std::min(PointGap(s_point(f1), s_point(-3, 0)), PointGap(s_point(f2), s_point(-3, 0)));
    EXPECT_LT(toGiven, 1e-9);
    EXPECT_LT(toKept, 1e-9);
}

// A distance the figure states between two given objects enters the exact conic as
// stated (not recomputed from their positions); the conic is still the drawn one.
TEST(SymConicSteps, StatedDistancesBetweenGivenObjectsEnterTheExactConic) {
    const s_point p(1, 3), g1(-3, 0), g2(3, 0);
    const s_ellipse start = CentralConicFromFociAndPoint(g1, g2, p, ConicKind::Ellipse);
    struct Case {
        const char* name;
        // Makes the step; states through `state` the distances it should take.
        std::function<std::unique_ptr<construction>(
            SymConicFigure&, const std::function<void(gobject*, gobject*)>& state)>
            make;
        int stated;
    };
    const std::vector<Case> cases = {
        {"FocusFocus",
         [&](SymConicFigure& f, const std::function<void(gobject*, gobject*)>& state) {
             FreePoint* a = f.point(g1);
             FreePoint* b = f.point(g2);
             state(a, b);
             return std::make_unique<SymConstructCentralConicFocusFocus>(
                 f.solver(), &f.conic(), f.keep(new gconic_focus(&f.conic(), a, 0)),
                 f.keep(new gconic_focus(&f.conic(), b, 1)), 0);
         },
         1},
        {"OncurveFocus",
         [&](SymConicFigure& f, const std::function<void(gobject*, gobject*)>& state) {
             FreePoint* on = f.point(p);
             FreePoint* a = f.point(g1);
             state(on, a);
             return std::make_unique<SymConstructCentralConicOncurveFocus>(
                 f.solver(), &f.conic(), f.keep(new gon_curve(on, &f.conic(), 0)),
                 f.keep(new gconic_focus(&f.conic(), a, 0)), 0);
         },
         1},
        {"OncurveFocusFocus",
         [&](SymConicFigure& f, const std::function<void(gobject*, gobject*)>& state) {
             FreePoint* on = f.point(p);
             FreePoint* a = f.point(g1);
             FreePoint* b = f.point(g2);
             state(b, a);
             state(a, on);
             state(on, b);
             return std::make_unique<SymConstructCentralConicOncurveFocusFocus>(
                 f.solver(), &f.conic(), f.keep(new gon_curve(on, &f.conic(), 0)),
                 f.keep(new gconic_focus(&f.conic(), a, 0)),
                 f.keep(new gconic_focus(&f.conic(), b, 1)), 0);
         },
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SymConicFigure figure(start);
        std::vector<SymScalar> names;
        const auto state = [&](gobject* x, gobject* y) {
            const SymScalar d(L"k" + std::to_wstring(names.size()),
                              HBReal(Value(Distance(x->as_point(), y->as_point()))));
            figure.variables().statedDistances.push_back({x, y, d});
            names.push_back(d);
        };
        ASSERT_TRUE(figure.run(c.make(figure, state)));
        ASSERT_EQ(static_cast<int>(names.size()), c.stated);
        EXPECT_LT(figure.gap(), 1e-9);
        const SymEllipse& exact = figure.conic().symbolic_value();
        const std::array<SymScalar, 6> coefficients = {exact.CoefficientA(), exact.CoefficientB(),
                                                       exact.CoefficientH(), exact.CoefficientG(),
                                                       exact.CoefficientF(), exact.CoefficientC()};
        for (const SymScalar& name : names) {
            EXPECT_TRUE(std::any_of(coefficients.begin(), coefficients.end(),
                                    [&](const SymScalar& k) { return k.Contains(name, true); }))
                << name.ToText();
        }
    }
}

// The parabola through one point keeps its focus and axis angle: a new point pair and
// one new angle.
TEST(SymConicSteps, ParabolaThroughAPointKeepsFocusAndAxisAngle) {
    SymConicFigure figure(Parabola(s_point(0, 1), s_point(0, 0)));
    gobject* e = figure.on_curve(s_point(3, 5));
    ASSERT_TRUE(figure.run(
        std::make_unique<SymConstructCentralConicOncurve>(figure.solver(), &figure.conic(), e, 2)));
    EXPECT_LT(figure.gap(), 1e-9);
    EXPECT_EQ(figure.conic().symbolic_value().Kind(), kSymConicParabola);
    EXPECT_LT(test_doubles::DistanceFromConic(figure.conic().value(), s_point(3, 5)), 1e-9);
}

// The axis point becomes the end of the first axis; the centre is a new free point.
TEST(SymConicSteps, EllipseAxisPointEndsTheFirstAxis) {
    const s_ellipse start = CentralConicFromFociAndPoint(s_point(-3, 0), s_point(3, 0),
                                                         s_point(0, 4), ConicKind::Ellipse);
    SymConicFigure figure(start);
    gobject* e = figure.joined(s_point(6, 1));
    ASSERT_TRUE(
        figure.run(std::make_unique<SymConstructEllipseAx>(figure.solver(), &figure.conic(), e)));
    const SymEllipse& exact = figure.conic().symbolic_value();
    EXPECT_LT(PointGap(At(exact.AxisPoint()), s_point(6, 1)), 1e-12);
    const SymPoint given = SymBasicGeomObjOf(static_cast<edge*>(e)->first())->to_point();
    EXPECT_EQ(exact.AxisPoint().X().ToText(), given.X().ToText());
    EXPECT_LT(figure.gap(), 1e-9);
}

// The special points of the exact conic sit on the drawn ones, whichever way the exact
// conic (here one from coefficients) orders its axes; an end with sign -1 is 2C - E.
TEST(SymConicSteps, SpecialPointsFollowTheExactConic) {
    FigureRandom random(77);
    int checked = 0;
    for (int i = 0; i < 300; ++i) {
        const int kind = i % 2;
        const s_ellipse start = RandomConic(random, kind);
        if (!IsUsableConic(start)) continue;
        SymConicFigure figure(start);
        std::vector<gobject*> e;
        for (int k = 0; k < 5; ++k) e.push_back(figure.on_curve(RandomPointOn(random, start)));
        ASSERT_TRUE(figure.run(std::make_unique<SymConstructCentralConicOncurve5>(
            figure.solver(), &figure.conic(), e[0], e[1], e[2], e[3], e[4])))
            << i;
        // A conic close to a parabola may be classified as one from its coefficients.
        if (figure.conic().symbolic_value().Kind() != kind) continue;
        ++checked;
        for (const bool centre : {true, false}) {
            FreePoint* point = figure.point(random.point());
            gobject* edge = figure.keep(new gincidence(point, &figure.conic()));
            SymConstructCEllipseSpecialPoint step(figure.solver(), point, edge, centre);
            step.prepare();
            step.evaluate();
            EXPECT_TRUE(point->has_flag(gflag::kSymbolicValueKnown));
            EXPECT_LT(PointGap(At(point->symbolic_part()->to_point()), point->as_point()), 1e-7)
                << i << (centre ? " centre" : " axis end") << " sign " << step.end_sign();
        }
    }
    EXPECT_GT(checked, 250);
}

// The exact foci of a conic from foci and a point are the given focus points, each
// following the drawn focus it was made for.
TEST(SymConicSteps, FocusPointsFollowTheExactFoci) {
    FigureRandom random(78);
    for (int i = 0; i < 300; ++i) {
        const int kind = i % 3 == 2 ? 2 : i % 2;
        const s_ellipse start = RandomConic(random, kind);
        if (!IsUsableConic(start)) continue;
        SymConicFigure figure(start);
        std::unique_ptr<construction> make;
        if (kind == 2) {
            make = std::make_unique<SymConstructCentralConicFocusFocus>(
                figure.solver(), &figure.conic(), figure.focus(random.point(), 0),
                figure.focus(random.point(), 1), kind);
        } else {
            make = std::make_unique<SymConstructCentralConicOncurveFocusFocus>(
                figure.solver(), &figure.conic(), figure.on_curve(random.point()),
                figure.focus(random.point(), 0), figure.focus(random.point(), 1), kind);
        }
        if (!figure.run(std::move(make))) continue;
        for (int index = 0; index < 2; ++index) {
            FreePoint* point = figure.point(random.point());
            gobject* edge = figure.keep(new gconic_focus(&figure.conic(), point, index));
            SymConstructCConicFocus step(figure.solver(), point, edge);
            step.prepare();
            step.evaluate();
            EXPECT_TRUE(point->has_flag(gflag::kSymbolicValueKnown));
            EXPECT_LT(PointGap(At(point->symbolic_part()->to_point()), point->as_point()), 1e-7)
                << i << " focus " << index;
        }
    }
}

}  // namespace test_sym_conic_constructions
}  // namespace qb
