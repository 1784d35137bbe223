#pragma once

// The nodes of the constraint graph. Every node is a gobject: geometric objects,
// transforms and variables are vertices, constraints and measures are edges joining one
// or two vertices. This header gives the common base: the reference count owned by the
// HBGObject handles, the four 16-bit words of planning and deletion state, the name, the
// constraint count, the incident edges kept in planner-category order, and every virtual
// operation of the graph with its default behaviour. The concrete vertices and edges
// override what concerns them.
//
// Ownership: graph objects live on the heap and are owned by HBGObject handles (the
// engine's object set, the incident-edge lists, the construction steps). An edge keeps
// plain pointers to its vertices: the engine's object set keeps them alive, and unlink
// takes the edge out of their lists before a purge drops it.
//
// The graph is used from one thread at a time (the engine's).

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "engine/expr/hb_name.h"
#include "engine/graph/graph_flags.h"
#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_circle.h"
#include "engine/numeric/s_line.h"
#include "engine/numeric/s_point.h"
#include "engine/numeric/s_vector.h"

namespace qb {

class GraphEngineServices;
class GraphNotificationListener;
class HBGObject;
class HBObjectCreationHandler;
class SymBasicGeomObj;
class gbasic_geomobj;
class SymEllipse;
class SymScalarFunctional;
class SymScalarList;
class SymTransform;
class SymVector;
class SymbolicVariableProvider;
class construction;
class edge;
class gob_list;
class gobject;
class gobjectVisitor;
class s_ellipse;
class s_region;
class sorted_by_ce_type_gob_list;
class transform;

// The reference count of graph objects. It is 32 bits wide: an object shared by more
// handles than a 16-bit count holds (65535) must not be freed while they still refer to
// it. The count saturates at its maximum, where the object stays alive for good.
class GraphRefCountObject {
  public:
    GraphRefCountObject() = default;
    // A copy is a new object, not held by the original's handles.
    GraphRefCountObject(const GraphRefCountObject&) noexcept {}
    GraphRefCountObject& operator=(const GraphRefCountObject&) noexcept { return *this; }
    virtual ~GraphRefCountObject() = default;

    int32_t ref_count() const noexcept { return refCount_; }

    static constexpr int32_t kSaturatedCount = std::numeric_limits<int32_t>::max();

  private:
    friend class HBGObject;

    void add_ref() noexcept {
        if (refCount_ != kSaturatedCount) ++refCount_;
    }
    // True when the caller must delete the object (the count was 1 or less).
    bool drop_ref() noexcept {
        if (refCount_ == kSaturatedCount) return false;
        if (refCount_ <= 1) return true;
        --refCount_;
        return false;
    }

    int32_t refCount_ = 0;
};

// What gobject::notify tells. The document layer implements it.
class GraphNotificationListener {
  public:
    virtual ~GraphNotificationListener() = default;
    virtual void object_notified(gobject& object, bool changed) = 0;
};

// The visitor reached by gobject::accept. Operation 0 serves plain graph objects; the
// symbolic classes call their own operations, which default to operation 0.
class gobjectVisitor {
  public:
    virtual ~gobjectVisitor() = default;
    virtual void visit(gobject& object) = 0;
};

class gobject : public GraphRefCountObject {
  public:
    gobject();
    gobject(const gobject&) = delete;
    gobject& operator=(const gobject&) = delete;
    // Releases the incident-edge list (and with it the handles of the edges) and the name.
    ~gobject() override;

    // --- The words ------------------------------------------------------------------------
    uint16_t flag_word() const noexcept { return flags_; }
    void set_flag_word(uint16_t word) noexcept { flags_ = word; }
    bool has_flag(uint16_t mask) const noexcept { return (flags_ & mask) != 0; }
    void set_flag(uint16_t mask, bool on) noexcept;

