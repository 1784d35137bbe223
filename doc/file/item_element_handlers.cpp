/*
 * Sets up the parser with the handlers of the whole document format and rebuilds points, segments,
 * labels, distance measures and the page texts. Points and segments are complete at their start
 * tag. Labels and distance measures depend on child elements, so StartElement keeps the attributes
 * and clears the parser's lists, the children fill those lists, and EndElement does the work. One
 * handler object serves every element of its name, so each StartElement has to set all the members
 * its EndElement reads. Parents are found by id, which requires them to be read first.
 */
#include "doc/file/item_element_handlers.h"

#include "doc/file/arc_equation_element_handlers.h"
#include "doc/file/constraint_element_handlers.h"
#include "doc/file/coordinate_element_handlers.h"
#include "doc/file/curve_element_handlers.h"
#include "doc/file/ngon_element_handlers.h"
#include "doc/file/settings_element_handlers.h"
#include "doc/file/box_element_handlers.h"
#include "doc/file/plot_table_element_handlers.h"
#include "doc/file/curve_approximation_element_handlers.h"
#include "doc/file/display_property_handlers.h"
#include "doc/file/expression_element_handlers.h"
#include "doc/file/figure_element_handlers.h"
#include "doc/file/function_element_handlers.h"
#include "doc/file/measure_element_handlers.h"
#include "doc/file/text_element_handlers.h"
#include "doc/file/transform_element_handlers.h"
#include "doc/file/tangency_element_handlers.h"
#include "doc/file/variables_section.h"
#include "doc/file/xml_attribute_map.h"
#include "doc/items/values/distance.h"
#include "doc/model/doc.h"
#include "doc/model/results/result.h"

