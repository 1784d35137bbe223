#pragma once

// The document writer: one element per item, written in sixteen passes over the
// document. Pass 0 only decides which items are written; each later pass writes one
// group of item kinds behind a banner comment, so that every item an element refers
// to stands earlier in the text than the element (the reader resolves references as
// it goes and cannot look ahead). WriteItems walks the document twice, not sixteen
// times: after pass 0, one sorting walk lists each included item under the pass that
// writes it, and each pass then writes only its own list.

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include <wx/string.h>

#include "doc/file/item_write_records.h"
#include "doc/items/item_reference.h"
#include "doc/items/item_visitor.h"
#include "doc/items/transforms.h"
#include "doc/model/results/value_object.h"
#include "engine/notation/layout/mui_object.h"
#include "engine/numeric/s_point.h"

namespace qb {

class HBGObject;
class gobject;
class ktAttachedItem;
class ktColour;
class ktDisplayProperties;
class ktDoc;
class ktItemSymbolicResult;
class ktMultiConstraintBase;
class ktPropertyMask;
class ktResultOptions;
class wxXmlOutputStream;
struct ktFontDescription;

class ktDocXmlOutputVisitor : public ktItemVisitor {
  public:
    static constexpr int kPassCount = 16;
    // The passes of the kinds written so far (pass 0 only decides what is written).
    static constexpr int kPointsPass = 1;
    static constexpr int kLinesPass = 2;
    static constexpr int kPolygonsPass = 7;
    static constexpr int kConstraintsPass = 9;
    static constexpr int kAnnotationsPass = 10;
    static constexpr int kTransformsPass = 11;
    static constexpr int kMeasurementsPass = 12;
    static constexpr int kExpressionsPass = 13;
    static constexpr int kLabelsPass = 14;
    static constexpr int kPlotsAndTablesPass = 15;

    // The document may be null (then engine indexes are -1); the stream is not owned.
    ktDocXmlOutputVisitor(ktDoc* document, wxXmlOutputStream& stream, bool embedPictureData,
                          bool selectionOnly);

    // All sixteen passes over the document's items, each pass's banner before its
    // elements: the same text as visiting every item once per pass (NextPass).
    void WriteItems(ktDoc& document);

    // Moves to the next pass; false once all sixteen have run.
    bool NextPass();
    int GetPass() const noexcept { return pass_; }
    // The banner comment of the current pass (none for pass 0).
    void WritePassBanner();
    // The banner title of a pass; empty for pass 0 and beyond the last.
    static wxString PassTitle(int pass);

    // Figures (doc_xml_figure_writer.cpp).
    // Every item class without an element of its own comes here: it cannot be written,
    // and the text that leaves it out must not be kept as the document (see
    // GetUnwrittenKinds).
    void Visit(ktItem& item, const ktItemWeakRef& self) override;
    // The kind names of the included items this writer had no element for; a write
    // with any is incomplete.
    const std::vector<wxString>& GetUnwrittenKinds() const noexcept { return unwrittenKinds_; }

