// The writer's elements of formula boxes ("expression", "expression_annotation") and of
// conics ("conic").

#include <cstdint>

#include "doc/file/doc_xml_output_visitor.h"
#include "doc/file/xml_output_stream.h"
#include "doc/items/conic.h"
#include "doc/items/boxes/expression.h"
#include "doc/model/results/result.h"
#include "doc/model/results/result_options.h"

namespace qb {

// Writes formula boxes and conics as XML elements, each in its own pass. For the two kinds of box,
// pass 0 only settles whether the item is included, and a later pass writes it; the conic leaves
// both steps to ShouldWrite. Each visitor writes its attributes first, then its child elements,
// with the display properties after any formula or value.
void ktDocXmlOutputVisitor::VisitExpression(ktExpression& item, const ktItemWeakRef& self) {
    if (pass_ == 0) {
        CheckIncluded(item, self);
        return;
    }
    if (!IsWritePass(self, kExpressionsPass) || document_ == nullptr) return;
    ktResultOptions options;
    // The return value is not tested, so result_settings is written for every expression;
    // VisitExpressionAnnotation writes it only on success.
    item.GetOutputName(options);
    ktResult result;
    item.GetCurrentResult(result);
    const bool complete = result.state == ktResult::kStateComplete;

    stream_->StartElement(wxS("expression"));
    stream_->WriteAttribute(wxS("name"), wxString(item.GetOutputNameText()));
    stream_->WriteAttribute(wxS("x"), item.GetBoxX());
    stream_->WriteAttribute(wxS("y"), item.GetBoxY());
    stream_->WriteAttribute(wxS("draw_index"), static_cast<std::int32_t>(GetDrawIndex(self)));
    stream_->WriteAttribute(wxS("type"), static_cast<std::int32_t>(item.GetValueMode()));
    // Agrees with the value child below: 1 comes with a value element, 0 without one. The value_id
    // is written in both cases.
    stream_->WriteAttribute(wxS("value_is_valid"), static_cast<std::int32_t>(complete ? 1 : 0));
    stream_->WriteAttribute(wxS("value_id"), ValueNumber(result.index));
    WriteMathAnnotation(wxS("unevaluated"), item.GetLabel());
    if (complete) WriteValue(wxS("value"), result.GetValue(), true);
    // EndItemElement is not used because it would close the element before result_settings is in
    // it.
    WriteDisplayProperties(item.GetDisplayProperties(), item.GetDisplayKind());
    WriteResultSettings(options);
    stream_->EndElement();
}

void ktDocXmlOutputVisitor::VisitExpressionAnnotation(ktExpressionAnnotation& item, const ktItemWeakRef& self) {
    if (pass_ == 0) {
        CheckIncluded(item, self);
        return;
    }
    if (!IsWritePass(self, kAnnotationsPass) || document_ == nullptr) return;
    stream_->StartElement(wxS("expression_annotation"));
    stream_->WriteAttribute(wxS("x"), item.GetBoxX());
    stream_->WriteAttribute(wxS("y"), item.GetBoxY());
    stream_->WriteAttribute(wxS("draw_index"), static_cast<std::int32_t>(GetDrawIndex(self)));
    // Here expression is a child holding the formula, not the top-level element of the same name
    // that VisitExpression writes.
    WriteMathAnnotation(wxS("expression"), item.GetLabel());
    WriteDisplayProperties(item.GetDisplayProperties(), item.GetDisplayKind());
    // A plain formula box carries no result options.
    ktResultOptions options;
    if (item.GetOutputName(options)) WriteResultSettings(options);
    stream_->EndElement();
}

void ktDocXmlOutputVisitor::VisitConic(ktConic& item, const ktItemWeakRef& self) {
    // The defining objects are handed over with the pass; they may be null, as writeDefiner below
    // allows for.
    if (!ShouldWrite(item, self, kLinesPass,
                     {item.GetFirstDefiningObject(), item.GetSecondDefiningObject(),
                      item.GetThirdDefiningObject()})) {
        return;
    }
    stream_->StartElement(wxS("conic"));
    if (document_ != nullptr) {
        stream_->WriteAttribute(wxS("id"), GetItemId(self));
        stream_->WriteAttribute(wxS("index"), static_cast<std::int32_t>(GetObjectIndex(self)));
        stream_->WriteAttribute(wxS("draw_index"), static_cast<std::int32_t>(GetDrawIndex(self)));
        const int type = item.GetStoredConicType();
        stream_->WriteAttribute(wxS("type"), static_cast<std::int32_t>(type));
        // The defining points, by their roles; a conic that is not defined by points
        // names none (and the reader rebuilds nothing from it).
        const auto writeDefiner = [&](const wxChar* name, gobject* object) {
            // A missing definer leaves its attribute out, unlike an arc's lost references, which
            // are written as 0.
            if (object != nullptr) stream_->WriteAttribute(name, GetObjectItemId(object));
        };
        // The roles depend on the type: for a parabola the first object is the vertex and the
        // second the focus, while for the other types the first two are foci and the third lies on
        // the curve. Swapping them would describe another conic.
        if (type == ktConic::kParabola) {
            writeDefiner(wxS("parabola_focus"), item.GetSecondDefiningObject());
            writeDefiner(wxS("vertex"), item.GetFirstDefiningObject());
        } else {
            writeDefiner(wxS("focus0"), item.GetFirstDefiningObject());
            writeDefiner(wxS("focus1"), item.GetSecondDefiningObject());
            writeDefiner(wxS("perimeter0"), item.GetThirdDefiningObject());
        }
    }
    // Stands outside the document test, so the element opened above is closed even when it has no
    // attributes.
    EndItemElement(item);
}

}  // namespace qb
