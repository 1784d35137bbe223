/*
 * Keeps an ordered list of counted object handles on a ring of nodes whose tail links back to the
 * head. Removal works from a node's predecessor, and it moves the list's own cursor back before
 * the node is freed, so a walk in progress can go on. Whole-list assignment reuses nodes where it
 * can. Pattern matching is a backtracking search whose only state is the partner links on the
 * edges and vertices themselves. Deletion runs in stages: marks are committed to a status, then
 * purge_removed unlinks the objects and drops their elements. The sorted list changes only where
 * append places an element.
 */
#include "engine/graph/gob_list.h"

#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/graph/graph_engine_services.h"

namespace qb {

namespace {

// The cast is unchecked; callers test is_determining() on the object first.
edge* listed_edge(gobject* object) noexcept { return static_cast<edge*>(object); }

// The object of a list element or of a handle, for the shared body of copy_to and assign.
gobject* listed_object_pointer(gobject* object) noexcept { return object; }
gobject* listed_object_pointer(const HBGObject& object) noexcept { return object.get(); }

}  // namespace

// An element's node and its handle are one allocation: a walk reads the handle from the
// node's own memory, and a list of thousands of objects allocates and frees half as often.
struct gob_list::HandleNode : HBListCore::Node {
    // element points into this same allocation, so a node must stay at its address. The base is
    // built before handle, hence the null first and the real pointer in the body.
    explicit HandleNode(gobject* object) noexcept : Node{nullptr, nullptr}, handle(object) { element = &handle; }
    HBGObject handle;
};

gob_list::Node* gob_list::new_node(gobject* object) { return new HandleNode(object); }

// Deleting as a HandleNode runs the handle's destructor, which releases the object.
void gob_list::delete_node(Node* node) noexcept { delete static_cast<HandleNode*>(node); }

// --- gob_list_cursor --------------------------------------------------------------------

void gob_list_cursor::restart() noexcept {
    // A null current_ also means the walk has ended; started_ is what tells the two states apart.
    current_ = nullptr;
    started_ = false;
}

// --- gob_list ---------------------------------------------------------------------------

gob_list::~gob_list() {
    // With the cursor gone first, clearing has no walk to keep in step.
    cursor_.reset();
    clear_handles();
}

void gob_list::append(gobject* object) {
    ++revision_;
    if (object) LinkBack(new_node(object));
}

void gob_list::prepend(gobject* object) {
    ++revision_;
    if (object) LinkFront(new_node(object));
}

void gob_list::insert_after(Node* node, gobject* object) {
    if (!object) return;
    ++revision_;
    // The head and tail cases go through the calls that also update the list's ends; a null node
    // covers the empty list as well.
    if (node == nullptr) {
        LinkFront(new_node(object));
    } else if (node == Tail()) {
        LinkBack(new_node(object));
    } else {
        LinkAfter(node, new_node(object));
    }
}

gobject* gob_list::own_first(gob_walk walk) {
    cursor_ = std::make_unique<gob_list_cursor>(*this);
    return own_next(walk);
}

gobject* gob_list::own_next(gob_walk walk) {
    // A next without an earlier first has no cursor and answers null.
    if (!cursor_) return nullptr;
    switch (walk) {
        case gob_walk::kAll:
            return cursor_->next();
        case gob_walk::kLive:
            return cursor_->next_live();
        case gob_walk::kUnconstructed:
            return cursor_->next_unconstructed();
    }
    return nullptr;
}

gobject* gob_list::first() { return own_first(gob_walk::kAll); }
gobject* gob_list::next() { return own_next(gob_walk::kAll); }
gobject* gob_list::first_live() { return own_first(gob_walk::kLive); }
gobject* gob_list::next_live() { return own_next(gob_walk::kLive); }
gobject* gob_list::first_unconstructed() { return own_first(gob_walk::kUnconstructed); }
gobject* gob_list::next_unconstructed() { return own_next(gob_walk::kUnconstructed); }

gobject* gob_list::front() const noexcept {
    const Node* node = FirstNode();
    return node ? object_of(node) : nullptr;
}

bool gob_list::contains(const gobject* object) const noexcept {
    for (gobject* element : *this) {
        if (element == object) return true;
    }
    return false;
}

// Must run while the node is still linked, since it compares with the current head. With A, B, C
// and the cursor on B, removing B puts the cursor on A, so the next step gives C. For the head,
// prev is the tail, and standing there would end the walk at once, hence the restart.
void gob_list::step_own_cursor_off(const Node* node, Node* prev) noexcept {
    if (!cursor_ || cursor_->current_ != node) return;
    if (node == FirstNode()) {
        // Before the first element again: the next step reads the new head.
        cursor_->restart();
    } else {
        cursor_->current_ = prev;
    }
}

// In a list of one element prev is the node itself, so callers must not use prev after removing
// the last element.
void gob_list::remove_after(Node* prev) {
    ++revision_;
    Node* node = prev->next;
    step_own_cursor_off(node, prev);
    // Out of the list before the handle lets go: an object freed with it may walk lists.
    delete_node(DetachAfter(prev));
}

void gob_list::remove(const gobject* object) {
    Node* tail = Tail();
    if (!tail || !object) return;
    // Starting at the tail makes the head the first element tested. Only the first match goes; a
    // second element with the same object stays.
    Node* prev = tail;
    do {
        if (object_of(prev->next) == object) {
            remove_after(prev);
            return;
        }
        prev = prev->next;
    } while (prev != tail);
}

bool gob_list::pop_front(HBGObject& out) {
    Node* tail = Tail();
    if (!tail) return false;
    // out takes its own count before the element's handle is freed, so the object survives the
    // removal.
    out = *static_cast<HBGObject*>(tail->next->element);
    remove_after(tail);
    return true;
}

void gob_list::clear_handles() {
    if (cursor_) cursor_->restart();
    while (Node* tail = Tail()) remove_after(tail);
}

void gob_list::copy_to(gob_list& other) const {
    // Without this test a sorted list copied onto itself would be cleared before it was read.
    if (&other == this) return;
    if (typeid(other) != typeid(gob_list)) {
        // A list with an ordering append of its own places every element itself.
        other.clear_handles();
        for (gobject* object : *this) other.append(object);
        return;
    }
    other.assign_in_order(*this, Count());
}

void gob_list::assign(std::span<const HBGObject> objects) {
    if (typeid(*this) != typeid(gob_list)) {
        // The handles in the span must not belong to this list, because they would be freed here
        // before being read.
        clear_handles();
        for (const HBGObject& object : objects) append(object.get());
        return;
    }
    assign_in_order(objects, static_cast<int32_t>(objects.size()));
}

// count must equal the number of objects. Assigning A, C, D to a list holding A, B leaves the
// first handle alone, puts C in the second and appends D.
template <class Objects>
void gob_list::assign_in_order(const Objects& objects, int32_t count) {
    ++revision_;
    if (count < Count()) {
        // A longer list is emptied at once rather than cut node by node.
        clear_handles();
        for (const auto& object : objects) append(listed_object_pointer(object));
        return;
    }
    // The list's nodes and handles take the objects in order, and only the missing
    // length is allocated: a drag restores the figure's list on every mouse move. (The
    // caller's objects are held by it, so none dies while a handle is reused.)
    if (cursor_) cursor_->restart();
    // Taken before the loop because the appends below raise Count().
    const int32_t reusable = Count();
    int32_t reused = 0;
    Node* target = first_node();
    for (const auto& object : objects) {
        gobject* pointer = listed_object_pointer(object);
        // This test also stops target from being used after it has wrapped round to the head, and
        // covers an empty list, where target is null.
        if (reused == reusable) {
            gob_list::append(pointer);
            continue;
        }
        auto* handle = static_cast<HBGObject*>(target->element);
        // A handle that already holds the object is left alone, which saves a release and a new
        // count.
        if (handle->get() != pointer) *handle = HBGObject(pointer);
        target = target->next;
        ++reused;
    }
}

int32_t gob_list::index_of(const gobject* object) const noexcept {
    int32_t position = 0;
    // Removed elements take no position: with A removed in A, B, C, the index of C is 1.
    // move_to_position, in contrast, counts all elements.
    for (gobject* element : live()) {
        if (element == object) return position;
        ++position;
    }
    return -1;
}

// The position is counted after the element has been taken out. Moving A to 2 in A, B, C, D first
// leaves B, C, D; the walk stops at C, and the result is B, C, A, D with A at index 2.
void gob_list::move_to_position(const gobject* object, int32_t position) {
    Node* tail = Tail();
    if (!tail || !object) return;
    Node* prev = tail;
    do {
        if (object_of(prev->next) == object) break;
        prev = prev->next;
    } while (prev != tail);
    Node* node = prev->next;
    // A full circle without a match also ends with prev at the tail, just as a match at the head
    // does, so the object is tested once more.
    if (object_of(node) != object) return;
    ++revision_;
    step_own_cursor_off(node, prev);
    // The node moves with its handle: the object's count does not change.
    DetachAfter(prev);
    if (position <= 0 || IsEmpty()) {
        LinkFront(node);
        return;
    }
    Node* at = FirstNode();
    for (int32_t i = 1; i < position && at != Tail(); ++i) at = at->next;
    // Positions past the end stop the walk at the tail, and LinkBack makes the moved node the new
    // tail.
    if (at == Tail()) {
        LinkBack(node);
    } else {
        LinkAfter(at, node);
    }
}

void gob_list::live_handles(std::vector<HBGObject*>& out) const {
    out.clear();
    out.reserve(static_cast<size_t>(Count()));
    const Node* node = FirstNode();
    // The ring has no null end, so the count bounds the walk. The pointers handed out lie inside
    // the nodes and are good only until their elements are removed.
    for (int32_t i = 0; i < Count(); ++i, node = node->next) {
        auto* handle = static_cast<HBGObject*>(node->element);
        if (!handle->get()->is_removed()) out.push_back(handle);
    }
}

void gob_list::exchange_objects(HBGObject* a, HBGObject* b) noexcept {
    ++revision_;
    // Only the handles' contents change; the nodes stay in place, so a cursor on either of them
    // remains valid and reads the other object.
    std::swap(*a, *b);
}

void gob_list::for_each(gobjectVisitor& visitor) const {
    for (gobject* object : *this) visitor.visit(*object);
}

bool gob_list::purge_removed(GraphEngineServices* engine) {
    // First the effects, then the removals: handlers and unlink may walk other lists, and
    // no element is freed under a cursor.
    const bool tell = engine != nullptr && engine->HasDeletionHandler();
    for (gobject* object : *this) {
        if (!object->is_removed()) continue;
        // The name is read while the element still holds the object.
        if (tell) engine->NotifyObjectRemoved(object->name());
        object->unlink();
    }
    bool removed = false;
    Node* prev = Tail();
    while (prev && !IsEmpty()) {
        Node* node = prev->next;
        // Must be read before the removal, which changes the tail.
        const bool last = node == Tail();
        if (object_of(node)->is_removed()) {
            // prev stays where it is, since its next node is now the following candidate. With A
            // and C removed in A, B, C, prev starts at C, A goes, prev moves to B, C goes, and the
            // walk ends.
            remove_after(prev);
            removed = true;
            // Here prev was the freed node itself, so the loop must stop before reading it.
            if (IsEmpty()) break;
            if (last) break;
        } else {
            if (last) break;
            prev = node;
        }
    }
    return removed;
}

void gob_list::set_planned_marks(gobject& vertex, bool flag) {
    for (gobject* object : *this) {
        object->set_flag(gflag::kPlanned, flag);
        // The weight moves whether or not the bit changed, so calls for one vertex have to
        // alternate: two calls with true would take the weights out twice.
        vertex.add_to_constraint_count(flag ? -object->weight() : object->weight());
    }
}

// --- Pattern matching -------------------------------------------------------------------

namespace {

int32_t matched_count(const edge& e) noexcept {
    int32_t count = 0;
    if (e.first() && e.first()->partner()) ++count;
    if (e.second() && e.second()->partner()) ++count;
    return count;
}

int32_t vertex_count(const edge& e) noexcept { return (e.first() ? 1 : 0) + (e.second() ? 1 : 0); }

// Whether the graph edge can take the pattern edge.
bool can_take(const edge& graphEdge, const edge& pattern) {
    if (!graphEdge.same_type_as(pattern)) return false;
    for (const gobject* v : {pattern.first(), pattern.second()}) {
        // A pattern vertex that is already paired fixes its counterpart, which must be an end of
        // this graph edge.
        if (v && v->partner() && !graphEdge.joins(v->partner())) return false;
    }
    // Both sides count the ends still open. A pattern edge with one open vertex needs one, so a
    // graph edge whose two vertices are both paired is refused. Whether the open vertices agree in
    // type is left to pair_edges.
    const int32_t unmatched = vertex_count(graphEdge) - matched_count(graphEdge);
    const int32_t needing = vertex_count(pattern) - matched_count(pattern);
    return unmatched >= needing;
}

// Pairs the two edges and every unmatched pattern vertex with a vertex of the graph edge
// (recorded for undo). False when a pattern vertex finds none.
bool pair_edges(edge& graphEdge, edge& pattern, std::vector<gobject*>& recorded) {
    graphEdge.set_partner(&pattern);
    pattern.set_partner(&graphEdge);
    for (gobject* v : {pattern.first(), pattern.second()}) {
        if (!v || v->partner()) continue;
        gobject* match = nullptr;
        for (gobject* candidate : {graphEdge.first(), graphEdge.second()}) {
            // A candidate paired earlier in this loop is passed over, so two pattern vertices
            // cannot take the same graph vertex.
            if (candidate && !candidate->partner() && candidate->same_type_as(*v)) {
                match = candidate;
                break;
            }
        }
        // The pairs made so far stay in place; the caller must pass recorded to undo_pairing.
        if (!match) return false;
        v->set_partner(match);
        match->set_partner(v);
        recorded.push_back(v);
        recorded.push_back(match);
    }
    return true;
}

void undo_pairing(edge& graphEdge, edge& pattern, const std::vector<gobject*>& recorded) {
    graphEdge.set_partner(nullptr);
    pattern.set_partner(nullptr);
    // Only vertices paired at this level are in the list, so pairs that earlier levels made
    // through a shared vertex survive.
    for (gobject* v : recorded) v->set_partner(nullptr);
}

}  // namespace

edge* gob_list::strongest_open_edge() const {
    edge* best = nullptr;
    // Starting below zero lets an edge without any paired vertex win, which is how a search
    // begins.
    int32_t bestCount = -1;
    for (gobject* object : *this) {
        if (!object->is_determining() || object->partner()) continue;
        edge* e = listed_edge(object);
        const int32_t count = matched_count(*e);
        if (count > bestCount) {
            best = e;
            bestCount = count;
        }
    }
    return best;
}

void gob_list::clear_partners() {
    for (gobject* object : *this) object->set_partner(nullptr);
}

// Each level pairs one open pattern edge and recurses for the rest. For pattern edges (a, b) and
// (b, c), the first is tried on this list; the second is then sought only at the partner of b, and
// if nothing fits there, the first is undone and tried on the next graph edge. Partners left from
// an earlier match would count as paired, so they must be cleared before the outermost call. After
// success the partners remain set for the caller to read.
bool gob_list::match_edges(gob_list& pattern) {
    edge* p = pattern.strongest_open_edge();
    if (!p) return true;
    // Reaching a planned pattern edge fails this level and sends the search back to the one above.
    if (p->has_flag(gflag::kPlanned)) return false;
    const gob_list* candidates = this;
    gobject* anchor = nullptr;
    if (p->first() && p->first()->partner()) {
        anchor = p->first()->partner();
    } else if (p->second() && p->second()->partner()) {
        anchor = p->second()->partner();
    }
    if (anchor) {
        // can_take demands that the edge join this partner, so searching only its incident edges
        // loses no match.
        candidates = anchor->incident_edges();
        if (!candidates) return false;
    }
    // Each level walks with its own cursor: the recursion walks the same lists again.
    for (gobject* object : *candidates) {
        // A graph edge already paired belongs to another pattern edge.
        if (!object->is_determining() || object->partner()) continue;
        edge* e = listed_edge(object);
        if (!can_take(*e, *p)) continue;
        std::vector<gobject*> recorded;
        // The recursion runs only on a complete pairing; a failure of either half falls through to
        // the same undo.
        if (pair_edges(*e, *p, recorded) && match_edges(pattern)) return true;
        undo_pairing(*e, *p, recorded);
    }
    return false;
}

// --- List-wide operations ---------------------------------------------------------------

bool gob_list::any_spread_deletion_mark() {
    bool any = false;
    // The call stands to the left of || so that it runs for each live object; the other way round,
    // the first true would stop the spreading.
    for (gobject* object : live()) any = object->spread_deletion_mark() || any;
    return any;
}

bool gob_list::any_spread_deletion_to_parts() {
    bool any = false;
    for (gobject* object : live()) any = object->spread_deletion_to_parts() || any;
    return any;
}

void gob_list::unlink_all() {
    for (gobject* object : live()) object->unlink();
}

void gob_list::clear_all_tentative_marks() {
    for (gobject* object : live()) object->clear_tentative_marks();
}

void gob_list::mark_all_implied_removals() {
    for (gobject* object : live()) object->mark_implied_removals();
}

void gob_list::set_implied_removal_bits(bool flag) {
    for (gobject* object : live()) object->set_flag2(gflag2::kImpliedRemoval, flag);
}

void gob_list::set_removal_request_bits(bool flag) {
    for (gobject* object : live()) object->set_flag2(gflag2::kRemovalRequested, flag);
}

void gob_list::clear_deletion_marks() {
    for (gobject* object : live()) {
        object->set_flag(gflag::kMarkedForDeletion | gflag::kTentativeMark, false);
    }
}

void gob_list::commit_deletion_marks() {
    for (gobject* object : live()) {
        // Tentative marks are converted first, so such an object gets the removed status in this
        // same pass. The elements stay in the list until purge_removed takes them out.
        if (object->has_flag(gflag::kTentativeMark))
            object->set_flag(gflag::kMarkedForDeletion, true);
        if (object->has_flag(gflag::kMarkedForDeletion)) object->set_status(gstatus::kRemoved);
    }
}

void gob_list::apply_transform_all(const transform& t) {
    for (gobject* object : live()) object->apply_transform_again(t);
}

void gob_list::commit_all() {
    for (gobject* object : *this) {
        // The status is overwritten for removed elements too, after which purge_removed would no
        // longer find them; a purge has to come first.
        object->save_state();
        object->set_status(gstatus::kCommitted);
    }
}

// --- sorted_by_ce_type_gob_list ---------------------------------------------------------

void sorted_by_ce_type_gob_list::append(gobject* object) {
    if (!object) return;
    Node* tail = tail_node();
    if (!tail) {
        // The qualified call reaches the plain tail append; an unqualified one would call this
        // method again.
        gob_list::append(object);
        return;
    }
    Node* prev = nullptr;  // null: before the head
    Node* node = tail->next;
    while (true) {
        // For categories 3, 5, 5, 8 and a new 5, the test fails at 3 and holds at the first 5, so
        // the object goes in right after the 3. An object above all existing categories leaves the
        // loop and is appended.
        if (sorts_before(*object, *object_of(node))) {
            insert_after(prev, object);
            return;
        }
        if (node == tail) break;
        prev = node;
        node = node->next;
    }
    gob_list::append(object);
}

bool sorted_by_ce_type_gob_list::sorts_before(const gobject& newObject,
                                              const gobject& existing) const {
    // With < instead of <=, a new object would go behind its equals. Because newer ones go in
    // front, appending a run of equal categories in order stores it reversed.
    return newObject.ce_type() <= existing.ce_type();
}

}  // namespace qb
