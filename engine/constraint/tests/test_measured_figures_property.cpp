// Random figures built, solved, dragged and measured through the facade alone, every
// exact measurement evaluated and compared with the textbook formula for it, written here
// in plain doubles from the figure's free inputs. The measurements run in a new random
// order after every solve, so a measurement that disturbs a later one shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "engine/constraint/constraint_engine.h"
#include "engine/constraint/variable_engine.h"

namespace qb {
namespace test_measured_figures_property {

// Used both in the circle formulas and in AgreesWith, where an angle is folded about a half turn.
constexpr double kFigurePi = std::numbers::pi;

struct PlainXY {
    double x;
    double y;
};

PlainXY operator-(PlainXY p, PlainXY q) { return {p.x - q.x, p.y - q.y}; }
PlainXY operator+(PlainXY p, PlainXY q) { return {p.x + q.x, p.y + q.y}; }
PlainXY operator*(double k, PlainXY p) { return {k * p.x, k * p.y}; }
double Dot(PlainXY p, PlainXY q) { return p.x * q.x + p.y * q.y; }
// The z component of the cross product: positive when q lies counter-clockwise from p, and twice
// the signed area of the triangle on p and q. LineDistance and the area formula take its absolute
// value, because the orientation of the points is not fixed.
double Cross(PlainXY p, PlainXY q) { return p.x * q.y - p.y * q.x; }
double Length(PlainXY p) { return std::hypot(p.x, p.y); }

// The distance of p from the line through a and b.
double LineDistance(PlainXY p, PlainXY a, PlainXY b) {
    // The cross product is the area of the parallelogram on b - a and p - a, so dividing by the
    // base leaves its height. For a = (0, 0), b = (4, 0), p = (1, 3) that is |4 * 3 - 0 * 1| / 4 =
    // 3. a and b must differ: 0 / 0 gives NaN, which AgreesWith counts as a failure.
    return std::fabs(Cross(b - a, p - a)) / Length(b - a);
}

// The angle between the lines with these directions, the one in [0, pi/2].
double AcuteAngle(PlainXY u, PlainXY v) {
    // The absolute value makes the result independent of which way each direction points:
    // reversing u only changes the sign of the dot product.
    const double c = std::fabs(Dot(u, v)) / (Length(u) * Length(v));
    // Rounding can push the quotient for parallel directions just above 1, where acos would return
    // NaN.
    return std::acos(std::min(1.0, c));
}

// One measurement and the formula it must agree with.
struct FigureCheck {
    std::string label;
    // Both functions are called anew in each round. They hold handles of the objects, not numbers
    // taken when the figure was built, so they follow the figure through the drags.
    std::function<double()> measured;
    std::function<double()> expected;
    // Angles between lines: the measurement may give either of the two supplementary
    // angles the sides choose, so it is compared with the acute formula modulo a half turn.
    bool lineAngle = false;
    // A line angle that may also be the other bisector's: pi/2 minus the formula.
    bool eitherBisector = false;
};

// The number a user reads for an exact result: the expression evaluated afresh.
double Evaluated(SymScalar value) {
    value.Reevaluate();
    return value.Value().GetValue();
}

// Adds components to an engine and records, for each, the measurements to make and the formulas
// they must match. Components are added first, then the caller solves, and only then are the
// checks meaningful. The checks refer to the engine, and some to the builder itself, so both must
// outlive them.
class FigureBuilder {
  public:
    FigureBuilder(constraint_engine& engine, std::mt19937& random)
        : engine_(engine), random_(random) {}

    const std::vector<FigureCheck>& Checks() const { return checks_; }
    const std::vector<HBGObject>& Draggable() const { return draggable_; }