namespace qb {


void RegisterItemElementHandlers(ktDocXmlParser& parser) {
    RegisterDisplayPropertyHandlers(parser);
    // Two objects of one class: each element name keeps its own lookup hint, though both feed the
    // same list.
    parser.RegisterHandler("parent", std::make_shared<DXH_Parent>(parser));
    parser.RegisterHandler("child", std::make_shared<DXH_Parent>(parser));
    parser.RegisterHandler("document_header", std::make_shared<DXH_DocumentHeader>(parser));
    parser.RegisterHandler("document_footer", std::make_shared<DXH_DocumentFooter>(parser));
    parser.RegisterHandler("point", std::make_shared<DXH_Point>(parser));
    parser.RegisterHandler("line_segment", std::make_shared<DXH_LineSegment>(parser));
    RegisterFigureElementHandlers(parser);
    RegisterVariableHandlers(parser);
    parser.RegisterHandler("label", std::make_shared<DXH_Label>(parser));
    parser.RegisterHandler("distance_measure", std::make_shared<DXH_DistanceMeasure>(parser));
    RegisterMeasureElementHandlers(parser);
    RegisterConstraintElementHandlers(parser);
    RegisterCurveElementHandlers(parser);
    RegisterCoordinateElementHandlers(parser);
    RegisterArcEquationElementHandlers(parser);
    RegisterNgonElementHandlers(parser);
    RegisterTangencyElementHandlers(parser);
    RegisterCurveApproximationElementHandlers(parser);
    RegisterFunctionElementHandlers(parser);
    RegisterExpressionElementHandlers(parser);
    RegisterTextElementHandlers(parser);
    RegisterSettingsElementHandlers(parser);
    RegisterTransformElementHandlers(parser);
    RegisterBoxElementHandlers(parser);
    RegisterPlotTableElementHandlers(parser);
}

void DXH_Parent::StartElement(const XmlChString&, XmlAttributeMap& attributes) {
    // The key is "parent" for a "child" element too, so its id counts in ChildValueCount("parent")
    // and takes its place in the same order.
    Parser()->AddChildValue("parent", attributes.Value(L"id", idHint_));
}

void DXH_DocumentHeader::EndElement(const XmlChString&, wxString text) {
    // Trim(true) cuts at the right end and Trim(false) at the left, so "  Page  1 " becomes "Page
    // 1" with its inner spaces kept. The text came by value, so trimming it in place touches only
    // this copy.
    if (ktDoc* document = Parser()->GetDocument()) document->SetHeaderText(text.Trim(true).Trim(false));
}

void DXH_DocumentFooter::EndElement(const XmlChString&, wxString text) {
    if (ktDoc* document = Parser()->GetDocument()) document->SetFooterText(text.Trim(true).Trim(false));
}

void DXH_Point::StartElement(const XmlChString&, XmlAttributeMap& attributes) {
    ktDoc* document = Parser()->GetDocument();
    if (document == nullptr) return;
    // Read where the map holds them: the map keeps every entry in place.
    const std::wstring& name = attributes.Value(L"name", nameHint_);
    const std::wstring& id = attributes.Value(L"id", idHint_);
    const int index = ReadIndex(attributes.Value(L"index", indexHint_));
    const s_point position = ReadPoint(attributes, L"x", L"y", xHint_, yHint_);
    // A name another object holds already stays with that object; this point then gets
    // the next name of its series.
    ktItemWeakRef label;
    // AddReadPoint also hands back the point's label, which is registered along with the point.
    // DXH_Label later looks a label up by its parent and makes none itself.
    const ktItemWeakRef item = document->AddReadPoint(position, name, &label);
    Parser()->RegisterItem(id, item, index, label);
    Parser()->SetDrawIndex(ReadIndex(attributes.Value(L"draw_index", drawIndexHint_)));
}

void DXH_LineSegment::StartElement(const XmlChString&, XmlAttributeMap& attributes) {
    ktDoc* document = Parser()->GetDocument();
    if (document == nullptr) return;
    const std::wstring& id = attributes.Value(L"id", idHint_);
    const int index = ReadIndex(attributes.Value(L"index", indexHint_));
    const ktItemWeakRef first = Parser()->FindItem(attributes.Value(L"pt1", firstHint_));
    const ktItemWeakRef second = Parser()->FindItem(attributes.Value(L"pt2", secondHint_));
    // The result is entered under the id even when it is empty, as for the figure elements.
    const ktItemWeakRef item = document->AddLineSegment(first, second);
    Parser()->RegisterItem(id, item, index);
    Parser()->SetDrawIndex(ReadIndex(attributes.Value(L"draw_index", drawIndexHint_)));
}

void DXH_Label::StartElement(const XmlChString& name, XmlAttributeMap& attributes) {
    position_ = ReadPoint(attributes, L"x", L"y", xHint_, yHint_);
    ReadAttachMode(attributes, attachModeHint_);
    // With an empty item entered, the display properties read from the children are gathered until
    // EndElement applies them to the label.
    Parser()->RegisterItem(name, ktItemWeakRef(), -1);
    drawIndex_ = ReadIndex(attributes.Value(L"draw_index", drawIndexHint_));
    // Without this, parents of an earlier element would still be in the list when EndElement looks
    // for the single one.
    Parser()->ClearChildLists();
}

void DXH_Label::EndElement(const XmlChString&, wxString) {
    ktDocXmlParser& parser = *Parser();
    if (parser.ChildValueCount("parent") == 0) return;
    const ktItemWeakRef label = parser.FindLabelOfSingleParent();
    if (!label.lock()) return;
    // The label is passed here because this handler never registers it under an id.
    parser.SetDrawIndex(label, drawIndex_);
    ApplyAttachMode(label);
    ApplyPosition(label, position_);
    ApplyDisplayProperties(label, parser.GetPendingDisplayProperties());
}

void DXH_DistanceMeasure::StartElement(const XmlChString&, XmlAttributeMap& attributes) {
    id_ = attributes[L"id"];
    name_ = attributes[L"name"];
    position_ = ReadPoint(attributes, L"x", L"y");
    ReadAttachMode(attributes);
    // Every element starts from the stated defaults: nothing carries over from the
    // previous measure.
    valueMode_ = ReadIntegerOr(attributes, L"type", 0);
    valueIsValid_ = ReadIntegerOr(attributes, L"value_is_valid", 0);
    valueNumber_ = ReadIntegerOr(attributes, L"value_id", -1);
    Parser()->RegisterItem(wxString(), ktItemWeakRef(), -1);
    drawIndex_ = ReadIndex(attributes[L"draw_index"]);
    Parser()->ClearChildLists();
    // A "value" child of an earlier element must not be found by EndElement when this measure has
    // none.
    Parser()->ClearExpressions();
}

void DXH_DistanceMeasure::EndElement(const XmlChString&, wxString) {
    ktDocXmlParser& parser = *Parser();
    ktDoc* document = parser.GetDocument();
    // A distance needs exactly two parents; with one or three ids listed, no measure is made and
    // the id is not entered.
    if (document == nullptr || parser.ChildValueCount("parent") != 2) return;
    const ktItemWeakRef first = parser.FindItem(parser.GetParentId(0));
    const ktItemWeakRef second = parser.FindItem(parser.GetParentId(1));

    ktValuePtr stored;
    bool haveStored = false;
    // The valid flag decides the source alone. With value_is_valid 1 and value_id 7 but no "value"
    // child, haveStored stays false and the cache is not tried; with value_is_valid 0 and value_id
    // 7, cached result 7 is used.
    if (valueIsValid_ != 0) {
        stored = parser.GetValue(wxS("value"));
        haveStored = stored.HasExpression();
    } else if (valueNumber_ != -1) {
        const ktResult cached = document->GetCachedResult(valueNumber_);
        // A result in any other state is passed over, and the measure is then added without a
        // stored value.
        if (cached.state == ktResult::kStateComplete) {
            stored = cached.GetValue();
            haveStored = stored.HasExpression();
        }
    }
    ktResultOptions requested;
    const bool named = parser.RequestedNameOptions(name_, requested);
    // Null stands for "not read" in both pointer arguments, so an empty value or unset name
    // options are never passed as if the file had held them.
    const ktItemWeakRef item = document->AddDistanceMeasure(first, second, valueMode_, haveStored ? &stored : nullptr,
                                                            named ? &requested : nullptr, parser.GetPasteMode());
    ApplyAttachMode(item);
    // The value read is the source its result stands for until the figure changes: the
    // update after the read then has nothing to ask the engine for this measure (a
    // symbolic query per measure, which grows with the figure, only to keep the same
    // result). A distance measure takes nothing else from that update.
    if (ktItemLock<ktDistanceMeasure> measure(item);
        measure && haveStored && valueMode_ == ktItemSymbolicResult::kSymbolicMode)
        measure->GetEvaluation().SetExpression(stored);
    // The current options are fetched first and only the name and KeepRequestedName are changed,
    // so the other settings survive. The lock is empty when no measure was added, and the block is
    // then skipped.
    if (ktItemLock<ktDistanceMeasure> measure(item); measure && !name_.empty()) {
        ktResultOptions options;
        measure->GetOutputName(options);
        options.name = HBName(name_.ToStdWstring());
        options.KeepRequestedName = false;
        measure->SetOutputName(options);
        // The result takes the name, unless another result holds it already.
        measure->GetResultGenerator().SetOutputName(options.name);
    }
    ApplyPosition(item, position_);
    ApplyDisplayProperties(item, parser.GetPendingDisplayProperties());
    ApplyResultOptions(item);
    // The item is entered only now, after its children have been gathered and applied. The draw
    // index follows because that call names no item.
    parser.RegisterItem(id_, item, -1);
    parser.SetDrawIndex(drawIndex_);
}

}  // namespace qb
