#pragma once

// How a line is inclined, shown, fixed or measured. A direction item has a type chosen
// when it is made: 0 the slope (rise over run of the line's direction), 1 the direction
// angle of the line.
//   ktDirection            the base: one parent (the line); the value label and the
//                          vertex of the angle mark, which lies on the line and slides
//                          along it, are selected and dragged apart
//   ktDirectionAnnotation  the slope or direction marked with a typeset name
//   ktDirectionConstraint  held at a value by an engine direction constraint (type 51)
//   ktDirectionMeasure     measured: the engine's exact value evaluated in the background,
//                          or the line's number

#include <string>

#include "doc/items/angle_attachment.h"
#include "doc/items/attached_item.h"
#include "doc/items/symbolic_result.h"
#include "doc/model/results/result.h"

namespace qb {

class constraint_engine;

// The angle mark of a direction item: the directions of its two rays and its vertex.
struct ktDirectionVertexGeometry {
    s_vector firstRay;
    s_vector secondRay;
    s_vector vertex;
};

class ktDirection : public ktAttachedItem {
  public:
    static constexpr int kSlopeType = 0;
    static constexpr int kDirectionType = 1;

    // The line as parent 0 and a line-angle attachment in slope mode, or in direction
    // mode for type 1; real mode until a concrete class says otherwise.
    ktDirection(const ktItemWeakRef& line, int directionType);

    // Adds decimal digits and the symbol switch.
    void GetPropertyMask(ktPropertyMask& added, ktPropertyMask& allowed) const override;
    // Only a single dragged item moves: its label through the behaviour when the label
    // is selected, else its vertex along the line.
    void DragBy(const s_vector& from, const s_vector& to, int draggedCount) override;
    // The end of a label drag is told to the behaviour; nothing else.
    void OnDragEvent(int eventCode) override;
    // The label or the vertex.
    bool IsSelected() const override;
    // Both the label and the vertex.
    void SetSelected(bool selected) override;
    int GetValueMode() const override { return valueMode_; }
    // "slope" for type 0, "direction" otherwise.
    std::wstring GetKindName() const override;
    int HasValueForms() const override { return 1; }
    void GetValueExpression(SymExpression& expression, int index) const override;
    s_vector GetLabelExtent() const override { return labelExtent_; }

    virtual void GetCurrentResult(ktResult& result) = 0;
    virtual void SetLabelSelected(bool selected) = 0;
    virtual bool IsLabelSelected() const = 0;

    int GetDirectionType() const { return directionType_; }
    // The line's slope (type 0; infinite for a vertical line) or direction angle (type 1);
    // false when parent 0 is no line (value 0).
    bool GetNumericValue(HBReal& value) const;
    // Parent 0 still exists and its engine object is the (non-empty) handle.
    bool DrawsOnLine(const HBGObject& line) const;
    // Where the vertex sits on the line (0 for a behaviour of another kind).
    HBReal GetVertexOffset() const;
    void SetVertexOffset(HBReal offset);
    // Slides the vertex by the step from the item's position to the point.
    void MoveVertexTo(const s_point& point);
    // The angle mark's rays and vertex; false without a line-angle behaviour or geometry.
    bool GetVertexGeometry(ktDirectionVertexGeometry& geometry) const;
    bool IsVertexSelected() const { return vertexSelected_; }
    void SetVertexSelected(bool selected) { vertexSelected_ = selected; }
    void SetLabelExtent(const s_vector& extent) { labelExtent_ = extent; }
    // Kept for the item's view only.
    bool GetViewMark() const { return viewMark_; }
    void SetViewMark(bool mark) { viewMark_ = mark; }

  protected:
    void SetValueMode(int mode) override { valueMode_ = mode; }
    std::shared_ptr<ktLineAngleAttachment> GetLineAngleAttachment() const;