    // A component of the figure, of the kind given, about the centre (cx, cy).
    void AddComponent(int kind, double cx, double cy) {
        // The default branch is kind 9, and it would also take a number out of range.
        switch (kind) {
            case 0: return FreeTriangle(cx, cy);
            case 1: return Midpoint(cx, cy);
            case 2: return PerpendicularBisector(cx, cy);
            case 3: return AngleBisector(cx, cy);
            case 4: return CircleThroughPoint(cx, cy);
            case 5: return CircleIntersection(cx, cy);
            case 6: return LineIntersection(cx, cy);
            case 7: return TangentFromPoint(cx, cy);
            case 8: return SideVariableTriangle(cx, cy);
            default: return CircleTouchingTwoLines(cx, cy);
        }
    }
    // One more than the last case label, since the default counts as a kind. The test takes its
    // kinds modulo this number, so a component added to the switch is reached only if this grows
    // with it.
    static constexpr int kKinds = 10;

  private:
    // Points made here can be picked for a drag, and most formulas start from their positions.
    HBGObject Free(double x, double y) {
        const HBGObject p = engine_.AddPoint(SymScalar(HBReal(x)), SymScalar(HBReal(y)), true);
        draggable_.push_back(p);
        return p;
    }
    // The coordinates are only a starting position, which the solve may change to meet the
    // constraints added afterwards. The point stays out of draggable_, so the test never picks it
    // as the one to move.
    HBGObject Constructed(double x, double y) {
        return engine_.AddPoint(SymScalar(HBReal(x)), SymScalar(HBReal(y)), true);
    }
    // Draws from the generator that also shuffles the checks and chooses the drags, so one more
    // call here changes all later random choices of the same seed.
    double Jitter(double size) {
        return std::uniform_real_distribution<double>(-size, size)(random_);
    }
    // Reads the position held at the moment of the call. Formulas therefore call it inside their
    // closures; calling it while building would freeze the position from before the solve.
    static PlainXY At(const HBGObject& p) {
        const s_point q = p->as_point();
        return {q.x.GetValue(), q.y.GetValue()};
    }
    void Incident(const HBGObject& point, const HBGObject& on) {
        // Starts as false, so a call that leaves it unwritten counts as a refusal. The expectation
        // records a refusal and lets the rest of the figure be built.
        bool accepted = false;
        engine_.AddIncidence(point, on, accepted);
        EXPECT_TRUE(accepted);
    }
    void Touching(const HBGObject& line, const HBGObject& circle) {
        bool accepted = false;
        engine_.AddTangency(line, circle, accepted);
        EXPECT_TRUE(accepted);
    }
    double UserValue(const std::wstring& name) const {
        SymScalar v(nullptr);
        // NAN is never accepted by AgreesWith, so a variable that has gone missing fails its
        // checks instead of comparing as some number.
        if (!engine_.VariableGraph()->LookupScalar(name, v)) return NAN;
        return v.Value().GetValue();
    }

    void Add(std::string label, std::function<double()> measured, std::function<double()> expected,
             bool lineAngle = false) {
        // Fills the first four fields in their order of declaration; eitherBisector keeps its
        // default of false, and a caller that needs it sets it on the last check afterwards.
        checks_.push_back({std::move(label), std::move(measured), std::move(expected), lineAngle});
    }
    void AddCoordinates(const std::string& label, HBGObject point,
                        std::function<PlainXY()> expected) {
        // The local reference lets the closures capture the engine directly, without holding a
        // pointer to the builder.
        constraint_engine& engine = engine_;
        Add(label + ".x",
            [&engine, point] {
                // One call yields both coordinates, but each check keeps just one. The x and y
                // checks measure separately because the shuffle may put other measurements between
                // them.
                SymScalar x(0), y(0);
                engine.MeasureCoordinates(point, x, y);
                return Evaluated(x);
            },
            [expected] { return expected().x; });
        Add(label + ".y",
            [&engine, point] {
                SymScalar x(0), y(0);
                engine.MeasureCoordinates(point, x, y);
                return Evaluated(y);
            },
            [expected] { return expected().y; });
    }
    // The objects are passed on in the order given, and they need not be points: callers also pass
    // a point with a line and a circle with a point.
    void AddDistance(const std::string& label, HBGObject a, HBGObject b,
                     std::function<double()> expected) {
        constraint_engine& engine = engine_;
        Add(label, [&engine, a, b] { return Evaluated(engine.MeasureDistance(a, b)); },
            std::move(expected));
    }
    void AddLineAngle(const std::string& label, HBGObject l1, HBGObject l2,
                      std::function<double()> expected) {
        constraint_engine& engine = engine_;
        Add(label,
            [&engine, l1, l2] {
                SymScalar angle(0);
                // The reading may be the obtuse angle of the two lines. The true passed to Add
                // below makes AgreesWith fold it: a reading of 2.5 becomes pi - 2.5, about 0.642,
                // before it is compared with the acute formula.
                engine.MeasureAngle(angle, l1.get(), l2.get(), 1, 1, false);
                return Evaluated(angle);
            },
            std::move(expected), true);
    }
    void AddTriangleMeasures(const std::string& label, HBGObject a, HBGObject b, HBGObject c,
                             std::function<double()> area, std::function<double()> perimeter) {
        constraint_engine& engine = engine_;
        Add(label + " area",
            [&engine, a, b, c] { return Evaluated(engine.MeasurePolygonArea({a, b, c})); },
            std::move(area));
        Add(label + " perimeter",
            [&engine, a, b, c] { return Evaluated(engine.MeasurePolygonPerimeter({a, b, c})); },
            std::move(perimeter));
    }

