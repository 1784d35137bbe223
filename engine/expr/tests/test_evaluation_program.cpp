// A compiled program gives the recursive refresh's value bit for bit (the kind and
// every bit of the double) over a table of expressions and points chosen for the
// edges: poles, division by zero, roots and logarithms of negative numbers,
// fractional and negative powers, infinite and indeterminate inputs, degree-mode
// trigonometry; kinds it does not compile stay leaves refreshed by their own refresh;
// variables without a value, values injected by stamp and intermediate variables
// whose definition is replaced behave as in the tree.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/expr/change_counter.h"
#include "engine/expr/evaluation_program.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/expr/tests/services_test_support.h"

namespace qb {
namespace test_evaluation_program {

using services_test::Int;
using services_test::IV;
using services_test::Nary;
using services_test::Q;
using services_test::Var;

// Same kind and the same bits of the double (NaN included).
void ExpectSameBits(const HBReal& program, const HBReal& tree, const std::string& where) {
    EXPECT_EQ(program.GetKind(), tree.GetKind()) << where;
    EXPECT_EQ(std::bit_cast<uint64_t>(program.GetValue()), std::bit_cast<uint64_t>(tree.GetValue()))
        << where << ": " << program.GetValue() << " against " << tree.GetValue();
}

// The tree's value with x at the value, by the recursive refresh.
HBReal TreeValue(const SymScalar& e, const SymScalar& x, const HBReal& at) {
    AdvanceChangeCounter();
    x.MutableNode().SetValue(at);
    return e->RefreshedValue();
}

// The program's value with x at the value.
HBReal ProgramValue(EvaluationProgram& program, const SymScalar& x, const HBReal& at) {
    AdvanceChangeCounter();
    x.MutableNode().SetValue(at);
    return program.Run();
}

std::string Where(const char* name, const HBReal& at) {
    return std::string(name) + " at " + std::to_string(at.GetValue()) + " (kind " +
           std::to_string(static_cast<int>(at.GetKind())) + ")";
}

struct Case {
    const char* name;
    std::function<SymScalar(const SymScalar& x, const SymScalar& y)> build;
};

SymScalar Real(double v) { return SymScalar(HBReal(v)); }

// A piecewise value: x^2 where x - 1 > 0, otherwise -x.
SymScalar PiecewiseOf(const SymScalar& x) {
    return Nary(NodeTag::Piecewise, {Nary(NodeTag::List, {Pow(x, Int(2)), x - Int(1)}), -x});
}

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"sum and product",
         [](auto& x, auto& y) { return Int(3) * x + y * x - Real(0.1) * x * y; }},
        {"difference", [](auto& x, auto& y) { return Int(1) - x - y; }},
        {"quotient with a pole at 2", [](auto& x, auto&) { return (x + Int(1)) / (x - Int(2)); }},
        {"division by zero", [](auto& x, auto&) { return x / (x - x); }},
        {"square and cube", [](auto& x, auto& y) { return Pow(x, Int(2)) + Pow(x - y, Int(3)); }},
        {"negative powers", [](auto& x, auto&) { return Pow(x, Int(-2)) + Pow(x, Real(-0.5)); }},
        {"fractional powers", [](auto& x, auto&) { return Pow(x, Q(1, 3)) + Pow(-x, Q(3, 2)); }},
        {"zero to a power", [](auto& x, auto&) { return Pow(Int(0), x) + Pow(x, Int(0)); }},
        {"square root", [](auto& x, auto&) { return Sqrt(x) + Sqrt(Int(1) - x * x); }},
        {"radian trigonometry",
         [](auto& x, auto& y) { return Sin(x, false) * Cos(y * x, false) + Tan(x, false); }},
        {"degree trigonometry",
         [](auto& x, auto&) { return Sin(x, true) + Cos(x, true) * Tan(x, true); }},
        {"inverse trigonometry",
         [](auto& x, auto&) { return ASin(x / Int(3)) + ACos(x) + ATan(x); }},
        {"hyperbolic",
         [](auto& x, auto&) {
             return Sinh(x) - Cosh(x) * Tanh(x) + ASinh(x) + ACosh(x) + ATanh(x / Int(4));
         }},
        {"abs and signum", [](auto& x, auto& y) { return Abs(x - y) * Signum(x) + Signum(x - x); }},
        {"exp and log", [](auto& x, auto&) { return Exp(x) + Log(x) - Log(Abs(x)) * Exp(-x); }},
        {"two-argument arctangent", [](auto& x, auto& y) { return ATan2(x, y) + ATan2(y, x); }},
        {"pi and reals", [](auto& x, auto&) { return SymScalar(new RVPi()) * x + Real(0.37); }},
        {"piecewise", [](auto& x, auto& y) { return PiecewiseOf(x) + y; }},
        {"infinite constant",
         [](auto& x, auto&) { return x * SymScalar(new RVInfiniteNumber(1)) + Int(1); }},
        {"indeterminate constant",
         [](auto& x, auto&) { return x + SymScalar(new RVIndeterminate()); }},
        {"intermediate variable",
         [](auto& x, auto& y) {
             const SymScalar t = IV(L"t", Pow(x, Int(2)) - y);
             return t * t + Sqrt(t);
         }},
        {"shared subtree",
         [](auto& x, auto& y) {
             const SymScalar s = Sin(x * Int(3) + y, false);
             return s * s / (Int(1) + Pow(x / Int(4), Int(2))) + s;
         }},
        {"only a variable", [](auto& x, auto&) { return x; }},
        {"only a number", [](auto&, auto&) { return Q(2, 7); }},
    };
    return cases;
}

