// Texts of the node kinds for the other systems: Mathematica, Java, Maple, MuPAD,
// Derive, Maxima and TI-Nspire, byte for byte, as a table per expression.

#include <gtest/gtest.h>

#include <array>
#include <ctime>
#include <string>
#include <vector>

#include "cmake/sanitizer_build.h"
#include "engine/expr/nodes/binary_operators.h"
#include "engine/expr/nodes/derivative_rvalue.h"
#include "engine/expr/nodes/difference_rvalue.h"
#include "engine/expr/nodes/divide_rvalue.h"
#include "engine/expr/nodes/function_rvalue.h"
#include "engine/expr/nodes/if_zero_rvalue.h"
#include "engine/expr/nodes/inverse_trig_rvalue.h"
#include "engine/expr/nodes/list_rvalue.h"
#include "engine/expr/nodes/logic_rvalue.h"
#include "engine/expr/nodes/power_rvalue.h"
#include "engine/expr/nodes/product_rvalue.h"
#include "engine/expr/nodes/relation_rvalue.h"
#include "engine/expr/nodes/rv_intermediate_variable.h"
#include "engine/expr/nodes/sum_rvalue.h"
#include "engine/expr/printers/system_printers.h"
#include "engine/expr/tests/printer_test_support.h"
#include "engine/expr/nodes/trig_rvalue.h"
#include "engine/expr/nodes/uminus_rvalue.h"

namespace qb {
namespace test_system_printers {

using namespace printer_test;

// Each expression is printed for seven target systems and compared with one expected text per
// system. The order of this array is the order of the texts in every SystemCase row, and
// ExpectTexts walks both with the same index. The remaining tests call single printers for the
// name option, infinite values and cached values, and the last one measures that a very deep
// expression prints in time that grows with its depth.
constexpr std::array<PrintTarget, 7> kTargets = {
    PrintTarget::kMathematica, PrintTarget::kJava,   PrintTarget::kMaple, PrintTarget::kMupad,
    PrintTarget::kDerive,      PrintTarget::kMaxima, PrintTarget::kNSpire};
// Parallel to kTargets and used only in failure messages; a target added or moved there has to be
// added or moved here too.
constexpr std::array<const char*, 7> kTargetNames = {"Mathematica", "Java",   "Maple",    "MuPAD",
                                                     "Derive",      "Maxima", "TI-Nspire"};

// Expected texts in the order of kTargets.
struct SystemCase {
    const char* what;
    SymScalar expression;
    // A row with fewer than seven texts still compiles, and the rest become empty strings. A
    // forgotten text therefore shows up as a failed comparison against the printed one, not as a
    // compile error.
    std::array<std::wstring, 7> texts;
};

class SystemPrinterTest : public ::testing::Test {
  protected:
    // The values never appear in the expected texts, where variables print as their names.
    SymScalar x = Var(L"x", 2.0);
    SymScalar y = Var(L"y", 3.0);

