/*
 * Rebuilds expression boxes, annotation expressions and conics from their elements in a saved
 * document. For the two expression elements, the start handler keeps the attributes in members and
 * clears what the parser gathered for earlier elements; the end handler then takes the child
 * elements' annotations and values from the parser and adds the item. One registered handler
 * object serves all elements of its name, so its members hold good only from a start call to the
 * matching end call. A conic needs nothing but attributes and is made at its start.
 */
#include "doc/file/expression_element_handlers.h"

#include "doc/file/xml_attribute_map.h"
#include "doc/items/conic.h"
#include "doc/items/boxes/expression.h"
#include "doc/model/doc.h"
#include "engine/notation/layout/mui_string.h"

namespace qb {

void RegisterExpressionElementHandlers(ktDocXmlParser& parser) {
    parser.RegisterHandler("expression", std::make_shared<DXH_Expression>(parser));
    parser.RegisterHandler("expression_annotation", std::make_shared<DXH_ExpressionAnnotation>(parser));
    parser.RegisterHandler("conic", std::make_shared<DXH_Conic>(parser));
}

// --- "expression" ----------------------------------------------------------------------------

void DXH_Expression::StartElement(const XmlChString&, XmlAttributeMap& attributes) {
    name_ = attributes[L"name"];
    position_ = ReadPoint(attributes, L"x", L"y");
    // Every element starts from the stated defaults: nothing carries over from the
    // previous expression.
    valueMode_ = ReadIntegerOr(attributes, L"type", 0);
    valueIsValid_ = ReadIntegerOr(attributes, L"value_is_valid", 0);
    // -1 means that the element names no cached result, and EndElement then skips the lookup.
    valueId_ = ReadIntegerOr(attributes, L"value_id", -1);
    // The item is not made until EndElement, so an empty reference is registered for now.
    Parser()->RegisterItem(wxString(), ktItemWeakRef(), -1);
    drawIndex_ = ReadIndex(attributes[L"draw_index"]);
    Parser()->ClearChildLists();
    // EndElement falls back on a collected expression for its label, so one left from the box
    // before could become this box's formula.
    Parser()->ClearExpressions();
}

void DXH_Expression::EndElement(const XmlChString&, wxString) {
    ktDocXmlParser& parser = *Parser();
    ktDoc* document = parser.GetDocument();
    if (document == nullptr) return;
    const SymExpression older = parser.GetExpression("expression");

    ktValuePtr value;
    // The stored value wins over the cache: value_is_valid 1 reads the "value" child even if a
    // value_id is given. With 0 and value_id 7, cached result 7 is used, but only if its state is
    // complete. Otherwise the value stays empty and the box is added without one.
    if (valueIsValid_ != 0) {
        value = parser.GetValue(wxS("value"));
    } else if (valueId_ != -1) {
        const ktResult cached = document->GetCachedResult(valueId_);
        if (cached.state == ktResult::kStateComplete) value = cached.GetValue();
    }
    const bool haveValue = value.HasExpression();

    MUIRef label;
    int angleMode = 0;
    if (!parser.FindAnnotation("unevaluated", label, angleMode)) {
        // The older form has no angle mode to offer, so 0 is passed on whatever the failed lookup
        // left here.
        angleMode = 0;
        // The older form carries the formula as a value: its text is what the box shows
        // and what the item parses again.
        label = MUIRef(new MUIString(older.IsEmpty() ? std::wstring() : older.ToText(15)));
    }
    const ktItemWeakRef item =
        document->AddExpression(position_, label, valueMode_, haveValue ? &value : nullptr, nullptr, angleMode);
    parser.SetDrawIndex(item, drawIndex_);
    // Naming has to wait for the item, whose result generator holds the name. An empty name
    // attribute keeps the one given by the add.
    if (const ktItemPtr locked = item.lock(); locked && !name_.empty()) {
        if (auto* expression = dynamic_cast<ktExpression*>(locked.get())) {
            // A name the document's registry refuses leaves the one the add gave.
            expression->GetResultGenerator().SetOutputName(HBName(name_.ToStdWstring()));
        }
    }
    ApplyDisplayProperties(item, parser.GetPendingDisplayProperties());
    ApplyResultOptions(item);
}

// --- "expression_annotation" -------------------------------------------------------------------

void DXH_ExpressionAnnotation::StartElement(const XmlChString&, XmlAttributeMap& attributes) {
    position_ = ReadPoint(attributes, L"x", L"y");
    Parser()->RegisterItem(wxString(), ktItemWeakRef(), -1);
    drawIndex_ = ReadIndex(attributes[L"draw_index"]);
    Parser()->ClearChildLists();
}

void DXH_ExpressionAnnotation::EndElement(const XmlChString&, wxString) {
    ktDocXmlParser& parser = *Parser();
    ktDoc* document = parser.GetDocument();
    if (document == nullptr) return;
    MUIRef label;
    int angleMode = 0;
    // An element without its annotation still yields a box, with an empty label.
    if (!parser.FindAnnotation("expression", label, angleMode)) label = MUIRef(new MUIString());
    const ktItemWeakRef item = document->AddAnnotationExpression(position_, label);
    ApplyDisplayProperties(item, parser.GetPendingDisplayProperties());
    ApplyResultOptions(item);
    parser.SetDrawIndex(item, drawIndex_);
}

// --- "conic" ---------------------------------------------------------------------------------

void DXH_Conic::StartElement(const XmlChString&, XmlAttributeMap& attributes) {
    ktDoc* document = Parser()->GetDocument();
    if (document == nullptr) return;
    const wxString id(attributes[L"id"]);
    const int index = ReadIndex(attributes[L"index"]);
    const int type = ReadIndex(attributes[L"type"]);
    ktItemWeakRef item;
    // The type decides which attributes are read: two foci and a perimeter point here, a focus and
    // a vertex for a parabola. Any other type leaves the reference empty. The points are looked up
    // at once, so their elements must come earlier in the file.
    if (type == ktConic::kEllipse || type == ktConic::kHyperbola) {
        item = document->AddEllipseOrHyperbola(Parser()->FindItem(attributes[L"focus0"]),
                                               Parser()->FindItem(attributes[L"focus1"]),
                                               Parser()->FindItem(attributes[L"perimeter0"]), type);
    } else if (type == ktConic::kParabola) {
        item = document->AddParabola(Parser()->FindItem(attributes[L"parabola_focus"]),
                                     Parser()->FindItem(attributes[L"vertex"]));
    }
    // Registered also when nothing was made, so that later references find nothing.
    Parser()->RegisterItem(id, item, index);
    Parser()->SetDrawIndex(ReadIndex(attributes[L"draw_index"]));
}

}  // namespace qb
