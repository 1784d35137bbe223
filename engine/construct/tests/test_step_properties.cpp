// Seeded random figures for the circle and line steps. Each figure is built in a
// configuration that satisfies its edges and the outputs are then moved a little off it, so
// that the steps have work to do and a branch to find. Checked on every figure:
// - after prepare and run every determining edge holds within 1e-9 of the figure's scale,
//   and the output is the solution near where it was (the branch the figure was on);
// - prepare then run twice with unchanged inputs changes nothing and asks no attention;
// - small drags of the inputs (1e-3 of the scale) keep every two-solution step on its branch.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "engine/construct/circle_construction_steps.h"
#include "engine/construct/line_construction_steps.h"
#include "engine/construct/tests/step_figure.h"
#include "engine/numeric/line_constructions.h"

namespace qb {
namespace test_step_properties {

using test_figures::EdgeHolds;
using test_figures::Gap;
using test_figures::LineThrough;
using test_figures::P;
using test_figures::StepFigure;
using test_figures::V;

constexpr double kScale = 10.0;
constexpr double kPi = std::numbers::pi;

class Random {
  public:
    explicit Random(uint32_t seed) : engine_(seed) {}
    double uniform(double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(engine_);
    }
    double coordinate() { return uniform(-kScale, kScale); }
    s_point point() { return P(coordinate(), coordinate()); }
    s_vector unit() {
        const double a = uniform(0, 2 * kPi);
        return V(std::cos(a), std::sin(a));
    }
    int sign() { return uniform(0, 1) < 0.5 ? -1 : 1; }
    bool coin() { return uniform(0, 1) < 0.5; }
    int index(int n) { return std::min(n - 1, static_cast<int>(uniform(0, n))); }

