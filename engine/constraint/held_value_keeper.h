#pragma once

// The solve of a figure just read (from a file or an undo step) keeps the values read that
// already meet their constraints.
//
// A file stores every number with ten decimals, so a figure read back is the saved figure
// rounded. Solving it again recomputes every constructed object from rounded inputs: a
// point comes out a few 1e-11 away from the one written, and a line through two close
// points turns by a hundred times that. Each open and save would then write different
// last decimals, and what a user opened would not be what was saved. The numbers read are
// the user's figure: where they satisfy the constraints within the engine's zero test,
// nothing has to move, and the solve keeps them. Only an object whose read value breaks a
// constraint (a file edited by hand, a figure saved unsolved, an object that rests on one
// that moved) takes the value its step computes, and so do the objects built on it; a
// segment's line, which the file does not hold, follows its ends as soon as one has moved.
//
// The test is the constraints themselves, not the distance of a step's answer to the value
// read: that distance grows with the step's conditioning (the turned line above), while
// the rounding leaves every constraint's residual at the rounding's size. A constraint
// whose satisfaction the engine cannot measure counts as broken: its object is solved.

#include <cstddef>
#include <vector>

#include "engine/constraint/address_map.h"
#include "engine/constraint/object_address_set.h"
#include "engine/construct/construction_list.h"
#include "engine/graph/geom_value.h"
#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_point.h"

namespace qb {

class gbasic_geomobj;
class gobject;
class grelation;

class HeldValueKeeper : public step_observer {
  public:
    // The points among the objects are where the run starts from: the values read. The
    // run has that many steps.
    HeldValueKeeper(HBReal tolerance, const std::vector<gobject*>& objects, std::size_t steps);

    void before_step(construction& step) override;
    void after_step(construction& step) override;

  private:
    // Every constraint between the object and an object placed earlier in this run (or
    // on the object alone) is measured and holds.
    bool MeetsItsConstraints(const gobject& object) const;
    // The relation (a midpoint, a bisector) holds between its objects, once all three are
    // placed in this run.
    bool RelationHolds(const grelation& relation) const;
    // The object is a vector whose line read, turned round, meets its constraints; it is
    // left holding the line read turned round, else as read.
    bool HoldsTurnedRound(gbasic_geomobj& basic) const;
    // The object is a segment or vector with distinct ends, one of which took the value
    // its step computed, in this run, instead of the value read.
    bool EndMovedFromUnder(const gobject& object) const;
    // The object is an infinite line or a circle its step sets entirely, tied to a point
    // (placed in this run) that stands elsewhere than it was read or that a polygon placed.
    bool SetByMovedPoint(const construction& step, const gobject& object) const;
    // The point stands elsewhere than it did when the run began: its own step moved it, or
    // the step of another object did (a regular polygon placed by two corners places its
    // centre, whose own step is then free).
    bool MovedSinceRead(const gobject* point) const;

    // A regular polygon's step places its centre and vertex 0 itself (their own steps are
    // then free or follow the polygon): the two positions they had before it are kept
    // like an object's value, when the polygon through them meets its constraints.
    void KeepCorners(const gobject& ngon);
    void KeepCornersIfTheyHold(gobject& ngon, const construction& step);

    HBReal tolerance_;
    // The objects whose steps have run, in this run.
    ObjectAddressSet<gobject> placed_;
    // The objects of this run that took the value their step computed.
    ObjectAddressSet<gobject> moved_;
    // Every point's position when the run began.
    ktAddressMap<const gobject*, s_point> read_;
    // The output's records before its step, when it is a basic vertex with a value.
    bool haveBefore_ = false;
    geom_value current_;
    geom_value previous_;
    // A regular polygon's centre and vertex 0 before its step, when both had a value.
    struct Corner {
        gobject* point = nullptr;
        geom_value current;
        geom_value previous;
    };
    bool haveCorners_ = false;
    Corner corners_[2];
    // The corners a polygon's step placed and that kept their numbers: an infinite line or
    // a circle that such a corner sets is drawn through it again rather than kept on the
    // rounded numbers the file gave it, as when the corner is solved anew.
    ObjectAddressSet<gobject> cornersPlaced_;
};

}  // namespace qb
