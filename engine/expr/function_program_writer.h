#pragma once

// The other systems' texts of held values (scalars and vectors). A value that names
// sub-expressions (intermediate variables) is written as a small function of the
// target system by the code generators, which live in a library above this one: they
// install their writer here (InstallCodeGenerators in engine/codegen), and the held
// values reach it through this interface.

#include <string>

#include "engine/expr/sym_scalar.h"
#include "engine/expr/printers/system_printers.h"

namespace qb {

class FunctionProgramWriter {
  public:
    virtual ~FunctionProgramWriter() = default;
    // The anonymous function form of the target returning the scalar, or the vector
    // of the two components.
    virtual std::wstring ScalarFunction(PrintTarget target, const SymScalar& scalar) const = 0;
    virtual std::wstring VectorFunction(PrintTarget target, const SymScalar& x,
                                        const SymScalar& y) const = 0;
};

// The writer in use (null until one is installed; a later call replaces it). The
// writer must outlive every use; the code generators install a static one.
void InstallFunctionProgramWriter(const FunctionProgramWriter* writer) noexcept;
const FunctionProgramWriter* InstalledFunctionProgramWriter() noexcept;

// The pair in the target's list brackets: {x,y} for Mathematica, Java and TI-Nspire,
// [x,y] for the others, each component printed with the option.
std::wstring BracketedPairText(PrintTarget target, const SymScalar& x, const SymScalar& y,
                               int32_t option);

// A held scalar's text: without intermediate variables the target's printer with
// indexed names; with them the writer's function form. Throws NotImplementedError
// when a function form is needed and no writer is installed.
std::wstring HeldScalarText(PrintTarget target, const SymScalar& scalar);
// A held vector's text: the bracketed pair with indexed names, or the function form
// when x or y holds an intermediate variable (x is tested first).
std::wstring HeldVectorText(PrintTarget target, const SymScalar& x, const SymScalar& y);

}  // namespace qb
