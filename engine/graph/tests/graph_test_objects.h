#pragma once

// Hand-built graphs for tests: a vertex and an edge whose type code and planner category
// are chosen by the test, a vertex that owns defining points (as a segment or circle
// does), counters of destroyed objects, and a small planner over the constraint counts.
//
// TestVertex chooses its step from its constraint count: 0 a free object
// (null_construction); 1 or 2 a TestStep reading the other ends of its open edges. A
// TestStep places its output at the mean of its inputs' positions plus a fixed offset
// and records the order in which steps ran.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/construct/construction.h"
#include "engine/construct/construction_list.h"
#include "engine/graph/gob_list.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/hb_gobject.h"

namespace qb::test_doubles {

// Counts destructions of the objects that were given the counter.
struct DestroyCounter {
    int destroyed = 0;
};

class TestVertex : public vertex {
  public:
    TestVertex(int32_t typeCode, int32_t category, std::string label = {})
        : typeCode_(typeCode), category_(category), label_(std::move(label)) {}
    ~TestVertex() override {
        if (counter_) ++counter_->destroyed;
    }

    int32_t type_code() const override { return typeCode_; }
    int32_t ce_type() const override { return category_; }
    s_point as_point() const override { return position_; }

    void set_position(const s_point& p) { position_ = p; }
    const std::string& label() const { return label_; }
    void set_counter(DestroyCounter* counter) { counter_ = counter; }
    // The steps that ran, in order, are appended here (shared by a whole graph).
    void set_run_log(std::vector<const TestVertex*>* log) { runLog_ = log; }
    std::vector<const TestVertex*>* run_log() const { return runLog_; }

    // A counterpart of the same codes and label, made once per copy run.
    gobject* copy_into(gob_list& target) override {
        if (memoised_copy()) return memoised_copy();
        auto* copy = new TestVertex(typeCode_, category_, label_);
        copy->position_ = position_;
        copy->set_flag_word(flag_word());
        copy->set_status_word(status_word());
        copy->set_second_flag_word(second_flag_word());
        copy->set_pin_word(pin_word());
        target.append(copy);
        set_memoised_copy(copy);
        return copy;
    }

    bool choose_construction(std::unique_ptr<construction>& out, bool create) override;

  private:
    int32_t typeCode_;
    int32_t category_;
    std::string label_;
    s_point position_;
    DestroyCounter* counter_ = nullptr;
    std::vector<const TestVertex*>* runLog_ = nullptr;
};

class TestEdge : public edge {
  public:
    TestEdge(int32_t typeCode, int32_t category, gobject* first, gobject* second,
             int32_t weight = 1)
        : edge(first, second), typeCode_(typeCode), category_(category) {
        set_weight(weight);
    }
    ~TestEdge() override {
        if (counter_) ++counter_->destroyed;
    }

    int32_t type_code() const override { return typeCode_; }
    int32_t ce_type() const override { return category_; }
    void set_counter(DestroyCounter* counter) { counter_ = counter; }

    HBGObject new_instance(gobject* firstCopy, gobject* secondCopy) const override {
        return HBGObject(new TestEdge(typeCode_, category_, firstCopy, secondCopy, weight()));
    }

  private:
    int32_t typeCode_;
    int32_t category_;
    DestroyCounter* counter_ = nullptr;
};

// A vertex resting on two defining points, as a segment rests on its endpoints: when it
// is marked for deletion it marks the points tentatively; when it survives it takes the
// tentative marks off them again.
class TestCompositeVertex : public TestVertex {
  public:
    TestCompositeVertex(gobject* a, gobject* b)
        : TestVertex(gtype::kSegment, gcategory::kLineLike, "segment"), a_(a), b_(b) {}

    bool spread_deletion_to_parts() override {
        if (!has_flag(gflag::kMarkedForDeletion)) return false;
        bool changed = false;
        for (gobject* p : {a_, b_}) {
            if (!p->has_flag(gflag::kTentativeMark) && !p->has_flag(gflag::kMarkedForDeletion)) {
                p->set_flag(gflag::kTentativeMark, true);
                changed = true;
            }
        }
        return changed;
    }
    void clear_tentative_marks() override {
        if (has_flag(gflag::kMarkedForDeletion)) return;
        a_->set_flag(gflag::kTentativeMark, false);
        b_->set_flag(gflag::kTentativeMark, false);
    }
    bool is_defining_object(const gobject& other) const override {
        return &other == a_ || &other == b_;
    }

