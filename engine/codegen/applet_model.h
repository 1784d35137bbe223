#pragma once

// The applet model: the neutral description of one interactive export of a figure.
// It holds the drawn geometry (each piece's coordinates as expressions of the figure's
// variables), the input controls through which the reader changes variables and the
// output controls that show results, each list in insertion order. The export layer
// fills a model; the applet writer (applet_writer.h) turns it into a Java applet
// source or a Mathematica dynamic module. The model writes no text of its own: its
// operations broadcast requests for fragments to the objects and controls it holds.

#include <memory>
#include <string>

#include "engine/codegen/applet_geometry_objects.h"
#include "engine/codegen/applet_graph_reader.h"
#include "engine/codegen/applet_ui_elements.h"
#include "engine/expr/sym_scalar_list.h"
#include "engine/numeric/s_region.h"

namespace qb {

class AppletModel {
  public:
    AppletModel() = default;
    virtual ~AppletModel() = default;
    AppletModel(const AppletModel&) = delete;
    AppletModel& operator=(const AppletModel&) = delete;

    // --- Broadcasts, in list order ----------------------------------------------------
    virtual void WriteCanvasFields(std::wstring& out) const;
    virtual void WriteComputation(std::wstring& out) const;
    virtual void WriteDrawing(const std::wstring& graphics, std::wstring& out) const;
    virtual void WriteBoundsExtension(const std::wstring& box, std::wstring& out) const;
    // Is-last true only for the last object.
    virtual void WriteGraphicsPrimitives(std::wstring& out) const;
    virtual void WriteShowArguments(std::wstring& out) const;
    // The inputs' animation steps.
    virtual void WriteIncrements(const std::wstring& canvas, std::wstring& out) const;
    virtual void CollectExpressions(SymScalarList& list) const;
    // A copy of each output element's variable.
    virtual void CollectOutputExpressions(SymScalarList& list) const;
    // Stores the region (the writers compute their bounds from the geometry instead).
    virtual void SetBounds(s_region bounds);

    // --- Controls ---------------------------------------------------------------------
    void AddTextInput(const SymScalar& variable, const std::wstring& caption);
    void AddSlider(const SymScalar& variable, HBReal minimum, HBReal maximum,
                   const std::wstring& caption);
    // Captioned with the Java text of x.
    void AddDragHandle(const SymScalar& x, const SymScalar& y);
    void AddTextOutput(const SymScalar& variable, const std::wstring& caption);

    // --- Contents ---------------------------------------------------------------------
    const JavaGeometryObjectList& Geometry() const { return geometry_; }
    const UIElementList& Inputs() const { return inputs_; }
    const UIElementList& Outputs() const { return outputs_; }
    bool BoundsSet() const { return boundsSet_; }
    const s_region& Bounds() const { return bounds_; }
    // Something to export: a geometry object or a control.
    bool HasContent() const;

  protected:
    JavaGeometryObjectList& MutableGeometry() { return geometry_; }

  private:
    JavaGeometryObjectList geometry_;
    UIElementList inputs_;
    UIElementList outputs_;
    bool boundsSet_ = false;
    s_region bounds_;
};

// The model the engine creates: it turns graph objects into applet objects, reading
// them through the engine's reader (which must outlive the model).
class GeometryAppletModel final : public AppletModel {
  public:
    // Samples of a locus.
    static constexpr int32_t kLocusSamples = 50;

    explicit GeometryAppletModel(const AppletGraphReader& graph) : graph_(graph) {}

    // Ignores the region.
    void SetBounds(s_region bounds) override;

    // The point made for this graph object, or a new one at its symbolic position
    // (captioned when the caption is not empty).
    JavaGeometryPoint& AddPoint(const gobject& object, const std::wstring& caption);
    JavaGeometryObject& AddInfiniteLine(const gobject& object);
    // The two ends (found or added), then the segment.
    JavaGeometryObject& AddSegment(const gobject& segment);
    JavaGeometryObject& AddCircle(const gobject& object);
    // The vertices not marked for removal (found or added) in the polygon's order, then
    // the polygon over exactly those.
    JavaGeometryObject& AddPolygon(const gobject& polygon);
    // The traced point, then the locus of kLocusSamples samples from the lower to the
    // upper end of the parameter's range (both ends sampled).
    JavaGeometryObject& AddLocus(const gobject& curve);

  private:
    const AppletGraphReader& graph_;
};

// A new, empty model over the engine's graph; the caller owns it.
std::unique_ptr<GeometryAppletModel> CreateAppletModel(const AppletGraphReader& graph);

}  // namespace qb
