#include "engine/construct/construction_list.h"

#include "engine/expr/algebra_exception.h"

namespace qb {

construction_list::~construction_list() {
    cursor_.reset();
    while (construction* step = PopFront()) delete step;
}

void construction_list::add_step(std::unique_ptr<construction> step) {
    if (step) Add(step.release());
}

construction* construction_list::first() {
    const HBListCore& list = *this;
    cursor_ = std::make_unique<HBListIterator<construction>>(list);
    return cursor_->Next();
}

construction* construction_list::next() { return cursor_ ? cursor_->Next() : nullptr; }

construction_list::iterator::iterator(const HBListCore& list) noexcept : list_(&list) {
    node_ = list.FirstNode();
    current_ = node_ ? static_cast<construction*>(node_->element) : nullptr;
}

construction_list::iterator& construction_list::iterator::operator++() noexcept {
    if (node_ == nullptr || node_ == list_->Tail()) {
        node_ = nullptr;
        current_ = nullptr;
    } else {
        node_ = node_->next;
        current_ = static_cast<construction*>(node_->element);
    }
    return *this;
}

void construction_list::prepare_all() {
    for (construction* step : *this) {
        step->set_attention(false);
        step->prepare();
    }
}

void construction_list::run(step_observer* observer) {
    for (construction* step : *this) {
        if (!step->inputs_known()) {
            step->mark_undefined();
            continue;
        }
        try {
            if (observer) observer->before_step(*step);
            step->evaluate();
            step->after_evaluate();
            if (observer) observer->after_step(*step);
        } catch (const AlgebraException&) {
            // An algebra failure (a size limit, a form this build does not provide) is this
            // step's failure, as a step without a solution: its output stays undefined and
            // the steps built on it find their inputs unknown. Cancellation and memory
            // exhaustion are no failures of a step and leave the run.
            step->mark_undefined();
        }
    }
}

bool construction_list::any_attention() const {
    for (construction* step : *this) {
        if (step->attention()) return true;
    }
    return false;
}

bool construction_list::any_newly_solved() const {
    for (construction* step : *this) {
        if (step->solution_found() && !step->had_solution()) return true;
    }
    return false;
}

void construction_list::restart_records() {
    for (construction* step : *this) {
        step->set_attention(false);
        step->forget_solutions();
    }
}

void construction_list::forget_kept_branches() {
    for (construction* step : *this) step->forget_kept_branch();
}

void construction_list::set_all_output_freedoms() {
    for (construction* step : *this) step->set_output_freedom();
}

}  // namespace qb
