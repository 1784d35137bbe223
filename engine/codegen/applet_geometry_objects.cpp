/*
 * Produces the source lines for points, segments, polygons and loci, in Java and in Mathematica.
 * The list names each object when it is appended and then passes every writing request to its
 * objects in order; a kind that has nothing to say inherits an empty writer. Generated identifiers
 * are built from that name, so objects must be in the list before any text is written. A locus
 * spreads over several requests: its arrays are declared as fields, filled by the sampling loop,
 * then read by the bounds and drawing code. The generated applet has to run those pieces in that
 * order.
 */
#include "engine/codegen/applet_geometry_objects.h"

#include <cstdio>

#include "engine/codegen/code_text.h"
#include "engine/geometry/sym_vector.h"

namespace qb {

namespace {

std::wstring Decimal(int64_t n) { return std::to_wstring(n); }

// "%f": six decimals.
std::wstring SixDecimals(double v) {
    wchar_t buffer[64];
    std::swprintf(buffer, 64, L"%f", v);
    return buffer;
}

// Java's Color constructor accepts integers from 0 to 255 only, so the components must already lie
// in that range.
std::wstring ColorArguments(int32_t red, int32_t green, int32_t blue) {
    return Decimal(red) + L"," + Decimal(green) + L"," + Decimal(blue);
}

}  // namespace

// --- Base ----------------------------------------------------------------------------------

void JavaGeometryObject::WriteJavaColor(const std::wstring& graphics, std::wstring& out) const {
    // The Java graphics context keeps its colour until the next setColor, so each drawing writer
    // sends this line first and does not rely on what the previous object left behind.
    AppendLine(out,
               graphics + L".setColor(new Color(" + ColorArguments(red_, green_, blue_) + L"));");
}

void JavaGeometryObject::WriteMathematicaColor(std::wstring& out) const {
    // The line ends in a comma whatever follows, because a primitive comes right after it in the
    // same list and takes this colour. A red of 128 is written as 128/255, which Mathematica keeps
    // as an exact fraction on its 0 to 1 scale.
    AppendLine(out, L"RGBColor[" + Decimal(red_) + L"/255," + Decimal(green_) + L"/255," +
                        Decimal(blue_) + L"/255],");
}

// The empty defaults let the list call every writer on every object without asking for its kind.
// Nothing is added to the text, not even a line end.
void JavaGeometryObject::WriteBoundsExtension(const std::wstring&, std::wstring&) const {}
void JavaGeometryObject::WriteJavaDrawing(const std::wstring&, std::wstring&) const {}
void JavaGeometryObject::WriteCanvasFields(std::wstring&) const {}
void JavaGeometryObject::WriteComputation(std::wstring&) const {}
void JavaGeometryObject::CollectExpressions(SymScalarList&) const {}
// Null means "not a symbolic locus", and the vector is left untouched.
const JavaGeometryLocus* JavaGeometryObject::AsSymbolicLocus(SymVector&) const { return nullptr; }
void JavaGeometryObject::WriteGraphicsPrimitive(std::wstring&, bool) const {}
void JavaGeometryObject::WriteShowArguments(std::wstring&) const {}
void JavaGeometryObject::WriteModuleBindings(std::wstring&) const {}
void JavaGeometryObject::WriteModuleVariables(std::wstring&) const {}

// --- Point ---------------------------------------------------------------------------------

bool JavaGeometryPoint::GetSymbolicPosition(SymVector&) const { return false; }

// Only the coordinates count, not the circle's size or the caption. Segments and polygons need no
// version of their own, since their corners are points of the same list and extend the box
// themselves.
void JavaGeometryPoint::WriteBoundsExtension(const std::wstring& box, std::wstring& out) const {
    AppendLine(out, box + L".Extend(" + XName() + L" , " + YName() + L");");
}

void JavaGeometryPoint::WriteJavaDrawing(const std::wstring& graphics, std::wstring& out) const {
    if (hasCaption_) {
        // Each component falls back separately. A caption colour of (200, -1, -1) on a point
        // coloured (0, 0, 255) gives (200, 0, 255).
        const int32_t r = captionRed_ != -1 ? captionRed_ : Red();
        const int32_t g = captionGreen_ != -1 ? captionGreen_ : Green();
        const int32_t b = captionBlue_ != -1 ? captionBlue_ : Blue();
        AppendLine(out, graphics + L".setColor(new Color(" + ColorArguments(r, g, b) + L"));");
        AppendLine(out, L"DrawString(" + graphics + L" , " + XName() + L" , " + YName() + L" , " +
                            CodeStringLiteral(CodeLanguage::kJava, caption_) + L");");
    }
    // Has to come after the caption, which may have switched the graphics context to another
    // colour; otherwise the circle would be drawn in the caption's colour.
    WriteJavaColor(graphics, out);
    // The size goes out with a fraction even when it is whole: 3 becomes 3.000000.
    AppendLine(out, L"DrawCircle(" + graphics + L" , " + XName() + L" , " + YName() + L" , " +
                        SixDecimals(Size().GetValue()) + L" , 1,1);");
}

void JavaGeometryPoint::WriteGraphicsPrimitive(std::wstring& out, bool isLast) const {
    WriteMathematicaColor(out);
    // A captioned point becomes a Text in place of a Point, whereas Java draws both caption and
    // circle. Either way there is exactly one primitive, so one separator after it is enough.
    const std::wstring primitive =
        hasCaption_ ? L"Text[" + CodeStringLiteral(CodeLanguage::kMathematica, caption_) + L" , {" +
                          XName() + L"," + YName() + L"},{1,1}]"
                    : L"Point[{" + XName() + L" , " + YName() + L"}]";
    AppendLine(out, primitive + LastComma(isLast));
}

// --- Segment -------------------------------------------------------------------------------

void JavaGeometrySegment::WriteJavaDrawing(const std::wstring& graphics, std::wstring& out) const {
    WriteJavaColor(graphics, out);
    // The end points are written as variable names, not as numbers, so the line follows them
    // whenever the applet recalculates its geometry.
    AppendLine(out, L"DrawLine(" + graphics + L" , " + start_.XName() + L" , " + start_.YName() +
                        L" , " + end_.XName() + L" , " + end_.YName() + L"," +
                        Decimal(LineWidth()) + L" );");
}

void JavaGeometrySegment::WriteGraphicsPrimitive(std::wstring& out, bool isLast) const {
    WriteMathematicaColor(out);
    // The line width is not part of this form; only the Java call carries it.
    AppendLine(out, L"Line[{{" + start_.XName() + L" , " + start_.YName() + L"},{" + end_.XName() +
                        L" , " + end_.YName() + L" }}]" + LastComma(isLast));
}

// --- Polygon -------------------------------------------------------------------------------

void JavaGeometryPolygon::WriteJavaDrawing(const std::wstring& graphics, std::wstring& out) const {
    const std::wstring n = Decimal(static_cast<int64_t>(vertices_.size()));
    WriteJavaColor(graphics, out);
    // The arrays are declared inside the drawing code itself. For a triangle JGOB3 over the points
    // JGOB0 to JGOB2 the text starts with "double[] JGOB3X = new double[3];" and goes on with
    // "JGOB3X[0] = JGOB0X;". Points use the same X and Y suffixes, but the object number keeps the
    // names apart.
    AppendLine(out, L"double[] " + XArrayName() + L" = new double[" + n + L"];");
    AppendLine(out, L"double[] " + YArrayName() + L" = new double[" + n + L"];");
    for (size_t i = 0; i < vertices_.size(); ++i) {
        const std::wstring index = Decimal(static_cast<int64_t>(i));
        const JavaGeometryPoint* v = vertices_[i];
        // A vertex that was never set is still null and is written as 0, so the array keeps its
        // length and the generated code still names a value for each index.
        AppendLine(out, XArrayName() + L"[" + index + L"] = " + (v ? v->XName() : L"0") + L";");
        AppendLine(out, YArrayName() + L"[" + index + L"] = " + (v ? v->YName() : L"0") + L";");
    }
    AppendLine(out, L"DrawPolygon(" + graphics + L" , " + XArrayName() + L" , " + YArrayName() +
                        L" , " + n + L" , " + (IsFilled() ? L"1" : L"0") + L" );");
}

void JavaGeometryPolygon::WriteGraphicsPrimitive(std::wstring& out, bool isLast) const {
    WriteMathematicaColor(out);
    std::wstring text = L"Polygon[{";
    for (size_t i = 0; i < vertices_.size(); ++i) {
        const JavaGeometryPoint* v = vertices_[i];
        // The explicit wstring is required: the conditional yields a plain character pointer, and
        // two of those cannot be added. With no vertices the loop is skipped and the text is
        // "Polygon[{}]".
        text += (i > 0 ? L"," : L"") + std::wstring(L"{") + (v ? v->XName() : L"0") + L"," +
                (v ? v->YName() : L"0") + L"}";
    }
    AppendLine(out, text + L"}]" + LastComma(isLast));
}

// --- Locus ---------------------------------------------------------------------------------

std::wstring JavaGeometryLocus::StartText() const { return start_.ToString(15); }

std::wstring JavaGeometryLocus::EndText() const {
    // N samples span N - 1 steps. With start 0, step 0.5 and 5 samples the end is 2, not 2.5.
    return (start_ + step_ * HBReal(static_cast<double>(sampleCount_ - 1))).ToString(15);
}

void JavaGeometryLocus::WriteCanvasFields(std::wstring& out) const {
    const std::wstring n = Decimal(sampleCount_);
    // The arrays are class fields because the sampling loop and the drawing code use them in
    // different places. The same sample count sets their length and the limits of the later loops,
    // so the indexes stay within the arrays.
    AppendLine(out, L"double[] " + XArrayName() + L" = new double[" + n + L"];");
    AppendLine(out, L"double[] " + YArrayName() + L" = new double[" + n + L"];");
}

void JavaGeometryLocus::WriteBoundsExtension(const std::wstring& box, std::wstring& out) const {
    // The loop uses a variable i that it does not declare, so the generated method around it must
    // already have an int of that name. A locus's sampled points reach the bounding box only
    // through this loop.
    AppendLine(out, L"for (i = 0;i<" + Decimal(sampleCount_) + L";i++) " + box + L".Extend(" +
                        XArrayName() + L"[i]," + YArrayName() + L"[i]);");
}

void JavaGeometryLocus::WriteJavaDrawing(const std::wstring& graphics, std::wstring& out) const {
    WriteJavaColor(graphics, out);
    AppendLine(out, L"DrawPolyLine(" + graphics + L"," + XArrayName() + L"," + YArrayName() + L"," +
                        Decimal(sampleCount_) + L");");
}

void JavaGeometryLocus::WriteComputation(std::wstring& out) const {
    const std::wstring& p = parameterName_;
    const std::wstring i = IndexName();
    // The applet's parameter is borrowed for the sampling, so its current value is put aside
    // first. The variable carries the locus's own name, which lets several loci stand in the same
    // method.
    AppendLine(out, L"double " + SaveName() + L" = " + p + L";");
    AppendLine(out, p + L" = " + StartText() + L";");
    AppendLine(out, L"for ( int " + i + L" = 0 ;" + i + L" <  " + Decimal(sampleCount_) + L";" + i +
                        L"++)");
    AppendLine(out, L"{");
    // The order within the loop matters: recalculating makes the traced point match the current
    // parameter, the point is then stored, and only afterwards does the parameter move on. With
    // start 0, step 0.5 and 3 samples the stored points belong to 0, 0.5 and 1, and the parameter
    // leaves the loop at 1.5.
    AppendLine(out, L"GeometryRecalc();");
    AppendLine(out, XArrayName() + L"[" + i + L"] = " + traced_.XName() + L";");
    AppendLine(out, YArrayName() + L"[" + i + L"] = " + traced_.YName() + L";");
    AppendLine(out, p + L"+=" + step_.ToString(15) + L";");
    AppendLine(out, L"}");
    // Puts the borrowed value back, so that the next locus using the same parameter saves the real
    // value and not the end of this run.
    AppendLine(out, p + L" = " + SaveName() + L";");
}

void JavaGeometryLocus::WriteShowArguments(std::wstring& out) const {
    // Starts with a comma because it is added behind an argument already written. ParametricPlot
    // chooses its own sample points and treats the parameter as its local variable, so no saving
    // or restoring is needed; the sample count matters only through the end value.
    AppendLine(out, L",ParametricPlot[{" + traced_.XName() + L"," + traced_.YName() + L"},{" +
                        parameterName_ + L"," + StartText() + L"," + EndText() + L"}]");
}

const JavaGeometryLocus* JavaGeometryLocus::AsSymbolicLocus(SymVector& vector) const {
    // The answer depends on the traced point: a plain JavaGeometryPoint has no symbolic position,
    // so its locus yields null. The returned pointer is the locus itself and is not handed over to
    // the caller.
    return traced_.GetSymbolicPosition(vector) ? this : nullptr;
}

// --- List ----------------------------------------------------------------------------------

JavaGeometryObject& JavaGeometryObjectList::Append(std::unique_ptr<JavaGeometryObject> object) {
    // Taken before the object is added, so the number equals its index: the first is JGOB0. A name
    // set earlier is overwritten, and the pointer must not be null.
    object->SetName(L"JGOB" + Decimal(static_cast<int64_t>(objects_.size())));
    // The list takes ownership. When the vector grows only the pointers move, so references that
    // segments and loci hold to their points stay valid.
    objects_.push_back(std::move(object));
    return *objects_.back();
}

JavaGeometryObject* JavaGeometryObjectList::FindBySource(const gobject* source) const {
    for (const auto& object : objects_) {
        // Compares addresses only, and the first match wins. Objects that were given no source
        // hold null, so a search for null finds the first of those.
        if (object->Source() == source) return object.get();
    }
    return nullptr;
}

void JavaGeometryObjectList::WriteBoundsExtension(const std::wstring& box,
                                                  std::wstring& out) const {
    for (const auto& object : objects_) object->WriteBoundsExtension(box, out);
}
void JavaGeometryObjectList::WriteJavaDrawing(const std::wstring& graphics,
                                              std::wstring& out) const {
    // List order is painting order in Java: a later object covers an earlier one where they
    // overlap.
    for (const auto& object : objects_) object->WriteJavaDrawing(graphics, out);
}
void JavaGeometryObjectList::WriteCanvasFields(std::wstring& out) const {
    for (const auto& object : objects_) object->WriteCanvasFields(out);
}
void JavaGeometryObjectList::WriteComputation(std::wstring& out) const {
    // The sampling loops follow one another in the text, and each restores its parameter before
    // the next one begins.
    for (const auto& object : objects_) object->WriteComputation(out);
}
void JavaGeometryObjectList::CollectExpressions(SymScalarList& list) const {
    for (const auto& object : objects_) object->CollectExpressions(list);
}
void JavaGeometryObjectList::WriteGraphicsPrimitive(std::wstring& out) const {
    for (size_t i = 0; i < objects_.size(); ++i) {
        objects_[i]->WriteGraphicsPrimitive(out, i + 1 == objects_.size());
    }
}
void JavaGeometryObjectList::WriteShowArguments(std::wstring& out) const {
    // No separators are added here, since each locus brings its own leading comma and the other
    // kinds may write nothing.
    for (const auto& object : objects_) object->WriteShowArguments(out);
}
void JavaGeometryObjectList::WriteModuleBindings(std::wstring& out) const {
    for (const auto& object : objects_) object->WriteModuleBindings(out);
}
void JavaGeometryObjectList::WriteModuleVariables(std::wstring& out) const {
    for (const auto& object : objects_) object->WriteModuleVariables(out);
}

}  // namespace qb
