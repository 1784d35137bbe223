#pragma once

// Readers of the regular n-gon's element: "ngon" with its "symscalar" number of sides and
// its "ngon_item" vertex list. The n-gon is rebuilt through the document's own add action
// on the point items the file already made, bound vertex by vertex. The curve
// approximation's element has the same frame (DXH_PolyLineCollection).

#include <vector>

#include "doc/file/doc_xml_parser.h"
#include "engine/expr/sym_scalar.h"
#include "engine/numeric/s_point.h"

namespace qb {

class ktDoc;

// Registers the handlers of this file on the parser.
void RegisterNgonElementHandlers(ktDocXmlParser& parser);

// What the elements of polyline collections (regular n-gons, curve approximations)
// share. At the start: the "id" and "index", the label at "x", "y" with its attach mode,
// the engine counters "max_index" and "max_vertex", the "draw_index", then the kind's own
// attributes. At the end: the count value, the listed "point" entries of the item
// children (entry i for point i, found or not), the kind's add action, and the new
// item's attach mode, place, display properties, id and drawing order. Without a scalar
// count nothing is built and the id stays unknown.
class DXH_PolyLineCollection : public ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) final;
    void EndElement(const XmlChString& name, wxString text) final;

  protected:
    // The name of the count value ("symscalar" child).
    virtual const wchar_t* CountName() const = 0;
    virtual void ReadKindAttributes(XmlAttributeMap& attributes) = 0;
    // Replays the kind's add action; empty when nothing was built.
    virtual ktItemWeakRef AddCollection(ktDocXmlParser& parser, ktDoc& document, const SymScalar& count,
                                        const std::vector<ktItemWeakRef>& points) = 0;
    int GetMaxIndex() const { return maxIndex_; }
    int GetMaxVertex() const { return maxVertex_; }

  private:
    wxString id_;
    int index_ = -1;
    s_point position_;
    int maxIndex_ = 0;
    int maxVertex_ = 0;
    int drawIndex_ = -1;
};

// "ngon": the n-gon about "center_pt" through "radius_pt" with the "sides" value and the
// engine counter "last_seg_exists"; without either point nothing is built.
class DXH_Ngon final : public DXH_PolyLineCollection {
  public:
    using DXH_PolyLineCollection::DXH_PolyLineCollection;

  protected:
    const wchar_t* CountName() const override { return L"sides"; }
    void ReadKindAttributes(XmlAttributeMap& attributes) override;
    ktItemWeakRef AddCollection(ktDocXmlParser& parser, ktDoc& document, const SymScalar& count,
                                const std::vector<ktItemWeakRef>& points) override;

  private:
    wxString centreId_;
    wxString radiusPointId_;
    bool lastSegmentExists_ = false;
};

// "ngon_item" and "curve_approximation_item": one entry of the enclosing collection's
// point list, kept under its "type".
class DXH_PolyLineCollectionItem final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
};

using DXH_NgonItem = DXH_PolyLineCollectionItem;

}  // namespace qb
