#pragma once

// GraphDrawTarget: the receiver of a graph's line pieces (graph.h). The canvas's curve
// caches and the plots implement it; the graph asks it for the world region shown and
// the world width of one device pixel, and hands it every clipped piece in the order of
// increasing parameter.

#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_point.h"
#include "engine/numeric/s_region.h"

namespace qb {

class GraphDrawTarget {
  public:
    GraphDrawTarget() = default;
    GraphDrawTarget(const GraphDrawTarget&) = delete;
    GraphDrawTarget& operator=(const GraphDrawTarget&) = delete;
    virtual ~GraphDrawTarget() = default;

    // One line piece in world coordinates, clipped to the region, with the parameter
    // values of its ends (t0 < t1).
    virtual void AddSegment(const s_point& first, const s_point& second, const HBReal& t0,
                            const HBReal& t1) = 0;
    // The world width of one device pixel: the resolution of the sampling.
    virtual HBReal GetPixelSize() = 0;
    // The world region shown.
    virtual s_region GetRegion() = 0;
};

}  // namespace qb
