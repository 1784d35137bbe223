#include "doc/file/curve_approximation_element_handlers.h"

#include <algorithm>
#include <vector>

#include "doc/file/xml_attribute_map.h"
#include "doc/model/doc.h"

namespace qb {

void RegisterCurveApproximationElementHandlers(ktDocXmlParser& parser) {
    parser.RegisterHandler("curve_approximation", std::make_shared<DXH_CurveApproximation>(parser));
    parser.RegisterHandler("curve_approximation_item", std::make_shared<DXH_CurveApproximationItem>(parser));
}

void DXH_CurveApproximation::ReadKindAttributes(XmlAttributeMap& attributes) {
    curveId_ = attributes[L"curve"];
    closed_ = ReadBool(attributes[L"closed"]);
    indeterminateSegment_ = ReadBool(attributes[L"indeterminate_seg"]);
}

ktItemWeakRef DXH_CurveApproximation::AddCollection(ktDocXmlParser& parser, ktDoc& document,
                                                    const SymScalar& count,
                                                    const std::vector<ktItemWeakRef>& points) {
    // Entry i stands for sample i (the last one of an open chain for its end). The counters
    // size the engine's tables of samples: a text may claim any number, but only the
    // samples it lists can be bound.
    const int lastListed = std::max(static_cast<int>(points.size()) - (closed_ ? 1 : 2), 0);
    ktDoc::CurveApproximationCounters counters;
    counters.closed = closed_;
    counters.maxIndex = std::clamp(GetMaxIndex(), 0, lastListed);
    counters.maxVertex = std::clamp(GetMaxVertex(), 0, lastListed);
    counters.indeterminateSegment = indeterminateSegment_;
    return document.AddCurveApproximation(parser.FindItem(curveId_), count, points, counters);
}

}  // namespace qb
