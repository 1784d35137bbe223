// Reading MathML or algebra text as the first thing a program does starts the engine:
// what the readers build may be vectors, curves to implicitize or values that name
// intermediate variables.

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/codegen/tests/engine_start_up_checks.h"
#include "engine/notation/mathml/content_mathml_reader.h"
#include "engine/notation/parser/algebra_parser.h"

namespace qb {
namespace test_mathml_start_up {

using namespace start_up_test;

TEST(MathMLStartUp, TheContentReaderStartsTheEngine) {
    ExpectTheEngineStartsWith([] {
        SymExpression value;
        if (!ParseContentMathML(value, L"<math><ci>x</ci></math>", false)) {
            throw std::runtime_error("the MathML was refused");
        }
    });
}

TEST(MathMLStartUp, TheAlgebraParserStartsTheEngine) {
    ExpectTheEngineStartsWith([] {
        AlgebraParser parser(true);
        parser.Parse(L"x+1", false);
    });
}

}  // namespace test_mathml_start_up
}  // namespace qb
