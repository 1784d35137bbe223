#pragma once

// A scalar expression as a held symbolic value (kind 1): the form in which a
// SymScalar travels in a SymExpression.

#include "engine/expr/sym_expression.h"

namespace qb {

class SymScalarObject final : public SymExpressionObject {
  public:
    SymScalarObject() = default;  // integer 0
    explicit SymScalarObject(SymScalar scalar) : scalar_(std::move(scalar)) {}

    const SymScalar& Scalar() const { return scalar_; }

    std::wstring ToMathMLContent(int32_t digits) const override;
    // The other systems' texts: the target's printer with indexed names, or, when the
    // scalar holds an intermediate variable, the function form of the installed code
    // generators (function_program_writer.h).
    std::wstring ToMathematica() const override;
    std::wstring ToMaple() const override;
    std::wstring ToMupad() const override;
    std::wstring ToDerive() const override;
    std::wstring ToMaxima() const override;
    std::wstring ToNSpire() const override;
    std::wstring ToMathMLWithDefinitions(const std::wstring& content,
                                         int32_t digits) const override;
    std::wstring ToText(int32_t digits) const override;
    MUIRef BuildLayout(const LayoutOptions& options) const override;

    int32_t Kind() const override { return kSymExpressionScalar; }
    SymScalar AsScalar() const override { return scalar_; }

    // A new holder of the simplified value; the held expression is not changed.
    SymExpression SimplifiedExpression() const override;
    SymExpression SubstituteAndSimplify(const SymScalar& variable, const SymScalar& replacement,
                                        bool keep) const override;
    // A new holder of a real number node of the expression's value.
    SymExpression NumericExpression() const override;
    void VarList(OrderedSymScalarList& list) const override;
    std::unique_ptr<SymExpressionObject> ToDegreeTrigs() const override;
    std::unique_ptr<SymExpressionObject> ToRadianTrigs() const override;
    std::unique_ptr<SymExpressionObject> SimplifyStage(int32_t options1, int32_t options2,
                                                       int32_t flags, int32_t stage) const override;

    // Shares the node and copies the cached value.
    std::unique_ptr<SymExpressionObject> Clone() const override;
    void CopyStructure() override { scalar_.CopyStructure(); }
    void UseVariableInstance(const SymScalar& variable) override;

    void ReadFrom(HBReadFile& stream) override { scalar_.ReadFrom(stream); }
    void WriteTo(HBWriteFile& stream) const override { scalar_.WriteTo(stream); }
    // Resets the byte-image sequence number of every node.
    void ZeroIndexes() override;

  private:
    SymScalar scalar_;
};

}  // namespace qb