    void VisitPoint(ktPoint& item, const ktItemWeakRef& self) override;
    void VisitLineSegment(ktLineSegment& item, const ktItemWeakRef& self) override;
    void VisitVector(ktVector& item, const ktItemWeakRef& self) override;
    void VisitLineInfinite(ktLineInfinite& item, const ktItemWeakRef& self) override;
    void VisitLineAxis(ktLineAxis& item, const ktItemWeakRef& self) override;
    void VisitPolygon(ktPolygon& item, const ktItemWeakRef& self) override;
    void VisitCircle(ktCircle& item, const ktItemWeakRef& self) override;
    // Measures and labels.
    void VisitDistanceMeasure(ktDistanceMeasure& item, const ktItemWeakRef& self) override;
    // doc_xml_measure_writer.cpp.
    void VisitAngleMeasure(ktAngleMeasure& item, const ktItemWeakRef& self) override;
    void VisitAreaMeasure(ktAreaMeasure& item, const ktItemWeakRef& self) override;
    void VisitCircleRadiusMeasure(ktCircleRadiusMeasure& item, const ktItemWeakRef& self) override;
    void VisitPerimeterMeasure(ktPerimeterMeasure& item, const ktItemWeakRef& self) override;
    void VisitLabel(ktLabel& item, const ktItemWeakRef& self) override;
    // Constraints and annotations (doc_xml_constraint_writer.cpp).
    void VisitDistanceConstraint(ktDistanceConstraint& item, const ktItemWeakRef& self) override;
    void VisitCircleRadiusConstraint(ktCircleRadiusConstraint& item, const ktItemWeakRef& self) override;
    void VisitAngleConstraint(ktAngleConstraint& item, const ktItemWeakRef& self) override;
    void VisitAngleBisectorConstraint(ktAngleBisectorConstraint& item, const ktItemWeakRef& self) override;
    void VisitIncidence(ktIncidence& item, const ktItemWeakRef& self) override;
    void VisitDistanceAnnotation(ktDistanceAnnotation& item, const ktItemWeakRef& self) override;
    void VisitCircleRadiusAnnotation(ktCircleRadiusAnnotation& item, const ktItemWeakRef& self) override;
    void VisitAngleAnnotation(ktAngleAnnotation& item, const ktItemWeakRef& self) override;
    void VisitParallelConstraint(ktParallelConstraint& item, const ktItemWeakRef& self) override;
    void VisitParallelAnnotation(ktParallelAnnotation& item, const ktItemWeakRef& self) override;
    void VisitCongruenceConstraint(ktCongruenceConstraint& item, const ktItemWeakRef& self) override;
    void VisitCongruenceAnnotation(ktCongruenceAnnotation& item, const ktItemWeakRef& self) override;
    void VisitPerpendicularConstraint(ktPerpendicularConstraint& item, const ktItemWeakRef& self) override;
    void VisitPerpendicularAnnotation(ktPerpendicularAnnotation& item, const ktItemWeakRef& self) override;
    void VisitPerpendicularBisectorConstraint(ktPerpendicularBisectorConstraint& item,
                                              const ktItemWeakRef& self) override;
    // Items drawn along other curves (doc_xml_curve_writer.cpp).
    // Function curves: "function" (doc_xml_function_writer.cpp).
    void VisitFunction(ktFunction& item, const ktItemWeakRef& self) override;
    void VisitCartesianFunction(ktCartesianFunction& item, const ktItemWeakRef& self) override;
    void VisitParametricCurve(ktParametricCurve& item, const ktItemWeakRef& self) override;
    void VisitPolarFunction(ktPolarFunction& item, const ktItemWeakRef& self) override;
    void VisitLocus(ktLocus& item, const ktItemWeakRef& self) override;
    void VisitArc(ktArc& item, const ktItemWeakRef& self) override;
    void VisitEnvelope(ktEnvelope& item, const ktItemWeakRef& self) override;
    void VisitEquationMeasure(ktEquationMeasure& item, const ktItemWeakRef& self) override;
    // Coordinates, directions and vector coefficients (doc_xml_coordinate_writer.cpp).
    void VisitCoordinateMeasure(ktCoordinateMeasure& item, const ktItemWeakRef& self) override;
    void VisitCoordinateConstraint(ktCoordinateConstraint& item, const ktItemWeakRef& self) override;
    void VisitCoordinateAnnotation(ktCoordinateAnnotation& item, const ktItemWeakRef& self) override;
    void VisitDirectionMeasure(ktDirectionMeasure& item, const ktItemWeakRef& self) override;
    void VisitDirectionConstraint(ktDirectionConstraint& item, const ktItemWeakRef& self) override;
    void VisitDirectionAnnotation(ktDirectionAnnotation& item, const ktItemWeakRef& self) override;
    void VisitVectorCoefficientMeasure(ktVectorCoefficientMeasure& item, const ktItemWeakRef& self) override;
    void VisitVectorCoefficientConstraint(ktVectorCoefficientConstraint& item, const ktItemWeakRef& self) override;
    void VisitPointProportional(ktPointProportional& item, const ktItemWeakRef& self) override;
    void VisitVectorCoefficientAnnotation(ktVectorCoefficientAnnotation& item, const ktItemWeakRef& self) override;
    // Arc lengths, equations that fix curves, midpoints (doc_xml_arc_equation_writer.cpp).
    void VisitArcDistanceMeasure(ktArcDistanceMeasure& item, const ktItemWeakRef& self) override;
    void VisitArcDistanceAnnotation(ktArcDistanceAnnotation& item, const ktItemWeakRef& self) override;
    void VisitEquationConstraint(ktEquationConstraint& item, const ktItemWeakRef& self) override;
    void VisitFunctionEquationConstraint(ktFunctionEquationConstraint& item, const ktItemWeakRef& self) override;
    // Transforms (doc_xml_transform_writer.cpp).
    void VisitRotation(ktRotation& item, const ktItemWeakRef& self) override;
    void VisitDilation(ktDilation& item, const ktItemWeakRef& self) override;
    void VisitReflection(ktReflection& item, const ktItemWeakRef& self) override;
    void VisitTranslation(ktTranslation& item, const ktItemWeakRef& self) override;
    void VisitMidpointConstraint(ktMidpointConstraint& item, const ktItemWeakRef& self) override;
    // Tangencies (doc_xml_tangency_writer.cpp).
    void VisitTangency(ktTangency& item, const ktItemWeakRef& self) override;
    // Regular n-gons (doc_xml_ngon_writer.cpp).
    void VisitNgon(ktNgon& item, const ktItemWeakRef& self) override;
    // Curve approximations (doc_xml_curve_approximation_writer.cpp).
    void VisitCurveApproximation(ktCurveApproximation& item, const ktItemWeakRef& self) override;
    // Formula boxes and conics (doc_xml_expression_writer.cpp).
    void VisitExpression(ktExpression& item, const ktItemWeakRef& self) override;
    void VisitExpressionAnnotation(ktExpressionAnnotation& item, const ktItemWeakRef& self) override;
    void VisitConic(ktConic& item, const ktItemWeakRef& self) override;
    // Text boxes (doc_xml_text_writer.cpp).
    void VisitText(ktText& item, const ktItemWeakRef& self) override;
    // Boxes: pictures (doc_xml_box_writer.cpp).
    void VisitPicture(ktPicture& item, const ktItemWeakRef& self) override;
    // Plot and table boxes, last of all: their outputs are named measurements and
    // expressions written earlier (doc_xml_plot_table_writer.cpp).
    void VisitPlotBox(ktPlotBox& item, const ktItemWeakRef& self) override;
    void VisitTableBox(ktTableBox& item, const ktItemWeakRef& self) override;

