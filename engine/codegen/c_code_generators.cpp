// The pieces of the C and Java generators.

#include "engine/codegen/c_code_generators.h"

#include "engine/expr/nodes/rv_intermediate_variable.h"

namespace qb {

// --- C -------------------------------------------------------------------------------------

void CCodeGenerator::EmitProcedureHeader(const std::wstring& name, std::wstring& out,
                                         bool noArguments) {
    // Without arguments the list is closed at once, as in "void name()". Otherwise it stays open,
    // and EmitParameters has to close it.
    AppendLine(out, L"void " + name + L"(" + (noArguments ? L")" : L""));
}

void CCodeGenerator::EmitFunctionHeader(const std::wstring& name, std::wstring& out, bool) {
    // EmitFunction calls EmitParameters next with the same signature a procedure uses; this flag
    // tells it which form is being written.
    inFunction_ = true;
    out += FunctionPrefix() + name + L"(";
}

void CCodeGenerator::EmitParameters(const SymScalarList& parameters, const SymScalarList& results,
                                    std::wstring& out) {
    if (!inFunction_) {
        CodeGenerator::EmitParameters(parameters, results, out);
        return;
    }
    // C spells an empty parameter list "void"; Java leaves it empty.
    if (parameters.IsEmpty() && FunctionPrefix() == L"double ") out += L"void";
    // Parameters a and b of a function f give "double f(double a, double b)". Results are not
    // listed, since a function returns its value.
    EmitEachParameter(parameters, out);
    AppendLine(out, L")");
}

void CCodeGenerator::EmitParameter(const SymScalar& node, std::wstring& out, bool isLast) {
    out += L"double " + Print(node) + (isLast ? L"" : L", ");
}

void CCodeGenerator::EmitFunctionBody(const SymScalarList&, const SymScalarList& locals,
                                      std::wstring& out) {
    // The brace opened here is closed by EmitReturnScalar, after the statements.
    AppendLine(out, L"{");
    EmitLocals(locals, out);
}

void CCodeGenerator::EmitLocalDeclaration(const SymScalar& node, std::wstring& out) {
    // The 0 only gives the local a defined value; the real one is assigned by the statement that
    // EmitStatements writes after all the declarations.
    AppendLine(out, indent_ + L"double " + Print(node) + L" = 0;");
}

void CCodeGenerator::EmitStatement(const SymScalar& node, std::wstring& out) {
    AppendLine(out, indent_ + DefinitionText(node) + L";");
}

void CCodeGenerator::EmitReturnScalar(const std::wstring&, const SymScalar& scalar,
                                      std::wstring& out) {
    // Prints the result by name or as an expression; a result that is an intermediate variable has
    // already been assigned among the locals.
    AppendLine(out, indent_ + L"return " + Print(scalar) + L";");
    AppendLine(out, L"}");
}

// --- Java applet ---------------------------------------------------------------------------

void JavaAppletCodeGenerator::EmitParameters(const SymScalarList& parameters,
                                             const SymScalarList& results, std::wstring& out) {
    // The free variables are fields of the applet: no parameters. The header left the
    // list open unless it had neither parameters nor results.
    if (!parameters.IsEmpty() || !results.IsEmpty()) out += L")";
}

void JavaAppletCodeGenerator::EmitBody(const SymScalarList&, const SymScalarList& locals,
                                       std::wstring& out) {
    // EmitReturnList writes the matching brace, so the two overrides belong together.
    AppendLine(out, L"{");
    CodeGenerator::EmitLocals(locals, out);
}

void JavaAppletCodeGenerator::EmitReturnList(const std::wstring&, const SymScalarList& results,
                                             std::wstring& out) {
    // The results are fields, so returning them means assigning them. List order counts: a result
    // that uses another must come after it to read the new value.
    for (const SymScalar& result : ListElements(results)) {
        const auto* iv = result.As<RVIntermediateVariable>();
        // An intermediate variable prints as its own name, so its definition is needed on the
        // right: P defined as a+1 gives "P = a+1;" and not "P = P;".
        const std::wstring definition = iv != nullptr ? Print(iv->Definition()) : Print(result);
        AppendLine(out, indent_ + Print(result) + L" = " + definition + L";");
    }
    AppendLine(out, L"}");
}

// --- C prelude -----------------------------------------------------------------------------

std::wstring CMathPrelude() {
    // Text such as Math.sin(x) reads in C as a call through a member of the object Math. The
    // initializers are matched by position, so a new member must be added at the same place in
    // both lists. Names that differ are paired there: arcsinh with asinh, abs with fabs, and
    // signum with the helper above, as the C library has no such function.
    return L"#include <math.h>\r\n"
           L"static double qb_signum(double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); }\r\n"
           L"const struct {\r\n"
           L"    double PI;\r\n"
           L"    double (*sin)(double), (*cos)(double), (*tan)(double);\r\n"
           L"    double (*asin)(double), (*acos)(double), (*atan)(double);\r\n"
           L"    double (*sinh)(double), (*cosh)(double), (*tanh)(double);\r\n"
           L"    double (*arcsinh)(double), (*arccosh)(double), (*arctanh)(double);\r\n"
           L"    double (*exp)(double), (*log)(double), (*sqrt)(double), (*abs)(double);\r\n"
           L"    double (*signum)(double), (*pow)(double, double), (*atan2)(double, double);\r\n"
           L"} Math = {3.14159265358979323846, sin, cos, tan, asin, acos, atan, sinh, cosh, "
           L"tanh,\r\n"
           L"            asinh, acosh, atanh, exp, log, sqrt, fabs, qb_signum, pow, atan2};\r\n";
}

}  // namespace qb
