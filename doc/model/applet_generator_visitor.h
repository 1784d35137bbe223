#pragma once

// ktAppletGeneratorVisitor: the interactive export of a figure. It walks the document's
// items and fills the engine's applet model with what it can show (circles, segments,
// infinite lines, curves, polygons, labelled points, drag handles of points held at
// coordinates), adds the sliders and text boxes of the variables and the text fields of
// the results the applet settings show, and has the engine write the Java applet source
// or the Mathematica dynamic module. One visitor serves one generation.

#include <memory>

#include <wx/string.h>

#include "doc/items/item_visitor.h"
#include "doc/model/export_settings.h"

namespace qb {

class GeometryAppletModel;
class JavaGeometryObject;
class ktDoc;

class ktAppletGeneratorVisitor final : public ktItemVisitor {
  public:
    // Target languages.
    static constexpr int kJavaApplet = 0;
    static constexpr int kMathematica = 1;

    // Copies the settings; the model is made through the document's engine when it has one.
    ktAppletGeneratorVisitor(ktDoc* document, const ktAppletSettings& settings, int target);
    ~ktAppletGeneratorVisitor() override;
    ktAppletGeneratorVisitor(const ktAppletGeneratorVisitor&) = delete;
    ktAppletGeneratorVisitor& operator=(const ktAppletGeneratorVisitor&) = delete;

    // Fills the model from the items, the inputs and the outputs, then writes the text;
    // without a document or an engine the text stays empty.
    void Generate();
    const wxString& GetText() const { return text_; }
    // The model as filled (null without an engine).
    const GeometryAppletModel* GetModel() const { return model_.get(); }

    void VisitCircle(ktCircle& item, const ktItemWeakRef& self) override;
    void VisitCoordinateConstraint(ktCoordinateConstraint& item, const ktItemWeakRef& self) override;
    void VisitLabel(ktLabel& item, const ktItemWeakRef& self) override;
    void VisitLineInfinite(ktLineInfinite& item, const ktItemWeakRef& self) override;
    void VisitLineSegment(ktLineSegment& item, const ktItemWeakRef& self) override;
    void VisitLocus(ktLocus& item, const ktItemWeakRef& self) override;
    void VisitParametricCurve(ktParametricCurve& item, const ktItemWeakRef& self) override;
    void VisitPolarFunction(ktPolarFunction& item, const ktItemWeakRef& self) override;
    void VisitPolygon(ktPolygon& item, const ktItemWeakRef& self) override;

  private:
    // A slider or a text box for every engine variable the settings show as an input.
    void AddInputs();
    // A text field for every measurement and expression whose scalar result the settings
    // show as an output.
    void AddOutputs();
    void AddCurve(ktItem& item);

    ktDoc* document_;
    ktAppletSettings settings_;
    int target_;
    wxString text_;
    std::unique_ptr<GeometryAppletModel> model_;
};

}  // namespace qb