    // --- Shared writing routines -------------------------------------------------------
    // The identity of the item in this text: numbered 1, 2, 3 ... in the order the text
    // first names the items, so that two items never share one and the same document
    // always gives the same text; 0 for a gone item.
    std::uint32_t GetItemId(const ktItemWeakRef& item);
    int GetObjectIndex(const ktItemWeakRef& item) const;
    // "value_id": the number of the item's result record; -1 in a file, which another
    // document reads.
    std::int32_t ValueNumber(int index) const;
    int GetDrawIndex(const ktItemWeakRef& item) const;
    // "id", "draw_index" and "index", in that order: the opening attributes of most
    // item elements.
    void WriteItemNumbers(const ktItemWeakRef& self);
    // The item's display properties, then the end of its element: how most item
    // elements close.
    void EndItemElement(ktItem& item);
    // "attach_mode" for modes 0 and 1; returns the mode.
    int WriteAttachMode(const ktAttachedItem& item);
    s_point GetLabelPosition(const ktAttachedItem& item);
    void WriteParents(const ktAttachedItem& item);
    void WriteValue(const wxString& name, const ktValuePtr& value, bool evaluate);
    // An "annotation" child: the typeset value as MathML in a CDATA section, with the
    // angle mode it was written in; nothing for an empty handle.
    void WriteMathAnnotation(const wxString& name, const MUIRef& value);
    bool IsIncluded(const ktItemWeakRef& item);

