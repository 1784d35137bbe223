#pragma once

// The loci intersections and branch tests as the circle and line construction steps call
// them. Each wrapper states which kernel routine it runs and how the arguments and the
// branch sign map onto it, so that one place answers "which of the two solutions does
// this sign select": the steps derive their branch values with the tests named here, and
// evaluating right after a branch choice with unchanged inputs gives back the solution on
// the side where the output already was.
//
// Status: 0 success, nonzero when the loci do not meet.

#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_circle.h"
#include "engine/numeric/s_line.h"
#include "engine/numeric/s_point.h"

namespace qb {

// The point d1 from p1 and d2 from p2. sign +1 gives the intersection to the left of the
// direction p1 -> p2, -1 the one to the right (IntersectCircles (p1, d1, p2, d2, sign),
// fallback the current centre c for coincident centres). The circle steps pass -branch,
// branch being +1 when the current centre lies to the right of p1 -> p2.
s_point CircleFromTwoDistanceConditions(const s_point& c, int sign, HBReal d2, const s_point& p2,
                                        HBReal d1, const s_point& p1, int& status);

// The point at distance dP from p whose value on line is dL. sign +1 gives the intersection
// further along the line's direction (its normal turned a quarter counter-clockwise)
// (PointAtDistancesFromPointAndLine (p, dP, line, dL, sign)).
s_point CentreFromPointAndLineConditions(int sign, HBReal dL, const s_line& line, HBReal dP,
                                         const s_point& p, int& status);

// While a figure just read (from a file or an undo step) is solved, loci that miss each
// other by less than the file's rounding explains meet: its numbers are the saved ones
// rounded to ten decimals, and the kernel routines test contact and coincidence far more
// strictly (a tangent read with its equation, two sides along one line each drawn through
// its own rounded ends, a circle and a distance that were one). They would answer "no
// common point" where the figure saved was solved, and the figure read would stand
// unsolved. Where a routine's point lies on both loci within that miss, it is the point
// (the foot, the contact, the point of the circle the figure has). Other solves keep the
// kernel's own tests. One per thread; scopes nest.
class ReadBackLoci {
  public:
    explicit ReadBackLoci(bool reading) noexcept;
    ~ReadBackLoci();
    ReadBackLoci(const ReadBackLoci&) = delete;
    ReadBackLoci& operator=(const ReadBackLoci&) = delete;
    static bool Active() noexcept;

  private:
    bool was_;
};

// The line whose value is dA at a and dB at b: a common tangent of the circles about a and b
// with radii |dA| and |dB| (LinesAtDistancesFromTwoObjects (a, dA, b, dB, choice), which
// states the branch choice). While a figure just read is solved, circles that touch within
// the file's rounding (a point on the circle that a tangent through it touches) give their
// one touching line: the rounding leaves the kernel a discriminant of noise, whose square
// root turns the line by far more than the noise (1e-10 turns it by 1e-5), and splits the
// one tangent of the figure saved into two.
s_line LineFromTwoDistanceConditions(const s_point& a, HBReal dA, const s_point& b, HBReal dB, int choice,
                                     int& status, const s_line& fallback);

// The point whose value is d1 on line1 and d2 on line2 (PointAtDistancesFromTwoLines (line1,
// d1, line2, d2), fallback c for parallel lines). A line of no direction (normal (0, 0): the
// bisector of two points that have met, with no direction of its own) holds every point, and
// the answer is c's foot on the other line.
s_point CentreFromTwoLineConditions(const s_point& c, HBReal d2, const s_line& line2, HBReal d1,
                                    const s_line& line1, int& status);

// The side of the centre c relative to the line from p1 to p2 that CircleFromTwoDistance-
// Conditions reads: +1 when c lies right of p1 -> p2 by more than 1e-8, -1 when left or on
// the line, 0 when p1 and p2 coincide (max norm below 1e-8).
int TwoCentresSide(const s_point& p1, const s_point& p2, const s_point& c);

// The side of the centre c along line relative to p that CentreFromPointAndLineConditions
// reads: -1 when the foot of c on line lies further along the line's direction than p, +1
// otherwise, 0 when that foot lies within 1e-8 of p.
int CentreLineSide(const s_point& p, const s_line& line, const s_point& c);

}  // namespace qb
