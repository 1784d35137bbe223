#pragma once

// A variable provider for tests of the symbolic construction steps: variables are named
// as the engine names them (through the recording provider), a free point gets a fresh
// (u, v) pair at its numeric position, and the constraint collector and notifier of the
// symbolic evaluation log what they are given.

#include <vector>

#include "engine/geometry/tests/recording_variable_provider.h"
#include "engine/graph/graph_engine_services.h"
#include "engine/graph/relation_vertices.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"

namespace qb::test_doubles {

// Knows the scalars registered with it and logs every registration.
class LoggingNotifier : public SymbolicVariableNotifier {
  public:
    // The scalars IsVariable answers true for (compared by their text).
    std::vector<std::wstring> known;
    std::vector<gobject*> registeredPoints;
    std::vector<gobject*> registeredScalars;

    bool IsVariable(const SymScalar& scalar) const override {
        const std::wstring text = scalar.ToText();
        for (const std::wstring& k : known) {
            if (k == text) return true;
        }
        return false;
    }
    void RegisterPoint(gobject& object, const SymPoint&) override {
        registeredPoints.push_back(&object);
    }
    void RegisterScalar(gobject& object, const SymScalar&) override {
        registeredScalars.push_back(&object);
    }
};

class FreeVariableProvider final : public SymbolicVariableProvider, public SymbolicEvaluationHooks {
  public:
    RecordingVariableProvider& names() { return names_; }
    struct AuxiliaryDistance {
        gobject* a;
        gobject* b;
        SymScalar d;
    };
    std::vector<AuxiliaryDistance> auxiliaryDistances;
    // The distances the figure states: RelationQueries answers them (either order).
    std::vector<AuxiliaryDistance> statedDistances;
    struct IntersectionRecord {
        HBGObject record;  // a gintersection
        bool used;
    };
    std::vector<IntersectionRecord> intersections;
    // The edges handed to the constraint collector, in order.
    const std::vector<edge*>& collected() const { return collected_; }
    void set_notifier(SymbolicVariableNotifier* notifier) { notifier_ = notifier; }

    // --- SymbolicEvaluationHooks ----------------------------------------------------------
    void CollectConstraint(edge& determining) override { collected_.push_back(&determining); }
    SymbolicVariableNotifier* Notifier() override { return notifier_; }

    // --- SymbolicVariableProvider ---------------------------------------------------------
    void Reset() override { names_.Reset(); }
    SymPoint NewPointVariables(const s_point& p) override { return names_.NewPointVariables(p); }
    SymVector NewVectorVariables(const s_vector& v) override {
        return names_.NewVectorVariables(v);
    }
    SymScalar NewThetaVariable(const HBReal& x) override { return names_.NewThetaVariable(x); }
    SymScalar NewPhiVariable(const HBReal& x) override { return names_.NewPhiVariable(x); }
    SymScalar NewXVariable(const HBReal& x) override { return names_.NewXVariable(x); }
    SymScalar NewDVariable(const HBReal& x) override { return names_.NewDVariable(x); }
    SymScalar NewRVariable(const HBReal& x) override { return names_.NewRVariable(x); }
    SymLine NewLineVariables(const s_line& line) override { return names_.NewLineVariables(line); }
    SymEllipse NewConicVariables(gobject* object, const s_ellipse& conic) override {
        return names_.NewConicVariables(object, conic);
    }
    SymScalar MakeIntermediateD(const SymScalar& e, int32_t flag) override {
        return names_.MakeIntermediateD(e, flag);
    }
    SymScalar MakeIntermediateTheta(const SymScalar& e, int32_t flag) override {
        return names_.MakeIntermediateTheta(e, flag);
    }
    SymScalar MakeIntermediatePhi(const SymScalar& e, int32_t flag) override {
        return names_.MakeIntermediatePhi(e, flag);
    }
    void MakeIntermediateUV(SymVector& vector, int32_t flag) override {
        names_.MakeIntermediateUV(vector, flag);
    }
    void AddAuxiliaryEdge(edge* e) override { names_.AddAuxiliaryEdge(e); }
    // Kept as the engine keeps them: FindIntersectionPartner answers the first record of
    // the two curves that no step has taken.
    void AddAuxiliaryIntersection(gobject* a, gobject* b, gobject* c) override {
        intersections.push_back({HBGObject(new gintersection(a, b, c)), false});
    }
    void AddAuxiliaryCoordinates(gobject* p, const SymVector& v) override {
        names_.AddAuxiliaryCoordinates(p, v);
    }
    // Kept in auxiliaryDistances (the steps that know a distance hand it to the solver).
    void AddAuxiliaryDistance(gobject* a, gobject* b, const SymScalar& d) override {
        auxiliaryDistances.push_back({a, b, d});
    }
    void AddAuxiliaryAngle(gobject* a, gobject* b, const SymScalar& t) override {
        names_.AddAuxiliaryAngle(a, b, t);
    }
    void AddAuxiliaryDirection(gobject* a, gobject* b, const SymScalar& t) override {
        names_.AddAuxiliaryDirection(a, b, t);
    }
    bool RelationQueries(gobject* a, gobject* b, SymScalar& out) override {
        for (const AuxiliaryDistance& stated : statedDistances) {
            if ((stated.a == a && stated.b == b) || (stated.a == b && stated.b == a)) {
                out = stated.d;
                return true;
            }
        }
        return false;
    }
    // Auxiliary distances are kept as records, not edges: no edge is found.
    edge* FindAuxiliaryEdge(edge*) override { return nullptr; }
    gobject* FindIntersectionPartner(gobject* a, gobject* b) override {
        const IntersectionRecord* record = OpenIntersection(a, b);
        return record ? static_cast<gintersection*>(record->record.get())->third_of(a, b) : nullptr;
    }
    void MarkIntersectionUsed(gobject* a, gobject* b) override {
        if (IntersectionRecord* record = OpenIntersection(a, b)) record->used = true;
    }
    void ReplaceInIntersections(gobject* a, gobject* b) override {
        names_.ReplaceInIntersections(a, b);
    }
    bool IntersectionLine(gobject* a, gobject* b, SymLine& line) override {
        return names_.IntersectionLine(a, b, line);
    }
    // A fresh (u, v) at the point's numeric position, stored in its symbolic part.
    void PlaceFreePoint(const HBGObject& point) override {
        const SymPoint position = NewPointVariables(point->as_point());
        if (SymBasicGeomObj* part = point->symbolic_part()) part->set_point(position);
    }
    SymPoint PlacePointOnLine(const SymLine& line, const s_point& p,
                              SymGeometricSolver& solver) override {
        return names_.PlacePointOnLine(line, p, solver);
    }
    SymPoint AnchorFoot(const SymLine& line) override { return names_.AnchorFoot(line); }
    bool AnchorSet() const override { return names_.AnchorSet(); }

  private:
    IntersectionRecord* OpenIntersection(gobject* a, gobject* b) {
        for (IntersectionRecord& r : intersections) {
            if (!r.used && static_cast<gintersection*>(r.record.get())->third_of(a, b)) return &r;
        }
        return nullptr;
    }

    RecordingVariableProvider names_;
    std::vector<edge*> collected_;
    SymbolicVariableNotifier* notifier_ = nullptr;
};

}  // namespace qb::test_doubles