    // Three free points joined by segments.
    void FreeTriangle(double cx, double cy) {
        // With a jitter of at most 0.5 the third corner starts at least 2 above the other two and
        // between them in x, so the corners are not collinear and the angle at A is well defined.
        const HBGObject a = Free(cx - 2 + Jitter(0.5), cy - 1 + Jitter(0.5));
        const HBGObject b = Free(cx + 2 + Jitter(0.5), cy - 1 + Jitter(0.5));
        const HBGObject c = Free(cx + Jitter(0.5), cy + 2 + Jitter(0.5));
        const HBGObject ab = engine_.AddSegment(a, b, true);
        const HBGObject ca = engine_.AddSegment(c, a, true);
        // The capture point = p gives each closure its own handle. The name p refers to an element
        // of the temporary list, which is gone once the loop ends.
        for (const auto& [name, p] : {std::pair{"A", a}, std::pair{"B", b}, std::pair{"C", c}}) {
            AddCoordinates(std::string("triangle ") + name, p, [point = p] { return At(point); });
        }
        AddDistance("triangle AB", a, b, [a, b] { return Length(At(b) - At(a)); });
        AddDistance("triangle BC", c, b, [b, c] { return Length(At(c) - At(b)); });
        AddLineAngle("triangle angle A", ab, ca,
                     [a, b, c] { return AcuteAngle(At(b) - At(a), At(c) - At(a)); });
        AddTriangleMeasures(
            "triangle", a, b, c,
            [a, b, c] { return std::fabs(Cross(At(b) - At(a), At(c) - At(a))) / 2; },
            [a, b, c] {
                return Length(At(b) - At(a)) + Length(At(c) - At(b)) + Length(At(a) - At(c));
            });
    }

    void Midpoint(double cx, double cy) {
        const HBGObject a = Free(cx - 2 + Jitter(0.5), cy + Jitter(1));
        const HBGObject b = Free(cx + 2 + Jitter(0.5), cy + Jitter(1));
        // Drawn at cy + 3, while the true midpoint lies within 1 of cy. The coordinates can match
        // only if the solve has moved the point.
        const HBGObject m = Constructed(cx, cy + 3);
        engine_.AddMidpoint(a, b, m);
        AddCoordinates("midpoint", m, [a, b] { return 0.5 * (At(a) + At(b)); });
        AddDistance("midpoint to end", m, a, [a, b] { return Length(At(b) - At(a)) / 2; });
    }