const std::vector<HBReal>& Points() {
    static const std::vector<HBReal> points = {
        HBReal(-3.0),
        HBReal(-1.0),
        HBReal(-0.0),
        HBReal(0.0),
        HBReal(1e-13),
        HBReal(0.5),
        HBReal(1.0),
        HBReal(2.0),
        HBReal(1.5707963267948966),
        HBReal(90.0),
        HBReal(12.0),
        HBReal(1e300),
        HBReal(std::numeric_limits<double>::quiet_NaN()),
        HBReal(HBReal::Kind::PlusInfinity),
        HBReal(HBReal::Kind::MinusInfinity),
        HBReal(HBReal::Kind::Indeterminate),
    };
    return points;
}

// A sweep of ordinary points, where a different order or grouping of the same
// operations shows in the last bits.
std::vector<HBReal> SweepPoints() {
    std::vector<HBReal> points;
    for (int k = 0; k < 400; ++k) points.emplace_back(-7.3 + 0.0731 * k);
    return points;
}

TEST(EvaluationProgramRun, SameBitsAsTheRecursiveRefreshOverATable) {
    for (const Case& c : Cases()) {
        const SymScalar x = Var(L"x", 0.0);
        const SymScalar y = Var(L"y", 0.75);
        const SymScalar e = c.build(x, y);
        EvaluationProgram program(e);
        std::vector<HBReal> points = Points();
        const std::vector<HBReal> sweep = SweepPoints();
        points.insert(points.end(), sweep.begin(), sweep.end());
        for (const HBReal& at : points) {
            const HBReal tree = TreeValue(e, x, at);
            ExpectSameBits(ProgramValue(program, x, at), tree, Where(c.name, at));
        }
    }
}

TEST(EvaluationProgramRun, CompilesSharedNodesOnceAndLeavesUnknownKindsToTheirRefresh) {
    const SymScalar x = Var(L"x", 0.0);
    const SymScalar s = Sin(x * Int(3), false);
    EvaluationProgram shared(s * s + s);
    // x, 3, x*3, sin, the product, the sum: the shared sine once.
    EXPECT_EQ(shared.RegisterCount(), 6u);
    EXPECT_EQ(shared.LeafCount(), 1u) << "the variable alone";

    // The piecewise node is a leaf; the variable under it is refreshed by it, and
    // the variable beside it is bound once.
    const SymScalar e = PiecewiseOf(x) * x + Int(2);
    EvaluationProgram program(e);
    EXPECT_EQ(program.LeafCount(), 2u);
    for (const double at : {-2.0, 0.5, 3.0}) {
        const HBReal tree = TreeValue(e, x, HBReal(at));
        ExpectSameBits(ProgramValue(program, x, HBReal(at)), tree, Where("piecewise", HBReal(at)));
    }
    EXPECT_EQ(ProgramValue(program, x, HBReal(3.0)).GetValue(), 29.0);
    EXPECT_EQ(ProgramValue(program, x, HBReal(-2.0)).GetValue(), -2.0);
}

