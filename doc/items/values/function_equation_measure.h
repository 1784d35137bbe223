#pragma once

// The equation measure of a curve given by expressions in one parameter (function graphs,
// polar and parametric curves, loci). Such a curve has no centre or axes to hang a label
// from, so the label hangs from a point of the curve itself: the curve point at a stored
// parameter, plus an offset. The label then slides along with the curve when the curve
// changes, instead of staying where the curve once was.

#include <memory>

#include "doc/items/attachment_behavior.h"
#include "doc/items/values/equation.h"

namespace qb {

class ktFunctionEquationMeasureAttachment : public ktPointAttachment {
  public:
    // Parameter 0, offset (0, 0), last anchor the origin.
    ktFunctionEquationMeasureAttachment() = default;

    std::shared_ptr<ktAttachedItemBehavior> Clone() const override;
    // The curve point at the parameter (the anchor) plus the offset; the origin when parent
    // 0 is no function curve. The anchor is remembered for the next time the curve has no
    // point at the parameter.
    s_point ComputePosition(const ktAttachedItem& item, bool ignoreClearance) override;
    // The offset from the anchor to the target; the parameter stays. Nothing when asked to
    // ignore the clearance (the function-equation placements move only the curve position
    // then) or when parent 0 is no function curve.
    void MoveTo(const ktAttachedItem& item, const s_point& target, bool ignoreClearance) override;
    // The offset and the parameter of another function-equation attachment; the offset of
    // another point attachment.
    void CopyFrom(const std::shared_ptr<ktAttachedItemBehavior>& other) override;

    HBReal GetParameter() const { return parameter_; }
    void SetParameter(HBReal parameter) { parameter_ = parameter; }
    const s_point& GetLastAnchor() const { return lastAnchor_; }

  private:
    // The curve point at the parameter; where the curve has none there, the curve point
    // nearest to the last anchor, and failing that the curve item's own position. False
    // when parent 0 is no function curve.
    bool FindAnchor(const ktAttachedItem& item, s_point& anchor) const;

    HBReal parameter_{0.0};
    s_point lastAnchor_;
};

class ktFunctionEquationMeasure final : public ktEquationMeasure {
  public:
    // As an equation measure, with the label hanging from a point of the curve.
    ktFunctionEquationMeasure(const Record& record, const ktItemWeakRef& curve, int form, int valueMode,
                              const ktValuePtr& initialValue, int lastStyle);

    // The equation of such a curve cannot be imposed on it.
    bool CanConvertToConstraint() const override { return false; }
    // The label's attachment (never null while the item lives).
    ktFunctionEquationMeasureAttachment* GetFunctionAttachment() const;
};

}  // namespace qb
