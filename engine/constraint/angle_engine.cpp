/*
 * Finds the angle between two lines by solving a graph whose vertices are directions and whose
 * edges are the angles and relations between them. Callers first add directions and relations,
 * then ask AngleBetweenLines, which runs the solve and subtracts two directions. During the solve
 * a vertex offers a construction step once few enough of its constraints are open, and the step
 * writes a symbolic direction into its target. The figure's present angles decide between results
 * a half turn apart. Directions that nothing fixes become theta variables, collected in the shared
 * context, and an answer that still contains one is refused.
 */
#include "engine/constraint/angle_engine.h"

#include <cmath>
#include <utility>

#include "engine/algebra/morpher.h"
#include "engine/constraint/symbolic_parts.h"
#include "engine/constraint/symbolic_variable_provider.h"
#include "engine/construct/construction.h"
#include "engine/expr/algebra_exception.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/geometry/sym_base_vector.h"
#include "engine/geometry/sym_vector.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/graph_flags.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/measure_edges.h"
#include "engine/graph/symbolic/symbolic_measures.h"
#include "engine/numeric/math_constants.h"
#include "engine/numeric/s_line.h"
#include "engine/numeric/s_vector.h"

namespace qb {

namespace {


// Pi stays a symbolic constant here, so multiples of it can cancel exactly in the final difference
// instead of leaving rounded decimals.
SymScalar Pi() { return PiConstant(); }
SymScalar HalfPi() { return PiConstant() / SymScalar(2); }
SymScalar TwoPi() { return SymScalar(2) * PiConstant(); }

// Used for edges as well as vertices: on an edge the same flag means that it is closed.
bool IsPlannedVertex(const gobject* object) { return object->has_flag(gflag::kPlanned); }

s_vector UnitAt(double angle) { return s_vector(HBReal(std::cos(angle)), HBReal(std::sin(angle))); }

// The callers use just the sign: positive means that the two directions are less than a quarter
// turn apart.
double DotValue(const s_vector& a, const s_vector& b) { return Dot(a, b).GetValue(); }

// The first live incident edge that is not closed, or null.
edge* FirstOpenEdge(const gobject& object) {
    if (const sorted_by_ce_type_gob_list* list = object.incident_edges()) {
        for (gobject* e : list->live()) {
            if (!IsPlannedVertex(e)) return static_cast<edge*>(e);
        }
    }
    return nullptr;
}

// --- Steps -----------------------------------------------------------------------------------

// A step of the direction graph: computes its target's direction. Every step has a
// solution.
class AEStep : public construction {
  public:
    explicit AEStep(AEVertex* target) : target_(target) {}
    HBGObject output_object() const override { return target_; }
    bool has_solution() const override { return true; }
    void evaluate() override {
        // The direction is written before the vertex is marked defined. The mark is set even if
        // Compute leaves the direction alone, as AEWrittenByRelation does.
        Compute(target());
        target().set_flag(gflag::kDefined, true);
        record_success();
    }

  protected:
    AEVertex& target() const { return static_cast<AEVertex&>(*target_); }
    virtual void Compute(AEVertex& target) = 0;

  private:
    HBGObject target_;
};

// A free direction: a new theta variable at the direction's present angle.
class AENullConstruction final : public AEStep {
  public:
    using AEStep::AEStep;

  protected:
    void Compute(AEVertex& target) override {
        // The angle is read from the old direction before SetDirection replaces it, so theta
        // starts with the value the figure shows. The entry in freeDirections lets
        // AngleBetweenLines recognise an answer that depends on this free choice.
        const HBReal angle = target.as_vector().Angle();
        SymScalar theta = target.context().provider->NewThetaVariable(angle);
        target.SetDirection(theta);
        target.context().freeDirections.push_back(theta);
    }
};

// The direction of a line or segment that a relation vertex writes: nothing to do here.
class AEWrittenByRelation final : public AEStep {
  public:
    using AEStep::AEStep;

