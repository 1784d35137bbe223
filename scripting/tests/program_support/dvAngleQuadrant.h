#pragma once

// The quadrant of an angle between two lines, given as the file's index (bit 0 the
// first flag, bit 1 the second), and the sides of the two lines that the engine's angle
// calls take.

#include "doc/items/values/angle_quadrant.h"

class dvAngleQuadrant {
  public:
    void SetIndex(int index) { quadrant_ = qb::dvAngleQuadrant((index & 1) != 0, (index & 2) != 0); }
    void GetLineSides(const qb::s_line& first, const qb::s_line& second, int& side1, int& side2) const {
        quadrant_.GetSigns(first, second, side1, side2);
    }

  private:
    qb::dvAngleQuadrant quadrant_;
};
