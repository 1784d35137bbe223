#pragma once

// Lists of graph objects. A gob_list owns one HBGObject handle per element: adding an
// object adds to its count, removing releases it. The engine's object set, its queue,
// every vertex's incident edges and the planner's short local lists are gob_lists.
//
// Walking. Every walk has a cursor of its own:
//   * range loops (for (gobject* o : list), list.live(), list.unconstructed()) and
//     gob_list_cursor keep their position outside the list, so walks may nest freely;
//   * first/next (and the live and unconstructed forms) share the list's own cursor: a
//     nested first restarts the outer walk. They are kept for callers that read one list
//     at a time; the list's own code never uses them.
// An element must not be removed while a cursor stands on it, except through the list's
// own remove/pop_front/purge_removed, which move the list's own cursor off the node they
// free. External cursors must not stand on a node that is removed.
//
// Lists are used from the engine's thread only.

#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>
#include <span>

#include "engine/expr/hb_list.h"
#include "engine/graph/hb_gobject.h"

namespace qb {

class GraphEngineServices;
class gob_list;

// A cursor kept by the caller: {current node, list}. It starts before the first element.
class gob_list_cursor {
  public:
    // A cursor over no list: next answers null.
    gob_list_cursor() noexcept = default;
    explicit gob_list_cursor(const gob_list& list) noexcept : list_(&list) {}

    // The following element's object, null after the last (and on every later call).
    inline gobject* next() noexcept;
    // As next, skipping objects whose status is 1 (removed).
    inline gobject* next_live() noexcept;
    // As next_live, also skipping planned objects (flag bit 1).
    inline gobject* next_unconstructed() noexcept;
    // Back before the first element.
    void restart() noexcept;

    // The node last returned (null before the first and after the last).
    HBListCore::Node* node() const noexcept { return current_; }

  private:
    friend class gob_list;

    const gob_list* list_ = nullptr;
    // The node last returned; null before the walk (with started_ false) and after it.
    HBListCore::Node* current_ = nullptr;
    bool started_ = false;
};

// Which elements a range walk yields.
enum class gob_walk : uint8_t {
    kAll,
    kLive,
    kUnconstructed,
};

// A range over a list with its own cursor.
class gob_range {
  public:
    class iterator {
      public:
        using iterator_category = std::input_iterator_tag;
        using value_type = gobject*;
        using difference_type = std::ptrdiff_t;
        using pointer = gobject**;
        using reference = gobject*;

        iterator() noexcept = default;
        inline iterator(const gob_list& list, gob_walk walk) noexcept;
        gobject* operator*() const noexcept { return current_; }
        iterator& operator++() noexcept {
            current_ = step();
            return *this;
        }
        friend bool operator==(const iterator& a, const iterator& b) noexcept {
            return a.current_ == b.current_;
        }

      private:
        inline gobject* step() noexcept;

        gob_list_cursor cursor_;
        gob_walk walk_ = gob_walk::kAll;
        gobject* current_ = nullptr;
    };

    gob_range(const gob_list& list, gob_walk walk) noexcept : list_(&list), walk_(walk) {}
    iterator begin() const noexcept { return iterator(*list_, walk_); }
    iterator end() const noexcept { return iterator(); }

  private:
    const gob_list* list_;
    gob_walk walk_;
};

class gob_list : private HBList<HBGObject> {
  public:
    gob_list() = default;
    gob_list(const gob_list&) = delete;
    gob_list& operator=(const gob_list&) = delete;
    // Frees the cursor and releases every handle.
    ~gob_list() override;

    int32_t count() const noexcept { return Count(); }
    bool empty() const noexcept { return IsEmpty(); }

    // A new handle at the tail / at the head. A null object is ignored.
    virtual void append(gobject* object);
    virtual void prepend(gobject* object);

    // --- The list's own cursor ------------------------------------------------------------
    gobject* first();
    gobject* next();
    gobject* first_live();
    gobject* next_live();
    gobject* first_unconstructed();
    gobject* next_unconstructed();

    // --- Walks with their own cursor ------------------------------------------------------
    gob_range::iterator begin() const noexcept {
        return gob_range::iterator(*this, gob_walk::kAll);
    }
    gob_range::iterator end() const noexcept { return gob_range::iterator(); }
    gob_range live() const noexcept { return gob_range(*this, gob_walk::kLive); }
    gob_range unconstructed() const noexcept { return gob_range(*this, gob_walk::kUnconstructed); }
    gob_list_cursor cursor() const noexcept { return gob_list_cursor(*this); }

    // The first element's object (live or not), null when empty.
    gobject* front() const noexcept;
    // Whether some element holds the object.
    bool contains(const gobject* object) const noexcept;

    // --- Changes --------------------------------------------------------------------------
    // Removes the first element holding the object and releases its handle; nothing when
    // absent.
    void remove(const gobject* object);
    // False on an empty list; otherwise the first element's handle (live or not) into
    // out, the element removed, true.
    bool pop_front(HBGObject& out);
    // Removes every element, releasing its handle.
    void clear_handles();
    // Clears the other list, then appends every element of this one in order (statuses
    // not filtered).
    void copy_to(gob_list& other) const;
    // The list becomes the objects, in order (a sorted list sorts them; the list's own
    // cursor restarts).
    void assign(std::span<const HBGObject> objects);
    // Position among the live elements from 0; -1 when absent or removed.
    int32_t index_of(const gobject* object) const noexcept;
    // Counts the changes to the list's elements and their order (not to the objects'
    // statuses: see gobject::removal_revision).
    uint64_t revision() const noexcept { return revision_; }
    // The handles of the live elements, in order, for a caller that keeps their positions
    // and exchanges elements through exchange_objects.
    void live_handles(std::vector<HBGObject*>& out) const;
    // Exchanges the objects two elements hold (handles of this list, from live_handles):
    // the two objects trade places and nothing else moves.
    void exchange_objects(HBGObject* a, HBGObject* b) noexcept;
    // Moves the object's element to the given position (0 the head; positions past the
    // end put it last). Nothing when absent.
    void move_to_position(const gobject* object, int32_t position);
    // Calls the visitor with every element's object, in order.
    void for_each(gobjectVisitor& visitor) const;

