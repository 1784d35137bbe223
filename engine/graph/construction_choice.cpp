/*
 * Decides how a vertex of the graph gets constructed, judging by its constraint count and the
 * categories of its first open edges. ChooseLineFamilyStep and ChooseCircleFamilyStep only read
 * the graph and return a small step_choice: a kind, the object to build and up to three inputs. An
 * empty choice means that no step fits the present edges. ChooseStep then turns a choice into an
 * owned construction, or merely reports that there is one. The order of the tests matters
 * throughout, because an earlier match hides the later ones.
 */
#include "engine/graph/construction_choice.h"

#include "engine/construct/circle_line_step_factory.h"
#include "engine/construct/construction.h"
#include "engine/construct/curve_approximation_steps.h"
#include "engine/construct/point_construction_steps.h"
#include "engine/construct/regular_polygon_steps.h"
#include "engine/expr/algebra_exception.h"
#include "engine/graph/gob_list.h"
#include "engine/graph/gobject.h"
#include "engine/graph/graph_queries.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/open_edges.h"

namespace qb {
namespace {

bool pinned_or_fixed(const gobject& object) { return object.has_pin(gpin::kFixed | gpin::kPinned); }

// Inputs left out stay null, so a step with one edge carries it in inputs[0] and nulls after it.
// The inputs are plain gobject pointers: whoever reads them must know from the kind whether an
// edge or an end object was stored.
step_choice make(step_kind kind, gobject* output, gobject* a = nullptr, gobject* b = nullptr,
                 gobject* c = nullptr) {
    return step_choice{kind, output, {a, b, c}};
}

step_choice free_step(gobject& object) { return make(step_kind::null_construction, &object); }

}  // namespace

// The switch has no default, which lets a compiler warn when a new kind is not named here; a value
// outside the enumeration falls through to "unknown". ChooseStep uses these names as the text of
// its exception.
const char* step_name(step_kind kind) {
    switch (kind) {
        case step_kind::none:
            return "none";
        case step_kind::null_construction:
            return "null_construction";
        case step_kind::construct_l_d:
            return "construct_l_d";
        case step_kind::construct_l_a:
            return "construct_l_a";
        case step_kind::construct_l_dir:
            return "construct_l_dir";
        case step_kind::construct_l_parallel_d:
            return "construct_l_parallel_d";
        case step_kind::construct_l_d_d:
            return "construct_l_d_d";
        case step_kind::construct_l_a_d:
            return "construct_l_a_d";
        case step_kind::construct_l_dir_d:
            return "construct_l_dir_d";
        case step_kind::construct_l_equation:
            return "construct_l_equation";
        case step_kind::construct_c_d:
            return "construct_c_d";
        case step_kind::construct_c_radius:
            return "construct_c_radius";
        case step_kind::construct_p_on_curve:
            return "construct_p_on_curve";
        case step_kind::construct_p_animation:
            return "construct_p_animation";
        case step_kind::construct_c_curve_approximation_point:
            return "construct_c_curve_approximation_point";
        case step_kind::construct_c_concentric:
            return "construct_c_concentric";
        case step_kind::construct_c_d_d:
            return "construct_c_d_d";
        case step_kind::construct_c_d_d_free_radius:
            return "construct_c_d_d_free_radius";
        case step_kind::construct_c_d_radius:
            return "construct_c_d_radius";
        case step_kind::construct_p_central_transform:
            return "construct_p_central_transform";
        case step_kind::construct_p_vector_difference:
            return "construct_p_vector_difference";
        case step_kind::construct_c_ngon_special_point:
            return "construct_c_ngon_special_point";
        case step_kind::construct_c_coordinates:
            return "construct_c_coordinates";
        case step_kind::construct_c_concentric_d:
            return "construct_c_concentric_d";
        case step_kind::construct_c_concentric_radius:
            return "construct_c_concentric_radius";
        case step_kind::construct_c_d_d_d:
            return "construct_c_d_d_d";
        case step_kind::construct_c_d_d_radius:
            return "construct_c_d_d_radius";
        case step_kind::construct_c_equation:
            return "construct_c_equation";
        case step_kind::construct_transformation_image:
            return "construct_transformation_image";
    }
    return "unknown";
}

// The count and the number of open edges are separate things: a single edge of weight 2 can stand
// alone at count 2, so e2 is tested for null before the one-edge cases. Pairs are matched in one
// order only, with the distance category first; an angle edge listed before a distance edge gets
// no step here.
step_choice ChooseLineFamilyStep(vertex& line) {
    using namespace gcategory;
    const open_edges open(line);
    edge* e1 = open.e[0];
    edge* e2 = open.e[1];
    const int32_t c1 = open.category(0);
    const int32_t c2 = open.category(1);
    switch (line.constraint_count()) {
        case 0:
            return free_step(line);
        case 1:
            if (c1 == kIncidenceTangencyDistance) return make(step_kind::construct_l_d, &line, e1);
            if (c1 == kAngle) return make(step_kind::construct_l_a, &line, e1);
            if (c1 == kDirection) return make(step_kind::construct_l_dir, &line, e1);
            return {};
        case 2:
            // Pins are consulted at count 2 only, and ahead of the edges: a pinned or fixed line
            // with two constraints is free whatever those constraints are.
            if (pinned_or_fixed(line)) return free_step(line);
            // Has to precede the pair tests below, which look at categories and not at weight. A
            // lone distance edge of weight 2 would otherwise enter the next branch, find no
            // partner and end without a step.
            if (c1 == kIncidenceTangencyDistance && e1->weight() == 2) {
                return make(step_kind::construct_l_parallel_d, &line, e1);
            }
            if (c1 == kIncidenceTangencyDistance) {
                if (c2 == kIncidenceTangencyDistance) {
                    return make(step_kind::construct_l_d_d, &line, e1, e2);
                }
                // The inputs are swapped against the open order: the angle or direction edge goes
                // first and the distance edge second, as the step's name lists them.
                if (c2 == kAngle) return make(step_kind::construct_l_a_d, &line, e2, e1);
                if (c2 == kDirection) return make(step_kind::construct_l_dir_d, &line, e2, e1);
                return {};
            }
            if (e2) return {};
            // A dependency edge holds the dependent first and its source second. The line is free
            // only as the source; as the dependent it gets no step.
            if (c1 == kDependency && e1->second() == &line) return free_step(line);
            if (c1 == kImage) return make(step_kind::construct_transformation_image, &line, e1);
            if (c1 == kEquation) return make(step_kind::construct_l_equation, &line, e1);
            return {};
        default:
            return {};
    }
}

namespace {

step_choice CircleFamilyCountOne(vertex& object, const open_edges& open) {
    using namespace gcategory;
    edge* e1 = open.e[0];
    switch (open.category(0)) {
        case kIncidenceTangencyDistance:
            return make(step_kind::construct_c_d, &object, e1);
        case kRadius:
            return make(step_kind::construct_c_radius, &object, e1);
        case kOnCurve:
            return make(step_kind::construct_p_on_curve, &object, e1);
        case kAnimation:
            // The animation step is offered to points alone; another object with this single edge
            // gets no step.
            if (object.type_code() == gtype::kPoint) {
                return make(step_kind::construct_p_animation, &object, e1);
            }
            return {};
        case kCurveApproximationPoint:
            return make(step_kind::construct_c_curve_approximation_point, &object, e1);
        default:
            return {};
    }
}

step_choice CircleFamilyCountTwo(vertex& object, const open_edges& open) {
    using namespace gcategory;
    if (pinned_or_fixed(object)) return free_step(object);
    edge* e1 = open.e[0];
    edge* e2 = open.e[1];
    const int32_t c1 = open.category(0);
    const int32_t c2 = open.category(1);
    const bool isPoint = object.type_code() == gtype::kPoint;
    // A concentric edge has weight 2, so it fills the count by itself; with a second open edge
    // this case does not apply.
    if (c1 == kConcentric && !e2) return make(step_kind::construct_c_concentric, &object, e1);
    // Two distances that are not independent match nothing further down either, and since e2 is
    // set they end at the null test below without a step.
    if (c1 == kIncidenceTangencyDistance && c2 == kIncidenceTangencyDistance &&
        DistancesIndependent(object, *e1, *e2)) {
        // With the radius fixed the third open edge is handed on as well, without a test of its
        // category; otherwise the radius is left free and only the two distances are passed.
        if (object.has_flag2(gflag2::kRadiusFixed)) {
            return make(step_kind::construct_c_d_d, &object, e1, e2, open.e[2]);
        }
        return make(step_kind::construct_c_d_d_free_radius, &object, e1, e2);
    }
    if (c1 == kIncidenceTangencyDistance && c2 == kRadius) {
        return make(step_kind::construct_c_d_radius, &object, e1, e2);
    }
    // The animation edge, not the on-curve edge before it, becomes the input, so inputs[0] means
    // the same as in the count 1 case.
    if (c1 == kOnCurve && c2 == kAnimation && isPoint) {
        return make(step_kind::construct_p_animation, &object, e2);
    }
    if (c1 == kOnCurve && c2 == kCurveApproximationPoint) {
        return make(step_kind::construct_c_curve_approximation_point, &object, e2);
    }
    if (e2) return {};
    switch (c1) {
        case kDependency:
            return e1->second() == &object ? free_step(object) : step_choice{};
        case kImage:
            return make(step_kind::construct_transformation_image, &object, e1);
        case kTransformDefinition:
            // The output is the edge's first end, which need not be the object asked about, and
            // the input is the second end itself rather than the edge.
            return make(step_kind::construct_p_central_transform, e1->first(), e1->second());
        case kVectorDifference:
            return make(step_kind::construct_p_vector_difference, &object, e1);
        case kNgonCenter:
            // The n-gon takes its centre from this point, so the point has nothing to be computed
            // from and is placed freely.
            return free_step(object);
        case kNgonPoint:
            return make(step_kind::construct_c_ngon_special_point, &object, e1);
        case kCoordinates:
            return make(step_kind::construct_c_coordinates, &object, e1);
        default:
            return {};
    }
}

step_choice CircleFamilyCountThree(vertex& object, const open_edges& open) {
    using namespace gcategory;
    // The opposite of count 2: here a pinned or fixed object gets no step instead of a free one,
    // and neither does one whose radius is fixed.
    if (pinned_or_fixed(object) || object.has_flag2(gflag2::kRadiusFixed)) return {};
    edge* e1 = open.e[0];
    edge* e2 = open.e[1];
    edge* e3 = open.e[2];
    const int32_t c1 = open.category(0);
    const int32_t c2 = open.category(1);
    const int32_t c3 = open.category(2);
    // The distance must lead to another object than the one sharing the centre. If both edges
    // reach the same object, no later test matches and the result is empty.
    if (c1 == kConcentric && c2 == kIncidenceTangencyDistance &&
        e2->other_end(&object) != e1->other_end(&object)) {
        return make(step_kind::construct_c_concentric_d, &object, e1, e2);
    }
    if (c1 == kConcentric && c2 == kRadius) {
        return make(step_kind::construct_c_concentric_radius, &object, e1, e2);
    }
    if (c1 == kIncidenceTangencyDistance && c2 == kIncidenceTangencyDistance) {
        if (c3 == kIncidenceTangencyDistance) {
            return make(step_kind::construct_c_d_d_d, &object, e1, e2, e3);
        }
        if (c3 == kRadius) return make(step_kind::construct_c_d_d_radius, &object, e1, e2, e3);
    }
    // A lone equation edge is matched at count 3 here, while for a line it is matched at count 2.
    if (c1 == kEquation && !e2) return make(step_kind::construct_c_equation, &object, e1);
    return {};
}

}  // namespace

step_choice ChooseCircleFamilyStep(vertex& object) {
    const open_edges open(object);
    switch (object.constraint_count()) {
        case 0:
            return free_step(object);
        case 1:
            return CircleFamilyCountOne(object, open);
        case 2:
            return CircleFamilyCountTwo(object, open);
        case 3:
            return CircleFamilyCountThree(object, open);
        default:
            return {};
    }
}

// With create false this is a pure query: it replies true for any existing choice and leaves out
// untouched, even for a kind that would throw when created. With create true it either fills out
// and returns true or throws; an empty choice returns false in both modes.
bool ChooseStep(const step_choice& choice, std::unique_ptr<construction>& out, bool create) {
    if (!choice.exists()) return false;
    if (!create) return true;
    if (choice.kind == step_kind::null_construction) {
        out = std::make_unique<null_construction>(choice.output);
        return true;
    }
    // Each factory replies null for a kind it does not build, which passes the choice on to the
    // next one.
    if (auto step = MakeCircleOrLineStep(choice)) {
        out = std::move(step);
        return true;
    }
    if (auto step = MakePointStep(choice)) {
        out = std::move(step);
        return true;
    }
    // The point of a curve approximation.
    if (choice.kind == step_kind::construct_c_curve_approximation_point) {
        // The cast is unchecked. It holds because both places that choose this kind put an edge in
        // inputs[0]; a new one must do the same.
        out = std::make_unique<construct_c_curve_approximation_point>(
            choice.output, static_cast<edge*>(choice.inputs[0]));
        return true;
    }
    // A vertex point of an n-gon, read from its n-gon through the point edge.
    if (choice.kind == step_kind::construct_c_ngon_special_point) {
        out = std::make_unique<construct_c_ngon_special_point>(
            choice.output, static_cast<edge*>(choice.inputs[0]), false);
        return true;
    }
    throw NotImplementedError(step_name(choice.kind));
}

}  // namespace qb