TEST(EvaluationProgramRun, VariablesWithoutAValueOrWithAnInjectedValueAsInTheTree) {
    const SymScalar x = Var(L"x", 0.0);
    const SymScalar y = Var(L"y", 5.0);
    const SymScalar e = x * Int(10) + y;
    EvaluationProgram program(e);
    auto* node = x.AsMutable<RVVariable>();

    // A value injected by stamp with the variable's own value switched off, as
    // SymScalar::EvaluateAt does it.
    node->SetValue(HBReal(1.0));
    const int32_t counter = AdvanceChangeCounter();
    node->SetCachedValue(HBReal(4.0));
    node->SetEvaluationStamp(counter);
    node->SetHasValue(false);
    EXPECT_EQ(program.Run().GetValue(), 45.0);

    // Without a value the variable keeps the value it last had, as in the tree.
    AdvanceChangeCounter();
    EXPECT_EQ(program.Run().GetValue(), 45.0);
    AdvanceChangeCounter();
    EXPECT_EQ(e->RefreshedValue().GetValue(), 45.0);

    node->SetHasValue(true);
    AdvanceChangeCounter();
    EXPECT_EQ(program.Run().GetValue(), 15.0);
    EXPECT_EQ(e.EvaluateAt(x, HBReal(2.0)).GetValue(), 25.0);
}

TEST(EvaluationProgramRun, ADefinitionReplacedInPlaceIsCompiledAgain) {
    const SymScalar x = Var(L"x", 3.0);
    const SymScalar t = IV(L"t", x + Int(1));
    const SymScalar e = t * Int(2);
    EvaluationProgram program(e);
    AdvanceChangeCounter();
    EXPECT_EQ(program.Run().GetValue(), 8.0);

    t.AsMutable<RVIntermediateVariable>()->SetDefinition(x * x);
    AdvanceChangeCounter();
    EXPECT_EQ(program.Run().GetValue(), 18.0);
    AdvanceChangeCounter();
    EXPECT_EQ(e->RefreshedValue().GetValue(), 18.0);
}

TEST(EvaluationProgramRun, ALargeTreeCompilesEveryDistinctNodeOnce) {
    const SymScalar x = Var(L"x", 0.0);
    SymScalar e(0);
    for (int k = 1; k <= 1500; ++k)
        e = e + Real(1.0 / (k + 1)) * Sin(x * Real(0.01 * k + 0.005), false);
    EvaluationProgram program(e);
    // Per term a coefficient, a factor, their product with x, the sine and the
    // term's product; x and the sum once.
    EXPECT_EQ(program.RegisterCount(), 1500u * 5 + 2);
    for (const double at : {-2.5, 0.0, 0.7, 31.0}) {
        const HBReal tree = TreeValue(e, x, HBReal(at));
        ExpectSameBits(ProgramValue(program, x, HBReal(at)), tree, Where("large", HBReal(at)));
    }
}

TEST(EvaluationProgramRun, ATreeContainingItselfIsLeftToItsOwnRefresh) {
    const SymScalar x = Var(L"x", 3.0);
    const SymScalar t = IV(L"t", x + Int(1));
    auto* node = t.AsMutable<RVIntermediateVariable>();
    node->SetDefinition(t * Int(2) + x);
    const EvaluationProgram program(t + x);
    EXPECT_EQ(program.LeafCount(), 1u);
    EXPECT_EQ(program.InstructionCount(), 1u);
    // The definition given back, so that the nodes can be freed.
    node->SetDefinition(x);
}

