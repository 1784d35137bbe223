/*
 * Turns points, lines, circles and loci with symbolic values into text for Java and Mathematica
 * applets. Points, lines and circles hand their values over as named intermediate variables, and
 * the drawing code then refers to those names instead of repeating the expressions. A locus
 * instead writes its traced point's coordinates as a Mathematica function of the parameter and
 * plots that function.
 */
#include "engine/codegen/sym_applet_geometry_objects.h"

#include "engine/codegen/algebra_code_generators.h"
#include "engine/expr/nodes/rv_intermediate_variable.h"
#include "engine/geometry/sym_vector.h"

namespace qb {

namespace {

// The value as an intermediate variable named name (a variable of value 0).
void AppendNamedValue(SymScalarList& list, const std::wstring& name, const SymScalar& value) {
    // The zero is only the symbol's own number; the expression travels as the definition. A point
    // named P with x = a + 1 thus yields PX defined as a + 1.
    const SymScalar symbol(name, HBReal(0.0));
    list.Append(SymScalar(new RVIntermediateVariable(symbol, value, 0)));
}

}  // namespace

// --- Point ---------------------------------------------------------------------------------

void SymScalarJavaGeometryPoint::CollectExpressions(SymScalarList& list) const {
    AppendNamedValue(list, XName(), x_);
    AppendNamedValue(list, YName(), y_);
}

bool SymScalarJavaGeometryPoint::GetSymbolicPosition(SymVector& vector) const {
    vector = SymVector(x_, y_, false);
    return true;
}

// --- Infinite line -------------------------------------------------------------------------

void SymScalarJavaGeometryInfiniteLine::CollectExpressions(SymScalarList& list) const {
    // These names come from the same accessors that WriteJavaDrawing prints, so a changed suffix
    // reaches the assignment and the drawing call together.
    AppendNamedValue(list, AName(), a_);
    AppendNamedValue(list, BName(), b_);
    AppendNamedValue(list, CName(), c_);
}

void SymScalarJavaGeometryInfiniteLine::WriteJavaDrawing(const std::wstring& graphics,
                                                         std::wstring& out) const {
    WriteJavaColor(graphics, out);
    AppendLine(out, L"DrawInfiniteLine(" + graphics + L" , " + AName() + L" , " + BName() + L" , " +
                        CName() + L" );");
}

void SymScalarJavaGeometryInfiniteLine::WriteGraphicsPrimitive(std::wstring& out,
                                                               bool isLast) const {
    WriteMathematicaColor(out);
    AppendLine(out, L"Red" + LastComma(isLast));
}

// --- Circle --------------------------------------------------------------------------------

void SymScalarJavaGeometryCircle::CollectExpressions(SymScalarList& list) const {
    AppendNamedValue(list, XName(), centreX_);
    AppendNamedValue(list, YName(), centreY_);
    AppendNamedValue(list, RadiusName(), radius_);
}

void SymScalarJavaGeometryCircle::WriteBoundsExtension(const std::wstring& box,
                                                       std::wstring& out) const {
    const std::wstring r = RadiusName();
    // Two opposite corners of the enclosing square suffice: centre (3, 4) with radius 2 extends
    // the box by (1, 2) and (5, 6).
    AppendLine(out,
               box + L".Extend(" + XName() + L" - " + r + L" , " + YName() + L" - " + r + L");");
    AppendLine(out,
               box + L".Extend(" + XName() + L" + " + r + L" , " + YName() + L" + " + r + L");");
}

void SymScalarJavaGeometryCircle::WriteJavaDrawing(const std::wstring& graphics,
                                                   std::wstring& out) const {
    WriteJavaColor(graphics, out);
    // Centre and radius go out as variable names and so follow each recomputation, while the fill
    // flag and line width are written as fixed numbers.
    AppendLine(out, L"DrawCircle(" + graphics + L" , " + XName() + L" , " + YName() + L" , " +
                        RadiusName() + L" , " + (IsFilled() ? L"1" : L"0") + L"," +
                        std::to_wstring(LineWidth()) + L");");
}

void SymScalarJavaGeometryCircle::WriteGraphicsPrimitive(std::wstring& out, bool isLast) const {
    WriteMathematicaColor(out);
    AppendLine(out, std::wstring(IsFilled() ? L"Disk[{" : L"Circle[{") + XName() + L"," + YName() +
                        L"}," + RadiusName() + L"]" + LastComma(isLast));
}

// --- Locus ---------------------------------------------------------------------------------

void SymScalarJavaGeometryLocus::WriteModuleVariables(std::wstring& out) const {
    // The leading comma continues a list already begun: a locus named L adds ",LT,LF".
    AppendLine(out, L"," + PlotVariableName() + L"," + FunctionName());
}

void SymScalarJavaGeometryLocus::WriteModuleBindings(std::wstring& out) const {
    // The underscore makes the parameter a pattern and := delays evaluation, so the coordinates
    // are worked out anew for each argument the plot passes.
    AppendLine(out, FunctionName() + L"[" + parameter_->ToMathematica(0) + L"_] := ");
    // The zeros are placeholders that GetSymbolicPosition overwrites.
    SymVector position(SymScalar(0), SymScalar(0), false);
    if (!Traced().GetSymbolicPosition(position)) return;
    MathematicaCodeGenerator().WriteVectorFunction(L"", position, out);
    out += L";";
}

void SymScalarJavaGeometryLocus::WriteShowArguments(std::wstring& out) const {
    // For a locus named L running from 0 to 1 this gives ",ParametricPlot[LF[LT],{LT,0,1}]"; the
    // plot variable is separate from the parameter named in the function's pattern.
    AppendLine(out, L",ParametricPlot[" + FunctionName() + L"[" + PlotVariableName() + L"],{" +
                        PlotVariableName() + L"," + StartText() + L"," + EndText() + L"}]");
}

}  // namespace qb
