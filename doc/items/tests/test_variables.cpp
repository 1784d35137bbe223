// Document variables: construction defaults, the slider range of a new variable, copies
// that share the value's node but not the variable, the value text, and deletion of a
// derived variable through its base.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "doc/items/variables.h"

namespace qb {
namespace test_variables {

TEST(DocumentVariables, TheDefaultVariableIsFullyInitialised) {
    // Declared without an initialiser, so the values below have to come from the class itself.
    const ktVariable variable;
    EXPECT_TRUE(variable.GetName().empty());
    EXPECT_EQ(variable.GetValue().Value(), HBReal(0.0));
    // The default value is a real zero and not an empty expression, so it can be evaluated
    // straight away.
    EXPECT_FALSE(variable.GetValue().IsEmpty());
    EXPECT_EQ(variable.GetMinimum(), HBReal(0.0));
    EXPECT_EQ(variable.GetMaximum(), HBReal(0.0));
    EXPECT_EQ(variable.GetAnimationMode(), ktVariable::kOnce);
    EXPECT_EQ(variable.GetAnimationDuration(), 4);
    EXPECT_EQ(variable.GetFurtherWord(), 0);
    EXPECT_FALSE(variable.IsLocked());
}

TEST(DocumentVariables, ANewVariablesSliderCoversItsValue) {
    // The range runs from 0 to twice the value: 3 gives 0 to 6, and -2 gives -4 to 0, with the
    // ends ordered. Zero would give a range of no width, so it gets 0 to 1.
    const struct {
        double value, minimum, maximum;
    } cases[] = {{3, 0, 6}, {-2, -4, 0}, {0, 0, 1}, {0.25, 0, 0.5}};
    for (const auto& c : cases) {
        const ktVariable variable(HBName(L"a"), SymScalar(HBReal(c.value)), true);
        EXPECT_EQ(variable.GetMinimum(), HBReal(c.minimum)) << c.value;
        EXPECT_EQ(variable.GetMaximum(), HBReal(c.maximum)) << c.value;
        EXPECT_EQ(variable.GetName(), L"a");
        EXPECT_TRUE(variable.IsLocked());
        EXPECT_EQ(variable.GetAnimationMode(), ktVariable::kOnce);
        EXPECT_EQ(variable.GetAnimationDuration(), 4);
        EXPECT_EQ(variable.GetFurtherWord(), 0);
    }
}

TEST(DocumentVariables, ACopySharesTheValueNodeUntilEitherIsAssigned) {
    // The value 2 also sets the slider maximum to 4, which the copies are checked for further
    // down.
    ktVariable source(HBName(L"k"), SymScalar(std::wstring(L"t"), HBReal(2.0)), false);
    source.SetAnimationMode(ktVariable::kContinuousPingPong);
    source.SetAnimationDuration(9);
    source.SetFurtherWord(17);
    source.GetDisplayProperties().SetDecimalDigits(3);

    ktVariable copy(source);
    // Comparing node pointers shows that the expression is shared and not rebuilt.
    EXPECT_EQ(copy.GetValue().NodePtr(), source.GetValue().NodePtr());
    EXPECT_EQ(copy.GetName(), L"k");
    EXPECT_EQ(copy.GetAnimationMode(), ktVariable::kContinuousPingPong);
    EXPECT_EQ(copy.GetAnimationDuration(), 9);
    EXPECT_EQ(copy.GetFurtherWord(), 17);
    EXPECT_EQ(copy.GetMaximum(), HBReal(4.0));
    // The copied setting of 3 comes back and not the 16 passed in.
    EXPECT_EQ(copy.GetDisplayProperties().GetDecimalDigits(16), 3);

    // SetValue gives this variable another node and does not write into the shared one. Otherwise
    // the source would change to 5 as well.
    copy.SetValue(SymScalar(HBReal(5.0)));
    EXPECT_EQ(source.GetValue().Value(), HBReal(2.0));
    source.SetValue(SymScalar(HBReal(7.0)));
    EXPECT_EQ(copy.GetValue().Value(), HBReal(5.0));

    ktVariable assigned;
    assigned = source;
    EXPECT_EQ(assigned.GetValue().NodePtr(), source.GetValue().NodePtr());
    EXPECT_EQ(assigned.GetName(), L"k");
    EXPECT_EQ(assigned.GetFurtherWord(), 17);
    // The source now holds 7 but its maximum is still 4: setting a value does not recompute the
    // range, and assignment copies the range as it stands.
    EXPECT_EQ(assigned.GetMaximum(), HBReal(4.0));
    EXPECT_EQ(assigned.GetAnimationDuration(), 9);
}

TEST(DocumentVariables, ACopiedContainerHoldsItsOwnVariables) {
    ktVariableContainer source;
    source.SetName(L"variables");
    // The name is given twice, as the key of the entry and inside the variable.
    source.GetVariables().emplace(L"a", ktVariable(HBName(L"a"), SymScalar(HBReal(1.0)), false));
    source.GetVariables().emplace(L"b", ktVariable(HBName(L"b"), SymScalar(HBReal(2.0)), false));

    ktVariableContainer copy(source);
    EXPECT_EQ(copy.GetName(), L"variables");
    // The name is copied, but the copy is not tied to a document.
    EXPECT_EQ(copy.GetDocument(), nullptr);
    ASSERT_EQ(copy.GetVariables().size(), 2u);
    // A new value, a lock and a removal in the copy: none of them may reach the source.
    copy.GetVariables().at(L"a").SetValue(SymScalar(HBReal(10.0)));
    copy.GetVariables().at(L"b").SetLocked(true);
    copy.GetVariables().erase(L"b");

    ktVariable found;
    ASSERT_TRUE(source.GetVariable(L"a", found));
    EXPECT_EQ(found.GetValue().Value(), HBReal(1.0));
    ASSERT_TRUE(source.GetVariable(L"b", found));
    EXPECT_FALSE(found.IsLocked());
    // A failed lookup leaves the output alone, so found still holds the b read from the source
    // just before.
    EXPECT_FALSE(copy.GetVariable(L"b", found));
    EXPECT_EQ(found.GetName(), L"b");
}

TEST(DocumentVariables, TheValueTextUsesTheVariablesDecimalDigits) {
    ktVariable variable(HBName(L"a"), SymScalar(HBReal(0.123456789)), false);
    std::wstring eight;
    // Taken before the digits are set, so this text shows the default of eight.
    variable.FormatValue(eight);
    variable.GetDisplayProperties().SetDecimalDigits(3);
    std::wstring three;
    variable.FormatValue(three);
    EXPECT_EQ(three, variable.GetValue().ToText(3));
    EXPECT_EQ(eight, variable.GetValue().ToText(8));
    // Guards against both texts being equal, which would happen if the number had three decimals
    // or fewer.
    EXPECT_LT(three.size(), eight.size());
}

// A variable class of its own, deleted through the base.
class CountedVariable : public ktBaseVariable {
  public:
    // Holds a reference, so the counter must outlive the variable.
    explicit CountedVariable(int& destroyed) : destroyed_(destroyed) {}
    // Counting here proves that the derived destructor ran, and not just the base one.
    ~CountedVariable() override { ++destroyed_; }
    void FormatValue(std::wstring& text) const override { text = L"f(x)"; }

  private:
    int& destroyed_;
};

TEST(DocumentVariables, ADerivedVariableIsDestroyedThroughItsBase) {
    int destroyed = 0;
    // The owner knows the base type alone, so both the formatting call and the deletion have to be
    // dispatched virtually.
    std::unique_ptr<ktBaseVariable> variable = std::make_unique<CountedVariable>(destroyed);
    std::wstring text;
    variable->FormatValue(text);
    EXPECT_EQ(text, L"f(x)");
    variable.reset();
    EXPECT_EQ(destroyed, 1);
}

}  // namespace test_variables
}  // namespace qb
