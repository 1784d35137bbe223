#pragma once

// The plan: the construction steps the planner chose, owned by the list. add_step puts a
// step at the head, so the plan runs in the reverse order of choosing (the step chosen
// last runs first).

#include <cstdint>
#include <memory>

#include "engine/construct/construction.h"
#include "engine/expr/hb_list.h"

namespace qb {

// Told around every step a run evaluates: before its evaluation, and after it when the
// evaluation did not throw (a step marked undefined for unknown inputs is not told).
class step_observer {
  public:
    step_observer() = default;
    step_observer(const step_observer&) = delete;
    step_observer& operator=(const step_observer&) = delete;
    virtual ~step_observer() = default;
    virtual void before_step(construction& step) = 0;
    virtual void after_step(construction& step) = 0;
};

class construction_list : private HBList<construction> {
  public:
    construction_list() = default;
    construction_list(const construction_list&) = delete;
    construction_list& operator=(const construction_list&) = delete;
    // Deletes every step.
    ~construction_list() override;

    int32_t count() const noexcept { return Count(); }
    bool empty() const noexcept { return IsEmpty(); }

    // Takes the step and puts it at the head. A null step is ignored.
    void add_step(std::unique_ptr<construction> step);

    // The list's own cursor (shared by every first/next walk of this list).
    construction* first();
    construction* next();

    // Walks with their own cursor.
    class iterator {
      public:
        iterator() noexcept = default;
        explicit iterator(const HBListCore& list) noexcept;
        construction* operator*() const noexcept { return current_; }
        iterator& operator++() noexcept;
        friend bool operator==(const iterator& a, const iterator& b) noexcept {
            return a.current_ == b.current_;
        }

      private:
        const HBListCore* list_ = nullptr;
        HBListCore::Node* node_ = nullptr;
        construction* current_ = nullptr;
    };
    iterator begin() const noexcept { return iterator(*this); }
    iterator end() const noexcept { return iterator(); }

    // For every step in order: attention := false, then prepare.
    void prepare_all();
    // For every step in order: mark_undefined when an input is unknown, otherwise
    // evaluate then after_evaluate (a step whose evaluation throws an AlgebraException is
    // marked undefined instead). Every step is visited. The observer, when given, is told
    // around each evaluation.
    void run(step_observer* observer = nullptr);
    bool any_attention() const;
    // True when a step has a solution now and had none before.
    bool any_newly_solved() const;
    void set_all_output_freedoms();
    // Every step as a fresh one after its first preparation: no change of branch reported,
    // no failure before (for a plan taken again from the last run).
    void restart_records();
    // Every step without the branch it kept from an earlier preparation (before the
    // preparation of a plan taken again).
    void forget_kept_branches();

  private:
    std::unique_ptr<HBListIterator<construction>> cursor_;
};

}  // namespace qb
