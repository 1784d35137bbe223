#pragma once

// The live incident edges of a graph object as a vector, for the engine's walks that
// change flags or the graph while they go.

#include <vector>

#include "engine/graph/gob_list.h"
#include "engine/graph/gobject.h"

namespace qb {

// The object's live incident edges in its incident list's order.
inline std::vector<edge*> LiveIncidentEdges(const gobject& object) {
    std::vector<edge*> edges;
    if (const sorted_by_ce_type_gob_list* list = object.incident_edges()) {
        // One allocation: the planner asks for every object's edges in every plan.
        edges.reserve(static_cast<size_t>(list->count()));
        for (gobject* e : list->live()) edges.push_back(static_cast<edge*>(e));
    }
    return edges;
}

}  // namespace qb