    void PerpendicularBisector(double cx, double cy) {
        const HBGObject a = Free(cx - 2 + Jitter(0.5), cy - 1 + Jitter(0.5));
        const HBGObject b = Free(cx + 2 + Jitter(0.5), cy + 1 + Jitter(0.5));
        // Starts as the vertical line x = cx, from 1 * x + 0 * y - cx = 0. The ends differ in y by
        // at least 1 at the start, so the true bisector is not vertical and the solve has to turn
        // the line.
        const HBGObject line = engine_.AddLine(SymScalar(1), SymScalar(0), SymScalar(-cx), true);
        engine_.AddPerpendicularBisector(a, b, line);
        // One incidence leaves this point free to slide along the bisector, so the formulas below
        // read its solved position instead of predicting it.
        const HBGObject onIt = Constructed(cx, cy + 2);
        Incident(onIt, line);
        AddDistance("bisector from end", a, line, [a, b] { return Length(At(b) - At(a)) / 2; });
        // Measured to b but computed to a, and the next check does the reverse. The two agree only
        // if the point is equally far from both ends.
        AddDistance("bisector point to ends", onIt, b, [onIt, a] {
            return Length(At(onIt) - At(a));
        });
        AddDistance("bisector point to other end", onIt, a,
                    [onIt, b] { return Length(At(onIt) - At(b)); });
        constraint_engine& engine = engine_;
        Add("bisector slope", [&engine, line] { return Evaluated(engine.MeasureSlope(line)); },
            [a, b] {
                // The bisector is at right angles to d, so its slope is the negative reciprocal of
                // that of d. For a = (-2, -1) and b = (2, 1), d = (4, 2) and the slope is -4 / 2 =
                // -2.
                const PlainXY d = At(b) - At(a);
                return -d.x / d.y;
            });
    }

    void AngleBisector(double cx, double cy) {
        const HBGObject v = Free(cx + Jitter(0.5), cy + Jitter(0.5));
        const HBGObject p1 = Free(cx + 3 + Jitter(0.5), cy + 0.5 + Jitter(0.5));
        const HBGObject p2 = Free(cx + 1 + Jitter(0.5), cy + 3 + Jitter(0.5));
        const HBGObject l1 = engine_.AddSegment(v, p1, true);
        const HBGObject l2 = engine_.AddSegment(v, p2, true);
        // The line x - y + (cy - cx) = 0 passes through (cx, cy) with slope 1. That is near the
        // bisector inside the angle, whose sides rise at roughly 10 and 72 degrees before jitter.
        const HBGObject bisector =
            engine_.AddLine(SymScalar(1), SymScalar(-1), SymScalar(cy - cx), true);
        engine_.AddAngleBisector(l1, l2, bisector, 1, 1);
        const HBGObject q = Constructed(cx + 2, cy + 2);
        Incident(q, bisector);
        AddDistance("angle bisector point to first side", q, l1,
                    [q, v, p1] { return LineDistance(At(q), At(v), At(p1)); });
        AddDistance("angle bisector point to second side", q, l2,
                    [q, v, p2] { return LineDistance(At(q), At(v), At(p2)); });
        // The point is as far from both sides.
        Add("angle bisector balance", [] { return 0.0; },
            [q, v, p1, p2] {
                return LineDistance(At(q), At(v), At(p1)) - LineDistance(At(q), At(v), At(p2));
            });
        AddLineAngle("angle bisector half angle", l1, bisector, [v, p1, p2] {
            const PlainXY u = At(p1) - At(v);
            const PlainXY w = At(p2) - At(v);
            // Either bisector of the two lines makes half of one of the two angles.
            return AcuteAngle(u, w) / 2;
        });
        // Must directly follow the AddLineAngle call, since back() is the check added last. If the
        // lines meet at 1.0 radian, the formula gives 0.5 and the other bisector pi / 2 - 0.5,
        // about 1.07; this flag admits both.
        checks_.back().eitherBisector = true;
    }

    void CircleThroughPoint(double cx, double cy) {
        const HBGObject o = Free(cx + Jitter(0.5), cy + Jitter(0.5));
        const HBGObject t = Free(cx + 2 + Jitter(0.5), cy + 1 + Jitter(0.5));
        const HBGObject circle = engine_.AddCircle(o, t, true);
        // The radius starts below 3.7 and this point at least 4.3 from the centre, so it lies
        // outside the circle whatever the jitter.
        const HBGObject outside = Free(cx - 4, cy + 3);
        auto radius = [o, t] { return Length(At(t) - At(o)); };
        constraint_engine& engine = engine_;
        Add("circle radius", [&engine, circle] { return Evaluated(engine.MeasureRadius(circle)); },
            radius);
        Add("circle area", [&engine, circle] { return Evaluated(engine.MeasureArea(circle)); },
            [radius] { return kFigurePi * radius() * radius(); });
        Add("circle perimeter",
            [&engine, circle] { return Evaluated(engine.MeasurePerimeter(circle)); },
            [radius] { return 2 * kFigurePi * radius(); });
        // The distance runs to the circle, not to its centre. With o = (0, 0), t = (2, 1) and the
        // point at (-4, 3) it is 5 - sqrt(5), about 2.76.
        AddDistance("circle to outside point", circle, outside,
                    [o, outside, radius] { return Length(At(outside) - At(o)) - radius(); });
    }

