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
    enum class Kind { kPoint, kLine, kCircle, kSegment, kPolygon, kCurve } kind;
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
        objects_.push_back(FakeObject{kind});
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
