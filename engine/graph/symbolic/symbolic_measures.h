#pragma once

// The symbolic twins of the constraint and measure edges: the numeric edge plus the exact
// value. The engine creates these classes for the figure's constraints and measures.
//
// The variable protocol (reset_symbolic, update_from_results, prepare_symbolic,
// collect_symbolic, update_variables, update_variables_done) ties each exact value to the
// engine's expression objects; an untracked distance takes no part in the first four.

#include <cstdint>

#include "engine/expr/sym_scalar_list.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/measure_edges.h"
#include "engine/graph/symbolic/quantitative_sym_edge.h"
#include "engine/graph/symbolic/sym_angle_value.h"

namespace qb {

class SymIncidence : public gincidence, public SymEdge {
  public:
    SymIncidence(gobject* point, gobject* object) : gincidence(point, object) {}
    void accept(gobjectVisitor& visitor) override;
    HBGObject new_instance(gobject* firstCopy, gobject* secondCopy) const override;
};

class SymTangency : public gtangency, public SymEdge {
  public:
    SymTangency(gobject* first, gobject* second) : gtangency(first, second) {}
    void accept(gobjectVisitor& visitor) override;
    HBGObject new_instance(gobject* firstCopy, gobject* secondCopy) const override;
};

// The exact direction from one point to another (given, not measured).
class SymDirectionBetweenPoints : public edge, public SymEdge {
  public:
    SymDirectionBetweenPoints(gobject* first, gobject* second, SymScalar direction)
        : edge(first, second), direction_(std::move(direction)) {}
    int32_t type_code() const override;
    int32_t ce_type() const override;
    // The given scalar.
    SymScalar symbolic_value() const override;
    void accept(gobjectVisitor& visitor) override;

  private:
    SymScalar direction_;
};

// The gobject side of the variable protocol, shared by the scalar measures below.
// tracked() false leaves the first four operations out.
template <class NumericEdge>
class QuantitativeMeasure : public NumericEdge, public QuantitativeSymEdge {
  public:
    template <class... Args>
    explicit QuantitativeMeasure(SymScalar value, Args&&... args)
        : NumericEdge(std::forward<Args>(args)...), QuantitativeSymEdge(std::move(value)) {}

    // Remembers the engine for the protocol, then attaches the edge.
    void link(GraphEngineServices& engine) override {
        remember_engine(engine);
        NumericEdge::link(engine);
    }
    void reset_symbolic(SymbolicVariableProvider&) override {
        if (tracked() && registering_engine()) register_expression(*registering_engine());
    }
    void update_from_results(SymbolicVariableProvider&) override {
        if (tracked()) update_value();
    }
    void prepare_symbolic(GraphEngineServices&) override {
        if (tracked()) push_numeric_value();
    }
    void collect_symbolic(GraphEngineServices& engine) override {
        if (tracked()) touch_expression(engine);
    }
    bool has_symbolic_variables() const override {
        return tracked() && static_cast<bool>(expression_object());
    }
    // The value scalar joins the list (a handle on the same expression).
    void update_variables(SymScalarList& variables) override { variables.Append(*value_scalar()); }
    // The value scalar is re-evaluated from the variables' new values (the list holds
    // handles of its own), and its number becomes the edge's.
    void update_variables_done() override {
        SymScalar* value = value_scalar();
        if (!value->IsEmpty()) value->Reevaluate();
        apply_value_number();
    }

  protected:
    virtual bool tracked() const { return true; }
    // The edge's number from the value scalar's.
    virtual void apply_value_number() { this->set_value(value_scalar()->Value()); }
};

class SymDistance : public QuantitativeMeasure<gdistance> {
  public:
    // The numeric distance takes the scalar's cached number.
    SymDistance(gobject* first, gobject* second, const SymScalar& value, bool tracked);
    // Number 0 and an empty value scalar (the congruence objects' distances).
    SymDistance(gobject* point, gobject* congruence, bool tracked);

    bool is_tracked() const noexcept { return tracked_; }

    SymScalar symbolic_value() const override;
    SymScalar* value_scalar() override { return &scalar_; }
    void set_symbolic_value(const SymScalar& value) override { scalar_ = value; }
    void set_numeric_value(HBReal value) override;
    HBReal measured_value() const override { return measure(); }

