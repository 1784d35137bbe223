#pragma once

// Readers of the coordinate, direction and vector-coefficient elements in their three
// forms: "coordinate_measure", "direction_measure", "vector_measure" (measures),
// "coordinate_constraint", "direction_constraint", "vector_constraint" (value
// constraints) and "coordinate_annotation", "direction_annotation", "vector_annotation"
// (annotations). Each replays the document's own add action, as the other measure,
// constraint and annotation readers do.

#include <vector>

#include "doc/file/constraint_element_handlers.h"
#include "doc/file/measure_element_handlers.h"

namespace qb {

class ktVectorCoefficientMeasure;

// Registers the handlers of this file on the parser.
void RegisterCoordinateElementHandlers(ktDocXmlParser& parser);

// "direction_type": exactly "slope" is a slope (0); anything else, absent included, an
// angle (1).
int ReadDirectionType(const wxString& text);

// The result attributes count only for a symbolic measure; an older form stores the two
// coordinates as "value_x" and "value_y".
class DXH_CoordinateMeasure final : public DXH_Measure {
  public:
    using DXH_Measure::DXH_Measure;

  protected:
    void ReadKindAttributes(XmlAttributeMap& attributes) override;
    ktValuePtr FindStoredValue(ktDocXmlParser& parser, ktDoc& document) const override;
    ktItemWeakRef AddMeasure(ktDoc& document, const std::vector<ktItemWeakRef>& items,
                             int valueMode, const ktValuePtr* stored,
                             const ktResultOptions* options, bool paste) override;
    bool IsOwnKind(const ktItem& item) const override;

  private:
    int xValueIsValid_ = 0;
    int yValueIsValid_ = 0;
};

// The direction kinds in their three forms, on the form's element base (DXH_Measure,
// DXH_ValueConstraint or DXH_ValueAnnotation): beside the form's own attributes they read
// the direction type and where the vertex sits on the line ("angle_slide"), and give the
// new item its vertex's place back.
template <class Base>
class DXH_DirectionElement : public Base {
  public:
    using Base::Base;

  protected:
    void ReadKindAttributes(XmlAttributeMap& attributes) override;
    void RestoreKindState(const ktItemWeakRef& item) override;
    // 0 a slope, 1 a direction angle.
    int GetDirectionType() const { return directionType_; }

  private:
    double slide_ = 0.0;
    int directionType_ = 1;
};

class DXH_DirectionMeasure final : public DXH_DirectionElement<DXH_Measure> {
  public:
    using DXH_DirectionElement::DXH_DirectionElement;

  protected:
    void PrepareStoredValue(ktValuePtr& value) const override;
    ktItemWeakRef AddMeasure(ktDoc& document, const std::vector<ktItemWeakRef>& items,
                             int valueMode, const ktValuePtr* stored,
                             const ktResultOptions* options, bool paste) override;
    bool IsOwnKind(const ktItem& item) const override;
};

using DXH_VectorCoefficientMeasure = DXH_PlainMeasure<ktVectorCoefficientMeasure>;

// Also reads the older form whose two coordinates are "value_x" and "value_y".
class DXH_CoordinateConstraint final : public DXH_ValueConstraint {
  public:
    using DXH_ValueConstraint::DXH_ValueConstraint;

  protected:
    int ParentCount() const override { return 1; }
    ktItemWeakRef AddItem(ktDoc& document, const std::vector<ktItemWeakRef>& parents) override;
};

class DXH_DirectionConstraint final : public DXH_DirectionElement<DXH_ValueConstraint> {
  public:
    using DXH_DirectionElement::DXH_DirectionElement;

  protected:
    int ParentCount() const override { return 1; }
    ktItemWeakRef AddItem(ktDoc& document, const std::vector<ktItemWeakRef>& parents) override;
};

class DXH_DirectionAnnotation final : public DXH_DirectionElement<DXH_ValueAnnotation> {
  public:
    using DXH_DirectionElement::DXH_DirectionElement;

  protected:
    int ParentCount() const override { return 1; }
    ktItemWeakRef AddItem(ktDoc& document, const std::vector<ktItemWeakRef>& parents) override;
};

using DXH_VectorCoefficientConstraint = DXH_PlainValueElement<DXH_ValueConstraint, 1>;
using DXH_CoordinateAnnotation = DXH_PlainValueElement<DXH_ValueAnnotation, 1>;
using DXH_VectorCoefficientAnnotation = DXH_PlainValueElement<DXH_ValueAnnotation, 1>;

}  // namespace qb
