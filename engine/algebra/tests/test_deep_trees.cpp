// Trees far deeper than the stack allows, built through the API: destruction never
// recurses, and every other operation either answers or fails with AlgebraException.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/expr/algebra_exception.h"
#include "engine/expr/streams/hb_stream_format.h"
#include "engine/expr/streams/hb_write_file.h"
#include "engine/expr/layout_options.h"
#include "engine/expr/rvalue_factory.h"
#include "engine/expr/sym_expression.h"
#include "engine/expr/sym_scalar.h"
#include "engine/expr/sym_scalar_comparison.h"
#include "engine/notation/layout/mui_object.h"

namespace qb {
namespace test_deep_trees {

// Builds chains of one node kind, 100000 or 300000 wraps deep, and runs the engine's operations on
// them. DeepKinds supplies the wrapping functions, Build applies one of them in a loop, and
// AnswersOrRefuses runs an operation and accepts either a result or an AlgebraException. Both
// tests read the live node count before building anything and again at the end, so nodes leaked by
// a finished or a refused operation fail them.
constexpr int kDeep = 100000;

// Asks the factory for the tag directly instead of using + or *. The deep part goes in as the
// second operand, after the shallow one.
SymScalar Nested(NodeTag tag, const SymScalar& inner, const SymScalar& other) {
    return SymScalar(RValueFactory::MakeWithOperands(tag, {other, inner}));
}

struct DeepKind {
    const char* name;
    std::function<SymScalar(const SymScalar&, const SymScalar&)> wrap;
};

std::vector<DeepKind> DeepKinds() {
    return {
        {"power", [](const SymScalar& s, const SymScalar&) { return Pow(s, SymScalar(2)); }},
        {"sum", [](const SymScalar& s, const SymScalar& x) { return Nested(NodeTag::Sum, s, x); }},
        {"product",
         [](const SymScalar& s, const SymScalar& x) { return Nested(NodeTag::Product, s, x); }},
        {"sine", [](const SymScalar& s, const SymScalar&) { return Sin(s, false); }},
        {"negation", [](const SymScalar& s, const SymScalar&) { return -s; }},
    };
}

// Works outward from x in a loop, so building needs no stack in proportion to the depth. For the
// sum kind, depth 2 asks for x + (x + x).
SymScalar Build(const DeepKind& kind, const SymScalar& x, int depth) {
    SymScalar s = x;
    for (int i = 0; i < depth; ++i) s = kind.wrap(s, x);
    return s;
}

// Runs the operation: it may answer or throw AlgebraException, nothing else.
template <class Op>
void AnswersOrRefuses(const char* what, Op&& op) {
    // Names the operation in failures reported while it runs; the result itself is not checked. An
    // exception of another type passes through the handler below and fails the test.
    SCOPED_TRACE(what);
    try {
        op();
    } catch (const AlgebraException&) {
    }
}

TEST(DeepTrees, DestructionOfDeepTreesDoesNotRecurse) {
    // Read before the first variable exists. Each x lives only for its iteration, so by the final
    // comparison the variables are gone as well as the trees.
    const int64_t before = RValue::LiveNodeCount();
    for (const DeepKind& kind : DeepKinds()) {
        SCOPED_TRACE(kind.name);
        const SymScalar x(L"x", HBReal(0.5));
        { SymScalar deep = Build(kind, x, 300000); }
    }
    EXPECT_EQ(RValue::LiveNodeCount(), before);
}

TEST(DeepTrees, EveryOperationAnswersOrFailsCleanly) {
    const int64_t before = RValue::LiveNodeCount();
    for (const DeepKind& kind : DeepKinds()) {
        SCOPED_TRACE(kind.name);
        const SymScalar x(L"x", HBReal(0.5));
        const SymScalar deep = Build(kind, x, kDeep);
        // A second tree built separately, so the comparison cannot finish at the root by finding
        // the same node on both sides.
        const SymScalar other = Build(kind, x, kDeep);
        // All operations of one kind run on the same tree, so one that refuses must leave it
        // usable for those that follow.
        AnswersOrRefuses("text", [&] { deep.ToText(); });
        AnswersOrRefuses("mathml", [&] { deep->ToMathMLContent(15); });
        AnswersOrRefuses("mathematica", [&] { deep->ToMathematica(0); });
        AnswersOrRefuses("java", [&] { deep->ToJava(); });
        AnswersOrRefuses("maple", [&] { deep->ToMaple(0); });
        AnswersOrRefuses("mupad", [&] { deep->ToMupad(0); });
        AnswersOrRefuses("derive", [&] { deep->ToDerive(0); });
        AnswersOrRefuses("maxima", [&] { deep->ToMaxima(0); });
        AnswersOrRefuses("nspire", [&] { deep->ToNSpire(0); });
        AnswersOrRefuses("layout", [&] { deep.BuildLayout(LayoutOptions{}); });
        AnswersOrRefuses("staged simplification", [&] { deep.SimplifyStage(0, 0, 0, 1); });
        AnswersOrRefuses("copy structure", [&] { deep->CopyStructure(); });
        AnswersOrRefuses("deep copy", [&] { deep->DeepCopy(); });
        AnswersOrRefuses("compare", [&] { AreCanonicallyEqual(deep, other); });
        AnswersOrRefuses("node count", [&] { deep.NodeCount(); });
        AnswersOrRefuses("contains", [&] { deep.Contains(SymScalar(L"y", HBReal(1.0))); });
        // Expand is called on a second handle because deep is const and is needed again below.
        AnswersOrRefuses("expand", [&] {
            SymScalar copy = deep;
            copy.Expand();
        });
        AnswersOrRefuses("simplify", [&] {
            SymScalar copy = deep;
            // The copy starts out on the same tree as deep, so its structure is copied before
            // Simplify works in place.
            copy.CopyStructure();
            copy.MutableNode().Simplify();
        });
        AnswersOrRefuses("derivative", [&] { deep.Differentiate(x); });
        AnswersOrRefuses("numeric value", [&] { deep->NumericValue(); });
        AnswersOrRefuses("refresh", [&] { deep->RefreshedValue(); });
        AnswersOrRefuses("reevaluate", [&] {
            SymScalar copy = deep;
            copy.Reevaluate();
        });
        AnswersOrRefuses("evaluate at", [&] { deep.EvaluateAt(x, HBReal(0.25)); });
        AnswersOrRefuses("substitute", [&] { deep->Substitute(x, SymScalar(3), false); });
        // The writer refuses what its reader would refuse (more than 4000 levels).
        EXPECT_THROW(SymExpressionToMemory(SymExpression(deep)), StreamFormatError);
    }
    // Also covers operations that threw halfway: the partial results they had built must have been
    // released.
    EXPECT_EQ(RValue::LiveNodeCount(), before);
}

}  // namespace test_deep_trees
}  // namespace qb
