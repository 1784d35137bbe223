#pragma once

// Normalization of line equations over the full range of magnitudes. s_line::Normalize leaves a
// line alone when its normal is shorter than about 1e-6 (the length of such a vector counts as
// 0); lines computed from transforms and conic coefficients can have such normals and still be
// perfectly defined. Rescaling by a power of two first is exact, so lines that Normalize already
// handles come out bit for bit as before.

#include <cmath>

#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_line.h"

namespace qb {

// Multiplies the normal and the constant by the power of two that brings the larger normal
// component into [0.5, 1). Lines with a zero or non-finite normal or constant are left alone.
inline void RescaleLineByPowerOfTwo(s_line& line) {
    const HBReal a = line.n.x;
    const HBReal b = line.n.y;
    const HBReal c = line.c;
    if (!a.IsFinite() || !b.IsFinite() || !c.IsFinite()) return;
    const double largest = std::fmax(std::fabs(a.GetValue()), std::fabs(b.GetValue()));
    if (!(largest > 0.0) || !std::isfinite(largest) || !std::isfinite(c.GetValue())) return;
    int exponent = 0;
    std::frexp(largest, &exponent);
    const double factor = std::ldexp(1.0, -exponent);
    const double scaledC = c.GetValue() * factor;
    if (!std::isfinite(scaledC)) return;
    line.n.x = HBReal(a.GetValue() * factor);
    line.n.y = HBReal(b.GetValue() * factor);
    line.c = HBReal(scaledC);
}

// A unit normal for every line whose normal is not exactly zero; lines with a zero normal stay
// as they are (as s_line::Normalize leaves them).
inline void NormalizeLineFullRange(s_line& line) {
    RescaleLineByPowerOfTwo(line);
    line.Normalize();
}

}  // namespace qb
