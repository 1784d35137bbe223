#include "doc/file/coordinate_element_handlers.h"

#include "doc/file/xml_attribute_map.h"
#include "doc/items/coordinate.h"
#include "doc/items/direction.h"
#include "doc/items/vector_coefficient.h"
#include "doc/model/doc.h"
#include "engine/expr/sym_expression.h"

namespace qb {

namespace {
// The point of the older "value_x" and "value_y" children when both hold a single scalar;
// empty otherwise.
ktValuePtr OlderCoordinateValue(const ktDocXmlParser& parser) {
    const SymExpression x = parser.GetValue(wxS("value_x")).GetExpression(ktValueObject::kRadianForm);
    const SymExpression y = parser.GetValue(wxS("value_y")).GetExpression(ktValueObject::kRadianForm);
    if (!x.IsScalar() || !y.IsScalar()) return ktValuePtr();
    return ktValuePtr(SymExpression::PointOf(x, y));
}

void RestoreVertexSlide(const ktItemWeakRef& item, double slide) {
    if (const ktItemLock<ktDirection> direction(item); direction) direction->SetVertexOffset(HBReal(slide));
}
}  // namespace

int ReadDirectionType(const wxString& text) { return text == wxS("slope") ? 0 : 1; }

void RegisterCoordinateElementHandlers(ktDocXmlParser& parser) {
    parser.RegisterHandler("coordinate_measure", std::make_shared<DXH_CoordinateMeasure>(parser));
    parser.RegisterHandler("direction_measure", std::make_shared<DXH_DirectionMeasure>(parser));
    parser.RegisterHandler("vector_measure", std::make_shared<DXH_VectorCoefficientMeasure>(parser));
    parser.RegisterHandler("coordinate_constraint", std::make_shared<DXH_CoordinateConstraint>(parser));
    parser.RegisterHandler("direction_constraint", std::make_shared<DXH_DirectionConstraint>(parser));
    parser.RegisterHandler("vector_constraint", std::make_shared<DXH_VectorCoefficientConstraint>(parser));
    parser.RegisterHandler("coordinate_annotation", std::make_shared<DXH_CoordinateAnnotation>(parser));
    parser.RegisterHandler("direction_annotation", std::make_shared<DXH_DirectionAnnotation>(parser));
    parser.RegisterHandler("vector_annotation", std::make_shared<DXH_VectorCoefficientAnnotation>(parser));
}

// --- Measures -----------------------------------------------------------------------------------

void DXH_CoordinateMeasure::ReadKindAttributes(XmlAttributeMap& attributes) {
    // Read for a symbolic measure only; a numeric one carries its numbers in the figure.
    xValueIsValid_ = 0;
    yValueIsValid_ = 0;
    if (GetValueMode() != 0) return;
    xValueIsValid_ = ReadIntegerOr(attributes, L"value_x_is_valid", 0);
    yValueIsValid_ = ReadIntegerOr(attributes, L"value_y_is_valid", 0);
}

ktValuePtr DXH_CoordinateMeasure::FindStoredValue(ktDocXmlParser& parser, ktDoc& document) const {
    if (GetValueMode() != 0) return ktValuePtr();
    if (GetValueIsValid() != 0) return parser.GetValue(wxS("value"));
    if (xValueIsValid_ != 0 && yValueIsValid_ != 0) return OlderCoordinateValue(parser);
    if (GetValueNumber() != -1) {
        const ktResult cached = document.GetCachedResult(GetValueNumber());
        if (cached.state == ktResult::kStateComplete) return cached.GetValue();
    }
    return ktValuePtr();
}

ktItemWeakRef DXH_CoordinateMeasure::AddMeasure(ktDoc& document,
                                                const std::vector<ktItemWeakRef>& items,
                                                int valueMode, const ktValuePtr* stored,
                                                const ktResultOptions* options, bool paste) {
    return document.AddCoordinateMeasure(items[0], valueMode, stored, options, paste);
}

bool DXH_CoordinateMeasure::IsOwnKind(const ktItem& item) const {
    return dynamic_cast<const ktCoordinateMeasure*>(&item) != nullptr;
}

void DXH_DirectionMeasure::ReadKindAttributes(XmlAttributeMap& attributes) {
    slide_ = ReadRealOr(attributes, L"angle_slide", 0.0);
    directionType_ = ReadDirectionType(attributes[L"direction_type"]);
}

void DXH_DirectionMeasure::PrepareStoredValue(ktValuePtr& value) const { value.SetAngleFlag(directionType_ == 1); }

ktItemWeakRef DXH_DirectionMeasure::AddMeasure(ktDoc& document,
                                               const std::vector<ktItemWeakRef>& items,
                                               int valueMode, const ktValuePtr* stored,
                                               const ktResultOptions* options, bool paste) {
    return document.AddDirectionMeasure(items[0], directionType_ == 1, valueMode, stored, options, paste);
}

bool DXH_DirectionMeasure::IsOwnKind(const ktItem& item) const {
    return dynamic_cast<const ktDirectionMeasure*>(&item) != nullptr;
}

void DXH_DirectionMeasure::RestoreKindState(const ktItemWeakRef& item) { RestoreVertexSlide(item, slide_); }

ktItemWeakRef DXH_VectorCoefficientMeasure::AddMeasure(ktDoc& document,
                                                       const std::vector<ktItemWeakRef>& items,
                                                       int valueMode, const ktValuePtr* stored,
                                                       const ktResultOptions* options, bool paste) {
    return document.AddCoefficientMeasure(items[0], valueMode, stored, options, paste);
}

bool DXH_VectorCoefficientMeasure::IsOwnKind(const ktItem& item) const {
    return dynamic_cast<const ktVectorCoefficientMeasure*>(&item) != nullptr;
}

// --- Constraints --------------------------------------------------------------------------------

ktItemWeakRef DXH_CoordinateConstraint::AddItem(ktDoc& document, const std::vector<ktItemWeakRef>& parents) {
    ktValuePtr value = StoredValue();
    if (!value.HasExpression()) value = OlderCoordinateValue(*Parser());
    return document.AddCoordinateConstraint(parents[0], value);
}

void DXH_DirectionConstraint::ReadKindAttributes(XmlAttributeMap& attributes) {
    directionType_ = ReadDirectionType(attributes[L"direction_type"]);
    slide_ = ReadRealOr(attributes, L"angle_slide", 0.0);
}

ktItemWeakRef DXH_DirectionConstraint::AddItem(ktDoc& document, const std::vector<ktItemWeakRef>& parents) {
    const ktValuePtr value = StoredValue();
    value.SetAngleFlag(directionType_ == 1);
    return document.AddDirectionConstraint(parents[0], directionType_, value);
}

void DXH_DirectionConstraint::RestoreKindState(const ktItemWeakRef& item) { RestoreVertexSlide(item, slide_); }

ktItemWeakRef DXH_VectorCoefficientConstraint::AddItem(ktDoc& document, const std::vector<ktItemWeakRef>& parents) {
    return document.AddCoefficientConstraint(parents[0], StoredValue());
}

// --- Annotations --------------------------------------------------------------------------------

ktItemWeakRef DXH_CoordinateAnnotation::AddItem(ktDoc& document, const std::vector<ktItemWeakRef>& parents) {
    return document.AddCoordinateAnnotation(parents[0], StoredLabel());
}

void DXH_DirectionAnnotation::ReadKindAttributes(XmlAttributeMap& attributes) {
    directionType_ = ReadDirectionType(attributes[L"direction_type"]);
    slide_ = ReadRealOr(attributes, L"angle_slide", 0.0);
}

ktItemWeakRef DXH_DirectionAnnotation::AddItem(ktDoc& document, const std::vector<ktItemWeakRef>& parents) {
    return document.AddDirectionAnnotation(parents[0], directionType_ == 1, StoredLabel());
}

void DXH_DirectionAnnotation::RestoreKindState(const ktItemWeakRef& item) { RestoreVertexSlide(item, slide_); }

ktItemWeakRef DXH_VectorCoefficientAnnotation::AddItem(ktDoc& document, const std::vector<ktItemWeakRef>& parents) {
    return document.AddCoefficientAnnotation(parents[0], StoredLabel());
}

}  // namespace qb