    // The crossing of two circles, the one on the side of the drawn point.
    void CircleIntersection(double cx, double cy) {
        const HBGObject o1 = Free(cx - 1.5 + Jitter(0.3), cy + Jitter(0.3));
        const HBGObject t1 = Free(cx - 1.5 + Jitter(0.3), cy - 2.5 + Jitter(0.3));
        const HBGObject o2 = Free(cx + 1.5 + Jitter(0.3), cy + 0.5 + Jitter(0.3));
        const HBGObject t2 = Free(cx + 1.5 + Jitter(0.3), cy - 2 + Jitter(0.3));
        const HBGObject c1 = engine_.AddCircle(o1, t1, true);
        const HBGObject c2 = engine_.AddCircle(o2, t2, true);
        // Drawn close to the upper crossing, which without jitter is about (cx - 0.33, cy + 2.21).
        // Both incidences hold at the lower crossing as well, so the starting position matters.
        const HBGObject x = Constructed(cx, cy + 2);
        Incident(x, c1);
        Incident(x, c2);
        const HBGObject other = Free(cx + 4, cy + 4);
        auto crossing = [o1, t1, o2, t2, x] {
            const PlainXY p = At(o1), q = At(o2);
            const double r1 = Length(At(t1) - p), r2 = Length(At(t2) - q);
            const PlainXY d = q - p;
            const double l = Length(d);
            // The signed distance from the first centre, along the line of centres, to the chord
            // joining the crossings; h is half that chord. For centres 4 apart and both radii 3,
            // along = (16 + 9 - 9) / 8 = 2 and h = sqrt(9 - 4), about 2.236.
            const double along = (l * l + r1 * r1 - r2 * r2) / (2 * l);
            // When the circles barely touch, rounding can make the difference slightly negative,
            // and sqrt would then return NaN.
            const double h = std::sqrt(std::max(0.0, r1 * r1 - along * along));
            const PlainXY base = p + (along / l) * d;
            const PlainXY n{-d.y / l, d.x / l};
            const PlainXY one = base + h * n;
            const PlainXY two = base + (-h) * n;
            // The engine keeps the crossing on the side where the point was drawn.
            return Length(At(x) - one) < Length(At(x) - two) ? one : two;
        };
        AddCoordinates("circle crossing", x, crossing);
        AddDistance("circle crossing to point", x, other,
                    [crossing, other] { return Length(At(other) - crossing()); });
        AddDistance("circle crossing to centre", o2, x,
                    [o2, t2] { return Length(At(t2) - At(o2)); });
    }

    void LineIntersection(double cx, double cy) {
        const HBGObject a = Free(cx - 2 + Jitter(0.4), cy - 2 + Jitter(0.4));
        const HBGObject b = Free(cx + 2 + Jitter(0.4), cy + 2 + Jitter(0.4));
        const HBGObject c = Free(cx - 2 + Jitter(0.4), cy + 2 + Jitter(0.4));
        const HBGObject d = Free(cx + 2 + Jitter(0.4), cy - 1.5 + Jitter(0.4));
        const HBGObject ab = engine_.AddSegment(a, b, true);
        const HBGObject cd = engine_.AddSegment(c, d, true);
        const HBGObject y = Constructed(cx, cy);
        Incident(y, ab);
        Incident(y, cd);
        auto crossing = [a, b, c, d] {
            const PlainXY u = At(b) - At(a), w = At(d) - At(c);
            // Solves a + t * u = c + s * w; taking the cross product with w removes s. Without
            // jitter u = (4, 4), w = (4, -3.5) and c - a = (0, 4), so t = -16 / -30, about 0.533,
            // and the crossing is about 0.133 right of and above the centre. Parallel segments
            // would divide by zero, but these are drawn crossing.
            const double t = Cross(At(c) - At(a), w) / Cross(u, w);
            return At(a) + t * u;
        };
        AddCoordinates("line crossing", y, crossing);
        AddDistance("line crossing to end", y, d,
                    [crossing, d] { return Length(At(d) - crossing()); });
        AddLineAngle("line crossing angle", ab, cd,
                     [a, b, c, d] { return AcuteAngle(At(b) - At(a), At(d) - At(c)); });
    }

