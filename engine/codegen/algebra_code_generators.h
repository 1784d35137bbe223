/*
 * Declares one generator per target system, each made of small steps that write their piece of the
 * text into a string handed along by reference. Maple, Derive, Maxima, TI-Nspire and Mathematica
 * build directly on CodeGenerator. MuPAD refines Maple, and the dynamic module refines
 * Mathematica, so a change in either parent reaches its child wherever the child has no override.
 * Target() names the printer language, while the Emit steps supply the frame around the printed
 * expressions. Apart from one constant indent in the Mathematica class, the generators declare no
 * fields of their own, so what a step needs arrives as arguments.
 */
#pragma once

// The code generators of the other algebra systems: procedures and functions for
// Maple, MuPAD, Derive, Maxima, TI-Nspire and Mathematica. Each class overrides only
// the pieces of CodeGenerator; names and expressions come from the system's printer
// with flat names.

#include "engine/codegen/code_generator.h"

namespace qb {

// Not final, because MupadCodeGenerator inherits these steps. It replaces only Target(),
// EmitBody() and EndLine(), so an edit to the header, parameters, locals, statements or returns
// here changes MuPAD output too.
class MapleCodeGenerator : public CodeGenerator {
  public:
    MapleCodeGenerator() = default;
    PrintTarget Target() const override { return PrintTarget::kMaple; }

  protected:
    void EmitProcedureHeader(const std::wstring& name, std::wstring& out,
                             bool noArguments) override;
    void EmitParameters(const SymScalarList& parameters, const SymScalarList& results,
                        std::wstring& out) override;
    void EmitParameter(const SymScalar& node, std::wstring& out, bool isLast) override;
    void EmitBody(const SymScalarList& results, const SymScalarList& locals,
                  std::wstring& out) override;
    void EmitFunctionBody(const SymScalarList& results, const SymScalarList& locals,
                          std::wstring& out) override;
    void EmitLocals(const SymScalarList& locals, std::wstring& out) override;
    void EmitStatement(const SymScalar& node, std::wstring& out) override;
    void EmitReturnScalar(const std::wstring& name, const SymScalar& scalar,
                          std::wstring& out) override;
    void EmitReturnVector(const std::wstring& name, const SymVector& vector,
                          std::wstring& out) override;
    void EmitReturnList(const std::wstring& name, const SymScalarList& results,
                        std::wstring& out) override;

    // The last line of a procedure.
    virtual std::wstring EndLine() const { return L"end;"; }
    // Takes finished text instead of a symbol, so a scalar, a vector and a list can share one way
    // of writing a return. It is not virtual: MuPAD can call it but cannot give it another form.
    void EmitReturnText(const std::wstring& text, std::wstring& out);
};

// As Maple, with "begin " after the locals and "end_proc;" at the end.
class MupadCodeGenerator final : public MapleCodeGenerator {
  public:
    MupadCodeGenerator() = default;
    // Needed although most of the class is inherited: without it the MuPAD frame would be filled
    // with names and expressions in Maple's syntax.
    PrintTarget Target() const override { return PrintTarget::kMupad; }

  protected:
    // The extra word belongs between the locals and the first statement, in the middle of the
    // body, so it cannot be added by writing something before or after a call to the Maple
    // version. EmitFunctionBody() has no override here and keeps Maple's form.
    void EmitBody(const SymScalarList& results, const SymScalarList& locals,
                  std::wstring& out) override;
    // Code inherited from Maple that closes a procedure has to ask EndLine() for the text. A
    // literal "end;" there would give MuPAD the wrong closing word.
    std::wstring EndLine() const override { return L"end_proc;"; }
};

// Overrides the same ten Emit steps as the Maple class but shares no code with it, so a change to
// Maple's statements or returns does not carry over and has to be repeated here if Derive needs
// it.
class DeriveCodeGenerator final : public CodeGenerator {
  public:
    DeriveCodeGenerator() = default;
    PrintTarget Target() const override { return PrintTarget::kDerive; }

