#pragma once

// The vertices, edges and steps of the variable graph: the second constraint graph in
// which a document's user variables (gvariable) and the value expressions that use them
// (gexpression) are planned and solved (variable_engine.h).
//
// A dependency edge joins each expression to every variable it uses. Planning decides,
// for each expression, whether it is evaluated from its variables or whether one of its
// variables is solved from the expression's value. The planner peels: a variable taken
// through an expression is solved from it; an expression taken through its variables is
// evaluated from them; a vertex taken with nothing open keeps its value.

#include <cstdint>
#include <memory>

#include "engine/construct/construction.h"
#include "engine/expr/sym_scalar.h"
#include "engine/graph/gobject.h"

namespace qb {

class variable_expression_dependency;

// Base of both vertex kinds: a scalar (the variable node or the expression) and the
// vertex's current number.
class gSymScalar : public vertex {
  public:
    explicit gSymScalar(const SymScalar& value);

    const SymScalar& value() const noexcept { return value_; }
    SymScalar& value() noexcept { return value_; }
    HBReal numeric_value() const override { return number_; }
    // The value's cached number (a variable node stores it too) and the vertex's number.
    void set_value(HBReal value) override;
    // A further scalar kept for the vertex's users.
    void store_second_scalar(const SymScalar& scalar) { second_ = scalar; }
    const SymScalar& second_scalar() const noexcept { return second_; }

  protected:
    SymScalar value_;
    HBReal number_;
    SymScalar second_;
};

// A user variable (type code 80). Its fixed flag mirrors the variable node's own: a fixed
// variable ignores new numbers and is never solved from an expression.
class gvariable : public gSymScalar {
  public:
    // The node's fixed flag is copied.
    explicit gvariable(const SymScalar& variable);

    int32_t type_code() const override;
    bool is_fixed() const noexcept { return fixed_; }
    // Sets the vertex's flag and the node's.
    void SetFixed(bool fixed);
    void set_value(HBReal value) override;
    bool choose_construction(std::unique_ptr<construction>& out, bool create) override;

  private:
    bool fixed_ = false;
};

// A value expression that uses variables (type code 16), created pinnable: while the
// engine pins, its value counts as known and its variables are solved from it.
class gexpression : public gSymScalar {
  public:
    explicit gexpression(const SymScalar& expression);

    int32_t type_code() const override;
    // The expression's cached number and the vertex's number; no variable changes.
    void set_value(HBReal value) override;
    bool choose_construction(std::unique_ptr<construction>& out, bool create) override;
    // One of its edges closed: applied, every open edge decided, a pin released.
    void edge_applied(edge& applied, GraphEngineServices& engine, int32_t flag) override;
    void reset_planning_state() override;
    // The planner's query for a pinned expression: its open weight when it has a step
    // with its pin bit cleared (the weight itself stays as it is), else -1; -1 for an
    // expression that is not pinned. The pin bit is restored.
    int32_t released_weight();
    bool applied() const noexcept { return applied_; }
    // The cached numbers of the intermediate variables the expression uses, recomputed.
    void Reevaluate();
    // The vertex's number := the expression's cached number.
    void Refresh();

  private:
    bool IsReady();
    bool applied_ = false;
};

// From a variable (first end) to an expression (second end), weight 1.
class variable_expression_dependency : public edge {
  public:
    variable_expression_dependency(gvariable* variable, gexpression* expression, bool linear);

    // 0 undecided; 1 once the expression was applied (only the expression may then be
    // constructed through the edge).
    int32_t direction() const noexcept { return direction_; }
    void set_direction(int32_t direction) noexcept { direction_ = direction; }
    int32_t default_direction() const noexcept { return defaultDirection_; }
    bool linear() const noexcept { return linear_; }

    gvariable* variable() const;
    gexpression* expression() const;
    // Whether v may be constructed through the edge, and whether its other end may.
    bool allows_construction_of(const gobject* v) const;
    bool allows_other_end_of(const gobject* v) const;

  private:
    int32_t direction_ = 0;
    int32_t defaultDirection_ = 0;
    bool linear_ = false;
};

// A variable that keeps its value.
class null_variable_construction : public construction {
  public:
    explicit null_variable_construction(gvariable* variable);
    HBGObject output_object() const override;

  private:
    HBGObject variable_;
};

// An expression evaluated from its variables.
class construct_gexpression : public construction {
  public:
    explicit construct_gexpression(gexpression* expression);
    bool inputs_known() const override;
    void evaluate() override;
    HBGObject output_object() const override;

  private:
    HBGObject expression_;
};

// A variable solved from an expression's value: linear expressions directly, others by a
// bisection search; the variable keeps its value when neither works.
class construct_gvariable_from_expression : public construction {
  public:
    construct_gvariable_from_expression(gvariable* variable, gexpression* expression, bool linear);
    void evaluate() override;
    HBGObject output_object() const override;

  private:
    // The solved value, or the starting value when no solution was found.
    HBReal SolvedValue(const SymScalar& e, const SymScalar& v, HBReal x0, HBReal target) const;

    HBGObject variable_;
    HBGObject expression_;
    bool linear_;
};

}  // namespace qb
