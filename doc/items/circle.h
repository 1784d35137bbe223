#pragma once

// The circle of a figure and the measurement of its radius:
//   ktCircle                        the document face of an engine circle, drawn as a
//                                   closed shape; answers where its centre, through-point
//                                   and label position are
//   ktCircleCenterRadiusAttachment  places a radius label in the circle's axes
//   ktCircleRadius                  the base of the radius items (one parent: the circle)
//   ktCircleRadiusMeasure           the radius measured: the engine's exact radius
//                                   evaluated in the background, or the number |C - P|

#include <memory>
#include <string>

#include "doc/items/attached_item.h"
#include "doc/items/symbolic_result.h"
#include "doc/model/results/result.h"

namespace qb {

class constraint_engine;
class gobject;

class ktCircle : public ktItem {
  public:
    explicit ktCircle(const HBGObject& circle) : object_(circle) {}

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    int GetDisplayKind() const override;
    int GetCategory() const override;
    // Drawn with the lines and curves.
    int GetDrawCategory() const override;
    HBGObject GetEngineObject() const override { return object_; }
    // 2C - P: the point diametrically opposite the through-point, where what belongs to
    // the circle as a whole is placed. False (position unchanged) for a circle that is not
    // defined by centre and point.
    bool GetPosition(s_point& position) const override;
    // The centre and the semi-axis vectors (r, 0) and (0, r); false as above.
    bool GetAxisPoints(s_point& centre, s_point& first, s_point& second) const override;
    // The anchor once a click set it, else the position.
    bool GetAnchorPoint(s_point& anchor) const override;
    // "circle".
    std::wstring GetKindName() const override;

    // The centre and the through-point objects of a circle by centre and point; null for
    // every other kind of engine circle.
    gobject* GetCenterObject() const;
    gobject* GetRadiusPointObject() const;
    // Their numeric positions; (0, 0) without the object.
    s_point GetCenterPosition() const;
    s_point GetRadiusPointPosition() const;
    // The circle about this centre through this point, in this order (both must hold
    // points).
    bool IsDefinedBy(const HBGObject& centre, const HBGObject& point) const;

  private:
    HBGObject object_;
};

// A radius label lives in the circle's axes, so it turns and grows with the circle.
class ktCircleCenterRadiusAttachment : public ktThreePointAttachment {
  public:
    using ktThreePointAttachment::ktThreePointAttachment;

    std::shared_ptr<ktAttachedItemBehavior> Clone() const override;
    // A new label is first put on the clicked point of the circle; halving both
    // coordinates moves it to the middle of that radius.
    void FinishPlacement() override;
    // Index 0 the circle's centre, 1 its through-point; false for another index or
    // when parent 0 is no circle.
    bool GetParentPoint(const ktAttachedItem& item, s_vector& point, int index) const;
};

class ktCircleRadius : public ktAttachedItem {
  public:
    // The circle as parent 0, a centre-radius behaviour at the centre, symbolic mode.
    explicit ktCircleRadius(const ktItemWeakRef& circle);

    // Adds decimal digits and the symbol switch.
    void GetPropertyMask(ktPropertyMask& added, ktPropertyMask& allowed) const override;
    int GetValueMode() const override { return valueMode_; }
    // "circle radius".
    std::wstring GetKindName() const override;
    int HasValueForms() const override { return 1; }
    // The value of the current result for index 0 (within the value forms).
    void GetValueExpression(SymExpression& expression, int index) const override;
    s_vector GetLabelExtent() const override { return labelExtent_; }

    virtual void GetCurrentResult(ktResult& result) = 0;

    // The centre (0) or through-point (1) of the circle; (0, 0) otherwise.
    void GetRadiusEndPoint(s_point& point, int which) const;
    std::shared_ptr<ktCircleCenterRadiusAttachment> GetCenterRadiusAttachment() const;
    // The circle parent still exists and has this engine object (never for an empty one).
    bool MeasuresCircle(const HBGObject& circle) const;
    void SetLabelExtent(const s_vector& extent) { labelExtent_ = extent; }

  protected:
    void SetValueMode(int mode) override { valueMode_ = mode; }

