// The circle constructions from three distance conditions, each re-solved on every mouse move
// for every circle of a figure that depends on three objects: the linear three-lines case and,
// for comparison, the cone cases with their quadratic and side test.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

#include "engine/numeric/circles_from_conditions.h"
#include "engine/numeric/s_line.h"
#include "engine/numeric/s_point.h"

namespace {

using qb::HBReal;
using qb::s_circle;
using qb::s_line;
using qb::s_point;

constexpr std::size_t kCount = 1024;

struct Figures {
    std::vector<s_line> lines;
    std::vector<s_point> points;
    std::vector<double> radii;

    Figures() {
        std::mt19937 random(42);
        std::uniform_real_distribution<double> coordinate(-10.0, 10.0);
        std::uniform_real_distribution<double> angle(0.0, 6.283185307179586);
        std::uniform_real_distribution<double> radius(0.5, 3.0);
        for (std::size_t i = 0; i < 3 * kCount; ++i) {
            const double a = angle(random);
            lines.emplace_back(std::cos(a), std::sin(a), coordinate(random));
            points.emplace_back(coordinate(random), coordinate(random));
            radii.push_back(radius(random));
        }
    }
};

void BM_CircleFromThreeLines(benchmark::State& state) {
    const Figures f;
    for (auto _ : state) {
        for (std::size_t i = 0; i < kCount; ++i) {
            int status = 0;
            const s_circle c = qb::CircleFromThreeLines(
                f.lines[3 * i], HBReal(0.0), 1, 1, f.lines[3 * i + 1], HBReal(0.5), 1, 1,
                f.lines[3 * i + 2], HBReal(0.0), 1, -1, &status);
            benchmark::DoNotOptimize(c.radius);
            benchmark::DoNotOptimize(status);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kCount);
}
BENCHMARK(BM_CircleFromThreeLines);

void BM_CircleFromThreeDistanceConditions(benchmark::State& state) {
    const Figures f;
    for (auto _ : state) {
        for (std::size_t i = 0; i < kCount; ++i) {
            int status = 0;
            const s_circle c = qb::CircleFromThreeDistanceConditions(
                f.points[3 * i], HBReal(f.radii[3 * i]), -1, f.points[3 * i + 1],
                HBReal(f.radii[3 * i + 1]), -1, f.points[3 * i + 2], HBReal(f.radii[3 * i + 2]), 1,
                1, &status);
            benchmark::DoNotOptimize(c.radius);
            benchmark::DoNotOptimize(status);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kCount);
}
BENCHMARK(BM_CircleFromThreeDistanceConditions);

void BM_CircleFromPointAndTwoLines(benchmark::State& state) {
    const Figures f;
    for (auto _ : state) {
        for (std::size_t i = 0; i < kCount; ++i) {
            int status = 0;
            const s_circle c = qb::CircleFromPointAndTwoLines(
                f.points[i], HBReal(f.radii[i]), 1, f.lines[2 * i], HBReal(0.0), 1, 1,
                f.lines[2 * i + 1], HBReal(0.0), 1, 1, 1, &status);
            benchmark::DoNotOptimize(c.radius);
            benchmark::DoNotOptimize(status);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kCount);
}
BENCHMARK(BM_CircleFromPointAndTwoLines);

}  // namespace
