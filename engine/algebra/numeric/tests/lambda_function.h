#pragma once

// A function of one variable given by a lambda, for the tests of the numeric analysis; it
// counts its evaluations.

#include <functional>
#include <memory>
#include <utility>

#include "engine/algebra/numeric/hb_function.h"

namespace qb::numeric_test {

class Fn final : public HBFunction {
  public:
    explicit Fn(std::function<HBReal(const HBReal&)> f) : f_(std::move(f)) {}
    HBReal Evaluate(const HBReal& x) override {
        ++calls;
        return f_(x);
    }
    std::unique_ptr<HBFunction> Clone() const override { return std::make_unique<Fn>(f_); }
    int calls = 0;

  private:
    std::function<HBReal(const HBReal&)> f_;
};

}  // namespace qb::numeric_test
