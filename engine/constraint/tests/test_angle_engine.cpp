// The angle engine over real graph objects: exact angles between lines related by angle,
// direction, parallel and perpendicular constraints and by incidences on circles, each
// checked against the figure's numbers; unrelated lines and curves are not answered.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/constraint/angle_engine.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/geometry/tests/recording_variable_provider.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/gcircle.h"
#include "engine/graph/gline.h"
#include "engine/graph/gpoint.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/symbolic/symbolic_measures.h"

namespace qb {
namespace test_angle_engine {

constexpr double kPi = 3.14159265358979323846;

// A document figure built object by object.
class Figure {
  public:
    gobject* Point(double x, double y) {
        auto* p = new gpoint();
        p->set_point_value(s_point(HBReal(x), HBReal(y)));
        return Add(p);
    }
    // The line with unit normal at the angle through the point.
    gobject* Line(double normalAngle, double px = 0, double py = 0) {
        const double nx = std::cos(normalAngle), ny = std::sin(normalAngle);
        return Add(new gline(s_line(HBReal(nx), HBReal(ny), HBReal(-(nx * px + ny * py)))));
    }
    gobject* Circle(gobject* centre, gobject* through) { return Add(new gcircle(centre, through)); }
    void On(gobject* point, gobject* object) { Add(new gincidence(point, object)); }
    // An angle edge whose orientation reads the figure as the value says, a reading
    // without the half turn preferred.
    void Angle(gobject* a, gobject* b, const SymScalar& value) {
        auto* angle = new SymAngle(a, b, SymAngleValue(value, 0));
        for (const uint8_t bits : {0, 2, 1, 3}) {
            angle->set_orientation_bits(bits);
            if (angle->holds(HBReal(1e-9))) break;
        }
        EXPECT_TRUE(angle->holds(HBReal(1e-9)));
        Add(angle);
    }
    void Direction(gobject* line, const SymScalar& value) {
        Add(new SymDirection(line, SymAngleValue(value, 0), false));
    }
    constraint_engine& engine() { return engine_; }