  protected:
    // The isosceles or bisector step has this same vertex as its target and sets the direction
    // there.
    void Compute(AEVertex&) override {}
};

// Adds the angle to the direction at the other end of the edge, or subtracts it. With
// kAngleKeepSign the rule is second = first + angle, without it first = second + angle; prepare
// works out which sign that means for the target. For 30 degrees with the bit set and first at 10,
// second becomes 40; if second is the known end, first is 40 - 30 = 10.
class AEConstructFromAngle final : public AEStep {
  public:
    AEConstructFromAngle(AEVertex* target, SymAngle* angle) : AEStep(target), angle_(angle) {}
    void prepare() override {
        const bool keepSign = (angle_->orientation() & kAngleKeepSign) != 0;
        positive_ = angle_->first() == &target() ? !keepSign : keepSign;
    }

  protected:
    void Compute(AEVertex& target) override {
        SymScalar a = WithHalfTurn(angle_->angle_value().InRadians(), angle_->orientation());
        if (!positive_) a = -a;
        auto* known = static_cast<AEVertex*>(angle_->other_end(&target));
        // The sum is stored as it stands, without bringing it back into one turn.
        target.SetDirection(known->direction() + a);
    }

  private:
    SymAngle* angle_;
    bool positive_ = true;
};

// A direction edge gives the line's direction vector; the line's normal is that vector a
// quarter turn on, or the opposite normal where the figure's normal points the other way.
class AEConstructFromDirection final : public AEStep {
  public:
    AEConstructFromDirection(AEVertex* target, SymDirection* direction)
        : AEStep(target), direction_(direction) {}
    // Has to run before Compute, which overwrites the target direction that is compared here.
    void prepare() override {
        const s_vector normal = direction_->as_vector().UnitNormal();
        positive_ = DotValue(normal, target().as_vector()) > 0;
    }

  protected:
    void Compute(AEVertex& target) override {
        // For a direction vector at angle 0 the normal is at pi/2. If the figure has it at 3 pi/2,
        // the dot product in prepare is -1 and the half turn is added.
        SymScalar d = DirectionVectorOf(*direction_).Perpendicular().Angle();
        if (!positive_) d = d + Pi();
        target.SetDirection(d);
    }

  private:
    SymDirection* direction_;
    bool positive_ = true;
};

// Copies the known direction, or turns it a quarter for a perpendicular relation, and uses the
// figure to choose between the two opposite results. With the known direction at 0, a
// perpendicular relation and the target drawn at 270 degrees, prepare compares (0, 1) with (0,
// -1), so the result is -pi/2.
class AEConstructFromSameDirection final : public AEStep {
  public:
    AEConstructFromSameDirection(AEVertex* target, AESameDirection* relation)
        : AEStep(target), relation_(relation) {}
    void prepare() override {
        s_vector v = Known().as_vector();
        // The same quarter turn that Compute adds as HalfPi; the two must agree or opposite_ would
        // be chosen against the wrong vector.
        if (relation_->perpendicular()) v = s_vector(-v.y, v.x);
        opposite_ = DotValue(v, target().as_vector()) < 0;
    }

  protected:
    void Compute(AEVertex& target) override {
        const SymScalar& d = Known().direction();
        if (relation_->perpendicular()) {
            target.SetDirection(opposite_ ? d - HalfPi() : d + HalfPi());
        } else {
            target.SetDirection(opposite_ ? d + Pi() : d);
        }
    }

  private:
    AEVertex& Known() const { return *static_cast<AEVertex*>(relation_->other_end(&target())); }
    AESameDirection* relation_;
    bool opposite_ = false;
};

// The base of an isosceles triangle is perpendicular to the bisector at the apex, so its direction
// is the half sum of the two side directions plus a quarter turn. Sides leaving the apex at 240
// and 300 degrees give 270 + 90 = 360; for a base drawn at 180, AssignNormalised takes off a half
// turn.
class AEConstructIsoscelesBase final : public AEStep {
  public:
    AEConstructIsoscelesBase(AESegment* side1, AESegment* side2, AESegment* base)
        : AEStep(base), side1_(side1), side2_(side2) {}