    // A line through an outside point touching a circle.
    void TangentFromPoint(double cx, double cy) {
        const HBGObject o = Free(cx + Jitter(0.3), cy + Jitter(0.3));
        const HBGObject t = Free(cx + 1.5 + Jitter(0.3), cy + Jitter(0.3));
        const HBGObject circle = engine_.AddCircle(o, t, true);
        const HBGObject p = Free(cx + 1 + Jitter(0.3), cy + 4 + Jitter(0.3));
        // Starts as the horizontal line y = cy + 1.6, which does not yet pass through p. Two
        // tangents run from p to the circle, and the formulas below hold for either.
        const HBGObject line = engine_.AddLine(SymScalar(0), SymScalar(1), SymScalar(-cy - 1.6), true);
        Incident(p, line);
        Touching(line, circle);
        AddDistance("tangent from centre", o, line, [o, t] { return Length(At(t) - At(o)); });
        AddDistance("tangent from its point", p, line, [] { return 0.0; });
        AddDistance("tangent point to centre", p, o, [p, o] { return Length(At(p) - At(o)); });
        // The angle between the tangent and the line from the point to the centre.
        const HBGObject po = engine_.AddSegment(p, o, true);
        AddLineAngle("tangent angle", line, po, [p, o, t] {
            // The radius to the touching point meets the tangent at a right angle, so the radius
            // is the side opposite the angle at p and the segment po is the hypotenuse. For radius
            // 1.5 and po = sqrt(17) the angle is asin(0.364), about 0.372. p must lie outside the
            // circle, or asin has no such angle.
            return std::asin(Length(At(t) - At(o)) / Length(At(p) - At(o)));
        });
    }

    // A triangle whose sides are the user's variables.
    void SideVariableTriangle(double cx, double cy) {
        // Numbering the names keeps a further triangle of this kind in the same figure from
        // sharing the variables of this one.
        const int n = sideTriangles_++;
        const std::wstring names[3] = {L"sa" + std::to_wstring(n), L"sb" + std::to_wstring(n),
                                       L"sc" + std::to_wstring(n)};
        const HBGObject a = Free(cx - 2 + Jitter(0.3), cy - 1 + Jitter(0.3));
        const HBGObject b = Free(cx + 2 + Jitter(0.3), cy - 1 + Jitter(0.3));
        const HBGObject c = Free(cx + 0.5 + Jitter(0.3), cy + 2 + Jitter(0.3));
        const HBGObject corners[3] = {a, b, c};
        // The pairs run round the triangle, so side 0 is AB, side 1 is BC and side 2 is CA. The
        // formulas below rely on this numbering.
        for (int i = 0; i < 3; ++i) {
            const HBGObject& p = corners[i];
            const HBGObject& q = corners[(i + 1) % 3];
            // Each variable starts with the length as drawn, so the three constraints are
            // consistent with one another and the triangle closes.
            const double now = Length(At(q) - At(p));
            bool accepted = false;
            engine_.AddDistance(p, q, SymScalar(names[i], HBReal(now)), accepted);
            EXPECT_TRUE(accepted);
        }
        const FigureBuilder* self = this;
        // Looks the variables up at each check, so the formulas use the values the engine holds
        // after a drag, not the lengths from the time of building. This closure keeps a plain
        // pointer to the builder, which must stay in place.
        auto side = [self, names](int i) { return self->UserValue(names[i]); };
        AddDistance("side triangle AB", a, b, [side] { return side(0); });
        AddDistance("side triangle BC", b, c, [side] { return side(1); });
        AddDistance("side triangle CA", a, c, [side] { return side(2); });
        // The area from the sides alone, without the corner positions: for sides 3, 4 and 5, s = 6
        // and the area is sqrt(6 * 3 * 2 * 1) = 6.
        auto heron = [side] {
            const double x = side(0), y = side(1), z = side(2);
            const double s = (x + y + z) / 2;
            return std::sqrt(s * (s - x) * (s - y) * (s - z));
        };
        AddTriangleMeasures("side triangle", a, b, c, heron,
                            [side] { return side(0) + side(1) + side(2); });
        const HBGObject ab = engine_.AddSegment(a, b, true);
        const HBGObject ac = engine_.AddSegment(a, c, true);
        AddLineAngle("side triangle angle A", ab, ac, [side] {
            const double x = side(0), y = side(1), z = side(2);
            // The law of cosines for the corner between AB and CA, with BC opposite, hence the
            // minus before y * y. The next line folds an obtuse result, as the comparison expects
            // the acute angle.
            const double angle = std::acos((x * x + z * z - y * y) / (2 * x * z));
            return std::min(angle, kFigurePi - angle);
        });
    }

