#pragma once

// The engine's expression vertex as the symbolic measures see it: a number it is given
// (every one kept, in order) and a number it answers, which a test sets as the solve.

#include <vector>

#include "engine/graph/gobject.h"
#include "engine/graph/graph_type_codes.h"

namespace qb::test_doubles {

class ExpressionObject : public vertex {
  public:
    int32_t type_code() const override { return gtype::kExpression; }
    void set_value(HBReal value) override {
        number_ = value;
        received_.push_back(value.GetValue());
    }
    HBReal numeric_value() const override { return number_; }
    void solve_to(double x) { number_ = HBReal(x); }
    const std::vector<double>& received() const { return received_; }

  private:
    HBReal number_;
    std::vector<double> received_;
};

}  // namespace qb::test_doubles
