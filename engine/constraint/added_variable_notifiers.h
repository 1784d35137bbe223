#pragma once

// Added-variable notifiers: receivers of the relations the symbolic variable provider
// introduces when it expresses free objects by new variables (the distance from the
// anchor to a point is d0, its direction from the anchor θ0, another point has the
// coordinates (u0, v0)). The provider owns a storing notifier that logs every relation of
// the current evaluation and can replay the log into another notifier; the document side
// watches its own variables through a filtering notifier.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/expr/sym_scalar.h"
#include "engine/expr/sym_scalar_list.h"
#include "engine/geometry/sym_vector.h"
#include "engine/graph/hb_gobject.h"

namespace qb {

class AddedVariableNotifier {
  public:
    AddedVariableNotifier() = default;
    AddedVariableNotifier(const AddedVariableNotifier&) = delete;
    AddedVariableNotifier& operator=(const AddedVariableNotifier&) = delete;
    virtual ~AddedVariableNotifier() = default;

    virtual void Clear() = 0;
    virtual bool Accepts(const SymScalar& value) = 0;
    virtual void AddDistance(const HBGObject& a, const HBGObject& b, const SymScalar& value) = 0;
    virtual void AddDirectionBetweenPoints(const HBGObject& a, const HBGObject& b,
                                           const SymScalar& value) = 0;
    virtual void AddRadius(const HBGObject& circle, const SymScalar& value) = 0;
    virtual void AddCoordinates(const HBGObject& point, const SymVector& position) = 0;
    virtual void AddAnimation(const HBGObject& a, const HBGObject& b, const SymScalar& value) = 0;
    virtual void AddLineEquation(const HBGObject& line, const SymScalar& value) = 0;
    virtual void ReplayTo(AddedVariableNotifier& other) = 0;

    // AddCoordinates when the x component, or failing that the y component, is accepted.
    void NotifyCoordinates(const HBGObject& point, const SymVector& position);
};

// One relation of the log: the graph type code of the relation it stands for (41
// distance, 53 radius, 75 animation, 81 coordinates, 82 line equation, 100 direction
// between points), its objects and its value (a coordinates relation holds a vector).
struct AddedRelation {
    int32_t typeCode = 0;
    HBGObject first;
    HBGObject second;
    SymScalar value{0};
    std::optional<SymVector> position;
};

// Keeps every relation in order of arrival. The relations hold counted references to
// their objects; they are not part of the engine's object set and are never linked into
// incident lists.
class StoreAddedVariablesNotifier final : public AddedVariableNotifier {
  public:
    void Clear() override { relations_.clear(); }
    bool Accepts(const SymScalar&) override { return true; }
    void AddDistance(const HBGObject& a, const HBGObject& b, const SymScalar& value) override;
    void AddDirectionBetweenPoints(const HBGObject& a, const HBGObject& b,
                                   const SymScalar& value) override;
    void AddRadius(const HBGObject& circle, const SymScalar& value) override;
    void AddCoordinates(const HBGObject& point, const SymVector& position) override;
    void AddAnimation(const HBGObject& a, const HBGObject& b, const SymScalar& value) override;
    // Lines and segments only; the line's present exact value is not needed by the log.
    void AddLineEquation(const HBGObject& line, const SymScalar& value) override;
    // Every stored relation, in order, to the other notifier when it accepts the value
    // (coordinates through NotifyCoordinates, which tests the components itself).
    void ReplayTo(AddedVariableNotifier& other) override;

    const std::vector<AddedRelation>& Relations() const noexcept { return relations_; }

  private:
    void Store(int32_t typeCode, const HBGObject& a, const HBGObject& b, const SymScalar& value);

    std::vector<AddedRelation> relations_;
};

// Accepts a relation whose value is, or contains, one of the watched variables; stores
// nothing itself (a derived class on the document side acts on what it accepts).
class AddedVariableInExpressionNotifier : public AddedVariableNotifier {
  public:
    void Clear() override {}
    bool Accepts(const SymScalar& value) override;
    void AddDistance(const HBGObject&, const HBGObject&, const SymScalar&) override {}
    void AddDirectionBetweenPoints(const HBGObject&, const HBGObject&, const SymScalar&) override {}
    void AddRadius(const HBGObject&, const SymScalar&) override {}
    void AddCoordinates(const HBGObject&, const SymVector&) override {}
    void AddAnimation(const HBGObject&, const HBGObject&, const SymScalar&) override {}
    void AddLineEquation(const HBGObject&, const SymScalar&) override {}
    void ReplayTo(AddedVariableNotifier&) override {}

    void Watch(const SymScalar& variable) { watched_.InsertOrdered(variable); }
    // Replaces the watched variables (a selection's results change as a whole).
    void SetWatched(const OrderedSymScalarList& variables) { watched_ = variables; }
    const OrderedSymScalarList& Watched() const noexcept { return watched_; }

  private:
    OrderedSymScalarList watched_;
};

}  // namespace qb
