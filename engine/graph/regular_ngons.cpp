#include "engine/graph/regular_ngons.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "engine/construct/construction.h"
#include "engine/construct/regular_polygon_steps.h"
#include "engine/expr/rv_special_numbers.h"
#include "engine/expr/rvalue.h"
#include "engine/geometry/sym_distances.h"
#include "engine/geometry/sym_transform.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/gob_list.h"
#include "engine/graph/graph_flags.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/sym_basic_geom_obj.h"
#include "engine/numeric/transform.h"

namespace qb {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

int32_t FloorOf(HBReal x) { return static_cast<int32_t>(std::floor(x.GetValue())); }

// The open edges of a vertex in category order, up to three.
struct OpenEdges {
    edge* e[3] = {nullptr, nullptr, nullptr};
    explicit OpenEdges(vertex& v) {
        int i = 0;
        for (edge* x = v.first_open_edge(); x && i < 3; x = v.next_open_edge()) e[i++] = x;
    }
    int32_t cat(int i) const { return e[i] ? e[i]->ce_type() : -1; }
};

}  // namespace

// --- gngon ----------------------------------------------------------------------------------

gngon::gngon(gobject* centre, gobject* firstVertex, int32_t sides)
    : centre_(centre), firstVertex_(firstVertex), sides_(sides) {}

int32_t gngon::type_code() const { return gtype::kNgon; }
int32_t gngon::ce_type() const { return gcategory::kNgon; }

bool gngon::spread_deletion_mark() {
    if (has_flag(gflag::kMarkedForDeletion)) return false;
    const auto marked = [](const gobject* o) {
        return o && o->has_flag(gflag::kMarkedForDeletion);
    };
    if (marked(centre()) || marked(first_vertex())) {
        set_flag(gflag::kMarkedForDeletion, true);
        return true;
    }
    if (!incident_edges()) return false;
    for (gobject* live : incident_edges()->live()) {
        auto* e = static_cast<edge*>(live);
        if (e->type_code() != gtype::kNgonPoint) continue;
        auto* pointEdge = static_cast<gngon_point*>(e);
        if (index_in_use(pointEdge->vertex_index()) && marked(e->other_end(this))) {
            set_flag(gflag::kMarkedForDeletion, true);
            return true;
        }
    }
    return false;
}

void gngon::copy_value_from(const gobject& other) {
    if (other.type_code() == gtype::kNgon) sides_ = static_cast<const gngon&>(other).sides_;
}

void gngon::unlink() {
    vertex::unlink();
    centre_ = HBGObject();
    firstVertex_ = HBGObject();
}

bool gngon::index_in_use(int32_t) const { return true; }

s_point gngon::vertex_position(int32_t k) const {
    if (k < 0) k += sides_;
    const HBReal angle = HBReal(-kTwoPi * k / sides_);
    return transform::ApplyToPoint(transform::RotationAbout(angle, centre()->as_point()),
                                   first_vertex()->as_point());
}

bool gngon::choose_construction(std::unique_ptr<construction>& out, bool create) {
    const int32_t count = constraint_count();
    if (count == 0) {
        if (create) out = std::make_unique<null_construction>(this);
        return true;
    }
    OpenEdges open(*this);
    auto make = [&](auto step) {
        if (create) out = std::move(step);
        return true;
    };
    if (count == 2) {
        if (open.cat(0) == gcategory::kNgonCenter) {
            return make(std::make_unique<null_construction>(this));
        }
        if (open.cat(0) == gcategory::kNgonPoint) {
            return make(std::make_unique<construct_ngon_p>(this, open.e[0]));
        }
        return false;
    }
    if (count == 4) {
        if (open.cat(0) == gcategory::kNgonCenter && open.e[1]) {
            return make(std::make_unique<construct_ngon_p>(this, open.e[1]));
        }
        if (open.cat(0) == gcategory::kNgonPoint && open.cat(1) == gcategory::kNgonPoint) {
            return make(std::make_unique<construct_ngon_p_p>(this, open.e[0], open.e[1]));
        }
    }
    return false;
}

// --- SymGNgon -------------------------------------------------------------------------------

SymGNgon::SymGNgon(SymGeometricSolver* solver, gobject* centre, gobject* firstVertex,
                   const SymScalar& exactCount)
    : gngon(centre, firstVertex, FloorOf(exactCount.Value())),
      solver_(solver),
      count_(exactCount) {}

