/*
 * Implements the angle item that carries label content in place of a measured value, leaving arc,
 * quadrant and drag handling to ktAngle. Drawing settings travel between items through one shared
 * record: ApplyDrawingStyle overwrites it, and the constructor copies it into each annotation made
 * afterwards.
 */
#include "doc/items/values/angle_annotation.h"

#include <optional>

#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_property_keys.h"
#include "doc/items/item_visitor.h"
#include "engine/notation/layout/mui_string.h"

namespace qb {

namespace {
// What the last angle annotation asked to keep for the ones made after it; nothing until
// one did, and then new annotations follow their kind's defaults.
struct AngleAnnotationDrawingSettings {
    int ticCount = 0;
    int congruenceStyle = 0;
    bool arrowheadVisible = true;
};
// The static lives as long as the process and is shared across documents; callers get a reference,
// so they can assign or reset it in place.
std::optional<AngleAnnotationDrawingSettings>& RememberedAngleAnnotationSettings() {
    static std::optional<AngleAnnotationDrawingSettings> settings;
    return settings;
}
}  // namespace

ktAngleAnnotation::ktAngleAnnotation(const dvAngleQuadrant& quadrant, const ktItemWeakRef& a,
                                     const ktItemWeakRef& b, const MUIRef& content)
    : ktAngle(quadrant, a, b), content_(content ? content : MUIRef(new MUIString())) {
    // Replaces the mode 1 that ktAngle starts with.
    SetValueMode(0);
    if (const auto& settings = RememberedAngleAnnotationSettings()) {
        ktDisplayProperties& properties = GetDisplayProperties();
        properties.SetAngleCongruenceStyle(settings->congruenceStyle);
        properties.SetTicCount(settings->ticCount);
        properties.SetArrowheadVisible(settings->arrowheadVisible);
    }
}

void ktAngleAnnotation::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) {
    visitor.VisitAngleAnnotation(*this, self);
}

int ktAngleAnnotation::GetDisplayKind() const { return kAnnotationDisplayKind; }

int ktAngleAnnotation::GetCategory() const { return ktItemCategory::kAnnotation; }

// Changes only the shared record; this item and existing annotations keep their properties.
void ktAngleAnnotation::ApplyDrawingStyle(const ktDisplayProperties& properties) {
    const int kind = GetDisplayKind();
    RememberedAngleAnnotationSettings() = AngleAnnotationDrawingSettings{
        properties.GetTicCount(kind), properties.GetAngleCongruenceStyle(kind), properties.GetArrowheadVisible(kind)};
}

void ktAngleAnnotation::GetPropertyMask(ktPropertyMask& added, ktPropertyMask& allowed) const {
    ktAngle::GetPropertyMask(added, allowed);
    added.Set(kTicCountFlag);
    added.Set(kAngleCongruenceStyleFlag);
    added.Set(kArrowheadVisibleFlag);
    // The base call put this flag in added, where it stays; it is withdrawn through allowed.
    allowed.Clear(kDecimalDigitsFlag);
}

// Overwrites whatever the caller passed in, so ktAngle::GetValueExpression also reads from an
// empty result here.
void ktAngleAnnotation::GetValueResult(ktResult& result) { result = ktResult(); }

void ktAngleAnnotation::SetLabel(const MUIRef& label) { content_ = label ? label : MUIRef(new MUIString()); }

std::wstring ktAngleAnnotation::GetLabelText() const { return content_ ? content_->ToLinearText() : std::wstring(); }

// The record outlives the items, so without this one test's style would reach annotations made in
// the next.
void ktAngleAnnotation::ResetDrawingSettingsForTesting() { RememberedAngleAnnotationSettings().reset(); }

}  // namespace qb
