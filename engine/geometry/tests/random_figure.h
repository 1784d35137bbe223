#pragma once

// Random figures for the seeded property tests of the symbolic solvers: variables with
// two values each (at creation and after a move), symbolic points, lines and scalars
// over them, and their numeric twins built from the values directly (never through the
// expressions under test), with the comparisons the tests share.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "engine/geometry/sym_line.h"
#include "engine/geometry/sym_point.h"
#include "engine/numeric/s_line.h"
#include "engine/numeric/s_point.h"

namespace qb::test_doubles {
constexpr double kRelativeTolerance = 1e-9;

// Values of all the variables of one figure: index 0 at creation, 1 after the move.
using Values = std::vector<double>;

// Random variables with two values each, and the numeric twins of the symbolic inputs
// built from those values directly (never through the expressions under test).
class RandomFigure {
  public:
    explicit RandomFigure(std::mt19937_64& rng) : rng_(rng) {}

    // A variable valued uniformly in [lo, hi] at creation and again after the move.
    int NewVariable(const wchar_t* name, double lo, double hi) {
        std::uniform_real_distribution<double> pick(lo, hi);
        const double now = pick(rng_), later = pick(rng_);
        variables_.emplace_back(name, HBReal(now));
        values_[0].push_back(now);
        values_[1].push_back(later);
        return static_cast<int>(variables_.size()) - 1;
    }
    const SymScalar& Variable(int index) const { return variables_[index]; }
    double Value(int index, int state) const { return values_[state][index]; }

    // The value of an expression in the state: the cached value at creation, the tree
    // evaluated at the moved values otherwise.
    double Evaluate(const SymScalar& e, int state) const {
        if (state == 0) return e.Value().GetValue();
        std::vector<HBReal> moved;
        for (double v : values_[1]) moved.emplace_back(v);
        return e.EvaluateAtMany(variables_, moved).GetValue();
    }

    struct Point {
        SymPoint symbolic;
        std::function<s_point(int)> numeric;
    };
    struct Line {
        SymLine symbolic;
        std::function<s_line(int)> numeric;  // unit normal
    };
    struct Scalar {
        SymScalar symbolic;
        std::function<double(int)> numeric;
    };

    Point NewPoint() {
        const int x = NewVariable(L"x", -10, 10), y = NewVariable(L"y", -10, 10);
        return {SymPoint(Variable(x), Variable(y)),
                [this, x, y](int s) { return s_point(HBReal(Value(x, s)), HBReal(Value(y, s))); }};
    }

    Scalar NewScalar(const wchar_t* name, double lo, double hi) {
        const int i = NewVariable(name, lo, hi);
        return {Variable(i), [this, i](int s) { return Value(i, s); }};
    }

    // A line with a Cartesian, unit or polar normal of any direction.
    Line NewLine() {
        const int c = NewVariable(L"c", -10, 10);
        switch (std::uniform_int_distribution<int>(0, 2)(rng_)) {
            case 0: {
                const int a = NewVariable(L"a", 0.5, 3), b = NewVariable(L"b", -3, 3);
                const bool flip = Coin();
                SymScalar sa = flip ? -Variable(a) : Variable(a);
                return {SymLine(sa, Variable(b), Variable(c), false), [=, this](int s) {
                            const double av = flip ? -Value(a, s) : Value(a, s);
                            return Unit(av, Value(b, s), Value(c, s));
                        }};
            }
            case 1: {
                // A unit normal (cos t, sin t) held in two variables.
                std::uniform_real_distribution<double> angle(0, 2 * std::numbers::pi);
                const double now = angle(rng_), later = angle(rng_);
                const int ux = AddVariable(L"p", std::cos(now), std::cos(later));
                const int uy = AddVariable(L"q", std::sin(now), std::sin(later));
                return {SymLine(Variable(ux), Variable(uy), Variable(c), true),
                        [=, this](int s) { return Unit(Value(ux, s), Value(uy, s), Value(c, s)); }};
            }
            default: {
                const int r = NewVariable(L"r", 0.5, 3);
                const int t = NewVariable(L"t", -4, 4);
                SymVector normal(std::make_unique<SymPolarVector>(Variable(r), Variable(t)));
                return {SymLine(normal, Variable(c)), [=, this](int s) {
                            const double rv = Value(r, s), tv = Value(t, s);
                            return Unit(rv * std::cos(tv), rv * std::sin(tv), Value(c, s));
                        }};
            }
        }
    }

  private:
    bool Coin() { return std::uniform_int_distribution<int>(0, 1)(rng_) == 1; }

    int AddVariable(const wchar_t* name, double now, double later) {
        variables_.emplace_back(name, HBReal(now));
        values_[0].push_back(now);
        values_[1].push_back(later);
        return static_cast<int>(variables_.size()) - 1;
    }

    static s_line Unit(double a, double b, double c) {
        s_line line{HBReal(a), HBReal(b), HBReal(c)};
        line.Normalize();
        return line;
    }

    std::mt19937_64& rng_;
    std::vector<SymScalar> variables_;
    Values values_[2];
};

inline bool Close(double symbolic, double numeric) {
    return std::abs(symbolic - numeric) <= kRelativeTolerance * std::max(1.0, std::abs(numeric));
}

// The symbolic point agrees with the numeric one in the state.
inline ::testing::AssertionResult SamePoint(const RandomFigure& f, const SymPoint& p,
                                            const s_point& q, int state) {
    const double x = f.Evaluate(p.X(), state), y = f.Evaluate(p.Y(), state);
    if (Close(x, q.x.GetValue()) && Close(y, q.y.GetValue())) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << x << ", " << y << ") against (" << q.x.GetValue()
                                         << ", " << q.y.GetValue() << ")";
}

// The symbolic line, scaled to a unit normal, agrees with the numeric unit line; with
// sameOrientation false either orientation is accepted.
inline ::testing::AssertionResult SameLine(const RandomFigure& f, const SymLine& l, const s_line& m,
                                           int state) {
    double a = f.Evaluate(l.NormalX(), state), b = f.Evaluate(l.NormalY(), state);
    double c = f.Evaluate(l.Constant(), state);
    const double length = std::hypot(a, b);
    a /= length, b /= length, c /= length;
    if (Close(a, m.n.x.GetValue()) && Close(b, m.n.y.GetValue()) && Close(c, m.c.GetValue())) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << a << ", " << b << "; " << c << ") against (" << m.n.x.GetValue() << ", "
           << m.n.y.GetValue() << "; " << m.c.GetValue() << ")";
}

// Sine of the angle between two unit normals: lines closer to parallel than this are
// drawn again, as their intersections amplify rounding beyond the tolerance.
inline bool WellCrossing(const s_line& l1, const s_line& l2) {
    return std::abs(Cross(l1.n, l2.n).GetValue()) > 0.2;
}

}  // namespace qb::test_doubles
