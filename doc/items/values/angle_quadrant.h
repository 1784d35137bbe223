#pragma once

// Which of the four angles between two crossing lines an angle item means. Each line has
// two arms from the crossing: the one running along the line's direction and the opposite
// one. The quadrant keeps one flag per line (set: the arm along the direction) and the
// angle meant is the one between the two chosen arms. The angle items keep this record;
// their editing, their values and their marks all read it through the operations below,
// so that every one of them agrees on the same angle.
//
// A line's direction here is the unit vector (b, -a) of the line with normal (a, b).

#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_line.h"
#include "engine/numeric/s_point.h"
#include "engine/numeric/s_vector.h"

namespace qb {

class ktLine;

// One arm of an angle along a line item: its direction from the crossing and the line's
// two end positions, the nearer-to-the-arm end second (each with a found flag).
struct dvArmRay {
    s_vector direction;
    s_point first;
    bool firstFound = false;
    s_point second;
    bool secondFound = false;
};

class dvAngleQuadrant {
public:
    dvAngleQuadrant() = default;
    dvAngleQuadrant(bool firstFlag, bool secondFlag) : first_(firstFlag), second_(secondFlag) {}

    bool GetFirstFlag() const { return first_; }
    bool GetSecondFlag() const { return second_; }
    void SetFirstFlag(bool flag) { first_ = flag; }
    void SetSecondFlag(bool flag) { second_ = flag; }

    bool operator==(const dvAngleQuadrant& other) const {
        return first_ == other.first_ && second_ == other.second_;
    }
    bool operator!=(const dvAngleQuadrant& other) const { return !(*this == other); }

    // True when the normal angle of l1 lies counter-clockwise of l2's by less than pi, or
    // both are the same direction (within 1e-8); false when clockwise or opposite.
    static bool NormalsInOrder(const s_line& l1, const s_line& l2);

    // Sets both flags from the signs a and b that the document's angle conditions use for
    // the two lines.
    void SetFromSigns(const s_line& l1, const s_line& l2, int a, int b);
    // The signs (+1 or -1) that SetFromSigns turns back into the same flags.
    void GetSigns(const s_line& l1, const s_line& l2, int& r, int& s) const;
    // s1 = +1 when the first flag is set, else -1; s2 likewise for the second flag. The
    // lines are not read.
    void GetFlagSigns(const s_line& l1, const s_line& l2, int& s1, int& s2) const;
    // The angle from which the measured angle starts: 0, pi, pi/2 or -pi/2.
    void GetStartAngle(HBReal& angle, const s_line& l1, const s_line& l2) const;

    // The unit vector (b, -a) of the line with normal (a, b).
    static void LineDirection(s_vector& direction, const s_line& line);
    // The two chosen arms: each line's direction, negated when its flag is clear.
    void GetArmDirections(const s_line& l1, const s_line& l2, s_vector& d1, s_vector& d2) const;
    // The two arms in angle order (u first, then w).
    void GetOrderedArmDirections(const s_line& l1, const s_line& l2, s_vector& u,
                                 s_vector& w) const;

    // The arm of a line item: with the flag set (direction, start, end), with it clear
    // (negated direction, end, start). False, arm untouched, without an item.
    static bool GetArmRay(const ktLine* line, bool flag, dvArmRay& arm);
    // Both arms, the first line's with the first flag; the second is not taken when the
    // first fails.
    bool GetArmRays(const ktLine* first, const ktLine* second, dvArmRay& firstArm,
                    dvArmRay& secondArm) const;

private:
    bool first_ = false;
    bool second_ = false;
};

}  // namespace qb
