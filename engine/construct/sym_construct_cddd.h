#pragma once

// The symbolic solve of the circle step constrained by three conditions (a distance, an
// incidence or a tangency to each of three other objects). The step's numeric planning
// has fixed, from the drawn figure, the side sign of every condition and the branch
// value; this adapter turns each condition into the distance, side code and line side
// that the circle solvers read, picks the one solver routine for the objects' kinds and
// the edges between them, and returns its circle with the solver's status.
//
// Conventions of the solvers it feeds: a point or circle condition reads
// |X - P| = R + s d (side code s = +1 outside, -1 inside, 0 for the centre at distance d
// from P); a line condition reads n.X + c = k |n| (R + d) (or k |n| d without radius).
// The general three-circle solver counts its side codes the other way round, so they are
// negated here and nowhere else.

#include <array>

#include "engine/construct/circle_construction_steps.h"
#include "engine/construct/construction.h"
#include "engine/expr/sym_scalar.h"
#include "engine/geometry/sym_circle.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/sym_line.h"
#include "engine/numeric/s_point.h"

namespace qb {

class SymBasicGeomObj;

// The step: the numeric three-condition circle, then the same circle exactly (Solve with
// the numeric step's side signs and branch).
class SymConstructCDDD : public construct_c_d_d_d, public SymConstruction {
  public:
    SymConstructCDDD(SymGeometricSolver* solver, gobject* output, gobject* edge1, gobject* edge2,
                     gobject* edge3);
    void evaluate() override;
    void after_evaluate() override { evaluate_symbolic(output_object()); }

    // The kind of the other object: points and circles act alike, lines and segments too.
    enum class ReferenceKind { Point, Circle, Line };
    // The kind of the condition's edge.
    enum class EdgeKind { Distance, Incidence, Tangency };

    // One condition, in the step's order.
    struct Condition {
        ReferenceKind kind = ReferenceKind::Point;
        EdgeKind edge = EdgeKind::Incidence;
        // The reference's symbolic value: a point is a circle of radius 0 at its position.
        SymCircle circle;
        SymLine line;
        // The distance edge's symbolic value (unread for other edges).
        SymScalar value;
        // A circle reference: the condition involves the reference's circumference.
        // A point or line reference: it involves the constructed circle's circumference
        // (false when it holds for the constructed circle's centre).
        bool circumference = true;
        // The side sign the numeric planning stored for the condition (+1 or -1).
        int sideSign = 1;

        // The reference's value read from its graph object.
        static Condition FromObject(const SymBasicGeomObj& object, ReferenceKind kind,
                                    EdgeKind edge);
    };

    // The edges between the references themselves (symmetric; the diagonal is unread).
    struct ReferenceEdges {
        std::array<std::array<bool, 3>, 3> touching{};  // a tangency edge joins i and j
        std::array<std::array<bool, 3>, 3> incident{};  // an incidence edge joins i and j
    };

    // What the solvers receive for one condition.
    struct SolverCondition {
        SymScalar distance;
        int sideCode = 0;
        int lineSide = 1;
    };
    static SolverCondition Translate(const Condition& condition);

    // The circle through the three conditions; status 0 when solved, else 1 and the unit
    // circle (the step then marks its circle as not determined). q is the constructed
    // circle's current numeric centre.
    static SymCircle Solve(SymGeometricSolver& solver, const std::array<Condition, 3>& conditions,
                           const ReferenceEdges& edges, int branch, const s_point& q, int& status);
};

}  // namespace qb
