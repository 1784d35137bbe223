/*
 * Rebuilds arcs, loci, envelopes and equation measures through the document's add actions. An arc
 * needs nothing but attributes and is made in its start handler; the others save their attributes,
 * let child elements fill the parser's values and lists, and are built in the end handler. Those
 * stores belong to the parser and are shared between handlers, so a start handler clears what its
 * end handler will read. References are resolved by id, which means an item has to be registered
 * before another can refer to it.
 */
#include "doc/file/curve_element_handlers.h"

#include "doc/file/xml_attribute_map.h"
#include "doc/items/display/display_kinds.h"
#include "doc/items/curves/envelope.h"
#include "doc/items/values/equation.h"
#include "doc/items/values/function_equation_measure.h"
#include "doc/items/curves/locus.h"
#include "doc/model/results/result.h"
#include "doc/model/doc.h"
#include "engine/expr/sym_expression.h"
#include "engine/geometry/sym_vector.h"

namespace qb {

void RegisterCurveElementHandlers(ktDocXmlParser& parser) {
    parser.RegisterHandler("locus", std::make_shared<DXH_Locus>(parser));
    parser.RegisterHandler("envelope", std::make_shared<DXH_Envelope>(parser));
    parser.RegisterHandler("envelope_item", std::make_shared<DXH_EnvelopeItem>(parser));
    parser.RegisterHandler("equation_measure", std::make_shared<DXH_EquationMeasure>(parser));
    parser.RegisterHandler("arc", std::make_shared<DXH_Arc>(parser));
}

void DXH_Arc::StartElement(const XmlChString&, XmlAttributeMap& attributes) {
    ktDoc* document = Parser()->GetDocument();
    if (document == nullptr) return;
    const wxString id(attributes[L"id"]);
    const int index = ReadIndex(attributes[L"index"]);
    const ktItemWeakRef curve = Parser()->FindItem(attributes[L"curve"]);
    ktItemWeakRef first = Parser()->FindItem(attributes[L"pt1"]);
    ktItemWeakRef second = Parser()->FindItem(attributes[L"pt2"]);
    // Registered also when nothing was made, so that later references find nothing.
    Parser()->RegisterItem(id, document->AddArc(curve, HBReal(0.0), HBReal(0.0), first, second), index);
    Parser()->SetDrawIndex(ReadIndex(attributes[L"draw_index"]));
}

void DXH_Locus::StartElement(const XmlChString&, XmlAttributeMap& attributes) {
    id_ = attributes[L"id"];
    index_ = ReadIndex(attributes[L"index"]);
    // The traced item is looked up at the start, so it must already be registered, while the
    // variable comes from a child and has to wait for the end.
    traced_ = Parser()->FindItem(attributes[L"object"]);
    start_ = HBReal(ReadRealOr(attributes, L"start", 0.0));
    end_ = HBReal(ReadRealOr(attributes, L"end", 1.0));
    const wxString side(attributes[L"circle_envelope_position"]);
    // The match is exact: an absent attribute, or "Positive" with a capital, gives
    // kNotCircleEnvelope.
    side_ = side == wxS("positive") ? ktLocus::kPositiveSide
            : side == wxS("negative") ? ktLocus::kNegativeSide
                                      : ktLocus::kNotCircleEnvelope;
    Parser()->RegisterItem(wxString(), ktItemWeakRef(), -1);
    drawIndex_ = ReadIndex(attributes[L"draw_index"]);
    // A "t" left by an earlier element could otherwise pass the scalar test of a locus that has
    // none.
    Parser()->ClearExpressions();
}

void DXH_Locus::EndElement(const XmlChString&, wxString) {
    ktDocXmlParser& parser = *Parser();
    ktDoc* document = parser.GetDocument();
    if (document == nullptr) return;
    const SymExpression parameter = parser.GetValue(wxS("t")).GetExpression();
    if (!parameter.IsScalar()) return;
    const ktItemWeakRef item = document->AddLocus(traced_, parameter.AsScalar(), start_, end_, side_);
    ApplyDisplayProperties(item, parser.GetPendingDisplayProperties());
    parser.RegisterItem(id_, item, index_);
    parser.SetDrawIndex(drawIndex_);
}

void DXH_EquationMeasure::StartElement(const XmlChString&, XmlAttributeMap& attributes) {
    id_ = attributes[L"id"];
    name_ = attributes[L"name"];
    position_ = ReadPoint(attributes, L"X", L"Y");
    ReadAttachMode(attributes);
    form_ = ReadIntegerOr(attributes, L"type", 0);
    valueMode_ = ReadIntegerOr(attributes, L"part", 0);
    valueIsValid_ = ReadIntegerOr(attributes, L"value_is_valid", 0);
    valueNumber_ = ReadIntegerOr(attributes, L"value_id", -1);
    // Absent values leave the new measure's own attachment values.
    hasCurveParameter_ = !attributes[L"T"].empty();
    // A stored 0 and an absent "T" both read as 0.0 here; the flag is what lets the end handler
    // tell them apart.
    curveParameter_ = HBReal(ReadRealOr(attributes, L"T", 0.0));
    // One offset is enough to set the flag, and the other then counts as 0: "x_offset" of 5 alone
    // gives the offset (5, 0).
    hasCurveOffset_ = !attributes[L"x_offset"].empty() || !attributes[L"y_offset"].empty();
    curveOffset_ = s_vector(HBReal(ReadRealOr(attributes, L"x_offset", 0.0)), HBReal(ReadRealOr(attributes, L"y_offset", 0.0)));
    // An element without a name and a valid value may be of the older form.
    olderForm_ = false;
    // These fields are otherwise assigned only inside the branch below, so without the reset they
    // could carry over from an earlier element.
    nameX_.clear();
    valueXIsValid_ = 0;
    valueYIsValid_ = 0;
    if (name_.empty() && valueIsValid_ == 0) {
        nameX_ = attributes[L"name_x"];
        const wxString nameY(attributes[L"name_y"]);
        valueXIsValid_ = ReadIntegerOr(attributes, L"value_x_is_valid", 0);
        valueYIsValid_ = ReadIntegerOr(attributes, L"value_y_is_valid", 0);
        // Any one of the four marks is enough. The y name serves only as such a mark and is not
        // kept.
        olderForm_ = !nameX_.empty() || !nameY.empty() || valueXIsValid_ != 0 || valueYIsValid_ != 0;
    }
    Parser()->RegisterItem(wxString(), ktItemWeakRef(), -1);
    drawIndex_ = ReadIndex(attributes[L"draw_index"]);
    Parser()->ClearChildLists();
    Parser()->ClearExpressions();
}

void DXH_EquationMeasure::EndElement(const XmlChString&, wxString) {
    ktDocXmlParser& parser = *Parser();
    ktDoc* document = parser.GetDocument();
    if (document == nullptr || parser.ChildValueCount("parent") != 1) return;
    const ktItemWeakRef curve = parser.FindItem(parser.GetParentId(0));
    // The style is fetched before the measure exists because the add action takes it as an
    // argument; the display properties as a whole are applied afterwards.
    const int style = parser.GetPendingDisplayProperties().GetLineEquationStyle(kCalculationDisplayKind);
    ktValuePtr stored;
    if (olderForm_) {
        // The older form does not fall through to the other sources: when its x part is not valid,
        // the measure is made without a stored value, even if a value number is present.
        if (valueXIsValid_ != 0) stored = OlderFormValue();
    } else if (valueIsValid_ != 0) {
        stored = parser.GetValue(wxS("value"));
    } else if (valueNumber_ != -1) {
        const ktResult cached = document->GetCachedResult(valueNumber_);
        if (cached.state == ktResult::kStateComplete) stored = cached.GetValue();
    }
    // The add action gets a null pointer when no source gave an expression, which includes a value
    // flagged as valid whose child holds none.
    const ktItemWeakRef item = document->AddEquationMeasure(curve, form_, valueMode_,
                                                            stored.HasExpression() ? &stored : nullptr, nullptr,
                                                            style, parser.GetPasteMode());
    ApplyAttachMode(item);
    // The older form names the measure after its x part.
    const wxString& name = olderForm_ ? nameX_ : name_;
    if (const ktItemLock<ktEquationMeasure> measure{item}; measure && !name.empty()) {
        ktResultOptions options;
        // The current options are read first and only the name is replaced, so the measure's other
        // output settings survive the write back.
        measure->GetOutputName(options);
        options.name = HBName(name.ToStdWstring());
        measure->SetOutputName(options);
    }
    ApplyPosition(item, position_);
    // The stored parameter and offset place the label exactly as it was saved, after the
    // position (which measures the offset from the curve point as the curve is now).
    if (const ktItemLock<ktFunctionEquationMeasure> measure{item}) {
        // The parameter and the offset are restored independently: a file with "T" alone keeps the
        // offset that came from the position.
        if (ktFunctionEquationMeasureAttachment* onCurve = measure->GetFunctionAttachment()) {
            if (hasCurveParameter_) onCurve->SetParameter(curveParameter_);
            if (hasCurveOffset_) onCurve->SetOffset(curveOffset_);
        }
    }
    ApplyDisplayProperties(item, parser.GetPendingDisplayProperties());
    ApplyResultOptions(item);
    // This reader keeps no "index" attribute, so it registers the item with -1.
    parser.RegisterItem(id_, item, -1);
    parser.SetDrawIndex(drawIndex_);
}

ktValuePtr DXH_EquationMeasure::OlderFormValue() const {
    const ktValuePtr x = Parser()->GetValue(wxS("value_x"));
    // The y part matters only for a parametric equation with a valid y; in other forms the x part
    // is the whole value.
    if (form_ != ktEquation::kParametricForm || valueYIsValid_ == 0) return x;
    const ktValuePtr y = Parser()->GetValue(wxS("value_y"));
    const SymExpression xPart = x.GetExpression();
    const SymExpression yPart = y.GetExpression();
    // Two scalars such as cos(t) and sin(t) become one vector (cos(t), sin(t)). If either part is
    // something else, for example already a vector, the x part is returned alone.
    if (!xPart.IsScalar() || !yPart.IsScalar()) return x;
    return ktValuePtr(SymExpression(SymVector(xPart.AsScalar(), yPart.AsScalar(), false)));
}

void DXH_Envelope::StartElement(const XmlChString&, XmlAttributeMap& attributes) {
    id_ = attributes[L"id"];
    index_ = ReadIndex(attributes[L"index"]);
    start_ = HBReal(ReadRealOr(attributes, L"start_val", 0.0));
    end_ = HBReal(ReadRealOr(attributes, L"end_val", 1.0));
    steps_ = HBReal(ReadRealOr(attributes, L"step_count", 10.0));
    drawIndex_ = ReadIndex(attributes[L"draw_index"]);
    Parser()->RegisterItem(wxString(), ktItemWeakRef(), -1);
    Parser()->ClearExpressions();
    // The traced ids are collected under "parent", a list that equation measures read too, so
    // entries left by another element would be traced as well.
    Parser()->ClearChildLists();
}

void DXH_Envelope::EndElement(const XmlChString&, wxString) {
    ktDocXmlParser& parser = *Parser();
    ktDoc* document = parser.GetDocument();
    const int count = parser.ChildValueCount("parent");
    if (document == nullptr || count < 1) return;
    ktItemWeakList items;
    // The items keep the order of the children, and an id that finds nothing still holds its place
    // in the list.
    for (int i = 0; i < count; ++i) items.push_back(parser.FindItem(parser.GetParentId(i)));
    const SymExpression parameter = parser.GetValue(wxS("var")).GetExpression();
    if (!parameter.IsScalar()) return;
    const ktItemWeakRef item = document->AddTrace(items, parameter.AsScalar(), start_, end_, steps_);
    ApplyDisplayProperties(item, parser.GetPendingDisplayProperties());
    parser.RegisterItem(id_, item, index_);
    parser.SetDrawIndex(drawIndex_);
}

void DXH_EnvelopeItem::StartElement(const XmlChString&, XmlAttributeMap& attributes) {
    // Only the id is stored here; the envelope's end handler looks up the item, after the last
    // child has been read.
    Parser()->AddChildValue("parent", attributes[L"id"]);
}

}  // namespace qb