  private:
    s_vector labelExtent_;
    int valueMode_ = 0;
};

// The radius marked with a typeset name; it fixes and computes nothing.
class ktCircleRadiusAnnotation : public ktCircleRadius, public ktAnnotation {
  public:
    ktCircleRadiusAnnotation(const ktItemWeakRef& circle, const MUIRef& label);

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    int GetDisplayKind() const override;
    // As every radius item, but without decimal digits (the label is text).
    void GetPropertyMask(ktPropertyMask& added, ktPropertyMask& allowed) const override;
    int GetCategory() const override;
    // No engine object carries the selection: its own flag.
    bool IsSelected() const override { return selected_; }
    void SetSelected(bool selected) override { selected_ = selected; }
    int HasValueForms() const override { return 0; }
    // Empty: an annotation computes nothing.
    void GetCurrentResult(ktResult& result) override;

    void SetLabel(const MUIRef& label) override { label_ = label; }
    MUIRef GetLabel() const override { return label_; }
    // The plain text of the label; empty without one.
    std::wstring GetLabelText() const;

  private:
    MUIRef label_;
    bool selected_ = false;
};

// A value constraint on the radius, realised by an engine radius (type 53).
class ktCircleRadiusConstraint : public ktCircleRadius {
  public:
    // Takes the engine object (and with it the engine's value); then a given value that
    // holds an expression replaces it (a constraint read from a file keeps its value).
    ktCircleRadiusConstraint(const HBGObject& object, const ktItemWeakRef& circle, const ktValuePtr& value);

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    int GetDisplayKind() const override;
    int GetCategory() const override;
    // An engine radius is stored with the engine's value; anything else changes nothing.
    // Always true.
    bool AttachEngineObject(const HBGObject& object) override;
    HBGObject GetEngineObject() const override { return object_; }
    int GetConstraintKind() const override;
    // The value as a complete result.
    void GetCurrentResult(ktResult& result) override;

    const ktValuePtr& GetValue() const { return value_; }
    // The value written as text for the in-place editor; empty without a value.
    std::wstring GetValueText() const;

  private:
    ktValuePtr value_;
    HBGObject object_;
};

class ktCircleRadiusMeasure : public ktCircleRadius, public ktItemSymbolicResult {
  public:
    // With an initial value (as read from a file) that value is complete at once and
    // nothing is pending.
    ktCircleRadiusMeasure(const Record& record, const ktItemWeakRef& circle, int valueMode,
                          const ktValuePtr& initialValue = ktValuePtr());

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    int GetDisplayKind() const override;
    int GetCategory() const override;
    bool IsSelected() const override { return selected_; }
    void SetSelected(bool selected) override { selected_ = selected; }
    bool GetOutputName(ktResultOptions& options) const override;
    bool SetOutputName(const ktResultOptions& options) override;
    int HasResult() const override { return 1; }
    void GetResult(ktResult& result, int pass) override;

    void GetCurrentResult(ktResult& result) override;
    // |C - P|; 0 for a circle not defined by centre and point.
    HBReal GetNumericValue() const override;

    bool NeedsSymbolicUpdate() { return NeedsSymbolicUpdateFor(GetValueMode()); }
    bool NeedsResultUpdate() { return NeedsResultUpdateFor(GetValueMode()); }
    // Asks the engine for the exact radius; false when nothing needed doing or the circle
    // (or its engine object) is gone.
    bool UpdateSymbolicResult(constraint_engine& engine);

  private:
    bool selected_ = false;
};

// The label of a circle's radius that the solver introduced as a variable (shown while the
// user explores the figure's free quantities). Its parent is a transient circle on the
// engine's circle; no visitor ever sees it.
class ktSystemVariableCircleRadius : public ktCircleRadius {
  public:
    ktSystemVariableCircleRadius(const ktItemWeakRef& circle, const SymScalar& variable);

    // Calls nothing.
    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    int GetDisplayKind() const override;
    // The variable as a complete result.
    void GetCurrentResult(ktResult& result) override;
    const SymScalar& GetVariable() const { return variable_; }

  private:
    SymScalar variable_;
};

}  // namespace qb
