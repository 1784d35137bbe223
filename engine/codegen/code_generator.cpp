// The framework of the code generators: variable collection, the three entry points
// and the base behaviour of every piece.

#include "engine/codegen/code_generator.h"

#include "engine/algebra/analysis_functionals.h"
#include "engine/codegen/engine_initialization.h"
#include "engine/expr/expression_deep_copier.h"
#include "engine/expr/function_program_writer.h"
#include "engine/expr/node_tag.h"
#include "engine/expr/nodes/rv_intermediate_variable.h"
#include "engine/geometry/sym_vector.h"

namespace qb {

namespace {

// Turns expressions into procedure or function text through a fixed sequence of virtual pieces
// that each target overrides as its syntax requires. An entry point first collects variables,
// which unifies them across the results and sorts them into parameters and locals. It then emits
// header, parameters and body opening, the statements for the locals, and last the return part.
// That order is part of the contract, since one piece may open a bracket that a later one closes.
DefinitionTarget DefinitionTargetOf(PrintTarget target) {
    switch (target) {
        case PrintTarget::kMathematica:
            return DefinitionTarget::Mathematica;
        case PrintTarget::kJava:
            return DefinitionTarget::Java;
        case PrintTarget::kMaple:
            return DefinitionTarget::Maple;
        case PrintTarget::kMupad:
            return DefinitionTarget::Mupad;
        case PrintTarget::kDerive:
            return DefinitionTarget::Derive;
        case PrintTarget::kMaxima:
            return DefinitionTarget::Maxima;
        case PrintTarget::kNSpire:
            return DefinitionTarget::NSpire;
    }
    // A target without a case of its own gets its definitions in Maple form.
    return DefinitionTarget::Maple;
}

// A result of a function form that is itself an intermediate variable is returned by
// name, so it is assigned as a local too (after the locals, which its definition may
// use).
void AddResultVariablesToLocals(const SymScalarList& results, SymScalarList& locals) {
    SymScalarListIterator it(results);
    for (SymScalar* s = it.First(); s != nullptr; s = it.Next()) {
        // Other results are returned as expression text and need no local.
        if (s->IsTag(NodeTag::IntermediateVariable) && !locals.ContainsNode(*s)) {
            locals.Append(*s);
        }
    }
}

// A result of a function form that is itself a plain variable is a value the caller
// passes in, so it is a parameter too: left out, it would be a free (global) name of the
// generated function. Collection leaves results out of the parameters, as the procedure
// form needs; the function forms add them back here, after the others.
void AddResultVariablesToParameters(const SymScalarList& results, SymScalarList& parameters) {
    SymScalarListIterator it(results);
    for (SymScalar* s = it.First(); s != nullptr; s = it.Next()) {
        // A function whose result is just a becomes f(a) returning a. The test also keeps a vector
        // with a in both components from listing it twice.
        if ((*s)->IsPlainVariable() && !parameters.Contains(*s)) parameters.Append(*s);
    }
}

}  // namespace

// Returns a snapshot in list order, so a caller can loop over it while the list itself changes. An
// empty list gives an empty vector.
std::vector<SymScalar> ListElements(const SymScalarList& list) {
    std::vector<SymScalar> elements;
    SymScalarListIterator it(list);
    for (SymScalar* s = it.First(); s != nullptr; s = it.Next()) elements.push_back(*s);
    return elements;
}

// Engine start-up is tied to construction, so no entry point can run before it.
CodeGenerator::CodeGenerator() { InitializeEngine(); }

// --- Entry points -----------------------------------------------------------------------

int32_t CodeGenerator::CollectVariables(SymScalarList& results, SymScalarList& parameters,
                                        SymScalarList& locals) const {
    // One map serves all results, so that a variable occurring in several of them ends up as the
    // same instance.
    SymScalarLookupMap instances;
    {
        // Walks the list by pointer because the functional must act on the list's own elements;
        // ListElements would hand it copies.
        SymScalarListIterator it(results);
        for (SymScalar* s = it.First(); s != nullptr; s = it.Next()) {
            VariableConsolidationFunctional consolidate(instances);
            consolidate.Apply(*s);
        }
    }
    SymScalarList variables;
    for (SymScalar result : ListElements(results)) {
        DeepVarListFunctional collect(variables, true);
        collect.Apply(result);
    }
    for (const SymScalar& variable : ListElements(variables)) {
        // A variable that is itself a result is assigned or returned, so it is neither passed in
        // nor declared here.
        if (results.Contains(variable)) continue;
        // For a result that uses a plain variable a and an intermediate variable t, a goes to the
        // parameters and t to the locals.
        SymScalarList& target = variable->IsPlainVariable() ? parameters : locals;
        // The lists may arrive filled: existing entries keep their place and only new variables
        // are appended.
        if (!target.Contains(variable)) target.Append(variable);
    }
    return 0;
}

int32_t CodeGenerator::WriteProcedure(const std::wstring& name, SymScalarList& results,
                                      std::wstring& out) {
    SymScalarList parameters;
    SymScalarList locals;
    // A nonzero count would end the run before any text is written, so out never receives half a
    // procedure.
    if (CollectVariables(results, parameters, locals) != 0) return 0;
    EmitProcedure(name, results, parameters, locals, out);
    // The locals are assigned before the results, whose expressions may refer to them.
    EmitStatements(locals, out);
    EmitReturnList(name, results, out);
    return 0;
}

int32_t CodeGenerator::WriteScalarFunction(const std::wstring& name, const SymScalar& scalar,
                                           std::wstring& out) {
    SymScalarList results;
    // Collection changes expressions in place, so it works on a copy and the caller's expression
    // stays as it was. WriteProcedure, by contrast, works on the caller's list directly.
    results.Append(DeepCopyExpression(scalar));
    SymScalarList parameters;
    SymScalarList locals;
    if (CollectVariables(results, parameters, locals) != 0) return 0;
    // Both additions must follow the collection, which leaves results out of its lists, and
    // precede EmitFunction, which writes the lists.
    AddResultVariablesToLocals(results, locals);
    AddResultVariablesToParameters(results, parameters);
    EmitFunction(name, results, parameters, locals, out);
    EmitStatements(locals, out);
    // The consolidated result: its variables are the ones the parameters name.
    EmitReturnScalar(name, ListElements(results).front(), out);
    return 0;
}

int32_t CodeGenerator::WriteVectorFunction(const std::wstring& name, const SymVector& vector,
                                           std::wstring& out) {
    // One copier for both components, so that a node they share stays one node.
    ExpressionDeepCopier copier;
    SymScalarList results;
    results.Append(copier.Copy(vector.X()));
    results.Append(copier.Copy(vector.Y()));
    SymScalarList parameters;
    SymScalarList locals;
    if (CollectVariables(results, parameters, locals) != 0) return 0;
    AddResultVariablesToLocals(results, locals);
    AddResultVariablesToParameters(results, parameters);
    EmitFunction(name, results, parameters, locals, out);
    EmitStatements(locals, out);
    // Read back from the list, not from the vector passed in, so that the components use the
    // consolidated variables. Two results were appended, so both indexes exist.
    const std::vector<SymScalar> components = ListElements(results);
    EmitReturnVector(name, SymVector(components[0], components[1], false), out);
    return 0;
}

// --- Printing ---------------------------------------------------------------------------

std::wstring CodeGenerator::Print(const SymScalar& expression) const {
    return PrintFor(expression, Target(), 0);
}

std::wstring CodeGenerator::VectorText(const SymVector& vector) const {
    return BracketedPairText(Target(), vector.X(), vector.Y(), 0);
}

std::wstring CodeGenerator::DefinitionText(const SymScalar& node) const {
    // An intermediate variable yields its whole definition in the target's style; any other node
    // has none and prints as an expression.
    if (const auto* iv = node.As<RVIntermediateVariable>()) {
        return iv->DefinitionText(DefinitionTargetOf(Target()));
    }
    return Print(node);
}

// --- Base pieces ------------------------------------------------------------------------

std::wstring CodeGenerator::ListText(const SymScalarList& list) const {
    // Each element in the target's syntax: the engine text would spell constants
    // (pi, infinity) in a way no target reads.
    std::wstring text(1, OpenBracket());
    // With square brackets, a and b give [a, b]; an empty list gives just the bracket pair.
    const std::vector<SymScalar> elements = ListElements(list);
    for (size_t i = 0; i < elements.size(); ++i) {
        if (i > 0) text += L", ";
        text += Print(elements[i]);
    }
    return text + CloseBracket();
}

void CodeGenerator::EmitEachParameter(const SymScalarList& parameters, std::wstring& out) {
    const std::vector<SymScalar> p = ListElements(parameters);
    // The last flag lets a target leave out the separator: of three parameters, only i = 2
    // satisfies i + 1 == 3.
    for (size_t i = 0; i < p.size(); ++i) EmitParameter(p[i], out, i + 1 == p.size());
}

void CodeGenerator::EmitParameters(const SymScalarList& parameters, const SymScalarList& results,
                                   std::wstring& out) {
    EmitEachParameter(parameters, out);
    const std::vector<SymScalar> r = ListElements(results);
    // In the procedure form the results follow the parameters through a hook of their own, so a
    // target can mark them as outputs.
    for (size_t i = 0; i < r.size(); ++i) EmitSecondParameter(r[i], out, i + 1 == r.size());
}

void CodeGenerator::EmitLocals(const SymScalarList& locals, std::wstring& out) {
    for (const SymScalar& local : ListElements(locals)) {
        // Only intermediate variables are declared, although EmitStatements visits each local.
        if (local.IsTag(NodeTag::IntermediateVariable)) EmitLocalDeclaration(local, out);
    }
}

// Does nothing by default, so a target overrides only the pieces its syntax has.
void CodeGenerator::EmitReturnList(const std::wstring&, const SymScalarList&, std::wstring&) {}

void CodeGenerator::EmitStatements(const SymScalarList& locals, std::wstring& out) {
    // Statements keep the list order, so a local must stand after those its definition uses.
    for (const SymScalar& local : ListElements(locals)) EmitStatement(local, out);
}

void CodeGenerator::EmitLocalDeclaration(const SymScalar&, std::wstring&) {}
void CodeGenerator::EmitParameter(const SymScalar&, std::wstring&, bool) {}

void CodeGenerator::EmitSecondParameter(const SymScalar& node, std::wstring& out, bool isLast) {
    // Targets that write results like ordinary parameters need to override EmitParameter alone.
    EmitParameter(node, out, isLast);
}

void CodeGenerator::EmitProcedureHeader(const std::wstring&, std::wstring&, bool) {}

void CodeGenerator::EmitBody(const SymScalarList&, const SymScalarList& locals, std::wstring& out) {
    EmitLocals(locals, out);
}

void CodeGenerator::EmitFunctionHeader(const std::wstring& name, std::wstring& out,
                                       bool noArguments) {
    // By default a function opens like a procedure; a target overrides this only when the two
    // differ.
    EmitProcedureHeader(name, out, noArguments);
}

void CodeGenerator::EmitFunctionBody(const SymScalarList& results, const SymScalarList& locals,
                                     std::wstring& out) {
    EmitLocals(results, out);
    EmitLocals(locals, out);
}

void CodeGenerator::EmitReturnVector(const std::wstring&, const SymVector&, std::wstring&) {}
void CodeGenerator::EmitReturnScalar(const std::wstring&, const SymScalar&, std::wstring&) {}

void CodeGenerator::EmitProcedure(const std::wstring& name, const SymScalarList& results,
                                  const SymScalarList& parameters, const SymScalarList& locals,
                                  std::wstring& out) {
    // Results count as arguments here, because the procedure form passes them to EmitParameters as
    // well.
    const bool noArguments = results.IsEmpty() && parameters.IsEmpty();
    EmitProcedureHeader(name, out, noArguments);
    EmitParameters(parameters, results, out);
    EmitBody(results, locals, out);
}

void CodeGenerator::EmitFunction(const std::wstring& name, const SymScalarList& results,
                                 const SymScalarList& parameters, const SymScalarList& locals,
                                 std::wstring& out) {
    // A constant scalar has one result and no parameters, so the flag is true; a vector has two
    // results, so it is false even without parameters.
    const bool noArguments = ListElements(results).size() < 2 && parameters.IsEmpty();
    EmitFunctionHeader(name, out, noArguments);
    // The result list is passed empty because a function hands its values back through the return
    // piece.
    EmitParameters(parameters, SymScalarList(), out);
    EmitFunctionBody(results, locals, out);
}

}  // namespace qb