    void CircleTouchingTwoLines(double cx, double cy) {
        const HBGObject p1 = Free(cx - 3 + Jitter(0.3), cy - 2 + Jitter(0.3));
        const HBGObject p2 = Free(cx + 3 + Jitter(0.3), cy - 2.5 + Jitter(0.3));
        const HBGObject p3 = Free(cx - 3 + Jitter(0.3), cy - 1 + Jitter(0.3));
        const HBGObject p4 = Free(cx + 2 + Jitter(0.3), cy + 3 + Jitter(0.3));
        const HBGObject l1 = engine_.AddSegment(p1, p2, true);
        const HBGObject l2 = engine_.AddSegment(p3, p4, true);
        // Drawn between the two lines with a radius of 1, which touches neither, so the solve has
        // to change the circle.
        const HBGObject o = Constructed(cx + 1, cy - 0.5);
        const HBGObject t = Constructed(cx + 2, cy - 0.5);
        const HBGObject circle = engine_.AddCircle(o, t, true);
        Touching(l1, circle);
        Touching(l2, circle);
        constraint_engine& engine = engine_;
        // Two tangencies leave the circle a freedom: its centre can slide along a bisector of the
        // lines. The expected radius is therefore taken from the solved centre and the first line.
        auto radius = [o, p1, p2] { return LineDistance(At(o), At(p1), At(p2)); };
        Add("touching circle radius",
            [&engine, circle] { return Evaluated(engine.MeasureRadius(circle)); }, radius);
        AddDistance("touching circle centre to second line", o, l2,
                    [o, p3, p4] { return LineDistance(At(o), At(p3), At(p4)); });
        AddDistance("touching circle centre to first line", o, l1, radius);
        // As with the angle bisector, this tests the solved position alone: the centre must be
        // equally far from both lines.
        Add("touching circle balance", [] { return 0.0; },
            [o, p1, p2, p3, p4] {
                return LineDistance(At(o), At(p1), At(p2)) - LineDistance(At(o), At(p3), At(p4));
            });
        Add("touching circle area",
            [&engine, circle] { return Evaluated(engine.MeasureArea(circle)); },
            [radius] { return kFigurePi * radius() * radius(); });
    }

