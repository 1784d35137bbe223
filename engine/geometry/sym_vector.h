#pragma once

// SymVector: the engine's symbolic 2-D vector value. A geometric value (SymGeometry)
// that also travels through the expression machinery like a scalar
// (SymExpressionObject, kind 2). Its components live in one owned representation
// (sym_base_vector.h) to which the geometric questions are forwarded; copies clone
// the representation and share the components' expression nodes.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/expr/sym_expression.h"
#include "engine/geometry/sym_base_vector.h"
#include "engine/geometry/sym_geometry.h"

namespace qb {

class SymVector : public SymGeometry, public SymExpressionObject {
  public:
    // A SymUnitVector(x, y) when unit is true (the caller guarantees length 1), else a
    // SymCartesianVector(x, y); the components are stored unchanged.
    SymVector(SymScalar x, SymScalar y, bool unit);
    // Takes the representation (not null).
    explicit SymVector(std::unique_ptr<SymBaseVector> representation);
    // Clones the other's representation; belongs to no solver.
    SymVector(const SymVector& other);
    // Clones the other's representation before dropping its own (self-assignment safe).
    SymVector& operator=(const SymVector& other);
    ~SymVector() override = default;

    const SymBaseVector& Representation() const { return *representation_; }

    // --- Geometry (forwarded to the representation) -----------------------------------
    SymScalar X() const { return representation_->X(); }
    SymScalar Y() const { return representation_->Y(); }
    SymScalar Length() const { return representation_->Length(); }
    SymScalar LengthSquared() const { return representation_->LengthSquared(); }
    SymScalar Angle() const { return representation_->Angle(); }
    SymVector Perpendicular() const { return representation_->Perpendicular(); }
    SymVector Negated() const { return representation_->Negated(); }

    // A plain vector copy (also for a point).
    SymVector AsVector() const { return SymVector(representation_->Clone()); }

    // --- Values of the receiver's class -------------------------------------------------
    // A new value of this class owning the representation.
    virtual std::unique_ptr<SymExpressionObject> MakeSameKind(
        std::unique_ptr<SymBaseVector> representation) const;
    // A new value of this class with a SymCartesianVector(x, y).
    virtual std::unique_ptr<SymExpressionObject> MakeSameKindFromComponents(
        const SymScalar& x, const SymScalar& y) const;

    // --- SymExpressionObject ------------------------------------------------------------
    // <vector> around the content MathML of x and of y.
    std::wstring ToMathMLContent(int32_t digits) const override;
    // The other systems' texts: the bracketed pair with indexed names, or, when a
    // component holds an intermediate variable, the function form of the installed
    // code generators (function_program_writer.h).
    std::wstring ToMathematica() const override;
    std::wstring ToMaple() const override;
    std::wstring ToMupad() const override;
    std::wstring ToDerive() const override;
    std::wstring ToMaxima() const override;
    std::wstring ToNSpire() const override;
    // The typeset layout and the staged simplification need their builders: until
    // those exist they throw NotImplementedError.
    // The content extended with the definitions of the intermediate variables of both
    // components (those of the list node (x, y)).
    std::wstring ToMathMLWithDefinitions(const std::wstring& content,
                                         int32_t digits) const override;
    // "(" x "," y ")" in the engine's own syntax.
    std::wstring ToText(int32_t digits) const override;
    MUIRef BuildLayout(const LayoutOptions& options) const override;

    int32_t Kind() const override { return kSymExpressionVector; }

    // A clone of the representation with each stored scalar simplified, of this class.
    SymExpression SimplifiedExpression() const override;
    // A clone of the representation with the replacement substituted, of this class;
    // unlike a scalar's, not simplified afterwards.
    SymExpression SubstituteAndSimplify(const SymScalar& variable, const SymScalar& replacement,
                                        bool keep) const override;
    // A plain Cartesian vector of real-number nodes of the cached values of x and y.
    SymExpression NumericExpression() const override;
    void VarList(OrderedSymScalarList& list) const override;
    // Of this class, Cartesian, from the converted x and y.
    std::unique_ptr<SymExpressionObject> ToDegreeTrigs() const override;
    std::unique_ptr<SymExpressionObject> ToRadianTrigs() const override;
    std::unique_ptr<SymExpressionObject> SimplifyStage(int32_t options1, int32_t options2,
                                                       int32_t flags, int32_t stage) const override;

    std::unique_ptr<SymExpressionObject> Clone() const override;
    // The representation's Canonicalize.
    void CopyStructure() override { representation_->Canonicalize(); }
    void UseVariableInstance(const SymScalar& variable) override;

    // Byte image: the representation's kind code (int32), then its two scalars in
    // storage order. Reading codes 0, 1 and 2 installs a new representation of that
    // kind; another code keeps the current one. Components without a node throw
    // StreamFormatError.
    void ReadFrom(HBReadFile& stream) override;
    void WriteTo(HBWriteFile& stream) const override;
    void ZeroIndexes() override { representation_->ZeroIndexes(); }

  private:
    std::unique_ptr<SymBaseVector> representation_;
};

}  // namespace qb
