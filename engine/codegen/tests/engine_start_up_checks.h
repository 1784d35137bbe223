#pragma once

// The engine's start-up as every entry point's test checks it: in a fresh process, the
// services hooked in at run time (vectors and points of the expression holder, the
// curve implicitizer, the other systems' function forms of values naming intermediate
// variables) all fail before the entry point runs and all work after it.
//
// A fresh process: the check runs as a death test in gtest's "threadsafe" style, which
// executes the program again with only that test selected, so no other test of the
// program (nor of a folder built into one program) can have started the engine first.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "engine/algebra/special_morphers.h"
#include "engine/codegen/tests/codegen_test_support.h"
#include "engine/expr/algebra_exception.h"
#include "engine/expr/function_program_writer.h"
#include "engine/expr/nodes/implicitize_rvalue.h"
#include "engine/expr/sym_expression.h"
#include "engine/expr/sym_scalar_list.h"

namespace qb::start_up_test {

// Each answers whether the service works now; none hooks anything in. A service that
// is not hooked in throws NotImplementedError.
inline bool PairsAreVectors() {
    try {
        SymScalarList pair;
        pair.Append(SymScalar(1));
        pair.Append(SymScalar(2));
        return !pair.ToExpression().IsScalar();
    } catch (const NotImplementedError&) {
        return false;
    }
}

inline bool CurvesImplicitize() {
    try {
        const SymScalar t(std::wstring(L"t"), HBReal(0.5));
        const SymScalar node(new ImplicitizeRValue(Cos(t, false), Sin(t, false), t));
        return !PerformImplicitizationMorpher(0).Morph(node).IsTag(NodeTag::Implicitize);
    } catch (const NotImplementedError&) {
        return false;
    }
}

inline bool OtherSystemsPrintIntermediateVariables() {
    try {
        const codegen_test::SampleResult sample;
        return !HeldScalarText(PrintTarget::kMaple, sample.result).empty();
    } catch (const NotImplementedError&) {
        return false;
    }
}

// The death test's statement: exit code 0 when every service failed before the entry
// point and works after it; otherwise a message on the error stream and code 1.
template <class EntryPoint>
[[noreturn]] void CheckStartFrom(EntryPoint entryPoint) {
    if (PairsAreVectors() || CurvesImplicitize() || OtherSystemsPrintIntermediateVariables()) {
        std::fputs("a service was hooked in before the entry point ran\n", stderr);
        std::exit(1);
    }
    try {
        entryPoint();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "the entry point threw: %s\n", e.what());
        std::exit(1);
    }
    const bool pairs = PairsAreVectors();
    const bool curves = CurvesImplicitize();
    const bool printing = OtherSystemsPrintIntermediateVariables();
    if (!pairs || !curves || !printing) {
        std::fprintf(stderr, "not started: vectors %d, implicitizer %d, other systems %d\n", pairs,
                     curves, printing);
        std::exit(1);
    }
    std::exit(0);
}

// The whole test body: the entry point, first thing in a fresh process, starts the
// engine.
template <class EntryPoint>
void ExpectTheEngineStartsWith(EntryPoint entryPoint) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(CheckStartFrom(entryPoint), ::testing::ExitedWithCode(0), "");
}

}  // namespace qb::start_up_test
