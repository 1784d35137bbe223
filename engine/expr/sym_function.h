#pragma once

// User-defined functions of one variable and the counted handle that shares them.
//
//   SymBaseFunction        the function object: name, numeric and symbolic value at an
//                          argument, derivative function, comparison, texts, stream
//                          fields
//   SymFunctionBody        f(t) = body, given by an expression in a parameter (no name)
//   SymGenericFunction     g, known by its name; its definition (another function) is
//                          supplied and may be replaced later (Define raises its version)
//   SymDerivativeFunction  f' of another function; its definition, the derivative of
//                          the other function's definition, is cached per definition
//                          version, so redefining g changes g' as well
//   SymFunction            the counted handle every holder uses (the application node
//                          f(u), the definitions of other functions)
//
// The count of a function object is a plain int: the handles sharing one function are
// copied and released on one thread at a time (expressions belong to one thread).
//
// Stream form (inside an application node's body): int32 function kind, then the
// function's fields. The kinds are 1 (body), 3 (generic) and 4 (derivative); an empty
// handle (a generic function not defined yet) is written as kind 0. Reading any other
// kind fails with StreamFormatError.

#include <cstdint>
#include <string>

#include "engine/expr/hb_name.h"
#include "engine/expr/sym_scalar.h"

namespace qb {

class SymBaseFunction;
class SymFunctionLookupMap;

class SymFunction {
  public:
    // Empty: no function.
    SymFunction() noexcept = default;
    // Shares the function (null gives an empty handle).
    explicit SymFunction(SymBaseFunction* function) noexcept;
    SymFunction(const SymFunction& other) noexcept;
    SymFunction(SymFunction&& other) noexcept;
    // Sharing the same function changes nothing; otherwise the new function gains its
    // count before the old one is released.
    SymFunction& operator=(const SymFunction& other) noexcept;
    SymFunction& operator=(SymFunction&& other) noexcept;
    ~SymFunction() { Release(); }

    // Drops this handle's share: the function is deleted when this was the last one.
    void Release() noexcept;

    bool IsEmpty() const noexcept { return function_ == nullptr; }
    explicit operator bool() const noexcept { return function_ != nullptr; }
    SymBaseFunction* Get() const noexcept { return function_; }
    SymBaseFunction* operator->() const noexcept { return function_; }
    SymBaseFunction& operator*() const noexcept { return *function_; }
    bool SameFunction(const SymFunction& other) const noexcept {
        return function_ == other.function_;
    }

    // int32 kind (0 for an empty handle), then the function's fields.
    void WriteTo(HBWriteFile& stream) const;
    // Replaces the function by a new one of the kind read, which reads its fields.
    // Throws StreamFormatError for an unknown kind or function forms nested deeper than
    // kMaxFunctionNesting.
    void ReadFrom(HBReadFile& stream);

    // The function's content MathML; empty for an empty handle.
    std::wstring ToMathMLContent(int32_t digits) const;

  private:
    SymBaseFunction* function_ = nullptr;
};

// The deepest chain of function forms an image may nest (a derivative of a
// derivative ..., or generic definitions inside definitions).
inline constexpr int32_t kMaxFunctionNesting = 256;

// The shape of the default definition a generic function receives when it is
// registered undefined: shape 2 a sine wave, any other a bump, fitted to the ranges.
struct DefaultShape {
    int32_t shape = 0;
    HBReal xMin = HBReal(-6.0);
    HBReal xMax = HBReal(6.0);
    HBReal yMin = HBReal(0.0);
    HBReal yMax = HBReal(5.0);
};

class SymBaseFunction {
  public:
    enum FunctionKindValue : int32_t {
        kNoFunction = 0,
        kBodyFunction = 1,
        kGenericFunction = 3,
        kDerivativeFunction = 4,
    };

    SymBaseFunction(const SymBaseFunction&) = delete;
    SymBaseFunction& operator=(const SymBaseFunction&) = delete;
    virtual ~SymBaseFunction() = default;

