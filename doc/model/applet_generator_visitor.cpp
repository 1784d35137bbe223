/*
 * Turns a document into the source text of an interactive figure. The constructor obtains an
 * engine model, and Generate then works in a fixed order: the document walk calls back into the
 * Visit methods, which check an engine object's type code and add what it stands for to the model;
 * after that come the controls, the text fields and the bounds, and last the engine writes the
 * text. The model is the state these steps share, so it has to be complete before the writer reads
 * it. The document's own entry point at the end wraps one such run.
 */
#include "doc/model/applet_generator_visitor.h"

#include <stdexcept>

#include "doc/items/circle.h"
#include "doc/items/values/coordinate.h"
#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/label.h"
#include "doc/items/line_items.h"
#include "doc/items/curves/locus.h"
#include "doc/items/curves/parametric_curve.h"
#include "doc/items/point.h"
#include "doc/items/curves/polar_function.h"
#include "doc/items/polygon.h"
#include "doc/model/doc.h"
#include "engine/codegen/applet_model.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/constraint/variable_engine.h"
#include "engine/expr/nodes/rv_intermediate_variable.h"
#include "engine/expr/nodes/rv_variable.h"
#include "engine/expr/sym_expression.h"
#include "engine/numeric/s_region.h"
#include "engine/graph/gobject.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/symbolic/sym_equation_edges.h"