SymGNgon::SymGNgon(SymGeometricSolver* solver, gobject* centre, gobject* firstVertex,
                   const SymScalar& exactCount, int32_t lastCreatedIndex, int32_t lastUsedIndex,
                   uint8_t flag)
    : gngon(centre, firstVertex, FloorOf(exactCount.Value())),
      solver_(solver),
      count_(exactCount),
      lastUsedIndex_(lastUsedIndex),
      lastCreatedIndex_(lastCreatedIndex),
      flag_(flag) {}

bool SymGNgon::choose_construction(std::unique_ptr<construction>& out, bool create) {
    int32_t count = constraint_count();
    if (count == 0) {
        if (create) out = std::make_unique<null_construction>(this);
        return true;
    }
    OpenEdges open(*this);
    // A count edge adds one to the count without choosing anything itself.
    if (count == 3 && open.cat(1) == gcategory::kCount) count = 2;
    if (count == 5 && open.cat(2) == gcategory::kCount) count = 4;
    auto make = [&](auto step) {
        if (create) out = std::move(step);
        return true;
    };
    if (count == 2) {
        if (open.cat(0) == gcategory::kNgonCenter) {
            return make(std::make_unique<SymConstructNgonCenter>(solver_, this, open.e[0]));
        }
        if (open.cat(0) == gcategory::kNgonPoint) {
            return make(std::make_unique<SymConstructNgonP>(solver_, this, open.e[0]));
        }
        return false;
    }
    if (count == 4) {
        if (open.cat(0) == gcategory::kNgonCenter && open.cat(1) == gcategory::kNgonPoint) {
            return make(
                std::make_unique<SymConstructNgonCenterP>(solver_, this, open.e[0], open.e[1]));
        }
        if (open.cat(0) == gcategory::kNgonCenter && open.cat(1) == gcategory::kNgonSide) {
            return make(
                std::make_unique<SymConstructNgonCenterSide>(solver_, this, open.e[0], open.e[1]));
        }
        if (open.cat(0) == gcategory::kNgonPoint && open.cat(1) == gcategory::kNgonPoint) {
            return make(std::make_unique<SymConstructNgonPP>(solver_, this, open.e[0], open.e[1]));
        }
    }
    return false;
}

bool SymGNgon::index_in_use(int32_t k) const { return firstIndex_ <= k && k <= lastUsedIndex_; }

SymScalar SymGNgon::normalised_index(int32_t k) const {
    const SymScalar index(k);
    return k < 0 ? index + count_ : index;
}

SymScalar SymGNgon::radius() const {
    return Distance(SymbolicPositionOf(centre()), SymbolicPositionOf(first_vertex()));
}

SymScalar SymGNgon::side_length() const {
    return SymScalar(2) * radius() * Sin(PiConstant() / count_, false);
}

SymScalar SymGNgon::area() const {
    const SymScalar r = radius();
    return count_ * (r * r * Sin(SymScalar(2) * PiConstant() / count_, false) / SymScalar(2));
}

SymScalar SymGNgon::perimeter() const {
    return count_ * (SymScalar(2) * radius() * Sin(PiConstant() / count_, false));
}

SymScalar SymGNgon::remaining_length(int32_t a, int32_t b) const {
    const SymScalar s = side_length();
    return count_ * s - SymScalar(std::abs(b - a)) * s;
}

bool SymGNgon::variable_range(int32_t& first, int32_t& last) const {
    if (count_.Node().IsConstant()) return false;
    first = firstIndex_;
    last = lastUsedIndex_;
    return true;
}

bool SymGNgon::is_closing_pair(int32_t a, int32_t b) const {
    int32_t first = 0;
    int32_t last = 0;
    if (!variable_range(first, last)) return false;
    return (a == first && b == last) || (a == last && b == first);
}

SymPoint SymGNgon::vertex_at(const SymScalar& s) const {
    const SymScalar index = s.Value() < HBReal(0.0) ? s + count_ : s;
    const SymPoint c = SymbolicPositionOf(centre());
    const SymPoint v0 = SymbolicPositionOf(first_vertex());
    const SymScalar angle = -((SymScalar(2) * PiConstant()) * index / count_);
    return SymPoint(SymTransform::ApplyToPoint(SymTransform::RotationAbout(angle, c), v0));
}

void SymGNgon::set_count(HBReal x) {
    int32_t n = FloorOf(x);
    if (n < 3) n = 3;
    count_.SetValue(HBReal(static_cast<double>(n)));
    set_sides(n);
}

SymPoint SymbolicPositionOf(gobject* point) {
    SymBasicGeomObj* part = SymBasicGeomObjOf(point);
    if (!part) throw std::logic_error("SymbolicPositionOf: the point has no symbolic part");
    return part->to_point();
}

}  // namespace qb
