#pragma once

// Readers of the constraint and annotation elements. Each replays the document's own add
// action with the parents, value or typeset name the element carries, so that reading
// builds the same items and engine constraints as drawing them by hand; then it gives
// the item back its label place, display properties, id and drawing order.
//   "distance_constraint", "radius_constraint", "angle_constraint",
//   "point_proportional_constraint"                                 value constraints
//   "angle_bisector_constraint", "incidence"                        relation constraints
//   "distance_annotation", "radius_annotation", "angle_annotation"  value annotations
//   "parallel_constraint", "parallel_annotation",
//   "congruence_constraint", "congruence_annotation"                sets and their marks
//   "perpendicular", "perpendicular_annotation",
//   "perpendicular_bisector_constraint"                             right angles
//   "annotation"                                                    a typeset value child

#include <type_traits>
#include <utility>
#include <vector>

#include <wx/string.h>

#include "doc/file/doc_xml_parser.h"

namespace qb {

class ktDoc;

// Registers the handlers of this file on the parser.
void RegisterConstraintElementHandlers(ktDocXmlParser& parser);

// "annotation": the MathML of its CDATA section, stored under its "name" with its angle
// mode for the enclosing element. MathML that does not read gives an empty formula.
class DXH_Annotation final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
    void EndElement(const XmlChString& name, wxString text) override;

  private:
    wxString name_;
    int angleMode_ = 0;
};

// What every value constraint and value annotation element reads and does: the label
// place and attach mode, the "parent" children, and at the end the kind's add action.
class DXH_AttachedValueElement : public ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
    void EndElement(const XmlChString& name, wxString text) override;

  protected:
    virtual int ParentCount() const = 0;
    // The attributes of the label place: "x", "y" but for the equation constraints.
    using PlaceNames = std::pair<const wchar_t*, const wchar_t*>;
    virtual PlaceNames PlaceAttributes() const { return {L"x", L"y"}; }
    // The kind's own attributes; every field they set is set anew for each element.
    virtual void ReadKindAttributes(XmlAttributeMap& attributes);
    // Replays the kind's add action with the resolved parents.
    virtual ktItemWeakRef AddItem(ktDoc& document, const std::vector<ktItemWeakRef>& parents) = 0;
    // On the result, before its attach mode and place are applied.
    virtual void RestoreKindState(const ktItemWeakRef& item);
    // The kind's references beside its parents (id, item), for the load report of an
    // element that built nothing.
    virtual void AddKindReferences(std::vector<std::pair<wxString, ktItemWeakRef>>& references) const;

  private:
    int drawIndex_ = -1;
    wxString id_;
    int index_ = -1;
    s_point position_;
};

// The value of a constraint element ("value" child) for the add action.
class DXH_ValueConstraint : public DXH_AttachedValueElement {
  public:
    using DXH_AttachedValueElement::DXH_AttachedValueElement;
    // What the element stores for its add action.
    using Stored = ktValuePtr;

  protected:
    ktValuePtr StoredValue() const;
    Stored StoredContent() const { return StoredValue(); }
};

// The typeset value of an annotation element ("annotation" child named "value").
class DXH_ValueAnnotation : public DXH_AttachedValueElement {
  public:
    using DXH_AttachedValueElement::DXH_AttachedValueElement;
    // What the element stores for its add action.
    using Stored = MUIRef;

  protected:
    MUIRef StoredLabel() const;
    Stored StoredContent() const { return StoredLabel(); }
};

// A value constraint (Base DXH_ValueConstraint) or annotation (DXH_ValueAnnotation) kind
// that reads nothing of its own: its add action, given when it is registered, takes the
// Parents parents and what the element stores, and is all that sets the kind apart.
template <class Base, int Parents>
class DXH_PlainValueElement final : public Base {
    static_assert(Parents == 1 || Parents == 2, "value items have one or two parents");
    using Stored = typename Base::Stored;

  public:
    using AddAction = std::conditional_t<
        Parents == 1, ktItemWeakRef (ktDoc::*)(const ktItemWeakRef&, const Stored&),
        ktItemWeakRef (ktDoc::*)(const ktItemWeakRef&, const ktItemWeakRef&, const Stored&)>;
    DXH_PlainValueElement(ktDocXmlParser& parser, AddAction add) : Base(parser), add_(add) {}