    // --- Display properties and result options --------------------------------------
    // The program's force switch ("f"): every property that applies to an item's
    // display kind is written with the value the item shows, not only those its block
    // sets itself. Off unless the program was started with it.
    static void SetForceDisplayProperties(bool force);
    static bool IsForceDisplayProperties();
    // The group elements "fill_properties" to "math_properties", then
    // "plot_properties" and "table_properties", each only when it has something to
    // write. Not "axis_properties", which the callers place themselves.
    void WriteDisplayProperties(const ktDisplayProperties& properties, int kind);
    void WriteAxisProperties(const ktDisplayProperties& properties, int kind);
    // Whether a property of `flags` is written for the block: with the force switch
    // when one applies to the kind, otherwise when the block sets one itself.
    static bool IsPropertyWritten(const ktDisplayProperties& properties, int kind,
                                  const ktPropertyMask& flags);
    // Six lower-case hexadecimal digits, red, green, blue; no alpha.
    void WriteColour(const ktColour& colour, const wxString& name);
    // The six font attributes, each name `prefix` followed by "size", "family",
    // "style", "weight", "underline" and "name".
    void WriteFont(const ktFontDescription& font, const wxString& prefix);
    // "result_settings" with the seven flags the file carries.
    void WriteResultSettings(const ktResultOptions& options);

  private:
    // One group element: written when the group's flags pass IsPropertyWritten, with
    // each attribute whose flag passes.
    void WriteFillProperties(const ktDisplayProperties& properties, int kind);
    void WriteLineProperties(const ktDisplayProperties& properties, int kind);
    void WriteArrowProperties(const ktDisplayProperties& properties, int kind);
    void WritePointProperties(const ktDisplayProperties& properties, int kind);
    void WriteTextProperties(const ktDisplayProperties& properties, int kind);
    void WriteVisibleProperties(const ktDisplayProperties& properties, int kind);
    void WriteMiscProperties(const ktDisplayProperties& properties, int kind);
    void WriteEnvelopeProperties(const ktDisplayProperties& properties, int kind);
    void WriteMathProperties(const ktDisplayProperties& properties, int kind);
    void WritePlotProperties(const ktDisplayProperties& properties, int kind);
    void WriteTableProperties(const ktDisplayProperties& properties, int kind);

    // The base inclusion rule of pass 0.
    bool CheckIncluded(ktItem& item, const ktItemWeakRef& self);
    void SetIncluded(const ktItemWeakRef& item, bool value, bool force);
    // The rule of attached kinds: the base rule, and in a selection copy every parent
    // present and selected.
    bool CheckIncludedWithParents(ktAttachedItem& item, const ktItemWeakRef& self);
    // Pass 0 applies the rule; the kind's own pass asks whether the item is written.
    bool ShouldWrite(ktItem& item, const ktItemWeakRef& self, int kindPass);
    // The same for a figure made of other engine objects: a selection copy that includes
    // it takes those objects (and their labels) with it.
    bool ShouldWrite(ktItem& item, const ktItemWeakRef& self, int kindPass,
                     std::initializer_list<gobject*> madeOf);
    // Whether the item is written now: in its kind's pass when pass 0 included it. Every
    // element is written behind this check; in the sorting walk it lists the included
    // item under its kind's pass instead and answers false.
    bool IsWritePass(const ktItemWeakRef& self, int kindPass);
    // A selection copy takes what an included figure is made of: the item of the engine
    // object and, for a point, its label (both marked included with force).
    void IncludeObjectWithLabel(gobject* object);
    void IncludeLabelOf(const ktItemWeakRef& point);
    // The id of the item that holds the engine object; 0 without a document or item.
    std::uint32_t GetObjectItemId(gobject* object);
    // The "id", "index" and end-point attributes a segment or vector shares.
    // The "function" element of a function curve of the type (0 graph, 1 polar, 2 parametric).
    void WriteFunctionElement(ktFunction& item, const ktItemWeakRef& self, int type);
    // "function_generic": the user function a form of a curve applies (its name, its
    // argument "x0" and its body in X under the part name); nothing for any other form.
    void WriteGenericFunction(const wxString& part, const SymScalar& form);
    void WriteEndPoints(const ktLineSegment& item);
    // One "polygon_segment" per side of the polygon object.
    void WritePolygonSides(const HBGObject& polygon);
    // A measure element with the attributes and children all measures share; the kind's
    // own attributes go where the callbacks write them: before "type", between "type"
    // and the result attributes, and after the result attributes.
    void WriteMeasureElement(const wxString& element, ktAttachedItem& item, ktItemSymbolicResult& measure,
                             const ktItemWeakRef& self, const std::function<void()>& beforeType,
                             const std::function<void()>& beforeResult,
                             const std::function<void()>& afterResult = {});
    // An equation constraint element (pass 9): its label place as "X" and "Y", the draw
    // index after the place or right after the id; the kind's attributes go last.
    void WriteEquationConstraintElement(const wxString& element, ktAttachedItem& item, const ktItemWeakRef& self,
                                        const ktValuePtr& value, bool drawIndexFirst,
                                        const std::function<void()>& afterPlace);