namespace qb {

namespace {

void SetAppletColour(JavaGeometryObject& element, const ktColour& colour) {
    element.SetColor(colour.Red(), colour.Green(), colour.Blue());
}

// Line-like engine objects: lines, segments, rays and vectors.
bool IsAppletLineLike(int32_t code) {
    return code == gtype::kLine || code == gtype::kSegment || code == gtype::kLineLikeReserved ||
           code == gtype::kVector;
}

// Curves the applet traces: polar functions, loci, envelopes and parametric curves.
bool IsAppletCurve(int32_t code) {
    // The second test relies on the numeric order of the type codes: whatever lies between the two
    // named codes counts as a curve, including a code inserted there later.
    return code == gtype::kPolarFunction || (code >= gtype::kLocus && code <= gtype::kDraggableParametricCurve);
}

}  // namespace

ktAppletGeneratorVisitor::ktAppletGeneratorVisitor(ktDoc* document, const ktAppletSettings& settings, int target)
    : document_(document), settings_(settings), target_(target) {
    // The model is requested only here, so a document that gains an engine after construction
    // still leaves Generate with nothing to fill and an empty text.
    if (document_ != nullptr && document_->HasEngine()) model_ = constraint_engine::CreateAppletModel();
}

ktAppletGeneratorVisitor::~ktAppletGeneratorVisitor() = default;

void ktAppletGeneratorVisitor::Generate() {
    // Only the text starts afresh. The model keeps what earlier calls added, so a second call on
    // the same visitor would add the same elements again.
    text_.clear();
    if (document_ == nullptr || !document_->HasEngine() || !model_) return;
    document_->VisitItems(*this, false);
    AddInputs();
    AddOutputs();
    // The figure's rectangle as the export measured it; the writers may keep it or
    // compute theirs from the geometry.
    const ktAppletBounds& r = settings_.bounds;
    // Position and size become two opposite corners: x 10, y 20, width 30 and height 40 give (10,
    // 20) and (40, 60).
    model_->SetBounds(s_region(s_point(HBReal(r.x), HBReal(r.y)), s_point(HBReal(r.x + r.width), HBReal(r.y + r.height))));
    // A target that is neither constant leaves the text empty, although the model has been filled
    // by then.
    if (target_ == kJavaApplet)
        text_ = wxString(constraint_engine::GenerateJavaApplet(*model_, settings_.GetName().ToStdWstring()));
    else if (target_ == kMathematica)
        text_ = wxString(constraint_engine::DynamicModuleText(*model_));
}

void ktAppletGeneratorVisitor::VisitCircle(ktCircle& item, const ktItemWeakRef&) {
    const HBGObject object = item.GetEngineObject();
    // The type code is checked before the object reaches the model; an item with no engine object,
    // or with one of another type, is left out of the export without an error.
    if (!model_ || !object || object->type_code() != gtype::kCircle) return;
    JavaGeometryObject& element = model_->AddCircle(*object);
    element.SetFilled(false);
    const ktDisplayProperties& properties = item.GetDisplayProperties();
    // The colour is read under the general line kind, but the width under the item's own display
    // kind, so the two can come from different property entries.
    SetAppletColour(element, properties.GetLineColor(kLineDisplayKind));
    element.SetLineWidth(properties.GetLineWidth(item.GetDisplayKind()));
}

void ktAppletGeneratorVisitor::VisitCoordinateConstraint(ktCoordinateConstraint& item, const ktItemWeakRef&) {
    const HBGObject object = item.GetEngineObject();
    if (!model_ || !object || object->type_code() != gtype::kCoordinates) return;
    const auto* coordinates = dynamic_cast<const SymCoordinates*>(object.get());
    // The cast confirms the class behind the type code, since the symbolic vector is reachable
    // only through that class.
    if (coordinates == nullptr) return;
    const SymVector& value = coordinates->symbolic_vector();
    // The handle receives the two coordinate expressions, not their present numbers and not the
    // point they hold.
    model_->AddDragHandle(value.X(), value.Y());
}

void ktAppletGeneratorVisitor::VisitLabel(ktLabel& item, const ktItemWeakRef&) {
    // The point comes from the label's first parent. This is the only place that adds points to
    // the model, so a point without a label gets no point element from this walk.
    const ktItemLock<ktPoint> point(item.GetParent(0));
    const HBGObject object = point ? point->GetEngineObject() : HBGObject();
    if (!model_ || !object || object->type_code() != gtype::kPoint) return;
    JavaGeometryPoint& element = model_->AddPoint(*object, item.GetText());
    const ktDisplayProperties& properties = item.GetDisplayProperties();
    SetAppletColour(element, properties.GetPointColor(kPointDisplayKind));
    const ktColour caption = properties.GetTextColor(kPointDisplayKind);
    element.SetCaptionColor(caption.Red(), caption.Green(), caption.Blue());
    // The stored size is doubled and then scaled by the export's pixel size: a point size of 3 at
    // 0.5 per pixel gives 2 * 3 * 0.5 = 3.
    element.SetSize(HBReal(2.0 * properties.GetPointSize(item.GetDisplayKind())) * settings_.pixelSize);
}

void ktAppletGeneratorVisitor::VisitLineInfinite(ktLineInfinite& item, const ktItemWeakRef&) {
    const HBGObject object = item.GetEngineObject();
    if (!model_ || !object || !IsAppletLineLike(object->type_code())) return;
    JavaGeometryObject& element = model_->AddInfiniteLine(*object);
    const ktDisplayProperties& properties = item.GetDisplayProperties();
    SetAppletColour(element, properties.GetLineColor(kLineDisplayKind));
    element.SetLineWidth(properties.GetLineWidth(item.GetDisplayKind()));
}

void ktAppletGeneratorVisitor::VisitLineSegment(ktLineSegment& item, const ktItemWeakRef&) {
    const HBGObject object = item.GetEngineObject();
    if (!model_ || !object || !IsAppletLineLike(object->type_code())) return;
    JavaGeometryObject& element = model_->AddSegment(*object);
    const ktDisplayProperties& properties = item.GetDisplayProperties();
    SetAppletColour(element, properties.GetLineColor(kLineDisplayKind));
    element.SetLineWidth(properties.GetLineWidth(item.GetDisplayKind()));
}

// Shared by the locus, parametric and polar visits, which differ only in item class: the model
// takes all three as a locus. Only the colour is set, so the line width stays as the model made
// it.
void ktAppletGeneratorVisitor::AddCurve(ktItem& item) {
    const HBGObject object = item.GetEngineObject();
    if (!model_ || !object || !IsAppletCurve(object->type_code())) return;
    JavaGeometryObject& element = model_->AddLocus(*object);
    SetAppletColour(element, item.GetDisplayProperties().GetLineColor(kLineDisplayKind));
}

void ktAppletGeneratorVisitor::VisitLocus(ktLocus& item, const ktItemWeakRef&) { AddCurve(item); }

void ktAppletGeneratorVisitor::VisitParametricCurve(ktParametricCurve& item, const ktItemWeakRef&) { AddCurve(item); }

void ktAppletGeneratorVisitor::VisitPolarFunction(ktPolarFunction& item, const ktItemWeakRef&) { AddCurve(item); }

void ktAppletGeneratorVisitor::VisitPolygon(ktPolygon& item, const ktItemWeakRef&) {
    const HBGObject object = item.GetEngineObject();
    if (!model_ || !object || object->type_code() != gtype::kCurvilinearPolygon) return;
    JavaGeometryObject& element = model_->AddPolygon(*object);
    element.SetFilled(true);
    // A polygon shows its fill, so its colour comes from the fill colour, unlike the outline
    // colour used for circles and lines.
    SetAppletColour(element, item.GetDisplayProperties().GetFillColor(kPolygonDisplayKind));
}

void ktAppletGeneratorVisitor::AddInputs() {
    VariableValueArray values;
    document_->GetEngineVariableValues(values);
    const ktExportSettings::EntryMap& inputs = settings_.GetInputs();
    for (const SymScalar& variable : values.variables) {
        const auto* node = variable.As<RVVariable>();
        if (node == nullptr) continue;
        // A name the applet would have to spell otherwise cannot be offered.
        const std::wstring name = node->Name().GetText();
        if (variable->ToJava() != name) continue;
        const auto entry = inputs.find(wxString(name));
        // The settings are looked up by variable name; a variable with no entry, or with one that
        // is not shown, gets no control.
        if (entry == inputs.end() || !entry->second.shown) continue;
        const std::wstring caption = entry->second.label.ToStdWstring();
        if (entry->second.uiType == 1) {
            ktVariable record;
            HBReal lo(0.0);
            HBReal hi(0.0);
            // Without a record for the name both ends stay 0, and the steps below build a range
            // from the value alone.
            if (document_->GetVariables().GetVariable(name, record)) {
                lo = record.GetMinimum();
                hi = record.GetMaximum();
            }
            // The slider's range takes in the present value.
            const HBReal v = variable.Value();
            // Each end that excludes the value moves half its magnitude beyond it. From 0 to 0, a
            // value of 4 gives 0 to 6, and -4 gives -6 to 0. The absolute value matters for
            // negative numbers: without it the lower end for -4 would be -2, which still excludes
            // the value.
            if (lo > v) lo = v - HBReal::Abs(v / HBReal(2.0));
            if (hi < v) hi = v + HBReal::Abs(v / HBReal(2.0));
            // Equal ends would leave the slider nothing to run over, so the upper one moves up by
            // 1: a value of 0 without a record gives 0 to 1.
            if (lo.GetValue() == hi.GetValue()) hi = lo + HBReal(1.0);
            model_->AddSlider(variable, lo, hi, caption);
        } else if (entry->second.uiType == 2) {
            model_->AddTextInput(variable, caption);
        }
    }
}

void ktAppletGeneratorVisitor::AddOutputs() {
    ktResultMap measures;
    ktResultMap expressions;
    document_->GetMeasurementsAndExpressions(measures, expressions);
    const ktExportSettings::EntryMap& outputs = settings_.GetOutputs();
    // Measurements are added before expressions, and each map is walked in name order, which fixes
    // the order in which the model receives the fields.
    for (const ktResultMap* results : {&measures, &expressions}) {
        for (const auto& [name, result] : *results) {
            const auto entry = outputs.find(wxString(name));
            if (entry == outputs.end() || !entry->second.shown) continue;
            const SymExpression value = result.GetValue().GetExpression();
            // A text field takes one scalar, so empty results and those that are not scalar are
            // passed over.
            if (value.IsEmpty() || !value.IsScalar()) continue;
            // The value is wrapped in a node that carries the result's name; the 0.0 belongs to
            // the naming variable, while the result itself is the second argument.
            const SymScalar named(new RVIntermediateVariable(SymScalar(name, HBReal(0.0)), value.AsScalar(), 0));
            model_->AddTextOutput(named, entry->second.label.ToStdWstring());
        }
    }
}

// --- The document's entry ------------------------------------------------------------------

wxString ktDoc::GetAppletCode(int variant) {
    ktAppletGeneratorVisitor generator(this, appletSettings_, variant);
    generator.Generate();
    // GetText refers to a member of the local generator; returning by value copies the text before
    // the generator is destroyed.
    return generator.GetText();
}

}  // namespace qb
