/*
 * Gives the midpoint, perpendicular bisector, angle bisector and curve tangent relations their
 * symbolic form by joining each numeric relation with a solver. Planning stays with the numeric
 * base: ChooseRelationStep takes the step already chosen there and builds its symbolic
 * counterpart. Both bisectors make their own line when they are linked without one, so the base
 * class links a complete relation. Copies share the solver of the vertex they come from.
 */
#include "engine/graph/symbolic/sym_relation_vertices.h"

#include <cstring>

#include "engine/construct/construction.h"
#include "engine/construct/sym_point_construction_steps.h"
#include "engine/expr/algebra_exception.h"
#include "engine/geometry/sym_line.h"
#include "engine/graph/graph_engine_services.h"
#include "engine/graph/symbolic/sym_vertices.h"
#include "engine/numeric/line_constructions.h"

namespace qb {
namespace {

// Refuses unless a step exists; with create, builds the symbolic step of the chosen one.
// A chosen step without a symbolic form would be a planner fault: it is named in the error.
bool ChooseRelationStep(SymGeometricSolver* solver, const grelation& relation,
                        std::unique_ptr<construction>& out, bool create) {
    const relation_step& step = relation.chosen_step();
    if (!step.exists()) return false;
    // With create false the answer rests on the plan alone; whether the step has a symbolic form
    // shows only when it is built.
    if (!create) return true;
    std::unique_ptr<construction> built = MakeSymRelationStep(solver, relation, step);
    if (!built) throw NotImplementedError(SymbolicRelationStepName(step.name));
    // The result is handed over only after the check, so a refusal or an exception leaves out as
    // the caller passed it.
    out = std::move(built);
    return true;
}

// The exact line holding the numeric line's three numbers.
SymLine ExactNumbers(const s_line& line) {
    // The coefficients become plain numbers and keep no link to the objects they were computed
    // from.
    return SymLine(SymScalar(line.n.x), SymScalar(line.n.y), SymScalar(line.c), false);
}

}  // namespace

const char* SymbolicRelationStepName(const char* numericStep) {
    struct Pair {
        const char* numeric;
        const char* symbolic;
    };
    static constexpr Pair kNames[] = {
        {"construct_mid_point", "SymConstructMidpoint"},
        {"construct_perpendicular_bisector", "SymConstructPerpendicularBisector"},
        {"construct_reflection", "SymConstructReflection"},
        {"construct_angle_bisector_mid_line", "SymConstructAngleBisectorMidLine"},
        {"construct_curve_tangent", "SymConstructCurveTangent"},
    };
    for (const Pair& pair : kNames) {
        // The names are compared as text, since equal names need not share an address. For
        // example, construct_mid_point gives SymConstructMidpoint.
        if (numericStep && std::strcmp(pair.numeric, numericStep) == 0) return pair.symbolic;
    }
    // A name outside the table comes back unchanged, so an error message still tells which step
    // was meant. In that case the result is the caller's own pointer and lives no longer than the
    // argument does.
    return numericStep ? numericStep : "none";
}

// --- SymGMidpoint -----------------------------------------------------------------------

SymGMidpoint::SymGMidpoint(SymGeometricSolver* solver, gobject* first, gobject* second,
                           gobject* midpoint)
    : gmidpoint(first, second, midpoint), SymGeomObj(solver) {}

bool SymGMidpoint::choose_construction(std::unique_ptr<construction>& out, bool create) {
    return ChooseRelationStep(solver(), *this, out, create);
}

void SymGMidpoint::accept(gobjectVisitor& visitor) {
    AcceptSymVertex(*this, visitor, &SymVertexVisitor::visit_midpoint);
}

HBGObject SymGMidpoint::make_copy(gobject* first, gobject* second, gobject* derived) const {
    // The copy joins the objects passed in, not those of this vertex; only the solver is carried
    // over.
    return HBGObject(new SymGMidpoint(solver(), first, second, derived));
}

// --- SymGPerpendicularBisector ----------------------------------------------------------

SymGPerpendicularBisector::SymGPerpendicularBisector(SymGeometricSolver* solver, gobject* first,
                                                     gobject* second, gobject* bisector)
    : gperpendicular_bisector(first, second, bisector), SymGeomObj(solver) {}

bool SymGPerpendicularBisector::choose_construction(std::unique_ptr<construction>& out,
                                                    bool create) {
    return ChooseRelationStep(solver(), *this, out, create);
}

void SymGPerpendicularBisector::link(GraphEngineServices& engine) {
    // A line that was given is kept; one is made only when the relation has none.
    if (!derived_object()) {
        // Two coinciding points have no definite bisector, so the line x = 0 is passed along as
        // the fallback. For distinct points such as (0, 0) and (4, 0) the bisector is x = 2.
        const s_line fallback(s_vector(HBReal(1.0), HBReal(0.0)), HBReal(0.0));
        const s_line numeric = PerpendicularBisector(first_object()->as_point(),
                                                     second_object()->as_point(), fallback);
        auto* line = new SymGLine(solver(), ExactNumbers(numeric));
        // The new line becomes the derived object and joins the engine before the base class
        // links, because that call should find the relation with all its objects in place.
        set_derived(line);
        engine.AddObject(line);
    }
    grelation::link(engine);
}

void SymGPerpendicularBisector::accept(gobjectVisitor& visitor) {
    AcceptSymVertex(*this, visitor, &SymVertexVisitor::visit_perpendicular_bisector);
}

HBGObject SymGPerpendicularBisector::make_copy(gobject* first, gobject* second,
                                               gobject* derived) const {
    return HBGObject(new SymGPerpendicularBisector(solver(), first, second, derived));
}

// --- SymGAngleBisector ------------------------------------------------------------------

SymGAngleBisector::SymGAngleBisector(SymGeometricSolver* solver, gobject* first, gobject* second,
                                     int32_t selector1, int32_t selector2, gobject* bisector)
    : gangle_bisector(first, second, selector1, selector2, bisector), SymGeomObj(solver) {}

bool SymGAngleBisector::choose_construction(std::unique_ptr<construction>& out, bool create) {
    return ChooseRelationStep(solver(), *this, out, create);
}

void SymGAngleBisector::link(GraphEngineServices& engine) {
    if (!derived_object()) {
        // Two crossing lines have two bisectors, so each line goes in together with its own
        // selector. Unlike the perpendicular bisector, this call takes no fallback line.
        const s_line numeric = AngleBisector(first_object()->as_line(), selector1(),
                                             second_object()->as_line(), selector2());
        auto* line = new SymGLine(solver(), ExactNumbers(numeric));
        // As with the perpendicular bisector, the line has to be in place before the base class
        // links the relation.
        set_derived(line);
        engine.AddObject(line);
    }
    grelation::link(engine);
}

void SymGAngleBisector::accept(gobjectVisitor& visitor) {
    AcceptSymVertex(*this, visitor, &SymVertexVisitor::visit_angle_bisector);
}

HBGObject SymGAngleBisector::make_copy(gobject* first, gobject* second, gobject* derived) const {
    return HBGObject(
        new SymGAngleBisector(solver(), first, second, selector1(), selector2(), derived));
}

// --- SymGCurveTangent -------------------------------------------------------------------

SymGCurveTangent::SymGCurveTangent(SymGeometricSolver* solver, gobject* curve, gobject* point,
                                   gobject* tangent)
    : gcurve_tangent(curve, point, tangent), SymGeomObj(solver) {}

bool SymGCurveTangent::choose_construction(std::unique_ptr<construction>& out, bool create) {
    return ChooseRelationStep(solver(), *this, out, create);
}

void SymGCurveTangent::accept(gobjectVisitor& visitor) {
    AcceptSymVertex(*this, visitor, &SymVertexVisitor::visit_curve_tangent);
}

HBGObject SymGCurveTangent::make_copy(gobject* first, gobject* second, gobject* derived) const {
    // The general names follow the constructor's order: first is the curve, second the point on it
    // and derived the tangent line. Swapping the first two would still compile, since all are
    // plain gobject pointers.
    return HBGObject(new SymGCurveTangent(solver(), first, second, derived));
}

}  // namespace qb
