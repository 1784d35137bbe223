#pragma once

// RVVariable: a free symbol of an expression, type tag 8. A measurement, a parameter
// or a coordinate: it has a name, a numeric value used for evaluation and, once a
// definition is assigned (AssignValue), it behaves as that expression until the
// definition is dropped again (UnassignValue).
//
// Values. While undefined the node evaluates to its stored value. The has-value
// switch lets an evaluation that injects a value into the node's cache (SymScalar
// evaluation at a point) keep that cached value over a refresh; it is on except
// during such an evaluation. The fixed flag protects the value from SetValueIfFree
// (a variable the user locked), not from SetValue.
//
// Copies. DeepCopy gives a fresh node that keeps every field (name, definition,
// value, fixed flag, range, sign code), so a copied expression can be re-valued
// without touching the one it was copied from.

#include <cstdint>
#include <string>

#include "engine/expr/hb_name.h"
#include "engine/expr/sym_scalar.h"

namespace qb {

class RVVariable final : public RValue {
  public:
    static constexpr NodeTag kTag = NodeTag::Variable;

    // An empty name, undefined (definition integer 0), value finite 0, no range, not
    // fixed; for the stream reader.
    RVVariable();
    // The name and value; undefined, not fixed, no range.
    RVVariable(const HBName& name, const HBReal& value);

    // --- Fields -----------------------------------------------------------------------
    const HBName& Name() const noexcept { return name_; }
    bool IsDefined() const noexcept { return defined_; }
    // The assigned expression; integer 0 while undefined.
    const SymScalar& Definition() const noexcept { return definition_; }
    // The stored value (what the node evaluates to while undefined).
    HBReal StoredValue() const noexcept { return value_; }
    bool IsFixed() const noexcept { return fixed_; }
    void SetFixed(bool fixed) noexcept { fixed_ = fixed; }
    // The switch for refreshing the cache from the stored value.
    bool HasValue() const noexcept { return hasValue_; }
    void SetHasValue(bool on) noexcept { hasValue_ = on; }

    // The range: false when none was set; otherwise the two ends and true.
    bool GetRange(HBReal& lower, HBReal& upper) const;
    void SetRange(const HBReal& lower, const HBReal& upper);

    // Same name (the name order answers equal).
    bool SameName(const RVVariable& other) const { return name_ == other.name_; }
    // True when x's node is a plain variable with the same name as this one.
    bool IsSameVariable(const SymScalar& x) const;

    // For the stream reader, which fills a default-constructed node: the streamed
    // fields (the fixed flag and the range are not part of the byte image).
    void RestoreFields(const HBName& name, bool defined, const SymScalar& definition,
                       const HBReal& value);

    // --- Byte image: int32 defined flag, definition handle, name, int32 value kind,
    // float64 value. The fixed flag, the range and the has-value switch are not part
    // of the image (a node read back has none of them set).
    void WriteBody(HBWriteFile& stream) const override;
    void ReadBody(HBReadFile& stream) override;

    // A fresh node with every field of this one but the definition, which is the
    // given expression (ignored while undefined). The deep copy uses it.
    SymScalar CopyWithDefinition(const SymScalar& definition) const;

    // --- Values -----------------------------------------------------------------------
    // Defined: the definition's value; otherwise the stored value.
    HBReal NumericValue() const override;
    // Defined: the definition's current value (refreshed when stale); otherwise the
    // stored value while the has-value switch is on, else the cache is kept.
    void RefreshValue() const override;
    void SetValue(const HBReal& value) override;
    void SetValueIfFree(const HBReal& value) override;  // unless fixed

    // --- Printers ---------------------------------------------------------------------
    // Defined: the definition's text; otherwise the name.
    std::wstring ToText(int32_t digits) const override;
    // The identifier element with the name's MathML spelling (also when defined); with
    // the variable values asked for (ContentMathMLScope), the variable-value attribute
    // holds the current value. In variable_printers.cpp.
    void WriteMathMLContent(std::wstring& out, int32_t digits) const override;
    // The name's spelling for the target (also when defined); the option's low byte
    // chooses the indexed spelling of a subscript.
    std::wstring ToMathematica(int32_t option) const override;
    std::wstring ToJava() const override;
    std::wstring ToMaple(int32_t option) const override;
    std::wstring ToMupad(int32_t option) const override;
    std::wstring ToDerive(int32_t option) const override;
    std::wstring ToMaxima(int32_t option) const override;
    std::wstring ToNSpire(int32_t option) const override;

    // --- Algebra ----------------------------------------------------------------------
    // Undefined: 1 by the same variable, else 0. Defined: the definition's derivative.
    SymScalar Derivative(const SymScalar& variable) const override;
    // Undefined: the replacement for the same variable, else this node. Defined: the
    // definition with the substitution made.
    SymScalar Substitute(const SymScalar& variable, const SymScalar& replacement,
                         bool keep) const override;
    // Undefined: value for the same variable, else the stored value. Defined: the
    // definition evaluated with the variable at value.
    HBReal EvaluateWith(const SymScalar& variable, const HBReal& value) const override;
    // Defined: the definition's node simplification; otherwise this node.
    SymScalar SimplifyNode() override;
    bool IsZero() const override;  // defined: the definition's; else false

    // Binds the variable to the expression. Throws AlgebraException when the
    // expression contains this very node (the variable would stand for itself and
    // every evaluation would recurse for ever).
    void AssignValue(const SymScalar& value) override;
    // Drops the binding and refreshes the cache from the stored value.
    void UnassignValue() override;

    // Hands the definition handle to the functional (a defined variable is entered as
    // its definition; an undefined one hands on its placeholder integer 0).
    void ApplyToOperands(SymScalarFunctional& functional) override;
    // Another variable: by name; a product or power decides (mirrored); otherwise by
    // type tag.
    int32_t CompareKind(const RValue& other) const override;
    bool IsVariable() const override { return true; }
    bool IsPlainVariable() const override { return true; }
    SymScalar* DefinitionPtr() override { return &definition_; }
    // The same variable: CompareKind answers equal.
    bool IsPowerOf(const SymScalar& x) const override;
    // A fresh node keeping every field; a definition is deep-copied too.
    SymScalar DeepCopy() const override;
    // The name's layout.
    CountedRef<MUIObject> BuildLayout(const LayoutOptions& options) const override;
    // Undefined: depends on the same variable only. Defined: as the definition.
    void MarkDependence(const SymScalar& variable) override;

  private:
    // The copy used by DeepCopy: every field, and the sign code and dependency state.
    RVVariable(const RVVariable& other, const SymScalar& definition);

    HBName name_;
    bool defined_ = false;
    SymScalar definition_;
    HBReal value_;
    bool fixed_ = false;
    bool hasValue_ = true;
    HBReal rangeLower_;
    HBReal rangeUpper_;
    bool hasRange_ = false;
};

}  // namespace qb