    // The low three bits of the status word (2 new, 1 removed, 0 committed).
    uint16_t status() const noexcept { return static_cast<uint16_t>(status_ & gstatus::kMask); }
    uint16_t status_word() const noexcept { return status_; }
    // Writes the low three bits; the higher bits stay.
    void set_status(uint16_t status) noexcept;
    void set_status_word(uint16_t word) noexcept;
    bool is_removed() const noexcept { return status() == gstatus::kRemoved; }
    // Counts, over all objects, the changes between removed and not removed: a cache of
    // positions among the live elements of a list stays good while it and the list's
    // revision stand still.
    static uint64_t removal_revision() noexcept;

    uint16_t second_flag_word() const noexcept { return flags2_; }
    void set_second_flag_word(uint16_t word) noexcept { flags2_ = word; }
    bool has_flag2(uint16_t mask) const noexcept { return (flags2_ & mask) != 0; }
    void set_flag2(uint16_t mask, bool on) noexcept;

    uint16_t pin_word() const noexcept { return pin_; }
    void set_pin_word(uint16_t word) noexcept { pin_ = word; }
    bool has_pin(uint16_t mask) const noexcept { return (pin_ & mask) != 0; }
    void set_pin(uint16_t mask, bool on) noexcept;

    // The 4-bit number in flag bits 2-5: an edge's weight, a vertex's freedom.
    int32_t weight() const noexcept { return (flags_ & gflag::kNumberMask) >> gflag::kNumberShift; }
    int32_t freedom() const noexcept { return weight(); }
    // Values outside 0..15 are clamped.
    void set_weight(int32_t weight) noexcept;
    void set_freedom(int32_t freedom) noexcept { set_weight(freedom); }

    // The second flag word (low half) and the pin word (high half) as save_state took them.
    uint32_t saved_flag_words() const noexcept { return savedFlags_; }
    // Copies the second flag word and the pin word into the saved copy.
    void save_flag_words() noexcept;
    void set_saved_flag_words(uint32_t words) noexcept { savedFlags_ = words; }

    // --- Planning -------------------------------------------------------------------------
    int32_t constraint_count() const noexcept { return count_; }
    void set_constraint_count(int32_t count) noexcept { count_ = count; }
    void add_to_constraint_count(int32_t delta) noexcept { count_ += delta; }

    int32_t index() const noexcept { return index_; }
    void set_index(int32_t index) noexcept { index_ = index; }

    gobject* partner() const noexcept { return partner_; }
    void set_partner(gobject* partner) noexcept { partner_ = partner; }

    bool is_temporary() const noexcept { return temporary_; }
    void set_temporary(bool temporary) noexcept { temporary_ = temporary; }

    // The memoised copy made by copy_into; null after clear_copy.
    gobject* memoised_copy() const noexcept { return copy_; }
    void set_memoised_copy(gobject* copy) noexcept { copy_ = copy; }

    // --- Name -----------------------------------------------------------------------------
    const HBName& name() const noexcept { return name_; }
    void set_name(const HBName& name) { name_ = name; }
    void set_name(HBName&& name) noexcept { name_ = std::move(name); }

    // Copies bit 5 and bits 12-15 of the other's second flag word; the other bits stay.
    void copy_flags_from(const gobject& other) noexcept;

    // --- Incident edges -------------------------------------------------------------------
    // Makes the list on first use and inserts the edge in category order (a new edge goes
    // before the edges of its category).
    void add_edge(edge* e);
    // Removes the edge's handle; nothing when the list was never made or lacks it.
    void remove_edge(edge* e);
    // The incident-edge list, null before the first add_edge.
    sorted_by_ce_type_gob_list* incident_edges() const noexcept { return edges_.get(); }
    // The live incident edges (status not 1) in list order, through the incident list's
    // own cursor. A nested walk of the same list restarts this one: code that walks while
    // it calls something that may walk the same vertex's edges uses a gob_list_cursor or
    // a range loop over incident_edges().
    edge* first_edge();
    edge* next_edge();
    // Whether a live incident edge has the other object as its other end (the document's
    // items ask this before they tie two objects again).
    bool is_joined_to(const gobject& other) const;
    // Whether a live tangency edge (circle or conic tangency) joins this object and the
    // other, in either order.
    bool has_tangency_with(const gobject& other) const;