  protected:
    void EmitProcedureHeader(const std::wstring& name, std::wstring& out,
                             bool noArguments) override;
    void EmitParameters(const SymScalarList& parameters, const SymScalarList& results,
                        std::wstring& out) override;
    void EmitParameter(const SymScalar& node, std::wstring& out, bool isLast) override;
    void EmitBody(const SymScalarList& results, const SymScalarList& locals,
                  std::wstring& out) override;
    void EmitFunctionBody(const SymScalarList& results, const SymScalarList& locals,
                          std::wstring& out) override;
    void EmitLocals(const SymScalarList& locals, std::wstring& out) override;
    void EmitStatement(const SymScalar& node, std::wstring& out) override;
    void EmitReturnScalar(const std::wstring& name, const SymScalar& scalar,
                          std::wstring& out) override;
    void EmitReturnVector(const std::wstring& name, const SymVector& vector,
                          std::wstring& out) override;
    void EmitReturnList(const std::wstring& name, const SymScalarList& results,
                        std::wstring& out) override;
};

// Like Derive, it replaces all ten steps on its own. The difference visible here is that the step
// for locals is empty.
class MaximaCodeGenerator final : public CodeGenerator {
  public:
    MaximaCodeGenerator() = default;
    PrintTarget Target() const override { return PrintTarget::kMaxima; }

  protected:
    void EmitProcedureHeader(const std::wstring& name, std::wstring& out,
                             bool noArguments) override;
    void EmitParameters(const SymScalarList& parameters, const SymScalarList& results,
                        std::wstring& out) override;
    void EmitParameter(const SymScalar& node, std::wstring& out, bool isLast) override;
    void EmitBody(const SymScalarList& results, const SymScalarList& locals,
                  std::wstring& out) override;
    void EmitFunctionBody(const SymScalarList& results, const SymScalarList& locals,
                          std::wstring& out) override;
    // Writes nothing, so a call through the base interface leaves the text unchanged. The locals
    // are not lost: EmitBody() and EmitFunctionBody() receive them as an argument of their own.
    void EmitLocals(const SymScalarList&, std::wstring&) override {}
    void EmitStatement(const SymScalar& node, std::wstring& out) override;
    void EmitReturnScalar(const std::wstring& name, const SymScalar& scalar,
                          std::wstring& out) override;
    void EmitReturnVector(const std::wstring& name, const SymVector& vector,
                          std::wstring& out) override;
    void EmitReturnList(const std::wstring& name, const SymScalarList& results,
                        std::wstring& out) override;
};

// Independent of the other generators. Unlike Maxima it has a real step for locals, so locals can
// add text of their own in addition to the statements.
class NSpireCodeGenerator final : public CodeGenerator {
  public:
    NSpireCodeGenerator() = default;
    PrintTarget Target() const override { return PrintTarget::kNSpire; }

  protected:
    void EmitProcedureHeader(const std::wstring& name, std::wstring& out,
                             bool noArguments) override;
    void EmitParameters(const SymScalarList& parameters, const SymScalarList& results,
                        std::wstring& out) override;
    void EmitParameter(const SymScalar& node, std::wstring& out, bool isLast) override;
    void EmitBody(const SymScalarList& results, const SymScalarList& locals,
                  std::wstring& out) override;
    void EmitFunctionBody(const SymScalarList& results, const SymScalarList& locals,
                          std::wstring& out) override;
    void EmitLocals(const SymScalarList& locals, std::wstring& out) override;
    void EmitStatement(const SymScalar& node, std::wstring& out) override;
    void EmitReturnScalar(const std::wstring& name, const SymScalar& scalar,
                          std::wstring& out) override;
    void EmitReturnVector(const std::wstring& name, const SymVector& vector,
                          std::wstring& out) override;
    void EmitReturnList(const std::wstring& name, const SymScalarList& results,
                        std::wstring& out) override;
};

// Left open for the dynamic module class below. EmitParameter() and EmitLocals() are not
// overridden, so for these two steps the behaviour of CodeGenerator applies.
class MathematicaCodeGenerator : public CodeGenerator {
  public:
    MathematicaCodeGenerator() = default;
    PrintTarget Target() const override { return PrintTarget::kMathematica; }

