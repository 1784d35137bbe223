#pragma once

// RVIntermediateVariable: a named sub-expression, type tag 10. It pairs a symbol
// (what printed results show, usually a variable with a generated name) with the
// expression the symbol stands for, so that large results print compactly while
// evaluation, differentiation and deep substitution see through to the definition.
//
// The node is a leaf: traversals enter the definition only when they ask for it
// (DescendIntoDefinitions). Its value is refreshed from the definition at most once
// per change-counter value, so a definition shared by many expressions is evaluated
// once per change.
//
// The mark is a number given by the creator; the substitution functionals put an
// intermediate variable back into an expression only when its mark is below 100.
// Deep substitutes start at mark 0; deep copies keep it.
//
// An intermediate variable may be its own symbol (RestoreFields with a handle on
// the node; the byte image reader refuses such images). Such a node keeps no counted
// reference to itself (that would keep it alive for ever): Symbol() answers a handle
// on the node, the traversals do not enter the symbol, and the printers and the
// order show the definition instead.

#include <cstdint>
#include <string>
#include <utility>

#include "engine/expr/sym_scalar.h"

namespace qb {

// The external systems whose assignment syntax DefinitionText writes.
enum class DefinitionTarget : int32_t {
    Maple,  // also used by the C code generator
    Mathematica,
    Java,
    Mupad,
    Derive,
    Maxima,
    NSpire,
};

class RVIntermediateVariable final : public RValue {
  public:
    static constexpr NodeTag kTag = NodeTag::IntermediateVariable;
    // Marks from this value up keep the variable out of the substitution functionals.
    static constexpr int32_t kKeepMark = 100;

    // Both handles integer 0, mark 0; for the stream reader.
    RVIntermediateVariable();
    RVIntermediateVariable(const SymScalar& symbol, const SymScalar& definition, int32_t mark);

    // --- Fields -----------------------------------------------------------------------
    // A handle on the symbol (on this node when it is its own symbol).
    SymScalar Symbol() const { return selfSymbol_ ? Self() : symbol_; }
    bool HasSelfSymbol() const noexcept { return selfSymbol_; }
    const SymScalar& Definition() const noexcept { return definition_; }
    int32_t Mark() const noexcept { return mark_; }

    // True when x's node is this intermediate variable: the very node, the node this
    // one's symbol holds, or one standing for the very same symbol node.
    bool IsSameVariable(const SymScalar& x) const;

    // For the stream reader, which fills a default-constructed node; a symbol that is
    // this node makes it its own symbol.
    void RestoreFields(const SymScalar& symbol, const SymScalar& definition, int32_t mark);

    // A fresh node with this one's mark, sign code and dependency state over the given
    // symbol and definition; a copy of a variable that is its own symbol is its own
    // symbol too (symbol is then ignored). The deep copy uses it.
    SymScalar CopyWith(const SymScalar& symbol, const SymScalar& definition) const;

    // --- Byte image: int32 mark, symbol handle, definition handle -----------------------
    void WriteBody(HBWriteFile& stream) const override;
    void ReadBody(HBReadFile& stream) override;

    // --- Definition operations (in place: every expression sharing the node sees
    // the change after its next refresh) ------------------------------------------------
    void SetDefinition(const SymScalar& definition) { definition_ = definition; }
    // The definition becomes operation(copy of the definition); operation is any
    // callable taking and returning a SymScalar.
    template <class Operation>
    void TransformDefinition(Operation&& operation) {
        SymScalar current = definition_;
        definition_ = std::forward<Operation>(operation)(std::move(current));
    }
    // The assignment "symbol separator definition" in the target's syntax, both sides
    // printed by the target's printer: " := " for Maple, MuPAD, Derive and TI-Nspire,
    // " = " for Mathematica and Java, " : " for Maxima. The code generators add their
    // own statement terminator.
    std::wstring DefinitionText(DefinitionTarget target) const;

    // --- Values -----------------------------------------------------------------------
    // The definition handle's cached value.
    HBReal NumericValue() const override;
    // Refreshes the definition node when stale, then caches its value.
    void RefreshValue() const override;

    // --- Printers: the symbol's text for the target -------------------------------------
    std::wstring ToText(int32_t digits) const override;
    std::wstring ToMathematica(int32_t option) const override;
    std::wstring ToJava() const override;
    std::wstring ToMaple(int32_t option) const override;
    std::wstring ToMupad(int32_t option) const override;
    std::wstring ToDerive(int32_t option) const override;
    std::wstring ToMaxima(int32_t option) const override;
    std::wstring ToNSpire(int32_t option) const override;
    // The symbol's content MathML, which for a variable is already an identifier
    // element; any other symbol inside an identifier element. In variable_printers.cpp.
    void WriteMathMLContent(std::wstring& out, int32_t digits) const override;

    // --- Algebra ----------------------------------------------------------------------
    // 0 when marked independent; 1 by this variable; else the definition's derivative.
    SymScalar Derivative(const SymScalar& variable) const override;
    // By this variable: the replacement. Otherwise, without keep, this node (the
    // definition is opaque); with keep, a new intermediate variable (mark 0) whose
    // definition has the substitution made and whose symbol reads "symbol evaluated at
    // variable = replacement".
    SymScalar Substitute(const SymScalar& variable, const SymScalar& replacement,
                         bool keep) const override;
    // By this variable: value; otherwise the definition evaluated with it.
    HBReal EvaluateWith(const SymScalar& variable, const HBReal& value) const override;
    bool IsEvenRoot() const override;  // the definition's
    // Enters the definition (polling the cancellation monitor) only when the
    // functional descends into definitions.
    void ApplyToOperands(SymScalarFunctional& functional) override;
    // Another intermediate variable: the canonical order of the symbols; a product or
    // power decides (mirrored); otherwise by type tag.
    int32_t CompareKind(const RValue& other) const override;
    bool IsVariable() const override { return true; }
    SymScalar* DefinitionPtr() override { return &definition_; }
    // Null for a variable that is its own symbol.
    SymScalar* SymbolPtr() override { return selfSymbol_ ? nullptr : &symbol_; }
    // Fresh deep copies of symbol and definition (sharing inside them kept), the mark
    // and sign code kept.
    SymScalar DeepCopy() const override;
    // The symbol's layout.
    CountedRef<MUIObject> BuildLayout(const LayoutOptions& options) const override;
    // "v = definition": the typeset line of the variable when the intermediate
    // variables of an expression are listed (engine/expr/node_layouts.cpp).
    CountedRef<MUIObject> BuildDefinitionLayout(const LayoutOptions& options) const;
    // 1 for this variable; otherwise the definition's state.
    void MarkDependence(const SymScalar& variable) override;

  private:
    // The copy behind CopyWith: mark, sign code and dependency state of original.
    RVIntermediateVariable(const RVIntermediateVariable& original, const SymScalar& symbol,
                           const SymScalar& definition);

    // What the printers, the layout and the order show: the symbol, or the definition
    // of a variable that is its own symbol.
    const RValue& ShownNode() const noexcept {
        return selfSymbol_ ? definition_.Node() : symbol_.Node();
    }

    SymScalar symbol_;  // integer 0 while selfSymbol_
    SymScalar definition_;
    int32_t mark_ = 0;
    bool selfSymbol_ = false;
};

}  // namespace qb
