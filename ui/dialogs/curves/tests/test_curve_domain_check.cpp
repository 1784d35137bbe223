// The checks of the curve dialogs, without a window: what each typed entry reads as, or
// the message, caption and field of its first problem.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ui/dialogs/curves/curve_domain_check.h"

namespace qb {
namespace test_curve_domain_check {

using Field = ktCurveDomainCheck::Field;

const wxString kStartNumber = wxS("Please enter a number, such as 0 or 2*pi, for Start.");
const wxString kEndNumber = wxS("Please enter a number, such as 1 or 2*pi, for End.");
const wxString kNotFinite = wxS("Start and End must be finite numbers.");
const wxString kReversed = wxS("Start must be less than End.");
const wxString kVariable = wxS("Please choose one of the figure's variables as Parametric variable.");
const wxString kSteps = wxS("Step count must be a whole number from 1 to 200.");

TEST(CurveDomainCheck, ARangeIsTwoFiniteNumbersInOrder) {
    const struct {
        const char* start;
        const char* end;
        Field field;  // kNone: accepted
        const wxString* message;
        const char* caption;
        double first, last;
    } cases[] = {
        {"-2", "2", Field::kNone, nullptr, "", -2, 2},
        {"0", "2*pi", Field::kNone, nullptr, "", 0, 2 * M_PI},
        {"1/4", "sqrt(2)", Field::kNone, nullptr, "", 0.25, std::sqrt(2.0)},
        {"", "2", Field::kStart, &kStartNumber, "Start is not a number", 0, 0},
        {"abc", "2", Field::kStart, &kStartNumber, "Start is not a number", 0, 0},
        {"1+", "2", Field::kStart, &kStartNumber, "Start is not a number", 0, 0},
        {"(1,2)", "2", Field::kStart, &kStartNumber, "Start is not a number", 0, 0},
        {"1", "", Field::kEnd, &kEndNumber, "End is not a number", 0, 0},
        {"1", "t", Field::kEnd, &kEndNumber, "End is not a number", 0, 0},
        {"1", "1/0", Field::kEnd, &kNotFinite, "Start or End is not finite", 0, 0},
        {"2", "1", Field::kEnd, &kReversed, "Start is not less than End", 0, 0},
        {"3", "3", Field::kEnd, &kReversed, "Start is not less than End", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " .. " + c.end);
        HBReal start{-99.0};
        HBReal end{-99.0};
        const ktCurveDomainCheck::Problem problem =
            ktCurveDomainCheck::CheckRange(wxString::FromUTF8(c.start), wxString::FromUTF8(c.end), start, end);
        EXPECT_EQ(problem.field, c.field);
        if (c.field == Field::kNone) {
            EXPECT_NEAR(start.GetValue(), c.first, 1e-12);
            EXPECT_NEAR(end.GetValue(), c.last, 1e-12);
        } else {
            // A refused range leaves the outputs alone.
            EXPECT_EQ(problem.message, *c.message);
            EXPECT_EQ(problem.caption, wxString::FromUTF8(c.caption));
            EXPECT_EQ(start.GetValue(), -99.0);
            EXPECT_EQ(end.GetValue(), -99.0);
        }
    }
}

TEST(CurveDomainCheck, AFunctionEntryIsCheckedFieldByFieldByItsKind) {
    const wxString empty = wxS("The equation is empty: type a number or a formula.");
    const wxString relation = wxS("The equation has '=' at character 2: type only the formula after it, such as X^2.");
    const wxString unfinished = wxS("The equation ends too early: something is missing after character 2.");
    const wxString unclosed = wxS("The equation ends too early: something is missing after character 5.");
    const struct {
        ktFunctionEntry entry;
        Field field;
        const wxString* message;
        double start, end;
    } cases[] = {
        // A graph may run over the whole line; its formula is checked after its range.
        {{0, wxS("sin(X)/X"), wxS(""), wxS(""), wxS("")}, Field::kNone, nullptr, 0, 0},
        {{0, wxS("X^2-1"), wxS(""), wxS("-3"), wxS("3")}, Field::kNone, nullptr, -3, 3},
        {{0, wxS("X^2-1"), wxS(""), wxS("-3"), wxS("")}, Field::kEnd, &kEndNumber, 0, 0},
        {{0, wxS("X^2-1"), wxS(""), wxS("3"), wxS("-3")}, Field::kEnd, &kReversed, 0, 0},
        {{0, wxS(""), wxS(""), wxS(""), wxS("")}, Field::kFirstEquation, &empty, 0, 0},
        {{0, wxS("Y=X^2"), wxS(""), wxS(""), wxS("")}, Field::kFirstEquation, &relation, 0, 0},
        {{0, wxS("X^"), wxS(""), wxS(""), wxS("")}, Field::kFirstEquation, &unfinished, 0, 0},
        {{0, wxS("bad range"), wxS(""), wxS("x"), wxS("1")}, Field::kStart, &kStartNumber, 0, 0},
        // A polar curve needs its range.
        {{1, wxS("1+cos(T)"), wxS(""), wxS("0"), wxS("6.28")}, Field::kNone, nullptr, 0, 6.28},
        {{1, wxS("1+cos(T)"), wxS(""), wxS(""), wxS("")}, Field::kStart, &kStartNumber, 0, 0},
        // A parametric curve needs both formulas.
        {{2, wxS("cos(T)"), wxS("sin(2*T)"), wxS("-2"), wxS("2")}, Field::kNone, nullptr, -2, 2},
        {{2, wxS("cos(T)"), wxS(""), wxS("-2"), wxS("2")}, Field::kSecondEquation, &empty, 0, 0},
        {{2, wxS("cos(T"), wxS("T"), wxS("-2"), wxS("2")}, Field::kFirstEquation, &unclosed, 0, 0},
        {{2, wxS("cos(T)"), wxS("T"), wxS("2"), wxS("-2")}, Field::kEnd, &kReversed, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.entry.kind) + ": " + c.entry.first.ToStdString() + " / " +
                     c.entry.second.ToStdString() + " over " + c.entry.start.ToStdString() + " .. " +
                     c.entry.end.ToStdString());
        ktFunctionValues values;
        const ktCurveDomainCheck::Problem problem = ktCurveDomainCheck::ReadFunction(c.entry, false, values);
        EXPECT_EQ(problem.field, c.field);
        if (c.field != Field::kNone) {
            EXPECT_EQ(problem.message, *c.message);
            continue;
        }
        EXPECT_EQ(values.kind, c.entry.kind);
        EXPECT_EQ(values.start.GetValue(), c.start);
        EXPECT_EQ(values.end.GetValue(), c.end);
        EXPECT_FALSE(values.first.IsEmpty());
        if (c.entry.kind == 2) {
            EXPECT_FALSE(values.second.IsEmpty());
        }
    }
}

// A formula that does not read says what is wrong and where, and the caret goes there.
TEST(CurveDomainCheck, ARefusedFormulaPutsTheCaretAtItsFault) {
    const struct {
        const char* text;
        long caret;
        const char* message;
    } cases[] = {
        {"X^2)", 3, "The equation has an unexpected ')' at character 4."},
        {"2**X", 2, "The equation has an unexpected '*' at character 3."},
        {"sin(X", 5, "The equation ends too early: something is missing after character 5."},
        {"X+#1", 2, "The equation has the character '#' at character 3, which a formula cannot hold."},
        {"y = X", 2, "The equation has '=' at character 3: type only the formula after it, such as X^2."},
        {"(1,2)", -1, "The equation must be one formula, not a list or a point."},
    };
    for (const auto& c : cases) {
        SymScalar formula;
        const ktCurveDomainCheck::Problem problem =
            ktCurveDomainCheck::CheckEquation(wxString::FromUTF8(c.text), Field::kFirstEquation, formula);
        EXPECT_EQ(problem.field, Field::kFirstEquation) << c.text;
        EXPECT_EQ(problem.caret, c.caret) << c.text;
        EXPECT_EQ(problem.message, wxString::FromUTF8(c.message)) << c.text;
        EXPECT_EQ(problem.caption, wxS("Error in equation")) << c.text;
    }
}

// In a figure measured in degrees typed trigonometry takes degrees, whatever the curve's
// type; in radians the same text takes radians.
TEST(CurveDomainCheck, TypedTrigonometryTakesTheFiguresAngleUnit) {
    const struct {
        ktFunctionEntry entry;
        bool degrees;
        double at;
        double first, second;  // the formulas' values there
    } cases[] = {
        {{0, wxS("sin(X)"), wxS(""), wxS(""), wxS("")}, true, 90, 1, 0},
        {{0, wxS("sin(X)"), wxS(""), wxS(""), wxS("")}, false, 90, std::sin(90.0), 0},
        {{0, wxS("cos(X)^2+tan(X/2)"), wxS(""), wxS("-100"), wxS("100")}, true, 60, 0.25 + std::tan(M_PI / 6), 0},
        // An inverse function answers in the figure's unit.
        {{0, wxS("arcsin(X)"), wxS(""), wxS(""), wxS("")}, true, 0.5, 30, 0},
        {{1, wxS("1+cos(T)"), wxS(""), wxS("0"), wxS("360")}, true, 180, 0, 0},
        {{2, wxS("3*cos(T)"), wxS("2*sin(2*T)"), wxS("0"), wxS("360")}, true, 45, 3 * std::sqrt(0.5), 2},
        {{2, wxS("3*cos(T)"), wxS("2*sin(2*T)"), wxS("0"), wxS("6.3")}, false, 1, 3 * std::cos(1.0), 2 * std::sin(2.0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry.first.ToStdString() + " / " + c.entry.second.ToStdString() +
                     (c.degrees ? " in degrees" : " in radians"));
        ktFunctionValues values;
        ASSERT_TRUE(ktCurveDomainCheck::ReadFunction(c.entry, c.degrees, values).IsNone());
        const SymScalar variable(std::wstring(ktCurveDomainCheck::CurveVariableName(c.entry.kind)), HBReal(0.0));
        values.first.UseVariableInstance(variable);
        values.second.UseVariableInstance(variable);
        EXPECT_NEAR(values.first.EvaluateAt(variable, HBReal(c.at)).GetValue(), c.first, 1e-12);
        if (c.entry.kind == 2) {
            EXPECT_NEAR(values.second.EvaluateAt(variable, HBReal(c.at)).GetValue(), c.second, 1e-12);
        }
    }
}

TEST(CurveDomainCheck, ALocusAndAnEnvelopeRunOverAKnownVariableWithinTheirLimits) {
    const std::vector<wxString> variables = {wxS("a"), wxS("t")};
    const struct {
        ktTraceEntry entry;
        Field locusField;
        Field envelopeField;
        const wxString* envelopeMessage;
    } cases[] = {
        {{wxS("t"), wxS("0"), wxS("1"), wxS("50")}, Field::kNone, Field::kNone, nullptr},
        {{wxS("t"), wxS("0"), wxS("1"), wxS("1")}, Field::kNone, Field::kNone, nullptr},
        {{wxS("t"), wxS("0"), wxS("1"), wxS("200")}, Field::kNone, Field::kNone, nullptr},
        {{wxS("t"), wxS("0"), wxS("1"), wxS("2*25")}, Field::kNone, Field::kNone, nullptr},
        {{wxS("t"), wxS("0"), wxS("1"), wxS("0")}, Field::kNone, Field::kStepCount, &kSteps},
        {{wxS("t"), wxS("0"), wxS("1"), wxS("201")}, Field::kNone, Field::kStepCount, &kSteps},
        {{wxS("t"), wxS("0"), wxS("1"), wxS("2.5")}, Field::kNone, Field::kStepCount, &kSteps},
        {{wxS("t"), wxS("0"), wxS("1"), wxS("many")}, Field::kNone, Field::kStepCount, &kSteps},
        {{wxS(""), wxS("0"), wxS("1"), wxS("50")}, Field::kVariable, Field::kVariable, &kVariable},
        {{wxS("u"), wxS("0"), wxS("1"), wxS("50")}, Field::kVariable, Field::kVariable, &kVariable},
        {{wxS("a"), wxS("1"), wxS("0"), wxS("50")}, Field::kEnd, Field::kEnd, &kReversed},
        {{wxS("a"), wxS("zero"), wxS("1"), wxS("50")}, Field::kStart, Field::kStart, &kStartNumber},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry.variable.ToStdString() + " " + c.entry.start.ToStdString() + " .. " +
                     c.entry.end.ToStdString() + " in " + c.entry.steps.ToStdString());
        ktTraceValues locus;
        EXPECT_EQ(ktCurveDomainCheck::ReadLocus(c.entry, variables, locus).field, c.locusField);
        ktTraceValues envelope;
        const ktCurveDomainCheck::Problem problem = ktCurveDomainCheck::ReadEnvelope(c.entry, variables, envelope);
        EXPECT_EQ(problem.field, c.envelopeField);
        if (c.envelopeField != Field::kNone) {
            EXPECT_EQ(problem.message, *c.envelopeMessage);
            continue;
        }
        EXPECT_EQ(envelope.variable.ToText(15), c.entry.variable.ToStdWstring());
        EXPECT_EQ(envelope.start.GetValue(), 0.0);
        EXPECT_EQ(envelope.end.GetValue(), 1.0);
    }
    // A figure without variables: the message says how a variable comes, and names no
    // field by a placeholder.
    ktTraceValues none;
    const ktCurveDomainCheck::Problem empty =
        ktCurveDomainCheck::ReadLocus({wxS(""), wxS("0"), wxS("1"), wxS("")}, {}, none);
    EXPECT_EQ(empty.field, Field::kVariable);
    EXPECT_EQ(empty.message, wxS("Please choose a parametric variable: the figure has no variable yet. Type a name "
                                 "as a constraint's value first."));
    EXPECT_EQ(empty.caption, wxS("No parametric variable"));
    // The variable is checked first, so its message comes before any other.
    ktTraceValues values;
    EXPECT_EQ(ktCurveDomainCheck::ReadEnvelope({wxS("u"), wxS("x"), wxS("y"), wxS("0")}, variables, values).field,
              Field::kVariable);
}

}  // namespace test_curve_domain_check
}  // namespace qb
