/*
 * Fills an export model from graph objects and forwards requests for output text to the lists that
 * hold its parts. The Add methods of GeometryAppletModel read symbolic values through graph_,
 * build an applet object and append it, so the list order follows the calls and the points a shape
 * needs go in before the shape. Segments and polygons get their points from AddPoint, which
 * recognises a graph object by its address. The write and collect operations are const and see
 * only what was added before them, so the model has to be filled first.
 */
#include "engine/codegen/applet_model.h"

#include <stdexcept>

#include "engine/codegen/sym_applet_geometry_objects.h"

namespace qb {

// --- Broadcasts ----------------------------------------------------------------------------

void AppletModel::WriteCanvasFields(std::wstring& out) const { geometry_.WriteCanvasFields(out); }
void AppletModel::WriteComputation(std::wstring& out) const { geometry_.WriteComputation(out); }
void AppletModel::WriteDrawing(const std::wstring& graphics, std::wstring& out) const {
    geometry_.WriteJavaDrawing(graphics, out);
}
void AppletModel::WriteBoundsExtension(const std::wstring& box, std::wstring& out) const {
    geometry_.WriteBoundsExtension(box, out);
}
// Each object first writes into its own string as if another followed; the last one that wrote
// anything is then asked again with true, and the strings are joined in list order. With a point,
// a segment and a locus that writes nothing, last ends at 1 and the segment is rewritten. An
// object may thus be asked twice in one call.
void AppletModel::WriteGraphicsPrimitives(std::wstring& out) const {
    // Objects that draw no primitive (a locus is plotted through Show) write nothing,
    // so the last object that does write is the one told that it is last: otherwise
    // its comma would leave an empty entry in the Graphics list.
    std::vector<std::wstring> primitives(static_cast<size_t>(geometry_.Count()));
    int32_t last = -1;
    for (int32_t i = 0; i < geometry_.Count(); ++i) {
        geometry_.At(i).WriteGraphicsPrimitive(primitives[static_cast<size_t>(i)], false);
        if (!primitives[static_cast<size_t>(i)].empty()) last = i;
    }
    // When no object wrote anything, last is still -1 and out is left as it was.
    if (last >= 0) {
        // The text of the first pass must go before the second request, which writes into the same
        // string.
        primitives[static_cast<size_t>(last)].clear();
        geometry_.At(last).WriteGraphicsPrimitive(primitives[static_cast<size_t>(last)], true);
    }
    for (const std::wstring& primitive : primitives) out += primitive;
}
void AppletModel::WriteShowArguments(std::wstring& out) const { geometry_.WriteShowArguments(out); }
void AppletModel::WriteIncrements(const std::wstring& canvas, std::wstring& out) const {
    inputs_.WriteIncrements(canvas, out);
}
void AppletModel::CollectExpressions(SymScalarList& list) const {
    geometry_.CollectExpressions(list);
}
// Only the outputs are walked; the variables of the inputs are not collected here.
void AppletModel::CollectOutputExpressions(SymScalarList& list) const {
    for (int32_t i = 0; i < outputs_.Count(); ++i) list.Append(outputs_.At(i).Variable());
}
// GeometryAppletModel overrides this with an empty body, so BoundsSet stays false on that model.
void AppletModel::SetBounds(s_region bounds) {
    bounds_ = bounds;
    boundsSet_ = true;
}

// A stored region does not count as content.
bool AppletModel::HasContent() const {
    return geometry_.Count() > 0 || !inputs_.IsEmpty() || !outputs_.IsEmpty();
}

// --- Controls ------------------------------------------------------------------------------

void AppletModel::AddTextInput(const SymScalar& variable, const std::wstring& caption) {
    // The caption replaces the default set by the element's constructor even when it is empty,
    // unlike in AddPoint, where an empty caption leaves the default alone.
    inputs_.Append(std::make_unique<TextInputUIElement>(variable)).SetCaption(caption);
}

void AppletModel::AddSlider(const SymScalar& variable, HBReal minimum, HBReal maximum,
                            const std::wstring& caption) {
    // The final 0 is the wrap argument: the animation turns round at both ends.
    inputs_.Append(std::make_unique<SliderInputUIElement>(variable, minimum, maximum, 0))
        .SetCaption(caption);
}

void AppletModel::AddDragHandle(const SymScalar& x, const SymScalar& y) {
    inputs_.Append(std::make_unique<DragHandleInputUIElement>(x, y));
}

void AppletModel::AddTextOutput(const SymScalar& variable, const std::wstring& caption) {
    outputs_.Append(std::make_unique<TextOutputUIElement>(variable)).SetCaption(caption);
}

// --- Geometry ------------------------------------------------------------------------------

void GeometryAppletModel::SetBounds(s_region) {}

// The caption counts only when the point is created; a point found again keeps the one it has. If
// the object found for this source is not a point, the cast yields null and a new point is added.
JavaGeometryPoint& GeometryAppletModel::AddPoint(const gobject& object,
                                                 const std::wstring& caption) {
    // A point shared by several segments and polygons is listed (and drawn) once.
    if (auto* found = dynamic_cast<JavaGeometryPoint*>(MutableGeometry().FindBySource(&object))) {
        return *found;
    }
    const SymPoint position = graph_.SymbolicPosition(object);
    auto point = std::make_unique<SymScalarJavaGeometryPoint>(position.X(), position.Y());
    // Without the source, a later call for the same graph object could not find this point and
    // would list it again.
    point->SetSource(&object);
    if (!caption.empty()) point->SetCaption(caption);
    return static_cast<JavaGeometryPoint&>(MutableGeometry().Append(std::move(point)));
}

// No source is recorded for the line, so adding the same graph object twice lists two lines.
JavaGeometryObject& GeometryAppletModel::AddInfiniteLine(const gobject& object) {
    const SymLine line = graph_.SymbolicLine(object);
    return MutableGeometry().Append(std::make_unique<SymScalarJavaGeometryInfiniteLine>(
        line.NormalX(), line.NormalY(), line.Constant()));
}

JavaGeometryObject& GeometryAppletModel::AddSegment(const gobject& segment) {
    const AppletSegmentEnds ends = graph_.SegmentEnds(segment);
    // Both ends are checked before either is added, so a throw here leaves the list unchanged.
    if (ends.first == nullptr || ends.second == nullptr) {
        throw std::invalid_argument("applet export: a segment without its two end points");
    }
    // The empty captions leave a new point with its default. Both points are in the list before
    // the segment, so a broadcast in list order reaches them first.
    const JavaGeometryPoint& first = AddPoint(*ends.first, std::wstring());
    const JavaGeometryPoint& second = AddPoint(*ends.second, std::wstring());
    return MutableGeometry().Append(std::make_unique<JavaGeometrySegment>(first, second));
}

JavaGeometryObject& GeometryAppletModel::AddCircle(const gobject& object) {
    const SymCircle circle = graph_.SymbolicCircle(object);
    const SymPoint centre = circle.Centre();
    return MutableGeometry().Append(
        std::make_unique<SymScalarJavaGeometryCircle>(centre.X(), centre.Y(), circle.Radius()));
}

// The vertices are gathered first because the polygon needs its number of places when it is built.
// For A, B, C, D with B marked, the places 0, 1 and 2 go to A, C and D. With no live vertex, the
// result is a polygon of size 0.
JavaGeometryObject& GeometryAppletModel::AddPolygon(const gobject& polygon) {
    // Only the live vertices get places: a place left empty for a vertex marked for
    // removal would be drawn from nothing.
    std::vector<const JavaGeometryPoint*> vertices;
    for (const AppletPolygonVertex& v : graph_.PolygonVertices(polygon)) {
        if (v.markedForRemoval || v.vertex == nullptr) continue;
        // The pointer is kept while further points are appended, so the geometry list must never
        // move a point it already holds.
        vertices.push_back(&AddPoint(*v.vertex, std::wstring()));
    }
    auto shape = std::make_unique<JavaGeometryPolygon>(static_cast<int32_t>(vertices.size()));
    for (size_t i = 0; i < vertices.size(); ++i) {
        shape->SetVertex(static_cast<int32_t>(i), vertices[i]);
    }
    return MutableGeometry().Append(std::move(shape));
}

JavaGeometryObject& GeometryAppletModel::AddLocus(const gobject& curve) {
    const AppletCurveTrace trace = graph_.CurveTrace(curve);
    // An open range has no first or last sample the generated code could start from.
    if (!trace.lower.IsFinite() || !trace.upper.IsFinite()) {
        throw std::invalid_argument("applet export: a curve whose parameter range is not finite");
    }
    // The traced point gets no source, so AddPoint cannot find it and share it with a shape. The
    // cast relies on Append returning the object it was just given.
    const auto& traced = static_cast<const JavaGeometryPoint&>(
        MutableGeometry().Append(std::make_unique<SymScalarJavaGeometryPoint>(trace.x, trace.y)));
    // The samples run from the lower end to the upper end inclusive, so the drawn curve
    // covers the whole range (a closed curve closes).
    const HBReal step((trace.upper.GetValue() - trace.lower.GetValue()) /
                      static_cast<double>(kLocusSamples - 1));
    // Fifty samples have 49 gaps between them: a range from 0 to 98 gives step 2, and the last
    // sample lies at 0 + 49 * 2 = 98. Dividing by 50 would stop short of the upper end.
    return MutableGeometry().Append(std::make_unique<SymScalarJavaGeometryLocus>(
        traced, trace.parameter, trace.parameter->ToJava(), trace.lower, step, kLocusSamples));
}

std::unique_ptr<GeometryAppletModel> CreateAppletModel(const AppletGraphReader& graph) {
    return std::make_unique<GeometryAppletModel>(graph);
}

}  // namespace qb