    // Puts the expressions that define the function in canonical form, in place
    // (each kind says which).
    virtual void Canonicalize() = 0;
    // A new function of the same kind (see each kind for what it shares).
    virtual SymFunction Clone() const = 0;
    // The stream fields. Base: nothing.
    virtual void ReadFrom(HBReadFile& stream);
    virtual void WriteTo(HBWriteFile& stream) const;
    // 1 body, 3 generic, 4 derivative. Base: 0.
    virtual int32_t FunctionKind() const;
    // The function applied to an argument expression.
    virtual SymScalar EvaluateSymbolic(const SymScalar& argument) const = 0;
    // The value at x; indeterminate where the function has no definition.
    virtual HBReal EvaluateNumeric(const HBReal& x) const = 0;
    // The derivative as a function.
    virtual SymFunction DerivativeFunction() const = 0;
    // Base: the empty name.
    virtual HBName GetName() const;
    // 0 equal, 1 this sorts after other, 2 before. Base: by kind (the smaller kind
    // first); functions of the same kind compare equal.
    virtual int32_t Compare(const SymBaseFunction& other) const;
    // The function whose values define this one. Base: this function.
    virtual SymFunction GetDefinition() const;
    // Grows with every new definition. Base: 0.
    virtual int32_t DefinitionVersion() const;
    // Base: ignored.
    virtual void Define(const SymFunction& definition);
    // The function of the table that this one stands for, so that every use of one
    // name shares one function (engine/algebra/function_lookup_map.cpp). Base: this
    // function.
    virtual SymFunction Consolidate(SymFunctionLookupMap& table) const;
    // Base: the empty element named by the name text ("</>" without a name).
    virtual std::wstring ToMathMLContent(int32_t digits) const;
    // Base: the name text.
    virtual std::wstring MapleName() const;
    // Base: empty.
    virtual std::wstring MathMLElement() const;

    int32_t RefCount() const noexcept { return refCount_; }
    std::wstring NameText() const { return GetName().GetText(); }

  protected:
    SymBaseFunction() = default;
    // A handle on this function (operations that answer "this function").
    SymFunction Self() const { return SymFunction(const_cast<SymBaseFunction*>(this)); }

  private:
    friend class SymFunction;
    mutable int32_t refCount_ = 0;
};

// f(t) = body. The parameter is a variable; comparison looks at the bodies only.
class SymFunctionBody final : public SymBaseFunction {
  public:
    // Body and parameter integer 0: for the stream reader.
    SymFunctionBody();
    SymFunctionBody(const SymScalar& body, const SymScalar& parameter);

    const SymScalar& Body() const { return body_; }
    const SymScalar& Parameter() const { return parameter_; }

    void Canonicalize() override;
    SymFunction Clone() const override;
    void ReadFrom(HBReadFile& stream) override;
    void WriteTo(HBWriteFile& stream) const override;
    int32_t FunctionKind() const override { return kBodyFunction; }
    // The body with the parameter replaced by the argument (also inside intermediate
    // variables).
    SymScalar EvaluateSymbolic(const SymScalar& argument) const override;
    // The body's value with the parameter at x. A definition that reaches itself
    // again through applications (g defined by a body that applies g) is cut off
    // after kMaxFunctionEvaluationDepth nested evaluations with an indeterminate value.
    HBReal EvaluateNumeric(const HBReal& x) const override;
    // The body function of d(body)/d(parameter), simplified, over the same parameter.
    SymFunction DerivativeFunction() const override;
    // The function has no name: the lambda element over its parameter and body.
    std::wstring ToMathMLContent(int32_t digits) const override;
    int32_t Compare(const SymBaseFunction& other) const override;

  private:
    SymScalar body_;
    SymScalar parameter_;
};

// The most nested numeric evaluations of function bodies on one thread.
inline constexpr int32_t kMaxFunctionEvaluationDepth = 200;

class SymGenericFunction final : public SymBaseFunction {
  public:
    // An empty name and no definition: for the stream reader.
    SymGenericFunction() = default;
    // Not defined yet (the definition given here does not count as defined), version
    // 0, the default shape.
    SymGenericFunction(const HBName& name, const SymFunction& definition);

