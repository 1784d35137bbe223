#pragma once

// Readers of the curve approximation's element: "curve_approximation" with its "symscalar"
// number of pieces "n" and its "curve_approximation_item" sample list. The chain is rebuilt
// through the document's own add action on the point items the file already made, bound
// sample by sample, in the frame it shares with the n-gon's element.

#include "doc/file/ngon_element_handlers.h"

namespace qb {

// Registers the handlers of this file on the parser.
void RegisterCurveApproximationElementHandlers(ktDocXmlParser& parser);

// "curve_approximation": the chain along "curve" with the "n" value and the engine
// counters "closed" and "indeterminate_seg"; without the curve nothing is built.
class DXH_CurveApproximation final : public DXH_PolyLineCollection {
  public:
    using DXH_PolyLineCollection::DXH_PolyLineCollection;

  protected:
    const wchar_t* CountName() const override { return L"n"; }
    void ReadKindAttributes(XmlAttributeMap& attributes) override;
    ktItemWeakRef AddCollection(ktDocXmlParser& parser, ktDoc& document, const SymScalar& count,
                                const std::vector<ktItemWeakRef>& points) override;

  private:
    wxString curveId_;
    bool closed_ = false;
    bool indeterminateSegment_ = false;
};

using DXH_CurveApproximationItem = DXH_PolyLineCollectionItem;

}  // namespace qb