  protected:
    int ParentCount() const override { return Parents; }
    ktItemWeakRef AddItem(ktDoc& document, const std::vector<ktItemWeakRef>& parents) override {
        if constexpr (Parents == 1) {
            return (document.*add_)(parents[0], this->StoredContent());
        } else {
            return (document.*add_)(parents[0], parents[1], this->StoredContent());
        }
    }

  private:
    AddAction add_;
};

using DXH_DistanceConstraint = DXH_PlainValueElement<DXH_ValueConstraint, 2>;
using DXH_CircleRadiusConstraint = DXH_PlainValueElement<DXH_ValueConstraint, 1>;
using DXH_DistanceAnnotation = DXH_PlainValueElement<DXH_ValueAnnotation, 2>;
using DXH_CircleRadiusAnnotation = DXH_PlainValueElement<DXH_ValueAnnotation, 1>;

// "point_proportional_constraint": the point ("pt") held at the value's proportion along
// the curve ("curve"); its one "parent" (the curve again) is required but not used.
class DXH_PointProportionalConstraint final : public DXH_ValueConstraint {
  public:
    using DXH_ValueConstraint::DXH_ValueConstraint;

  protected:
    int ParentCount() const override { return 1; }
    void ReadKindAttributes(XmlAttributeMap& attributes) override;
    ktItemWeakRef AddItem(ktDoc& document, const std::vector<ktItemWeakRef>& parents) override;
    void AddKindReferences(std::vector<std::pair<wxString, ktItemWeakRef>>& references) const override;

  private:
    wxString pointId_;
    wxString curveId_;
};

// "angle_constraint" adds the quadrant, the engine angle's two orientation bits and the
// arc radius the user gave.
class DXH_AngleConstraint final : public DXH_ValueConstraint {
  public:
    using DXH_ValueConstraint::DXH_ValueConstraint;

  protected:
    int ParentCount() const override { return 2; }
    void ReadKindAttributes(XmlAttributeMap& attributes) override;
    ktItemWeakRef AddItem(ktDoc& document, const std::vector<ktItemWeakRef>& parents) override;
    void RestoreKindState(const ktItemWeakRef& item) override;

  private:
    int quadrant_ = 0;
    int counterClockwise_ = -1;
    int addPi_ = -1;
    bool hasRadius_ = false;
    double radius_ = 0.0;
};

// "angle_annotation" adds the quadrant and the arc radius the user gave.
class DXH_AngleAnnotation final : public DXH_ValueAnnotation {
  public:
    using DXH_ValueAnnotation::DXH_ValueAnnotation;

  protected:
    int ParentCount() const override { return 2; }
    void ReadKindAttributes(XmlAttributeMap& attributes) override;
    ktItemWeakRef AddItem(ktDoc& document, const std::vector<ktItemWeakRef>& parents) override;
    void RestoreKindState(const ktItemWeakRef& item) override;

  private:
    int quadrant_ = 0;
    bool hasRadius_ = false;
    double radius_ = 0.0;
};

// The relation constraints act at their start tag, so that their display-property
// children go to the new item as the current one.
class DXH_AngleBisectorConstraint final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
};

class DXH_Incidence final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
};

// "parallel_constraint" and "congruence_constraint": the set is rebuilt by tying each
// listed member to the one before it; the set then takes the element's number.
class DXH_ConstraintSet final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    DXH_ConstraintSet(ktDocXmlParser& parser, bool congruence) : ktDocXmlHandler(parser), congruence_(congruence) {}
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
    void EndElement(const XmlChString& name, wxString text) override;

  private:
    bool congruence_;
    int drawIndex_ = -1;
    wxString id_;
    int setNumber_ = -1;
};

// "parallel_annotation" and "congruence_annotation": the marks of the "parent" item.
class DXH_SetMark final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    DXH_SetMark(ktDocXmlParser& parser, bool congruence) : ktDocXmlHandler(parser), congruence_(congruence) {}
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;

  private:
    bool congruence_;
};

// "perpendicular", "perpendicular_annotation" and "perpendicular_bisector_constraint"
// name their items by id and act at their start tag.
class DXH_Perpendicular final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    // annotation: the element is the mark, not the constraint.
    DXH_Perpendicular(ktDocXmlParser& parser, bool annotation) : ktDocXmlHandler(parser), annotation_(annotation) {}
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;

  private:
    bool annotation_;
};

class DXH_PerpendicularBisectorConstraint final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
};

}  // namespace qb
