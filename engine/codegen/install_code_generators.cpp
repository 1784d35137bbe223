/*
 * Connects held values to the code generators: a request for a scalar or vector function picks the
 * generator of the print target, lets it append to a fresh string and returns that string.
 * Installing only hands over the address of one stateless writer.
 */
#include "engine/codegen/install_code_generators.h"

#include <memory>

#include "engine/codegen/algebra_code_generators.h"
#include "engine/codegen/c_code_generators.h"
#include "engine/expr/function_program_writer.h"
#include "engine/geometry/sym_vector.h"

namespace qb {

namespace {

std::unique_ptr<CodeGenerator> GeneratorFor(PrintTarget target) {
    switch (target) {
        case PrintTarget::kMathematica:
            return std::make_unique<MathematicaCodeGenerator>();
        case PrintTarget::kJava:
            return std::make_unique<JavaCodeGenerator>();
        case PrintTarget::kMaple:
            return std::make_unique<MapleCodeGenerator>();
        case PrintTarget::kMupad:
            return std::make_unique<MupadCodeGenerator>();
        case PrintTarget::kDerive:
            return std::make_unique<DeriveCodeGenerator>();
        case PrintTarget::kMaxima:
            return std::make_unique<MaximaCodeGenerator>();
        case PrintTarget::kNSpire:
            return std::make_unique<NSpireCodeGenerator>();
    }
    // Reached only by a value outside the cases above, which then gets Maple text rather than no
    // generator.
    return std::make_unique<MapleCodeGenerator>();
}

class CodeGeneratorProgramWriter final : public FunctionProgramWriter {
  public:
    std::wstring ScalarFunction(PrintTarget target, const SymScalar& scalar) const override {
        std::wstring out;
        // The generator is a temporary that dies with this statement; the text outlives it because
        // it is appended to the local string.
        GeneratorFor(target)->WriteScalarFunction(L"", scalar, out);
        return out;
    }
    std::wstring VectorFunction(PrintTarget target, const SymScalar& x,
                                const SymScalar& y) const override {
        std::wstring out;
        GeneratorFor(target)->WriteVectorFunction(L"", SymVector(x, y, false), out);
        return out;
    }
};

// Installed by address, so it needs static storage duration.
const CodeGeneratorProgramWriter kWriter;

}  // namespace

void InstallCodeGenerators() noexcept { InstallFunctionProgramWriter(&kWriter); }

}  // namespace qb
