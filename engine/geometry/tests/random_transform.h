/*
 * Draws one of eight kinds of transform and returns its symbolic form with a closure that computes
 * the numeric one for state 0 (creation) or 1 (after the move). Kinds 0 to 5 are leaves that add
 * their own variables to the figure; 6 and 7 recurse with a smaller depth. The closures reach back
 * into the RandomFigure for their values, so the figure must stay alive and in place as long as a
 * pair is in use.
 */
#pragma once

// Random symbolic transforms over the variables of a random figure, each with its numeric
// twin built from the variables' values through the numeric factories (never through the
// expressions under test). Compositions and inverses nest to the given depth.

#include <functional>
#include <random>

#include "engine/geometry/sym_transform.h"
#include "engine/geometry/tests/random_figure.h"
#include "engine/numeric/transform.h"

namespace qb::test_doubles {

// A symbolic transform over the figure's variables and its numeric twin, built from the
// values directly through the numeric factories.
struct TransformPair {
    SymTransform symbolic;
    std::function<transform(int)> numeric;
};

inline TransformPair RandomTransform(RandomFigure& f, std::mt19937_64& rng, int depth) {
    // At depth 0 only the leaves 0 to 5 can be drawn, which ends the recursion. Depth 2 allows at
    // most four leaves, from a composition of two compositions.
    const int choice = std::uniform_int_distribution<int>(0, depth > 0 ? 7 : 5)(rng);
    switch (choice) {
        case 0: {
            const auto a = f.NewScalar(L"a", -4, 4);
            return {SymTransform::Rotation(a.symbolic),
                    [a](int s) { return transform::Rotation(HBReal(a.numeric(s))); }};
        }
        case 1: {
            const auto a = f.NewScalar(L"a", -4, 4);
            const auto c = f.NewPoint();
            return {SymTransform::RotationAbout(a.symbolic, c.symbolic), [a, c](int s) {
                        return transform::RotationAbout(HBReal(a.numeric(s)),
                                                        s_vector(c.numeric(s)));
                    }};
        }
        case 2: {
            const auto k = f.NewScalar(L"k", 0.3, 3);
            // The magnitude is drawn from 0.3 to 3 and the sign apart from it, so both signs occur
            // but no factor near zero, which would make a nested inverse blow up.
            const bool negative = std::uniform_int_distribution<int>(0, 1)(rng) == 1;
            const SymScalar factor = negative ? -k.symbolic : k.symbolic;
            const auto c = f.NewPoint();
            return {SymTransform::Dilatation(factor, c.symbolic), [k, c, negative](int s) {
                        const double kv = negative ? -k.numeric(s) : k.numeric(s);
                        return transform::ScalingAbout(HBReal(kv), s_vector(c.numeric(s)));
                    }};
        }
        case 3: {
            const auto sx = f.NewScalar(L"s", 0.3, 3);
            // Opposite signs of the two factors make each of these scalings reverse orientation;
            // neither factor comes near zero.
            const auto sy = f.NewScalar(L"s", -3, -0.3);
            return {SymTransform::AxisScaling(sx.symbolic, sy.symbolic), [sx, sy](int s) {
                        return transform::Scaling(HBReal(sx.numeric(s)), HBReal(sy.numeric(s)));
                    }};
        }
        case 4: {
            const auto v = f.NewPoint();
            return {SymTransform::Translation(v.symbolic),
                    [v](int s) { return transform::Translation(s_vector(v.numeric(s))); }};
        }
        case 5: {
            // The numeric line has a unit normal while the symbolic one may have any length, so
            // the two agree only if the symbolic reflection allows for the length of its normal.
            const auto line = f.NewLine();
            return {SymTransform::Reflection(line.symbolic, nullptr),
                    [line](int s) { return transform::Reflection(line.numeric(s)); }};
        }
        case 6: {
            TransformPair inner = RandomTransform(f, rng, depth - 1);
            return {inner.symbolic.Inverse(),
                    [n = inner.numeric](int s) { return n(s).Inverse(); }};
        }
        default: {
            // Drawing the operands in two statements keeps the order of random draws fixed, so a
            // seed reproduces the same figure. Both sides then compose in the same operand order,
            // so a swap shows up unless the two transforms commute.
            TransformPair a = RandomTransform(f, rng, depth - 1);
            TransformPair b = RandomTransform(f, rng, depth - 1);
            return {Compose(a.symbolic, b.symbolic), [na = a.numeric, nb = b.numeric](int s) {
                        return transform::Compose(na(s), nb(s));
                    }};
        }
    }
}

}  // namespace qb::test_doubles
