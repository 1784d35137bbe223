// The variable graph: entering value expressions, shared variable vertices, linear flags,
// solving variables from expression values (linear and by bisection), and the fallback,
// which must leave the user's variable values and fixed flags as they were.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/constraint/variable_engine.h"
#include "engine/expr/nodes/rv_variable.h"

namespace qb {
namespace test_variable_engine {

// Checks how value expressions become a graph of expression vertices and shared variable vertices,
// and how giving an expression a number drives its variables. A test enters expressions with
// AddExpression, sets flags, pins or a target on the vertices, solves, and reads the outcome.
// Results come from the RVVariable node behind a scalar as well as from the vertex, because
// handles such as a_ share that node with the graph. A variable must be entered before
// FindVariable can return its vertex, so flags are set after AddExpression. The last test takes
// the same path through constraint_engine and its Recompute.
bool NodeFixed(const SymScalar& variable) { return variable.As<RVVariable>()->IsFixed(); }
// Reads the number stored in the node, not the handle's cached one, which may differ, so a test
// sees what other scalars on the same node see. Pass a plain variable such as a_, not a sum: the
// result of As is dereferenced straight away.
double NodeValue(const SymScalar& variable) {
    return variable.As<RVVariable>()->StoredValue().GetValue();
}

// Vertices and edges sit in the same object list, so the type code alone selects what is counted.
int32_t CountOf(const VariableEngine& engine, int32_t typeCode) {
    int32_t n = 0;
    for (gobject* object : engine.Objects().live()) n += object->type_code() == typeCode ? 1 : 0;
    return n;
}

class VariableEngineTest : public ::testing::Test {
  protected:
    VariableEngine engine_;
    // gtest builds a new fixture for each test, so a value solved in one test does not carry over
    // into the next. Both numbers are nonzero, which keeps the rule for variables starting at 0
    // out of these tests.
    SymScalar a_{L"a", HBReal(2.0)};
    SymScalar b_{L"b", HBReal(7.0)};
};

TEST_F(VariableEngineTest, ExpressionsShareVariableVertices) {
    gexpression* first = nullptr;
    ASSERT_TRUE(engine_.AddExpression(SymScalar(2) * a_ + b_, &first));
    EXPECT_EQ(CountOf(engine_, 16), 1);
    EXPECT_EQ(CountOf(engine_, 80), 2);
    EXPECT_EQ(first->incident_edges()->count(), 2);
    gexpression* second = nullptr;
    ASSERT_TRUE(engine_.AddExpression(a_ + SymScalar(1), &second));
    EXPECT_EQ(CountOf(engine_, 16), 2);
    // Entering a + 1 adds a second expression but no second vertex for a_: it is found by its node
    // and merely gains another edge, so the count for 80 stays at 2.
    EXPECT_EQ(CountOf(engine_, 80), 2);
    EXPECT_EQ(engine_.FindVariable(a_)->incident_edges()->count(), 2);

    // Starting from a non-null pointer shows that the out parameter is reset even when 3 + 4,
    // which has no variables, is refused.
    gexpression* none = first;
    EXPECT_FALSE(engine_.AddExpression(SymScalar(3) + SymScalar(4), &none));
    EXPECT_EQ(none, nullptr);
}

TEST_F(VariableEngineTest, FreshVariableAtZeroStartsAtOne) {
    SymScalar zero(L"z", HBReal(0.0));
    SymScalar five(L"f", HBReal(5.0));
    ASSERT_TRUE(engine_.AddExpression(zero + five, nullptr));
    // The 1 is read through the caller's own handle, so the replacement of 0 reached the shared
    // node and not just the vertex's copy. The variable at 5 is left alone.
    EXPECT_DOUBLE_EQ(NodeValue(zero), 1.0);
    EXPECT_DOUBLE_EQ(NodeValue(five), 5.0);
    SymScalar found;
    ASSERT_TRUE(engine_.LookupScalar(L"f", found));
    EXPECT_TRUE(found.SameNode(five));
    EXPECT_FALSE(engine_.LookupScalar(L"q", found));
}

TEST_F(VariableEngineTest, LinearFlagFollowsTheDegree) {
    struct Case {
        const char* label;
        SymScalar expression;
        bool linear;
    };
    const Case cases[] = {
        {"3a - 1", SymScalar(3) * a_ - SymScalar(1), true},
        {"a^2", Pow(a_, SymScalar(2)), false},
        {"a b (linear in a alone)", a_ * b_, true},
        {"sin a", Sin(a_, false), false},
    };
    // Each case gets its own engine, so a's vertex has just the edge to that case's expression.
    // The flag belongs to the edge: in a b the edge from a is linear because b counts as a
    // constant there.
    for (const Case& c : cases) {
        VariableEngine engine;
        gexpression* e = nullptr;
        ASSERT_TRUE(engine.AddExpression(c.expression, &e)) << c.label;
        const gvariable* a = engine.FindVariable(a_);
        ASSERT_NE(a, nullptr) << c.label;
        for (gobject* d : a->incident_edges()->live()) {
            EXPECT_EQ(static_cast<variable_expression_dependency*>(d)->linear(), c.linear)
                << c.label;
        }
    }
}

// a_ already has its vertex when the second expression enters, so this takes the path in
// GetOrCreateVariable that copies a nonzero sign code onto the existing vertex's value.
TEST_F(VariableEngineTest, SignCodeReachesTheSharedVariable) {
    ASSERT_TRUE(engine_.AddExpression(a_ + SymScalar(1), nullptr));
    SymScalar positive = a_;
    positive.MutableNode().SetSignCode(RValue::kSignNonNegative);
    ASSERT_TRUE(engine_.AddExpression(SymScalar(2) * positive, nullptr));
    EXPECT_EQ(engine_.FindVariable(a_)->value().Node().StoredSignCode(), RValue::kSignNonNegative);
}

// Solving: each case enters one expression, gives its vertex a target and solves.
TEST_F(VariableEngineTest, VariablesAreSolvedFromExpressionValues) {
    struct Case {
        const char* label;
        double start;
        int kind;  // 0: 3a - 1, 1: 2a, 2: a^2
        double target;
        double expected;
    };
    // Worked through, 3a - 1 = 11 gives a = 12 / 3 = 4, and 2a = 8 gives 4. With a at 3, 2a is
    // already 6, so that case must not move it. For a^2 = -1 the variable keeps its start of 3,
    // and Solve is still expected to report kGraphSolved.
    const Case cases[] = {
        {"3a - 1 = 11", 2.0, 0, 11.0, 4.0},
        {"2a keeps 3", 3.0, 1, 6.0, 3.0},
        {"2a = 8", 3.0, 1, 8.0, 4.0},
        {"a^2 = 16 by bisection", 3.0, 2, 16.0, 4.0},
        {"a^2 = -1 has no root", 3.0, 2, -1.0, 3.0},
    };
    for (const Case& c : cases) {
        VariableEngine engine;
        SymScalar a(L"a", HBReal(c.start));
        // The expressions are rebuilt over the local a in each case, so a value solved in one case
        // does not become the start of the next.
        const SymScalar expressions[] = {SymScalar(3) * a - SymScalar(1), SymScalar(2) * a,
                                         Pow(a, SymScalar(2))};
        gexpression* e = nullptr;
        ASSERT_TRUE(engine.AddExpression(expressions[c.kind], &e)) << c.label;
        e->set_value(HBReal(c.target));
        EXPECT_EQ(engine.Solve(), kGraphSolved) << c.label;
        // The tolerance leaves room for bisection, which closes in on a root instead of computing
        // it exactly. Node and vertex are both checked, since the two numbers must agree after a
        // solve.
        EXPECT_NEAR(NodeValue(a), c.expected, 1e-3) << c.label;
        EXPECT_NEAR(engine.FindVariable(a)->numeric_value().GetValue(), c.expected, 1e-3)
            << c.label;
        EXPECT_EQ(engine.FallbackFixed().count(), 0) << c.label;
    }
}

TEST_F(VariableEngineTest, FixedVariableIsNeverSolved) {
    gexpression* e = nullptr;
    ASSERT_TRUE(engine_.AddExpression(SymScalar(3) * a_ - SymScalar(1), &e));
    // Fixing goes through the vertex and must show up in the node too. With a_ free, the target 11
    // would give 4; fixed, it has to stay at exactly 2.
    engine_.FindVariable(a_)->SetFixed(true);
    EXPECT_TRUE(NodeFixed(a_));
    e->set_value(HBReal(11.0));
    engine_.Solve();
    EXPECT_DOUBLE_EQ(NodeValue(a_), 2.0);
}

TEST_F(VariableEngineTest, SumOfTwoFreeVariablesSolvesOneWithoutFallback) {
    gexpression* e = nullptr;
    ASSERT_TRUE(engine_.AddExpression(a_ + b_, &e));
    e->set_value(HBReal(10.0));
    EXPECT_EQ(engine_.Solve(), kGraphSolved);
    EXPECT_EQ(engine_.FallbackFixed().count(), 0);
    const double a = NodeValue(a_);
    const double b = NodeValue(b_);
    EXPECT_NEAR(a + b, 10.0, 1e-9);
    // One equation in two unknowns: the solver may arrive at 3 + 7 or at 2 + 8, and either passes.
    // The exact comparison works because the variable that was not solved for keeps its starting
    // number.
    EXPECT_TRUE(a == 2.0 || b == 7.0) << a << " " << b;
}

// Notes the values it is handed and leaves the record as it is, so ApplyAssignments then writes
// back the same values and flags. It refers to the caller's vector, which has to outlive the
// solves that use the handler.
class RecordingAssignmentHandler final : public VariableAssignmentHandler {
  public:
    explicit RecordingAssignmentHandler(std::vector<double>& seen) : seen_(seen) {}
    void Assign(VariableAssignmentRecord& record) override {
        for (const SymScalar& v : record.variables) seen_.push_back(v.Value().GetValue());
    }

