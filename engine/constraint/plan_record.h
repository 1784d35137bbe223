#pragma once

// What one planning of the figure was made from, and what it left on the objects, so that
// the next move of a drag can take the same plan again instead of planning anew.
//
// Planning is a function of the object set (its order, every object's flag, second flag,
// pin and status words) and of the answers steps give about the current values: when not
// relaxed, a defined object is queued (or its pin released) only if its step has a
// solution from the values as they stand. The record keeps the words it started from and
// every step it asked, with the answer; a plan serves again only when the words are the
// same and every one of those steps, prepared again from the values as they now stand,
// gives the same answer. A planning that took another way (edge replacement, implied
// constraints, a fallback while objects were open, objects added) cannot be checked like
// that and is not kept.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/construct/construction.h"

namespace qb {

class construction_list;
class gobject;

class PlanRecord {
  public:
    PlanRecord() = default;
    PlanRecord(const PlanRecord&) = delete;
    PlanRecord& operator=(const PlanRecord&) = delete;

    // Starts a record of the planning about to run on these objects (the live set, in
    // order, before the planning's reset).
    void Begin(const std::vector<gobject*>& live);
    // A step the planner prepared and asked, and whether it took the object: relaxed or
    // an undefined object takes it without asking for a solution.
    void AddQuestion(std::unique_ptr<construction> step, gobject* vertex, bool relaxed,
                     bool taken);
    // The planning went a way the record cannot check again.
    void Spoil() noexcept { spoiled_ = true; }
    bool Recording() const noexcept { return recording_; }
    // Ends the record after a planning that gave the plan: what the planning left on the
    // objects is kept. A spoiled record is cleared instead.
    void Finish(const std::vector<gobject*>& live, const construction_list* plan);
    void Clear() noexcept;

    bool Kept() const noexcept { return kept_; }
    const construction_list* Plan() const noexcept { return plan_; }
    // Whether the objects stand as the recorded planning found them (set, order, words).
    bool SameStart(const std::vector<gobject*>& live) const;
    // Asks every recorded step again, in order, from the values as they now stand (the
    // planning's reset has run): true when each gives the recorded answer. When not, the
    // flag words the preparations touched are put back.
    bool SameAnswers(const std::vector<gobject*>& live);
    // Puts back what the planning left on the objects: their planning marks, pins and
    // constraint counts.
    void RestorePlanningState() const;

  private:
    struct Start {
        gobject* object;
        uint16_t flags;
        uint16_t flags2;
        uint16_t pin;
        uint16_t status;
        friend bool operator==(const Start&, const Start&) = default;
    };
    struct Question {
        std::unique_ptr<construction> step;
        gobject* vertex;
        bool relaxed;
        bool taken;
    };
    struct Left {
        gobject* object;
        uint16_t planningMarks;
        uint16_t pin;
        int32_t count;
    };
    static Start StartOf(gobject* object);

    std::vector<Start> start_;
    std::vector<Question> questions_;
    std::vector<Left> left_;
    // The flag words before the questions are asked again (put back when an answer differs).
    std::vector<uint32_t> flagsBeforeAsking_;
    const construction_list* plan_ = nullptr;
    bool recording_ = false;
    bool spoiled_ = false;
    bool kept_ = false;
};

}  // namespace qb
