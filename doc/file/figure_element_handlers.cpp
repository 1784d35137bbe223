/*
 * Rebuilds vectors, circles, free lines, axes and polygons as the parser walks a document's
 * elements. Each figure but the polygon is finished in StartElement: ids are resolved through the
 * parser, the document makes the item, and the result is entered under the element's id. A polygon
 * takes two steps, since its sides or corners are child elements: they collect in lists on the
 * parser, and EndElement turns them into one item. Points have to be read before the figures that
 * name them.
 */
#include "doc/file/figure_element_handlers.h"

#include <list>
#include <memory>
#include <vector>

#include "doc/file/xml_attribute_map.h"
#include "doc/items/line_items.h"
#include "doc/model/doc.h"

namespace qb {

void RegisterFigureElementHandlers(ktDocXmlParser& parser) {
    parser.RegisterHandler("vector", std::make_shared<DXH_Vector>(parser));
    parser.RegisterHandler("circle", std::make_shared<DXH_Circle>(parser));
    parser.RegisterHandler("line_infinite", std::make_shared<DXH_LineInfinite>(parser));
    parser.RegisterHandler("line_axis", std::make_shared<DXH_LineAxis>(parser));
    parser.RegisterHandler("polygon", std::make_shared<DXH_Polygon>(parser));
    parser.RegisterHandler("polygon_segment", std::make_shared<DXH_PolygonSegment>(parser));
}

void DXH_Vector::StartElement(const XmlChString&, XmlAttributeMap& attributes) {
    ktDoc* document = Parser()->GetDocument();
    if (document == nullptr) return;
    const wxString id(attributes[L"id"]);
    const int index = ReadIndex(attributes[L"index"]);
    const ktItemWeakRef first = Parser()->FindItem(attributes[L"pt1"]);
    const ktItemWeakRef second = Parser()->FindItem(attributes[L"pt2"]);
    // Registered also when nothing was made, so that later references find nothing.
    Parser()->RegisterItem(id, document->AddVector(first, second), index);
    // This form names no item, so it comes after RegisterItem, which enters the new one.
    // DXH_Polygon sets its index before registering and therefore passes the item.
    Parser()->SetDrawIndex(ReadIndex(attributes[L"draw_index"]));
}

void DXH_Circle::StartElement(const XmlChString&, XmlAttributeMap& attributes) {
    ktDoc* document = Parser()->GetDocument();
    if (document == nullptr) return;
    const wxString id(attributes[L"id"]);
    const int index = ReadIndex(attributes[L"index"]);
    const ktItemWeakRef centre = Parser()->FindItem(attributes[L"center"]);
    const ktItemWeakRef point = Parser()->FindItem(attributes[L"radius"]);
    // Registered also when nothing was made, so that later references find nothing.
    Parser()->RegisterItem(id, document->AddCircle(centre, point), index);
    Parser()->SetDrawIndex(ReadIndex(attributes[L"draw_index"]));
}

void DXH_LineInfinite::StartElement(const XmlChString&, XmlAttributeMap& attributes) {
    ktDoc* document = Parser()->GetDocument();
    if (document == nullptr) return;
    const wxString id(attributes[L"id"]);
    const int index = ReadIndex(attributes[L"index"]);
    // Without attributes the line is x = 0.
    const s_line line(HBReal(ReadRealOr(attributes, L"a", 1.0)), HBReal(ReadRealOr(attributes, L"b", 0.0)),
                      HBReal(ReadRealOr(attributes, L"c", 0.0)));
    // Each coefficient falls back on its own: with a 0, b 1 and c -2 the line is y = 2, while b 1
    // alone gives x + y = 0.
    const ktItemWeakRef added = document->AddLineInfinite(line, {});
    // The item is handed the coefficients as they were read; the cast gives null when no line was
    // added.
    if (const auto item = std::dynamic_pointer_cast<ktLineInfinite>(added.lock())) item->KeepNumbersRead(line);
    Parser()->RegisterItem(id, added, index);
    Parser()->SetDrawIndex(ReadIndex(attributes[L"draw_index"]));
}

void DXH_LineAxis::StartElement(const XmlChString&, XmlAttributeMap& attributes) {
    ktDoc* document = Parser()->GetDocument();
    if (document == nullptr) return;
    const wxString id(attributes[L"id"]);
    const int index = ReadIndex(attributes[L"index"]);
    const int type = ReadIntegerOr(attributes, L"type", 0);
    ktItemWeakRef axis;
    // A type of 2, say, takes neither branch: axis stays empty and the id is entered for nothing.
    if (type == 0)
        axis = document->AddHorizontalAxis();
    else if (type == 1)
        axis = document->AddVerticalAxis();
    Parser()->RegisterItem(id, axis, index);
    Parser()->SetDrawIndex(ReadIndex(attributes[L"draw_index"]));
}

void DXH_Polygon::StartElement(const XmlChString& name, XmlAttributeMap& attributes) {
    // EndElement receives only the name and the text, so the attributes it needs are kept here.
    id_ = attributes[L"id"];
    drawIndex_ = ReadIndex(attributes[L"draw_index"]);
    // No item until the sides are in: the display-property children only gather.
    Parser()->RegisterItem(name, ktItemWeakRef(), -1);
    // Both lists live on the parser. Sides or parents left by an earlier element would otherwise
    // be built into this polygon.
    Parser()->ClearPolygonSegments();
    Parser()->ClearChildLists();
}

void DXH_PolygonSegment::StartElement(const XmlChString&, XmlAttributeMap& attributes) {
    ktDocXmlParser& parser = *Parser();
    parser.AddPolygonSegment(parser.FindItem(attributes[L"pt1"]), parser.FindItem(attributes[L"pt2"]),
                             parser.FindItem(attributes[L"segment_object"]), attributes[L"type"]);
}

void DXH_Polygon::EndElement(const XmlChString&, wxString) {
    ktDocXmlParser& parser = *Parser();
    ktDoc* document = parser.GetDocument();
    if (document == nullptr) return;
    // A copy, so that the parser's list can be emptied at once while the loop below still reads
    // the sides.
    const std::vector<ktPendingPolygonSegment> segments = parser.GetPolygonSegments();
    parser.ClearPolygonSegments();
    std::vector<ktItemPtr> parents;
    ktItemWeakRef polygon;
    if (!segments.empty()) {
        std::vector<ktDoc::PolygonEdge> edges;
        // A triangle with sides AB, BC and CA gets the parents A, B, B, C, C, A. An end that does
        // not resolve is left out of the parents, but its side stays in edges.
        for (const ktPendingPolygonSegment& segment : segments) {
            edges.push_back(ktDoc::PolygonEdge{segment.firstPoint, segment.secondPoint, segment.segmentObject,
                                               segment.kind});
            // A point shared by two sides is a parent twice, as the sides name it.
            if (ktItemPtr first = segment.firstPoint.lock()) parents.push_back(std::move(first));
            if (ktItemPtr second = segment.secondPoint.lock()) parents.push_back(std::move(second));
        }
        polygon = document->AddPolygon(edges, parents);
    } else {
        // Files without sides list the corners as parents: straight sides between them.
        std::list<HBGObject> corners;
        // Ids that find no item are skipped: of A, B, X, C with X unknown, the polygon runs
        // through A, B, C. Corners and parents grow together and so match one to one.
        for (int i = 0; i < parser.ChildValueCount("parent"); ++i) {
            if (ktItemPtr corner = parser.FindItem(parser.GetParentId(i)).lock()) {
                corners.push_back(corner->GetEngineObject());
                parents.push_back(std::move(corner));
            }
        }
        polygon = document->AddPolygon(corners, parents);
    }
    // Without a polygon nothing is entered under id_.
    if (polygon.expired()) return;
    parser.SetDrawIndex(polygon, drawIndex_);
    ApplyDisplayProperties(polygon, parser.GetPendingDisplayProperties());
    parser.RegisterItem(id_, polygon, -1);
}

}  // namespace qb