  private:
    bool vertexSelected_ = false;
    s_vector labelExtent_;
    bool viewMark_ = false;
    int valueMode_ = 1;
    int directionType_;
};

class ktDirectionAnnotation : public ktDirection, public ktAnnotation {
  public:
    ktDirectionAnnotation(const ktItemWeakRef& line, int directionType, const MUIRef& label);

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    int GetDisplayKind() const override;
    // As every direction item, but without decimal digits (the label is text).
    void GetPropertyMask(ktPropertyMask& added, ktPropertyMask& allowed) const override;
    int GetCategory() const override;
    int HasValueForms() const override { return 0; }
    void GetCurrentResult(ktResult& result) override;
    void SetLabelSelected(bool selected) override { labelSelected_ = selected; }
    bool IsLabelSelected() const override { return labelSelected_; }

    void SetLabel(const MUIRef& label) override { label_ = label; }
    MUIRef GetLabel() const override { return label_; }
    std::wstring GetLabelText() const;

  private:
    MUIRef label_;
    bool labelSelected_ = false;
};

class ktDirectionConstraint : public ktDirection {
  public:
    // Takes the engine object (and its value); then a given value that holds an
    // expression replaces it. The value is an angle exactly for a direction.
    ktDirectionConstraint(const HBGObject& object, const ktItemWeakRef& line, int directionType,
                          const ktValuePtr& value);

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    int GetDisplayKind() const override;
    int GetCategory() const override;
    // An engine direction (type 51) is stored with the engine's value; anything else
    // changes nothing. Always true.
    bool AttachEngineObject(const HBGObject& object) override;
    HBGObject GetEngineObject() const override { return object_; }
    int GetConstraintKind() const override;
    void GetCurrentResult(ktResult& result) override;
    // The label's selection is the engine object's selection bit.
    void SetLabelSelected(bool selected) override;
    bool IsLabelSelected() const override;

    const ktValuePtr& GetValue() const { return value_; }
    std::wstring GetValueText() const;

  private:
    ktValuePtr value_;
    HBGObject object_;
};

class ktDirectionMeasure : public ktDirection, public ktItemSymbolicResult {
  public:
    // A direction measure's results are angles. With an initial value (as read from a
    // file) that value is complete at once and nothing is pending.
    ktDirectionMeasure(const Record& record, const ktItemWeakRef& line, int directionType, int valueMode,
                       const ktValuePtr& initialValue = ktValuePtr());

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    int GetDisplayKind() const override;
    int GetCategory() const override;
    bool GetOutputName(ktResultOptions& options) const override;
    bool SetOutputName(const ktResultOptions& options) override;
    int HasResult() const override { return 1; }
    void GetResult(ktResult& result, int pass) override;
    void GetCurrentResult(ktResult& result) override;
    void SetLabelSelected(bool selected) override { labelSelected_ = selected; }
    bool IsLabelSelected() const override { return labelSelected_; }

    using ktDirection::GetNumericValue;
    // The line's slope or angle; 0 when parent 0 is no line.
    HBReal GetNumericValue() const override;

    bool NeedsSymbolicUpdate() { return NeedsSymbolicUpdateFor(GetValueMode()); }
    bool NeedsResultUpdate() { return NeedsResultUpdateFor(GetValueMode()); }
    // Asks the engine for the exact slope or direction; false when nothing needed doing
    // or the line (or its engine object) is gone.
    bool UpdateSymbolicResult(constraint_engine& engine);

  private:
    bool labelSelected_ = false;
};

// The label of a direction that the solver introduced as a variable: the direction of the
// line through two points, drawn on a system-variable line. No visitor ever sees it.
class ktSystemVariableDirection : public ktDirection {
  public:
    ktSystemVariableDirection(const ktItemWeakRef& line, const SymScalar& variable);

    // Calls nothing.
    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    int GetDisplayKind() const override;
    // The variable as a complete result.
    void GetCurrentResult(ktResult& result) override;
    void SetLabelSelected(bool selected) override { labelSelected_ = selected; }
    bool IsLabelSelected() const override { return labelSelected_; }
    const SymScalar& GetVariable() const { return variable_; }

  private:
    SymScalar variable_;
    bool labelSelected_ = false;
};

}  // namespace qb
