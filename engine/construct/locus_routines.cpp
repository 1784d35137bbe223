#include "engine/construct/locus_routines.h"

#include "engine/numeric/circle_intersections.h"
#include "engine/numeric/line_constructions.h"
#include "engine/numeric/line_through_points.h"

namespace qb {
namespace {

// The fallback of LineThroughPoints for coincident points: the line x = 0.
const s_line kVerticalFallback(s_vector(HBReal(1.0), HBReal(0.0)), HBReal(0.0));

// Less than a file's ten decimals can move a point or a line where the figure is measured.
constexpr double kReadBackMiss = 1e-9;

thread_local bool readingBack = false;

bool NearlyOnCircle(const s_point& x, const s_point& centre, HBReal radius) {
    return HBReal::Abs(Distance(x, centre) - HBReal::Abs(radius)) < HBReal(kReadBackMiss);
}

bool NearlyOnLine(const s_point& x, const s_line& line) {
    const HBReal length = line.n.Length();
    return length > HBReal(0.0) &&
           HBReal::Abs(SignedDistance(x, line) / length) < HBReal(kReadBackMiss);
}

// A line of no direction: the bisector of two points that have met, read back without one.
bool HasNoDirection(const s_line& line) {
    return line.n.x.GetValue() == 0.0 && line.n.y.GetValue() == 0.0;
}

// The point where the circles about p1 and p2 touch, outside or inside, when they are
// near enough to touching: the kernel answers no point at all for circles that miss each
// other by more than its own test, however little.
s_point ContactOfCircles(const s_point& p1, HBReal r1, const s_point& p2, HBReal r2) {
    s_vector u = p2 - p1;
    u.Normalize();
    const HBReal a = HBReal::Abs(r1);
    const HBReal b = HBReal::Abs(r2);
    const HBReal apart = Distance(p1, p2);
    const bool outside = HBReal::Abs(apart - a - b) < HBReal::Abs(apart - HBReal::Abs(a - b));
    return outside || a > b ? p1 + a * u : p1 + HBReal::Negate(a) * u;
}

}  // namespace

ReadBackLoci::ReadBackLoci(bool reading) noexcept : was_(readingBack) { readingBack = reading; }

ReadBackLoci::~ReadBackLoci() { readingBack = was_; }

bool ReadBackLoci::Active() noexcept { return readingBack; }

s_point CircleFromTwoDistanceConditions(const s_point& c, int sign, HBReal d2, const s_point& p2,
                                        HBReal d1, const s_point& p1, int& status) {
    int st = 0;
    const s_point x = IntersectCircles(p1, d1, p2, d2, sign, &st, c);
    status = st == 0 ? 0 : 1;
    if (st == 0 || !readingBack) return x;
    // Circles that touch in the figure saved miss each other by the rounding read back, and
    // the kernel gives no point at all. The point is the first of these that lies on both
    // circles within the rounding: where the circles touch (when their centres are apart),
    // the kernel's own answer, and the point read.
    const bool apart = Distance(p1, p2) > HBReal(kReadBackMiss);
    const s_point candidates[] = {apart ? ContactOfCircles(p1, d1, p2, d2) : x, x, c};
    for (const s_point& candidate : candidates) {
        if (NearlyOnCircle(candidate, p1, d1) && NearlyOnCircle(candidate, p2, d2)) {
            status = 0;
            return candidate;
        }
    }
    return x;
}

s_point CentreFromPointAndLineConditions(int sign, HBReal dL, const s_line& line, HBReal dP,
                                         const s_point& p, int& status) {
    int st = 0;
    const s_point x = PointAtDistancesFromPointAndLine(p, dP, line, dL, sign, &st);
    if (st != 0 && readingBack && NearlyOnCircle(x, p, dP) && NearlyOnLine(x, OffsetLine(line, dL)))
        st = 0;
    status = st == 0 ? 0 : 1;
    return x;
}

s_line LineFromTwoDistanceConditions(const s_point& a, HBReal dA, const s_point& b, HBReal dB, int choice,
                                     int& status, const s_line& fallback) {
    const HBReal apart = Distance(a, b);
    const HBReal delta = dA - dB;
    if (readingBack && apart > HBReal(kReadBackMiss) &&
        HBReal::Abs(apart - HBReal::Abs(delta)) < HBReal(kReadBackMiss)) {
        // The circles touch: the distances are set |ab| apart exactly. The smaller one (a
        // point the line passes through, where there is one) keeps its value.
        const HBReal touching = delta < HBReal(0.0) ? HBReal::Negate(apart) : apart;
        if (HBReal::Abs(dB) <= HBReal::Abs(dA))
            dA = dB + touching;
        else
            dB = dA - touching;
    }
    return LinesAtDistancesFromTwoObjects(a, dA, b, dB, choice, status, fallback);
}

s_point CentreFromTwoLineConditions(const s_point& c, HBReal d2, const s_line& line2, HBReal d1,
                                    const s_line& line1, int& status) {
    // The bisector of two points that have met has no direction but the one it kept while
    // they were apart, and a figure read back (from a file or an undo step) holds none for
    // it: every point is as far from one as from the other, so the point stays where it
    // stands on the other line, where a bisector of any direction through the point where
    // they met would place it. Crossed as a line of no direction, it placed it nowhere.
    const bool anywhere1 = HasNoDirection(line1);
    if (anywhere1 || HasNoDirection(line2)) {
        const s_line other = anywhere1 ? OffsetLine(line2, d2) : OffsetLine(line1, d1);
        status = HasNoDirection(other) ? 1 : 0;
        return status == 0 ? ProjectPointOnLine(c, other) : c;
    }
    int st = 0;
    const s_point x = PointAtDistancesFromTwoLines(line1, d1, line2, d2, &st, c);
    if (st != 0 && readingBack && NearlyOnLine(x, OffsetLine(line1, d1)) &&
        NearlyOnLine(x, OffsetLine(line2, d2))) {
        st = 0;
    }
    status = st == 0 ? 0 : 1;
    return x;
}

int TwoCentresSide(const s_point& p1, const s_point& p2, const s_point& c) {
    if ((p2 - p1).MaxNorm() < HBReal(1e-8)) return 0;
    const s_line l = LineThroughPoints(p1, p2, kVerticalFallback);
    return SignedDistance(c, l) < HBReal(-1e-8) ? 1 : -1;
}

int CentreLineSide(const s_point& p, const s_line& line, const s_point& c) {
    const s_point foot = ProjectPointOnLine(c, line);
    if ((foot - p).MaxNorm() < HBReal(1e-8)) return 0;
    const s_line m = LineThroughPoints(p, foot, kVerticalFallback);
    return Dot(line.n, m.n) < HBReal(-1e-8) ? -1 : 1;
}

}  // namespace qb
