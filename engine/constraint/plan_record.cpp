#include "engine/constraint/plan_record.h"

#include <utility>

#include "engine/graph/gobject.h"
#include "engine/graph/graph_flags.h"

namespace qb {

namespace {

// The marks a planning sets and its reset clears: planned, queued, the provider's mark and
// solved. The run reads them (a solved edge hands its constraint to the exact values).
constexpr uint16_t kPlanningMarks = static_cast<uint16_t>(~gflag::kResetKeepMask);
// What a planning starts from in the flag word: everything but its own marks and the mark
// of an exact value, which every run clears and sets again and no planning reads.
constexpr uint16_t kStartFlags = gflag::kResetKeepMask & static_cast<uint16_t>(~gflag::kSymbolicValueKnown);

}  // namespace

PlanRecord::Start PlanRecord::StartOf(gobject* object) {
    return {object, static_cast<uint16_t>(object->flag_word() & kStartFlags), object->second_flag_word(),
            object->pin_word(), object->status()};
}

void PlanRecord::Begin(const std::vector<gobject*>& live) {
    Clear();
    start_.reserve(live.size());
    for (gobject* object : live) start_.push_back(StartOf(object));
    recording_ = true;
}

void PlanRecord::AddQuestion(std::unique_ptr<construction> step, gobject* vertex, bool relaxed, bool taken) {
    if (!recording_) return;
    questions_.push_back({std::move(step), vertex, relaxed, taken});
}

void PlanRecord::Finish(const std::vector<gobject*>& live, const construction_list* plan) {
    if (!recording_ || spoiled_ || plan == nullptr) {
        Clear();
        return;
    }
    recording_ = false;
    left_.reserve(live.size());
    for (gobject* object : live) {
        left_.push_back({object, static_cast<uint16_t>(object->flag_word() & kPlanningMarks), object->pin_word(),
                         object->constraint_count()});
    }
    plan_ = plan;
    kept_ = true;
}

void PlanRecord::Clear() noexcept {
    start_.clear();
    questions_.clear();
    left_.clear();
    plan_ = nullptr;
    recording_ = false;
    spoiled_ = false;
    kept_ = false;
}

bool PlanRecord::SameStart(const std::vector<gobject*>& live) const {
    if (!kept_ || live.size() != start_.size()) return false;
    for (size_t k = 0; k < live.size(); ++k) {
        if (!(StartOf(live[k]) == start_[k])) return false;
    }
    return true;
}

bool PlanRecord::SameAnswers(const std::vector<gobject*>& live) {
    // A step's preparation may set its output's defined and exists marks, as it did in the
    // planning; a differing answer means a fresh planning, which must find them as they were.
    flagsBeforeAsking_.clear();
    flagsBeforeAsking_.reserve(live.size());
    for (gobject* object : live) {
        flagsBeforeAsking_.push_back(static_cast<uint32_t>(object->flag_word()) |
                                     (static_cast<uint32_t>(object->second_flag_word()) << 16));
    }
    for (Question& question : questions_) {
        question.step->prepare();
        const bool taken =
            question.relaxed || !question.vertex->has_flag(gflag::kDefined) || question.step->has_solution();
        if (taken == question.taken) continue;
        for (size_t k = 0; k < live.size(); ++k) {
            live[k]->set_flag_word(static_cast<uint16_t>(flagsBeforeAsking_[k]));
            live[k]->set_second_flag_word(static_cast<uint16_t>(flagsBeforeAsking_[k] >> 16));
        }
        return false;
    }
    return true;
}

void PlanRecord::RestorePlanningState() const {
    for (const Left& left : left_) {
        gobject& object = *left.object;
        object.set_flag_word(static_cast<uint16_t>((object.flag_word() & ~kPlanningMarks) | left.planningMarks));
        object.set_pin_word(left.pin);
        object.set_constraint_count(left.count);
    }
}

}  // namespace qb