    // The option reaches every target through PrintFor. Its effect on indexed names is shown by
    // the test with t[1], where 1 keeps the brackets and 0 writes an underscore.
    static void ExpectTexts(const std::vector<SystemCase>& cases, int32_t option = 1) {
        for (const SystemCase& c : cases) {
            for (size_t t = 0; t < kTargets.size(); ++t) {
                const std::wstring actual = PrintFor(c.expression, kTargets[t], option);
                EXPECT_EQ(actual, c.texts[t])
                    << c.what << " for " << kTargetNames[t] << ": " << Readable(actual);
            }
        }
    }
};

TEST_F(SystemPrinterTest, NumbersAndConstants) {
    const std::wstring pi = L"\u03C0";
    // Java stands apart in several rows. It leaves negative integers without brackets, writes 1/3
    // as a decimal because its integer division would give 0, and adds ".0" to 3000000000, which
    // exceeds the largest int, 2147483647. For minus infinity the brackets depend on the target:
    // MuPAD, Derive and Maxima go without.
    ExpectTexts({
        {"integer", Int(5), {L"5", L"5", L"5", L"5", L"5", L"5", L"5"}},
        {"negative integer never bracketed in Java",
         Int(-2),
         {L"(-2)", L"-2", L"(-2)", L"(-2)", L"(-2)", L"(-2)", L"(-2)"}},
        {"rational as a decimal in Java",
         Q(1, 3),
         {L"1/3", L"0.333333333333333", L"1/3", L"1/3", L"1/3", L"1/3", L"1/3"}},
        {"integer beyond 32 bits is a double in Java",
         Node(new RVInteger(BigInteger(L"3000000000"))),
         {L"3000000000", L"3000000000.0", L"3000000000", L"3000000000", L"3000000000",
          L"3000000000", L"3000000000"}},
        {"pi", PiConstant(), {L"Pi", L"Math.PI", L"Pi", L"PI", L"PI", L"%pi", L"pi"}},
        {"plus infinity",
         Node(new RVInfiniteNumber(1)),
         {L"Infinity", L"Double.POSITIVE_INFINITY", L"infinity", L"infinity", L"inf", L"inf",
          L"infinity"}},
        {"minus infinity",
         Node(new RVInfiniteNumber(-1)),
         {L"(-Infinity)", L"(-Double.POSITIVE_INFINITY)", L"(-infinity)", L"-infinity", L"-inf",
          L"-inf", L"(-infinity)"}},
        {"real", Real(2.5), {L"2.5", L"2.5", L"2.5", L"2.5", L"2.5", L"2.5", L"2.5"}},
    });
}

TEST_F(SystemPrinterTest, SumsProductsListsAndPowers) {
    // Sums and products bracket themselves as a whole, while a power brackets its base and its
    // exponent; Java needs neither there, since Math.pow separates them by a comma. Lists take
    // braces in Mathematica, Java and TI-Nspire and square brackets in the other four.
    ExpectTexts({
        {"sum with pi",
         Nary<SumRValue>({x, PiConstant()}),
         {L"(x+Pi)", L"(x+Math.PI)", L"(x+Pi)", L"(x+PI)", L"(x+PI)", L"(x+%pi)", L"(x+pi)"}},
        {"product with a negative factor",
         Nary<ProductRValue>({Int(-3), x}),
         {L"((-3)*x)", L"(-3*x)", L"((-3)*x)", L"((-3)*x)", L"((-3)*x)", L"((-3)*x)", L"((-3)*x)"}},
        {"list",
         Nary<ListRValue>({Int(1), Int(2)}),
         {L"{1,2}", L"{1,2}", L"[1,2]", L"[1,2]", L"[1,2]", L"[1,2]", L"{1,2}"}},
        {"power",
         Node(new PowerRValue(x, y)),
         {L"(x)^(y)", L"Math.pow(x,y)", L"(x)^(y)", L"(x)^(y)", L"(x)^(y)", L"(x)^(y)",
          L"(x)^(y)"}},
        {"power with a rational exponent",
         Node(new PowerRValue(x, Q(1, 3))),
         {L"(x)^(1/3)", L"Math.pow(x,0.333333333333333)", L"(x)^(1/3)", L"(x)^(1/3)", L"(x)^(1/3)",
          L"(x)^(1/3)", L"(x)^(1/3)"}},
    });
}

TEST_F(SystemPrinterTest, OperatorsUseTheTargetsSyntax) {
    // In the Java quotient the cast binds tighter than the division, so (double)(1)/(3) converts
    // the 1 first and yields a third; without it the integers would divide to 0. The rows with pi
    // show that operands are printed in the target's own words, not in a common form.
    ExpectTexts({
        {"difference of pi and x",
         Node(new DifferenceRValue(PiConstant(), x)),
         {L"((Pi)-(x))", L"((Math.PI)-(x))", L"((Pi)-(x))", L"((PI)-(x))", L"((PI)-(x))",
          L"((%pi)-(x))", L"((pi)-(x))"}},
        {"quotient of two integers is not an integer division in Java",
         Node(new DivideRValue(Int(1), Int(3))),
         {L"((1)/(3))", L"((double)(1)/(3))", L"((1)/(3))", L"((1)/(3))", L"((1)/(3))",
          L"((1)/(3))", L"((1)/(3))"}},
        {"two-operand sum",
         Node(new BinarySumRValue(x, PiConstant())),
         {L"(x+Pi)", L"(x+Math.PI)", L"(x+Pi)", L"(x+PI)", L"(x+PI)", L"(x+%pi)", L"(x+pi)"}},
        {"two-operand product",
         Node(new BinaryProductRValue(x, y)),
         {L"((x)*(y))", L"((x)*(y))", L"((x)*(y))", L"((x)*(y))", L"((x)*(y))", L"((x)*(y))",
          L"((x)*(y))"}},
        {"negation",
         Node(new UMinusRValue(PiConstant())),
         {L"-(Pi)", L"-(Math.PI)", L"-(Pi)", L"-(PI)", L"-(PI)", L"-(%pi)", L"-(pi)"}},
    });
}

TEST_F(SystemPrinterTest, InfiniteValuesOfOperatorsPrintTheInfinityWords) {
    // The value of 1/0 counts as infinite, and MuPAD, Derive and Maxima then print their word for
    // infinity in place of the quotient. Maple keeps the written form.
    const SymScalar quotient = Node(new DivideRValue(Int(1), Int(0)));
    EXPECT_EQ(quotient->ToMupad(1), L"infinity");
    EXPECT_EQ(quotient->ToDerive(1), L"inf");
    EXPECT_EQ(quotient->ToMaxima(1), L"inf");
    EXPECT_EQ(quotient->ToMaple(1), L"((1)/(0))");
    // The sign comes from the value as well: 0 minus infinity prints as the negative word, without
    // the operands.
    const SymScalar minus = Node(new DifferenceRValue(Int(0), Node(new RVInfiniteNumber(1))));
    EXPECT_EQ(minus->ToMupad(1), L"-infinity");
    EXPECT_EQ(minus->ToMaxima(1), L"-inf");
}

TEST_F(SystemPrinterTest, BinaryOperatorsInsideProductsKeepTheirOperands) {
    const SymScalar difference = Node(new DifferenceRValue(x, y));
    // The same node stands in the product twice, and each occurrence has to print in full with its
    // own brackets. Without them x-y*x-y would be read as a different expression.
    const SymScalar product = Nary<ProductRValue>({difference, difference});
    EXPECT_EQ(product->ToJava(), L"(((x)-(y))*((x)-(y)))");
    EXPECT_EQ(Nary<SumRValue>({Node(new DivideRValue(x, y)), Int(1)})->ToMaxima(0),
              L"(((x)/(y))+1)");
}

TEST_F(SystemPrinterTest, RelationsAndLogic) {
    // The named constant and the bare code 1 in the next line select "less" and "less or equal".
    const SymScalar less = Node(new InequalityRValue(x, y, InequalityRValue::kLess));
    const SymScalar atMost = Node(new InequalityRValue(x, y, 1));
    // Mathematica and Java write an equation with a double equals sign, the others with a single
    // one. The logic nodes bracket their operands but not themselves, and only Java replaces the
    // words and, or and not by its symbols.
    ExpectTexts({
        {"equation",
         Node(new EqualRValue(x, y)),
         {L"x==y", L"x==y", L"x=y", L"x=y", L"x=y", L"x=y", L"x=y"}},
        {"less or equal",
         atMost,
         {L"x\u2264y", L"x\u2264y", L"x\u2264y", L"x\u2264y", L"x\u2264y", L"x\u2264y",
          L"x\u2264y"}},
        {"and",
         Node(new LogicalAndRValue(less, atMost)),
         {L"(x<y) and (x\u2264y)", L"(x<y) && (x\u2264y)", L"(x<y) and (x\u2264y)",
          L"(x<y) and (x\u2264y)", L"(x<y) and (x\u2264y)", L"(x<y) and (x\u2264y)",
          L"(x<y) and (x\u2264y)"}},
        {"or",
         Node(new LogicalOrRValue(less, less)),
         {L"(x<y) or (x<y)", L"(x<y) || (x<y)", L"(x<y) or (x<y)", L"(x<y) or (x<y)",
          L"(x<y) or (x<y)", L"(x<y) or (x<y)", L"(x<y) or (x<y)"}},
        {"not",
         Node(new LogicalNotRValue(less)),
         {L"not (x<y)", L"!(x<y)", L"not (x<y)", L"not (x<y)", L"not (x<y)", L"not (x<y)",
          L"not (x<y)"}},
    });
}

TEST_F(SystemPrinterTest, FunctionsDerivativesAndTheZeroTest) {
    // The character that TI-Nspire's text puts between sin and the argument to mark the inverse
    // function; the other targets have a function name for it.
    const std::wstring inverse = L"\xF005";
    // Outside Java the zero test prints only its third operand, and pi appears there as the
    // character U+03C0 and not as the target's word such as Pi or %pi. Java writes a conditional
    // that takes the second operand when the first is smaller in size than 1.0e-7, and there pi is
    // Math.PI.
    ExpectTexts({
        {"sine of pi",
         Sin(PiConstant(), false),
         {L"Sin[Pi]", L"Math.sin(Math.PI)", L"sin(Pi)", L"sin(PI)", L"sin(PI)", L"sin(%pi)",
          L"sin(pi)"}},
        {"arc sine",
         ASin(x),
         {L"ArcSin[x]", L"Math.asin(x)", L"arcsin(x)", L"arcsin(x)", L"arcsin(x)", L"asin(x)",
          L"sin" + inverse + L"(x)"}},
        {"derivative, own text only in TI-Nspire",
         Node(new DerivativeRValue(Node(new PowerRValue(x, Int(2))), x)),
         {L"diff((x)^(2),x)", L"diff((x)^(2),x)", L"diff((x)^(2),x)", L"diff((x)^(2),x)",
          L"diff((x)^(2),x)", L"diff((x)^(2),x)", L"d((x)^(2),x)"}},
        {"zero test, own text only in Java",
         Node(new IfZeroRValue(x, y, PiConstant())),
         {L"\u03C0", L"(Math.abs(x)<1.0e-7 ? y : Math.PI)", L"\u03C0", L"\u03C0", L"\u03C0",
          L"\u03C0", L"\u03C0"}},
    });
}

TEST_F(SystemPrinterTest, DegreeModeTrigonometryIsWrittenInRadians) {
    // The degree flag wraps the argument in a factor of pi/180, spelled with each target's own
    // word for pi, so 90 degrees becomes pi/2. The inner brackets around x keep a longer argument
    // together under the multiplication.
    ExpectTexts({
        {"sine of x degrees",
         Sin(x, true),
         {L"Sin[((x)*Pi/180)]", L"Math.sin(((x)*Math.PI/180))", L"sin(((x)*Pi/180))",
          L"sin(((x)*PI/180))", L"sin(((x)*PI/180))", L"sin(((x)*%pi/180))", L"sin(((x)*pi/180))"}},
    });
    // With the flag off the argument is printed as it is, without the conversion factor.
    EXPECT_EQ(Tan(x, false)->ToMaxima(0), L"tan(x)");
}

TEST_F(SystemPrinterTest, NamesFollowTheIndexedFlagExceptInJava) {
    const SymScalar t = Var(L"t[1]");
    const SymScalar sum = Nary<SumRValue>({t, Int(1)});
    // Option 1 keeps the index in brackets and option 0 turns t[1] into t_1. Java takes no option
    // and always uses the underscore form, since brackets would read as an array access there.
    EXPECT_EQ(sum->ToMaple(1), L"(t[1]+1)");
    EXPECT_EQ(sum->ToMaple(0), L"(t_1+1)");
    EXPECT_EQ(sum->ToJava(), L"(t_1+1)");
}

TEST_F(SystemPrinterTest, IntermediateVariablesPrintTheirSymbol) {
    // The definition x+pi must not show up in the text: the symbol s alone stands for it, also as
    // the base of a power.
    const SymScalar iv =
        Node(new RVIntermediateVariable(Var(L"s"), Nary<SumRValue>({x, PiConstant()}), 0));
    const SymScalar power = Node(new PowerRValue(iv, Int(2)));
    EXPECT_EQ(power->ToMaxima(1), L"(s)^(2)");
    EXPECT_EQ(power->ToJava(), L"Math.pow(s,2)");
}

TEST_F(SystemPrinterTest, PrintingLeavesTheCachedValuesAlone) {
    // A division by zero is chosen because some targets decide by the value whether to print a
    // word for infinity, so printing has to consult the value here and could disturb what is
    // stored.
    const SymScalar quotient = Node(new DivideRValue(Nary<SumRValue>({x, y}), Int(0)));
    // Both readings are taken before any printing; the loop then runs all seven targets, and
    // neither the stamp nor the stored value may have moved.
    const int32_t stamp = quotient->EvaluationStamp();
    const HBReal cached = quotient->CachedValue();
    for (const PrintTarget target : kTargets) (void)PrintFor(quotient, target, 1);
    EXPECT_EQ(quotient->EvaluationStamp(), stamp);
    EXPECT_EQ(quotient->CachedValue().GetValue(), cached.GetValue());
}

// A deep chain of lists, relations, logic, products, logarithms and derivatives, each level
// holding the one below (the shape of a fuzz finding that took 2 s in release). Every
// level's text is written into the one text of the whole: the work grows with the depth,
// not with its square, as it did while each level copied its operands' texts again.
SymScalar DeepChain(const SymScalar& x, const SymScalar& y, int depth) {
    SymScalar chain = x;
    for (int level = 0; level < depth; ++level) {
        // Six node kinds take turns, so a depth that is a multiple of six consists of whole
        // rounds. Each case wraps the chain built so far, which puts the last level outermost and
        // the variable x at the bottom.
        switch (level % 6) {
            case 0:
                chain = Node(new ListRValue(chain, x));
                break;
            case 1:
                chain = Node(new EqualRValue(chain, y));
                break;
            case 2:
                chain = Node(new LogicalNotRValue(chain));
                break;
            case 3:
                chain = Nary<ProductRValue>({chain, y});
                break;
            case 4:
                chain = Log(chain);
                break;
            default:
                chain = Node(new DerivativeRValue(chain, x));
                break;
        }
    }
    return chain;
}

TEST_F(SystemPrinterTest, ADeepChainIsWrittenInTimeThatGrowsWithItsDepth) {
    // Both this depth and its half have to be multiples of six for the length comparison below:
    // 12000 levels are 2000 full rounds and 6000 levels are 1000.
    constexpr int kDepth = 12000;
    // Both chains are built before the clock starts, so the time to construct the nodes is not
    // counted.
    const SymScalar shallow = DeepChain(x, y, kDepth / 2);
    const SymScalar deep = DeepChain(x, y, kDepth);
    // This clock measures processor time and not elapsed time, which makes the limit less
    // dependent on what else the machine is doing.
    const std::clock_t start = std::clock();
    for (size_t t = 0; t < kTargets.size(); ++t) {
        // The text of x alone is the chain of depth zero. Going from it to the half chain adds
        // 1000 rounds, and going from the half to the whole adds another 1000, so the two
        // differences in length have to agree.
        const size_t none = PrintFor(x, kTargets[t], 1).size();
        const size_t half = PrintFor(shallow, kTargets[t], 1).size();
        const size_t whole = PrintFor(deep, kTargets[t], 1).size();
        // Each round of six levels adds the same text: the whole chain is written.
        EXPECT_EQ(whole - half, half - none) << kTargetNames[t];
    }
    // Covers three printings for each of the seven targets, 21 in total, with one limit for the
    // sum.
    const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    // Some hundredths of a second written in place; with the relations' and the logic's
    // texts copied at every level it took one to two seconds of processor time.
    EXPECT_LT(seconds, 0.4 * sanitizer_build::kTimeFactor);
}

}  // namespace test_system_printers
}  // namespace qb
