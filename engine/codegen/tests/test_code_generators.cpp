// The generated programs byte for byte (CR LF line ends included): the function form
// of every target for a result with two intermediate variables, one defined through
// the other, and the procedure forms.

#include <gtest/gtest.h>

#include <string>

#include "engine/codegen/algebra_code_generators.h"
#include "engine/codegen/c_code_generators.h"
#include "engine/codegen/tests/codegen_test_support.h"
#include "engine/geometry/sym_vector.h"

namespace qb {
namespace test_code_generators {

using namespace codegen_test;

// The text with CR and LF visible, for failure messages.
std::string Visible(const std::wstring& text) {
    std::string out;
    for (const wchar_t c : text) {
        if (c == L'\r') {
            out += "\\r";
        } else if (c == L'\n') {
            out += "\\n\n";
        } else {
            out += c < 128 ? static_cast<char>(c) : '?';
        }
    }
    return out;
}

// Builds a fresh sample and generator for each call, so no nodes are carried from one target to
// the next. The result is t + s^2/x with s = x + Pi and t = s*y.
template <class Generator>
std::wstring ScalarFunction(const std::wstring& name = L"") {
    SampleResult sample;
    Generator generator;
    std::wstring out;
    // A nonzero status is recorded as a failure but does not end the helper, so the caller still
    // compares and shows the text that was written.
    EXPECT_EQ(generator.WriteScalarFunction(name, sample.result, out), 0);
    return out;
}

// The local copy evaluates the actual argument once, though it is both compared and printed. As a
// macro it reports a failure at the line of the calling test, which a function would not.
#define EXPECT_CODE(expected, actual)                                      \
    do {                                                                   \
        const std::wstring qbActual = (actual);                            \
        EXPECT_EQ(qbActual, expected) << "actual:\n" << Visible(qbActual); \
    } while (false)

// s comes before t in the declarations and in the assignments because t is defined through s. The
// last expression is not assigned: it is the value a Maple procedure returns.
TEST(ScalarFunction, Maple) {
    EXPECT_CODE(
        L"proc(\r\n"
        L"x, y )    local s,\r\n"
        L"    t;\r\n"
        L"    s := (x+Pi);\r\n"
        L"    t := (s*y);\r\n"
        L"    (t+(((s)^(2))/(x)));\r\n"
        L"end;\r\n",
        ScalarFunction<MapleCodeGenerator>());
}

TEST(ScalarFunction, MapleWithAName) {
    // Thirteen characters are the ten of "f := proc(", the CR and LF, and the first parameter
    // name.
    EXPECT_EQ(ScalarFunction<MapleCodeGenerator>(L"f").substr(0, 13), L"f := proc(\r\nx");
}

TEST(ScalarFunction, Mupad) {
    EXPECT_CODE(
        L"proc(\r\n"
        L"x, y )    local s,\r\n"
        L"    t;\r\n"
        L"begin \r\n"
        L"    s := (x+PI);\r\n"
        L"    t := (s*y);\r\n"
        L"    (t+(((s)^(2))/(x)));\r\n"
        L"end_proc;\r\n",
        ScalarFunction<MupadCodeGenerator>());
}

TEST(ScalarFunction, Derive) {
    EXPECT_CODE(
        L"Func(\r\n"
        L"x, y    , s := 0,\r\n"
        L" t := 0\r\n"
        L") := Prog(        s := (x+PI), \r\n"
        L"    t := (s*y), \r\n"
        L"    RETURN (t+(((s)^(2))/(x))))\r\n",
        ScalarFunction<DeriveCodeGenerator>());
}

// With an empty name the function is called proc. Commas separate the steps of the parenthesised
// sequence, so the last one, whose value is the result, has none after it.
TEST(ScalarFunction, Maxima) {
    EXPECT_CODE(
        L"proc(\r\n"
        L"x, y ) := (     s : (x+%pi),\r\n"
        L"    t : (s*y),\r\n"
        L"    (t+(((s)^(2))/(x)))\r\n"
        L")\r\n",
        ScalarFunction<MaximaCodeGenerator>());
}

TEST(ScalarFunction, NSpireEndsWithoutALineEnd) {
    EXPECT_CODE(
        L"define function(x, y) = Func\r\n"
        L":Local s,t\r\n"
        L":s := 0\r\n"
        L":t := 0\r\n"
        L":s := (x+pi) \r\n"
        L":t := (s*y) \r\n"
        L":RETURN (t+(((s)^(2))/(x)))\r\n"
        L":EndFunc",
        ScalarFunction<NSpireCodeGenerator>());
}

// Just s and t are local to the Module. x and y are not listed, so they keep whatever meaning they
// have where the text is evaluated.
TEST(ScalarFunction, MathematicaModuleWithoutParameters) {
    EXPECT_CODE(
        L"    Module[ {\r\n"
        L"s, t},    s = (x+Pi);\r\n"
        L"    t = (s*y);\r\n"
        L"    (t+(((s)^(2))/(x)))\r\n"
        L"    ]\r\n",
        ScalarFunction<MathematicaCodeGenerator>());
}

TEST(ScalarFunction, CAndJava) {
    // The C text uses the Java spellings Math.PI and Math.pow, so it needs definitions of them
    // before it compiles. The cast applies to the numerator before the division, which keeps a
    // quotient of two integers from being cut to an integer: 1/3 would otherwise give 0.
    const std::wstring body =
        L"{\r\n"
        L"    double s = 0;\r\n"
        L"    double t = 0;\r\n"
        L"    s = (x+Math.PI);\r\n"
        L"    t = (s*y);\r\n"
        L"    return (t+((double)(Math.pow(s,2))/(x)));\r\n"
        L"}\r\n";
    EXPECT_CODE(L"double f(double x, double y)\r\n" + body, ScalarFunction<CCodeGenerator>(L"f"));
    EXPECT_CODE(L"static double f(double x, double y)\r\n" + body,
                ScalarFunction<JavaCodeGenerator>(L"f"));
}

// A lone constant reaches no variable, so both lists are empty and the line break after the
// opening parenthesis of the parameter list goes away with them.
TEST(ScalarFunction, WithoutParametersOrLocals) {
    const SymScalar pi = PiConstant();
    std::wstring maple;
    MapleCodeGenerator().WriteScalarFunction(L"", pi, maple);
    EXPECT_CODE(L"proc()\r\n    Pi;\r\nend;\r\n", maple);
    std::wstring maxima;
    MaximaCodeGenerator().WriteScalarFunction(L"", pi, maxima);
    EXPECT_CODE(L"proc() := (\r\n    %pi\r\n)\r\n", maxima);
    std::wstring mathematica;
    MathematicaCodeGenerator().WriteScalarFunction(L"", pi, mathematica);
    EXPECT_CODE(L"    Module[ {\r\n},    Pi\r\n    ]\r\n", mathematica);
    std::wstring c;
    CCodeGenerator().WriteScalarFunction(L"g", pi, c);
    EXPECT_CODE(L"double g(void)\r\n{\r\n    return Math.PI;\r\n}\r\n", c);
}

// The component s is itself an intermediate variable, yet it has to be an assigned local because
// the body prints it by name. y is no parameter here: neither s nor Pi depends on it.
TEST(VectorFunction, AResultThatIsAnIntermediateVariableIsAssigned) {
    SampleResult sample;
    const SymVector vector(sample.s, PiConstant(), false);
    std::wstring maple;
    MapleCodeGenerator().WriteVectorFunction(L"", vector, maple);
    EXPECT_CODE(
        L"proc(\r\n"
        L"x )    local s;\r\n"
        L"    s := (x+Pi);\r\n"
        L"    [s,Pi];\r\n"
        L"end;\r\n",
        maple);
    std::wstring mathematica;
    MathematicaCodeGenerator().WriteVectorFunction(L"", vector, mathematica);
    EXPECT_CODE(
        L"    Module[ {\r\n"
        L"s},    s = (x+Pi);\r\n"
        L"    {s,Pi}\r\n"
        L"    ]\r\n",
        mathematica);
}

TEST(Collection, LocalsInDependencyOrderParametersOnceResultsNeverListed) {
    SampleResult sample;
    SymScalarList results;
    results.Append(sample.result);
    results.Append(sample.x);
    results.Append(sample.t);  // t before s in the list: s is still declared first
    SymScalarList parameters;
    SymScalarList locals;
    MapleCodeGenerator generator;
    // The result reaches x, y, s and t. x and t are themselves in the list of results, which
    // leaves y as the one parameter and s as the one local.
    EXPECT_EQ(generator.CollectVariables(results, parameters, locals), 0);
    EXPECT_EQ(ListElements(parameters).size(), 1u);  // y; x is a result
    EXPECT_TRUE(ListElements(parameters)[0].SameNode(sample.y));
    ASSERT_EQ(ListElements(locals).size(), 1u);  // s; t is a result
    EXPECT_TRUE(ListElements(locals)[0].SameNode(sample.s));
}

TEST(Collection, EqualVariablesBecomeOneParameter) {
    // a1 and a2 are separate nodes with the same name and value, one reached through s and the
    // other directly. The header must still name a once, or the function would have two parameters
    // called a.
    const SymScalar a1 = Var(L"a", 1.0);
    const SymScalar a2 = Var(L"a", 1.0);
    const SymScalar s = Named(L"s", Sum({a1, SymScalar(1)}));
    std::wstring out;
    MaximaCodeGenerator().WriteScalarFunction(L"", Sum({s, a2}), out);
    EXPECT_CODE(L"proc(\r\na ) := (     s : (a+1),\r\n    (s+a)\r\n)\r\n", out);
}

TEST(Procedure, MapleAndMaximaResultLists) {
    // x is a result here, so the header has y alone even though the formula of s uses x.
    SampleResult sample;
    SymScalarList results;
    results.Append(sample.t);
    results.Append(sample.x);
    std::wstring maple;
    MapleCodeGenerator().WriteProcedure(L"f", results, maple);
    EXPECT_CODE(
        L"f := proc(\r\n"
        L"y )    local s;\r\n"
        L"    s := (x+Pi);\r\n"
        L"    [t, x];\r\n"
        L"end;\r\n",
        maple);
    std::wstring nspire;
    NSpireCodeGenerator().WriteProcedure(L"f", results, nspire);
    EXPECT_CODE(
        L"define f(y) = Prgm\r\n"
        L":Local s\r\n"
        L":s := 0\r\n"
        L":s := (x+pi) \r\n"
        L":[t, x];\r\n"
        L":EndPrgm",
        nspire);
}

TEST(Procedure, JavaAppletRecalculation) {
    SampleResult sample;
    // x, y, u and v occur in the method without a declaration, so the class around it has to
    // supply them. s and t become locals and are computed before the results that use them.
    SymScalarList results;
    results.Append(Named(L"u", sample.result));
    // Naming s again as v makes v the result and leaves s an ordinary local, hence the plain
    // statement v = s.
    results.Append(Named(L"v", sample.s));
    std::wstring out;
    JavaAppletCodeGenerator().WriteProcedure(L"GeometryRecalc", results, out);
    EXPECT_CODE(
        L"void GeometryRecalc(\r\n"
        L"){\r\n"
        L"    double s = 0;\r\n"
        L"    double t = 0;\r\n"
        L"    s = (x+Math.PI);\r\n"
        L"    t = (s*y);\r\n"
        L"    u = (t+((double)(Math.pow(s,2))/(x)));\r\n"
        L"    v = s;\r\n"
        L"}\r\n",
        out);
}

TEST(Procedure, JavaAppletWithNothingToAssign) {
    SymScalarList results;
    std::wstring out;
    JavaAppletCodeGenerator().WriteProcedure(L"GeometryRecalc", results, out);
    EXPECT_CODE(L"void GeometryRecalc()\r\n{\r\n}\r\n", out);
}

TEST(Procedure, JavaAppletSharedLocalDeclaredOnce) {
    SampleResult sample;
    SymScalarList results;
    // u and w both depend on s. Variables are collected over the whole list, so s is declared and
    // computed once, ahead of the first result that needs it.
    results.Append(Named(L"u", Sum({sample.s, SymScalar(1)})));
    results.Append(Named(L"w", Product({sample.s, sample.s})));
    std::wstring out;
    JavaAppletCodeGenerator().WriteProcedure(L"GeometryRecalc", results, out);
    EXPECT_CODE(
        L"void GeometryRecalc(\r\n"
        L"){\r\n"
        L"    double s = 0;\r\n"
        L"    s = (x+Math.PI);\r\n"
        L"    u = (s+1);\r\n"
        L"    w = (s*s);\r\n"
        L"}\r\n",
        out);
}

TEST(Procedure, MathematicaDynamicModuleVariablesAndDynamicStatements) {
    SampleResult sample;
    SymScalarList results;
    results.Append(Named(L"u", sample.result));
    results.Append(Named(L"v", sample.s));
    std::wstring out;
    // The text starts inside a variable list and ends after the last statement, so it has to be
    // placed in a surrounding module. The plain variables carry their current values, x=2 and y=3,
    // and the results u and v join the locals in the list.
    MathematicaDynamicModuleCodeGenerator().WriteProcedure(L"", results, out);
    EXPECT_CODE(
        L"x=2, y=3, s, t, u, v},"
        L"    s =Dynamic@ (x+Pi);\r\n"
        L"    t =Dynamic@ (s*y);\r\n"
        L"    u =Dynamic@ (t+(((s)^(2))/(x)));\r\n"
        L"    v =Dynamic@ s;\r\n",
        out);
}

}  // namespace test_code_generators
}  // namespace qb
