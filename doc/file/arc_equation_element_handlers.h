#pragma once

// Readers of the elements of arc lengths, of the equations that fix curves and of
// midpoints. Each replays the document's own add action:
//   "arc_distance_measure", "arc_distance_annotation"     the length of the arc named by
//                                                          "arc" (its "parent" children
//                                                          are not read)
//   "equation_constraint", "function_equation_constraint"  the equation of the one parent,
//                                                          placed at "X", "Y"
//   "midpoint_constraint"                                  the points "pt1", "pt2" and
//                                                          "midpoint", acting at its start

#include <vector>

#include <wx/string.h>

#include "doc/file/constraint_element_handlers.h"
#include "doc/file/doc_xml_parser.h"
#include "doc/file/measure_element_handlers.h"

namespace qb {

// Registers the handlers of this file on the parser.
void RegisterArcEquationElementHandlers(ktDocXmlParser& parser);

class DXH_ArcDistanceMeasure final : public DXH_Measure {
  public:
    using DXH_Measure::DXH_Measure;

  protected:
    void ReadKindAttributes(XmlAttributeMap& attributes) override;
    // The arc its "arc" id names; never dropped for its "parent" children.
    bool ReadMeasuredItems(ktDocXmlParser& parser, std::vector<ktItemWeakRef>& items) const override;
    ktItemWeakRef AddMeasure(ktDoc& document, const std::vector<ktItemWeakRef>& items,
                             int valueMode, const ktValuePtr* stored,
                             const ktResultOptions* options, bool paste) override;
    bool IsOwnKind(const ktItem& item) const override;

  private:
    wxString arcId_;
};

class DXH_ArcDistanceAnnotation final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
    void EndElement(const XmlChString& name, wxString text) override;

  private:
    int drawIndex_ = -1;
    wxString id_;
    int index_ = -1;
    s_point position_;
    wxString arcId_;
};

// The frame both equation constraint elements share: that of the attached value
// elements with the label place in "X", "Y", exactly one "parent" (else the element is
// dropped), and the "value" child handed to the kind's action.
class DXH_EquationConstraintElement : public DXH_AttachedValueElement {
  public:
    using DXH_AttachedValueElement::DXH_AttachedValueElement;

  protected:
    int ParentCount() const final { return 1; }
    PlaceNames PlaceAttributes() const final { return {L"X", L"Y"}; }
    void ReadKindAttributes(XmlAttributeMap& attributes) override = 0;
    ktItemWeakRef AddItem(ktDoc& document, const std::vector<ktItemWeakRef>& parents) final;
    virtual ktItemWeakRef AddEquation(ktDoc& document, const ktItemWeakRef& parent, ktValuePtr& value) = 0;
};

// "equation_constraint": "type" is the equation type; a file without one is read as an
// implicit equation (1), the only type that fixes a curve. Older files carry the
// equation as "value_x".
class DXH_EquationConstraint final : public DXH_EquationConstraintElement {
  public:
    using DXH_EquationConstraintElement::DXH_EquationConstraintElement;

  protected:
    void ReadKindAttributes(XmlAttributeMap& attributes) override;
    ktItemWeakRef AddEquation(ktDoc& document, const ktItemWeakRef& parent, ktValuePtr& value) override;

  private:
    int type_ = 1;
};

// "function_equation_constraint": "function_type" 0 Cartesian (also when absent or
// invalid), 1 polar, 2 parametric.
class DXH_FunctionEquationConstraint final : public DXH_EquationConstraintElement {
  public:
    using DXH_EquationConstraintElement::DXH_EquationConstraintElement;

  protected:
    void ReadKindAttributes(XmlAttributeMap& attributes) override;
    ktItemWeakRef AddEquation(ktDoc& document, const ktItemWeakRef& parent, ktValuePtr& value) override;

  private:
    wxString functionType_;
};

class DXH_MidpointConstraint final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
};

}  // namespace qb