// Every handle inside the tree, each once per appearance, the definition handles of
// variables included (the revaluation enters them).
void CollectHandles(const SymScalar& s, std::vector<SymScalar*>& out) {
    for (int32_t i = 0; const SymScalar* op = s->OperandAt(i); ++i) {
        out.push_back(const_cast<SymScalar*>(op));
        CollectHandles(*op, out);
    }
    if (const auto* variable = s.As<RVVariable>(); variable != nullptr) {
        if (!variable->Definition().IsEmpty()) {
            out.push_back(const_cast<SymScalar*>(&variable->Definition()));
            CollectHandles(variable->Definition(), out);
        }
    }
    if (auto* iv = s.AsMutable<RVIntermediateVariable>(); iv != nullptr) {
        out.push_back(iv->DefinitionPtr());
        CollectHandles(*iv->DefinitionPtr(), out);
        if (SymScalar* symbol = iv->SymbolPtr(); symbol != nullptr) {
            out.push_back(symbol);
            CollectHandles(*symbol, out);
        }
    }
}

std::vector<HBReal> HandleValues(const std::vector<SymScalar*>& handles) {
    std::vector<HBReal> values;
    for (const SymScalar* h : handles) values.push_back(h->Value());
    return values;
}

void ScrambleHandles(const std::vector<SymScalar*>& handles) {
    for (SymScalar* h : handles) h->SetCachedValue(HBReal(12345.0));
}

// Trees the handle form mirrors: numbers, the compiled kinds, plain and intermediate
// variables.
bool MirroredCase(const std::string& name) {
    return name != "piecewise" && name != "infinite constant" && name != "indeterminate constant";
}

TEST(EvaluationProgramHandles, SameValueAndHandlesAsTheRevaluation) {
    const std::vector<double> points = {-3.0, -0.0, 0.0, 0.5, 2.0, 90.0, 1e300, -7.3, 4.21};
    for (const Case& c : Cases()) {
        const SymScalar x = Var(L"x", 0.0);
        const SymScalar y = Var(L"y", 0.75);
        const SymScalar e = c.build(x, y);
        std::vector<SymScalar*> handles;
        CollectHandles(e, handles);
        EvaluationProgram program(e, EvaluationProgram::Semantics::HandleValues);
        for (const double at : points) {
            const std::string where = Where(c.name, HBReal(at));
            x.MutableNode().SetValue(HBReal(at));
            SymScalar copy = e;
            copy.Reevaluate();
            const std::vector<HBReal> walked = HandleValues(handles);
            ScrambleHandles(handles);
            HBReal value;
            const bool mirrored = program.RunIntoHandles(value);
            EXPECT_EQ(mirrored, MirroredCase(c.name)) << where;
            if (!mirrored) {
                for (const SymScalar* h : handles) EXPECT_EQ(h->Value().GetValue(), 12345.0);
                continue;
            }
            ExpectSameBits(value, copy.Value(), where);
            const std::vector<HBReal> compiled = HandleValues(handles);
            for (size_t i = 0; i < handles.size(); ++i) {
                ExpectSameBits(compiled[i], walked[i], where + ", handle " + std::to_string(i));
            }
        }
    }
}

TEST(EvaluationProgramHandles, ATreeRewrittenInPlaceOrAVariableDefinedSince) {
    const SymScalar x = Var(L"x", 2.0);
    const SymScalar y = Var(L"y", 5.0);
    const SymScalar e = Nary(NodeTag::Sum, {x * Int(3), Sqrt(x)});
    EvaluationProgram program(e, EvaluationProgram::Semantics::HandleValues);
    HBReal value;
    ASSERT_TRUE(program.RunIntoHandles(value));
    EXPECT_EQ(value.GetValue(), 6.0 + std::sqrt(2.0));

    // Variables consolidated onto other nodes inside the shared tree: compiled again.
    auto& sum = static_cast<NaryRValue&>(e.MutableNode());
    sum.MutableOperands()[1] = Sqrt(y);
    ASSERT_TRUE(program.RunIntoHandles(value));
    EXPECT_EQ(value.GetValue(), 6.0 + std::sqrt(5.0));

    // A variable read through a definition is left to the revaluation.
    x.AsMutable<RVVariable>()->AssignValue(Int(7));
    EXPECT_FALSE(program.RunIntoHandles(value));
}

TEST(EvaluationProgramRun, AnEmptyProgramGivesZero) {
    EvaluationProgram empty;
    EXPECT_EQ(empty.Run(), HBReal(0.0));
    EvaluationProgram ofEmpty{SymScalar(nullptr)};
    EXPECT_EQ(ofEmpty.Run(), HBReal(0.0));
}

}  // namespace test_evaluation_program
}  // namespace qb
