// The elementary function nodes as nodes: numeric values over the extended reals, the
// degrees flag of sine, cosine and tangent, rebuilding and copies, the node factory and
// the SymScalar builders, names and texts for every target system, sign facts and the
// canonical order between the two units.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/expr/algebra_exception.h"
#include "engine/expr/nodes/atan2_rvalue.h"
#include "engine/expr/nodes/function_rvalue.h"
#include "engine/expr/nodes/inverse_trig_rvalue.h"
#include "engine/expr/nodes/rv_real.h"
#include "engine/expr/rvalue_factory.h"
#include "engine/expr/sym_scalar_comparison.h"
#include "engine/expr/nodes/trig_rvalue.h"

namespace qb {
namespace test_function_rvalue {

using Kind = HBReal::Kind;

constexpr double kPi = std::numbers::pi;

// The three non-finite values carry only a kind, so table rows that expect them are decided by
// comparing kinds and no number is read.
const HBReal kPlusInf(Kind::PlusInfinity);
const HBReal kMinusInf(Kind::MinusInfinity);
const HBReal kIndet(Kind::Indeterminate);

// Makes a named variable that already holds a value. Tests that later ask SameNode keep and reuse
// the one handle, since they check node identity rather than an equal name.
SymScalar Var(const wchar_t* name, double value) {
    return SymScalar(std::wstring(name), HBReal(value));
}

// A node of the one-operand kind over a real-number leaf.
SymScalar UnaryOver(NodeTag tag, const HBReal& a) {
    // Going through the factory with a tag reaches every one-operand kind in the same way,
    // including the square-root node, which the Sqrt builder does not produce because it makes a
    // power.
    return SymScalar(RValueFactory::MakeWithOperands(tag, {SymScalar(a)}));
}

// Gives the value recomputed from the current operands, as opposed to Value(), which reads what
// the handle has cached. Comparing the two shows whether a builder cached the right number.
HBReal Fresh(const SymScalar& s) {
    // The counter has to move before the value is asked for. Otherwise a value computed earlier
    // could still count as current and the recomputation would not be exercised.
    AdvanceChangeCounter();
    return s->RefreshedValue();
}

// Compares kind first and number second. The ASSERT leaves only this helper when the kinds differ,
// so the calling test goes on with its next row, and the text in what is needed to tell which row
// failed.
void ExpectSameReal(const HBReal& expected, const HBReal& actual, const std::string& what) {
    ASSERT_EQ(expected.GetKind(), actual.GetKind()) << what;
    // NaN is unequal to everything, itself included, so the tolerance check below could never pass
    // for it. A finite kind holding NaN therefore gets its own branch.
    if (expected.IsFinite() && std::isnan(expected.GetValue())) {
        EXPECT_TRUE(std::isnan(actual.GetValue())) << what;
    } else if (expected.IsFinite()) {
        // The tolerance is absolute near zero and relative for large values: an expected 0 allows
        // 1e-14, an expected 3.5 allows 4.5e-14.
        EXPECT_NEAR(expected.GetValue(), actual.GetValue(),
                    1e-14 * (1 + std::fabs(expected.GetValue())))
            << what;
    }
}

// One row of the value table: the function's tag, the number put into its leaf, and the extended
// real that must come out.
struct ValueCase {
    NodeTag tag;
    HBReal argument;
    HBReal expected;
};

TEST(FunctionRValueValue, EveryKindOverFiniteAndExtendedArguments) {
    // Some rows pin rules that plain library calls would not give. The tangent at kPi / 2 must be
    // plus infinity, although std::tan returns a large finite number there. Signum never gives 0:
    // zero and even the indeterminate value map to 1. Leaving a domain gives indeterminate for
    // log, arcsin, arccos and square root, but a finite NaN for arccosh.
    const std::vector<ValueCase> cases = {
        {NodeTag::Log, HBReal(2.5), HBReal(std::log(2.5))},
        {NodeTag::Log, HBReal(0.0), kMinusInf},
        {NodeTag::Log, HBReal(-1.0), kIndet},
        {NodeTag::Log, kPlusInf, kPlusInf},
        {NodeTag::Exp, HBReal(-1.5), HBReal(std::exp(-1.5))},
        {NodeTag::Exp, kMinusInf, HBReal(0.0)},
        {NodeTag::Exp, kPlusInf, kPlusInf},
        {NodeTag::Sin, HBReal(0.7), HBReal(std::sin(0.7))},
        {NodeTag::Sin, kPlusInf, kIndet},
        {NodeTag::Cos, HBReal(0.7), HBReal(std::cos(0.7))},
        {NodeTag::Cos, kMinusInf, kIndet},
        {NodeTag::Tan, HBReal(0.7), HBReal(std::tan(0.7))},
        {NodeTag::Tan, HBReal(kPi / 2), kPlusInf},
        {NodeTag::Sinh, HBReal(1.2), HBReal(std::sinh(1.2))},
        {NodeTag::Cosh, HBReal(-1.2), HBReal(std::cosh(-1.2))},
        {NodeTag::Tanh, HBReal(0.4), HBReal(std::tanh(0.4))},
        {NodeTag::Tanh, kPlusInf, HBReal(1.0)},
        {NodeTag::Tanh, kMinusInf, HBReal(-1.0)},
        {NodeTag::ASin, HBReal(0.3), HBReal(std::asin(0.3))},
        {NodeTag::ASin, HBReal(1.5), kIndet},
        {NodeTag::ACos, HBReal(-0.3), HBReal(std::acos(-0.3))},
        {NodeTag::ACos, HBReal(-2.0), kIndet},
        {NodeTag::ATan, HBReal(3.0), HBReal(std::atan(3.0))},
        {NodeTag::ATan, kPlusInf, HBReal(kPi / 2)},
        {NodeTag::ATan, kMinusInf, HBReal(-kPi / 2)},
        {NodeTag::ASinh, HBReal(-2.0), HBReal(std::asinh(-2.0))},
        {NodeTag::ACosh, HBReal(2.0), HBReal(std::acosh(2.0))},
        // Below the domain: a finite value that is not a number (the extended reals do
        // not normalise library results).
        {NodeTag::ACosh, HBReal(0.5), HBReal(std::nan(""))},
        {NodeTag::ATanh, HBReal(0.5), HBReal(std::atanh(0.5))},
        {NodeTag::Fabs, HBReal(-3.5), HBReal(3.5)},
        {NodeTag::Fabs, kMinusInf, kPlusInf},
        {NodeTag::Signum, HBReal(-0.1), HBReal(-1.0)},
        {NodeTag::Signum, HBReal(0.0), HBReal(1.0)},
        {NodeTag::Signum, kMinusInf, HBReal(-1.0)},
        {NodeTag::Signum, kPlusInf, HBReal(1.0)},
        {NodeTag::Signum, kIndet, HBReal(1.0)},
        {NodeTag::Sqrt, HBReal(2.25), HBReal(1.5)},
        {NodeTag::Sqrt, HBReal(-4.0), kIndet},
        {NodeTag::Sqrt, kPlusInf, kPlusInf},
    };
    for (const ValueCase& c : cases) {
        const SymScalar node = UnaryOver(c.tag, c.argument);
        // The kind is printed beside the number because the number alone does not identify an
        // infinite or indeterminate argument.
        const std::string what = std::string(NodeClassName(c.tag)) + " of " +
                                 std::to_string(c.argument.GetValue()) + " kind " +
                                 std::to_string(static_cast<int>(c.argument.GetKind()));
        // The same expectation is checked along three routes: the value cached in the handle, the
        // node's own computation, and the value after a refresh. A kind that is right in only one
        // of them still fails.
        ExpectSameReal(c.expected, node.Value(), what + " (cached)");
        ExpectSameReal(c.expected, node->NumericValue(), what + " (node)");
        ExpectSameReal(c.expected, Fresh(node), what + " (refreshed)");
    }
}

TEST(FunctionRValueValue, TwoArgumentArcTangentTakesYFirst) {
    struct Case {
        double y, x;
    };
    // The pairs cover different quadrants and both axes. The pair 1, -1 exposes swapped operands:
    // y first gives 3*pi/4, x first would give -pi/4. The pairs 1, 1 and -1, -1 cannot show a
    // swap, and they separate the quadrants that a plain quotient would merge.
    for (const Case c : {Case{1, 1}, Case{1, -1}, Case{-1, -1}, Case{-2, 0}, Case{0, -3}}) {
        const SymScalar node = ATan2(SymScalar(HBReal(c.y)), SymScalar(HBReal(c.x)));
        EXPECT_DOUBLE_EQ(std::atan2(c.y, c.x), node.Value().GetValue());
        EXPECT_DOUBLE_EQ(std::atan2(c.y, c.x), Fresh(node).GetValue());
    }
}

TEST(FunctionRValueValue, ValuesFollowTheArgumentAfterARefresh) {
    const SymScalar x = Var(L"x", 0.25);
    const SymScalar f = Exp(Sin(x, false));
    EXPECT_NEAR(std::exp(std::sin(0.25)), Fresh(f).GetValue(), 1e-15);
    // x is const, so the new value is set through a copy of the handle. The copy refers to the
    // same node, which is why f, built earlier over x, sees -1.0 after the next refresh.
    SymScalar handle = x;
    handle.SetValue(HBReal(-1.0));
    EXPECT_NEAR(std::exp(std::sin(-1.0)), Fresh(f).GetValue(), 1e-15);
}

// --- Degrees flag -----------------------------------------------------------------------

TEST(FunctionRValueDegrees, DegreeModeConvertsTheArgument) {
    struct Case {
        NodeTag tag;
        double degrees;
        double expected;
    };
    // Angles with simple exact results, so the expected numbers do not depend on a conversion done
    // in the test: 30 degrees is pi/6 with sine 0.5, and 180 degrees is pi with cosine -1.
    for (const Case c : {Case{NodeTag::Sin, 30, 0.5}, Case{NodeTag::Sin, 90, 1.0},
                         Case{NodeTag::Cos, 60, 0.5}, Case{NodeTag::Cos, 180, -1.0},
                         Case{NodeTag::Tan, 45, 1.0}, Case{NodeTag::Tan, -45, -1.0}}) {
        const SymScalar arg(HBReal(c.degrees));
        const SymScalar node(RValueFactory::MakeTrig(c.tag, arg, true));
        EXPECT_NEAR(c.expected, node.Value().GetValue(), 1e-15) << NodeClassName(c.tag);
        EXPECT_NEAR(c.expected, Fresh(node).GetValue(), 1e-15) << NodeClassName(c.tag);
        // The same number in radians is another angle.
        const SymScalar radians(RValueFactory::MakeTrig(c.tag, arg, false));
        // Guards against a flag that is ignored. The closest case is sine of 90, about 0.894 in
        // radians against 1 in degrees, still far more than 1e-3 apart.
        EXPECT_GT(std::fabs(radians.Value().GetValue() - c.expected), 1e-3);
    }
}

TEST(FunctionRValueDegrees, BuildersCacheTheConvertedValue) {
    const SymScalar x = Var(L"x", 90);
    const SymScalar s = Sin(x, true);
    // Read without a refresh, so the builder itself must have applied the unit when it filled the
    // cache. Sine of 90 radians would be about 0.894.
    EXPECT_NEAR(1.0, s.Value().GetValue(), 1e-15);
    ASSERT_TRUE(s.IsTag(NodeTag::Sin));
    EXPECT_TRUE(s.As<SinRValue>()->Degrees());
    EXPECT_FALSE(Sin(x, false).As<SinRValue>()->Degrees());
    EXPECT_TRUE(Cos(x, true).As<CosRValue>()->Degrees());
    EXPECT_TRUE(Tan(x, true).As<TanRValue>()->Degrees());
}

// The unit is state of the node and not one of its operands, so each operation that makes a new
// node from an old one has to carry it over explicitly. Rebuild, CopyStructure and
// SimplifyOperands are checked for all three functions.
TEST(FunctionRValueDegrees, RebuildAndCopiesKeepTheUnit) {
    const SymScalar x = Var(L"x", 30);
    const SymScalar y = Var(L"y", 60);
    for (NodeTag tag : {NodeTag::Sin, NodeTag::Cos, NodeTag::Tan}) {
        const SymScalar node(RValueFactory::MakeTrig(tag, x, true));
        // The static cast is valid only because the loop is limited to sine, cosine and tangent,
        // which share this base class. Adding another tag to the list would make it undefined
        // behaviour.
        const auto* trig = static_cast<const TrigRValue*>(node.NodePtr());
        const SymScalar rebuilt = trig->Rebuild(y);
        ASSERT_TRUE(rebuilt.IsTag(tag));
        EXPECT_TRUE(static_cast<const TrigRValue*>(rebuilt.NodePtr())->Degrees());
        EXPECT_TRUE(rebuilt->OperandAt(0)->SameNode(y));
        SymScalar copy = node;
        // Plain assignment leaves both handles on one node. CopyStructure gives this handle a node
        // of its own, which the SameNode check confirms before the flag is read from the copy.
        copy.CopyStructure();
        EXPECT_FALSE(copy.SameNode(node));
        EXPECT_TRUE(static_cast<const TrigRValue*>(copy.NodePtr())->Degrees());
        const SymScalar simplifiedOperands = node->SimplifyOperands();
        EXPECT_TRUE(static_cast<const TrigRValue*>(simplifiedOperands.NodePtr())->Degrees());
    }
}

TEST(FunctionRValueDegrees, FactoryMakesRadianNodes) {
    for (NodeTag tag : {NodeTag::Sin, NodeTag::Cos, NodeTag::Tan}) {
        // Create hands back a raw pointer, and the unique_ptr takes ownership so that the node is
        // freed at the end of each round.
        std::unique_ptr<RValue> node(RValueFactory::Create(ToInt(tag)));
        ASSERT_NE(nullptr, node);
        EXPECT_EQ(tag, node->TypeTag());
        EXPECT_FALSE(static_cast<const TrigRValue*>(node.get())->Degrees());
    }
    // MakeTrig accepts only the functions that have a unit; another function's tag is refused with
    // an exception and does not yield a node without the flag.
    EXPECT_THROW(RValueFactory::MakeTrig(NodeTag::Log, SymScalar(1), false), AlgebraException);
}

TEST(FunctionRValueDegrees, UnitsAreDifferentExpressions) {
    const SymScalar x = Var(L"x", 1);
    const SymScalar radians = Sin(x, false);
    const SymScalar degrees = Sin(x, true);
    // Each side is built separately, so equality here comes from comparing structure and unit, not
    // from sharing one node.
    EXPECT_TRUE(AreCanonicallyEqual(radians, Sin(x, false)));
    EXPECT_TRUE(AreCanonicallyEqual(degrees, Sin(x, true)));
    EXPECT_FALSE(AreCanonicallyEqual(radians, degrees));
    // Radians sort before degrees. Both directions are checked because a canonical order needs
    // opposite answers when the sides are exchanged.
    EXPECT_EQ(kCompareBefore, radians->CompareKind(degrees.Node()));
    EXPECT_EQ(kCompareAfter, degrees->CompareKind(radians.Node()));
    // Different functions still order by tag.
    EXPECT_EQ(kCompareBefore, degrees->CompareKind(Cos(x, false).Node()));
}

// --- Factory and builders ------------------------------------------------------------------

TEST(FunctionRValueFactory, EveryFunctionTagIsMade) {
    // The loop relies on the function tags being consecutive integers from Log to ATan2. A tag
    // inserted in this range must be known to the factory and take one operand, or the checks
    // below fail.
    for (int32_t tag = ToInt(NodeTag::Log); tag <= ToInt(NodeTag::ATan2); ++tag) {
        std::unique_ptr<RValue> node(RValueFactory::Create(tag));
        ASSERT_NE(nullptr, node) << tag;
        EXPECT_EQ(tag, ToInt(node->TypeTag()));
        EXPECT_EQ(tag == ToInt(NodeTag::ATan2) ? 2 : 1, node->OperandCount());
    }
}

TEST(FunctionRValueFactory, BuildersMakeTheirKinds) {
    const SymScalar x = Var(L"x", 0.5);
    const struct {
        SymScalar node;
        NodeTag tag;
    } cases[] = {
        {Log(x), NodeTag::Log},       {Exp(x), NodeTag::Exp},        {Sinh(x), NodeTag::Sinh},
        {Cosh(x), NodeTag::Cosh},     {Tanh(x), NodeTag::Tanh},      {ASin(x), NodeTag::ASin},
        {ACos(x), NodeTag::ACos},     {ATan(x), NodeTag::ATan},      {ASinh(x), NodeTag::ASinh},
        {ACosh(x), NodeTag::ACosh},   {ATanh(x), NodeTag::ATanh},    {Abs(x), NodeTag::Fabs},
        {Signum(x), NodeTag::Signum}, {ATan2(x, x), NodeTag::ATan2},
    };
    // ATan2 is given x twice, so the check of operand 0 holds for it as for the one-operand kinds.
    for (const auto& c : cases) {
        EXPECT_TRUE(c.node.IsTag(c.tag)) << NodeClassName(c.tag);
        EXPECT_TRUE(c.node->OperandAt(0)->SameNode(x));
        // With x at 0.5 the arccosh is below its domain and both values are NaN, which passes
        // through the NaN branch of ExpectSameReal.
        ExpectSameReal(Fresh(c.node), c.node.Value(), NodeClassName(c.tag));
    }
    // The Sqrt builder makes a power, not a square-root node.
    EXPECT_TRUE(Sqrt(x).IsTag(NodeTag::Power));
}

TEST(FunctionRValueFactory, RebuildMakesTheSameKindOverTheNewArgument) {
    const SymScalar x = Var(L"x", 0.5);
    const SymScalar y = Var(L"y", 0.25);
    // Stops at Sqrt because ATan2 takes two operands and needs a different Rebuild; it is handled
    // after the loop.
    for (int32_t tag = ToInt(NodeTag::Log); tag <= ToInt(NodeTag::Sqrt); ++tag) {
        const SymScalar node(RValueFactory::MakeWithOperands(static_cast<NodeTag>(tag), {x}));
        const SymScalar rebuilt = AsUnary(node.MutableNode())->Rebuild(y);
        EXPECT_EQ(tag, ToInt(rebuilt.Tag()));
        EXPECT_TRUE(rebuilt->OperandAt(0)->SameNode(y));
        // The original node still has x = 0.5 as its operand but is asked to evaluate 0.25. The
        // function must use the number it is given, and the rebuilt node must already hold the
        // same result in its cache.
        ExpectSameReal(AsUnary(node.MutableNode())->EvaluateFunction(HBReal(0.25)), rebuilt.Value(),
                       NodeClassName(static_cast<NodeTag>(tag)));
    }
    const SymScalar atan2 = ATan2(x, y);
    // Rebuild also takes the y operand first. The result must be atan2(0.25, 0.5), about 0.464;
    // with the order lost it would be about 1.107.
    const SymScalar swapped = atan2.As<ATan2RValue>()->Rebuild(y, x);
    EXPECT_TRUE(swapped.As<ATan2RValue>()->Y().SameNode(y));
    EXPECT_NEAR(std::atan2(0.25, 0.5), swapped.Value().GetValue(), 1e-15);
}

// --- Names and texts -----------------------------------------------------------------------

TEST(FunctionRValueText, EngineSyntax) {
    const SymScalar x = Var(L"x", 0.5);
    const SymScalar y = Var(L"y", 0.5);
    // The engine text does not show everything a node knows. Sine in radians and in degrees both
    // print as sin(x), the two-argument arc tangent prints as the arc tangent of a quotient, and
    // the square-root node prints as a power.
    const struct {
        SymScalar node;
        const wchar_t* text;
    } cases[] = {
        {Log(x), L"log(x)"},
        {Exp(x), L"exp(x)"},
        {Sin(x, false), L"sin(x)"},
        {Sin(x, true), L"sin(x)"},
        {Cos(x, false), L"cos(x)"},
        {Tan(x, true), L"tan(x)"},
        {Sinh(x), L"sinh(x)"},
        {Cosh(x), L"cosh(x)"},
        {Tanh(x), L"tanh(x)"},
        {ASin(x), L"arcsin(x)"},
        {ACos(x), L"arccos(x)"},
        {ATan(x), L"arctan(x)"},
        {ASinh(x), L"arcsinh(x)"},
        {ACosh(x), L"arccosh(x)"},
        {ATanh(x), L"arctanh(x)"},
        {Abs(x), L"abs(x)"},
        {Signum(x), L"signum(x)"},
        {ATan2(y, x), L"arctan((y)/(x))"},
        {SymScalar(new SqrtRValue(x)), L"(x)^(1/2)"},
        {Sin(Cos(x, false), false), L"sin(cos(x))"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, c.node.ToText());
}

TEST(FunctionRValueText, OtherSystems) {
    const SymScalar x = Var(L"x", 0.5);
    const SymScalar asin = ASin(x);
    EXPECT_EQ(L"ArcSin[x]", asin->ToMathematica(0));
    EXPECT_EQ(L"Math.asin(x)", asin->ToJava());
    EXPECT_EQ(L"asin(x)", asin->ToMaxima(0));
    EXPECT_EQ(L"arcsin(x)", asin->ToMaple(0));
    // The hex escape ends at the opening parenthesis because that is not a hex digit. A letter
    // from a to f or a digit placed directly after it would be read as part of the character.
    EXPECT_EQ(std::wstring(L"sin\xF005(x)"), asin->ToNSpire(0));
    EXPECT_EQ(L"ArcCos[x]", ACos(x)->ToMathematica(0));
    EXPECT_EQ(L"Math.atan(x)", ATan(x)->ToJava());
    EXPECT_EQ(std::wstring(L"tanh\xF005(x)"), ATanh(x)->ToNSpire(0));
    EXPECT_EQ(L"acosh(x)", ACosh(x)->ToMaxima(0));
    EXPECT_EQ(L"ArcSinh[x]", ASinh(x)->ToMathematica(0));
    EXPECT_EQ(L"Sin[x]", Sin(x, false)->ToMathematica(0));
    EXPECT_EQ(L"Math.sin(x)", Sin(x, false)->ToJava());
    EXPECT_EQ(L"Exp[x]", Exp(x)->ToMathematica(0));
    EXPECT_EQ(L"Log[x]", Log(x)->ToMathematica(0));
    EXPECT_EQ(L"Math.log(x)", Log(x)->ToJava());
    EXPECT_EQ(L"log(x)", Log(x)->ToMaxima(0));
    // The natural logarithm of the systems whose "log" is the common one.
    EXPECT_EQ(L"ln(x)", Log(x)->ToMupad(0));
    EXPECT_EQ(L"ln(x)", Log(x)->ToDerive(0));
    EXPECT_EQ(L"ln(x)", Log(x)->ToNSpire(0));
    EXPECT_EQ(L"Sign[x]", Signum(x)->ToMathematica(0));
    EXPECT_EQ(L"sign(x)", Signum(x)->ToMupad(0));
    EXPECT_EQ(L"Math.signum(x)", Signum(x)->ToJava());
    EXPECT_EQ(L"Abs[x]", Abs(x)->ToMathematica(0));
    // The node is constructed directly, since the Sqrt builder would give a power and these texts
    // would then test another class.
    const SymScalar root(new SqrtRValue(x));
    EXPECT_EQ(L"Sqrt[x]", root->ToMathematica(0));
    EXPECT_EQ(L"Math.sqrt(x)", root->ToJava());
    EXPECT_EQ(L"sqrt(x)", root->ToMaxima(0));
}

TEST(FunctionRValueText, ContentMathML) {
    const SymScalar x = Var(L"x", 0.5);
    // The argument's markup is taken from the variable itself with the same parameter, so the test
    // fixes only the wrapping around it and not how variables are written.
    const std::wstring arg = x->ToMathMLContent(15);
    EXPECT_EQ(L"<apply><sin/>" + arg + L"</apply>", Sin(x, false)->ToMathMLContent(15));
    EXPECT_EQ(L"<apply><arcsinh/>" + arg + L"</apply>", ASinh(x)->ToMathMLContent(15));
    EXPECT_EQ(L"<apply><root/>" + arg + L"</apply>",
              SymScalar(new SqrtRValue(x))->ToMathMLContent(15));
    // The two-argument arc tangent writes the arc tangent of the quotient.
    const SymScalar y = Var(L"y", 0.5);
    EXPECT_EQ(ATan(y / x)->ToMathMLContent(15), ATan2(y, x)->ToMathMLContent(15));
}

// --- Sign facts --------------------------------------------------------------------------

TEST(FunctionRValueSign, ExponentialAndAbsoluteValueArePositive) {
    // The value is negative on purpose: the sign facts of Exp and Abs must come from the function
    // and not from the sign of its argument.
    const SymScalar x = Var(L"x", -2);
    EXPECT_EQ(RValue::kSignNonNegative, Exp(x)->SignCode());
    EXPECT_EQ(RValue::kSignNonNegative, Abs(x)->SignCode());
    // Zero is the boundary case. The code promises non-negative, not strictly positive.
    EXPECT_EQ(RValue::kSignNonNegative, Abs(SymScalar(0))->SignCode());
    EXPECT_EQ(RValue::kSignUnknown, Log(x)->SignCode());
    EXPECT_TRUE(Exp(x)->IsNonNegative());
}

TEST(FunctionRValueSign, SineOfAnAngleInZeroToPiIsNonNegative) {
    SymScalar angle = Var(L"a", 1);
    // The fact is attached to the variable's node, and the sine built over it derives its own sign
    // from there. The stored value 1 plays no part.
    angle.MutableNode().SetSignCode(RValue::kSignAngleZeroToPi);
    EXPECT_TRUE(Sin(angle, false)->IsNonNegative());
    // Cosine is negative between pi/2 and pi, so the same fact about the angle proves nothing for
    // it.
    EXPECT_FALSE(Cos(angle, false)->IsNonNegative());
    const SymScalar plain = Var(L"b", 1);
    EXPECT_FALSE(Sin(plain, false)->IsNonNegative());
    // The sine of 2 is about 0.909, yet the answer is still no: the test asks for a known sign
    // fact, and the numeric value is not consulted to supply one.
    EXPECT_FALSE(Sin(SymScalar(2), false)->IsNonNegative());
}

}  // namespace test_function_rvalue
}  // namespace qb
