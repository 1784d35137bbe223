/*
 * Rebuilds arc distance measures and annotations, equation constraints and midpoint constraints
 * from their saved elements. Parents are looked up by id through the parser, the document makes
 * the item, and the result is registered under its own id for later elements to refer to. The
 * annotation waits for its end tag because its label comes from a child, while the midpoint
 * constraint is finished at its start tag. The measure and equation handlers supply just the steps
 * in which their kinds differ.
 */
#include "doc/file/arc_equation_element_handlers.h"

#include "doc/file/xml_attribute_map.h"
#include "doc/items/values/arc_distance.h"
#include "doc/model/doc.h"
#include "engine/notation/layout/mui_string.h"

namespace qb {

namespace {
// A whole-text decimal integer, or the fallback.
int ArcEquationIntegerOr(const wxString& text, int fallback) {
    int value = fallback;
    // When the read fails the fallback itself is answered, whatever ReadInteger may have left in
    // value.
    return ktXMLHandler::ReadInteger(text, value) ? value : fallback;
}
}  // namespace

// One handler object serves all elements of its name, so its members carry over from one element
// to the next and must be set again at each start.
void RegisterArcEquationElementHandlers(ktDocXmlParser& parser) {
    parser.RegisterHandler("arc_distance_measure", std::make_shared<DXH_ArcDistanceMeasure>(parser));
    parser.RegisterHandler("arc_distance_annotation", std::make_shared<DXH_ArcDistanceAnnotation>(parser));
    parser.RegisterHandler("equation_constraint", std::make_shared<DXH_EquationConstraint>(parser));
    parser.RegisterHandler("function_equation_constraint", std::make_shared<DXH_FunctionEquationConstraint>(parser));
    parser.RegisterHandler("midpoint_constraint", std::make_shared<DXH_MidpointConstraint>(parser));
}

// --- "arc_distance_measure" ---------------------------------------------------------------------

void DXH_ArcDistanceMeasure::ReadKindAttributes(XmlAttributeMap& attributes) { arcId_ = attributes[L"arc"]; }

bool DXH_ArcDistanceMeasure::ReadMeasuredItems(ktDocXmlParser& parser, std::vector<ktItemWeakRef>& items) const {
    // Added even if the lookup found nothing, so the list has an entry, though possibly an expired
    // one.
    items.push_back(parser.FindItem(arcId_));
    return true;
}

ktItemWeakRef DXH_ArcDistanceMeasure::AddMeasure(ktDoc& document,
                                                 const std::vector<ktItemWeakRef>& items,
                                                 int valueMode, const ktValuePtr* stored,
                                                 const ktResultOptions* options, bool paste) {
    // Relies on items[0], the arc that ReadMeasuredItems put there.
    return document.AddArcDistanceMeasure(items[0], valueMode, stored, options, paste);
}

bool DXH_ArcDistanceMeasure::IsOwnKind(const ktItem& item) const {
    // A class derived from ktArcDistanceMeasure would count as this kind too.
    return dynamic_cast<const ktArcDistanceMeasure*>(&item) != nullptr;
}

// --- "arc_distance_annotation" ------------------------------------------------------------------

void DXH_ArcDistanceAnnotation::StartElement(const XmlChString&, XmlAttributeMap& attributes) {
    // The attributes are at hand only now, while the label is read later, so they are kept in
    // members until EndElement.
    id_ = attributes[L"id"];
    index_ = ReadIndex(attributes[L"index"]);
    position_ = ReadPoint(attributes, L"x", L"y");
    ReadAttachMode(attributes);
    arcId_ = attributes[L"arc"];
    Parser()->RegisterItem(wxString(), ktItemWeakRef(), -1);
    drawIndex_ = ReadIndex(attributes[L"draw_index"]);
    // Leftovers from earlier elements go before the children are read; otherwise EndElement could
    // pick up a "value" annotation that belongs to another element.
    Parser()->ClearChildLists();
    Parser()->ClearExpressions();
    Parser()->ClearAnnotations();
}

void DXH_ArcDistanceAnnotation::EndElement(const XmlChString& name, wxString) {
    ktDocXmlParser& parser = *Parser();
    ktDoc* document = parser.GetDocument();
    if (document == nullptr) return;
    // Begins as an empty string object, so the document is given a label even if the element had
    // no "value" annotation.
    MUIRef label(new MUIString());
    int angleMode = 0;
    parser.FindAnnotation(wxS("value"), label, angleMode);
    const ktItemWeakRef arc = parser.FindItem(arcId_);
    const ktItemWeakRef item = document->AddArcDistanceAnnotation(arc, label);
    // Position and style need a live item. Without one, the loss is noted together with the arc's
    // id and what its lookup gave.
    if (!item.expired()) {
        ApplyAttachMode(item);
        ApplyPosition(item, position_);
        ApplyDisplayProperties(item, parser.GetPendingDisplayProperties());
    } else {
        parser.NoteDroppedElement(name, ktDocXmlParser::DroppedReason({{arcId_, arc}}));
    }
    // Done for a dropped element as well, with an empty reference under its id. The draw index is
    // set after the registration, as for the midpoint constraint.
    parser.RegisterItem(id_, item, index_);
    parser.SetDrawIndex(drawIndex_);
}

// --- Equation constraints -----------------------------------------------------------------------

ktItemWeakRef DXH_EquationConstraintElement::AddItem(ktDoc& document, const std::vector<ktItemWeakRef>& parents) {
    // The value is passed on by reference so that AddEquation can replace it, and parents must not
    // be empty.
    ktValuePtr value = Parser()->GetValue(wxS("value"));
    return AddEquation(document, parents.front(), value);
}

void DXH_EquationConstraint::ReadKindAttributes(XmlAttributeMap& attributes) {
    // Type 1 is the fallback.
    type_ = ReadIntegerOr(attributes, L"type", 1);
}

ktItemWeakRef DXH_EquationConstraint::AddEquation(ktDoc& document, const ktItemWeakRef& parent, ktValuePtr& value) {
    // An equation without an expression under "value" is looked for under "value_x" instead; the
    // function equation has no such second place.
    if (!value.HasExpression()) value = Parser()->GetValue(wxS("value_x"));
    return document.AddEquationConstraint(parent, type_, value);
}

void DXH_FunctionEquationConstraint::ReadKindAttributes(XmlAttributeMap& attributes) {
    // Kept as text and converted when the constraint is made.
    functionType_ = attributes[L"function_type"];
}

ktItemWeakRef DXH_FunctionEquationConstraint::AddEquation(ktDoc& document, const ktItemWeakRef& parent,
                                                          ktValuePtr& value) {
    // The whole text has to be a number: "3" gives 3, but "3x" gives the fallback 0.
    return document.AddFunctionEquationConstraint(parent, value, ArcEquationIntegerOr(functionType_, 0));
}

// --- "midpoint_constraint" ----------------------------------------------------------------------

void DXH_MidpointConstraint::StartElement(const XmlChString& name, XmlAttributeMap& attributes) {
    ktDocXmlParser& parser = *Parser();
    ktDoc* document = parser.GetDocument();
    if (document == nullptr) return;
    // Looked up at the start tag, so all three points must have been registered by earlier
    // elements.
    const ktItemWeakRef first = parser.FindItem(attributes[L"pt1"]);
    const ktItemWeakRef second = parser.FindItem(attributes[L"pt2"]);
    const ktItemWeakRef midpoint = parser.FindItem(attributes[L"midpoint"]);
    const ktItemWeakRef item = document->AddMidpointConstraint(first, second, midpoint);
    if (item.expired())
        parser.NoteDroppedElement(name, ktDocXmlParser::DroppedReason({{attributes[L"pt1"], first},
                                                                       {attributes[L"pt2"], second},
                                                                       {attributes[L"midpoint"], midpoint}}));
    // Registered whether or not the constraint was made; a failed one leaves an empty reference
    // under its id.
    parser.RegisterItem(attributes[L"id"], item, ReadIndex(attributes[L"index"]));
    // The element carries no draw index: the constraint takes the key of an absent one.
    parser.SetDrawIndex(ReadIndex(attributes[L"draw_index"]));
}

}  // namespace qb