    // --- Virtual operations ---------------------------------------------------------------
    // The kind of the current numeric value. Default: type_code.
    virtual int32_t value_kind() const;
    virtual int32_t type_code() const;
    // Default: second flag word bit 2.
    virtual bool exists() const;
    // -1 when the constraint count is above 4, else 1.
    virtual int32_t count_sign() const;
    // Default: equal type codes.
    virtual bool same_type_as(const gobject& other) const;
    virtual void move_by(const s_vector& offset);
    // The engine refuses to insert an object for which this is false.
    virtual bool can_be_added() const;
    // Default: second flag word bit 10 (removal requested).
    virtual bool is_marked_for_deletion() const;
    virtual int32_t ce_type() const;
    // The number a construction choice reads. Default: ce_type.
    virtual int32_t planning_category() const;
    // 1 for measures.
    virtual int32_t is_quantity() const;

    // Deletion marking (see engine's marking run).
    virtual bool spread_deletion_mark();
    virtual void spread_implied_removal();
    virtual bool spread_deletion_to_parts();
    virtual void clear_tentative_marks();
    virtual void mark_tentative();
    virtual void clear_part_marks();
    virtual void mark_implied_removals();

    virtual void save_state();
    virtual void set_value(HBReal value);
    virtual int32_t swap_saved_state();
    // Called before the object is purged.
    virtual void unlink();
    virtual void congruence_hook(edge& auxiliary);
    virtual bool radius_is_fixed() const;
    // Whether the constraint holds within the tolerance. Default: true.
    virtual bool holds(HBReal tolerance) const;
    // Whether holds measures this constraint (false: the default's true tells nothing, and
    // nothing may be taken as satisfied on its word). Default: false.
    virtual bool checks_hold() const;
    // The counterpart in the target list, made once and memoised. Default: null.
    virtual gobject* copy_into(gob_list& target);
    virtual void link(GraphEngineServices& engine);
    virtual void relink();
    // Whether a construction step exists for this vertex now; with create set the step is
    // made into out. Default: false.
    virtual bool choose_construction(std::unique_ptr<construction>& out, bool create);
    virtual void edge_applied(edge& applied, GraphEngineServices& engine, int32_t flag);
    virtual bool is_straight() const;
    virtual bool is_curve() const;
    // Clears planned, queued, the provider mark and solved; the constraint count becomes
    // the sum of the live incident edges' weights, plus 2 when fixed or pinned.
    virtual void reset_planning_state();
    virtual bool init_planning(GraphEngineServices& engine, bool flag);
    // Default: the radius of as_circle.
    virtual HBReal numeric_value() const;
    virtual bool is_independent_of(const gobject& other) const;
    // Default: 0.
    virtual HBReal result_value() const;
    // Defaults: the vector (1, 0); the point (0, 0); the line with normal (1, 0) and
    // constant 0; the circle about (0, 0) of radius 1.
    virtual s_vector as_vector() const;
    virtual s_point as_point() const;
    virtual s_line as_line() const;
    virtual s_circle as_circle() const;
    virtual void apply_transform(const transform& t);
    virtual void symbolic_transform(const SymTransform& t);
    // Default: apply_transform.
    virtual void apply_transform_again(const transform& t);
    // The image of this object under a transform vertex, made through the engine (an
    // existing image is returned). Default: null.
    virtual gobject* make_image(GraphEngineServices& engine, gobject& transformObject,
                                HBObjectCreationHandler* handler);
    virtual void transform_into(gobject& target, const transform& t, bool useInverse,
                                int32_t orientation) const;
    // A new object at the image under the transform. Default: an empty handle.
    virtual HBGObject transformed_copy(const transform& t) const;
    // The copy the engine adds as the image of this object under a transform vertex.
    // Default: transformed_copy of the vertex's numeric map (none without one); symbolic
    // points answer from the vertex's exact map.
    virtual HBGObject transformed_copy_by(const gobject& transformVertex) const;
    virtual bool bounding_box(s_region& out) const;
    // When the object exists, takes part in notification (second flag bit 15) and is
    // marked for deletion or asks for notification (second flag bit 3): notify(listener,
    // true).
    virtual void notify_if_changed(GraphNotificationListener& listener);
    virtual bool intersects_region(const s_region& region) const;
    // Default: false; every edge: true.
    virtual bool is_determining() const;
    virtual void notify(GraphNotificationListener& listener, bool changed);
    // notify(listener, false).
    virtual void notify_plain(GraphNotificationListener& listener);
    virtual std::wstring name_text() const;
    virtual std::wstring description() const;
    virtual bool same_value_as(const gobject& other) const;
    virtual void copy_value_from(const gobject& other);
    // Equal ce_type and this object's pin word bit 0 (fixed) clear.
    virtual bool same_category_and_free(const gobject& other) const;
    virtual bool is_defining_object(const gobject& other) const;
    // Forgets the memoised copy.
    virtual void clear_copy();
    virtual s_point point_at_parameter(HBReal parameter) const;
    // When an animation edge joins this object and the other: point_at_parameter with the
    // edge's parameter; otherwise project_point of the other's as_point.
    virtual void locate_point(s_point& out, gobject& other, int32_t option);
    // The foot of the point on this object and its parameter. Default: the foot is
    // as_point and the parameter stays as it is.
    virtual void project_point(s_point& foot, const s_point& point, HBReal& parameter) const;
    virtual void reset_symbolic(SymbolicVariableProvider& provider);
    virtual void update_from_results(SymbolicVariableProvider& provider);
    virtual void prepare_symbolic(GraphEngineServices& engine);
    virtual void collect_symbolic(GraphEngineServices& engine);
    virtual bool has_symbolic_variables() const;
    virtual void update_variables(SymScalarList& variables);
    virtual void update_variables_done();
    virtual void accept(gobjectVisitor& visitor);
    // The exact value part of a symbolic vertex (points, lines, segments, vectors,
    // circles); null for every other object.
    virtual SymBasicGeomObj* symbolic_part();
    // This object as a basic vertex (a point, line, segment, vector or circle with value
    // records); null for every other object. Steps ask it at every evaluation, which a
    // dynamic_cast made a noticeable share of a drag.
    virtual const gbasic_geomobj* as_basic_geomobj() const;
    // The numeric conic of a conic object into out; false for every other object.
    virtual bool numeric_conic(s_ellipse& out) const;
    // Gives a conic object its exact conic. Default: nothing.
    virtual void set_symbolic_conic(const SymEllipse& conic);
    // Gives a translation (or a vector) its exact vector. Default: the symbolic part's
    // vector when there is one, else nothing.
    virtual void set_symbolic_vector(const SymVector& vector);

