/*
 * Keeps the bookkeeping of graph nodes: masked writes to their state words, the lists through
 * which a vertex finds its edges, and neutral answers for the virtual operations. An edge knows
 * its ends from construction, but they see it only after attach, reached through link or relink,
 * and until unlink. The join queries, the open-edge walks and the planning reset read those lists,
 * so they depend on that order. Each change into or out of the removed status passes through
 * set_status_word, which advances one counter shared by all objects.
 */
#include "engine/graph/gobject.h"

#include <atomic>

#include <algorithm>

#include "engine/graph/gob_list.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/hb_gobject.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"
#include "engine/graph/transform_source.h"

namespace qb {

namespace {

// The mask may hold several bits, which are set or cleared together. ~mask is computed as an int
// with its high bits set, so the cast brings the result back to 16 bits: word 0x0007, mask 0x0005,
// off gives 0x0002.
uint16_t with_bits(uint16_t word, uint16_t mask, bool on) noexcept {
    return static_cast<uint16_t>(on ? (word | mask) : (word & ~mask));
}

// Incident-edge lists hold edges only.
edge* as_edge(gobject* object) noexcept { return static_cast<edge*>(object); }

}  // namespace

// --- gobject ----------------------------------------------------------------------------

gobject::gobject() = default;

// Defined here because the header only forward-declares the edge list class, and unique_ptr needs
// the complete type to delete it.
gobject::~gobject() = default;

void gobject::set_flag(uint16_t mask, bool on) noexcept { flags_ = with_bits(flags_, mask, on); }

void gobject::set_flag2(uint16_t mask, bool on) noexcept { flags2_ = with_bits(flags2_, mask, on); }

void gobject::set_pin(uint16_t mask, bool on) noexcept { pin_ = with_bits(pin_, mask, on); }

namespace {
// Relaxed: engines on worker threads count here too; a reader only compares values.
std::atomic<uint64_t> gobjectRemovalRevision{0};
}  // namespace

// Goes through set_status_word so that the removal counter sees the change. With word 0x0012 and
// status 1, the low three bits are replaced and the result is 0x0011.
void gobject::set_status(uint16_t status) noexcept {
    set_status_word(static_cast<uint16_t>((status_ & ~gstatus::kMask) | (status & gstatus::kMask)));
}

void gobject::set_status_word(uint16_t word) noexcept {
    // Must be read before the write. Only a crossing counts: 2 to 1 and 1 to 0 each advance the
    // counter, while 2 to 0 or 1 to 1 leave it, so cached positions survive changes that do not
    // alter which elements are live.
    const bool wasRemoved = is_removed();
    status_ = word;
    if (is_removed() != wasRemoved) gobjectRemovalRevision.fetch_add(1, std::memory_order_relaxed);
}

uint64_t gobject::removal_revision() noexcept { return gobjectRemovalRevision.load(std::memory_order_relaxed); }

void gobject::set_weight(int32_t weight) noexcept {
    // Without the clamp a larger number would spill into the neighbouring flags: 16 shifted by 2
    // is bit 6, outside the field. A weight of 20 becomes 15 and is stored as 0x3C; a negative one
    // becomes 0.
    const auto number = static_cast<uint16_t>(std::clamp(weight, 0, 15));
    flags_ =
        static_cast<uint16_t>((flags_ & ~gflag::kNumberMask) | (number << gflag::kNumberShift));
}

void gobject::save_flag_words() noexcept {
    // The pin word is widened before the shift, since a 16-bit value would promote to signed int
    // and its top bit would overflow. Second flags 0x0004 and pins 0x0001 give 0x00010004.
    savedFlags_ = static_cast<uint32_t>(flags2_) | (static_cast<uint32_t>(pin_) << 16);
}

void gobject::copy_flags_from(const gobject& other) noexcept {
    flags2_ = static_cast<uint16_t>((flags2_ & ~gflag2::kCopiedByCopyFlags) |
                                    (other.flags2_ & gflag2::kCopiedByCopyFlags));
}

// The constraint count is not touched here or in remove_edge; it changes at the next
// reset_planning_state or through its own setters.
void gobject::add_edge(edge* e) {
    if (!edges_) edges_ = std::make_unique<sorted_by_ce_type_gob_list>();
    edges_->append(e);
}

void gobject::remove_edge(edge* e) {
    if (edges_) edges_->remove(e);
}

// Null means no list, no live edge or, from next_edge, the end of the walk; as_edge passes null
// through unchanged.
edge* gobject::first_edge() { return edges_ ? as_edge(edges_->first_live()) : nullptr; }

edge* gobject::next_edge() { return edges_ ? as_edge(edges_->next_live()) : nullptr; }

bool gobject::is_joined_to(const gobject& other) const {
    if (!edges_) return false;
    // A range walk: the query may run inside a walk of the same list.
    for (gobject* object : edges_->live()) {
        const auto* e = static_cast<const edge*>(object);
        // joins is asked first because other_end returns the first vertex for any object that is
        // not the first, including a stranger. For an edge (A, B) asked from B, the other end is
        // A.
        if (e->joins(this) && e->other_end(this) == &other) return true;
    }
    return false;
}

bool gobject::has_tangency_with(const gobject& other) const {
    if (!edges_) return false;
    for (gobject* object : edges_->live()) {
        const auto* e = static_cast<const edge*>(object);
        const int32_t code = e->type_code();
        if (code != gtype::kTangency && code != gtype::kEllipseTangency) continue;
        if (e->joins(this) && e->other_end(this) == &other) return true;
    }
    return false;
}

int32_t gobject::value_kind() const { return type_code(); }
int32_t gobject::type_code() const { return gtype::kNone; }
bool gobject::exists() const { return has_flag2(gflag2::kExists); }
int32_t gobject::count_sign() const { return count_ > 4 ? -1 : 1; }
// Goes through the virtual type_code, so a class that overrides only that also changes this answer
// and value_kind.
bool gobject::same_type_as(const gobject& other) const { return type_code() == other.type_code(); }
void gobject::move_by(const s_vector&) {}
bool gobject::can_be_added() const { return true; }
// Reads the second flag word. The deletion mark that edges spread through spread_deletion_mark is
// a different bit in the first flag word, and neither implies the other.
bool gobject::is_marked_for_deletion() const { return has_flag2(gflag2::kRemovalRequested); }
int32_t gobject::ce_type() const { return gcategory::kNone; }
int32_t gobject::planning_category() const { return ce_type(); }
int32_t gobject::is_quantity() const { return 0; }
bool gobject::spread_deletion_mark() { return false; }
void gobject::spread_implied_removal() {}
bool gobject::spread_deletion_to_parts() { return false; }
void gobject::clear_tentative_marks() {}
void gobject::mark_tentative() {}
void gobject::clear_part_marks() {}
void gobject::mark_implied_removals() {}
void gobject::save_state() {}
void gobject::set_value(HBReal) {}
int32_t gobject::swap_saved_state() { return 0; }
void gobject::unlink() {}
void gobject::congruence_hook(edge&) {}
bool gobject::radius_is_fixed() const { return false; }
bool gobject::holds(HBReal) const { return true; }
bool gobject::checks_hold() const { return false; }
gobject* gobject::copy_into(gob_list&) { return nullptr; }
void gobject::link(GraphEngineServices&) {}
void gobject::relink() {}
bool gobject::choose_construction(std::unique_ptr<construction>&, bool) { return false; }
void gobject::edge_applied(edge&, GraphEngineServices&, int32_t) {}
bool gobject::is_straight() const { return false; }
bool gobject::is_curve() const { return false; }

// The count is rebuilt from nothing, so repeated calls give the same result. Live edges of weight
// 1, 1 and 2 on a pinned object give 4 + 2 = 6, for which count_sign answers -1. An object both
// fixed and pinned still gets the addition once.
void gobject::reset_planning_state() {
    flags_ &= gflag::kResetKeepMask;
    int32_t count = 0;
    // A range walk: the incident list's own cursor may be in use by a caller.
    if (edges_) {
        for (gobject* e : edges_->live()) count += e->weight();
    }
    if (has_pin(gpin::kFixed | gpin::kPinned)) count += gpin::kPinCount;
    count_ = count;
}

bool gobject::init_planning(GraphEngineServices&, bool) { return false; }
// With as_circle not overridden either, this answers 1, the radius of the default circle.
HBReal gobject::numeric_value() const { return as_circle().radius; }
bool gobject::is_independent_of(const gobject&) const { return true; }
HBReal gobject::result_value() const { return HBReal(0.0); }
s_vector gobject::as_vector() const { return s_vector(HBReal(1.0), HBReal(0.0)); }
s_point gobject::as_point() const { return s_point(HBReal(0.0), HBReal(0.0)); }
s_line gobject::as_line() const { return s_line(HBReal(1.0), HBReal(0.0), HBReal(0.0)); }
s_circle gobject::as_circle() const { return s_circle(HBReal(0.0), HBReal(0.0), HBReal(1.0)); }
void gobject::apply_transform(const transform&) {}
void gobject::symbolic_transform(const SymTransform&) {}
void gobject::apply_transform_again(const transform& t) { apply_transform(t); }
gobject* gobject::make_image(GraphEngineServices&, gobject&, HBObjectCreationHandler*) {
    return nullptr;
}
void gobject::transform_into(gobject&, const transform&, bool, int32_t) const {}
HBGObject gobject::transformed_copy(const transform&) const { return HBGObject(); }

// An empty handle can come from a missing numeric map or from transformed_copy itself, whose
// default is empty, so the caller must test the result.
HBGObject gobject::transformed_copy_by(const gobject& transformVertex) const {
    const transform* t = NumericTransformOf(transformVertex);
    return t ? transformed_copy(*t) : HBGObject();
}
bool gobject::bounding_box(s_region&) const { return false; }

// Existence is required even for an object marked for deletion: one that no longer exists stays
// silent. The base notify does nothing, so the listener hears only from classes that override it.
void gobject::notify_if_changed(GraphNotificationListener& listener) {
    if (exists() && has_flag2(gflag2::kRegionAndNotify) &&
        (is_marked_for_deletion() || has_flag2(gflag2::kNotifyRequest))) {
        notify(listener, true);
    }
}

bool gobject::intersects_region(const s_region&) const { return false; }
bool gobject::is_determining() const { return false; }
void gobject::notify(GraphNotificationListener&, bool) {}
void gobject::notify_plain(GraphNotificationListener& listener) { notify(listener, false); }
std::wstring gobject::name_text() const { return name_.GetText(); }
std::wstring gobject::description() const { return std::wstring(); }
bool gobject::same_value_as(const gobject&) const { return false; }
void gobject::copy_value_from(const gobject&) {}

// Not symmetric: only this object's fixed pin is tested, so swapping the two objects can change
// the answer.
bool gobject::same_category_and_free(const gobject& other) const {
    return ce_type() == other.ce_type() && !has_pin(gpin::kFixed);
}

bool gobject::is_defining_object(const gobject&) const { return false; }
void gobject::clear_copy() { copy_ = nullptr; }
s_point gobject::point_at_parameter(HBReal) const { return s_point(HBReal(0.0), HBReal(0.0)); }

// The first matching live edge in list order decides. Otherwise the point is projected, and the
// parameter that project_point may write is dropped.
void gobject::locate_point(s_point& out, gobject& other, int32_t) {
    if (edges_) {
        for (gobject* object : edges_->live()) {
            auto* e = as_edge(object);
            if (e->type_code() == gtype::kAnimation && e->joins(&other)) {
                out = point_at_parameter(e->value());
                return;
            }
        }
    }
    HBReal parameter(0.0);
    project_point(out, other.as_point(), parameter);
}

// The given point is ignored, so without an override locate_point falls back to this object's own
// as_point wherever the other object lies.
void gobject::project_point(s_point& foot, const s_point&, HBReal&) const { foot = as_point(); }
void gobject::reset_symbolic(SymbolicVariableProvider&) {}
void gobject::update_from_results(SymbolicVariableProvider&) {}
void gobject::prepare_symbolic(GraphEngineServices&) {}
void gobject::collect_symbolic(GraphEngineServices&) {}
bool gobject::has_symbolic_variables() const { return false; }
void gobject::update_variables(SymScalarList&) {}
void gobject::update_variables_done() {}
void gobject::accept(gobjectVisitor& visitor) { visitor.visit(*this); }
SymBasicGeomObj* gobject::symbolic_part() { return nullptr; }
const gbasic_geomobj* gobject::as_basic_geomobj() const { return nullptr; }
bool gobject::numeric_conic(s_ellipse&) const { return false; }
void gobject::set_symbolic_conic(const SymEllipse&) {}

void gobject::set_symbolic_vector(const SymVector& vector) {
    if (SymBasicGeomObj* part = symbolic_part()) part->set_vector(vector);
}

// --- vertex -----------------------------------------------------------------------------

edge* vertex::first_open_edge() {
    auto* list = incident_edges();
    return list ? as_edge(list->first_unconstructed()) : nullptr;
}

edge* vertex::next_open_edge() {
    auto* list = incident_edges();
    return list ? as_edge(list->next_unconstructed()) : nullptr;
}

bool vertex::has_open_edge_to(const gobject& other) const {
    const auto* list = incident_edges();
    if (!list) return false;
    for (gobject* object : list->unconstructed()) {
        // Unlike is_joined_to, this does not ask joins first. It relies on each listed edge having
        // this vertex as an end, so ends changed by set_ends while the edge is attached would give
        // wrong answers.
        if (as_edge(object)->other_end(this) == &other) return true;
    }
    return false;
}

namespace {

bool has_valid_edge_of_type(const gob_list* list, int32_t typeCode) {
    if (!list) return false;
    for (gobject* object : list->live()) {
        // Being live in the list is not enough: the edge must also answer exists, which each class
        // may define for itself.
        if (object->type_code() == typeCode && object->exists()) return true;
    }
    return false;
}

}  // namespace

bool vertex::has_equation_constraint() const {
    return has_valid_edge_of_type(incident_edges(), gtype::kLineEquation);
}

bool vertex::has_coordinates_constraint() const {
    return has_valid_edge_of_type(incident_edges(), gtype::kCoordinates);
}

// Both packed values are taken before either word is written, so nothing is lost and a second call
// restores the first state. Saved words 0x00010004 put 0x0004 in the second flags and 0x0001 in
// the pins.
void vertex::swap_saved_flags() noexcept {
    const uint32_t current =
        static_cast<uint32_t>(second_flag_word()) | (static_cast<uint32_t>(pin_word()) << 16);
    const uint32_t saved = saved_flag_words();
    set_second_flag_word(static_cast<uint16_t>(saved & 0xFFFFu));
    set_pin_word(static_cast<uint16_t>(saved >> 16));
    set_saved_flag_words(current);
}

// --- edge -------------------------------------------------------------------------------

edge::edge() { set_weight(1); }

// The constructor only stores the ends. The edge stays out of their lists until attach runs, so
// the vertices' queries and counts do not include it yet.
edge::edge(gobject* first, gobject* second) : first_(first), second_(second) { set_weight(1); }

void edge::attach() {
    if (first_) first_->add_edge(this);
    if (second_) second_->add_edge(this);
}

// One marked end is enough. True is returned only by the call that sets the mark, so a caller
// repeating the pass until nothing changes comes to an end as long as no mark is cleared
// meanwhile.
bool edge::spread_deletion_mark() {
    if (has_flag(gflag::kMarkedForDeletion)) return false;
    const bool firstMarked = first_ && first_->has_flag(gflag::kMarkedForDeletion);
    const bool secondMarked = second_ && second_->has_flag(gflag::kMarkedForDeletion);
    if (!firstMarked && !secondMarked) return false;
    set_flag(gflag::kMarkedForDeletion, true);
    return true;
}

// Here all present ends must be going, by request or by implication, whereas spread_deletion_mark
// needs just one. An edge on a single vertex follows that vertex; an edge without a first vertex
// is never marked.
void edge::spread_implied_removal() {
    auto requested = [](const gobject* v) {
        return v->is_marked_for_deletion() || v->has_flag2(gflag2::kImpliedRemoval);
    };
    if (!first_ || !requested(first_)) return;
    if (second_ && !requested(second_)) return;
    set_flag2(gflag2::kImpliedRemoval, true);
}

// An edge that is not marked for deletion takes the tentative mark off its ends; a marked one
// leaves them as they are. The edge's own tentative mark is not changed.
void edge::clear_tentative_marks() {
    if (has_flag(gflag::kMarkedForDeletion)) return;
    if (first_) first_->set_flag(gflag::kTentativeMark, false);
    if (second_) second_->set_flag(gflag::kTentativeMark, false);
}

// The end pointers stay set, which lets relink put the edge back in the same lists. If the lists
// held the last handles, the edge is deleted when self goes out of scope, so a caller that uses it
// afterwards must hold its own handle.
void edge::unlink() {
    // The vertex lists hold handles to this edge: keep it alive until both are gone.
    HBGObject self(this);
    if (first_) first_->remove_edge(this);
    if (second_) second_->remove_edge(this);
}

void edge::mark_tentative() { set_flag(gflag::kTentativeMark, true); }

gobject* edge::copy_into(gob_list& target) {
    // The memo keeps an edge reached twice from being copied twice. It is a plain pointer that
    // ignores which list was asked for, so clear_copy must run before copying into another target.
    if (memoised_copy()) return memoised_copy();
    // The ends are copied first because new_instance needs them. An end whose class keeps the
    // default copy_into yields null, just as a missing end does.
    gobject* firstCopy = first_ ? first_->copy_into(target) : nullptr;
    gobject* secondCopy = second_ ? second_->copy_into(target) : nullptr;
    HBGObject copy = new_instance(firstCopy, secondCopy);
    if (!copy) return nullptr;
    // Replaces the whole word, including the weight of 1 set by the constructor. Only the four
    // state words are carried over here; the value, aux word, name and saved words stay as
    // new_instance left them.
    copy->set_flag_word(flag_word());
    copy->set_status_word(status_word());
    copy->set_second_flag_word(second_flag_word());
    copy->set_pin_word(pin_word());
    // The local handle lets go on return, so the raw pointer handed back and memoised relies on
    // the target list holding the copy.
    target.append(copy.get());
    set_memoised_copy(copy.get());
    return copy.get();
}

void edge::link(GraphEngineServices&) { attach(); }
void edge::relink() { attach(); }
bool edge::is_determining() const { return true; }
// An edge class that keeps this default cannot be copied: copy_into sees the empty handle and
// returns null.
HBGObject edge::new_instance(gobject*, gobject*) const { return HBGObject(); }
int32_t edge::edge_aux() const { return 0; }
HBReal edge::edge_result_value() const { return HBReal(0.0); }

}  // namespace qb
