/*
 * Checks a value object and its shared handle by building small expressions, many of them from
 * text, and comparing their forms as numbers or as text. The tests cover how one angle form is
 * derived from the other, what the angle flag changes, how size is weighed, who is told when a
 * value dies, and how a value travels through byte images. Numbers are compared where two
 * differently written forms must agree, text where the expression itself matters. The last test
 * builds values on several threads, because the serial counter is the state they share.
 */
#include "doc/model/results/value_object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <set>
#include <thread>
#include <vector>

#include "doc/model/results/tests/results_test_support.h"
#include "engine/expr/streams/hb_read_file.h"
#include "engine/expr/nodes/rv_intermediate_variable.h"
#include "engine/expr/rvalue_factory.h"
#include "engine/expr/sym_scalar_list.h"

namespace qb {
namespace test_value_object {

double ScalarValueOf(const SymExpression& expression) {
    return expression.AsScalar()->NumericValue().GetValue();
}

// GoogleTest makes a new fixture for each test, so environment_ is set up before a test body
// starts and torn down after the values local to that body have died.
class ValueObjectTest : public ::testing::Test {
protected:
    results_test_support::ResultsEnvironment environment_;
};

TEST_F(ValueObjectTest, AngleGivenInRadiansReadsInDegreesUntilTheFlagIsCleared) {
    ktValuePtr value(std::wstring(L"pi/2"));
    // No degree form exists yet, so the flag has nothing to drop here. It takes effect in the next
    // request, which multiplies by 180/pi: pi/2 becomes 90.
    value.SetAngleFlag(true);
    EXPECT_NEAR(ScalarValueOf(value.GetExpression(ktValueObject::kDegreeForm)), 90.0, 1e-9);

    // Without the flag the derived degree form is dropped and derived again
    // without the factor.
    value.SetAngleFlag(false);
    EXPECT_NEAR(ScalarValueOf(value.GetExpression(ktValueObject::kDegreeForm)),
                std::numbers::pi / 2, 1e-9);
    // The given radian form never changes.
    EXPECT_NEAR(ScalarValueOf(value.GetExpression(ktValueObject::kRadianForm)),
                std::numbers::pi / 2, 1e-9);
}

TEST_F(ValueObjectTest, ValueGivenOnlyInDegreesDerivesItsRadianForm) {
    const SymExpression degrees(SymScalar(180));
    // Index 1 puts 180 in the second form and leaves the first empty, so the radian request has to
    // derive it: 180 * pi/180 = pi.
    ktValuePtr value(std::make_shared<ktValueObject>(degrees, true, ktValueObject::kDegreeForm));
    EXPECT_NEAR(ScalarValueOf(value.GetExpression(ktValueObject::kRadianForm)), std::numbers::pi,
                1e-9);

    SymExpression first;
    SymExpression second;
    // GetStoredForms derives nothing itself, so a first form that is not empty can only have been
    // stored by the GetExpression call above.
    value.GetStoredForms(first, second);
    EXPECT_FALSE(first.IsEmpty()) << "the derived form is kept";
    EXPECT_EQ(second.ToText(15), L"180");
}

// The value of a one-variable scalar at x.
double ValueAt(const SymExpression& expression, double x) {
    // The variable is taken from the expression's own list, so the evaluation uses the variable
    // the expression really holds and not a new one that merely has the same name.
    const SymScalar scalar = expression.AsScalar();
    SymScalarList variables;
    scalar.DeepVarList(variables, false);
    EXPECT_EQ(variables.Count(), 1);
    return scalar.EvaluateAt(*variables.At(0), HBReal(x)).GetValue();
}

TEST_F(ValueObjectTest, TrigonometryIsRewrittenBetweenTheAngleConventions) {
    ktValuePtr value(std::wstring(L"sin(x)"));
    const SymExpression degrees = value.GetExpression(ktValueObject::kDegreeForm);
    // A different expression (a sine of degrees) with the same values: the value is
    // not an angle, so no factor.
    EXPECT_NE(degrees.ToText(15), value.GetExpression(ktValueObject::kRadianForm).ToText(15));
    // Both forms take the same x; only the way the sine is written differs. At x = 1 the degree
    // form must therefore still give about 0.8415.
    EXPECT_NEAR(ValueAt(degrees, 1.0), std::sin(1.0), 1e-12);

    ktValuePtr angle(std::wstring(L"sin(x)"));
    angle.SetAngleFlag(true);
    // With the flag set, the result of the sine is itself an angle and gets the factor: 0.8415 *
    // 180/pi is about 48.21.
    EXPECT_NEAR(ValueAt(angle.GetExpression(ktValueObject::kDegreeForm), 1.0),
                std::sin(1.0) * 180 / std::numbers::pi, 1e-9);
}

TEST_F(ValueObjectTest, NullHandleAnswersEverythingEmpty) {
    const ktValuePtr none;
    // Real serials are counted up from 0, so -1 stands apart from them.
    EXPECT_EQ(none.Serial(), -1);
    EXPECT_FALSE(none.HasExpression());
    EXPECT_EQ(none.GetSize(), 0);
    EXPECT_FALSE(none.GetAngleFlag());
    EXPECT_TRUE(none.GetExpression(ktValueObject::kRadianForm).IsEmpty());
    EXPECT_TRUE(none.ToHandOver().IsEmpty());
    none.SetAngleFlag(true);  // nothing to change, no failure
}

TEST_F(ValueObjectTest, TextThatDoesNotParseGivesNoForms) {
    const ktValuePtr value(std::wstring(L"1+*"));
    // A failed parse still yields an object, unlike a null handle. That is why the serial below is
    // at least 0 while the size is 0.
    ASSERT_TRUE(value);
    EXPECT_FALSE(value.HasExpression());
    EXPECT_EQ(value.GetSize(), 0);
    EXPECT_GE(value.Serial(), 0);
}

TEST_F(ValueObjectTest, SizeWeighsNodesByKind) {
    struct Case {
        const wchar_t* text;
        int moreThanX;
    };
    // Measured against x alone: a function adds 3, a real 5, a second variable as
    // much as x; sums and products add nothing.
    const int x = ktValuePtr(std::wstring(L"x")).GetSize();
    EXPECT_GT(x, 0);
    const Case cases[] = {
        {L"sin(x)", 3},
        {L"x+2.5", 5},
        {L"x+y", x},
        {L"sin(x)+2.5", 8},
        {L"x*y*z", 2 * x},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ktValuePtr(std::wstring(c.text)).GetSize() - x, c.moreThanX) << c.text;
    }
}

TEST_F(ValueObjectTest, SizeCountsAnIntermediateVariablesExtraOnlyOnce) {
    const SymScalar a(std::wstring(L"a"), HBReal(2.0));
    const SymScalar b(std::wstring(L"b"), HBReal(3.0));
    // The variable v stands for a * b and carries the matching value 2 * 3 = 6. The same scalar is
    // then used on both sides of a sum, so its definition can be reached twice.
    const SymScalar shared(
        new RVIntermediateVariable(SymScalar(std::wstring(L"v"), HBReal(6.0)), a * b, 0));
    const int once = ExpressionSize(SymExpression(shared));
    const int twice = ExpressionSize(SymExpression(shared + shared));
    // The second occurrence adds only its own weight (1), not the extra 5 again.
    EXPECT_GE(once, 6);
    EXPECT_EQ(twice, once + 1);
}

TEST_F(ValueObjectTest, SizeIsTheSmallerNonZeroSizeOfTheTwoForms) {
    const SymExpression small(SymScalar(std::wstring(L"x"), HBReal(1.0)));
    ktValuePtr parsed(std::wstring(L"sin(x)+2.5"));
    const SymExpression large = parsed.GetExpression(ktValueObject::kRadianForm);
    const int smallSize = ExpressionSize(small);
    const int largeSize = ExpressionSize(large);
    // If the sizes were equal, the checks below could not tell the smaller from the larger.
    ASSERT_LT(smallSize, largeSize);
    // The smaller form is passed second, so simply taking the first form's size would fail here.
    EXPECT_EQ(ktValueObject(large, small, false).Size(), smallSize);
    // An empty form measures 0, and that 0 must not win as the minimum.
    EXPECT_EQ(ktValueObject(SymExpression(), large, false).Size(), largeSize);
    EXPECT_EQ(ktValueObject(SymExpression(), SymExpression(), false).Size(), 0);
}

TEST_F(ValueObjectTest, SetFormsChangesTheObjectEveryHolderSees) {
    ktValuePtr value(std::wstring(L"x"));
    // Copying the handle copies only the pointer, so both handles now lead to one object.
    const ktValuePtr other = value;
    const int serial = value.Serial();
    value.SetForms(SymExpression(SymScalar(7)), SymExpression(SymScalar(8)));
    EXPECT_EQ(other.GetExpression(ktValueObject::kRadianForm).ToText(15), L"7");
    EXPECT_EQ(other.GetExpression(ktValueObject::kDegreeForm).ToText(15), L"8");
    EXPECT_EQ(other.Serial(), serial);

    // Assign leaves the old object to its other holders and keeps the angle flag.
    value.SetAngleFlag(true);
    value.Assign(SymExpression(SymScalar(9)));
    // The shared object's flag was changed too, but neither of its forms was derived, so both 7
    // and 8 stayed.
    EXPECT_EQ(other.GetExpression(ktValueObject::kRadianForm).ToText(15), L"7");
    EXPECT_TRUE(value.GetAngleFlag());
    EXPECT_NE(value.Serial(), serial);
}

// Records every call in order, duplicates included, so a test can check both how often it was told
// and with which serial.
class CountingListener : public ktValueListener {
public:
    void OnValueDestroyed(int serial) override { serials.push_back(serial); }
    std::vector<int> serials;
};

TEST_F(ValueObjectTest, DyingValueTellsEachLiveListenerOnce) {
    auto kept = std::make_shared<CountingListener>();
    auto gone = std::make_shared<CountingListener>();
    int serial = -1;
    {
        ktValuePtr value(std::wstring(L"x+1"));
        // Read now, because the handle no longer exists when the serial is compared.
        serial = value.Serial();
        value.AddListener(kept);
        value.AddListener(gone);
        // This was the only owner, since the value keeps just a weak reference. The listener list
        // still has two entries, one of them expired.
        gone.reset();
        value.AddListener(kept);  // the dead reference is pruned here
        // A second handle brings no further call: the object dies once, when the last handle goes.
        const ktValuePtr copy = value;
    }
    ASSERT_EQ(kept->serials.size(), 2u) << "registered twice, told twice";
    EXPECT_EQ(kept->serials[0], serial);
}

TEST_F(ValueObjectTest, HandOverRebuildsBothFormsAndTheAngleFlag) {
    ktValuePtr value(std::wstring(L"pi/3+x"));
    value.SetAngleFlag(true);
    (void)value.GetExpression(ktValueObject::kDegreeForm);
    // A hand-over packs just the stored forms, so without the degree request above the second
    // buffer would be null.
    const ktValueHandOver record = value.ToHandOver();
    ASSERT_NE(record.first.get(), nullptr);
    ASSERT_NE(record.second.get(), nullptr);

    const ktValuePtr rebuilt(record.PrivateCopy());
    EXPECT_TRUE(rebuilt.GetAngleFlag());
    EXPECT_EQ(rebuilt.GetExpression(ktValueObject::kRadianForm).ToText(15),
              value.GetExpression(ktValueObject::kRadianForm).ToText(15));
    EXPECT_EQ(rebuilt.GetExpression(ktValueObject::kDegreeForm).ToText(15),
              value.GetExpression(ktValueObject::kDegreeForm).ToText(15));
    // The serial is not part of the record; the rebuilt object draws its own.
    EXPECT_NE(rebuilt.Serial(), value.Serial());
    // Each private copy has buffers of its own, so two threads never touch the same reference
    // count.
    EXPECT_NE(record.PrivateCopy().first.get(), record.first.get());
}

// Simplification shares repeated parts, so a value can expand path by path far past the
// bound that guards against hostile images while holding few nodes. The record is the
// program's own image and hands such a value over whole; the same bytes from outside
// are refused.
TEST_F(ValueObjectTest, HandOverKeepsASharedValuePastTheBoundOfOutsideImages) {
    SymScalar s(L"x", HBReal(1.0));
    for (int i = 0; i < 40; ++i) {
        // Each round makes a sum whose two operands are the same node. Forty rounds add only forty
        // sums, yet there are 2^40 paths down to x.
        s = SymScalar(RValueFactory::MakeWithOperands(NodeTag::Sum, {s, s}));
    }
    const CountedRef<HBBufObject> image = ktValueHandOver::ImageOf(SymExpression(s));
    const SymExpression read = ktValueHandOver::ExpressionOf(image);
    ASSERT_TRUE(read.IsScalar());
    const SymScalar r = read.AsScalar();
    // The sharing must survive reading; without it the expression would need a separate node for
    // every path.
    EXPECT_TRUE(r->OperandAt(0)->SameNode(*r->OperandAt(1)));
    // With x = 1 the value doubles in each round, which a double holds exactly.
    EXPECT_EQ(r->RefreshedValue().GetValue(), 1099511627776.0);  // 2^40
    EXPECT_THROW(SymExpressionFromMemory(image->Bytes()), StreamFormatError);
}

TEST_F(ValueObjectTest, SerialsStayUniqueWhenThreadsBuildValues) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 500;
    // The outer vector gets its full length before any thread starts, and each thread appends only
    // to its own inner vector, so no lock is needed.
    std::vector<std::vector<int>> serials(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&serials, t] {
            for (int i = 0; i < kPerThread; ++i) {
                const ktValueObject value(SymExpression(SymScalar(i)), false,
                                          ktValueObject::kRadianForm);
                serials[static_cast<std::size_t>(t)].push_back(value.Serial());
            }
        });
    }
    // All threads must have finished before their lists are read.
    for (std::thread& thread : threads) thread.join();
    std::set<int> distinct;
    for (const std::vector<int>& list : serials) distinct.insert(list.begin(), list.end());
    // A serial given out twice would collapse in the set and leave fewer than 4 * 500 = 2000
    // entries.
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kThreads * kPerThread));
}

}  // namespace test_value_object
}  // namespace qb
