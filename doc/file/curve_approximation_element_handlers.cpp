/*
 * Rebuilds a curve approximation in steps that meet in the parser: the start handler saves the
 * attributes and empties the collected values, each item handler adds an id to a list, and the end
 * handler resolves the ids and calls the document's add action. The clearing has to come before
 * the children are read, and the points and the curve must be registered before the end handler
 * looks them up.
 */
#include "doc/file/curve_approximation_element_handlers.h"

#include <algorithm>
#include <vector>

#include "doc/file/xml_attribute_map.h"
#include "doc/model/doc.h"
#include "engine/expr/sym_expression.h"

namespace qb {

void RegisterCurveApproximationElementHandlers(ktDocXmlParser& parser) {
    parser.RegisterHandler("curve_approximation", std::make_shared<DXH_CurveApproximation>(parser));
    parser.RegisterHandler("curve_approximation_item", std::make_shared<DXH_CurveApproximationItem>(parser));
}

void DXH_CurveApproximation::StartElement(const XmlChString&, XmlAttributeMap& attributes) {
    id_ = attributes[L"id"];
    index_ = ReadIndex(attributes[L"index"]);
    curveId_ = attributes[L"curve"];
    closed_ = ReadBool(attributes[L"closed"]);
    maxIndex_ = ReadIndex(attributes[L"max_index"]);
    maxVertex_ = ReadIndex(attributes[L"max_vertex"]);
    indeterminateSegment_ = ReadBool(attributes[L"indeterminate_seg"]);
    ReadAttachMode(attributes);
    position_ = ReadPoint(attributes, L"x", L"y");
    drawIndex_ = ReadIndex(attributes[L"draw_index"]);
    Parser()->RegisterItem(wxString(), ktItemWeakRef(), -1);
    // Without these two calls an "n" or sample ids left by an earlier element could be taken for
    // this chain's own.
    Parser()->ClearExpressions();
    Parser()->ClearChildLists();
}

void DXH_CurveApproximation::EndElement(const XmlChString&, wxString) {
    ktDocXmlParser& parser = *Parser();
    ktDoc* document = parser.GetDocument();
    if (document == nullptr) return;
    const SymExpression n = parser.GetValue(wxS("n")).GetExpression();
    if (!n.IsScalar()) return;
    // Entry i stands for sample i (the last one of an open chain for its end), found or not.
    std::vector<ktItemWeakRef> points;
    const int count = parser.ChildValueCount("point");
    for (int i = 0; i < count; ++i) points.push_back(parser.FindItem(parser.GetChildValue("point", i)));
    // The counters size the engine's tables of samples: a text may claim any number, but
    // only the samples it lists can be bound.
    const int lastListed = std::max(static_cast<int>(points.size()) - (closed_ ? 1 : 2), 0);
    ktDoc::CurveApproximationCounters counters;
    counters.closed = closed_;
    // With 5 listed samples the limit is 4 for a closed chain and 3 for an open one, so a claimed
    // 900 becomes 4 or 3 and a negative number becomes 0. The floor of 0 on the limit keeps the
    // clamp's bounds in order for an empty list.
    counters.maxIndex = std::clamp(maxIndex_, 0, lastListed);
    counters.maxVertex = std::clamp(maxVertex_, 0, lastListed);
    counters.indeterminateSegment = indeterminateSegment_;
    const ktItemWeakRef item =
        document->AddCurveApproximation(parser.FindItem(curveId_), n.AsScalar(), points, counters);
    if (item.expired()) return;
    ApplyAttachMode(item);
    ApplyPosition(item, position_);
    ApplyDisplayProperties(item, parser.GetPendingDisplayProperties());
    parser.RegisterItem(id_, item, index_);
    parser.SetDrawIndex(drawIndex_);
}

void DXH_CurveApproximationItem::StartElement(const XmlChString&, XmlAttributeMap& attributes) {
    // The "type" attribute names the list the id joins; the end handler reads the one called
    // "point".
    Parser()->AddChildValue(attributes[L"type"], attributes[L"id"]);
}

}  // namespace qb