  protected:
    void Compute(AEVertex& target) override {
        // Both sides have to be measured outwards from the shared point, whichever way their
        // segments were stored. The half sum can still be a half turn off (10 and 350 give 180,
        // not 0), which AssignNormalised settles.
        const gobject* apex = side1_->CommonEndpoint(*side2_);
        const SymScalar dA = side1_->DirectionFrom(apex);
        const SymScalar dB = side2_->DirectionFrom(apex);
        target.AssignNormalised((dA + dB) / SymScalar(2) + HalfPi());
    }

  private:
    AESegment* side1_;
    AESegment* side2_;
};

// Mirrors the known side in the base, since the base angles are equal. Seen from their shared
// corner, a base at 0 and a known side at 60 degrees give 2*0 - 60 = -60, which is stored as 300
// or 120 depending on how the segment is drawn.
class AEConstructIsoscelesSide final : public AEStep {
  public:
    AEConstructIsoscelesSide(AESegment* known, AESegment* base, AESegment* side)
        : AEStep(side), known_(known), base_(base) {}

  protected:
    void Compute(AEVertex& target) override {
        const gobject* corner = known_->CommonEndpoint(*base_);
        const SymScalar dK = known_->DirectionFrom(corner);
        const SymScalar dC = base_->DirectionFrom(corner);
        target.AssignNormalised(SymScalar(2) * dC - dK);
    }

  private:
    AESegment* known_;
    AESegment* base_;
};

// Reverses a direction for sign -1. The stored direction of the vertex is not changed.
SymScalar SignedDirection(const AEVertex& v, int32_t sign) {
    return sign == -1 ? v.direction() + Pi() : v.direction();
}

// Two lines have two bisectors, a quarter turn apart, and the signs select the one in the figure.
// With directions at 0 and 80 degrees and the bisector drawn at 130, sa is 1 and sb is -1, so the
// half sum is (0 + 260) / 2 = 130, whereas without signs it would be 40.
class AEConstructBisectorMidline final : public AEStep {
  public:
    AEConstructBisectorMidline(AEVertex* a, AEVertex* b, int32_t sa, int32_t sb, AEVertex* target)
        : AEStep(target), a_(a), b_(b), sa_(sa), sb_(sb) {}

  protected:
    void Compute(AEVertex& target) override {
        target.AssignNormalised((SignedDirection(*a_, sa_) + SignedDirection(*b_, sb_)) /
                                SymScalar(2));
    }

  private:
    AEVertex* a_;
    AEVertex* b_;
    int32_t sa_;
    int32_t sb_;
};

// Inverts the bisector relation: with the bisector at 40 degrees and the known line at 0, the
// other line is at 80. Here the signs shift the result by whole or half turns, which
// AssignNormalised removes or checks against the figure.
class AEConstructBisectorEndline final : public AEStep {
  public:
    AEConstructBisectorEndline(AEVertex* known, AEVertex* bisector, int32_t sk, int32_t sc,
                               AEVertex* target)
        : AEStep(target), known_(known), bisector_(bisector), sk_(sk), sc_(sc) {}

  protected:
    void Compute(AEVertex& target) override {
        target.AssignNormalised(SymScalar(2) * SignedDirection(*bisector_, sc_) -
                                SignedDirection(*known_, sk_));
    }