  private:
    std::mt19937 engine_;
};

// One figure: its plan, the edges its steps must satisfy, the outputs, the inputs that may
// be dragged, the values the outputs were built from, and the branch values of its steps.
struct Trial {
    StepFigure figure;
    std::vector<edge*> edges;
    std::vector<gobject*> outputs;
    std::vector<gobject*> movable;
    std::vector<std::vector<double>> expected;
    std::function<std::vector<int>()> branches = [] { return std::vector<int>{}; };
};

std::vector<double> ValueOf(const gobject& object) {
    if (object.value_kind() == gtype::kLine) {
        const s_line l = object.as_line();
        return {l.n.x.GetValue(), l.n.y.GetValue(), l.c.GetValue()};
    }
    const s_circle c = object.as_circle();
    return {c.center.x.GetValue(), c.center.y.GetValue(), c.radius.GetValue()};
}

double MaxDifference(const std::vector<double>& a, const std::vector<double>& b) {
    double worst = 0;
    for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::fabs(a[i] - b[i]));
    return worst;
}

// Moves a circle's centre (keeping the radius) or turns and shifts a line a little.
void Nudge(gobject& object, Random& rng, double size) {
    auto* basic = AsBasicGeomObj(&object);
    if (object.value_kind() == gtype::kLine) {
        s_line l = object.as_line();
        const double a = rng.uniform(-size, size) / kScale;
        const s_vector n(l.n.x * HBReal(std::cos(a)) - l.n.y * HBReal(std::sin(a)),
                         l.n.x * HBReal(std::sin(a)) + l.n.y * HBReal(std::cos(a)));
        basic->set_line_value(s_line(n, l.c + HBReal(rng.uniform(-size, size))));
        return;
    }
    const s_circle c = object.as_circle();
    const s_point moved = c.center + V(rng.uniform(-size, size), rng.uniform(-size, size));
    if (object.value_kind() == gtype::kPoint) {
        basic->set_point_value(moved);
    } else {
        basic->set_circle_value(s_circle(moved, c.radius));
    }
}

// The centre lies clearly off the line through a and b.
bool ClearlyOff(const s_point& x, const s_point& a, const s_point& b, double margin) {
    if (Gap(a, b) < margin) return false;
    return std::fabs(SignedDistance(x, LineThrough(a, b)).GetValue()) > margin;
}

// --- Figure generators -----------------------------------------------------------------------
// Each answers false when the random draw is too close to a degenerate configuration.

// A circle of fixed radius at distances from two points or circles.
bool CircleFromTwoPoints(Random& rng, Trial& t) {
    const s_point x = rng.point();
    const double r = rng.uniform(0.5, 3);
    const s_point a = rng.point(), b = rng.point();
    if (Gap(x, a) < r + 0.5 || Gap(x, b) < r + 0.5 || !ClearlyOff(x, a, b, 1.0)) return false;
    // The two loci meet with room to spare: drags must not pull them apart.
    const double ab = Gap(a, b);
    if (ab - std::fabs(Gap(x, a) - Gap(x, b)) < 0.5 || Gap(x, a) + Gap(x, b) - ab < 0.5) {
        return false;
    }
    StepFigure& f = t.figure;
    gbasic_circle* c = f.circle(x.x.GetValue(), x.y.GetValue(), r);
    // Each reference a point, or a circle kept apart at a gap or touched from outside.
    auto reference = [&](const s_point& centre, edge*& e, bool circleFirst) -> gobject* {
        const double reach = Gap(x, centre) - r;
        if (rng.coin()) {
            gpoint* p = f.point(centre.x.GetValue(), centre.y.GetValue());
            e = circleFirst ? f.add<gdistance>(c, p, HBReal(reach))
                            : f.add<gdistance>(p, c, HBReal(reach));
            return p;
        }
        const double ri = rng.uniform(0.1, reach - 0.1);
        gbasic_circle* k = f.circle(centre.x.GetValue(), centre.y.GetValue(), ri);
        if (rng.coin()) {
            e = f.add<gdistance>(c, k, HBReal(reach - ri));
        } else {
            k->set_circle_value(s_circle(centre, HBReal(reach)));
            e = f.add<gtangency>(k, c);
        }
        return k;
    };
    edge* d1 = nullptr;
    edge* d2 = nullptr;
    gobject* pa = reference(a, d1, true);
    gobject* pb = reference(b, d2, false);
    t.expected.push_back(ValueOf(*c));
    Nudge(*c, rng, 0.05 * kScale);
    auto* step = new construct_c_d_d(c, d1, d2, nullptr);
    f.plan(step);
    t.edges = {d1, d2};
    t.outputs = {c};
    t.movable = {pa, pb};
    t.branches = [step] {
        return std::vector<int>{step->branch_sign(), step->side_sign(1), step->side_sign(2)};
    };
    return true;
}

// A circle of fixed radius through a point and touching a line.
bool CircleThroughPointTouchingLine(Random& rng, Trial& t) {
    const s_point x = rng.point();
    const double r = rng.uniform(0.5, 3);
    const s_vector n = rng.unit();
    const s_line line(n, HBReal::Negate(Dot(n, x)) + HBReal(rng.sign() * r));
    const double phi = rng.uniform(0, 2 * kPi);
    const s_point p = x + V(r * std::cos(phi), r * std::sin(phi));
    // The point's circle crosses the parallel of the centres clearly.
    const double offset = (SignedDistance(p, line) - SignedDistance(x, line)).GetValue();
    if (std::fabs(offset) > r - 0.3) return false;
    // The other centre mirrors this one about the perpendicular from p: keep them apart.
    const s_vector w(HBReal::Negate(n.y), n.x);
    if (std::fabs(Dot(x - p, w).GetValue()) < 0.3) return false;
    StepFigure& f = t.figure;
    gbasic_circle* c = f.circle(x.x.GetValue(), x.y.GetValue(), r);
    gpoint* pp = f.point(p.x.GetValue(), p.y.GetValue());
    gline* l = f.line(line);
    auto* on = f.add<gincidence>(pp, c);
    auto* touch = rng.coin() ? static_cast<edge*>(f.add<gtangency>(c, l))
                             : static_cast<edge*>(f.add<gtangency>(l, c));
    t.expected.push_back(ValueOf(*c));
    Nudge(*c, rng, 0.01 * kScale);
    const bool lineFirst = rng.coin();
    auto* step = lineFirst ? new construct_c_d_d(c, touch, on, nullptr)
                           : new construct_c_d_d(c, on, touch, nullptr);
    f.plan(step);
    t.edges = {on, touch};
    t.outputs = {c};
    t.movable = {pp, l};
    // The side of an incidence is no branch (its point lies on the circle either way).
    const int touchIndex = lineFirst ? 1 : 2;
    t.branches = [step, touchIndex] {
        return std::vector<int>{step->branch_sign(), step->side_sign(touchIndex)};
    };
    return true;
}

// A circle with a free radius through two points: the radius is kept.
bool FreeCircleThroughTwoPoints(Random& rng, Trial& t) {
    const s_point x = rng.point();
    const double r = rng.uniform(1, 4);
    const double a1 = rng.uniform(0, 2 * kPi), a2 = rng.uniform(0, 2 * kPi);
    const s_point a = x + V(r * std::cos(a1), r * std::sin(a1));
    const s_point b = x + V(r * std::cos(a2), r * std::sin(a2));
    if (!ClearlyOff(x, a, b, 0.5)) return false;
    StepFigure& f = t.figure;
    gcircle* c = f.free_circle(x.x.GetValue(), x.y.GetValue(), r);
    gpoint* pa = f.point(a.x.GetValue(), a.y.GetValue());
    gpoint* pb = f.point(b.x.GetValue(), b.y.GetValue());
    auto* on1 = f.add<gincidence>(pa, c);
    auto* on2 = f.add<gincidence>(pb, c);
    t.expected.push_back(ValueOf(*c));
    c->store_point(x + V(rng.uniform(-0.05, 0.05), rng.uniform(-0.05, 0.05)));
    auto* step = new construct_c_d_d_free_radius(c, on1, on2);
    f.plan(step);
    t.edges = {on1, on2};
    t.outputs = {c};
    t.movable = {pa, pb};
    t.branches = [step] { return std::vector<int>{step->branch_sign()}; };
    return true;
}

// A circle with a free radius through three points, or through two and touching a line.
bool FreeCircleFromThreeConditions(Random& rng, Trial& t) {
    const s_point x = rng.point();
    const double r = rng.uniform(1, 4);
    s_point pts[3];
    for (auto& p : pts) {
        const double a = rng.uniform(0, 2 * kPi);
        p = x + V(r * std::cos(a), r * std::sin(a));
    }
    if (Gap(pts[0], pts[1]) < 1 || Gap(pts[1], pts[2]) < 1 || Gap(pts[0], pts[2]) < 1) {
        return false;
    }
    StepFigure& f = t.figure;
    gcircle* c = f.free_circle(x.x.GetValue(), x.y.GetValue(), r);
    std::vector<edge*> edges;
    const bool withLine = rng.coin();
    for (int i = 0; i < (withLine ? 2 : 3); ++i) {
        gpoint* p = f.point(pts[i].x.GetValue(), pts[i].y.GetValue());
        edges.push_back(f.add<gincidence>(p, c));
        t.movable.push_back(p);
    }
    if (withLine) {
        if (!ClearlyOff(x, pts[0], pts[1], 0.5)) return false;
        const s_vector n = rng.unit();
        gline* l = f.line(s_line(n, HBReal::Negate(Dot(n, x)) + HBReal(rng.sign() * r)));
        // The tangent point must lie away from both points, or the two circles merge.
        const s_point touch = ProjectPointOnLine(x, l->as_line());
        if (Gap(touch, pts[0]) < 0.5 || Gap(touch, pts[1]) < 0.5) return false;
        edges.insert(edges.begin() + rng.index(3), f.add<gtangency>(c, l));
        t.movable.push_back(l);
    }
    t.expected.push_back(ValueOf(*c));
    c->set_circle_value(s_circle(x + V(rng.uniform(-0.02, 0.02), rng.uniform(-0.02, 0.02)),
                                 HBReal(r * rng.uniform(0.99, 1.01))));
    auto* step = new construct_c_d_d_d(c, edges[0], edges[1], edges[2]);
    f.plan(step);
    t.edges = edges;
    t.outputs = {c};
    t.branches = [step] { return std::vector<int>{step->branch_sign()}; };
    return true;
}

// A circle with a free radius touching three circles, each from outside or inside, or
// keeping a distance from them.
bool FreeCircleTouchingThreeCircles(Random& rng, Trial& t) {
    const s_point x = rng.point();
    const double r = rng.uniform(2, 4);
    StepFigure& f = t.figure;
    gcircle* c = f.free_circle(x.x.GetValue(), x.y.GetValue(), r);
    std::vector<edge*> edges;
    s_point centres[3];
    // Contact directions a third of a turn apart, each moved a little: a well-conditioned
    // figure whose solution survives small drags.
    const double start = rng.uniform(0, 2 * kPi);
    for (int i = 0; i < 3; ++i) {
        const double a = start + i * 2 * kPi / 3 + rng.uniform(-0.5, 0.5);
        const double ri = rng.uniform(0.3, 1.5);
        const double gap = rng.coin() ? 0.0 : rng.uniform(0.2, 1.0);
        // Outside: centres r + ri + gap apart; inside: r - ri - gap.
        const bool inside = rng.coin();
        const double reach = inside ? r - ri - gap : r + ri + gap;
        if (reach < 0.2) return false;
        centres[i] = x + V(reach * std::cos(a), reach * std::sin(a));
        gbasic_circle* k = f.circle(centres[i].x.GetValue(), centres[i].y.GetValue(), ri);
        edges.push_back(gap == 0.0 ? static_cast<edge*>(f.add<gtangency>(c, k))
                                   : static_cast<edge*>(f.add<gdistance>(k, c, HBReal(gap))));
        t.movable.push_back(k);
    }
    if (Gap(centres[0], centres[1]) < 1 || Gap(centres[1], centres[2]) < 1 ||
        Gap(centres[0], centres[2]) < 1) {
        return false;
    }
    t.expected.push_back(ValueOf(*c));
    c->set_circle_value(s_circle(x + V(rng.uniform(-0.01, 0.01), rng.uniform(-0.01, 0.01)),
                                 HBReal(r * rng.uniform(0.998, 1.002))));
    auto* step = new construct_c_d_d_d(c, edges[0], edges[1], edges[2]);
    f.plan(step);
    t.edges = edges;
    t.outputs = {c};
    t.branches = [step] { return std::vector<int>{step->branch_sign()}; };
    return true;
}

// A line along a direction at a distance from a point or circle.
bool LineAlongDirectionAtDistance(Random& rng, Trial& t) {
    const s_line out(rng.unit(), HBReal(rng.uniform(-5, 5)));
    const s_point p = rng.point();
    const double r = rng.coin() ? 0.0 : rng.uniform(0.5, 2);
    const double dist = std::fabs(SignedDistance(p, out).GetValue()) - r;
    if (dist < 0.3) return false;
    StepFigure& f = t.figure;
    gobject* reference = r == 0.0 ? static_cast<gobject*>(f.point(p.x.GetValue(), p.y.GetValue()))
                                  : f.circle(p.x.GetValue(), p.y.GetValue(), r);
    gline* l = f.line(out);
    auto* dir = f.add<gdirection>(l, V(-out.n.y.GetValue(), out.n.x.GetValue()), rng.coin());
    auto* d = f.add<gdistance>(l, reference, HBReal(dist));
    t.expected.push_back(ValueOf(*l));
    const s_line now = l->as_line();
    l->set_line_value(s_line(now.n, now.c + HBReal(rng.uniform(-0.1, 0.1))));
    f.plan(new construct_l_dir_d(l, dir, d));
    t.edges = {dir, d};
    t.outputs = {l};
    t.movable = {reference};
    return true;
}

// A common tangent of two circles, each touched on a random side.
bool TangentToTwoCircles(Random& rng, Trial& t) {
    const s_vector n = rng.unit();
    const s_line line(n, HBReal(rng.uniform(-3, 3)));
    const s_vector w(HBReal::Negate(n.y), n.x);
    const s_point foot = line.BasePoint();
    const double ta = rng.uniform(-kScale, kScale), tb = rng.uniform(-kScale, kScale);
    if (std::fabs(ta - tb) < 2) return false;
    const double ra = rng.uniform(0.5, 3), rb = rng.uniform(0.5, 3);
    const double sa = rng.sign(), sb = rng.sign();
    const s_point ca = foot + HBReal(ta) * w + HBReal(sa * ra) * n;
    const s_point cb = foot + HBReal(tb) * w + HBReal(sb * rb) * n;
    // The solutions are mirror images in the line of centres: keep them apart.
    const s_vector ab = cb - ca;
    if (std::fabs(Cross(ab, n).GetValue()) / Gap(ca, cb) < 0.1) return false;
    StepFigure& f = t.figure;
    gbasic_circle* a = f.circle(ca.x.GetValue(), ca.y.GetValue(), ra);
    gbasic_circle* b = f.circle(cb.x.GetValue(), cb.y.GetValue(), rb);
    gline* l = f.line(line);
    auto* t1 = f.add<gtangency>(a, l);
    auto* t2 = rng.coin() ? f.add<gtangency>(b, l) : f.add<gtangency>(l, b);
    t.expected.push_back(ValueOf(*l));
    Nudge(*l, rng, 0.005 * kScale);
    auto* step = new construct_l_d_d(l, t1, t2);
    f.plan(step);
    t.edges = {t1, t2};
    t.outputs = {l};
    t.movable = {a, b};
    t.branches = [step] { return std::vector<int>{step->orientation_sign()}; };
    return true;
}

// A parallel at a distance from a line, on a random side with a random normal way.
bool ParallelAtDistance(Random& rng, Trial& t) {
    const s_vector n = rng.unit();
    const s_line ref(n, HBReal(rng.uniform(-5, 5)));
    const double d = rng.uniform(0.5, 5);
    const double side = rng.sign(), way = rng.sign();
    const s_line out = s_line(n, ref.c - HBReal(side * d));
    StepFigure& f = t.figure;
    gline* r = f.line(ref);
    gline* l = f.line(way > 0 ? out : out.Reversed());
    auto* e = rng.coin() ? f.add<gdistance>(r, l, HBReal(d)) : f.add<gdistance>(l, r, HBReal(d));
    t.expected.push_back(ValueOf(*l));
    Nudge(*l, rng, 0.0);
    const s_line now = l->as_line();
    l->set_line_value(s_line(now.n, now.c + HBReal(rng.uniform(-0.1, 0.1))));
    f.plan(new construct_l_parallel_d(l, e));
    t.edges = {e};
    t.outputs = {l};
    t.movable = {r};
    return true;
}

// A line at an angle to a reference line and at a distance from a point.
bool LineAtAngleAndDistance(Random& rng, Trial& t) {
    const s_line ref(rng.unit(), HBReal(rng.uniform(-5, 5)));
    const s_line out(rng.unit(), HBReal(rng.uniform(-5, 5)));
    const s_point p = rng.point();
    const double dist = std::fabs(SignedDistance(p, out).GetValue());
    if (dist < 0.3) return false;
    StepFigure& f = t.figure;
    gline* r = f.line(ref);
    gline* l = f.line(out);
    gpoint* pp = f.point(p.x.GetValue(), p.y.GetValue());
    auto* angle = rng.coin() ? f.add<gangle>(r, l, HBReal(0)) : f.add<gangle>(l, r, HBReal(0));
    angle->set_orientation_bits(static_cast<uint8_t>(rng.index(4)));
    angle->set_value(angle->measure());
    auto* d =
        rng.coin() ? f.add<gdistance>(pp, l, HBReal(dist)) : f.add<gdistance>(l, pp, HBReal(dist));
    t.expected.push_back(ValueOf(*l));
    const s_line now = l->as_line();
    l->set_line_value(s_line(now.n, now.c + HBReal(rng.uniform(-0.1, 0.1))));
    f.plan(new construct_l_a_d(l, angle, d));
    t.edges = {angle, d};
    t.outputs = {l};
    t.movable = {r, pp};
    return true;
}

// A circle at a distance from a point, and a line at a distance from that circle's centre:
// a plan of two steps where the second reads the first.
bool CircleThenLine(Random& rng, Trial& t) {
    const s_point x = rng.point();
    const double r = rng.uniform(0.5, 3);
    const s_point p = rng.point();
    if (Gap(x, p) < r + 0.5) return false;
    const s_line out(rng.unit(), HBReal(rng.uniform(-5, 5)));
    const double dist = std::fabs(SignedDistance(x, out).GetValue()) - r;
    if (dist < 0.3) return false;
    StepFigure& f = t.figure;
    gpoint* pp = f.point(p.x.GetValue(), p.y.GetValue());
    gbasic_circle* c = f.circle(x.x.GetValue(), x.y.GetValue(), r);
    gline* l = f.line(out);
    auto* d1 = f.add<gdistance>(c, pp, HBReal(Gap(x, p) - r));
    auto* d2 = f.add<gdistance>(c, l, HBReal(dist));
    t.expected.push_back(ValueOf(*c));
    t.expected.push_back(ValueOf(*l));
    f.plan(new construct_c_d(c, d1));
    f.plan(new construct_l_d(l, d2));
    t.edges = {d1, d2};
    t.outputs = {c, l};
    t.movable = {pp};
    return true;
}

using Generator = bool (*)(Random&, Trial&);

struct GeneratorCase {
    const char* name;
    Generator make;
    // The outputs come back to where they were built (the branch they were on).
    bool returnsToStart;
};

const GeneratorCase kGenerators[] = {
    {"circle at distances from two points or circles", CircleFromTwoPoints, true},
    {"circle through a point touching a line", CircleThroughPointTouchingLine, true},
    {"free circle through two points", FreeCircleThroughTwoPoints, true},
    {"free circle from three conditions", FreeCircleFromThreeConditions, true},
    {"free circle touching three circles", FreeCircleTouchingThreeCircles, true},
    {"tangent to two circles", TangentToTwoCircles, true},
    {"line along a direction at a distance", LineAlongDirectionAtDistance, true},
    {"parallel at a distance", ParallelAtDistance, true},
    {"line at an angle and a distance", LineAtAngleAndDistance, true},
    {"circle then line", CircleThenLine, false},
};

constexpr int kFiguresPerKind = 500;
constexpr int kDrags = 10;

void ExpectEdgesHold(const Trial& t, const char* when) {
    for (const edge* e : t.edges) {
        EXPECT_TRUE(EdgeHolds(*e, 1e-9 * kScale)) << when;
    }
}

TEST(StepProperties, SeededFiguresHoldKeepTheirBranchAndFollowSmallDrags) {
    for (const GeneratorCase& kind : kGenerators) {
        SCOPED_TRACE(kind.name);
        int built = 0;
        for (uint32_t seed = 1; built < kFiguresPerKind; ++seed) {
            ASSERT_LT(seed, 100u * kFiguresPerKind) << "too many degenerate draws";
            Random rng(seed);
            Trial t;
            if (!kind.make(rng, t)) continue;
            ++built;
            SCOPED_TRACE(::testing::Message() << "seed " << seed);

            t.figure.prepare_and_run();
            for (gobject* out : t.outputs) ASSERT_TRUE(out->has_flag(gflag::kDefined));
            ExpectEdgesHold(t, "after the first run");
            if (kind.returnsToStart) {
                for (size_t i = 0; i < t.outputs.size(); ++i) {
                    EXPECT_LT(MaxDifference(ValueOf(*t.outputs[i]), t.expected[i]), 1e-7)
                        << "the output left its branch";
                }
            }

            // Unchanged inputs: nothing moves, nothing asks for attention.
            std::vector<std::vector<double>> before;
            for (gobject* out : t.outputs) before.push_back(ValueOf(*out));
            const std::vector<int> branches = t.branches();
            for (int again = 0; again < 2; ++again) {
                t.figure.prepare_and_run();
                EXPECT_FALSE(t.figure.list().any_attention());
                for (size_t i = 0; i < t.outputs.size(); ++i) {
                    EXPECT_LT(MaxDifference(ValueOf(*t.outputs[i]), before[i]), 1e-12 * kScale);
                }
                EXPECT_EQ(t.branches(), branches);
            }

            // Small drags keep the branch.
            for (int drag = 0; drag < kDrags && !t.movable.empty(); ++drag) {
                Nudge(*t.movable[rng.index(static_cast<int>(t.movable.size()))], rng,
                      1e-3 * kScale);
                t.figure.prepare_and_run();
                for (gobject* out : t.outputs) {
                    ASSERT_TRUE(out->has_flag(gflag::kDefined))
                        << "drag " << drag << ", output "
                        << ::testing::PrintToString(ValueOf(*out));
                }
                ExpectEdgesHold(t, "after a drag");
                EXPECT_EQ(t.branches(), branches) << "drag " << drag;
                EXPECT_FALSE(t.figure.list().any_attention()) << "drag " << drag;
            }
            if (::testing::Test::HasFailure()) return;
        }
    }
}

}  // namespace test_step_properties
}  // namespace qb
