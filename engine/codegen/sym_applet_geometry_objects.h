#pragma once

// Applet objects whose values are expressions over the figure's free variables:
// points, infinite lines, circles and loci. Each names its values after itself
// (name + "X", "Y", "A", "B", "C", "R") and hands them to the applet model as
// intermediate variables, so that the recomputation assigns one generated variable
// per value; the drawing code refers only to those names.

#include "engine/codegen/applet_geometry_objects.h"
#include "engine/expr/sym_scalar.h"

namespace qb {

class SymScalarJavaGeometryPoint final : public JavaGeometryPoint {
  public:
    SymScalarJavaGeometryPoint(SymScalar x, SymScalar y) : x_(std::move(x)), y_(std::move(y)) {}
    // X, then Y.
    void CollectExpressions(SymScalarList& list) const override;
    // The Cartesian vector of (copies of the handles of) x and y.
    bool GetSymbolicPosition(SymVector& vector) const override;

  private:
    SymScalar x_;
    SymScalar y_;
};

class JavaGeometryInfiniteLine : public JavaGeometryObject {};

// The line a x + b y + c = 0 with the coefficients the model computes.
class SymScalarJavaGeometryInfiniteLine final : public JavaGeometryInfiniteLine {
  public:
    SymScalarJavaGeometryInfiniteLine(SymScalar a, SymScalar b, SymScalar c)
        : a_(std::move(a)), b_(std::move(b)), c_(std::move(c)) {}
    std::wstring AName() const { return Name() + L"A"; }
    std::wstring BName() const { return Name() + L"B"; }
    std::wstring CName() const { return Name() + L"C"; }
    void CollectExpressions(SymScalarList& list) const override;
    void WriteJavaDrawing(const std::wstring& graphics, std::wstring& out) const override;
    // Mathematica draws no infinite line: the colour directive "Red" stands in the list.
    void WriteGraphicsPrimitive(std::wstring& out, bool isLast) const override;

  private:
    SymScalar a_;
    SymScalar b_;
    SymScalar c_;
};

class JavaGeometryCircle : public JavaGeometryPoint {};

class SymScalarJavaGeometryCircle final : public JavaGeometryCircle {
  public:
    SymScalarJavaGeometryCircle(SymScalar centreX, SymScalar centreY, SymScalar radius)
        : centreX_(std::move(centreX)), centreY_(std::move(centreY)), radius_(std::move(radius)) {}
    std::wstring RadiusName() const { return Name() + L"R"; }
    // X, Y, then R.
    void CollectExpressions(SymScalarList& list) const override;
    void WriteBoundsExtension(const std::wstring& box, std::wstring& out) const override;
    void WriteJavaDrawing(const std::wstring& graphics, std::wstring& out) const override;
    void WriteGraphicsPrimitive(std::wstring& out, bool isLast) const override;

  private:
    SymScalar centreX_;
    SymScalar centreY_;
    SymScalar radius_;
};

class SymScalarJavaGeometryLocus final : public JavaGeometryLocus {
  public:
    SymScalarJavaGeometryLocus(const JavaGeometryPoint& traced, SymScalar parameter,
                               std::wstring parameterName, const HBReal& start, const HBReal& step,
                               int32_t sampleCount)
        : JavaGeometryLocus(traced, std::move(parameterName), start, step, sampleCount),
          parameter_(std::move(parameter)) {}
    std::wstring XArrayName() const override { return Name() + L"X"; }
    std::wstring YArrayName() const override { return Name() + L"Y"; }
    std::wstring PlotVariableName() const { return Name() + L"T"; }
    std::wstring FunctionName() const { return Name() + L"F"; }

    void WriteModuleVariables(std::wstring& out) const override;
    // F[parameter_] := the Mathematica module of the traced point's coordinates;
    void WriteModuleBindings(std::wstring& out) const override;
    void WriteShowArguments(std::wstring& out) const override;

  private:
    SymScalar parameter_;
};

}  // namespace qb
