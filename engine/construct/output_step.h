#pragma once

// The common frame of the steps that compute one basic vertex (a circle or a line): the
// output handle, the undefined marking and the freedom bits.

#include "engine/construct/construction.h"

namespace qb {

class gbasic_geomobj;

class output_step : public construction {
  public:
    // Clears the output's defined and exists bits; the solution flags shift.
    void mark_undefined() override;
    // output_freedom into the output's flag bits 2-5.
    void set_output_freedom() override;
    HBGObject output_object() const override { return output_; }

  protected:
    explicit output_step(gobject* output) : output_(output) {}
    gobject* output() const noexcept { return output_.get(); }
    // The output's value records and setters.
    gbasic_geomobj& basic_output() const;

  private:
    HBGObject output_;
};

}  // namespace qb
