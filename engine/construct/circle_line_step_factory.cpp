/*
 * Turns a finished choice of construction step into the object that will compute a line or a
 * circle. The kind alone selects the class, and the chosen inputs go to its constructor by
 * position.
 */
#include "engine/construct/circle_line_step_factory.h"

#include "engine/construct/circle_construction_steps.h"
#include "engine/construct/line_construction_steps.h"
#include "engine/graph/construction_choice.h"

namespace qb {

// The caller owns the result. Building can already read the figure: construct_c_d_d derives its
// references, branch and side signs in its constructor.
std::unique_ptr<construction> MakeCircleOrLineStep(const step_choice& choice) {
    gobject* out = choice.output;
    // All three slots are read whatever the kind, but a case passes on only what its constructor
    // takes: construct_l_d uses slot 0 and ignores 1 and 2.
    gobject* a = choice.inputs[0];
    gobject* b = choice.inputs[1];
    gobject* c = choice.inputs[2];
    switch (choice.kind) {
        case step_kind::construct_l_d:
            return std::make_unique<construct_l_d>(out, a);
        case step_kind::construct_l_a:
            return std::make_unique<construct_l_a>(out, a);
        case step_kind::construct_l_dir:
            return std::make_unique<construct_l_dir>(out, a);
        case step_kind::construct_l_parallel_d:
            return std::make_unique<construct_l_parallel_d>(out, a);
        case step_kind::construct_l_d_d:
            return std::make_unique<construct_l_d_d>(out, a, b);
        case step_kind::construct_l_a_d:
            return std::make_unique<construct_l_a_d>(out, a, b);
        case step_kind::construct_l_dir_d:
            return std::make_unique<construct_l_dir_d>(out, a, b);
        case step_kind::construct_l_equation:
            return std::make_unique<construct_l_equation>(out, a);
        case step_kind::construct_c_d:
            return std::make_unique<construct_c_d>(out, a);
        case step_kind::construct_c_radius:
            return std::make_unique<construct_c_radius>(out, a);
        case step_kind::construct_c_concentric:
            return std::make_unique<construct_c_concentric>(out, a);
        // Here the third input is the auxiliary edge, not a condition to satisfy, and it may be
        // null.
        case step_kind::construct_c_d_d:
            return std::make_unique<construct_c_d_d>(out, a, b, c);
        case step_kind::construct_c_d_d_free_radius:
            return std::make_unique<construct_c_d_d_free_radius>(out, a, b);
        case step_kind::construct_c_d_radius:
            return std::make_unique<construct_c_d_radius>(out, a, b);
        case step_kind::construct_c_coordinates:
            return std::make_unique<construct_c_coordinates>(out, a);
        // The concentric edge must be in slot 0 and the distance edge in slot 1; both are gobject
        // pointers, so the compiler accepts a swap.
        case step_kind::construct_c_concentric_d:
            return std::make_unique<construct_c_concentric_d>(out, a, b);
        case step_kind::construct_c_concentric_radius:
            return std::make_unique<construct_c_concentric_radius>(out, a, b);
        case step_kind::construct_c_d_d_d:
            return std::make_unique<construct_c_d_d_d>(out, a, b, c);
        // The third slot is the radius edge here, but a third distance edge in the case above.
        case step_kind::construct_c_d_d_radius:
            return std::make_unique<construct_c_d_d_radius>(out, a, b, c);
        case step_kind::construct_c_equation:
            return std::make_unique<construct_c_equation>(out, a);
        // A kind without a case yields null, so a newly added one compiles without a case here and
        // shows up only as a null step.
        default:
            return nullptr;
    }
}

}  // namespace qb