    bool IsDefined() const { return defined_; }
    const DefaultShape& GetDefaultShape() const { return defaultShape_; }
    void SetDefaultShape(const DefaultShape& shape) { defaultShape_ = shape; }

    // The same name sharing the definition; defined flag, version and shape start
    // afresh.
    void Canonicalize() override;
    SymFunction Clone() const override;
    // Name, definition, int32 defined flag (read: any non-zero value is defined).
    void ReadFrom(HBReadFile& stream) override;
    void WriteTo(HBWriteFile& stream) const override;
    int32_t FunctionKind() const override { return kGenericFunction; }
    // The application g(u): a generic function stays unevaluated.
    SymScalar EvaluateSymbolic(const SymScalar& argument) const override;
    // The definition's value; indeterminate without a definition.
    HBReal EvaluateNumeric(const HBReal& x) const override;
    // The derivative function g' of this function.
    SymFunction DerivativeFunction() const override;
    HBName GetName() const override { return name_; }
    // By name.
    int32_t Compare(const SymBaseFunction& other) const override;
    // A copy of the definition handle (empty when there is none).
    SymFunction GetDefinition() const override { return definition_; }
    int32_t DefinitionVersion() const override { return version_; }
    // Takes the definition, raises the version and marks the function defined.
    void Define(const SymFunction& definition) override;
    // The table's function of this name; this one is registered when the name is new.
    SymFunction Consolidate(SymFunctionLookupMap& table) const override;
    // <fn><ci>name</ci></fn>
    std::wstring ToMathMLContent(int32_t digits) const override;
    std::wstring MathMLElement() const override { return L"fn"; }

  private:
    HBName name_;
    SymFunction definition_;
    bool defined_ = false;
    int32_t version_ = 0;
    DefaultShape defaultShape_;
};

class SymDerivativeFunction final : public SymBaseFunction {
  public:
    // No function: for the stream reader.
    SymDerivativeFunction() = default;
    explicit SymDerivativeFunction(const SymFunction& function) : function_(function) {}

    // The function differentiated.
    const SymFunction& Function() const { return function_; }

    void Canonicalize() override;
    SymFunction Clone() const override;
    void ReadFrom(HBReadFile& stream) override;
    void WriteTo(HBWriteFile& stream) const override;
    int32_t FunctionKind() const override { return kDerivativeFunction; }
    // The application f'(u), unevaluated.
    SymScalar EvaluateSymbolic(const SymScalar& argument) const override;
    // The value of the definition (see GetDefinition); indeterminate without one.
    HBReal EvaluateNumeric(const HBReal& x) const override;
    // f'' as a derivative function of this one.
    SymFunction DerivativeFunction() const override;
    // The differentiated function's name with a prime added to its base ("g'", and
    // "g'[1]" for a subscripted g[1]).
    HBName GetName() const override;
    // By the differentiated functions.
    int32_t Compare(const SymBaseFunction& other) const override;
    // The derivative function of the differentiated function's definition, rebuilt
    // when that definition's version has changed since the last use (and at the first
    // use). Empty when the differentiated function has no definition.
    SymFunction GetDefinition() const override;
    // The version the cached derivative was built for (-1 before the first use).
    int32_t DefinitionVersion() const override { return cacheStamp_; }
    // A new derivative function of the consolidated differentiated function.
    SymFunction Consolidate(SymFunctionLookupMap& table) const override;
    // <apply><diff/>inner</apply>
    std::wstring ToMathMLContent(int32_t digits) const override;
    // "D(" inner ")".
    std::wstring MapleName() const override;
    std::wstring MathMLElement() const override { return L"diff"; }

  private:
    SymFunction function_;
    mutable SymFunction cachedDerivative_;
    mutable int32_t cacheStamp_ = -1;
};

// When the node is a function application of a generic function, that function takes
// the shape; otherwise nothing.
void SetDefaultShape(const SymScalar& node, const DefaultShape& shape);

}  // namespace qb