    // The numeric test, and the exact value is a constant.
    bool radius_is_fixed() const override;
    // The measured distance times the transform's scale becomes the value everywhere.
    void apply_transform_again(const transform& t) override;
    void accept(gobjectVisitor& visitor) override;
    HBGObject new_instance(gobject* firstCopy, gobject* secondCopy) const override;

  protected:
    bool tracked() const override { return tracked_; }

  private:
    bool tracked_;
};

// An angle edge's exact value with its half-turn bit read: pi added when the orientation
// bits carry it. Every exact reader of an angle edge goes through this, so the bit has one
// meaning.
SymScalar WithHalfTurn(SymScalar value, uint8_t orientationBits);

class SymAngle : public QuantitativeMeasure<gangle> {
  public:
    // The numeric angle is the value in radians; default orientation.
    SymAngle(gobject* first, gobject* second, const SymAngleValue& angle);
    SymAngle(gobject* first, gobject* second, const SymAngleValue& angle, int32_t side1,
             int32_t side2);

    SymAngleValue angle_value() const { return SymAngleValue(scalar_, flags_); }
    // The angle value (scalar and both flags); the numeric value follows its number.
    void set_angle_value(const SymAngleValue& angle);

    // The angle in radians (the supplement and degrees flags applied).
    SymScalar symbolic_value() const override;
    SymScalar* value_scalar() override { return &scalar_; }
    // The scalar; the flags stay.
    void set_symbolic_value(const SymScalar& value) override { scalar_ = value; }
    void set_numeric_value(HBReal value) override;
    HBReal measured_value() const override { return measure(); }

    // The angle scalar is exactly zero.
    bool value_is_zero() const override;
    void accept(gobjectVisitor& visitor) override;
    HBGObject new_instance(gobject* firstCopy, gobject* secondCopy) const override;

  protected:
    // The angle in radians, as the constructor gives it (with both flags clear, the
    // scalar's number).
    void apply_value_number() override { set_value(NumericRadians(angle_value())); }

  private:
    uint8_t flags_;
};

class SymRadius : public QuantitativeMeasure<gradius> {
  public:
    SymRadius(gobject* circle, const SymScalar& value);

    SymScalar symbolic_value() const override { return scalar_; }
    SymScalar* value_scalar() override { return &scalar_; }
    void set_symbolic_value(const SymScalar& value) override { scalar_ = value; }
    void set_numeric_value(HBReal value) override;
    HBReal measured_value() const override { return measure(); }

    bool radius_is_fixed() const override;
    void apply_transform_again(const transform& t) override;
};

class SymDirection : public QuantitativeMeasure<gdirection> {
  public:
    // Angle form: the direction (cos a, sin a) of the angle's number.
    SymDirection(gobject* line, const SymAngleValue& angle, bool reversed);
    // Slope form: the slope with its direction vector.
    SymDirection(gobject* line, const SymScalar& slope, const s_vector& direction);

    SymAngleValue angle_value() const { return SymAngleValue(scalar_, flags_); }
    const SymScalar& slope_scalar() const noexcept { return slope_; }

    // Slope form: the slope; else the angle in radians.
    SymScalar symbolic_value() const override;
    SymScalar* value_scalar() override { return slopeForm_ ? &slope_ : &scalar_; }
    void set_symbolic_value(const SymScalar& value) override { *value_scalar() = value; }
    // The scalar's number, and the direction vector that goes with it.
    void set_numeric_value(HBReal value) override;
    // Slope form: the slope; else the direction angle.
    HBReal measured_value() const override;

    bool is_slope_form() const override { return slopeForm_; }
    void accept(gobjectVisitor& visitor) override;
    // A plain numeric direction.
    HBGObject new_instance(gobject* firstCopy, gobject* secondCopy) const override;

  private:
    uint8_t flags_ = 0;
    SymScalar slope_{nullptr};
    bool slopeForm_;
};

class SymCount : public QuantitativeMeasure<gcount> {
  public:
    // The count is the floor of the scalar's cached number.
    SymCount(gobject* object, const SymScalar& value);

    SymScalar symbolic_value() const override { return scalar_; }
    SymScalar* value_scalar() override { return &scalar_; }
    void set_symbolic_value(const SymScalar& value) override { scalar_ = value; }
    // floor(x), at least 3, into the scalar and the count.
    void set_numeric_value(HBReal value) override;
    HBReal measured_value() const override { return scalar_.Value(); }
};

}  // namespace qb
