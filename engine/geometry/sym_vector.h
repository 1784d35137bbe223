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
#include "engine/numeric/s_point.h"
#include "engine/numeric/s_vector.h"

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
    // For the in-place operations of the representation (SetNumericValues, Normalize).
    SymBaseVector& MutableRepresentation() { return *representation_; }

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

    // Perpendicular(), normalised: the Cartesian (-y, x) / length for a Cartesian or
    // unit receiver, the polar (1, angle + Pi/2) for a polar one.
    SymVector UnitNormal() const;
    // Installs a new SymCartesianVector(x, y) whatever the representation was.
    void SetComponents(SymScalar x, SymScalar y);
    // Index 0 gives X(), 1 gives Y(), any other index integer 0.
    SymScalar Component(int32_t index) const;
    // The absolute-value node of the component of larger cached value; a tie goes to x.
    SymScalar MaxAbsComponent() const;
    // The cached values of x and y as a numeric vector or point.
    s_vector ToNumeric() const { return s_vector(X().Value(), Y().Value()); }
    s_point ToNumericPoint() const { return s_point(ToNumeric()); }
    // Turns the vector counter-clockwise by the angle (radians) in place; the
    // representation keeps its class.
    void Rotate(const SymScalar& angle) { representation_->Rotate(angle); }

    // this := this + b, or this - b; the representation becomes Cartesian. Always true.
    bool Add(const SymVector& b);
    bool Subtract(const SymVector& b);

    // The bracketed text of the vector for another algebra system: the components
    // printed by the system's printer with the flag passed on, between "{" and "}"
    // for Mathematica and "[" and "]" for the others, with no spaces.
    std::wstring ToMathematicaText(int32_t flag) const;
    std::wstring ToMapleText(int32_t flag) const;
    std::wstring ToMupadText(int32_t flag) const;
    std::wstring ToDeriveText(int32_t flag) const;
    std::wstring ToMaximaText(int32_t flag) const;
    std::wstring ToNSpireText(int32_t flag) const;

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
    // The content extended with the definitions of the intermediate variables of both
    // components (those of the list node (x, y)).
    std::wstring ToMathMLWithDefinitions(const std::wstring& content,
                                         int32_t digits) const override;
    // "(" x "," y ")" in the engine's own syntax.
    std::wstring ToText(int32_t digits) const override;
    // A bracketed column, x above y (engine/geometry/vector_layouts.cpp).
    MUIRef BuildLayout(const LayoutOptions& options) const override;
    // The layout above the definitions of the components' intermediate variables, or
    // the layout alone when they have none.
    MUIRef AppendDefinitionsLayout(const MUIRef& layout, const LayoutOptions& options) const;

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
