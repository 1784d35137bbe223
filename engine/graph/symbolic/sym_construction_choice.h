#pragma once

// The construction choice of the symbolic basic vertices: the symbolic step that computes
// a point, circle, line, segment or vector from its open edges. The tables follow the
// numeric ones (construction_choice.h) with the symbolic steps, the rows only a symbolic
// engine has (special points of conics and n-gons, conic foci, tangents to conics), and
// one difference for held objects: a pinned point or circle keeps a free symbolic step,
// a fixed one the numeric free step (its value is a constant of the figure).
//
// As there, the choice is a plain record, so that asking whether a step exists builds
// nothing; ChooseSymStep builds it.

#include <array>
#include <cstdint>
#include <memory>

namespace qb {

class construction;
class edge;
class gobject;
class vertex;
class SymGeometricSolver;

enum class sym_step_kind : int32_t {
    none,
    null_construction,  // the numeric free step
    SymNullPointConstruction,
    SymNullLineConstruction,
    // Points and circles.
    SymConstructCEllipseSpecialPoint,
    SymConstructCTouchesEllipse,
    SymConstructCD,
    SymConstructCRadius,
    SymConstructPOnCurve,
    SymConstructPAnimation,
    SymConstructCCurveApproximationPoint,
    SymConstructCConcentric,
    SymConstructCDD,
    SymConstructCDDFreeRadius,
    SymConstructCDRadius,
    SymConstructCTouchesEllipseOnLine,
    SymConstructPVectorDifference,
    SymConstructCNgonSpecialPoint,
    SymConstructCConicFocus,
    SymConstructCCoordinates,
    SymConstructCConcentricD,
    SymConstructCConcentricRadius,
    SymConstructCDDD,
    SymConstructCDDRadius,
    construct_ob_definition,
    SymConstructCEquation,
    // Lines, segments and vectors.
    SymConstructLTangentEllipse,
    SymConstructLD,
    SymConstructLA,
    SymConstructLDir,
    SymConstructLTangentEllipseTP,
    SymConstructLTangentEllipseAngle,
    SymConstructLTangentEllipseDirection,
    SymConstructLParallelD,
    SymConstructLDD,
    SymConstructLAD,
    SymConstructLDirD,
    SymConstructLEquation,
    // Both.
    SymConstructTransformationImage,
};

// The step's class name.
const char* sym_step_name(sym_step_kind kind);

struct sym_step_choice {
    sym_step_kind kind = sym_step_kind::none;
    gobject* output = nullptr;
    // The step's inputs in its argument order (absent ones null).
    std::array<gobject*, 3> inputs{};
    // The variant argument of the special-point steps (0 or 1).
    int32_t variant = 0;

    bool exists() const noexcept { return kind != sym_step_kind::none; }
};

sym_step_choice ChooseSymLineFamilyStep(vertex& line);
// value_type: the vertex's symbolic value type (6 point, 5 circle).
sym_step_choice ChooseSymCircleFamilyStep(vertex& object, int32_t valueType);

// false when no step exists. Otherwise true, and with create set out holds the step,
// built with the solver. A choice naming a step that no factory makes throws
// NotImplementedError with its name, so a gap in the tables fails loudly.
bool ChooseSymStep(const sym_step_choice& choice, SymGeometricSolver* solver,
                   std::unique_ptr<construction>& out, bool create);

}  // namespace qb
