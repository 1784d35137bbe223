// Generated programs run: Maxima evaluates the Maxima function form and the system C
// compiler builds the C function form (with the Math prelude); both must give the
// engine's value of the result at seeded points to 1e-9 relative. Each test is
// skipped when its tool is not installed.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "engine/codegen/algebra_code_generators.h"
#include "engine/codegen/c_code_generators.h"
#include "engine/codegen/code_text.h"
#include "engine/codegen/tests/codegen_test_support.h"
#include "engine/codegen/tests/process_test_support.h"
#include "engine/expr/nodes/difference_rvalue.h"
#include "engine/expr/nodes/if_zero_rvalue.h"

namespace qb {
namespace test_generated_code_runs {

using namespace codegen_test;
using namespace process_test;

// Characters from 128 up are lost as '?', so this fits program text expected to be ASCII; the
// caption test uses Utf8 instead.
std::string Narrow(const std::wstring& text) {
    std::string out;
    for (const wchar_t c : text) out += static_cast<char>(c < 128 ? c : '?');
    return out;
}

struct Case {
    const char* what;
    SymScalar result;
};

std::vector<Case> Cases() {
    SampleResult sample;
    const SymScalar& x = sample.x;
    const SymScalar& y = sample.y;
    // With x and y in [0.5, 3] the sine is positive, so a is positive too. The cube root of a, the
    // logarithm of x and the division by 1 + Sinh(a) below therefore stay defined at the sampled
    // points.
    const SymScalar a = Named(
        L"a", Sum({Product({Sin(x, false), y}), Sqrt(Sum({Product({x, x}), Product({y, y})}))}));
    const SymScalar b =
        Named(L"b", Sum({Exp(Product({SymScalar(new RVRational(-1, 4)), a})), Log(x), ATan(y)}));
    // The quotient 1/3 inside Tanh checks integer operands: integer division in C would give
    // Tanh(0) = 0 and not about 0.3215. The last sine takes its argument in degrees, 10 to 60 for
    // these y.
    const SymScalar functions =
        Sum({SymScalar(new DivideRValue(b, Sum({SymScalar(1), Sinh(a)}))),
             Abs(SymScalar(new DifferenceRValue(x, y))),
             Cos(SymScalar(new DivideRValue(Product({PiConstant(), x}), y)), false),
             SymScalar(new PowerRValue(a, SymScalar(new RVRational(1, 3)))),
             Tanh(SymScalar(new DivideRValue(SymScalar(1), SymScalar(3)))),
             Sin(Product({SymScalar(20), y}), true)});
    // Names that are no identifiers of the targets: escaped, never code.
    const SymScalar spaced = Var(L"a b", 1.5);
    const SymScalar hostile = Var(L"c\"-d); /*", 0.5);
    const SymScalar named = Named(L"n", Sum({spaced, Product({hostile, hostile})}));
    return {{"sum, product, quotient and power of intermediate variables", sample.result},
            {"hostile variable names", Product({named, Sum({named, spaced})})},
            {"elementary functions, rationals, an integer quotient and degrees", functions}};
}

// The result's parameters in the generated order and its engine values at seeded
// points (x and y in [0.5, 3]).
struct Evaluation {
    // points[i][p] is the value given to parameters[p], and values[i] is the engine's result at
    // points[i].
    std::vector<SymScalar> parameters;
    std::vector<std::vector<double>> points;
    std::vector<double> values;
};

Evaluation Evaluate(SymScalar result) {
    Evaluation e;
    SymScalarList results;
    results.Append(result);
    SymScalarList parameters;
    SymScalarList locals;
    // The Maxima generator sets the parameter order for both tools. The test programs pass
    // arguments by position, so the C generator must list the parameters in the same order, or the
    // numbers would go to the wrong variables.
    MaximaCodeGenerator().CollectVariables(results, parameters, locals);
    e.parameters = ListElements(parameters);
    // The fixed seed gives both tools the same four points for a case, and a failure can be
    // repeated.
    std::mt19937 random(22);
    std::uniform_real_distribution<double> uniform(0.5, 3.0);
    for (int i = 0; i < 4; ++i) {
        std::vector<HBReal> values;
        std::vector<double> point;
        for (size_t p = 0; p < e.parameters.size(); ++p) {
            point.push_back(uniform(random));
            values.emplace_back(point.back());
        }
        e.values.push_back(result.EvaluateAtMany(e.parameters, values).GetValue());
        e.points.push_back(point);
    }
    return e;
}

std::string Arguments(const std::vector<double>& point, const char* separator) {
    std::string text;
    char number[40];
    for (size_t i = 0; i < point.size(); ++i) {
        // Seventeen significant digits bring a double back unchanged when the tool reads it.
        std::snprintf(number, sizeof number, "%.17g", point[i]);
        text += (i > 0 ? separator : "") + std::string(number);
    }
    return text;
}

void ExpectClose(const std::vector<double>& actual, const std::vector<double>& expected,
                 const char* what) {
    // A program that stops early prints fewer numbers, and the size check has to catch that before
    // actual[i] is read.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i) {
        // An infinite expected value would make the tolerance infinite as well, and the comparison
        // would mean nothing.
        ASSERT_TRUE(std::isfinite(expected[i])) << what;
        EXPECT_NEAR(actual[i], expected[i], 1e-9 * std::fabs(expected[i]))
            << what << " point " << i;
    }
}

TEST(GeneratedCodeRuns, MaximaEvaluatesTheMaximaFunction) {
    QB_REQUIRE_TOOL("maxima", "Maxima");
    ScratchDirectory dir;
    ASSERT_TRUE(dir.Ok());
    for (const Case& c : Cases()) {
        std::wstring program;
        MaximaCodeGenerator().WriteScalarFunction(L"", c.result, program);
        const Evaluation e = Evaluate(c.result);
        // The function text has no terminator of its own. In Maxima the $ ends the statement
        // without echoing its value.
        std::string script = Narrow(program) + "$\n";
        for (const auto& point : e.points) {
            // The function is called proc because an empty name was passed. float turns exact
            // parts such as %pi into a number, and the QB mark tells the result lines from other
            // output.
            script += "print(\"QB\", float(proc(" + Arguments(point, ", ") + ")))$\n";
        }
        const auto file = dir / "program.mac";
        std::ofstream(file) << script;
        // Input from /dev/null gives Maxima an end of file if it stops to ask something, so the
        // test does not wait for a keyboard.
        const std::string output =
            RunCommand("maxima --very-quiet --batch='" + file.string() + "' </dev/null 2>&1");
        SCOPED_TRACE(script + output);
        ExpectClose(MarkedNumbers(output), e.values, c.what);
    }
}

TEST(GeneratedCodeRuns, TheCompiledCFunction) {
    QB_REQUIRE_TOOL("cc", "a C compiler");
    ScratchDirectory dir;
    ASSERT_TRUE(dir.Ok());
    for (const Case& c : Cases()) {
        std::wstring function;
        CCodeGenerator().WriteScalarFunction(L"qb_result", c.result, function);
        const Evaluation e = Evaluate(c.result);
        // The prelude goes first because the function body uses Math.PI and Math.pow, which C
        // itself does not have.
        std::string source = Narrow(CMathPrelude() + function);
        source += "#include <stdio.h>\nint main(void) {\n";
        for (const auto& point : e.points) {
            source += "    printf(\"QB %.17g\\n\", qb_result(" + Arguments(point, ", ") + "));\n";
        }
        source += "    return 0;\n}\n";
        const auto file = dir / "program.c";
        const auto program = dir / "program";
        std::ofstream(file) << source;
        // With -Werror a mere warning stops the build, so no program file appears and the
        // existence check below fails.
        const std::string compile = "cc -std=c99 -Wall -Werror -o '" + program.string() + "' '" +
                                    file.string() + "' -lm 2>&1";
        std::error_code ignored;
        std::filesystem::remove(program, ignored);  // never run an earlier case's program
        const std::string diagnostics = RunCommand(compile);
        SCOPED_TRACE(source + diagnostics);
        ASSERT_TRUE(std::filesystem::exists(program)) << c.what << ": does not compile";
        const std::string output = RunCommand("'" + program.string() + "'");
        ExpectClose(MarkedNumbers(output), e.values, c.what);
    }
}

TEST(GeneratedCodeRuns, HostileCaptionCompilesAsDataInC) {
    QB_REQUIRE_TOOL("cc", "a C compiler");
    ScratchDirectory dir;
    ASSERT_TRUE(dir.Ok());
    // The caption would end a comment or a literal early, forms a trigraph, puts a directive at
    // the start of a line, has a non-ASCII letter and ends in a backslash that could swallow the
    // closing quote.
    const std::wstring caption = L"a\"b\\c */ int x; /* ?\?/\r\n#include \u00E9\\";
    std::string source = "#include <stdio.h>\n";
    source += Utf8(CodeComment(CodeLanguage::kC, caption)) + "\n";
    source += "int main(void) {\n    const char* caption = " +
              Utf8(CodeStringLiteral(CodeLanguage::kC, caption)) + ";\n";
    // The cast stops sign extension: where char is signed, the byte C3 would print as ffffffc3 and
    // not c3.
    source += "    for (const char* c = caption; *c; ++c) printf(\"%02x\", (unsigned char)*c);\n";
    source += "    return 0;\n}\n";
    const auto file = dir / "caption.c";
    const auto program = dir / "caption";
    std::ofstream(file) << source;
    const std::string diagnostics = RunCommand("cc -std=c99 -Wall -Werror -o '" + program.string() +
                                               "' '" + file.string() + "' 2>&1");
    SCOPED_TRACE(source + diagnostics);
    // The expected text is the caption's UTF-8 bytes in the same form, so CR LF is 0d0a and U+00E9
    // is c3a9. One byte lost or added by the escaping changes it.
    std::string expected;
    char hex[4];
    for (const unsigned char c : Utf8(caption)) {
        std::snprintf(hex, sizeof hex, "%02x", c);
        expected += hex;
    }
    EXPECT_EQ(RunCommand("'" + program.string() + "'"), expected);
}

}  // namespace test_generated_code_runs
}  // namespace qb