  private:
    gobject* a_;
    gobject* b_;
};

// The step of a constrained TestVertex: output at the mean of the inputs' positions plus
// (1, 0); freedom 2 - (constraint count when chosen).
class TestStep : public construction {
  public:
    TestStep(TestVertex* output, std::vector<gobject*> inputs, int32_t freedom)
        : output_(output), freedom_(freedom) {
        for (gobject* input : inputs) inputs_.emplace_back(input);
    }

    bool inputs_known() const override {
        for (const HBGObject& input : inputs_) {
            if (!input->has_flag(gflag::kDefined)) return false;
        }
        return true;
    }
    void mark_undefined() override {
        construction::mark_undefined();
        clear_output();
    }
    void evaluate() override {
        auto* out = static_cast<TestVertex*>(output_.get());
        if (out->run_log()) out->run_log()->push_back(out);
        if (fail_) {
            mark_undefined();
            return;
        }
        s_vector sum(HBReal(0.0), HBReal(0.0));
        for (const HBGObject& input : inputs_) sum = sum + input->as_point();
        const double n = inputs_.empty() ? 1.0 : static_cast<double>(inputs_.size());
        out->set_position(s_point(sum.x / HBReal(n) + HBReal(1.0), sum.y / HBReal(n)));
        out->set_flag(gflag::kDefined, true);
        out->set_flag2(gflag2::kExists, true);
        record_success();
    }
    int32_t output_freedom() const override { return freedom_; }
    void set_output_freedom() override { output_->set_freedom(freedom_); }
    HBGObject output_object() const override { return output_; }

    const std::vector<HBGObject>& inputs() const { return inputs_; }
    // Every later evaluation fails (no solution).
    void set_failing(bool fail) { fail_ = fail; }

  private:
    HBGObject output_;
    std::vector<HBGObject> inputs_;
    int32_t freedom_;
    bool fail_ = false;
};

inline bool TestVertex::choose_construction(std::unique_ptr<construction>& out, bool create) {
    const int32_t count = constraint_count();
    if (count < 0 || count > 2) return false;
    if (!create) return true;
    if (count == 0) {
        out = std::make_unique<null_construction>(this);
        return true;
    }
    std::vector<gobject*> inputs;
    if (incident_edges()) {
        for (gobject* e : incident_edges()->unconstructed()) {
            gobject* other = static_cast<edge*>(e)->other_end(this);
            if (other) inputs.push_back(other);
        }
    }
    out = std::make_unique<TestStep>(this, std::move(inputs), 2 - count);
    return true;
}

// A planner over the constraint counts, as the engine plans: reset every object; then
// repeatedly take an unplanned vertex that has a step (the last one to be constructed),
// mark it and its open edges planned (an edge's weight leaves the count of its other
// end), and put its step at the head of the plan. Success when nothing is left
// unconstructed in the object set; then every step's output freedom is written.
inline bool PlanGraph(gob_list& objects, construction_list& plan) {
    for (gobject* object : objects.live()) object->reset_planning_state();
    while (true) {
        gobject* chosen = nullptr;
        for (gobject* object : objects.unconstructed()) {
            if (object->is_determining()) continue;
            std::unique_ptr<construction> probe;
            if (object->choose_construction(probe, false)) {
                chosen = object;
                break;
            }
        }
        if (!chosen) break;
        std::unique_ptr<construction> step;
        chosen->choose_construction(step, true);
        chosen->set_flag(gflag::kPlanned, true);
        if (chosen->incident_edges()) {
            for (gobject* e : chosen->incident_edges()->unconstructed()) {
                e->set_flag(gflag::kPlanned, true);
                chosen->add_to_constraint_count(-e->weight());
                if (gobject* other = static_cast<edge*>(e)->other_end(chosen)) {
                    other->add_to_constraint_count(-e->weight());
                }
            }
        }
        plan.add_step(std::move(step));
    }
    if (objects.first_unconstructed() != nullptr) return false;
    plan.set_all_output_freedoms();
    return true;
}

}  // namespace qb::test_doubles