    // --- Value refresh after a move, functionals over values, drags (gobject_refresh.cpp)
    // The object's variables take its present numbers: a value edge passes its measured
    // number to its expression object (prepare_symbolic); a point, and a circle's centre
    // and size, write their numbers into their exact value's scalars (free variables move
    // with the drawn value).
    virtual void refresh_variables(GraphEngineServices& engine);
    // The engine learns that the object's exact value changed: a value edge's expression
    // object is marked changed (collect_symbolic).
    virtual void refresh_symbolic(GraphEngineServices& engine);
    // Applies the functional to the object's exact values: the scalars update_variables
    // lists and the four scalars of the symbolic part. Rewriting functionals act on the
    // shared nodes.
    virtual void apply_functional(SymScalarFunctional& functional);
    // The user drags this object: a value edge holds its expression object at the drawn
    // value. The answer is whether the object takes the drag (true by default).
    virtual bool dragged(GraphEngineServices& engine);
    // The value the edge requires is a constant (coordinate and equation edges given by
    // numbers); such an edge anchors the figure. False by default.
    virtual bool has_fixed_value() const;

  private:
    int32_t count_ = 0;
    std::unique_ptr<sorted_by_ce_type_gob_list> edges_;
    uint16_t flags_ = gflag::kInitial;
    uint16_t status_ = gstatus::kNew;
    uint16_t flags2_ = gflag2::kInitial;
    uint16_t pin_ = 0;
    uint32_t savedFlags_ = 0;
    HBName name_;
    gobject* copy_ = nullptr;
    int32_t index_ = -1;
    gobject* partner_ = nullptr;
    bool temporary_ = false;
};

// The symbolic part of an object (null when it has none).
inline SymBasicGeomObj* SymBasicGeomObjOf(gobject* object) {
    return object ? object->symbolic_part() : nullptr;
}

// A vertex: geometric objects, transforms, variables. It adds only non-virtual queries.
class vertex : public gobject {
  public:
    // The live incident edges whose planned bit is clear, in list order, through the
    // incident list's own cursor (see first_edge about nesting).
    edge* first_open_edge();
    edge* next_open_edge();
    // True when an open edge joins this vertex to the object.
    bool has_open_edge_to(const gobject& other) const;
    // True when a live incident line-equation (82), respectively coordinates (81), edge
    // exists (each edge kind says when it exists).
    bool has_equation_constraint() const;
    bool has_coordinates_constraint() const;
    // Exchanges the saved copy with the current second flag word and pin word.
    void swap_saved_flags() noexcept;