  private:
    gobject* Add(gobject* object) {
        HBGObject held(object);
        if (!engine_.AddObject(object)) return nullptr;
        return object;
    }
    constraint_engine engine_;
};

SymScalar PiOver(int32_t n) { return PiConstant() / SymScalar(n); }

// The difference of the two lines' normal angles, brought into [0, pi).
double NumericLineAngle(const gobject* a, const gobject* b) {
    const double d = b->as_line().NormalAngle().GetValue() - a->as_line().NormalAngle().GetValue();
    return std::fmod(std::fmod(d, kPi) + kPi, kPi);
}

std::string Narrow(const std::wstring& w) {
    std::string out;
    for (wchar_t c : w)
        out += c == L'\u03c0' ? std::string("pi") : std::string(1, static_cast<char>(c));
    return out;
}

double ModPi(double x) { return std::fmod(std::fmod(x, kPi) + kPi, kPi); }

struct Answer {
    bool fixed = false;
    SymScalar angle{0};
    size_t freeDirections = 0;
};

Answer Ask(constraint_engine& document, gobject* a, gobject* b) {
    test_doubles::RecordingVariableProvider provider;
    angle_constraint_engine angles(provider);
    angles.BuildFrom(document);
    Answer answer;
    answer.fixed = angles.AngleBetweenLines(a, b, answer.angle);
    answer.freeDirections = angles.FreeDirections().size();
    return answer;
}

TEST(AngleEngine, ExactAnglesOfRelatedLines) {
    struct Case {
        const char* name;
        const char* expected;  // the exact engine text, pi written "pi"
        void (*build)(Figure&, gobject*&, gobject*&);
    };
    const Case cases[] = {
        {"angle constraint pi/3", "(pi*1/3)",
         [](Figure& f, gobject*& a, gobject*& b) {
             a = f.Line(0.2);
             b = f.Line(0.2 + kPi / 3);
             f.Angle(a, b, PiOver(3));
         }},
        {"perpendicular", "(pi*1/2)",
         [](Figure& f, gobject*& a, gobject*& b) {
             a = f.Line(1.0);
             b = f.Line(1.0 + kPi / 2, 3, 1);
             f.Angle(a, b, PiOver(2));
         }},
        {"parallel", "0",
         [](Figure& f, gobject*& a, gobject*& b) {
             a = f.Line(0.7);
             b = f.Line(0.7, 2, 2);
             f.Angle(a, b, SymScalar(0));
         }},
        {"two directions", "(pi*1/3)",
         [](Figure& f, gobject*& a, gobject*& b) {
             a = f.Line(kPi / 6 + kPi / 2);
             b = f.Line(kPi / 2 + kPi / 2, 1, 0);
             f.Direction(a, PiOver(6));
             f.Direction(b, PiOver(2));
         }},
        {"a reversed direction fixes the same line", "(pi*1/3)",
         [](Figure& f, gobject*& a, gobject*& b) {
             a = f.Line(kPi / 6 + kPi / 2);
             b = f.Line(kPi / 2 + kPi / 2, 1, 0);
             f.engine().AddObject(new SymDirection(a, SymAngleValue(PiOver(6), 0), true));
             f.Direction(b, PiOver(2));
         }},
        {"chain of angles through a third line", "(pi*5/12)",
         [](Figure& f, gobject*& a, gobject*& b) {
             a = f.Line(0.1);
             gobject* m = f.Line(0.1 + kPi / 4);
             b = f.Line(0.1 + kPi / 4 + kPi / 6);
             f.Angle(a, m, PiOver(4));
             f.Angle(m, b, PiOver(6));
         }},
        {"equilateral triangle from a circle and an angle at its centre", "(pi*5/3)",
         [](Figure& f, gobject*& a, gobject*& b) {
             gobject* o = f.Point(0, 0);
             gobject* p = f.Point(1, 0);
             gobject* q = f.Point(0.5, std::sqrt(3.0) / 2);
             gobject* circle = f.Circle(o, p);
             f.On(p, circle);
             f.On(q, circle);
             a = f.Line(kPi / 2);                      // through O and P
             gobject* oq = f.Line(kPi / 3 + kPi / 2);  // through O and Q
             b = f.Line(kPi / 6, 1, 0);                // through P and Q
             f.On(o, a);
             f.On(p, a);
             f.On(o, oq);
             f.On(q, oq);
             f.On(p, b);
             f.On(q, b);
             f.Angle(a, oq, PiOver(3));
         }},
        {"tangents from one point, bisected by the line to the centre", "(pi*4/3)",
         [](Figure& f, gobject*& a, gobject*& b) {
             gobject* o = f.Point(0, 0);
             gobject* circle = f.Circle(o, f.Point(1, 0));
             const double s = std::sqrt(3.0) / 2;
             a = f.Line(kPi / 3, 0.5, s);
             b = f.Line(-kPi / 3, 0.5, -s);
             f.engine().AddObject(new gtangency(a, circle));
             f.engine().AddObject(new gtangency(b, circle));
             gobject* p = f.Point(2, 0);
             gobject* po = f.Line(kPi / 2);
             f.On(p, a);
             f.On(p, b);
             f.On(p, po);
             f.On(o, po);
             f.Angle(po, a, PiOver(6));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Figure figure;
        gobject* a = nullptr;
        gobject* b = nullptr;
        c.build(figure, a, b);
        const Answer answer = Ask(figure.engine(), a, b);
        ASSERT_TRUE(answer.fixed) << answer.angle.ToText();
        const std::wstring text = answer.angle.ToText();
        EXPECT_EQ(text.find(L"\u03b8"), std::wstring::npos) << answer.angle.ToText();
        EXPECT_NEAR(ModPi(answer.angle.Value().GetValue()), NumericLineAngle(a, b), 1e-9)
            << answer.angle.ToText();
        EXPECT_EQ(Narrow(text), c.expected);
    }
}

TEST(AngleEngine, UnrelatedLinesAndCurvesAreNotAnswered) {
    Figure figure;
    gobject* a = figure.Line(0.3);
    gobject* b = figure.Line(1.1, 2, 0);
    const Answer free = Ask(figure.engine(), a, b);
    EXPECT_FALSE(free.fixed);
    EXPECT_EQ(free.freeDirections, 2u);
    EXPECT_NE(free.angle.ToText().find(L"\u03b8"), std::wstring::npos);

    gobject* o = figure.Point(0, 0);
    gobject* circle = figure.Circle(o, figure.Point(1, 0));
    const Answer curve = Ask(figure.engine(), a, circle);
    EXPECT_FALSE(curve.fixed);
    EXPECT_EQ(curve.freeDirections, 0u);
}

}  // namespace test_angle_engine
}  // namespace qb

namespace qb {
namespace test_angle_engine {

// A direction that stands on its own, pointing where the figure says.
class FixedDirection final : public AEVertex {
  public:
    FixedDirection(AEContext& context, double angle) : AEVertex(context) {
        SetDirection(SymScalar(HBReal(angle)));
    }
};

TEST(AngleEngine, AssignNormalisedTurnsIntoOneTurnAndKeepsTwoPi) {
    constexpr double kTwoPi = 2 * kPi;
    AEContext context;
    struct Case {
        double figure;     // the direction the figure shows
        double candidate;  // the value assigned
        double expected;
    };
    const Case cases[] = {
        {0.0, kTwoPi, kTwoPi},               // exactly 2 pi stays
        {kTwoPi - 0.1, -0.1, kTwoPi - 0.1},  // one turn up
        {0.1, 2 * kTwoPi + 0.1, 0.1},        // two turns down
        {0.0, 2 * kTwoPi, kTwoPi},           // down to 2 pi, not to 0
        {kPi + 0.2, 0.2, kPi + 0.2},         // against the figure: half a turn on
        {0.3, -kPi + 0.3, 0.3},              // against the figure below 0: half a turn on
    };
    for (const Case& c : cases) {
        HBGObject held(new FixedDirection(context, c.figure));
        auto& v = static_cast<AEVertex&>(*held);
        v.AssignNormalised(SymScalar(HBReal(c.candidate)));
        EXPECT_NEAR(v.direction().Value().GetValue(), c.expected, 1e-12) << c.candidate;
    }
    // A non-finite candidate ends (and is kept as it is).
    HBGObject held(new FixedDirection(context, 0.0));
    auto& v = static_cast<AEVertex&>(*held);
    v.AssignNormalised(SymScalar(HBReal(std::numeric_limits<double>::infinity())));
    EXPECT_FALSE(std::isfinite(v.direction().Value().GetValue()));
}

}  // namespace test_angle_engine
}  // namespace qb

namespace qb {
namespace test_angle_engine {

int32_t CountOfType(const constraint_engine& engine, int32_t typeCode) {
    int32_t count = 0;
    for (gobject* object : engine.Objects().live()) count += object->type_code() == typeCode;
    return count;
}

struct Built {
    int32_t isosceles, bisectors, sameDirections, directions, segments, lines;
};

Built Build(constraint_engine& document) {
    test_doubles::RecordingVariableProvider provider;
    angle_constraint_engine angles(provider);
    angles.BuildFrom(document);
    return {CountOfType(angles, aetype::kIsosceles),     CountOfType(angles, aetype::kBisector),
            CountOfType(angles, aetype::kSameDirection), CountOfType(angles, gtype::kDirection),
            CountOfType(angles, aetype::kSegment),       CountOfType(angles, aetype::kLine)};
}

TEST(AngleEngineGraph, EqualDistancesGiveOneIsoscelesAtTheApex) {
    Figure f;
    gobject* apex = f.Point(0, 0);
    gobject* b = f.Point(2, 0);
    gobject* c = f.Point(0, 2);
    gobject* line = f.Line(0.4, 5, 5);
    const SymScalar d(L"d", HBReal(2));
    f.engine().AddObject(new SymDistance(apex, b, d, false));
    f.engine().AddObject(new SymDistance(apex, c, d * SymScalar(1), false));
    f.engine().AddObject(new SymDistance(apex, line, d, false));
    const Built built = Build(f.engine());
    EXPECT_EQ(built.isosceles, 1);
    EXPECT_EQ(built.segments, 3);  // apex-b, apex-c, b-c
    EXPECT_EQ(built.lines, 1);     // a line with no constraint still has its direction
}

TEST(AngleEngineGraph, OnlyAngleFormDirectionsAreCopied) {
    Figure f;
    gobject* a = f.Line(0.2);
    gobject* b = f.Line(0.9);
    f.Direction(a, PiOver(3));
    f.engine().AddObject(new SymDirection(b, SymScalar(2), s_vector(HBReal(1), HBReal(2))));
    EXPECT_EQ(Build(f.engine()).directions, 1);
}

TEST(AngleEngineGraph, TangentsFromOnePointAreBisectedByTheLineToTheCentre) {
    for (bool throughPoint : {true, false}) {
        SCOPED_TRACE(throughPoint);
        Figure f;
        gobject* o = f.Point(0, 0);
        gobject* circle = f.Circle(o, f.Point(1, 0));
        // Tangents from P = (2, 0) to the unit circle, touching at (1/2, +-sqrt(3)/2).
        const double s = std::sqrt(3.0) / 2;
        gobject* t1 = f.Line(kPi / 3, 0.5, s);
        gobject* t2 = f.Line(-kPi / 3, 0.5, -s);
        f.engine().AddObject(new gtangency(t1, circle));
        f.engine().AddObject(new gtangency(t2, circle));
        gobject* touch = f.Point(0.5, s);
        f.On(touch, t1);
        f.On(touch, circle);
        if (throughPoint) {
            gobject* p = f.Point(2, 0);
            f.On(p, t1);
            f.On(p, t2);
        }
        const Built built = Build(f.engine());
        EXPECT_EQ(built.bisectors, throughPoint ? 1 : 0);
        // The radius to the point of contact runs along the tangent's normal (kind 0); with
        // P, the two points on t1 give a segment along it (kind 1).
        EXPECT_EQ(built.sameDirections, throughPoint ? 2 : 1);
    }
}

}  // namespace test_angle_engine
}  // namespace qb

namespace qb {
namespace test_angle_engine {

// An inscribed angle over a free chord is not fixed: the engine still plans (dropping an
// isosceles relation that touches no measured line when stuck) and gives the difference
// in free directions, which matches the figure.
TEST(AngleEngine, InscribedAngleOverAFreeChordIsNotFixed) {
    Figure f;
    gobject* o = f.Point(0, 0);
    gobject* p = f.Point(1, 0);
    gobject* q = f.Point(std::cos(2.0), std::sin(2.0));
    gobject* r = f.Point(std::cos(4.0), std::sin(4.0));
    gobject* circle = f.Circle(o, p);
    f.On(q, circle);
    f.On(r, circle);
    const auto through = [&](gobject* from, gobject* to) {
        const s_point a = from->as_point();
        const s_point b = to->as_point();
        const double angle = std::atan2((b.y - a.y).GetValue(), (b.x - a.x).GetValue()) + kPi / 2;
        gobject* line = f.Line(angle, a.x.GetValue(), a.y.GetValue());
        f.On(from, line);
        f.On(to, line);
        return line;
    };
    gobject* pq = through(p, q);
    gobject* pr = through(p, r);
    const Answer answer = Ask(f.engine(), pq, pr);
    EXPECT_FALSE(answer.fixed);
    EXPECT_GT(answer.freeDirections, 0u);
    EXPECT_NEAR(ModPi(answer.angle.Value().GetValue()), NumericLineAngle(pq, pr), 1e-9);
}

}  // namespace test_angle_engine
}  // namespace qb

#include "engine/geometry/sym_vector.h"
#include "engine/graph/congruences.h"
#include "engine/graph/gsegment.h"
#include "engine/graph/regular_ngons.h"
#include "engine/graph/transform_definition.h"
#include "engine/graph/transforms.h"

namespace qb {
namespace test_angle_engine {

// Figures whose angles follow from congruences, transforms and regular polygons.
class ImpliedAngles : public ::testing::Test {
  protected:
    gobject* P(double x, double y) { return F().Point(x, y); }
    // The line through two points, with both points on it by incidences (in that order).
    gobject* Through(gobject* a, gobject* b) {
        const s_point p = a->as_point();
        const s_point q = b->as_point();
        const double along = std::atan2((q.y - p.y).GetValue(), (q.x - p.x).GetValue());
        gobject* line = F().Line(along + kPi / 2, p.x.GetValue(), p.y.GetValue());
        F().On(a, line);
        F().On(b, line);
        return line;
    }
    gobject* Segment(gobject* a, gobject* b) { return Add(new gsegment(a, b)); }
    gobject* Add(gobject* object) {
        HBGObject held(object);
        return F().engine().AddObject(object) ? object : nullptr;
    }
    // Joins a source and its image to the transform.
    void Image(gobject* transformObject, gobject* source, gobject* image) {
        auto* s = new gimage(transformObject, source, 1, 2);
        auto* i = new gimage(transformObject, image, 0, 2);
        gimage::Pair(*s, *i);
        Add(s);
        Add(i);
    }
    static s_point Rotated(const s_point& p, double angle) {
        const double c = std::cos(angle), s = std::sin(angle);
        const double x = p.x.GetValue(), y = p.y.GetValue();
        return s_point(HBReal(c * x - s * y), HBReal(s * x + c * y));
    }

