/*
 * Logs the relations that come with new variables and hands them on to receivers that may want
 * just some of them. The Add methods of the storing notifier feed Store, which appends a record;
 * ReplayTo walks the records, turns the type code back into the matching Add call and asks the
 * receiver's Accepts first. The filtering notifier answers Accepts from its watched variables, so
 * a replay delivers to it the relations that involve them. The log grows until Clear, so relations
 * of an earlier evaluation are replayed too unless it is called in between.
 */
#include "engine/constraint/added_variable_notifiers.h"

#include "engine/expr/node_tag.h"
#include "engine/graph/gobject.h"
#include "engine/graph/graph_type_codes.h"

namespace qb {

void AddedVariableNotifier::NotifyCoordinates(const HBGObject& point, const SymVector& position) {
    // The whole position is passed on even if a single component matches: a receiver watching u0
    // gets (u0, 3) complete.
    if (Accepts(position.X()) || Accepts(position.Y())) AddCoordinates(point, position);
}

// --- Storing notifier -------------------------------------------------------------------

void StoreAddedVariablesNotifier::Store(int32_t typeCode, const HBGObject& a, const HBGObject& b,
                                        const SymScalar& value) {
    AddedRelation relation;
    relation.typeCode = typeCode;
    relation.first = a;
    relation.second = b;
    relation.value = value;
    relations_.push_back(std::move(relation));
}

void StoreAddedVariablesNotifier::AddDistance(const HBGObject& a, const HBGObject& b,
                                              const SymScalar& value) {
    Store(gtype::kDistance, a, b, value);
}

void StoreAddedVariablesNotifier::AddDirectionBetweenPoints(const HBGObject& a, const HBGObject& b,
                                                            const SymScalar& value) {
    Store(gtype::kDirectionBetweenPoints, a, b, value);
}

void StoreAddedVariablesNotifier::AddRadius(const HBGObject& circle, const SymScalar& value) {
    Store(gtype::kRadius, circle, HBGObject(), value);
}

void StoreAddedVariablesNotifier::AddCoordinates(const HBGObject& point,
                                                 const SymVector& position) {
    // The scalar 0 just fills the field. ReplayTo dereferences position for this type code without
    // a test, so the next line has to follow this Store.
    Store(gtype::kCoordinates, point, HBGObject(), SymScalar(0));
    relations_.back().position = position;
}

void StoreAddedVariablesNotifier::AddAnimation(const HBGObject& a, const HBGObject& b,
                                               const SymScalar& value) {
    Store(gtype::kAnimation, a, b, value);
}

void StoreAddedVariablesNotifier::AddLineEquation(const HBGObject& line, const SymScalar& value) {
    // A null line, or an object of another kind, leaves the log unchanged and the caller is not
    // told.
    if (!line) return;
    const int32_t code = line->type_code();
    if (code != gtype::kLine && code != gtype::kSegment) return;
    Store(gtype::kLineEquation, line, HBGObject(), value);
}

void StoreAddedVariablesNotifier::ReplayTo(AddedVariableNotifier& other) {
    // A copy: the other notifier may be this one's kind and grow its own log meanwhile.
    const std::vector<AddedRelation> log = relations_;
    for (const AddedRelation& r : log) {
        switch (r.typeCode) {
            case gtype::kCoordinates:
                other.NotifyCoordinates(r.first, *r.position);
                break;
            case gtype::kDistance:
                if (other.Accepts(r.value)) other.AddDistance(r.first, r.second, r.value);
                break;
            case gtype::kRadius:
                if (other.Accepts(r.value)) other.AddRadius(r.first, r.value);
                break;
            case gtype::kAnimation:
                if (other.Accepts(r.value)) other.AddAnimation(r.first, r.second, r.value);
                break;
            case gtype::kLineEquation:
                if (other.Accepts(r.value)) other.AddLineEquation(r.first, r.value);
                break;
            case gtype::kDirectionBetweenPoints:
                if (other.Accepts(r.value)) {
                    other.AddDirectionBetweenPoints(r.first, r.second, r.value);
                }
                break;
            default:
                break;
        }
    }
}

// --- Filtering notifier -----------------------------------------------------------------

bool AddedVariableInExpressionNotifier::Accepts(const SymScalar& value) {
    // A bare variable is looked up directly. For 2*d0 + 1 the variable list holds d0, so the value
    // is accepted if d0 is watched; a plain number lists no variable and is refused. FirstCommon
    // signals an empty intersection with an Error node.
    if (SymScalar::VariableName(value, nullptr)) return watched_.Contains(value);
    OrderedSymScalarList present;
    value.VarList(present);
    return watched_.FirstCommon(present).Tag() != NodeTag::Error;
}

}  // namespace qb
