// The checks of values typed in place: each validator's rule and exact message on parsed
// text, the manager's order and answers, the validator lists of the images, result names
// in constraints, and equations for lines, circles and conics through the real engine.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <wx/init.h>

#include "doc/items/item.h"
#include "doc/model/doc.h"
#include "engine/constraint/constraint_engine.h"
#include "ui/views/tests/views_test_support.h"
#include "ui/views/validators.h"

namespace qb {
namespace test_validators {

using views_test::FakeViewServices;
using views_test::Parse;

// Drives typed text through Parse into a validator or one of the Validate...Value functions, then
// compares the verdict and the message text. The fixture puts a FakeViewServices in place for the
// length of a test, so a refusal lands in services_->messages and is answered by services_->answer
// instead of opening a box. Tables of cases cover the single validators, the lists and the
// equation check; the shorter tests cover state kept between calls and the use of a document. The
// list functions answer 0 for an accepted value, 1 to go back to the editor and 2 to abandon the
// edit.
class ValidatorsTest : public ::testing::Test {
protected:
    // services_ must be declared before installed_, because members are built in declaration order
    // and installed_ is built from it.
    ValidatorsTest() : services_(std::make_shared<FakeViewServices>()), installed_(services_) {}

    // Declared first so that wxWidgets is up before setup_ creates its wxFileConfig, and still up
    // when setup_ deletes it: members are destroyed in reverse order.
    wxInitializer init_;
    views_test::ViewsTestSetup setup_;
    // Shared with installed_, so a test can set the answer and read the recorded messages while
    // the validators use the same object.
    std::shared_ptr<FakeViewServices> services_;
    ktScopedViewServices installed_;
};

// One row of the single-validator table. The validator field is a key for MakeValidator, and
// message is compared just for refused rows.
struct ValidatorCase {
    const char* validator;
    const wchar_t* text;
    bool passes;
    const char* message;  // the failure message; empty for a pass
};

// Builds a new validator for the key, so no verdict or message carries over from one row to the
// next. An unknown key gives null, which the caller's ASSERT_TRUE turns into a failure.
std::unique_ptr<Validator> MakeValidator(const std::string& name) {
    if (name == "scalar") return std::make_unique<IsScalarValidator>();
    if (name == "number") return std::make_unique<IsANumberValidator>();
    if (name == "positive") return std::make_unique<IsPositiveValidator>();
    // Both bounds belong to the range: 3 and 100 pass, 2 and 101 are refused. The same two numbers
    // appear in the failure message.
    if (name == "count") return std::make_unique<IsPositiveIntegerValidator>(3, 100);
    if (name == "scale") return std::make_unique<ScaleValidator>();
    if (name == "positive scale") return std::make_unique<PositiveScaleValidator>();
    if (name == "vector") return std::make_unique<IsVectorValidator>();
    if (name == "coordinate") return std::make_unique<IsCoordinateValidator>();
    if (name == "not equation") return std::make_unique<IsNotEquality>();
    return nullptr;
}

TEST_F(ValidatorsTest, EachRuleRefusesWithItsExactMessage) {
    // Text with a free variable passes the sign, count and size checks, as there is no number to
    // compare: x/10000000000 passes "scale" although its factor is far below 0.000001. Zero
    // divides the rules: "positive" and "scale" accept it, "positive scale" refuses it. The bound
    // 0.000001 itself passes "scale", while 0.0000005 fails.
    const ValidatorCase cases[] = {
        {"scalar", L"x+1", true, ""},
        {"scalar", L"(1,2)", false, "Input must be a scalar."},
        {"number", L"x+3", true, ""},
        {"number", L"5", true, ""},
        {"number", L"1/0", false, "Input must be a valid number."},
        {"positive", L"-3", false, "Input must be a positive value."},
        {"positive", L"0", true, ""},
        {"positive", L"x", true, ""},
        {"positive", L"(1,-2)", true, ""},
        {"count", L"n", true, ""},
        {"count", L"3", true, ""},
        {"count", L"100", true, ""},
        {"count", L"2", false, "Input must be an integer value in the range 3 to 100"},
        {"count", L"101", false, "Input must be an integer value in the range 3 to 100"},
        {"count", L"3.5", false, "Input must be an integer value in the range 3 to 100"},
        {"count", L"(3,4)", false, "Input must be an integer value in the range 3 to 100"},
        {"scale", L"0", true, ""},
        {"scale", L"0.000001", true, ""},
        {"scale", L"x/10000000000", true, ""},
        {"scale", L"0.0000005", false, "Input must be greater than 0.000001 or less than -0.000001"},
        {"scale", L"-0.0000005", false, "Input must be greater than 0.000001 or less than -0.000001"},
        {"scale", L"20000000", false, "Input must be between -1.0e+07 and 1.0e+07."},
        {"scale", L"-20000000", false, "Input must be between -1.0e+07 and 1.0e+07."},
        {"positive scale", L"5", true, ""},
        {"positive scale", L"x", true, ""},
        {"positive scale", L"0", false, "Input must be between 0.000001 and 1.0e+07."},
        {"positive scale", L"-2", false, "Input must be between 0.000001 and 1.0e+07."},
        {"positive scale", L"20000000", false, "Input must be between 0.000001 and 1.0e+07."},
        {"vector", L"(1,2)", true, ""},
        {"vector", L"3", false, "Input must be a vector."},
        {"coordinate", L"(x,2)", true, ""},
        {"coordinate", L"3", false, "Input must be a coordinate pair."},
        {"not equation", L"x=2", false, "Input cannot be an equation."},
        {"not equation", L"x+2", true, ""},
        {"not equation", L"(1,2)", true, ""},
    };
    for (const ValidatorCase& c : cases) {
        // All rows share the same assertions, so the trace is what tells which row failed.
        SCOPED_TRACE(std::string(c.validator) + " on " + wxString(c.text).ToStdString());
        std::unique_ptr<Validator> validator = MakeValidator(c.validator);
        ASSERT_TRUE(validator);
        const SymExpression value = Parse(c.text);
        // Text that parsed to nothing would make the verdict below say nothing about the rule, so
        // the test stops here.
        ASSERT_FALSE(value.IsEmpty());
        EXPECT_EQ(validator->Test(value), c.passes);
        // Test both returns the verdict and stores it; the stored one must agree with the returned
        // one.
        EXPECT_EQ(validator->Passed(), c.passes);
        if (!c.passes) {
            EXPECT_EQ(validator->GetMessage().ToStdString(), c.message);
        }
    }
}

// One ScaleValidator has two messages. The first value is below the lower limit and the second
// above 1.0e+07, so the message must be the one for the upper limit, with nothing left from the
// first test.
TEST_F(ValidatorsTest, AScaleMessageFollowsTheLastTest) {
    ScaleValidator scale;
    EXPECT_FALSE(scale.Test(Parse(L"0.0000005")));
    EXPECT_FALSE(scale.Test(Parse(L"20000000")));
    EXPECT_EQ(scale.GetMessage(), wxS("Input must be between -1.0e+07 and 1.0e+07."));
}

TEST_F(ValidatorsTest, ManagerStopsAtTheFirstFailureAndReportsOnlyIt) {
    // A negative length fails both the sign and the range: only the sign is reported.
    const SymExpression value = Parse(L"-20000000");
    {
        IsPositiveValidator positive;
        PositiveScaleValidator range;
        ValidatorManager manager(value);
        // The order of the Add calls is the order of testing. The range check refuses negative
        // values too, so adding it first would change which message is reported.
        manager.Add(positive);
        manager.Add(range);
        EXPECT_EQ(manager.Validate(false), 1);
        EXPECT_TRUE(services_->messages.empty()) << "nothing is shown without report";
    }
    // The value and its refusal stay the same for the next two calls; the answer to the box alone
    // turns the verdict from 1 into 2.
    services_->answer = kMessageAnswerOk;
    EXPECT_EQ(ValidateLengthValue(nullptr, value, true), 1) << "OK goes back to the editor";
    services_->answer = kMessageAnswerCancel;
    EXPECT_EQ(ValidateLengthValue(nullptr, value, true), 2) << "Cancel abandons the edit";
    // Two reporting calls give two boxes, which also shows that the second failing check adds none
    // of its own.
    ASSERT_EQ(services_->messages.size(), 2u);
    for (const auto& message : services_->messages) {
        EXPECT_EQ(message.text, wxS("Input must be a positive value."));
        EXPECT_EQ(message.caption, wxS("Input Error"));
    }
    EXPECT_EQ(ValidateLengthValue(nullptr, Parse(L"5"), true), 0);
    EXPECT_EQ(services_->messages.size(), 2u) << "a passing value shows nothing";
}

// Report can be called again after TestAndReport: it works from the stored verdict, and for a pass
// it gives 0 without a box.
TEST_F(ValidatorsTest, ReportAnswersZeroForAPassedVerdict) {
    IsScalarValidator scalar;
    EXPECT_EQ(scalar.TestAndReport(Parse(L"2")), 0);
    EXPECT_EQ(scalar.Report(), 0);
    EXPECT_TRUE(services_->messages.empty());
}

// Which validator of an image's list refuses a value first, by its message.
struct ListCase {
    // Key that the loop below maps to one of the Validate...Value functions.
    const char* list;
    const wchar_t* text;
    const char* message;  // empty: accepted
};

TEST_F(ValidatorsTest, ImageListsRunTheirValidatorsInOrder) {
    // Several rows would fail more than one check, so the message shows which comes first. For
    // "length", -1 fails the sign before the range, while 0 passes the sign and is stopped by the
    // range. For pairs, the first component is judged before the second: (20000000,1/0) reports
    // the range, not the invalid number.
    const ListCase cases[] = {
        {"angle", L"(1,2)", "Input must be a scalar."},
        {"angle", L"1/0", "Input must be a valid number."},
        {"angle", L"0.0000005", "Input must be greater than 0.000001 or less than -0.000001"},
        {"angle", L"x=1", "Input cannot be an equation."},
        {"angle", L"0", ""},
        {"length", L"-1", "Input must be a positive value."},
        {"length", L"0", "Input must be between 0.000001 and 1.0e+07."},
        {"length", L"x=2", "Input cannot be an equation."},
        {"length", L"a+b", ""},
        {"scalar", L"(1,2)", "Input must be a scalar."},
        {"scalar", L"-20000000", ""},
        {"coordinate", L"3", "Input must be a coordinate pair."},
        {"coordinate", L"(1,0.0000005)", "Input must be greater than 0.000001 or less than -0.000001"},
        {"coordinate", L"(20000000,1/0)", "Input must be between -1.0e+07 and 1.0e+07."},
        {"coordinate", L"(x,y)", ""},
        {"vector", L"x", "Input must be a vector."},
        {"vector", L"(1/0,0.0000005)", "Input must be a valid number."},
        {"vector", L"(1,2)", ""},
        {"count", L"2", "Input must be an integer value in the range 3 to 100"},
        {"count", L"n", ""},
        {"count", L"12", ""},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " on " + wxString(c.text).ToStdString());
        // The fake keeps adding to its list, so it is emptied to let the count below speak for
        // this row alone.
        services_->messages.clear();
        const SymExpression value = Parse(c.text);
        const std::string list = c.list;
        // No list function answers -1, so a misspelt list key fails the row instead of passing
        // unnoticed.
        int verdict = -1;
        if (list == "angle") verdict = ValidateAngleValue(nullptr, value, true);
        if (list == "length") verdict = ValidateLengthValue(nullptr, value, true);
        if (list == "scalar") verdict = ValidateScalarValue(nullptr, value, true);
        if (list == "coordinate") verdict = ValidateCoordinateValue(nullptr, value, true);
        if (list == "vector") verdict = ValidateVectorCoefficientValue(nullptr, value, true);
        if (list == "count") verdict = ValidateCountValue(value, true);
        if (std::string(c.message).empty()) {
            EXPECT_EQ(verdict, 0);
            EXPECT_TRUE(services_->messages.empty());
        } else {
            // The fake still has its default answer, kMessageAnswerOk, so a refusal gives 1 and
            // not 2.
            EXPECT_EQ(verdict, 1);
            ASSERT_EQ(services_->messages.size(), 1u);
            EXPECT_EQ(services_->messages[0].text.ToStdString(), c.message);
        }
    }
}

TEST_F(ValidatorsTest, ConstraintsCannotUseTheNamesOfMeasurements) {
    ktDoc document;
    const views_test::MeasuredPoints figure =
        views_test::AddMeasuredPoints(document, ktItemSymbolicResult::kRealMode);
    ASSERT_FALSE(figure.distance.expired());
    // From here on r names the distance, while s and t name no result in this document.
    ASSERT_TRUE(document.RenameResult(figure.distance, wxS("r")));

    ConstraintContentsValidator contents(&document);
    EXPECT_FALSE(contents.Test(Parse(L"2*r+1")));
    EXPECT_EQ(contents.GetMessage(),
              wxS("Constraints cannot contain measurement or expression names."));
    EXPECT_TRUE(contents.Test(Parse(L"2*s+1")));
    EXPECT_TRUE(contents.Test(Parse(L"3")));
    // Asks the document directly, with the name nested inside a function call, where it must still
    // be found.
    EXPECT_FALSE(document.UsesResultNames(Parse(L"sqrt(t)")));
    EXPECT_TRUE(document.UsesResultNames(Parse(L"sqrt(r)")));

    // The length list makes the same name check when it is given a document; r/2 would otherwise
    // pass as a symbolic length, as t/2 does.
    EXPECT_EQ(ValidateLengthValue(&document, Parse(L"r/2"), false), 1);
    EXPECT_EQ(ValidateLengthValue(&document, Parse(L"t/2"), false), 0);
    // Adding the distance can leave an evaluation under way, so it is stopped while the document
    // still exists.
    document.StopAllEvaluations();
}

TEST_F(ValidatorsTest, EquationsMustFitTheKindOfTheConstrainedCurve) {
    ktDoc document;
    // The engine is reached through the document, which therefore has to stay alive for the whole
    // loop.
    constraint_engine& engine = *document.GetEngine();
    struct EquationCase {
        int equationKind;
        int curveKind;
        const wchar_t* text;
        bool passes;
        // Compared for passing and refused rows alike, so an empty text in a refused row means a
        // refusal without a message.
        const char* message;
    };
    // The equation has to match the curve both ways: x^2+y^2=4 is refused for a line, and x+y=1
    // for a circle. A conic takes x^2+4*y^2=4 but not the cubic x^3+y=1. With equation kind 2 even
    // a proper line equation is refused.
    const EquationCase cases[] = {
        {1, IsLineEQValidator::kLineCurve, L"x+2*y=1", true, ""},
        {1, IsLineEQValidator::kLineCurve, L"x^2+y^2=4", false, "Invalid equation for a line."},
        {1, IsLineEQValidator::kCircleCurve, L"x^2+y^2=4", true, ""},
        {1, IsLineEQValidator::kCircleCurve, L"x+y=1", false, "Invalid equation for a circle."},
        {1, IsLineEQValidator::kConicCurve, L"x^2+4*y^2=4", true, ""},
        {1, IsLineEQValidator::kConicCurve, L"x^3+y=1", false, "Invalid equation for a conic."},
        {2, IsLineEQValidator::kLineCurve, L"x+y=1", false, "Input must be an implicit equation."},
        {1, 7, L"x+y=1", false, ""},
        {1, IsLineEQValidator::kLineCurve, L"(1,2)", false, ""},
    };
    for (const EquationCase& c : cases) {
        SCOPED_TRACE(wxString(c.text).ToStdString());
        // Declared inside the loop so that text from an earlier row cannot reach this comparison.
        wxString message;
        EXPECT_EQ(IsLineEQValidator::TestEquation(engine, c.equationKind, c.curveKind,
                                                  Parse(c.text), message),
                  c.passes);
        EXPECT_EQ(message.ToStdString(), c.message);
    }
}

TEST_F(ValidatorsTest, OnlyEquationConstraintsTakeEquations) {
    ktDoc document;
    const ktItemWeakRef point = document.AddPoint(views_test::At(1, 1), HBReal(0.0));
    // The item is a plain point, so x+y=1 is refused because of the item, although the same text
    // fits a line in the table above.
    IsLineEQValidator equation(&document, point);
    EXPECT_FALSE(equation.Test(Parse(L"x+y=1")));
    EXPECT_EQ(equation.GetMessage(), wxS("Invalid Equation."));
    // The reporting function gives the same refusal through one message box, and the default OK
    // answer makes it 1.
    EXPECT_EQ(ValidateEquationValue(&document, point, Parse(L"x+y=1"), true), 1);
    ASSERT_EQ(services_->messages.size(), 1u);
    EXPECT_EQ(services_->messages[0].text, wxS("Invalid Equation."));
}

}  // namespace test_validators
}  // namespace qb
