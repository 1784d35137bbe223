#pragma once

// Engine services for tests of graph objects and construction steps: a small object set
// with the engine's acceptance rules, a log of every call, the deletion handler's names
// and the object-creation handler's announcements. Images, part objects and expression
// dependencies are recorded; what a real engine would build for them is left to the
// tests, which can install callbacks. A provider and solver can be attached for symbolic
// steps.

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/constraint/symbolic_variable_provider.h"
#include "engine/expr/algebra_exception.h"
#include "engine/expr/hb_name.h"
#include "engine/expr/sym_scalar.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/graph/gob_list.h"
#include "engine/graph/graph_engine_services.h"

namespace qb::test_doubles {

class RecordingEngineServices : public GraphEngineServices {
  public:
    // One logged call: the operation's name and the objects it was given.
    struct Call {
        std::string operation;
        std::vector<gobject*> objects;
        int32_t number = 0;
    };

    RecordingEngineServices() = default;
    RecordingEngineServices(SymbolicVariableProvider& provider, SymGeometricSolver& solver)
        : provider_(&provider), solver_(&solver) {}

    // The object set (newest first, as the engine keeps it) and the added objects.
    gob_list& objects() { return objects_; }
    gob_list& added() { return added_; }
    const std::vector<Call>& calls() const { return calls_; }
    // Names the deletion handler received, in order.
    const std::vector<std::wstring>& removed_names() const { return removedNames_; }
    void set_deletion_handler(bool on) { deletionHandler_ = on; }
    void set_creation_handler(HBObjectCreationHandler* handler) { creationHandler_ = handler; }
    // Answers for FindImage/ImageOf, keyed by (transform, object).
    void set_image(gobject* transformObject, gobject* object, gobject* image) {
        images_.push_back({transformObject, object, image});
    }
    // What DependOnExpression answers (null: no variables).
    void set_expression_object(gobject* object) { expression_ = HBGObject(object); }

    // Counts the calls of one operation.
    int count(const std::string& operation) const {
        int n = 0;
        for (const Call& call : calls_) n += call.operation == operation ? 1 : 0;
        return n;
    }

    bool AddObject(gobject* object) override {
        log("AddObject", {object});
        if (!object || objects_.contains(object) || is_duplicate_edge(*object) ||
            !object->can_be_added()) {
            return false;
        }
        objects_.prepend(object);
        added_.append(object);
        return true;
    }
    void InsertObject(gobject* object) override {
        log("InsertObject", {object});
        if (object && !objects_.contains(object)) objects_.prepend(object);
    }
    void RegisterEdge(edge* e) override {
        log("RegisterEdge", {e});
        if (!e) return;
        e->set_status(gstatus::kNew);
        if (!objects_.contains(e)) objects_.prepend(e);
    }
    void AddImageEdges(gobject* transformObject, gobject* source, gobject* image,
                       int32_t weight) override {
        log("AddImageEdges", {transformObject, source, image}, weight);
    }
    gobject* FindImage(gobject* transformObject, gobject* object) override {
        log("FindImage", {transformObject, object});
        return image_of(transformObject, object);
    }
    gobject* ImageOf(gobject* transformObject, gobject* object, HBObjectCreationHandler*,
                     bool withImageEdges) override {
        log("ImageOf", {transformObject, object}, withImageEdges ? 1 : 0);
        return image_of(transformObject, object);
    }
    void AddNgonPoints(gobject* ngon, int32_t firstIndex, int32_t lastIndex) override {
        log("AddNgonPoints", {ngon}, firstIndex * 1000 + lastIndex);
    }
    void AddNgonSide(gobject* ngon) override { log("AddNgonSide", {ngon}); }
    void AddCurveApproximationPoints(gobject* approximation, int32_t firstIndex,
                                     int32_t lastIndex) override {
        log("AddCurveApproximationPoints", {approximation}, firstIndex * 1000 + lastIndex);
    }
    void AddCurveApproximationSegment(gobject* approximation) override {
        log("AddCurveApproximationSegment", {approximation});
    }
    HBObjectCreationHandler* ObjectCreationHandler() override { return creationHandler_; }
    void ClearRemovalMarks() override {
        log("ClearRemovalMarks", {});
        objects_.set_removal_request_bits(false);
    }
    void MarkForRemoval(gobject* object) override {
        log("MarkForRemoval", {object});
        if (object) object->set_flag2(gflag2::kRemovalRequested, true);
    }
    // Marks what is requested and what rests on it, then purges.
    void DeleteMarkedObjects() override {
        log("DeleteMarkedObjects", {});
        run_marking();
        objects_.purge_removed(this);
    }
    void DeleteObject(gobject* object) override {
        log("DeleteObject", {object});
        if (!object) return;
        ClearRemovalMarks();
        object->set_flag2(gflag2::kRemovalRequested, true);
        run_marking();
        objects_.purge_removed(this);
    }
    bool HasDeletionHandler() const override { return deletionHandler_; }
    void NotifyObjectRemoved(const HBName& name) override {
        removedNames_.push_back(name.GetText());
    }
    bool DependOnExpression(const SymScalar&, HBGObject& out) override {
        log("DependOnExpression", {expression_.get()});
        out = expression_;
        return static_cast<bool>(expression_);
    }
    void MarkChanged(const HBGObject& expressionObject) override {
        log("MarkChanged", {expressionObject.get()});
    }
    SymbolicVariableProvider& VariableProvider() override {
        if (!provider_) throw NotImplementedError("test engine: no variable provider attached");
        return *provider_;
    }
    SymGeometricSolver& SymbolicSolver() override {
        if (!solver_) throw NotImplementedError("test engine: no symbolic solver attached");
        return *solver_;
    }

