#pragma once

// What the applet model reads of the engine's object graph. The model names graph
// objects only by pointer (the source of an applet object is compared by identity);
// the constraint engine, which owns the graph, answers through this interface: the
// symbolic values of its objects, the ends of a segment, the vertices of a polygon and
// the trace of a curve. Header-only, so that the code generators need not link the
// graph.

#include <vector>

#include "engine/expr/sym_scalar.h"
#include "engine/geometry/sym_circle.h"
#include "engine/geometry/sym_line.h"
#include "engine/geometry/sym_point.h"
#include "engine/numeric/hbreal.h"

namespace qb {

class gobject;

// The two end vertices of a segment.
struct AppletSegmentEnds {
    const gobject* first = nullptr;
    const gobject* second = nullptr;
};

// A polygon's vertex and whether it is marked for removal.
struct AppletPolygonVertex {
    const gobject* vertex = nullptr;
    bool markedForRemoval = false;
};

// The point a curve traces, as expressions of its parameter, and the parameter's range.
struct AppletCurveTrace {
    SymScalar x;
    SymScalar y;
    SymScalar parameter;
    HBReal lower;
    HBReal upper;
};

class AppletGraphReader {
  public:
    virtual ~AppletGraphReader() = default;

    // The position of the object's symbolic part (its first two symbolic components).
    // Each value read throws std::invalid_argument when the object has no symbolic
    // part of that kind.
    virtual SymPoint SymbolicPosition(const gobject& object) const = 0;
    virtual SymLine SymbolicLine(const gobject& object) const = 0;
    virtual SymCircle SymbolicCircle(const gobject& object) const = 0;
    virtual AppletSegmentEnds SegmentEnds(const gobject& segment) const = 0;
    // Every vertex in the polygon's own order, those marked for removal included.
    virtual std::vector<AppletPolygonVertex> PolygonVertices(const gobject& polygon) const = 0;
    // For a polar function, locus, envelope, circle envelope or (draggable) parametric
    // curve.
    virtual AppletCurveTrace CurveTrace(const gobject& curve) const = 0;
};

}  // namespace qb
