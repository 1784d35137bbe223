#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/graph/gob_list.h"
#include "engine/graph/gobject.h"

namespace qb {

// The first three open edges (live, not planned) of a vertex in list order, which is
// ascending category: what the step-choice tables read. A range walk, because the
// vertex's own list cursor may be in use by the planner.
struct open_edges {
    std::array<edge*, 3> e{};

    explicit open_edges(const vertex& v) {
        if (!v.incident_edges()) return;
        size_t n = 0;
        for (gobject* object : v.incident_edges()->unconstructed()) {
            e[n++] = static_cast<edge*>(object);
            if (n == e.size()) break;
        }
    }
    // The planning category of edge i, -1 when it is absent.
    int32_t category(size_t i) const { return e[i] ? e[i]->planning_category() : -1; }
    // The type code of edge i, -1 when it is absent.
    int32_t type(size_t i) const { return e[i] ? e[i]->type_code() : -1; }
};

}  // namespace qb