  private:
    AEVertex* known_;
    AEVertex* bisector_;
    int32_t sk_;
    int32_t sc_;
};

// With create false this just reports that a step exists and leaves out untouched, so a vertex can
// be tested without allocating.
template <class Step, class... Args>
bool Make(std::unique_ptr<construction>& out, bool create, Args&&... args) {
    if (create) out = std::make_unique<Step>(std::forward<Args>(args)...);
    return true;
}

// Once one member of a relation vertex is taken, its remaining open dependency edges turn
// round: they now point from the members to the relation vertex.
void TurnOpenDependencies(gobject& relation) {
    if (const sorted_by_ce_type_gob_list* list = relation.incident_edges()) {
        for (gobject* object : list->live()) {
            // Closed edges keep their ends. A turned edge no longer has the member as its second
            // end, so WrittenByRelation does not hold through it.
            if (IsPlannedVertex(object)) continue;
            auto* e = static_cast<edge*>(object);
            e->set_ends(e->second(), e->first());
        }
    }
}

}  // namespace

// --- AEVertex ------------------------------------------------------------------------------

AEVertex::AEVertex(AEContext& context) : context_(&context), direction_(0) {}

// This direction minus the other, symbolic and not reduced to one turn.
SymScalar AEVertex::DirectionDifference(const AEVertex& other) const {
    return direction_ - other.direction_;
}

// Evaluates the symbolic direction numerically; a theta counts with its present angle.
s_vector AEVertex::as_vector() const { return UnitAt(direction_.Value().GetValue()); }

// Stores a direction known up to a half turn, choosing the side nearer to the present direction
// and then removing whole turns. A candidate of 200 degrees with the present direction at 20
// becomes 20. The old direction is needed for the comparison, so direction_ is written last.
void AEVertex::AssignNormalised(const SymScalar& candidate) {
    SymScalar v = candidate;
    const double t = v.Value().GetValue();
    if (DotValue(UnitAt(t), as_vector()) < 0) v = t < 0 ? v + Pi() : v - Pi();
    // Whole turns by count, not by loop: a non-finite value is left as it is. A value above
    // 2 pi comes down into (0, 2 pi], one below 0 up into [0, 2 pi).
    const double value = v.Value().GetValue();
    // 450 degrees gives ceil(1.25) - 1 = 1 turn and ends at 90; 720 gives ceil(2) - 1 = 1 and ends
    // at 360; -90 gives floor(-0.25) = -1 and ends at 270.
    double turns = 0;
    if (std::isfinite(value) && value > kTwoPi) turns = std::ceil(value / kTwoPi) - 1;
    if (std::isfinite(value) && value < 0) turns = std::floor(value / kTwoPi);
    if (turns != 0) v = v - SymScalar(static_cast<int32_t>(turns)) * TwoPi();
    direction_ = v;
}

// No constraint makes the direction free and a single one determines it by the kind of its open
// edge. With more, no step is offered until the count comes down.
bool AEVertex::ChooseDirectionStep(std::unique_ptr<construction>& out, bool create) {
    const int32_t count = constraint_count();
    if (count == 0) return Make<AENullConstruction>(out, create, this);
    if (count != 1) return false;
    edge* e = FirstOpenEdge(*this);
    if (e == nullptr) return false;
    switch (e->ce_type()) {
        case gcategory::kAngle:
            if (auto* angle = dynamic_cast<SymAngle*>(e)) {
                return Make<AEConstructFromAngle>(out, create, this, angle);
            }
            return false;
        case gcategory::kDirection:
            if (auto* direction = dynamic_cast<SymDirection*>(e)) {
                return Make<AEConstructFromDirection>(out, create, this, direction);
            }
            return false;
        // The cast is unchecked, so an edge may carry this category only if it is an
        // AESameDirection.
        case kSameDirectionCategory:
            return Make<AEConstructFromSameDirection>(out, create, this,
                                                      static_cast<AESameDirection*>(e));
        default:
            return false;
    }
}

bool AEVertex::choose_construction(std::unique_ptr<construction>& out, bool create) {
    return ChooseDirectionStep(out, create);
}

namespace {

// A line or segment direction whose one open edge is a dependency pointing at it is
// written by the relation vertex's step.
bool WrittenByRelation(AEVertex& v) {
    // InsertRelation puts the relation first and the member second, which is what the test on
    // second() relies on.
    if (v.constraint_count() != 1) return false;
    const edge* e = FirstOpenEdge(v);
    return e != nullptr && e->ce_type() == gcategory::kDependency && e->second() == &v;
}

}  // namespace

// --- AELine, AESegment -----------------------------------------------------------------------

AELine::AELine(AEContext& context, gobject* line) : AEVertex(context), line_(line) {
    // The vertex holds the angle of the line's normal, not of the line itself. It starts as a
    // plain number from the figure, which later serves to choose between half turns.
    SetDirection(SymScalar(HBReal::NormalizeAngle(line->as_line().NormalAngle())));
}

bool AELine::choose_construction(std::unique_ptr<construction>& out, bool create) {
    if (WrittenByRelation(*this)) return Make<AEWrittenByRelation>(out, create, this);
    return ChooseDirectionStep(out, create);
}

AESegment::AESegment(AEContext& context, gobject* first, gobject* second)
    : AEVertex(context), first_(first), second_(second) {
    // The order of the points fixes the sense: from (0, 0) to (0, 2) gives pi/2, the reverse order
    // 3 pi/2.
    const s_vector d = second->as_point() - first->as_point();
    SetDirection(SymScalar(HBReal::NormalizeAngle(d.Angle())));
}

bool AESegment::choose_construction(std::unique_ptr<construction>& out, bool create) {
    if (WrittenByRelation(*this)) return Make<AEWrittenByRelation>(out, create, this);
    return ChooseDirectionStep(out, create);
}

// Null if the segments share no point. The isosceles steps use the result unchecked, so their
// members must meet at common endpoints.
gobject* AESegment::CommonEndpoint(const AESegment& other) const {
    if (other.first_point() == first_.get() || other.second_point() == first_.get()) {
        return first_.get();
    }
    if (other.first_point() == second_.get() || other.second_point() == second_.get()) {
        return second_.get();
    }
    return nullptr;
}

// Direction of the segment as it leaves the given point. An argument other than the first point is
// taken as the second. Subtracting pi above a half turn and adding it otherwise keeps the value
// within one turn: 270 becomes 90, and 90 becomes 270.
SymScalar AESegment::DirectionFrom(const gobject* point) const {
    if (point == first_.get()) return direction();
    return direction().Value().GetValue() > 3.14159265358979323846 ? direction() - Pi()
                                                                   : direction() + Pi();
}

bool AESegment::JoinsPoints(const gobject* p, const gobject* q) const {
    // A null point acts as a wildcard, so one given point matches a segment ending there.
    if (q == nullptr) return first_.get() == p || second_.get() == p;
    if (p == nullptr) return first_.get() == q || second_.get() == q;
    return (first_.get() == p && second_.get() == q) || (first_.get() == q && second_.get() == p);
}

// --- Relation vertices ---------------------------------------------------------------------

AEIsosceles::AEIsosceles(AEContext& context, AESegment* side1, AESegment* side2, AESegment* base)
    : AEVertex(context), members_{side1, side2, base} {}

// Offers a step once at most two constraints are open. The planned member is the one to compute,
// and the other two are its inputs; if neither side is planned, the base is the target.
bool AEIsosceles::choose_construction(std::unique_ptr<construction>& out, bool create) {
    const int32_t count = constraint_count();
    if (count > 2 || count < 0) return false;
    if (IsPlannedVertex(members_[0])) {
        return Make<AEConstructIsoscelesSide>(out, create, members_[1], members_[2], members_[0]);
    }
    if (IsPlannedVertex(members_[1])) {
        return Make<AEConstructIsoscelesSide>(out, create, members_[0], members_[2], members_[1]);
    }
    return Make<AEConstructIsoscelesBase>(out, create, members_[0], members_[1], members_[2]);
}

// Runs as an edge of the relation is applied; the members still open then become inputs instead of
// possible targets.
void AEIsosceles::edge_applied(edge&, GraphEngineServices&, int32_t) {
    TurnOpenDependencies(*this);
}

AEBisector::AEBisector(AEContext& context, AEVertex* line1, AEVertex* line2, AEVertex* bisector)
    : AEVertex(context), members_{line1, line2, bisector} {
    const s_vector a = line1->as_vector();
    const s_vector b = line2->as_vector();
    const s_vector c = bisector->as_vector();
    // Each sign is indexed by the member it leaves out: signs_[0] compares members 1 and 2,
    // signs_[2] members 0 and 1. They are taken from the figure at construction, and a dot product
    // of exactly 0 counts as -1.
    signs_[0] = DotValue(b, c) > 0 ? 1 : -1;
    signs_[1] = DotValue(a, c) > 0 ? 1 : -1;
    signs_[2] = DotValue(a, b) > 0 ? 1 : -1;
}

bool AEBisector::choose_construction(std::unique_ptr<construction>& out, bool create) {
    const int32_t count = constraint_count();
    if (count > 2 || count < 0) return false;
    // Same scheme as in AEIsosceles: a planned line is computed from the other line and the
    // bisector, otherwise the bisector is the target.
    if (IsPlannedVertex(members_[0])) {
        return Make<AEConstructBisectorEndline>(out, create, members_[1], members_[2], signs_[2],
                                                signs_[0], members_[0]);
    }
    if (IsPlannedVertex(members_[1])) {
        return Make<AEConstructBisectorEndline>(out, create, members_[0], members_[2], signs_[0],
                                                signs_[1], members_[1]);
    }
    return Make<AEConstructBisectorMidline>(out, create, members_[0], members_[1], signs_[0],
                                            signs_[1], members_[2]);
}

void AEBisector::edge_applied(edge&, GraphEngineServices&, int32_t) { TurnOpenDependencies(*this); }

AESameDirection::AESameDirection(AEVertex* first, AEVertex* second, int32_t kind)
    : edge(first, second), kind_(kind) {
    set_weight(1);
}

// --- The engine ------------------------------------------------------------------------------

angle_constraint_engine::angle_constraint_engine(SymbolicVariableProvider& provider) {
    // The provider is kept by address and asked for theta variables during a solve, so it has to
    // outlive the engine's use.
    context_.provider = &provider;
    SetPinFreeObjects(false);
}

// The body runs before the members are destroyed, so the graph is cleared while context_, which
// the vertices point to, still exists.
angle_constraint_engine::~angle_constraint_engine() { ClearAll(); }

// Null if the line has not been added; unlike SegmentDirection, this creates nothing.
AELine* angle_constraint_engine::FindLineDirection(const gobject* object) const {
    for (gobject* o : Objects().live()) {
        if (o->type_code() == aetype::kLine) {
            auto* line = static_cast<AELine*>(o);
            if (line->line() == object) return line;
        }
    }
    return nullptr;
}

AESegment* angle_constraint_engine::FindSegmentDirection(const gobject* p, const gobject* q) const {
    for (gobject* o : Objects().live()) {
        if (o->type_code() == aetype::kSegment) {
            auto* segment = static_cast<AESegment*>(o);
            if (segment->JoinsPoints(p, q)) return segment;
        }
    }
    return nullptr;
}

// Reusing the vertex makes relations on the same pair of points meet in one direction. The pair is
// unordered, so the vertex found may run from q to p.
AESegment* angle_constraint_engine::SegmentDirection(gobject* p, gobject* q) {
    if (AESegment* found = FindSegmentDirection(p, q)) return found;
    auto* made = new AESegment(context_, p, q);
    InsertObject(made);
    return made;
}

// The relation goes in before its edges, and the edges run from it to the members, as
// WrittenByRelation expects.
void angle_constraint_engine::InsertRelation(AEVertex* relation, AEVertex* const (&members)[3]) {
    InsertObject(relation);
    for (AEVertex* member : members) {
        auto* dependency = new gdependency(relation, member);
        dependency->set_weight(1);
        InsertObject(dependency);
    }
}

void angle_constraint_engine::AddIsosceles(AESegment* side1, AESegment* side2, AESegment* base) {
    auto* relation = new AEIsosceles(context_, side1, side2, base);
    // The order matches the relation's members_: the sides at 0 and 1, the base at 2.
    AEVertex* const members[3] = {side1, side2, base};
    InsertRelation(relation, members);
}

void angle_constraint_engine::AddBisector(AEVertex* line1, AEVertex* line2, AEVertex* bisector) {
    auto* relation = new AEBisector(context_, line1, line2, bisector);
    AEVertex* const members[3] = {line1, line2, bisector};
    InsertRelation(relation, members);
}

void angle_constraint_engine::AddSameDirection(AEVertex* first, AEVertex* second, int32_t kind) {
    InsertObject(new AESameDirection(first, second, kind));
}

// Without orientation the edge means first = second + value, with it second = first + value. The
// bits are set before the edge enters the graph.
void angle_constraint_engine::AddAngle(AEVertex* first, AEVertex* second, const SymScalar& value,
                                       bool halfTurn, bool orientation) {
    auto* angle = new SymAngle(first, second, SymAngleValue(value, 0));
    uint8_t bits = 0;
    if (halfTurn) bits |= kAngleSupplement;
    if (orientation) bits |= kAngleKeepSign;
    angle->set_orientation_bits(bits);
    InsertObject(angle);
}

// Peels isosceles relations one at a time until the queue yields a vertex, and returns null when
// no candidate is left. Relations with a measured side are spared, since the requested angle may
// depend on them.
gobject* angle_constraint_engine::FallbackHook() {
    for (;;) {
        AEIsosceles* candidate = nullptr;
        int32_t smallest = 0;
        for (gobject* o : Objects().live()) {
            if (o->type_code() != aetype::kIsosceles || IsPlannedVertex(o)) continue;
            auto* relation = static_cast<AEIsosceles*>(o);
            bool touchesMeasured = false;
            int32_t m = 0;
            for (int i = 0; i < 3; ++i) {
                touchesMeasured = touchesMeasured || relation->side(i)->measured();
                const int32_t weight = relation->side(i)->constraint_count();
                // The rank of a relation is the lowest constraint count among its sides: 2, 1 and
                // 3 give 1. The lowest rank wins, and on a tie the relation met first.
                if (i == 0 || weight < m) m = weight;
            }
            if (touchesMeasured) continue;
            if (candidate == nullptr || m < smallest) {
                candidate = relation;
                smallest = m;
            }
        }
        if (candidate == nullptr) return nullptr;
        PeelVertex(candidate, false);
        if (gobject* next = PopQueue()) return next;
    }
}

// Returns false if a line is not in the graph, the solve fails or the difference depends on a free
// direction. In the last case out has already been overwritten, so callers must go by the return
// value.
bool angle_constraint_engine::AngleBetweenLines(gobject* first, gobject* second, SymScalar& out) {
    AELine* l1 = FindLineDirection(first);
    AELine* l2 = FindLineDirection(second);
    if (l1 == nullptr || l2 == nullptr) return false;
    l1->set_measured(true);
    l2->set_measured(true);
    // Carries the mark from the two lines to directions tied to them, where FallbackHook looks for
    // it. It is one pass in object order, so a mark set here counts for edges visited later. It
    // has to come before Solve.
    for (gobject* o : Objects().live()) {
        if (o->type_code() != aetype::kSameDirection) continue;
        auto* e = static_cast<AESameDirection*>(o);
        auto* a = static_cast<AEVertex*>(e->first());
        auto* b = static_cast<AEVertex*>(e->second());
        if (a->measured()) {
            b->set_measured(true);
        } else if (b->measured()) {
            a->set_measured(true);
        }
    }
    if (Solve() != kGraphSolved) return false;
    // Measured from the first line to the second, so swapping the arguments changes the sign. The
    // normals differ by the same angle as the lines.
    out = l2->DirectionDifference(*l1);
    out = Canonicalized(out);
    out = out.MutableNode().Simplify();
    try {
        // Expand works on a copy and out is assigned after it returns, so an exception leaves the
        // simplified value in place.
        SymScalar expanded = out;
        out = expanded.Expand();
    } catch (const AlgebraException&) {
        // Beyond the expansion limit: the simplified value stands.
    }
    // A free theta must cancel: directions theta0 and theta0 + pi/3 give pi/3, which is accepted.
    // If one remains, the angle is not determined by the relations.
    for (const SymScalar& theta : context_.freeDirections) {
        if (out.Contains(theta, false)) return false;
    }
    return true;
}

}  // namespace qb
