#pragma once

// The construction choice of the basic vertices: which step computes a vertex from its
// open (still determining) edges. The line family (lines, segments, vectors) and the
// circle family (points, circles) each have one table; the constraint count selects the
// rows and the open edges, read in ascending planning category, select the step.
//
// The choice is a plain record (the step and its inputs in the step's argument order), so
// that asking whether a step exists (create false) builds nothing. ChooseStep turns the
// record into the step when asked.

#include <array>
#include <cstdint>
#include <memory>

namespace qb {

class construction;
class edge;
class gobject;
class vertex;

enum class step_kind : int32_t {
    none,
    null_construction,
    // Lines.
    construct_l_d,
    construct_l_a,
    construct_l_dir,
    construct_l_parallel_d,
    construct_l_d_d,
    construct_l_a_d,
    construct_l_dir_d,
    construct_l_equation,
    // Points and circles.
    construct_c_d,
    construct_c_radius,
    construct_p_on_curve,
    construct_p_animation,
    construct_c_curve_approximation_point,
    construct_c_concentric,
    construct_c_d_d,
    construct_c_d_d_free_radius,
    construct_c_d_radius,
    construct_p_central_transform,
    construct_p_vector_difference,
    construct_c_ngon_special_point,
    construct_c_coordinates,
    construct_c_concentric_d,
    construct_c_concentric_radius,
    construct_c_d_d_d,
    construct_c_d_d_radius,
    construct_c_equation,
    // Both.
    construct_transformation_image,
};

// The step's name as the code base spells its class.
const char* step_name(step_kind kind);

struct step_choice {
    step_kind kind = step_kind::none;
    // The output vertex; for construct_p_central_transform the transform-definition
    // edge's first vertex.
    gobject* output = nullptr;
    // The step's further inputs in its argument order (absent ones null): edges, and for
    // construct_p_central_transform the edge's second vertex.
    std::array<gobject*, 3> inputs{};

    bool exists() const noexcept { return kind != step_kind::none; }
};

step_choice ChooseLineFamilyStep(vertex& line);
step_choice ChooseCircleFamilyStep(vertex& object);

// false when no step exists. Otherwise true, and with create set out holds the step.
// A choice naming a step that no factory makes throws NotImplementedError with its name,
// so a gap in the tables fails loudly.
bool ChooseStep(const step_choice& choice, std::unique_ptr<construction>& out, bool create);

}  // namespace qb