    // The deletion run over the object set: clear, seed from the removal requests,
    // spread until nothing changes, take back tentative marks, commit.
    void run_marking() {
        objects_.clear_deletion_marks();
        for (gobject* object : objects_.live()) {
            if (object->is_marked_for_deletion()) object->set_flag(gflag::kMarkedForDeletion, true);
        }
        while (true) {
            const bool edges = objects_.any_spread_deletion_mark();
            const bool parts = objects_.any_spread_deletion_to_parts();
            if (!edges && !parts) break;
        }
        objects_.clear_all_tentative_marks();
        objects_.commit_deletion_marks();
    }

  private:
    struct Image {
        gobject* transformObject;
        gobject* object;
        gobject* image;
    };

    void log(std::string operation, std::vector<gobject*> objects, int32_t number = 0) {
        calls_.push_back({std::move(operation), std::move(objects), number});
    }
    gobject* image_of(gobject* transformObject, gobject* object) const {
        for (const Image& image : images_) {
            if (image.transformObject == transformObject && image.object == object)
                return image.image;
        }
        return nullptr;
    }
    // A live edge of the same category already joins the same two objects.
    bool is_duplicate_edge(const gobject& object) const {
        if (!object.is_determining()) return false;
        const auto& e = static_cast<const edge&>(object);
        for (gobject* other : objects_.live()) {
            if (!other->is_determining() || other->ce_type() != e.ce_type()) continue;
            const auto& o = static_cast<const edge&>(*other);
            const bool same = (o.first() == e.first() && o.second() == e.second()) ||
                              (o.first() == e.second() && o.second() == e.first());
            if (same) return true;
        }
        return false;
    }

    gob_list objects_;
    gob_list added_;
    std::vector<Call> calls_;
    std::vector<std::wstring> removedNames_;
    std::vector<Image> images_;
    HBGObject expression_;
    bool deletionHandler_ = false;
    HBObjectCreationHandler* creationHandler_ = nullptr;
    SymbolicVariableProvider* provider_ = nullptr;
    SymGeometricSolver* solver_ = nullptr;
};

}  // namespace qb::test_doubles
