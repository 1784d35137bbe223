#include "engine/numeric/transform.h"

#include "engine/numeric/hbreal.h"
#include "engine/numeric/line_constructions.h"
#include "engine/numeric/s_line.h"
#include "engine/numeric/s_point.h"
#include "engine/numeric/s_vector.h"

namespace qb {

namespace {

// t^-1 (m (t)): conjugating a map about the origin by a translation.
transform Conjugated(const transform& m, const transform& t) {
    return transform::Compose(transform::Compose(t.Inverse(), m), t);
}

}  // namespace

transform transform::RotationAbout(HBReal angle, s_vector centre) {
    return Conjugated(transform::Rotation(angle), transform::Translation(centre.Negated()));
}

transform transform::ScalingAbout(HBReal factor, s_vector centre) {
    return Conjugated(transform::UniformScaling(factor), transform::Translation(centre.Negated()));
}

transform transform::LineFrame(const s_line& line) {
    const s_vector& n = line.n;
    const transform shift = transform::Translation(line.BasePoint().Negated());
    // Rows (nx, ny), (-ny, nx). Its transpose is the inverse only for a unit normal; for other
    // lengths the rotation-between form stores the true inverse (transpose / |n|^2), so the pair
    // stays consistent. A zero normal keeps the singular rotation of cosine and sine 0.
    const HBReal squared = n.x * n.x + n.y * n.y;
    const bool unitOrZero =
        HBReal::Abs(squared - HBReal(1.0)) < HBReal(1e-12) || HBReal::Abs(squared) < HBReal(1e-24);
    const transform turn = unitOrZero ? transform::RotationFromCosSin(n.x, HBReal::Negate(n.y))
                                      : transform::RotationBetween(s_vector(1.0, 0.0), n);
    return transform::Compose(turn, shift);
}

transform transform::Reflection(const s_line& line) {
    s_line unit = line;
    unit.Normalize();
    const transform mirror({HBReal(-1), HBReal(0)}, {HBReal(0), HBReal(1)}, {HBReal(0), HBReal(0)},
                           {HBReal(-1), HBReal(0)}, {HBReal(0), HBReal(1)}, {HBReal(0), HBReal(0)});
    return Conjugated(mirror, LineFrame(unit));
}

transform transform::LineToLine(const s_line& a, const s_line& b) {
    int flag = 0;
    const s_point meet = IntersectLines(a, b, flag, s_point(0.0, 0.0));
    if (flag == 0) return RotationAbout(a.AngleTo(b), meet);
    if (Dot(a.n, b.n) > HBReal(0.0)) return transform::Translation(HBReal::Negate(b.c - a.c) * a.n);
    return Reflection(s_line(a.n, (a.c - b.c) * HBReal(0.5)));
}

}  // namespace qb
