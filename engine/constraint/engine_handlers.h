#pragma once

// The interfaces through which the constraint engine reaches back to the document. The
// document implements them and hands them to its engine, which owns and deletes them.
// (The notification and object-creation handlers are declared with the graph's engine
// services, since graph objects reach them too.)

#include <cstdint>

#include "engine/graph/graph_engine_services.h"

namespace qb {

class transform;

// Told after every refresh of results: 2 after a full refresh (symbolic values rebuilt),
// 1 after a refresh of values only.
class HBVariableChangeHandler {
  public:
    virtual ~HBVariableChangeHandler() = default;
    virtual void Changed(int32_t what) = 0;
};

// Told about every transform the engine applies to the whole figure.
class transform_event_handler {
  public:
    virtual ~transform_event_handler() = default;
    virtual void Transformed(const transform& applied) = 0;
};

// The planner's last resort before implied constraints: rewrites constraints the planner
// cannot use into ones it can (answers whether it changed the graph).
class constraint_engine;
class EdgeReplacer {
  public:
    virtual ~EdgeReplacer() = default;
    virtual bool Replace(constraint_engine& engine) = 0;
};

}  // namespace qb
