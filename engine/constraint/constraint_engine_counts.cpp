// Counted objects follow their count edges: when the count a count edge gives an n-gon
// or a curve approximation changed (its number or its expression), the object takes it
// and the engine adds or removes points and sides until the figure has as many as the
// count says.

#include <cmath>
#include <vector>

#include "engine/constraint/constraint_engine.h"
#include "engine/constraint/incident_edges.h"
#include "engine/expr/rvalue.h"
#include "engine/expr/sym_scalar_comparison.h"
#include "engine/graph/curve_approximations.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/gsegment.h"
#include "engine/graph/regular_ngons.h"
#include "engine/graph/symbolic/symbolic_measures.h"

namespace qb {

namespace {

bool IsPlainNumber(const SymScalar& s) { return !s.IsEmpty() && s->IsNumber(); }

// The count edge asks for other vertices than the n-gon has in use, or for another
// expression, or exactly one of the two counts is a plain number.
bool NgonNeedsWork(const SymGNgon& ngon, const SymCount& count) {
    const int32_t inUse = ngon.last_used_index() - ngon.first_index() + 1;
    const SymScalar wanted = count.symbolic_value();
    if (inUse != count.count()) return true;
    if (IsPlainNumber(wanted) != IsPlainNumber(ngon.exact_count())) return true;
    return !AreCanonicallyEqual(wanted, ngon.exact_count());
}

// The same tests for a curve approximation, whose samples in use run from 0 to its last
// index.
bool ApproximationNeedsWork(const SymGCurveApproximation& approximation, const SymCount& count) {
    const int32_t inUse = approximation.last_used_index() + 1;
    const SymScalar wanted = count.symbolic_value();
    if (inUse != count.count()) return true;
    if (IsPlainNumber(wanted) != IsPlainNumber(approximation.exact_count())) return true;
    return !AreCanonicallyEqual(wanted, approximation.exact_count());
}

// The live segment joining the two points, or null.
gobject* SideBetween(gobject* p, gobject* q) {
    if (p == nullptr || q == nullptr) return nullptr;
    for (edge* e : LiveIncidentEdges(*p)) {
        auto* side = dynamic_cast<gsegment*>(e->other_end(p));
        if (side == nullptr || side->is_removed()) continue;
        const bool joins = (side->first_endpoint() == p && side->second_endpoint() == q) ||
                           (side->first_endpoint() == q && side->second_endpoint() == p);
        if (joins) return side;
    }
    return nullptr;
}

}  // namespace

void constraint_engine::UpdateCountedObjects() {
    std::vector<HBGObject> pending;
    for (gobject* object : LiveObjects()) {
        if (object->type_code() != gtype::kCount) continue;
        auto* count = dynamic_cast<SymCount*>(object);
        if (count == nullptr) continue;
        if (auto* ngon = dynamic_cast<SymGNgon*>(count->first())) {
            if (NgonNeedsWork(*ngon, *count)) pending.emplace_back(object);
        } else if (auto* chain = dynamic_cast<SymGCurveApproximation*>(count->first())) {
            if (ApproximationNeedsWork(*chain, *count)) pending.emplace_back(object);
        }
    }
    for (const HBGObject& object : pending) {
        auto& count = static_cast<SymCount&>(*object);
        if (count.is_removed()) continue;
        if (auto* ngon = dynamic_cast<SymGNgon*>(count.first())) {
            RebuildNgon(*ngon, count);
        } else if (auto* chain = dynamic_cast<SymGCurveApproximation*>(count.first())) {
            RebuildApproximation(*chain, count);
        }
    }
}

void constraint_engine::RebuildApproximation(SymGCurveApproximation& approximation,
                                             SymCount& count) {
    const SymScalar wanted = count.symbolic_value();
    const HBGObject keep(&approximation);
    // The same expression only moved: the chain takes its new number; another expression
    // becomes the chain's count.
    if (wanted.SameNode(approximation.exact_count())) {
        approximation.set_count(wanted.Value());
    } else {
        approximation.set_count_expression(wanted);
    }
    approximation.resize(*this);
}

void constraint_engine::RebuildNgon(SymGNgon& ngon, SymCount& count) {
    const SymScalar wanted = count.symbolic_value();
    const HBGObject keep(&ngon);
    if (!wanted.SameNode(ngon.exact_count())) ngon.set_exact_count(wanted);
    ngon.set_count(wanted.Value());
    const bool closed = IsPlainNumber(ngon.exact_count());
    const int32_t last = ngon.first_index() + ngon.sides() - 1;

    // The closing side joins the old last vertex: it goes whenever the run changes.
    const bool runChanges = last != ngon.last_created_index();
    if (ngon.flag() != 0 && (runChanges || !closed)) {
        const std::vector<gobject*> points = ngon.points_by_index();
        if (!points.empty()) {
            if (gobject* side = SideBetween(points.back(), points.front())) DeleteObject(side);
        }
        ngon.set_closing_flag(0);
    }
    if (last > ngon.last_created_index()) {
        AddNgonPoints(&ngon, ngon.last_created_index() + 1, last);
    } else if (last < ngon.last_created_index()) {
        ngon.set_last_used_index(last);
        ngon.trim_points(*this);
    }
    if (closed && ngon.flag() == 0) {
        AddNgonSide(&ngon);
        ngon.set_closing_flag(1);
    }
}

}  // namespace qb