    // Asks the angle engine about two lines and checks the answer against the figure:
    // fixed, free of free directions, numerically the figure's angle, and every segment
    // direction the plan computed points along its segment.
    std::string ExactAngle(gobject* a, gobject* b) {
        test_doubles::RecordingVariableProvider provider;
        angle_constraint_engine angles(provider);
        angles.BuildFrom(F().engine());
        SymScalar out(0);
        const bool fixed = angles.AngleBetweenLines(a, b, out);
        EXPECT_TRUE(fixed) << Narrow(out.ToText());
        EXPECT_NEAR(ModPi(out.Value().GetValue()), NumericLineAngle(a, b), 1e-9);
        for (gobject* o : angles.Objects().live()) {
            if (o->type_code() != aetype::kSegment) continue;
            auto* s = static_cast<AESegment*>(o);
            const double along =
                (s->second_point()->as_point() - s->first_point()->as_point()).Angle().GetValue();
            const double value = s->direction().Value().GetValue();
            const double off = std::fmod(std::fmod(value - along, 2 * kPi) + 2 * kPi, 2 * kPi);
            EXPECT_NEAR(std::min(off, 2 * kPi - off), 0, 1e-9) << Narrow(s->direction().ToText());
        }
        return fixed ? Narrow(out.ToText()) : std::string("not fixed");
    }

