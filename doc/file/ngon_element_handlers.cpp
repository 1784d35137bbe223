/*
 * Rebuilds regular n-gons from their XML elements, on a frame meant for other polyline collections
 * too. The start of a collection stores its attributes and empties the parser's lists, each item
 * child appends an id to them, and the end turns those ids into item references and hands them
 * with the scalar count to the kind's AddCollection. Only a successfully built item gets its
 * properties and is registered under its id.
 */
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

// --- The frame of polyline collections -----------------------------------------------------

void DXH_PolyLineCollection::StartElement(const XmlChString&, XmlAttributeMap& attributes) {
    id_ = attributes[L"id"];
    index_ = ReadIndex(attributes[L"index"]);
    position_ = ReadPoint(attributes, L"x", L"y");
    ReadAttachMode(attributes);
    maxIndex_ = ReadIndex(attributes[L"max_index"]);
    maxVertex_ = ReadIndex(attributes[L"max_vertex"]);
    drawIndex_ = ReadIndex(attributes[L"draw_index"]);
    ReadKindAttributes(attributes);
    // Must come before the children are read: they append to these lists, and entries left from an
    // earlier collection would otherwise count as points of this one.
    Parser()->RegisterItem(wxString(), ktItemWeakRef(), -1);
    Parser()->ClearExpressions();
    Parser()->ClearChildLists();
}

void DXH_PolyLineCollection::EndElement(const XmlChString&, wxString) {
    ktDocXmlParser& parser = *Parser();
    ktDoc* document = parser.GetDocument();
    if (document == nullptr) return;
    const SymExpression count = parser.GetValue(CountName()).GetExpression();
    if (!count.IsScalar()) return;
    std::vector<ktItemWeakRef> points;
    const int listed = parser.ChildValueCount("point");
    for (int i = 0; i < listed; ++i) points.push_back(parser.FindItem(parser.GetChildValue("point", i)));
    const ktItemWeakRef item = AddCollection(parser, *document, count.AsScalar(), points);
    // Returning here leaves both the id and the drawing index unregistered.
    if (item.expired()) return;
    ApplyAttachMode(item);
    ApplyPosition(item, position_);
    ApplyDisplayProperties(item, parser.GetPendingDisplayProperties());
    parser.RegisterItem(id_, item, index_);
    parser.SetDrawIndex(drawIndex_);
}

void DXH_PolyLineCollectionItem::StartElement(const XmlChString&, XmlAttributeMap& attributes) {
    // The entry is filed under the element's own "type", and the enclosing collection reads back
    // only those filed as "point".
    Parser()->AddChildValue(attributes[L"type"], attributes[L"id"]);
}

// --- N-gons ----------------------------------------------------------------------------------

void DXH_Ngon::ReadKindAttributes(XmlAttributeMap& attributes) {
    centreId_ = attributes[L"center_pt"];
    radiusPointId_ = attributes[L"radius_pt"];
    lastSegmentExists_ = ReadBool(attributes[L"last_seg_exists"]);
}

ktItemWeakRef DXH_Ngon::AddCollection(ktDocXmlParser& parser, ktDoc& document, const SymScalar& sides,
                                      const std::vector<ktItemWeakRef>& vertices) {
    const ktItemWeakRef centre = parser.FindItem(centreId_);
    const ktItemWeakRef radiusPoint = parser.FindItem(radiusPointId_);
    // The counters size the engine's tables of vertices: a text may claim any number, but
    // only the vertices it lists can be bound.
    const int lastListed = static_cast<int>(vertices.size()) - 1;
    ktDoc::NgonCounters counters;
    // With 5 listed vertices the upper limit is 4, so a claimed 900 becomes 4 and -1 becomes 0.
    // With none listed lastListed is -1; the inner max raises the limit to 0, since std::clamp
    // needs a lower bound no greater than the upper.
    counters.maxIndex = std::clamp(GetMaxIndex(), 0, std::max(lastListed, 0));
    counters.maxVertex = std::clamp(GetMaxVertex(), 0, std::max(lastListed, 0));
    counters.lastSegmentExists = lastSegmentExists_;
    return document.AddNGon(centre, radiusPoint, sides, vertices, &counters);
}

}  // namespace qb