  private:
    std::vector<double>& seen_;
};

// Two expressions held fixed over the same two variables leave the planner stuck, so the
// fallback fixes one of the variables. The user's values and flags must survive it.
TEST_F(VariableEngineTest, FallbackKeepsUserValuesAndReleasesItsFixes) {
    // c stands apart from the conflict, in an expression of its own, and carries a lock set by the
    // user. It shows that the release after the solve undoes the fallback's fixes without touching
    // other locks.
    SymScalar c(L"c", HBReal(5.0));
    gexpression* sum = nullptr;
    gexpression* difference = nullptr;
    gexpression* locked = nullptr;
    ASSERT_TRUE(engine_.AddExpression(a_ + b_, &sum));
    ASSERT_TRUE(engine_.AddExpression(a_ - b_, &difference));
    ASSERT_TRUE(engine_.AddExpression(c + SymScalar(1), &locked));
    sum->set_pin(gpin::kFixed, true);
    difference->set_pin(gpin::kFixed, true);
    engine_.FindVariable(c)->SetFixed(true);
    std::vector<double> seen;
    engine_.SetAssignmentHandler(std::make_unique<RecordingAssignmentHandler>(seen));

    engine_.Solve();

    ASSERT_GE(engine_.FallbackFixed().count(), 1);
    // With a_ and b_ both free, the fallback keeps one and fixes the other, and the handler is
    // called once between the two solves, so one value is recorded.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_DOUBLE_EQ(NodeValue(a_), 2.0);
    EXPECT_DOUBLE_EQ(NodeValue(b_), 7.0);
    EXPECT_DOUBLE_EQ(NodeValue(c), 5.0);
    EXPECT_FALSE(engine_.FindVariable(a_)->is_fixed());
    EXPECT_FALSE(engine_.FindVariable(b_)->is_fixed());
    EXPECT_FALSE(NodeFixed(a_));
    EXPECT_FALSE(NodeFixed(b_));
    // The user's own lock stays.
    EXPECT_TRUE(engine_.FindVariable(c)->is_fixed());
    EXPECT_TRUE(NodeFixed(c));
}

// A pinned expression answers the open weight it would be taken with once released (the
// pin's 2 still counted), or -1 when it would have no step; an unpinned one answers -1.
// The pin stays either way.
TEST_F(VariableEngineTest, ReleasedWeightAsksForAStepWithoutThePin) {
    struct Case {
        const char* label;
        SymScalar expression;
        bool pinned;
        int32_t expected;
    };
    const Case cases[] = {
        {"3a - 1, pinned: a is solved from it", SymScalar(3) * a_ - SymScalar(1), true, 3},
        {"a + b, pinned: two free variables", a_ + b_, true, -1},
        {"3a - 1, not pinned", SymScalar(3) * a_ - SymScalar(1), false, -1},
    };
    for (const Case& c : cases) {
        VariableEngine engine;
        gexpression* e = nullptr;
        ASSERT_TRUE(engine.AddExpression(c.expression, &e)) << c.label;
        engine.SetPins(c.pinned);
        engine.ResetForPlanning(true);
        // The weight is read before and after released_weight, so the query must leave the count
        // as it found it. In the first case the expected 3 is the pin's 2 plus 1 for the rest of
        // the expression.
        const int32_t weight = e->constraint_count();
        EXPECT_EQ(e->released_weight(), c.expected) << c.label;
        EXPECT_EQ(e->has_pin(gpin::kPinned), c.pinned) << c.label;
        EXPECT_EQ(e->constraint_count(), weight) << c.label;
    }
}

TEST_F(VariableEngineTest, AssignmentsSetFixedVariablesAndReportFlagChanges) {
    gexpression* e = nullptr;
    ASSERT_TRUE(engine_.AddExpression(a_ + b_, &e));
    engine_.FindVariable(a_)->SetFixed(true);
    VariableAssignmentRecord record;
    engine_.GetVariableValues(record);
    ASSERT_EQ(record.Count(), 2);
    // This changes the cached numbers of the record's own handles; the nodes take the 9 when
    // ApplyAssignments runs.
    for (int32_t i = 0; i < record.Count(); ++i) {
        record.variables[static_cast<size_t>(i)].SetCachedValue(HBReal(9.0));
    }
    // The result is false although both values move to 9: it reports flags, not numbers, and the
    // record's flags still match the vertices.
    EXPECT_FALSE(engine_.ApplyAssignments(record));
    EXPECT_DOUBLE_EQ(NodeValue(a_), 9.0);
    EXPECT_DOUBLE_EQ(NodeValue(b_), 9.0);
    EXPECT_TRUE(engine_.FindVariable(a_)->is_fixed());
    // Now b_'s flag goes from 0 to 1 while a_'s stays at 1, and one difference is enough for true.
    record.fixed.assign(2, 1);
    EXPECT_TRUE(engine_.ApplyAssignments(record));
    EXPECT_TRUE(engine_.FindVariable(b_)->is_fixed());
}

TEST_F(VariableEngineTest, RegisteringAFunctionAgainReplacesItsBodyInPlace) {
    SymScalar t(L"t", HBReal(0.0));
    const SymFunction square(new SymFunctionBody(t * t, t));
    const SymFunction cube(new SymFunctionBody(t * t * t, t));
    engine_.RegisterFunctions({{square, HBName(L"f")}});
    SymFunction first;
    ASSERT_TRUE(engine_.Functions().Lookup(L"f", first));
    EXPECT_DOUBLE_EQ(first->EvaluateNumeric(HBReal(2.0)).GetValue(), 4.0);
    engine_.RegisterFunctions({{cube, HBName(L"f")}});
    EXPECT_EQ(engine_.FunctionCount(), 1);
    SymFunction second;
    ASSERT_TRUE(engine_.Functions().Lookup(L"f", second));
    // The handle taken before the second registration refers to the same function object, so it
    // follows the new body: evaluated at 2, the result goes from 2 * 2 = 4 to 2 * 2 * 2 = 8.
    EXPECT_TRUE(second.SameFunction(first));
    EXPECT_DOUBLE_EQ(second->EvaluateNumeric(HBReal(2.0)).GetValue(), 8.0);
    FunctionList all;
    engine_.GetFunctions(all);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all.front().second.GetText(), L"f");
}

TEST_F(VariableEngineTest, ClearEmptiesGraphAndMaps) {
    ASSERT_TRUE(engine_.AddExpression(a_ + b_, nullptr));
    // AddExpression does not fill the name map, so a_ is inserted by hand to give Clear something
    // to remove there.
    engine_.Variables().Insert(a_);
    engine_.Clear();
    EXPECT_EQ(engine_.Objects().count(), 0);
    EXPECT_EQ(engine_.Variables().Size(), 0);
    // Values live in the shared nodes and survive the rebuild.
    EXPECT_DOUBLE_EQ(NodeValue(a_), 2.0);
}

// Through the document engine: a value edge's expression enters the variable graph, the
// figure gives it a value, and the refresh after the change solves the variable.
TEST(DocumentVariables, ValueExpressionDrivesItsVariable) {
    constraint_engine engine;
    engine.SetupNamespaces();
    SymScalar a(L"a", HBReal(2.0));
    SymScalar value = SymScalar(3) * a - SymScalar(1);
    engine.ConsolidateVariablesAndFunctions(value);
    HBGObject expression;
    ASSERT_TRUE(engine.DependOnExpression(value, expression));
    ASSERT_TRUE(expression);
    EXPECT_EQ(expression->type_code(), 16);
    // The engine's map now holds a: the symbol generator never hands it out.
    SymScalar found;
    EXPECT_TRUE(engine.VariableMap()->Find(L"a", found));
    // The target is set first, then the values are marked as changed, and the unforced Recompute
    // solves: 3a - 1 = 11 gives 4. The result is read through the map's handle and the test's own,
    // which have to share one node.
    expression->set_value(HBReal(11.0));
    engine.SetValuesChanged();
    engine.Recompute(false);
    EXPECT_EQ(engine.VariableStatus(), kGraphSolved);
    EXPECT_DOUBLE_EQ(NodeValue(found), 4.0);
    EXPECT_DOUBLE_EQ(NodeValue(a), 4.0);
    // A forced recompute empties the variable graph before the values re-enter it.
    engine.Recompute(true);
    // The test entered its expression directly, without a value edge, so nothing puts it back
    // after the reset.
    EXPECT_EQ(engine.VariableGraph()->Objects().count(), 0);
}

}  // namespace test_variable_engine
}  // namespace qb
