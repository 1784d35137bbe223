#pragma once

// The engine's self-computation: three complete symbolic derivations, each on a private
// engine, of the area between the x axis and the graph of a function from x = 0 to
// x = z (z = 2). Each builds a small figure (the graph, a curve approximation of it with
// two samples, three segments closing the region, a curvilinear polygon), solves it,
// measures the polygon's area, simplifies it and writes it as text. The About dialog runs
// them when it is made and drops the texts; the run exercises the whole chain of the
// engine on known input. Nothing of a run outlives it: its engine, objects and names go
// on every path, an exception included.

#include <string>
#include <vector>

#include "engine/expr/sym_scalar.h"

namespace qb {

// The three functions: a x sin(b x), a x x arctan(b x), e^(2 x) sin(3 x).
enum class SelfComputationRun { kXSinX = 1, kXXArcTanX = 2, kExpSin = 3 };

// One derivation: the simplified area. Failures of the engine's operations pass as
// exceptions.
SymScalar EngineSelfComputationArea(SelfComputationRun run);

// The runs as the About dialog makes them: the area as text with 15 significant digits.
std::wstring EngineSelfComputation1();
std::wstring EngineSelfComputation2();
std::wstring EngineSelfComputation3();

// The three in order; the texts are dropped.
void EngineSelfComputation();

}  // namespace qb
