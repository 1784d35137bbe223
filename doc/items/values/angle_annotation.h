#pragma once

// ktAngleAnnotation: an angle between two lines marked with a typeset name (or drawn as
// a congruence mark); it fixes and computes nothing. New annotations take the tic
// count, congruence style and arrowheads last used for an angle annotation, so that a
// run of congruence marks keeps its look without the user restyling each one.

#include <string>

#include "doc/items/values/angle.h"

namespace qb {

class ktAngleAnnotation : public ktAngle, public ktAnnotation {
  public:
    // Value mode 0; the display block takes the remembered drawing settings.
    ktAngleAnnotation(const dvAngleQuadrant& quadrant, const ktItemWeakRef& a, const ktItemWeakRef& b,
                      const MUIRef& content);

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    int GetDisplayKind() const override;
    int GetCategory() const override;
    // Remembers the block's tic count, congruence style and arrowhead visibility (for the
    // annotation's display kind) for the annotations made after it.
    void ApplyDrawingStyle(const ktDisplayProperties& properties) override;
    // The angle's masks with tic count, congruence style and arrowheads; no decimal digits.
    void GetPropertyMask(ktPropertyMask& added, ktPropertyMask& allowed) const override;
    int HasValueForms() const override { return 0; }

    // Empty: an annotation has no value.
    void GetValueResult(ktResult& result) override;
    void SetLabelSelected(bool selected) override { labelSelected_ = selected; }
    bool IsLabelSelected() const override { return labelSelected_; }

    void SetLabel(const MUIRef& label) override;
    MUIRef GetLabel() const override { return content_; }
    // The plain text of the content; empty without one.
    std::wstring GetLabelText() const;

    // Forgets the remembered drawing settings (tests start from the kind defaults).
    static void ResetDrawingSettingsForTesting();

  private:
    bool labelSelected_ = false;
    MUIRef content_;
};

}  // namespace qb