    // Tells the engine's deletion handler (when there is an engine with one) the name of
    // every removed object and unlinks it; then removes every removed object. True when
    // one was removed.
    bool purge_removed(GraphEngineServices* engine);

    // For every element (an edge): planned bit := flag, and the edge's weight moves out
    // of (flag true) or back into (false) the vertex's constraint count.
    void set_planned_marks(gobject& vertex, bool flag);

    // --- Pattern matching of the planner's replacement rules ------------------------------
    // Among the determining elements without a partner, the one with the most partnered
    // vertices (the first on a tie); null when none.
    edge* strongest_open_edge() const;
    // Every element's partner := null.
    void clear_partners();
    // Matches the pattern list's edges to this list's edges (see gob_list.cpp); true when
    // every pattern edge found a partner. Failed attempts undo their partners.
    bool match_edges(gob_list& pattern);

    // --- List-wide operations over the live elements --------------------------------------
    bool any_spread_deletion_mark();
    bool any_spread_deletion_to_parts();
    void unlink_all();
    void clear_all_tentative_marks();
    void mark_all_implied_removals();
    void set_implied_removal_bits(bool flag);
    void set_removal_request_bits(bool flag);
    void clear_deletion_marks();
    // Tentative marks become deletion marks; marked objects get status 1.
    void commit_deletion_marks();
    void apply_transform_all(const transform& t);
    // Over all elements, live or not: save_state, then status 0.
    void commit_all();

  protected:
    using Node = HBListCore::Node;

    Node* first_node() const noexcept { return FirstNode(); }
    Node* tail_node() const noexcept { return Tail(); }
    static gobject* object_of(const Node* node) noexcept {
        return static_cast<HBGObject*>(node->element)->get();
    }
    // A new handle after the node (at the head when node is null).
    void insert_after(Node* node, gobject* object);

  private:
    friend class gob_list_cursor;
    struct HandleNode;

    // A node holding a new handle of the object / the node and its handle freed. The core
    // list never frees a node of this list: every removal goes through remove_after.
    static Node* new_node(gobject* object);
    static void delete_node(Node* node) noexcept;
    // Unlinks the node after prev (prev is the tail for the head node) and releases its
    // handle, keeping the list's own cursor off the freed node.
    void remove_after(Node* prev);
    // Moves the list's own cursor off a node about to be freed (prev is its predecessor).
    void step_own_cursor_off(const Node* node, Node* prev) noexcept;
    // The body of copy_to and assign on a plain list: the existing nodes are reused.
    template <class Objects>
    void assign_in_order(const Objects& objects, int32_t count);
    // The shared body of first/next and their filtered forms.
    gobject* own_first(gob_walk walk);
    gobject* own_next(gob_walk walk);

    std::unique_ptr<gob_list_cursor> cursor_;
    uint64_t revision_ = 0;
};

// Sorted lists: append inserts by sorts_before.
class sorted_gob_list : public gob_list {};

// Ascending planner category; a new object goes before the objects of its category, so
// among equal categories the newest comes first.
class sorted_by_ce_type_gob_list : public sorted_gob_list {
  public:
    // The sorted insertion; a null object is ignored.
    void append(gobject* object) override;
    // True when the new object's ce_type is at most the existing one's.
    virtual bool sorts_before(const gobject& newObject, const gobject& existing) const;
    // A new handle after the node (at the head when node is null); the order is the
    // caller's responsibility.
    using gob_list::insert_after;
};

// --- Walks ------------------------------------------------------------------------------
// The steps of a walk are defined here, where the compiler can fold them into the loop
// that walks: planning and solving walk the object set and the incident edges thousands
// of times, and a call per step through the cursor was much of the cost of those walks.

inline gobject* gob_list_cursor::next() noexcept {
    if (!list_) return nullptr;
    HBListCore::Node* node;
    if (!started_) {
        started_ = true;
        node = list_->first_node();
    } else if (current_ == nullptr || current_ == list_->tail_node()) {
        node = nullptr;
    } else {
        node = current_->next;
    }
    current_ = node;
    return node ? gob_list::object_of(node) : nullptr;
}

inline gobject* gob_list_cursor::next_live() noexcept {
    for (gobject* object = next(); object; object = next()) {
        if (!object->is_removed()) return object;
    }
    return nullptr;
}

inline gobject* gob_list_cursor::next_unconstructed() noexcept {
    for (gobject* object = next(); object; object = next()) {
        if (!object->is_removed() && !object->has_flag(gflag::kPlanned)) return object;
    }
    return nullptr;
}

inline gob_range::iterator::iterator(const gob_list& list, gob_walk walk) noexcept
    : cursor_(list), walk_(walk) {
    current_ = step();
}

inline gobject* gob_range::iterator::step() noexcept {
    switch (walk_) {
        case gob_walk::kAll:
            return cursor_.next();
        case gob_walk::kLive:
            return cursor_.next_live();
        case gob_walk::kUnconstructed:
            return cursor_.next_unconstructed();
    }
    return nullptr;
}

}  // namespace qb
