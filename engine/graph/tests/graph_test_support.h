#pragma once

// Small helpers for the tests of the basic vertices and edges: an engine double that
// attaches the edges it registers (as the engine links what it registers), a transform
// vertex with a fixed map, and handles that keep test objects alive.

#include <deque>

#include "engine/graph/gobject.h"
#include "engine/graph/hb_gobject.h"
#include "engine/graph/tests/recording_engine_services.h"
#include "engine/graph/transform_source.h"

namespace qb::test_doubles {

class LinkingEngineServices : public RecordingEngineServices {
  public:
    using RecordingEngineServices::RecordingEngineServices;

    void RegisterEdge(edge* e) override {
        RecordingEngineServices::RegisterEdge(e);
        if (e) e->link(*this);
    }
    // Adds and links an object, as the engine does when it registers one.
    template <class T>
    T* Add(T* object) {
        AddObject(object);
        object->link(*this);
        return object;
    }
};

// A transform vertex with a fixed map.
class FixedTransformVertex : public vertex, public numeric_transform_source {
  public:
    explicit FixedTransformVertex(const transform& t) : t_(t) {}
    int32_t type_code() const override { return 29; }
    const transform& current_transform() const override { return t_; }

  private:
    transform t_;
};

// Keeps objects made with new alive for a test.
class Keep {
  public:
    template <class T>
    T* operator()(T* object) {
        handles_.emplace_back(object);
        return object;
    }

  private:
    std::deque<HBGObject> handles_;
};

}  // namespace qb::test_doubles
