/*
 * Turns a symbolic vertex's construction choice into the step object that will carry it out. A
 * single switch on the choice's kind passes the output and up to three inputs to the matching
 * constructor, and the caller owns the result. The inputs' meaning depends on the kind, so whoever
 * fills in the choice and the constructor called here must agree on their order. Nothing is
 * evaluated at this stage.
 */
#include "engine/construct/sym_step_factory.h"

#include "engine/construct/animation_steps.h"
#include "engine/construct/curve_approximation_steps.h"
#include "engine/construct/definition_step.h"
#include "engine/construct/ellipse_tangent_constructions.h"
#include "engine/construct/regular_polygon_steps.h"
#include "engine/construct/sym_circle_constructions.h"
#include "engine/construct/sym_conic_constructions.h"
#include "engine/construct/sym_construct_cddd.h"
#include "engine/construct/sym_line_constructions.h"
#include "engine/construct/sym_point_construction_steps.h"
#include "engine/construct/sym_transform_construction_steps.h"
#include "engine/construct/sym_vector_difference_step.h"
#include "engine/graph/symbolic/sym_construction_choice.h"

namespace qb {

// Inputs are handed on without a check for null or for their type, so the choice must already hold
// what its kind needs. The solver is passed to nearly all steps and is not owned here.
std::unique_ptr<construction> MakeSymbolicCircleOrLineStep(const sym_step_choice& choice,
                                                           SymGeometricSolver* solver) {
    gobject* out = choice.output;
    gobject* a = choice.inputs[0];
    gobject* b = choice.inputs[1];
    // All three slots are read whatever the kind, but a kind with fewer inputs ignores the rest.
    gobject* c = choice.inputs[2];
    switch (choice.kind) {
        // The enumerators carry the same names as the step classes, so the sym_step_kind qualifier
        // is what tells the two apart.
        case sym_step_kind::SymConstructLD:
            return std::make_unique<SymConstructLD>(solver, out, a);
        case sym_step_kind::SymConstructLParallelD:
            return std::make_unique<SymConstructLParallelD>(solver, out, a);
        case sym_step_kind::SymConstructLDD:
            return std::make_unique<SymConstructLDD>(solver, out, a, b);
        case sym_step_kind::SymConstructLA:
            return std::make_unique<SymConstructLA>(solver, out, a);
        case sym_step_kind::SymConstructLAD:
            // The angle edge comes first and the distance edge second. Both are plain gobject
            // pointers, so the compiler would not notice a swap.
            return std::make_unique<SymConstructLAD>(solver, out, a, b);
        case sym_step_kind::SymConstructLDirD:
            // Same order as above, with the direction edge in place of the angle edge.
            return std::make_unique<SymConstructLDirD>(solver, out, a, b);
        case sym_step_kind::SymConstructLDir:
            return std::make_unique<SymConstructLDir>(solver, out, a);
        case sym_step_kind::SymConstructCD:
            return std::make_unique<SymConstructCD>(solver, out, a);
        case sym_step_kind::SymConstructCDD:
            return std::make_unique<SymConstructCDD>(solver, out, a, b, c);
        case sym_step_kind::SymConstructCDDFreeRadius:
            // This kind takes two inputs where SymConstructCDD takes three, so the third slot is
            // not passed on.
            return std::make_unique<SymConstructCDDFreeRadius>(solver, out, a, b);
        case sym_step_kind::SymConstructCDRadius:
            return std::make_unique<SymConstructCDRadius>(solver, out, a, b);
        case sym_step_kind::SymConstructCDDRadius:
            return std::make_unique<SymConstructCDDRadius>(solver, out, a, b, c);
        case sym_step_kind::SymConstructCConcentricD:
            return std::make_unique<SymConstructCConcentricD>(solver, out, a, b);
        case sym_step_kind::SymConstructCConcentricRadius:
            return std::make_unique<SymConstructCConcentricRadius>(solver, out, a, b);
        case sym_step_kind::SymConstructCDDD:
            return std::make_unique<SymConstructCDDD>(solver, out, a, b, c);
        case sym_step_kind::SymConstructCConcentric:
            return std::make_unique<SymConstructCConcentric>(solver, out, a);
        case sym_step_kind::SymConstructCRadius:
            return std::make_unique<SymConstructCRadius>(solver, out, a);
        case sym_step_kind::SymConstructPOnCurve:
            return std::make_unique<SymConstructPOnCurve>(solver, out, a);
        // A value given directly by a definition edge.
        case sym_step_kind::construct_ob_definition:
            // This constructor differs from its neighbours: it takes the edge before the output
            // and needs no solver. The static cast is unchecked, so the first input must really be
            // an edge.
            return std::make_unique<construct_ob_definition>(static_cast<edge*>(a), out);
        // The point of a curve approximation.
        case sym_step_kind::SymConstructCCurveApproximationPoint:
            // The constructor wants an edge, not a gobject, so here too the choice must have put
            // an edge in the first slot.
            return std::make_unique<SymConstructCCurveApproximationPoint>(solver, out,
                                                                          static_cast<edge*>(a));
        // The steps that read the exact coordinate and equation edges.
        case sym_step_kind::SymConstructLEquation:
            return std::make_unique<SymConstructLEquation>(solver, out, a);
        case sym_step_kind::SymConstructCCoordinates:
            return std::make_unique<SymConstructCCoordinates>(solver, out, a);
        case sym_step_kind::SymConstructCEquation:
            return std::make_unique<SymConstructCEquation>(solver, out, a);
        case sym_step_kind::SymConstructPVectorDifference:
            return std::make_unique<SymConstructPVectorDifference>(solver, out, a);
        // Objects touching a conic.
        case sym_step_kind::SymConstructCTouchesEllipse:
            return std::make_unique<SymConstructCTouchesEllipse>(solver, out, a);
        case sym_step_kind::SymConstructCTouchesEllipseOnLine:
            return std::make_unique<SymConstructCTouchesEllipseOnLine>(solver, out, a, b);
        case sym_step_kind::SymConstructLTangentEllipse:
            return std::make_unique<SymConstructLTangentEllipse>(solver, out, a);
        case sym_step_kind::SymConstructLTangentEllipseTP:
            return std::make_unique<SymConstructLTangentEllipseTP>(solver, out, a, b);
        case sym_step_kind::SymConstructLTangentEllipseAngle:
            return std::make_unique<SymConstructLTangentEllipseAngle>(solver, out, a, b);
        case sym_step_kind::SymConstructLTangentEllipseDirection:
            return std::make_unique<SymConstructLTangentEllipseDirection>(solver, out, a, b);
        // Animated points and images of points and lines.
        case sym_step_kind::SymConstructPAnimation:
            return std::make_unique<SymConstructPAnimation>(solver, out, a);
        case sym_step_kind::SymConstructTransformationImage:
            // The helper picks the step itself, and whatever it returns is passed on as it is.
            return MakeSymTransformationImage(solver, out, a);
        // The centre or an axis end of a conic's exact value; the variant is the step's
        // is-centre byte.
        case sym_step_kind::SymConstructCEllipseSpecialPoint:
            // The byte is reduced to a bool: any nonzero variant asks for the centre and 0 for an
            // axis end.
            return std::make_unique<SymConstructCEllipseSpecialPoint>(solver, out, a,
                                                                      choice.variant != 0);
        // A focus read from its conic (a conic fixed by its equation, say).
        case sym_step_kind::SymConstructCConicFocus:
            return std::make_unique<SymConstructCConicFocus>(solver, out, a);
        // A vertex point of an n-gon, read from its n-gon through the point edge.
        case sym_step_kind::SymConstructCNgonSpecialPoint:
            // The variant is reduced to a bool here as well, but it answers a different question
            // than for the conic point, so its value can only be read together with the kind.
            return std::make_unique<SymConstructCNgonSpecialPoint>(
                solver, out, static_cast<edge*>(a), choice.variant != 0);
        // Because of this default, a compiler's usual warning about unhandled enumerators stays
        // silent. A kind added without a case here ends up as null, so callers have to be ready
        // for that result.
        default:
            return nullptr;
    }
}

}  // namespace qb
