#pragma once

// A small stand-in for the engine's object graph, read by the applet model through
// AppletGraphReader: points, lines, circles, segments, polygons and curves, each a
// record whose address serves as the graph object's identity.

#include <deque>
#include <stdexcept>
#include <vector>

#include "engine/codegen/applet_graph_reader.h"

namespace qb::applet_test {

struct FakeObject {
    enum class Kind { kPoint, kLine, kCircle, kSegment, kPolygon, kCurve };
    Kind kind = Kind::kPoint;
    SymScalar x{0}, y{0};        // point; curve trace
    SymScalar a{0}, b{0}, c{0};  // line a x + b y + c = 0; circle centre a, b, radius c
    const FakeObject* ends[2] = {nullptr, nullptr};
    std::vector<AppletPolygonVertex> vertices;
    SymScalar parameter{0};
    HBReal lower, upper;

    const gobject& AsGraphObject() const { return *reinterpret_cast<const gobject*>(this); }
};

inline const FakeObject& Fake(const gobject& object) {
    return *reinterpret_cast<const FakeObject*>(&object);
}

class FakeGraph final : public AppletGraphReader {
  public:
    const gobject& Point(SymScalar x, SymScalar y) {
        FakeObject& o = Add(FakeObject::Kind::kPoint);
        o.x = std::move(x);
        o.y = std::move(y);
        return o.AsGraphObject();
    }
    const gobject& Line(SymScalar a, SymScalar b, SymScalar c) {
        FakeObject& o = Add(FakeObject::Kind::kLine);
        o.a = std::move(a);
        o.b = std::move(b);
        o.c = std::move(c);
        return o.AsGraphObject();
    }
    const gobject& Circle(SymScalar cx, SymScalar cy, SymScalar r) {
        FakeObject& o = Add(FakeObject::Kind::kCircle);
        o.a = std::move(cx);
        o.b = std::move(cy);
        o.c = std::move(r);
        return o.AsGraphObject();
    }
    const gobject& Segment(const gobject& first, const gobject& second) {
        FakeObject& o = Add(FakeObject::Kind::kSegment);
        o.ends[0] = &Fake(first);
        o.ends[1] = &Fake(second);
        return o.AsGraphObject();
    }
    const gobject& Polygon(std::vector<AppletPolygonVertex> vertices) {
        FakeObject& o = Add(FakeObject::Kind::kPolygon);
        o.vertices = std::move(vertices);
        return o.AsGraphObject();
    }
    const gobject& Curve(SymScalar x, SymScalar y, SymScalar parameter, HBReal lower,
                         HBReal upper) {
        FakeObject& o = Add(FakeObject::Kind::kCurve);
        o.x = std::move(x);
        o.y = std::move(y);
        o.parameter = std::move(parameter);
        o.lower = lower;
        o.upper = upper;
        return o.AsGraphObject();
    }

    SymPoint SymbolicPosition(const gobject& object) const override {
        const FakeObject& o = Of(object, FakeObject::Kind::kPoint);
        return SymPoint(o.x, o.y);
    }
    SymLine SymbolicLine(const gobject& object) const override {
        const FakeObject& o = Of(object, FakeObject::Kind::kLine);
        return SymLine(o.a, o.b, o.c, false);
    }
    SymCircle SymbolicCircle(const gobject& object) const override {
        const FakeObject& o = Of(object, FakeObject::Kind::kCircle);
        return SymCircle(SymPoint(o.a, o.b), o.c);
    }
    AppletSegmentEnds SegmentEnds(const gobject& segment) const override {
        const FakeObject& o = Of(segment, FakeObject::Kind::kSegment);
        return {&o.ends[0]->AsGraphObject(), &o.ends[1]->AsGraphObject()};
    }
    std::vector<AppletPolygonVertex> PolygonVertices(const gobject& polygon) const override {
        return Of(polygon, FakeObject::Kind::kPolygon).vertices;
    }
    AppletCurveTrace CurveTrace(const gobject& curve) const override {
        const FakeObject& o = Of(curve, FakeObject::Kind::kCurve);
        return {o.x, o.y, o.parameter, o.lower, o.upper};
    }

  private:
    FakeObject& Add(FakeObject::Kind kind) {
        objects_.emplace_back();
        objects_.back().kind = kind;
        return objects_.back();
    }
    static const FakeObject& Of(const gobject& object, FakeObject::Kind kind) {
        const FakeObject& o = Fake(object);
        if (o.kind != kind) throw std::invalid_argument("wrong kind of graph object");
        return o;
    }

    std::deque<FakeObject> objects_;  // stable addresses
};

}  // namespace qb::applet_test

#include <memory>

#include "engine/codegen/applet_model.h"
#include "engine/codegen/code_generator.h"
#include "engine/codegen/tests/codegen_test_support.h"
#include "engine/expr/nodes/difference_rvalue.h"

