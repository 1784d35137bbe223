#pragma once

// The engine's side of the interactive export: what the applet model reads of the
// figure's graph. Positions, lines and circles are the exact values of the objects'
// symbolic parts; a segment's ends are its two endpoint vertices. The reader keeps no
// state, so one instance serves every model the engine creates.

#include "engine/codegen/applet_graph_reader.h"

namespace qb {

class EngineAppletReader final : public AppletGraphReader {
  public:
    // The reader every model of the engine reads through (it lives as long as the
    // program, so it outlives every model).
    static const EngineAppletReader& Instance();

    // Any symbolic part: a point's position, a circle's centre.
    SymPoint SymbolicPosition(const gobject& object) const override;
    // A symbolic part holding a line (lines and segments).
    SymLine SymbolicLine(const gobject& object) const override;
    // A symbolic part holding a circle.
    SymCircle SymbolicCircle(const gobject& object) const override;
    // A segment or vector vertex.
    AppletSegmentEnds SegmentEnds(const gobject& segment) const override;
    // The graph has no polygon vertex yet: a polygon's type code throws
    // NotImplementedError, anything else std::invalid_argument.
    std::vector<AppletPolygonVertex> PolygonVertices(const gobject& polygon) const override;
    // The graph has no traced-curve vertex yet: a curve-type code throws
    // NotImplementedError, anything else std::invalid_argument.
    AppletCurveTrace CurveTrace(const gobject& curve) const override;
};

}  // namespace qb