  protected:
    void EmitProcedureHeader(const std::wstring& name, std::wstring& out,
                             bool noArguments) override;
    // The parameter step adds no text for a plain Mathematica procedure or function. The dynamic
    // module replaces it, because there the parameters open the variable list.
    void EmitParameters(const SymScalarList&, const SymScalarList&, std::wstring&) override {}
    void EmitBody(const SymScalarList& results, const SymScalarList& locals,
                  std::wstring& out) override;
    void EmitFunctionBody(const SymScalarList& results, const SymScalarList& locals,
                          std::wstring& out) override;
    void EmitStatement(const SymScalar& node, std::wstring& out) override;
    void EmitReturnScalar(const std::wstring& name, const SymScalar& scalar,
                          std::wstring& out) override;
    void EmitReturnVector(const std::wstring& name, const SymVector& vector,
                          std::wstring& out) override;
    void EmitReturnList(const std::wstring& name, const SymScalarList& results,
                        std::wstring& out) override;
    // Mathematica writes lists in braces and uses square brackets for function arguments. The two
    // bracket methods must stay a matching pair.
    wchar_t OpenBracket() const override { return L'{'; }
    wchar_t CloseBracket() const override { return L'}'; }
    // Virtual so that the dynamic module can put name=value in the same place. The isLast flag
    // matters because the last item has to end the list instead of announcing another one.
    virtual void EmitModuleVariable(const SymScalar& node, std::wstring& out, bool isLast);

    // Protected, so the dynamic module can use the same four spaces. As a const member it also
    // makes the class impossible to copy-assign.
    const std::wstring closingIndent_ = L"    ";

  private:
    // Private, unlike its Maple namesake, so the dynamic module cannot call it directly and
    // reaches it only through inherited return steps.
    void EmitReturnText(const std::wstring& text, std::wstring& out);
};

// The variable list and the statements of a Mathematica DynamicModule, written after
// the text its writer has put out: the parameters with their current values, the
// locals and the results as module variables, then one Dynamic statement per local
// (dependency order) and per result (result order).
class MathematicaDynamicModuleCodeGenerator final : public MathematicaCodeGenerator {
  public:
    // Target() is not overridden, so it stays kMathematica and the module's expressions are
    // printed as in ordinary Mathematica code.
    MathematicaDynamicModuleCodeGenerator() = default;

  protected:
    // Replaces the empty step of the parent. The variable list may be closed only once: an item
    // passed as last writes "},", so flagging two items as last would close the list twice. A
    // variable a with value 2 gives "a=2, " in the middle and "a=2}," at the end.
    void EmitParameters(const SymScalarList& parameters, const SymScalarList& results,
                        std::wstring& out) override;
    void EmitBody(const SymScalarList& results, const SymScalarList& locals,
                  std::wstring& out) override;
    // name=value, then "}," after the last, ", " otherwise.
    void EmitModuleVariable(const SymScalar& node, std::wstring& out, bool isLast) override;
    // name, then "}," after the last, ", " otherwise.
    void EmitSecondParameter(const SymScalar& node, std::wstring& out, bool isLast) override;
    // The definition with "Dynamic@" right after its first "=".
    void EmitStatement(const SymScalar& node, std::wstring& out) override;
    // Only the list form is replaced. Scalar and vector returns stay as in
    // MathematicaCodeGenerator.
    void EmitReturnList(const std::wstring& name, const SymScalarList& results,
                        std::wstring& out) override;
};

}  // namespace qb