    Figure& F() { return *figure_; }
    void Fresh() { figure_ = std::make_unique<Figure>(); }

  private:
    std::unique_ptr<Figure> figure_ = std::make_unique<Figure>();
};

TEST_F(ImpliedAngles, ThreePointCongruenceIsAnIsoscelesTriangle) {
    // AB ~ AC with the angle pi/4 at A: the base angle at B is 3 pi/8.
    gobject* a = P(0, 0);
    gobject* b = P(2, 0);
    gobject* c = P(2 * std::cos(kPi / 4), 2 * std::sin(kPi / 4));
    gobject* ab = Segment(a, b);
    gobject* ac = Segment(a, c);
    gobject* bc = Segment(b, c);
    F().Angle(ab, ac, PiOver(4));
    Add(new gcongruence3(ab, ac, a));
    EXPECT_EQ(ExactAngle(ab, bc), "(pi*5/8)");
}

TEST_F(ImpliedAngles, FourPointCongruenceIsParallelOnlyInAParallelogram) {
    for (bool otherSides : {true, false}) {
        SCOPED_TRACE(otherSides);
        Fresh();
        // P Q S R with PQ ~ RS and (when asked) QS ~ RP.
        gobject* p = P(0, 0);
        gobject* q = P(2, 0);
        gobject* s = P(3, 1);
        gobject* r = P(1, 1);
        gobject* pq = Segment(p, q);
        gobject* rs = Segment(r, s);
        gobject* qs = Segment(q, s);
        gobject* rp = Segment(r, p);
        F().Angle(pq, qs, PiOver(4));
        Add(new gcongruence4(pq, rs));
        if (otherSides) Add(new gcongruence4(qs, rp));
        if (otherSides) {
            EXPECT_EQ(ExactAngle(qs, rs), "(pi*(-1/4))");
        } else {
            test_doubles::RecordingVariableProvider provider;
            angle_constraint_engine angles(provider);
            angles.BuildFrom(F().engine());
            SymScalar out(0);
            EXPECT_FALSE(angles.AngleBetweenLines(qs, rs, out));
        }
    }
}

TEST_F(ImpliedAngles, RotatedPointsAndLinesTurnByTheExactAngle) {
    gobject* o = P(0, 0);
    auto* rotation =
        new SymGRotation(nullptr, SymVector(SymScalar(0), SymScalar(0), false), PiOver(3));
    Add(rotation);
    Add(new gtransform_definition(rotation, o));
    const s_point a0(HBReal(2), HBReal(0.5));
    const s_point a1(HBReal(3), HBReal(2));
    gobject* a = P(a0.x.GetValue(), a0.y.GetValue());
    gobject* a2 = P(a1.x.GetValue(), a1.y.GetValue());
    const s_point b0 = Rotated(a0, kPi / 3);
    const s_point b1 = Rotated(a1, kPi / 3);
    gobject* b = P(b0.x.GetValue(), b0.y.GetValue());
    gobject* b2 = P(b1.x.GetValue(), b1.y.GetValue());
    Image(rotation, a, b);
    Image(rotation, a2, b2);
    // The source line's points are met the other way round: its segment direction runs
    // from A2 to A, and the rotation still reads from the sources to the images.
    gobject* source = Through(a2, a);
    gobject* image = Through(b, b2);
    EXPECT_EQ(ExactAngle(source, image), "(pi*(-2/3))");

    // A line and its rotated image.
    gobject* l = F().Line(0.4, 1, 1);
    const s_point foot = Rotated(s_point(HBReal(1), HBReal(1)), kPi / 3);
    gobject* l2 = F().Line(0.4 + kPi / 3, foot.x.GetValue(), foot.y.GetValue());
    Image(rotation, l, l2);
    EXPECT_EQ(ExactAngle(l, l2), "(pi*1/3)");
}

TEST_F(ImpliedAngles, MirrorImagesAreBisectedByTheMirror) {
    // The mirror is the x axis; the source line meets it at pi/6.
    gobject* mirror = F().Line(kPi / 2);
    auto* reflection = new greflection(mirror->as_line());
    Add(reflection);
    Add(new gtransform_definition(reflection, mirror));
    gobject* a = P(1, 1);
    gobject* a2 = P(1 + 2 * std::cos(kPi / 6), 1 + 2 * std::sin(kPi / 6));
    gobject* b = P(1, -1);
    gobject* b2 = P(1 + 2 * std::cos(kPi / 6), -1 - 2 * std::sin(kPi / 6));
    Image(reflection, a, b);
    Image(reflection, a2, b2);
    gobject* source = Through(a, a2);
    gobject* image = Through(b, b2);
    F().Angle(mirror, source, PiOver(6));
    EXPECT_EQ(ExactAngle(source, image), "(pi*(-1/3))");
}

TEST_F(ImpliedAngles, TranslatesAndDilatationImagesAreParallel) {
    for (bool dilatation : {false, true}) {
        SCOPED_TRACE(dilatation);
        Fresh();
        gobject* o = P(0, 0);
        gobject* map = nullptr;
        if (dilatation) {
            map = Add(new gdilatation(s_point(HBReal(0), HBReal(0)), HBReal(-2)));
            Add(new gtransform_definition(map, o));
        } else {
            map = Add(new gtranslation(s_vector(HBReal(1), HBReal(3))));
        }
        const double k = dilatation ? -2 : 1;
        const double dx = dilatation ? 0 : 1, dy = dilatation ? 0 : 3;
        gobject* a = P(1, 0);
        gobject* a2 = P(2, 1.5);
        gobject* b = P(k * 1 + dx, dy);
        gobject* b2 = P(k * 2 + dx, k * 1.5 + dy);
        Image(map, a, b);
        Image(map, a2, b2);
        // The lines are made one statement at a time, the image's first: the order of the
        // figure's objects fixes the written form of the answer.
        gobject* imageLine = Through(b, b2);
        gobject* sourceLine = Through(a, a2);
        EXPECT_EQ(ExactAngle(sourceLine, imageLine), dilatation ? "(pi*(-1))" : "0");
        gobject* l = F().Line(0.8, 1, 1);
        gobject* l2 = F().Line(0.8, k + dx, k + dy);
        Image(map, l, l2);
        EXPECT_EQ(ExactAngle(l, l2), "0");
    }
}

TEST_F(ImpliedAngles, RegularPolygonVerticesSitAtFixedAnglesAboutTheCentre) {
    gobject* o = P(0, 0);
    gobject* v0 = P(1, 0);
    const auto vertex = [&](int k) {
        return P(std::cos(-2 * kPi * k / 6), std::sin(-2 * kPi * k / 6));
    };
    gobject* v1 = vertex(1);
    gobject* v2 = vertex(2);
    gobject* ngon = Add(new gngon(o, v0, 6));
    Add(new gngon_point(ngon, v0, 0));
    Add(new gngon_point(ngon, v1, 1));
    Add(new gngon_point(ngon, v2, 2));
    // Each pair of lines is made one statement at a time, the second first: the order of
    // the figure's objects fixes the written form of the answer.
    gobject* toV2 = Through(o, v2);
    gobject* toV0 = Through(o, v0);
    EXPECT_EQ(ExactAngle(toV0, toV2), "(pi*(-2/3))");
    // Through the isosceles triangles of the vertices with the centre: the side V0 V1
    // against the diagonal V0 V2.
    gobject* diagonal = Through(v0, v2);
    gobject* side = Through(v0, v1);
    EXPECT_EQ(ExactAngle(side, diagonal), "(pi*(-1/6))");
}

}  // namespace test_angle_engine
}  // namespace qb
