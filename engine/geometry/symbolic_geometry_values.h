#pragma once

// Hooks the symbolic vectors and points into the expression holder (SymExpression),
// which makes them when it reads kinds 2 and 5, builds points of two scalars and asks
// for their coordinates.
//
// InitializeEngine() (engine/codegen/engine_initialization.h) calls it, and every entry
// point of the engine calls that. There is deliberately no static-initialiser
// registration: the geometry is a static library, and the linker drops objects nobody
// references.

namespace qb {

// Registers the factory of SymVector (kind 2) and SymPoint (kind 5), and the curve
// implicitizer of the simplification's implicitize operation (RegisterCurveImplicitizer).
// Calling it again changes nothing.
void RegisterSymbolicVectorsAndPoints();

}  // namespace qb
