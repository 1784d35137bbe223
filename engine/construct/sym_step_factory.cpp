#include "engine/construct/sym_step_factory.h"

#include "engine/construct/animation_steps.h"
#include "engine/construct/sym_circle_constructions.h"
#include "engine/construct/sym_construct_cddd.h"
#include "engine/construct/sym_line_constructions.h"
#include "engine/construct/sym_point_construction_steps.h"
#include "engine/construct/sym_transform_construction_steps.h"
#include "engine/graph/sym_construction_choice.h"

namespace qb {

std::unique_ptr<construction> MakeSymbolicCircleOrLineStep(const sym_step_choice& choice,
                                                           SymGeometricSolver* solver) {
    gobject* out = choice.output;
    gobject* a = choice.inputs[0];
    gobject* b = choice.inputs[1];
    gobject* c = choice.inputs[2];
    switch (choice.kind) {
        case sym_step_kind::SymConstructLD:
            return std::make_unique<SymConstructLD>(solver, out, a);
        case sym_step_kind::SymConstructLParallelD:
            return std::make_unique<SymConstructLParallelD>(solver, out, a);
        case sym_step_kind::SymConstructLDD:
            return std::make_unique<SymConstructLDD>(solver, out, a, b);
        case sym_step_kind::SymConstructLA:
            return std::make_unique<SymConstructLA>(solver, out, a);
        case sym_step_kind::SymConstructLAD:
            return std::make_unique<SymConstructLAD>(solver, out, a, b);
        case sym_step_kind::SymConstructLDirD:
            return std::make_unique<SymConstructLDirD>(solver, out, a, b);
        case sym_step_kind::SymConstructLDir:
            return std::make_unique<SymConstructLDir>(solver, out, a);
        case sym_step_kind::SymConstructCD:
            return std::make_unique<SymConstructCD>(solver, out, a);
        case sym_step_kind::SymConstructCDD:
            return std::make_unique<SymConstructCDD>(solver, out, a, b, c);
        case sym_step_kind::SymConstructCDDFreeRadius:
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
        // Animated points and images of points and lines.
        case sym_step_kind::SymConstructPAnimation:
            return std::make_unique<SymConstructPAnimation>(solver, out, a);
        case sym_step_kind::SymConstructTransformationImage:
            return MakeSymTransformationImage(solver, out, a);
        default:
            return nullptr;
    }
}

}  // namespace qb