    constraint_engine& engine_;
    // A reference, so the numbers used for jitter are used up for the caller too; a copy would
    // make the shuffles and drags repeat them.
    std::mt19937& random_;
    std::vector<FigureCheck> checks_;
    std::vector<HBGObject> draggable_;
    int sideTriangles_ = 0;
};

bool AgreesWith(const FigureCheck& check, double got, double want) {
    // Relative for large values and absolute below 1: an expected 250 allows 2.5e-7, while an
    // expected 0 still allows 1e-9 instead of demanding an exact match.
    const double tolerance = 1e-9 * std::max(1.0, std::fabs(want));
    // Needed ahead of the comparison: an infinite formula value would make the tolerance infinite
    // too, and then any finite measurement would pass.
    if (!std::isfinite(got) || !std::isfinite(want)) return false;
    if (!check.lineAngle) return std::fabs(got - want) <= tolerance;
    // An angle between lines: either of the supplementary angles.
    const double folded = std::min(got, kFigurePi - got);
    if (std::fabs(folded - want) <= tolerance) return true;
    return check.eitherBisector && std::fabs(folded - (kFigurePi / 2 - want)) <= tolerance;
}

// Every check, in a random order; the failures name the seed, the round and the check.
void MeasureAll(std::vector<FigureCheck> checks, std::mt19937& random, const std::string& where) {
    // Shuffles the copy made by the by-value parameter, so the builder's list keeps its order and
    // the next round starts from it again.
    std::shuffle(checks.begin(), checks.end(), random);
    for (const FigureCheck& check : checks) {
        // The formula is evaluated first, so it reads the positions before this measurement has
        // had a chance to disturb them.
        const double want = check.expected();
        const double got = check.measured();
        EXPECT_TRUE(AgreesWith(check, got, want))
            << where << ": " << check.label << " measured " << got << " formula " << want;
    }
}

TEST(MeasuredFiguresProperty, RandomFiguresMeasureAsTheirFormulasThroughDrags) {
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        // The one source of chance for this seed, covering jitter, order of checks and drags, so a
        // reported seed can be repeated without running the others.
        std::mt19937 random(seed * 7919u);
        // Declared ahead of the builder, and so destroyed after it, because the builder and its
        // checks refer to the engine.
        constraint_engine engine;
        engine.SetupNamespaces();
        FigureBuilder figure(engine, random);
        // Three components, far enough apart not to meet; over the seeds every kind comes
        // three or four times, each time with other neighbours and another place in the
        // set (the anchor of the figure and its first angle move with them).
        for (int i = 0; i < 3; ++i) {
            // Seed 1 gives kinds 0, 3, 6 and seed 2 gives 7, 0, 3. As 7 has no factor in common
            // with 10, the first ten seeds put each kind once in each of the three places.
            const int kind = static_cast<int>((7 * (seed - 1) + 3 * i) % FigureBuilder::kKinds);
            figure.AddComponent(kind, 20.0 * i, 3.0 * i);
        }
        const std::string figureName = "seed " + std::to_string(seed);
        // A failed assertion leaves the whole test, later seeds included, since measurements of an
        // unsolved figure would mean nothing. A wrong measurement is only recorded and the run
        // goes on.
        ASSERT_EQ(engine.ResolveConstraints(false), kGraphSolved) << figureName;
        ASSERT_FALSE(engine.PlanHasFailedStep()) << figureName;
        MeasureAll(figure.Checks(), random, figureName + " first solve");
        // Small against the components, whose points start several units apart, but the drags add
        // up: four of them can shift one point by as much as 1 in each coordinate.
        std::uniform_real_distribution<double> step(-0.25, 0.25);
        for (int drag = 0; drag < 4; ++drag) {
            const std::string where = figureName + " drag " + std::to_string(drag);
            const std::vector<HBGObject>& points = figure.Draggable();
            // The reference stays valid because no component is added after the first solve, so
            // the vector does not grow. Each component adds at least two free points, so the
            // modulus is not zero.
            const HBGObject& moved = points[random() % points.size()];
            // DragSelection is given only a displacement; the mark set here tells it which point
            // to move, so it has to come first.
            engine.MarkForRemoval(moved);
            engine.DragSelection(s_vector(HBReal(step(random)), HBReal(step(random))));
            // The status is stored so that the marks can be cleared before the assertion, which
            // may leave the test. Marks left in place would carry this point over into the next
            // drag.
            const graph_result status = engine.ResolveConstraints(false);
            engine.ClearRemovalMarks();
            ASSERT_EQ(status, kGraphSolved) << where;
            ASSERT_FALSE(engine.PlanHasFailedStep()) << where;
            MeasureAll(figure.Checks(), random, where);
        }
    }
}

}  // namespace test_measured_figures_property
}  // namespace qb
