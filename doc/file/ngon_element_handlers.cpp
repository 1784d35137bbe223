#include "doc/file/ngon_element_handlers.h"

#include <algorithm>

#include "doc/file/xml_attribute_map.h"
#include "doc/model/doc.h"
#include "engine/expr/sym_expression.h"

namespace qb {

void RegisterNgonElementHandlers(ktDocXmlParser& parser) {
    parser.RegisterHandler("ngon", std::make_shared<DXH_Ngon>(parser));
    parser.RegisterHandler("ngon_item", std::make_shared<DXH_NgonItem>(parser));
}

void DXH_Ngon::StartElement(const XmlChString&, XmlAttributeMap& attributes) {
    id_ = attributes[L"id"];
    index_ = ReadIndex(attributes[L"index"]);
    centreId_ = attributes[L"center_pt"];
    radiusPointId_ = attributes[L"radius_pt"];
    position_ = ReadPoint(attributes, L"x", L"y");
    ReadAttachMode(attributes);
    maxIndex_ = ReadIndex(attributes[L"max_index"]);
    maxVertex_ = ReadIndex(attributes[L"max_vertex"]);
    lastSegmentExists_ = ReadBool(attributes[L"last_seg_exists"]);
    drawIndex_ = ReadIndex(attributes[L"draw_index"]);
    Parser()->RegisterItem(wxString(), ktItemWeakRef(), -1);
    Parser()->ClearExpressions();
    Parser()->ClearChildLists();
}

void DXH_Ngon::EndElement(const XmlChString&, wxString) {
    ktDocXmlParser& parser = *Parser();
    ktDoc* document = parser.GetDocument();
    if (document == nullptr) return;
    const SymExpression sides = parser.GetValue(wxS("sides")).GetExpression();
    if (!sides.IsScalar()) return;
    // Entry i stands for vertex i, found or not.
    std::vector<ktItemWeakRef> vertices;
    const int count = parser.ChildValueCount("point");
    for (int i = 0; i < count; ++i) vertices.push_back(parser.FindItem(parser.GetChildValue("point", i)));
    const ktItemWeakRef centre = parser.FindItem(centreId_);
    const ktItemWeakRef radiusPoint = parser.FindItem(radiusPointId_);
    // The counters size the engine's tables of vertices: a text may claim any number, but
    // only the vertices it lists can be bound.
    const int lastListed = static_cast<int>(vertices.size()) - 1;
    ktDoc::NgonCounters counters;
    counters.maxIndex = std::clamp(maxIndex_, 0, std::max(lastListed, 0));
    counters.maxVertex = std::clamp(maxVertex_, 0, std::max(lastListed, 0));
    counters.lastSegmentExists = lastSegmentExists_;
    const ktItemWeakRef item = document->AddNGon(centre, radiusPoint, sides.AsScalar(), vertices, &counters);
    if (item.expired()) return;
    ApplyAttachMode(item);
    ApplyPosition(item, position_);
    ApplyDisplayProperties(item, parser.GetPendingDisplayProperties());
    parser.RegisterItem(id_, item, index_);
    parser.SetDrawIndex(drawIndex_);
}

void DXH_NgonItem::StartElement(const XmlChString&, XmlAttributeMap& attributes) {
    Parser()->AddChildValue(attributes[L"type"], attributes[L"id"]);
}

}  // namespace qb
