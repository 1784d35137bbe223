#pragma once

// CodeGenerator: writes a result that names sub-expressions (intermediate variables)
// as a small program of another system. The free variables become parameters, the
// intermediate variables locals assigned in dependency order, and the result is
// returned at the end. The base fixes the order of the pieces; one subclass per
// target overrides the pieces (algebra_code_generators.h, c_code_generators.h).
//
// A generator is a temporary for one piece of output. Every operation appends to an
// output text the caller owns; "a line" is text followed by CR LF.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/expr/sym_scalar.h"
#include "engine/expr/sym_scalar_list.h"
#include "engine/expr/printers/system_printers.h"

namespace qb {

class SymVector;

class CodeGenerator {
  public:
    virtual ~CodeGenerator() = default;
    CodeGenerator(const CodeGenerator&) = delete;
    CodeGenerator& operator=(const CodeGenerator&) = delete;

    // --- Entry points (each returns 0) ------------------------------------------------
    // Makes equal variables of the results share one node (in place), then lists the
    // plain variables as parameters and the intermediate variables as locals, each
    // once, in order of first occurrence, every local after the locals its definition
    // uses; nothing that is itself a result is listed.
    int32_t CollectVariables(SymScalarList& results, SymScalarList& parameters,
                             SymScalarList& locals) const;
    // The procedure form: header, parameters, body, statements, the result list.
    int32_t WriteProcedure(const std::wstring& name, SymScalarList& results, std::wstring& out);
    // The function forms of one scalar or of a vector's two components. They print a
    // deep copy: the consolidation of CollectVariables rewrites the results in place,
    // and a held value that is printed must stay as it was (an intermediate variable
    // and a plain variable of the same name would otherwise become one node of it).
    int32_t WriteScalarFunction(const std::wstring& name, const SymScalar& scalar,
                                std::wstring& out);
    int32_t WriteVectorFunction(const std::wstring& name, const SymVector& vector,
                                std::wstring& out);

    // The printer the generator writes names and expressions with, and its text of a
    // vector's components (the target's list brackets around x and y).
    virtual PrintTarget Target() const = 0;
    std::wstring Print(const SymScalar& expression) const;
    std::wstring VectorText(const SymVector& vector) const;

  protected:
    // Initialises the engine (engine_initialization.h): a generator may be the first
    // thing a program uses.
    CodeGenerator();

    // --- The pieces ------------------------------------------------------------------
    virtual std::wstring ListText(const SymScalarList& list) const;
    virtual void EmitParameters(const SymScalarList& parameters, const SymScalarList& results,
                                std::wstring& out);
    virtual void EmitLocals(const SymScalarList& locals, std::wstring& out);
    virtual void EmitReturnList(const std::wstring& name, const SymScalarList& results,
                                std::wstring& out);
    virtual void EmitStatements(const SymScalarList& locals, std::wstring& out);
    virtual void EmitStatement(const SymScalar& node, std::wstring& out) = 0;
    virtual void EmitLocalDeclaration(const SymScalar& node, std::wstring& out);
    virtual void EmitParameter(const SymScalar& node, std::wstring& out, bool isLast);
    virtual void EmitSecondParameter(const SymScalar& node, std::wstring& out, bool isLast);
    virtual void EmitProcedureHeader(const std::wstring& name, std::wstring& out, bool noArguments);
    virtual void EmitBody(const SymScalarList& results, const SymScalarList& locals,
                          std::wstring& out);
    virtual void EmitFunctionHeader(const std::wstring& name, std::wstring& out, bool noArguments);
    virtual void EmitFunctionBody(const SymScalarList& results, const SymScalarList& locals,
                                  std::wstring& out);
    virtual void EmitReturnVector(const std::wstring& name, const SymVector& vector,
                                  std::wstring& out);
    virtual void EmitReturnScalar(const std::wstring& name, const SymScalar& scalar,
                                  std::wstring& out);
    virtual wchar_t OpenBracket() const { return L'['; }
    virtual wchar_t CloseBracket() const { return L']'; }

    // Never overridden: the header, the parameters and the opening of the body.
    void EmitProcedure(const std::wstring& name, const SymScalarList& results,
                       const SymScalarList& parameters, const SymScalarList& locals,
                       std::wstring& out);
    void EmitFunction(const std::wstring& name, const SymScalarList& results,
                      const SymScalarList& parameters, const SymScalarList& locals,
                      std::wstring& out);

    // EmitParameter for each parameter, is-last true for the last (the algebra systems
    // list the parameters alone).
    void EmitEachParameter(const SymScalarList& parameters, std::wstring& out);

    // --- Text helpers ------------------------------------------------------------------
    static void AppendLine(std::wstring& out, const std::wstring& text) {
        out += text;
        out += L"\r\n";
    }
    static void NewLine(std::wstring& out) { out += L"\r\n"; }
    // The intermediate variable's "name separator definition" for the target; the
    // node's own text for any other kind.
    std::wstring DefinitionText(const SymScalar& node) const;

    const std::wstring indent_ = L"    ";
};

// The elements of a list in order (handles sharing the list's nodes).
std::vector<SymScalar> ListElements(const SymScalarList& list);

}  // namespace qb
