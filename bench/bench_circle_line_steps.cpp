// The numeric half of the drag loop: one prepare and run of a planned figure of 200 objects
// (40 free points; 60 circles at distances from two points; 50 common tangents of two of
// those circles; 30 parallels at a distance to those tangents; 20 circles at a distance from
// a tangent), with one point moved a little before each run.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/construct/circle_construction_steps.h"
#include "engine/construct/construction_list.h"
#include "engine/construct/line_construction_steps.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/gcircle.h"
#include "engine/graph/gline.h"
#include "engine/graph/gpoint.h"
#include "engine/graph/hb_gobject.h"
#include "engine/graph/measure_edges.h"

namespace {

using namespace qb;

s_point P(double x, double y) { return s_point(HBReal(x), HBReal(y)); }

double Gap(const s_point& a, const s_point& b) {
    return std::hypot((a.x - b.x).GetValue(), (a.y - b.y).GetValue());
}

class PlannedFigure {
  public:
    PlannedFigure() {
        std::mt19937 rng(2026);
        auto uniform = [&](double lo, double hi) {
            return std::uniform_real_distribution<double>(lo, hi)(rng);
        };
        std::vector<gpoint*> points;
        while (points.size() < 40)
            points.push_back(hold(new gpoint(P(uniform(-10, 10), uniform(-10, 10)))));

        std::vector<gbasic_circle*> circles;
        while (circles.size() < 60) {
            gpoint* a = points[rng() % points.size()];
            gpoint* b = points[rng() % points.size()];
            const s_point x = P(uniform(-10, 10), uniform(-10, 10));
            const double r = uniform(0.5, 2);
            const double da = Gap(x, a->as_point()), db = Gap(x, b->as_point());
            const double ab = Gap(a->as_point(), b->as_point());
            if (a == b || da < r + 0.5 || db < r + 0.5 || ab - std::fabs(da - db) < 0.5 ||
                da + db - ab < 0.5) {
                continue;
            }
            auto* c = hold(new gbasic_circle(s_circle(x, HBReal(r))));
            auto* d1 = hold(new gdistance(c, a, HBReal(da - r)));
            auto* d2 = hold(new gdistance(c, b, HBReal(db - r)));
            add(std::make_unique<construct_c_d_d>(c, d1, d2, nullptr));
            circles.push_back(c);
        }

        std::vector<gline*> tangents;
        while (tangents.size() < 50) {
            gbasic_circle* a = circles[rng() % circles.size()];
            gbasic_circle* b = circles[rng() % circles.size()];
            if (a == b) continue;
            const s_circle ca = a->as_circle(), cb = b->as_circle();
            if (Gap(ca.center, cb.center) < (ca.radius + cb.radius).GetValue() + 0.5) continue;
            // Start from the line of centres moved off by one radius: an outer tangent nearby.
            const s_vector d = cb.center - ca.center;
            s_vector n(HBReal::Negate(d.y), d.x);
            n.Normalize();
            auto* l = hold(new gline(s_line(n, ca.center + ca.radius * n)));
            auto* t1 = hold(new gtangency(a, l));
            auto* t2 = hold(new gtangency(b, l));
            auto step = std::make_unique<construct_l_d_d>(l, t1, t2);
            step->evaluate();
            if (!step->solution_found()) continue;
            add(std::move(step));
            tangents.push_back(l);
        }

        for (int i = 0; i < 30; ++i) {
            gline* ref = tangents[rng() % tangents.size()];
            const s_line r = ref->as_line();
            const double dist = uniform(0.5, 3);
            auto* l = hold(new gline(s_line(r.n, r.c - HBReal(dist))));
            auto* e = hold(new gdistance(ref, l, HBReal(dist)));
            add(std::make_unique<construct_l_parallel_d>(l, e));
        }

        for (int i = 0; i < 20; ++i) {
            gline* ref = tangents[rng() % tangents.size()];
            auto* c = hold(new gbasic_circle(
                s_circle(P(uniform(-10, 10), uniform(-10, 10)), HBReal(uniform(0.5, 2)))));
            auto* e = hold(new gdistance(c, ref, HBReal(uniform(0.5, 3))));
            add(std::make_unique<construct_c_d>(c, e));
        }
        dragged_ = points.front();
    }

    // Moves the dragged point back and forth by 1e-3.
    void drag() {
        const s_point p = dragged_->as_point();
        const double step = (++drags_ % 2 == 0) ? 1e-3 : -1e-3;
        dragged_->set_point_value(P(p.x.GetValue() + step, p.y.GetValue()));
    }

    construction_list& plan() { return plan_; }
    size_t objects() const { return objects_; }

  private:
    template <class T>
    T* hold(T* object) {
        held_.emplace_back(object);
        if (dynamic_cast<vertex*>(static_cast<gobject*>(object))) ++objects_;
        return object;
    }
    void add(std::unique_ptr<construction> step) { steps_.push_back(std::move(step)); }

    std::vector<HBGObject> held_;
    std::vector<std::unique_ptr<construction>> steps_;
    construction_list plan_;
    gpoint* dragged_ = nullptr;
    int drags_ = 0;
    size_t objects_ = 0;

  public:
    // The steps go into the plan in reverse, so that they run in the order they were made.
    void finish() {
        for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) plan_.add_step(std::move(*it));
        steps_.clear();
        plan_.prepare_all();
        plan_.run();
    }
};

PlannedFigure& Figure() {
    static PlannedFigure* figure = [] {
        auto* f = new PlannedFigure;
        f->finish();
        return f;
    }();
    return *figure;
}

void BM_PrepareAndRun200Objects(benchmark::State& state) {
    PlannedFigure& f = Figure();
    for (auto _ : state) {
        f.drag();
        f.plan().prepare_all();
        f.plan().run();
    }
    state.counters["objects"] = static_cast<double>(f.objects());
    int solved = 0, steps = 0;
    for (construction* step = f.plan().first(); step; step = f.plan().next()) {
        ++steps;
        if (step->solution_found()) ++solved;
    }
    state.counters["steps"] = steps;
    state.counters["solved"] = solved;
}
BENCHMARK(BM_PrepareAndRun200Objects);

void BM_Run200Objects(benchmark::State& state) {
    PlannedFigure& f = Figure();
    f.plan().prepare_all();
    for (auto _ : state) {
        f.drag();
        f.plan().run();
    }
}
BENCHMARK(BM_Run200Objects);

}  // namespace
