/*
 * Turns coordinate, direction and vector-coefficient elements into document items by supplying the
 * kind-specific steps of the shared measure, constraint and annotation readers. The attribute
 * hooks keep what an element says in fields; the value and add hooks then use those fields to
 * choose a stored value and call the matching ktDoc add method. The attributes must therefore be
 * read before the other hooks run. The direction kinds share one template, so their type and slide
 * are handled the same way on all three bases.
 */
#include "doc/file/coordinate_element_handlers.h"

#include "doc/file/xml_attribute_map.h"
#include "doc/items/values/coordinate.h"
#include "doc/items/values/direction.h"
#include "doc/items/values/vector_coefficient.h"
#include "doc/model/doc.h"
#include "engine/expr/sym_expression.h"

namespace qb {

namespace {
// The point of the older "value_x" and "value_y" children when both hold a single scalar;
// empty otherwise.
ktValuePtr OlderCoordinateValue(const ktDocXmlParser& parser) {
    const SymExpression x = parser.GetValue(wxS("value_x")).GetExpression(ktValueObject::kRadianForm);
    const SymExpression y = parser.GetValue(wxS("value_y")).GetExpression(ktValueObject::kRadianForm);
    // One part that is not a scalar empties the whole result: with x = 3 and a vector for y the
    // caller gets no value, not a point with half its data.
    if (!x.IsScalar() || !y.IsScalar()) return ktValuePtr();
    return ktValuePtr(SymExpression::PointOf(x, y));
}
}  // namespace

// The comparison is case-sensitive, so "Slope" gives 1 just as an empty text does.
int ReadDirectionType(const wxString& text) { return text == wxS("slope") ? 0 : 1; }

// The kinds without a class of their own are told which ktDoc method to call by a member pointer.
// The coordinate and vector annotations are even the same type under two aliases, so that pointer
// is what makes them build different items.
void RegisterCoordinateElementHandlers(ktDocXmlParser& parser) {
    parser.RegisterHandler("coordinate_measure", std::make_shared<DXH_CoordinateMeasure>(parser));
    parser.RegisterHandler("direction_measure", std::make_shared<DXH_DirectionMeasure>(parser));
    parser.RegisterHandler("vector_measure",
                           std::make_shared<DXH_VectorCoefficientMeasure>(parser, &ktDoc::AddCoefficientMeasure));
    parser.RegisterHandler("coordinate_constraint", std::make_shared<DXH_CoordinateConstraint>(parser));
    parser.RegisterHandler("direction_constraint", std::make_shared<DXH_DirectionConstraint>(parser));
    parser.RegisterHandler("vector_constraint",
                           std::make_shared<DXH_VectorCoefficientConstraint>(parser, &ktDoc::AddCoefficientConstraint));
    parser.RegisterHandler("coordinate_annotation",
                           std::make_shared<DXH_CoordinateAnnotation>(parser, &ktDoc::AddCoordinateAnnotation));
    parser.RegisterHandler("direction_annotation", std::make_shared<DXH_DirectionAnnotation>(parser));
    parser.RegisterHandler("vector_annotation",
                           std::make_shared<DXH_VectorCoefficientAnnotation>(parser, &ktDoc::AddCoefficientAnnotation));
}

// --- The direction kinds' own attributes -------------------------------------------------------

template <class Base>
void DXH_DirectionElement<Base>::ReadKindAttributes(XmlAttributeMap& attributes) {
    directionType_ = ReadDirectionType(attributes[L"direction_type"]);
    // The call needs "this->" because ReadRealOr comes from a base that depends on the template
    // parameter, where a plain name would not be looked up.
    slide_ = this->ReadRealOr(attributes, L"angle_slide", 0.0);
}

template <class Base>
void DXH_DirectionElement<Base>::RestoreKindState(const ktItemWeakRef& item) {
    // The slide is set on the finished item because the add actions take no argument for it. If
    // the lock yields no direction, the slide is dropped.
    if (const ktItemLock<ktDirection> direction(item); direction) direction->SetVertexOffset(HBReal(slide_));
}

// The template's bodies live in this source file, so each base in use is instantiated here. A
// direction kind on a further base needs its own line, or it will not link.
template class DXH_DirectionElement<DXH_Measure>;
template class DXH_DirectionElement<DXH_ValueConstraint>;
template class DXH_DirectionElement<DXH_ValueAnnotation>;

// --- Measures -----------------------------------------------------------------------------------

void DXH_CoordinateMeasure::ReadKindAttributes(XmlAttributeMap& attributes) {
    // Read for a symbolic measure only; a numeric one carries its numbers in the figure.
    xValueIsValid_ = 0;
    // Both flags are cleared before the early return, so that a numeric measure does not keep
    // those of an element read earlier by the same handler.
    yValueIsValid_ = 0;
    if (GetValueMode() != 0) return;
    xValueIsValid_ = ReadIntegerOr(attributes, L"value_x_is_valid", 0);
    yValueIsValid_ = ReadIntegerOr(attributes, L"value_y_is_valid", 0);
}

ktValuePtr DXH_CoordinateMeasure::FindStoredValue(ktDocXmlParser& parser, ktDoc& document) const {
    if (GetValueMode() != 0) return ktValuePtr();
    if (GetValueIsValid() != 0) return parser.GetValue(wxS("value"));
    // Both flags are needed: with x valid, y not and a value number of 7, the pair is skipped and
    // cached result 7 is tried. Once both are set the search ends here, even if the parts turn out
    // not to be scalars and the value is empty.
    if (xValueIsValid_ != 0 && yValueIsValid_ != 0) return OlderCoordinateValue(parser);
    if (GetValueNumber() != -1) {
        // A cached result counts only when its state is complete; otherwise the measure gets no
        // stored value.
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

// Uses the same test as AddMeasure, so the value's angle flag and the kind of measure agree.
void DXH_DirectionMeasure::PrepareStoredValue(ktValuePtr& value) const { value.SetAngleFlag(GetDirectionType() == 1); }

ktItemWeakRef DXH_DirectionMeasure::AddMeasure(ktDoc& document,
                                               const std::vector<ktItemWeakRef>& items,
                                               int valueMode, const ktValuePtr* stored,
                                               const ktResultOptions* options, bool paste) {
    return document.AddDirectionMeasure(items[0], GetDirectionType() == 1, valueMode, stored, options, paste);
}

bool DXH_DirectionMeasure::IsOwnKind(const ktItem& item) const {
    return dynamic_cast<const ktDirectionMeasure*>(&item) != nullptr;
}


// --- Constraints --------------------------------------------------------------------------------

ktItemWeakRef DXH_CoordinateConstraint::AddItem(ktDoc& document, const std::vector<ktItemWeakRef>& parents) {
    ktValuePtr value = StoredValue();
    // The regular value wins, and the two parts are consulted only when it has no expression. If
    // they give nothing either, the empty value is still passed to the add action.
    if (!value.HasExpression()) value = OlderCoordinateValue(*Parser());
    return document.AddCoordinateConstraint(parents[0], value);
}

ktItemWeakRef DXH_DirectionConstraint::AddItem(ktDoc& document, const std::vector<ktItemWeakRef>& parents) {
    const ktValuePtr value = StoredValue();
    // The flag is set before the value is handed over. The add action below takes the type number
    // itself, where those of the measure and the annotation take a bool.
    value.SetAngleFlag(GetDirectionType() == 1);
    return document.AddDirectionConstraint(parents[0], GetDirectionType(), value);
}

// --- Annotations --------------------------------------------------------------------------------

ktItemWeakRef DXH_DirectionAnnotation::AddItem(ktDoc& document, const std::vector<ktItemWeakRef>& parents) {
    return document.AddDirectionAnnotation(parents[0], GetDirectionType() == 1, StoredLabel());
}

}  // namespace qb
