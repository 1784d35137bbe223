// The generator commands the program carries out: each builds its generator with the
// command's variant. A command without an entry here has no generator yet; the view keeps
// it disabled and never runs it.

#include <memory>

#include "ui/drawview/command_rules.h"
#include "ui/drawview/generators/annotation_generators.h"
#include "ui/drawview/generators/constraint_generators.h"
#include "ui/drawview/generators/construction_generators.h"
#include "ui/drawview/generators/curve_generators.h"
#include "ui/drawview/generators/measure_generators.h"
#include "ui/modes/transform_modes.h"
#include "ui/drawview/generators/tangency_generators.h"

namespace qb {

namespace {

using GeneratorPtr = std::unique_ptr<ktDrawView::ItemGenerator>;

// Both variants are plain ints because they serve as template arguments below and are then passed
// on to the generator's constructor, where 1 asks for the real result and 0 for the symbolic one.
constexpr int kSymbolicVariant = 0;
constexpr int kRealVariant = 1;

// One row of the command table. The name is turned into a command id by CommandId at each lookup.
// The maker is a plain function pointer without parameters, so a variant has to be fixed in the
// function itself: by a template argument, or by a lambda that captures nothing, since a capturing
// one would not convert.
struct GeneratorCommand {
    const char* name;
    GeneratorPtr (*make)();
};

// For generators built without arguments. Each instantiation is a separate function with the
// signature that a table row expects.
template <class Generator>
GeneratorPtr MakeGenerator() {
    // The pointer converts to one to the base class; the virtual destructor of ItemGenerator lets
    // the caller destroy the generator through it.
    return std::make_unique<Generator>();
}

// Real is a template parameter rather than a function argument so that the maker still takes none.
// The row CALC_ANGLE_REAL, for example, ends in AngleMeasureGenerator(1), and CALC_ANGLE_SYMBOLIC
// in AngleMeasureGenerator(0).
template <class Generator, int Real>
GeneratorPtr MakeMeasureGenerator() {
    return std::make_unique<Generator>(Real);
}

// Builds exactly as MakeGenerator does; the separate name only sets construction rows apart in the
// table.
template <class Generator>
GeneratorPtr MakeConstructionGenerator() {
    return std::make_unique<Generator>();
}

// A generator with a flag of its command (direction or slope; implicit or parametric).
template <class Generator, int Flag, int Real>
GeneratorPtr MakeFlaggedMeasureGenerator() {
    // The order matters and the compiler can't check it, as both are ints. CALC_SLOPE_REAL passes
    // (0, 1); swapped, it would become (1, 0), which is CALC_DIRECTION_SYMBOLIC.
    return std::make_unique<Generator>(Flag, Real);
}

// A generator with one flag of its command (direction or slope; the implicit form).
template <class Generator, int Flag>
GeneratorPtr MakeFlaggedGenerator() {
    // One class serves two commands this way: CONSTRAIN_DIRECTION passes 1 and CONSTRAIN_SLOPE
    // passes 0 to the same DirectionConstraintGenerator.
    return std::make_unique<Generator>(Flag);
}

// Both HasGenerator and MakeGeneratorForCommand read this table, so adding a row makes a command
// available and runnable in one step. The names are plain strings that the compiler does not check
// against the real commands. The order of the rows would matter only if two names gave the same
// id: the first would win.
const GeneratorCommand kGeneratorCommands[] = {
    {"CALC_ANGLE_SYMBOLIC", &MakeMeasureGenerator<ktDrawView::AngleMeasureGenerator, kSymbolicVariant>},
    {"CALC_ANGLE_REAL", &MakeMeasureGenerator<ktDrawView::AngleMeasureGenerator, kRealVariant>},
    {"CALC_AREA_SYMBOLIC", &MakeMeasureGenerator<ktDrawView::AreaMeasureGenerator, kSymbolicVariant>},
    {"CALC_AREA_REAL", &MakeMeasureGenerator<ktDrawView::AreaMeasureGenerator, kRealVariant>},
    {"CALC_CIRCLE_RADIUS_SYMBOLIC", &MakeMeasureGenerator<ktDrawView::CircleRadiusMeasureGenerator, kSymbolicVariant>},
    {"CALC_CIRCLE_RADIUS_REAL", &MakeMeasureGenerator<ktDrawView::CircleRadiusMeasureGenerator, kRealVariant>},
    {"CALC_DISTANCE_SYMBOLIC", &MakeMeasureGenerator<ktDrawView::DistanceMeasureGenerator, kSymbolicVariant>},
    {"CALC_DISTANCE_REAL", &MakeMeasureGenerator<ktDrawView::DistanceMeasureGenerator, kRealVariant>},
    {"CALC_PERIMETER_SYMBOLIC", &MakeMeasureGenerator<ktDrawView::PerimeterMeasureGenerator, kSymbolicVariant>},
    {"CALC_PERIMETER_REAL", &MakeMeasureGenerator<ktDrawView::PerimeterMeasureGenerator, kRealVariant>},
    {"CALC_COORDINATE_SYMBOLIC", &MakeMeasureGenerator<ktDrawView::CoordinateMeasureGenerator, kSymbolicVariant>},
    {"CALC_COORDINATE_REAL", &MakeMeasureGenerator<ktDrawView::CoordinateMeasureGenerator, kRealVariant>},
    {"CALC_DIRECTION_SYMBOLIC", &MakeFlaggedMeasureGenerator<ktDrawView::DirectionMeasureGenerator, 1, kSymbolicVariant>},
    {"CALC_DIRECTION_REAL", &MakeFlaggedMeasureGenerator<ktDrawView::DirectionMeasureGenerator, 1, kRealVariant>},
    {"CALC_SLOPE_SYMBOLIC", &MakeFlaggedMeasureGenerator<ktDrawView::DirectionMeasureGenerator, 0, kSymbolicVariant>},
    {"CALC_SLOPE_REAL", &MakeFlaggedMeasureGenerator<ktDrawView::DirectionMeasureGenerator, 0, kRealVariant>},
    {"CALC_VECTOR_COEFFICIENT_MEASUREMENT_SYMBOLIC",
     &MakeMeasureGenerator<ktDrawView::VectorCoefficientMeasureGenerator, kSymbolicVariant>},
    {"CALC_VECTOR_COEFFICIENT_MEASUREMENT_REAL",
     &MakeMeasureGenerator<ktDrawView::VectorCoefficientMeasureGenerator, kRealVariant>},
    {"CALC_EQUATION_IMPLICIT_SYMBOLIC", &MakeFlaggedMeasureGenerator<ktDrawView::EquationMeasureGenerator, 1, kSymbolicVariant>},
    {"CALC_EQUATION_IMPLICIT_REAL", &MakeFlaggedMeasureGenerator<ktDrawView::EquationMeasureGenerator, 1, kRealVariant>},
    {"CALC_EQUATION_PARAMETRIC_SYMBOLIC",
     &MakeFlaggedMeasureGenerator<ktDrawView::EquationMeasureGenerator, 0, kSymbolicVariant>},
    {"CALC_EQUATION_PARAMETRIC_REAL", &MakeFlaggedMeasureGenerator<ktDrawView::EquationMeasureGenerator, 0, kRealVariant>},
    {"CONSTRUCT_INTERSECTION", &MakeConstructionGenerator<ktDrawView::IntersectionGenerator>},
    {"CONSTRUCT_MIDPOINT", &MakeConstructionGenerator<ktDrawView::MidpointGenerator>},
    {"CONSTRUCT_PARALLEL", &MakeConstructionGenerator<ktDrawView::ParallelGenerator>},
    {"CONSTRUCT_PERP_BISECTOR", &MakeConstructionGenerator<ktDrawView::PerpendicularBisectorGenerator>},
    {"CONSTRUCT_PERPENDICULAR", &MakeConstructionGenerator<ktDrawView::PerpendicularGenerator>},
    {"CONSTRUCT_ANGLE_BISECTOR", &MakeConstructionGenerator<ktDrawView::AngleBisectorGenerator>},
    {"CONSTRAIN_TANGENCY", &MakeGenerator<ktDrawView::TangencyConstraintGenerator>},
    {"CONSTRAIN_POINT_PROPORTIONAL", &MakeGenerator<ktDrawView::PointProportionalGenerator>},
    {"CONSTRUCT_TANGENT_TO_CURVE", &MakeGenerator<ktDrawView::TangencyGenerator>},
    {"CONSTRAIN_PERPENDICULAR", &MakeGenerator<ktDrawView::PerpendicularConstraintGenerator>},
    {"CONSTRAIN_DISTANCE", &MakeGenerator<ktDrawView::DistanceConstraintGenerator>},
    {"CONSTRAIN_ANGLE", &MakeGenerator<ktDrawView::AngleConstraintGenerator>},
    {"CONSTRAIN_CIRCLE_RADIUS", &MakeGenerator<ktDrawView::CircleRadiusConstraintGenerator>},
    {"CONSTRAIN_PARALLEL", &MakeGenerator<ktDrawView::ParallelConstraintGenerator>},
    {"CONSTRAIN_CONGRUENCE", &MakeGenerator<ktDrawView::CongruenceConstraintGenerator>},
    {"CONSTRAIN_INCIDENCE", &MakeGenerator<ktDrawView::IncidenceConstraintGenerator>},
    {"CONSTRAIN_COORDINATE", &MakeGenerator<ktDrawView::CoordinateConstraintGenerator>},
    {"CONSTRAIN_DIRECTION", &MakeFlaggedGenerator<ktDrawView::DirectionConstraintGenerator, 1>},
    {"CONSTRAIN_SLOPE", &MakeFlaggedGenerator<ktDrawView::DirectionConstraintGenerator, 0>},
    {"CONSTRAIN_EQUATION_IMPLICIT", &MakeFlaggedGenerator<ktDrawView::EquationConstraintGenerator, 1>},
    {"CONSTRAIN_VECTOR_COEFFICIENT", &MakeGenerator<ktDrawView::VectorCoefficientConstraintGenerator>},
    {"CREATE_ANGLE_ANNOTATION", &MakeGenerator<ktDrawView::AngleAnnotationGenerator>},
    {"CREATE_ANGLE_CONGRUENCE_ANNOTATION", &MakeGenerator<ktDrawView::AngleCongruenceAnnotationGenerator>},
    {"CREATE_CIRCLE_RADIUS_ANNOTATION", &MakeGenerator<ktDrawView::CircleRadiusAnnotationGenerator>},
    {"CREATE_CONGRUENCE_ANNOTATION", &MakeGenerator<ktDrawView::CongruenceAnnotationGenerator>},
    {"CREATE_COORDINATE_ANNOTATION", &MakeGenerator<ktDrawView::CoordinateAnnotationGenerator>},
    {"CREATE_DIRECTION_ANNOTATION", &MakeFlaggedGenerator<ktDrawView::DirectionAnnotationGenerator, 1>},
    {"CREATE_SLOPE_ANNOTATION", &MakeFlaggedGenerator<ktDrawView::DirectionAnnotationGenerator, 0>},
    {"CREATE_DISTANCE_ANNOTATION", &MakeGenerator<ktDrawView::DistanceAnnotationGenerator>},
    {"CREATE_PARALLEL_ANNOTATION", &MakeGenerator<ktDrawView::ParallelAnnotationGenerator>},
    {"CREATE_PERPENDICULAR_ANNOTATION", &MakeGenerator<ktDrawView::PerpendicularAnnotationGenerator>},
    {"CREATE_VECTOR_COEFFICIENT_ANNOTATION", &MakeGenerator<ktDrawView::VectorCoefficientAnnotationGenerator>},
    {"CONSTRUCT_POLYGON", &MakeConstructionGenerator<ktDrawView::PolygonGenerator>},
    // Curves whose variable and range are asked for in a dialog.
    {"DRAW_LOCUS", [] { return GeneratorPtr(std::make_unique<ktLocusGenerator>(nullptr)); }},
    {"DRAW_ENVELOPE", [] { return GeneratorPtr(std::make_unique<ktEnvelopeGenerator>(nullptr)); }},
};

// The generator of the command, or null when it has none.
GeneratorPtr MakeGeneratorForCommand(int commandId) {
    // Only the matching row's maker is called, so looking up a command builds no other generator.
    // The caller owns the one returned.
    for (const GeneratorCommand& command : kGeneratorCommands)
        if (CommandId(command.name) == commandId) return command.make();
    return nullptr;
}

}  // namespace

// Answers from the same two sources that RunGenerator uses, the transform tools and the table, and
// builds nothing. The two functions have to stay in step: a command accepted here but unknown
// there would do nothing when run.
bool ktDrawView::HasGenerator(int commandId) const {
    // Transform tools have no row in the table, so they must be recognised before the search.
    if (ktTransformToolMode::IsToolCommand(commandId)) return true;
    for (const GeneratorCommand& command : kGeneratorCommands)
        if (CommandId(command.name) == commandId) return true;
    return false;
}

// Starts a command by its id, where the overload taking a generator carries out one already built.
// An id that is neither a transform tool nor in the table falls through without effect: no undo
// step is opened, because that happens only in the overload.
void ktDrawView::RunGenerator(int commandId) {
    // A transform tool first asks for its centre, mirror or vector: its mode runs the
    // generator once the user has picked one.
    if (ktTransformToolMode::StartForCommand(*this, commandId)) return;
    // The generator lives just for this statement and is destroyed after the overload has
    // returned, so nothing may hold on to its address. The const applies to the pointer alone; the
    // generator itself can still change while it runs.
    if (const GeneratorPtr generator = MakeGeneratorForCommand(commandId)) RunGenerator(*generator);
}

}  // namespace qb