    // A transform element (pass 11): its defining item, the label place and value of a
    // rotation or dilation, the pairs and the display properties.
    void WriteTransformElement(const wxString& element, const wxString& reference, ktTransform& item,
                               const ktItemWeakRef& self, ktCentralTransform* central);
    // One "transformed_child" per source entry, then one per image entry.
    void WriteTransformedChildren(const ktTransformEntryList& sources, const ktTransformEntryList& images);
    // A value constraint element (pass 9): the kind's own attributes go where the callbacks
    // write them, before the label place and after the draw index.
    void WriteValueConstraintElement(const wxString& element, ktAttachedItem& item, const ktItemWeakRef& self,
                                     const ktValuePtr& value, const std::function<void()>& beforeAttachMode,
                                     const std::function<void()>& afterDrawIndex);
    // A congruence or parallel set (pass 9): its number and one "child" per member.
    void WriteConstraintSetElement(const wxString& element, ktMultiConstraintBase& item, const ktItemWeakRef& self);
    // A congruence or parallel mark (pass 10) on the marked item.
    void WriteMarkElement(const wxString& element, ktItem& item, const ktItemWeakRef& self,
                          const ktItemWeakRef& marked);
    // A measure whose value is a point or vector ("coordinate_measure", "vector_measure"):
    // its result attributes and value only in symbolic mode; with attachMode false no
    // "attach_mode" and the item's own position (the vector elements).
    void WritePointValueMeasureElement(const wxString& element, ktAttachedItem& item, ktItemSymbolicResult& measure,
                                       const ktItemWeakRef& self, bool attachMode);
    // The coordinate and vector constraint and the vector annotation elements, whose
    // attributes do not follow the shared value-element order: "id", then "draw_index"
    // before "index" when drawIndexFirst, the place (with "attach_mode" when attachMode),
    // "draw_index" otherwise; then the parents and the value or the typeset label.
    void WriteOwnOrderValueElement(const wxString& element, ktAttachedItem& item, const ktItemWeakRef& self,
                                   int kindPass, bool drawIndexFirst, bool attachMode, const ktValuePtr* value,
                                   const MUIRef* label);
    // A value annotation element (pass 10) with its typeset value.
    void WriteValueAnnotationElement(const wxString& element, ktAttachedItem& item, const ktItemWeakRef& self,
                                     const MUIRef& value, const std::function<void()>& afterDrawIndex);

    ktDoc* document_;
    wxXmlOutputStream* stream_;
    bool embedPictureData_;
    bool selectionOnly_;
    // The pass of the sorting walk between pass 0 and pass 1.
    static constexpr int kSortingPass = -1;
    int pass_ = 0;
    // The included items of each pass in the document's order, from the sorting walk.
    std::array<std::vector<ktItemWeakRef>, kPassCount> passItems_;
    // Each item's drawing-order place, whether it is written and its id.
    ktItemWriteRecords records_;
    // The id given last; ids count up from 1.
    std::uint32_t lastId_ = 0;
    std::vector<wxString> unwrittenKinds_;
};

// The writer of the settings section: no document, picture data on, no selection; it
// is used only for its display-property writing of the per-kind default blocks.
class SaveSettingsVisitor final : public ktDocXmlOutputVisitor {
  public:
    explicit SaveSettingsVisitor(wxXmlOutputStream& stream)
        : ktDocXmlOutputVisitor(nullptr, stream, true, false) {}
};

}  // namespace qb