namespace qb::applet_test {

// The Java texts of the list's elements, each followed by a blank.
inline std::wstring JavaNames(const SymScalarList& list) {
    std::wstring names;
    for (const SymScalar& s : ListElements(list)) names += s->ToJava() + L" ";
    return names;
}

inline SymScalar Minus(const SymScalar& a, const SymScalar& b) {
    return SymScalar(new DifferenceRValue(a, b));
}

// A figure with every kind of export: the points A (dragged, with a hostile caption), B
// and C = (ax + s, t), the segments AB and BC, the triangle ABC (listed with a fourth
// vertex marked for removal), the circle about A through B (radius d, an intermediate
// variable), the line AB, and the locus of the midpoint of B and the point at angle θ on
// the circle, θ from 0 to 6. Controls: a drag handle on A, a slider on t, a text field on
// s, a text field on u (which nothing uses; a hostile caption), and outputs 2d (named "Length AB"), s and
// k² + asinh k + acosh k + atan2(k, s) (k is used by no drawn object; Java's own Math
// has no inverse hyperbolic functions).
struct ExportFigure {
    SymScalar ax = codegen_test::Var(L"ax", 1.0);
    SymScalar ay = codegen_test::Var(L"ay", 1.0);
    SymScalar bx = codegen_test::Var(L"bx", 5.0);
    SymScalar by = codegen_test::Var(L"by", 4.0);
    SymScalar s = codegen_test::Var(L"s", 0.5);
    SymScalar t = codegen_test::Var(L"t", 3.0);
    SymScalar theta = codegen_test::Var(L"\u03B8", 0.0);
    SymScalar k = codegen_test::Var(L"k", 1.5);
    SymScalar u = codegen_test::Var(L"u", -1.0);
    SymScalar d = codegen_test::Named(
        L"d", Sqrt(codegen_test::Sum({codegen_test::Product({Minus(bx, ax), Minus(bx, ax)}),
                                      codegen_test::Product({Minus(by, ay), Minus(by, ay)})})));
    SymScalar length = codegen_test::Named(L"Length AB", codegen_test::Product({SymScalar(2), d}));
    SymScalar cx = codegen_test::Sum({ax, s});
    SymScalar half = SymScalar(new RVRational(1, 2));
    SymScalar tracedX = codegen_test::Product(
        {half, codegen_test::Sum({bx, ax, codegen_test::Product({d, Cos(theta, false)})})});
    SymScalar tracedY = codegen_test::Product(
        {half, codegen_test::Sum({by, ay, codegen_test::Product({d, Sin(theta, false)})})});
    SymScalar lineA = Minus(ay, by);
    SymScalar lineB = Minus(bx, ax);
    SymScalar lineC = Minus(codegen_test::Product({ax, by}), codegen_test::Product({bx, ay}));

    static constexpr const wchar_t* kHostileCaption =
        L"A\"); System.exit(1); /* \\u0022 (* \"]; Quit[] *)\r\n";

    FakeGraph graph;
    std::unique_ptr<GeometryAppletModel> model = CreateAppletModel(graph);

    ExportFigure() {
        const gobject& a = graph.Point(ax, ay);
        const gobject& b = graph.Point(bx, by);
        const gobject& c = graph.Point(cx, t);
        const gobject& removed = graph.Point(SymScalar(7), SymScalar(7));
        model->AddPoint(a, kHostileCaption).SetColor(255, 0, 0);
        model->AddSegment(graph.Segment(a, b));
        model->AddSegment(graph.Segment(b, c));
        model->AddPolygon(graph.Polygon({{&a, false}, {&b, false}, {&removed, true}, {&c, false}}))
            .SetColor(0, 0, 255);
        model->AddCircle(graph.Circle(ax, ay, d)).SetFilled(false);
        model->AddInfiniteLine(graph.Line(lineA, lineB, lineC));
        model->AddLocus(graph.Curve(tracedX, tracedY, theta, HBReal(0.0), HBReal(6.0)));
        model->AddDragHandle(ax, ay);
        model->AddSlider(t, HBReal(0.0), HBReal(10.0), L"time");
        model->AddTextInput(s, L"shift");
        model->AddTextInput(u, L"\"+\"\\\" */ \\u0022; \u2264\r\n");
        model->AddTextOutput(length, L"2|AB|");
        model->AddTextOutput(s, L"s");
        model->AddTextOutput(
            codegen_test::Named(L"k2", codegen_test::Sum({codegen_test::Product({k, k}), ASinh(k),
                                                          ACosh(k), ATan2(k, s)})),
            L"k^2 + asinh k + acosh k + atan2(k, s)");
    }
};

}  // namespace qb::applet_test
