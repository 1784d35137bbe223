// The pieces of the algebra-system generators. A line ends with CR LF; text that is
// only appended continues on the line the next piece writes.

#include "engine/codegen/algebra_code_generators.h"

#include "engine/codegen/applet_number_text.h"
#include "engine/expr/node_tag.h"
#include "engine/geometry/sym_vector.h"

namespace qb {

// --- Maple ---------------------------------------------------------------------------------

void MapleCodeGenerator::EmitProcedureHeader(const std::wstring& name, std::wstring& out,
                                             bool noArguments) {
    // An empty name leaves an anonymous procedure. The parameter list is closed here only when
    // there are no arguments, giving "f := proc()"; otherwise the last parameter closes it.
    std::wstring header = name.empty() ? L"proc(" : name + L" := proc(";
    if (noArguments) header += L")";
    AppendLine(out, header);
}

void MapleCodeGenerator::EmitParameters(const SymScalarList& parameters, const SymScalarList&,
                                        std::wstring& out) {
    EmitEachParameter(parameters, out);
}

void MapleCodeGenerator::EmitParameter(const SymScalar& node, std::wstring& out, bool isLast) {
    // The last parameter supplies the parenthesis that the header left open, so a and b after
    // "proc(" read "a, b )".
    out += Print(node) + (isLast ? L" )" : L", ");
}

void MapleCodeGenerator::EmitBody(const SymScalarList&, const SymScalarList& locals,
                                  std::wstring& out) {
    EmitLocals(locals, out);
}

// Functions and procedures have the same body opening here, so both entry points lead to the local
// declarations.
void MapleCodeGenerator::EmitFunctionBody(const SymScalarList& results, const SymScalarList& locals,
                                          std::wstring& out) {
    EmitBody(results, locals, out);
}

void MapleCodeGenerator::EmitLocals(const SymScalarList& locals, std::wstring& out) {
    const std::vector<SymScalar> l = ListElements(locals);
    for (size_t i = 0; i < l.size(); ++i) {
        // The locals form one declaration spread over lines: the first carries the keyword and the
        // last the semicolon, as in "local a," followed by "b;". A single local gets both, and an
        // empty list writes nothing.
        AppendLine(out, indent_ + (i == 0 ? L"local " : L"") + Print(l[i]) +
                            (i + 1 == l.size() ? L";" : L","));
    }
}

void MapleCodeGenerator::EmitStatement(const SymScalar& node, std::wstring& out) {
    AppendLine(out, indent_ + DefinitionText(node) + L";");
}

void MapleCodeGenerator::EmitReturnText(const std::wstring& text, std::wstring& out) {
    // Scalar, vector and list results all end here. No return keyword is needed, because a Maple
    // procedure yields the value of its last statement; the closing line must therefore follow
    // directly.
    AppendLine(out, indent_ + text + L";");
    AppendLine(out, EndLine());
}

void MapleCodeGenerator::EmitReturnScalar(const std::wstring&, const SymScalar& scalar,
                                          std::wstring& out) {
    EmitReturnText(Print(scalar), out);
}

void MapleCodeGenerator::EmitReturnVector(const std::wstring&, const SymVector& vector,
                                          std::wstring& out) {
    EmitReturnText(VectorText(vector), out);
}

void MapleCodeGenerator::EmitReturnList(const std::wstring&, const SymScalarList& results,
                                        std::wstring& out) {
    EmitReturnText(ListText(results), out);
}

// --- MuPAD ---------------------------------------------------------------------------------

void MupadCodeGenerator::EmitBody(const SymScalarList&, const SymScalarList& locals,
                                  std::wstring& out) {
    EmitLocals(locals, out);
    // The declarations have to come before "begin", which separates them from the statements in a
    // MuPAD procedure.
    AppendLine(out, L"begin ");
}

// --- Derive --------------------------------------------------------------------------------

void DeriveCodeGenerator::EmitProcedureHeader(const std::wstring& name, std::wstring& out, bool) {
    // The no-arguments flag is not needed, because EmitBody closes the argument list whether or
    // not parameters were written.
    AppendLine(out, name.empty() ? L"Func(" : name + L"(");
}

void DeriveCodeGenerator::EmitParameters(const SymScalarList& parameters, const SymScalarList&,
                                         std::wstring& out) {
    EmitEachParameter(parameters, out);
}

void DeriveCodeGenerator::EmitParameter(const SymScalar& node, std::wstring& out, bool isLast) {
    // The list stays open after the last parameter, since the locals are still to be added to it.
    out += Print(node) + (isLast ? L"" : L", ");
}

void DeriveCodeGenerator::EmitBody(const SymScalarList&, const SymScalarList& locals,
                                   std::wstring& out) {
    // Locals must be written before the parenthesis closes, as they belong to the argument list.
    // The "Prog(" opened next stays open for the statements that follow.
    EmitLocals(locals, out);
    out += L") := Prog(" + indent_;
}

void DeriveCodeGenerator::EmitFunctionBody(const SymScalarList& results,
                                           const SymScalarList& locals, std::wstring& out) {
    EmitBody(results, locals, out);
}

// Derive's locals are further arguments with a default value.
void DeriveCodeGenerator::EmitLocals(const SymScalarList& locals, std::wstring& out) {
    const std::vector<SymScalar> l = ListElements(locals);
    for (size_t i = 0; i < l.size(); ++i) {
        // The first local brings its own leading comma to separate it from the parameters, and the
        // last has no trailing one. Locals t and w give ", t := 0," and then " w := 0".
        AppendLine(out, (i == 0 ? indent_ + L", " : std::wstring(L" ")) + Print(l[i]) + L" := 0" +
                            (i + 1 == l.size() ? L"" : L","));
    }
}

void DeriveCodeGenerator::EmitStatement(const SymScalar& node, std::wstring& out) {
    // Statements are arguments of Prog, so a comma separates them instead of a semicolon.
    AppendLine(out, indent_ + DefinitionText(node) + L", ");
}

void DeriveCodeGenerator::EmitReturnScalar(const std::wstring&, const SymScalar& scalar,
                                           std::wstring& out) {
    // The closing parenthesis ends the "Prog(" that EmitBody opened, so nothing may be added to
    // the program after this.
    AppendLine(out, indent_ + L"RETURN " + Print(scalar) + L")");
}

void DeriveCodeGenerator::EmitReturnVector(const std::wstring&, const SymVector& vector,
                                           std::wstring& out) {
    // Closes "Prog(" in the same way as the scalar form.
    AppendLine(out, indent_ + L"RETURN " + VectorText(vector) + L")");
}

void DeriveCodeGenerator::EmitReturnList(const std::wstring&, const SymScalarList& results,
                                         std::wstring& out) {
    AppendLine(out, indent_ + ListText(results) + L";");
}

// --- Maxima --------------------------------------------------------------------------------

void MaximaCodeGenerator::EmitProcedureHeader(const std::wstring& name, std::wstring& out,
                                              bool noArguments) {
    std::wstring header = name.empty() ? L"proc(" : name + L"(";
    // Without parameters there is no last parameter to write the transition to the body, so the
    // header does it and gives "f() := (".
    if (noArguments) header += L") := (";
    AppendLine(out, header);
}

void MaximaCodeGenerator::EmitParameters(const SymScalarList& parameters, const SymScalarList&,
                                         std::wstring& out) {
    EmitEachParameter(parameters, out);
}

void MaximaCodeGenerator::EmitParameter(const SymScalar& node, std::wstring& out, bool isLast) {
    // The last parameter both ends the list and opens the parenthesized body, so a and b after
    // "f(" read "a, b ) := ( ".
    out += Print(node) + (isLast ? L" ) := ( " : L", ");
}

void MaximaCodeGenerator::EmitBody(const SymScalarList&, const SymScalarList& locals,
                                   std::wstring& out) {
    EmitLocals(locals, out);
}

void MaximaCodeGenerator::EmitFunctionBody(const SymScalarList& results,
                                           const SymScalarList& locals, std::wstring& out) {
    EmitBody(results, locals, out);
}

void MaximaCodeGenerator::EmitStatement(const SymScalar& node, std::wstring& out) {
    // The body is a parenthesized Maxima sequence whose expressions are separated by commas, so a
    // semicolon here would end the definition early.
    AppendLine(out, indent_ + DefinitionText(node) + L",");
}

void MaximaCodeGenerator::EmitReturnScalar(const std::wstring&, const SymScalar& scalar,
                                           std::wstring& out) {
    // The result is the last expression of the sequence and becomes its value, which is why it has
    // neither a keyword nor a trailing comma. The next line closes the body.
    AppendLine(out, indent_ + Print(scalar));
    AppendLine(out, L")");
}

void MaximaCodeGenerator::EmitReturnVector(const std::wstring&, const SymVector& vector,
                                           std::wstring& out) {
    AppendLine(out, indent_ + VectorText(vector));
    // Matches the parenthesis opened by the header or by the last parameter.
    AppendLine(out, L")");
}

void MaximaCodeGenerator::EmitReturnList(const std::wstring&, const SymScalarList& results,
                                         std::wstring& out) {
    AppendLine(out, indent_ + ListText(results));
    AppendLine(out, L")");
}

// --- TI-Nspire -----------------------------------------------------------------------------

void NSpireCodeGenerator::EmitProcedureHeader(const std::wstring& name, std::wstring& out, bool) {
    // The header is appended without a line end, so that the parameters and the closing
    // parenthesis continue on the same line. An unnamed result is defined under the name
    // "function".
    out += name.empty() ? L"define function(" : L"define " + name + L"(";
}

void NSpireCodeGenerator::EmitParameters(const SymScalarList& parameters, const SymScalarList&,
                                         std::wstring& out) {
    EmitEachParameter(parameters, out);
}

void NSpireCodeGenerator::EmitParameter(const SymScalar& node, std::wstring& out, bool isLast) {
    // Only separators are written here; EmitBody or EmitFunctionBody closes the list, which also
    // covers a call without parameters.
    out += Print(node) + (isLast ? L"" : L", ");
}

void NSpireCodeGenerator::EmitBody(const SymScalarList&, const SymScalarList& locals,
                                   std::wstring& out) {
    // The block opened with Prgm is the one that the EndPrgm of EmitReturnList closes, so the two
    // belong together.
    out += L") = Prgm";
    NewLine(out);
    EmitLocals(locals, out);
}

void NSpireCodeGenerator::EmitFunctionBody(const SymScalarList&, const SymScalarList& locals,
                                           std::wstring& out) {
    // Func needs EndFunc, which the scalar and vector returns write. Apart from this keyword the
    // opening equals that of EmitBody.
    out += L") = Func";
    NewLine(out);
    EmitLocals(locals, out);
}

void NSpireCodeGenerator::EmitLocals(const SymScalarList& locals, std::wstring& out) {
    const std::vector<SymScalar> l = ListElements(locals);
    // Leaving early avoids a Local line with no names.
    if (l.empty()) return;
    std::wstring names;
    for (size_t i = 0; i < l.size(); ++i) names += (i > 0 ? L"," : L"") + Print(l[i]);
    AppendLine(out, L":Local " + names);
    // The assignments follow the declaration so that they set the local variables and not outer
    // ones of the same name. Locals a and b give ":Local a,b", ":a := 0" and ":b := 0".
    for (const SymScalar& local : l) AppendLine(out, L":" + Print(local) + L" := 0");
}

void NSpireCodeGenerator::EmitStatement(const SymScalar& node, std::wstring& out) {
    // The leading colon marks the start of a statement in TI program text, and so no terminator is
    // needed.
    AppendLine(out, L":" + DefinitionText(node) + L" ");
}

void NSpireCodeGenerator::EmitReturnScalar(const std::wstring&, const SymScalar& scalar,
                                           std::wstring& out) {
    AppendLine(out, L":RETURN " + Print(scalar));
    // The end marker is appended without a line end, leaving the output open at that point for
    // whatever the caller adds.
    out += L":EndFunc";
}

void NSpireCodeGenerator::EmitReturnVector(const std::wstring&, const SymVector& vector,
                                           std::wstring& out) {
    AppendLine(out, L":RETURN " + VectorText(vector));
    out += L":EndFunc";
}

void NSpireCodeGenerator::EmitReturnList(const std::wstring&, const SymScalarList& results,
                                         std::wstring& out) {
    AppendLine(out, L":" + ListText(results) + L";");
    out += L":EndPrgm";
}

// --- Mathematica -----------------------------------------------------------------------------

void MathematicaCodeGenerator::EmitProcedureHeader(const std::wstring& name, std::wstring& out,
                                                   bool noArguments) {
    // Without a name there is nothing to define, and the Module written by EmitBody stands as an
    // expression of its own. A named header without arguments becomes "f[]:=".
    if (name.empty()) return;
    AppendLine(out, name + L"[" + (noArguments ? L"]:=" : L""));
}

void MathematicaCodeGenerator::EmitBody(const SymScalarList&, const SymScalarList& locals,
                                        std::wstring& out) {
    AppendLine(out, indent_ + L"Module[ {");
    const std::vector<SymScalar> l = ListElements(locals);
    // Without locals the variable list is closed at once, so that the module stays
    // well formed.
    if (l.empty()) out += L"},";
    // The last variable closes the list with "},", whose comma separates it from the module body.
    // Locals a and b give "a, b},".
    for (size_t i = 0; i < l.size(); ++i) EmitModuleVariable(l[i], out, i + 1 == l.size());
}

void MathematicaCodeGenerator::EmitFunctionBody(const SymScalarList& results,
                                                const SymScalarList& locals, std::wstring& out) {
    EmitBody(results, locals, out);
}

void MathematicaCodeGenerator::EmitModuleVariable(const SymScalar& node, std::wstring& out,
                                                  bool isLast) {
    out += Print(node) + (isLast ? L"}," : L", ");
}

void MathematicaCodeGenerator::EmitStatement(const SymScalar& node, std::wstring& out) {
    // The semicolon chains the statements into one compound expression, which is the second
    // argument of Module.
    AppendLine(out, indent_ + DefinitionText(node) + L";");
}

void MathematicaCodeGenerator::EmitReturnText(const std::wstring& text, std::wstring& out) {
    // The result carries no semicolon: with one, Mathematica would return Null from the module
    // instead of the value.
    AppendLine(out, indent_ + text);
    // Closes the bracket of "Module[", at the outer indentation.
    AppendLine(out, closingIndent_ + L"]");
}

void MathematicaCodeGenerator::EmitReturnScalar(const std::wstring&, const SymScalar& scalar,
                                                std::wstring& out) {
    EmitReturnText(Print(scalar), out);
}

void MathematicaCodeGenerator::EmitReturnVector(const std::wstring&, const SymVector& vector,
                                                std::wstring& out) {
    EmitReturnText(VectorText(vector), out);
}

void MathematicaCodeGenerator::EmitReturnList(const std::wstring&, const SymScalarList& results,
                                              std::wstring& out) {
    EmitReturnText(ListText(results), out);
}

// --- Mathematica dynamic module ----------------------------------------------------------

void MathematicaDynamicModuleCodeGenerator::EmitParameters(const SymScalarList& parameters,
                                                           const SymScalarList&,
                                                           std::wstring& out) {
    for (const SymScalar& parameter : ListElements(parameters)) {
        // Parameters become module variables with starting values. None is marked as last, because
        // the locals and results are still to join the same list.
        EmitModuleVariable(parameter, out, false);
    }
}

void MathematicaDynamicModuleCodeGenerator::EmitBody(const SymScalarList& results,
                                                     const SymScalarList& locals,
                                                     std::wstring& out) {
    // Locals are not marked as last either, so the brace is closed by the final result alone. The
    // order of parameters, locals and results must be kept for the list to come out as one.
    for (const SymScalar& local : ListElements(locals)) EmitSecondParameter(local, out, false);
    const std::vector<SymScalar> r = ListElements(results);
    for (size_t i = 0; i < r.size(); ++i) EmitSecondParameter(r[i], out, i + 1 == r.size());
}

void MathematicaDynamicModuleCodeGenerator::EmitModuleVariable(const SymScalar& node,
                                                               std::wstring& out, bool isLast) {
    // The value the figure has now (computed, not refreshed into the node's cache).
    out += Print(node) + L"=" + MathematicaNumberText(node->NumericValue()) +
           (isLast ? L"}," : L", ");
}

// Locals and results are declared by name alone, without the current number that
// EmitModuleVariable attaches to a parameter.
void MathematicaDynamicModuleCodeGenerator::EmitSecondParameter(const SymScalar& node,
                                                                std::wstring& out, bool isLast) {
    out += Print(node) + (isLast ? L"}," : L", ");
}

void MathematicaDynamicModuleCodeGenerator::EmitStatement(const SymScalar& node,
                                                          std::wstring& out) {
    std::wstring definition = DefinitionText(node);
    const size_t equals = definition.find(L'=');
    // The insertion goes after the first equals sign, so "b=f[a]" becomes "b=Dynamic@f[a]" and
    // later equals signs in the right side stay untouched. A definition without one is written
    // unchanged.
    if (equals != std::wstring::npos) definition.insert(equals + 1, L"Dynamic@");
    AppendLine(out, indent_ + definition + L";");
}

void MathematicaDynamicModuleCodeGenerator::EmitReturnList(const std::wstring&,
                                                           const SymScalarList& results,
                                                           std::wstring& out) {
    for (const SymScalar& result : ListElements(results)) {
        // Only an intermediate variable has a name to assign, so it is written as a dynamic
        // statement; other results produce no text here.
        if (result.IsTag(NodeTag::IntermediateVariable)) EmitStatement(result, out);
    }
}

}  // namespace qb
