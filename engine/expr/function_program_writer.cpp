/*
 * Chooses how a held scalar or vector is written as text for another system. Values free of
 * intermediate variables go straight to the target's printer and need no setup. The others go to
 * the installed writer, reached through one atomic pointer, so it must be installed before such a
 * value is written.
 */
#include "engine/expr/function_program_writer.h"

#include <atomic>

#include "engine/expr/algebra_exception.h"
#include "engine/expr/node_tag.h"

namespace qb {

namespace {

// Read from evaluation threads too: atomic.
std::atomic<const FunctionProgramWriter*> gWriter{nullptr};

const FunctionProgramWriter& RequireWriter() {
    // Loaded once, so the null test and the returned reference concern the same writer even if
    // another thread replaces it meanwhile.
    const FunctionProgramWriter* writer = gWriter.load(std::memory_order_acquire);
    if (writer == nullptr) {
        throw NotImplementedError(
            "function form of a value with intermediate variables: no code generators "
            "installed (InitializeEngine)");
    }
    return *writer;
}

}  // namespace

void InstallFunctionProgramWriter(const FunctionProgramWriter* writer) noexcept {
    // The release store pairs with the acquire loads: a thread that sees the pointer also sees the
    // writer fully built.
    gWriter.store(writer, std::memory_order_release);
}

const FunctionProgramWriter* InstalledFunctionProgramWriter() noexcept {
    return gWriter.load(std::memory_order_acquire);
}

std::wstring BracketedPairText(PrintTarget target, const SymScalar& x, const SymScalar& y,
                               int32_t option) {
    // Mathematica lists and Java array initialisers take braces; Maple, MuPAD, Derive,
    // Maxima and TI-Nspire write the pair in square brackets.
    const bool curly = target == PrintTarget::kMathematica || target == PrintTarget::kJava;
    return std::wstring(curly ? L"{" : L"[") + PrintFor(x, target, option) + L"," +
           PrintFor(y, target, option) + (curly ? L"}" : L"]");
}

std::wstring HeldScalarText(PrintTarget target, const SymScalar& scalar) {
    if (!scalar.ContainsType(NodeTag::IntermediateVariable)) return PrintFor(scalar, target, 1);
    return RequireWriter().ScalarFunction(target, scalar);
}

std::wstring HeldVectorText(PrintTarget target, const SymScalar& x, const SymScalar& y) {
    // One component with an intermediate variable is enough to send both to the writer.
    if (!x.ContainsType(NodeTag::IntermediateVariable) &&
        !y.ContainsType(NodeTag::IntermediateVariable)) {
        return BracketedPairText(target, x, y, 1);
    }
    return RequireWriter().VectorFunction(target, x, y);
}

}  // namespace qb