  protected:
    vertex() = default;
};

// An edge: a constraint or measure joining one or two vertices.
class edge : public gobject {
  public:
    // Both vertices null.
    edge();
    // The second vertex may be null (an edge on one vertex).
    edge(gobject* first, gobject* second);

    gobject* first() const noexcept { return first_; }
    gobject* second() const noexcept { return second_; }
    void set_ends(gobject* first, gobject* second) noexcept {
        first_ = first;
        second_ = second;
    }
    // The second vertex when the object is the first, otherwise the first.
    gobject* other_end(const gobject* object) const noexcept {
        return object == first_ ? second_ : first_;
    }
    // True when the object is one of the edge's vertices.
    bool joins(const gobject* object) const noexcept {
        return object != nullptr && (object == first_ || object == second_);
    }

    HBReal value() const noexcept { return value_; }
    void store_value(HBReal value) noexcept { value_ = value; }
    int32_t aux_word() const noexcept { return aux_; }
    void set_aux_word(int32_t word) noexcept { aux_ = word; }

    // Adds the edge to the incident lists of its vertices.
    void attach();

    // --- gobject overrides ----------------------------------------------------------------
    bool spread_deletion_mark() override;
    void spread_implied_removal() override;
    void clear_tentative_marks() override;
    void unlink() override;
    void mark_tentative() override;
    gobject* copy_into(gob_list& target) override;
    void link(GraphEngineServices& engine) override;
    void relink() override;
    bool is_determining() const override;

    // --- Operations of edges --------------------------------------------------------------
    // An edge of this class on the given copies. Default: an empty handle.
    virtual HBGObject new_instance(gobject* firstCopy, gobject* secondCopy) const;
    // Default: 0.
    virtual int32_t edge_aux() const;
    // Default: 0.
    virtual HBReal edge_result_value() const;

  private:
    gobject* first_ = nullptr;
    gobject* second_ = nullptr;
    HBReal value_{0.0};
    int32_t aux_ = 0;
};

}  // namespace qb
