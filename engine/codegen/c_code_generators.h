#pragma once

// The C-family generators. CCodeGenerator writes the method header of the C family and
// a function form (a double-valued function of double parameters); JavaCodeGenerator
// adds nothing; JavaAppletCodeGenerator writes the applet's recomputation method, whose
// results are fields of the applet. Expressions are printed in Java syntax: C reads the
// same text once CMathPrelude() has defined the Math names it uses.

#include "engine/codegen/code_generator.h"

namespace qb {

class CCodeGenerator : public CodeGenerator {
  public:
    CCodeGenerator() = default;
    PrintTarget Target() const override { return PrintTarget::kJava; }

  protected:
    void EmitProcedureHeader(const std::wstring& name, std::wstring& out,
                             bool noArguments) override;
    // Function form: "double name(double p, ...)", "{", declarations, statements,
    // "return value;", "}".
    void EmitFunctionHeader(const std::wstring& name, std::wstring& out, bool noArguments) override;
    void EmitParameters(const SymScalarList& parameters, const SymScalarList& results,
                        std::wstring& out) override;
    void EmitParameter(const SymScalar& node, std::wstring& out, bool isLast) override;
    void EmitFunctionBody(const SymScalarList& results, const SymScalarList& locals,
                          std::wstring& out) override;
    void EmitLocalDeclaration(const SymScalar& node, std::wstring& out) override;
    void EmitStatement(const SymScalar& node, std::wstring& out) override;
    void EmitReturnScalar(const std::wstring& name, const SymScalar& scalar,
                          std::wstring& out) override;

    // The word in front of a function's name.
    virtual std::wstring FunctionPrefix() const { return L"double "; }

  private:
    bool inFunction_ = false;
};

class JavaCodeGenerator : public CCodeGenerator {
  public:
    JavaCodeGenerator() = default;

  protected:
    std::wstring FunctionPrefix() const override { return L"static double "; }
};

class JavaAppletCodeGenerator final : public JavaCodeGenerator {
  public:
    JavaAppletCodeGenerator() = default;

  protected:
    void EmitParameters(const SymScalarList& parameters, const SymScalarList& results,
                        std::wstring& out) override;
    void EmitBody(const SymScalarList& results, const SymScalarList& locals,
                  std::wstring& out) override;
    void EmitReturnList(const std::wstring& name, const SymScalarList& results,
                        std::wstring& out) override;
};

// C definitions that let C compile the Java text of expressions: a constant object
// Math with PI and the functions Math.sin, Math.pow, Math.abs, Math.signum, ... over
// the C library. Put it in front of functions written by CCodeGenerator, once per
// program (Math has external linkage, so that a program using none of it compiles
// without warnings).
std::wstring CMathPrelude();

}  // namespace qb
