#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "cmake/sanitizer_build.h"
#include "engine/algebra/factor_list.h"
#include "engine/expr/nodes/rv_numeric.h"
#include "engine/expr/tests/number_text.h"
#include "engine/expr/tests/test_nodes.h"

namespace qb {
namespace test_factor_list {

using testing_numbers::NumberText;
using Terms = std::vector<std::pair<std::wstring, uint32_t>>;

Terms TermsOf(const BigInteger& n) {
    Terms terms;
    // The list is a named local so that it outlives the loop over its terms.
    const FactorList list(n);
    for (const FactorList::Term& t : list.Terms()) {
        terms.emplace_back(t.factor.ToString(), t.multiplicity);
    }
    return terms;
}

BigInteger Int(int32_t n) { return BigInteger(n); }

TEST(SmallPrimes, AreTheFirstHundredPrimes) {
    EXPECT_EQ(SmallPrimes[0], 2);
    EXPECT_EQ(SmallPrimes[1], 3);
    EXPECT_EQ(SmallPrimes[24], 97);
    EXPECT_EQ(SmallPrimes[99], 541);
    // Strict ascent also rules out duplicates, and with the fixed values at both ends it keeps
    // every entry between 2 and 541.
    for (std::size_t i = 1; i < SmallPrimes.size(); ++i) {
        ASSERT_LT(SmallPrimes[i - 1], SmallPrimes[i]);
    }
}

TEST(FactorList, FactorsProductsOfPrimes) {
    struct Case {
        BigInteger n;
        Terms expected;
    };
    const Case cases[] = {
        {Int(12), {{L"2", 2}, {L"3", 1}}},
        {Int(8), {{L"2", 3}}},
        {Int(1), {{L"1", 1}}},
        {Int(2), {{L"2", 1}}},
        {Int(97), {{L"97", 1}}},
        {Int(30030), {{L"2", 1}, {L"3", 1}, {L"5", 1}, {L"7", 1}, {L"11", 1}, {L"13", 1}}},
        {Int(3 * 3 * 3 * 3 * 7 * 7 * 541), {{L"3", 4}, {L"7", 2}, {L"541", 1}}},
        // The 100th prime divides twice and nothing is left.
        {Int(292681), {{L"541", 2}}},
        // A prime above 541: the search stops at 29 (29 * 29 > 547).
        {Int(547), {{L"547", 1}}},
        {Int(2 * 547), {{L"2", 1}, {L"547", 1}}},
        // Two primes above 541 stay together as one cofactor.
        {Int(304679), {{L"304679", 1}}},
        {Int(1 << 20), {{L"2", 20}}},
        {Int(-12), {{L"2", 2}, {L"3", 1}}},  // the magnitude
        {BigInteger(L"1000000000000000000000000"), {{L"2", 24}, {L"5", 24}}},
        {BigInteger(L"295232799039604140847618609643520000000"),  // 34!
         {{L"2", 32},
          {L"3", 15},
          {L"5", 7},
          {L"7", 4},
          {L"11", 3},
          {L"13", 2},
          {L"17", 2},
          {L"19", 1},
          {L"23", 1},
          {L"29", 1},
          {L"31", 1}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TermsOf(c.n), c.expected) << c.n.ToString();
    }
}

// Zero has no prime factorization, so it comes back as one term with multiplicity 1, in the same
// way as 1 does.
TEST(FactorList, ZeroIsKeptWhole) { EXPECT_EQ(TermsOf(Int(0)), (Terms{{L"0", 1}})); }

TEST(FactorList, HighPowersOfSmallPrimesAreCheap) {
    // 2^65535 * 3^2: 4097 digits; 2 divides 65535 times.
    const BigInteger n = BigInteger(int32_t{2}).Power(65535) * Int(9);
    // The clock starts after n is built, so only the factoring and the conversion of the terms to
    // text count against the budget.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(TermsOf(n), (Terms{{L"2", 65535}, {L"3", 2}}));
    EXPECT_LT(std::chrono::steady_clock::now() - start,
              sanitizer_build::TimeBudget(std::chrono::seconds(2)));
}

TEST(FactorList, MultiplicitiesBeyondSixteenBits) {
    const BigInteger p = BigInteger(int32_t{2}).Power(65535);
    // The square of 2^65535 is 2^131070. A sixteen-bit count would wrap to 131070 - 65536 = 65534.
    EXPECT_EQ(TermsOf(p * p), (Terms{{L"2", 131070}}));
}

class FactorListPower : public ::testing::Test {
  protected:
    // Plain stand-in products and powers: the result is what the list builds.
    testing_nodes::TestKindsInFactory kinds_;
};

// Each multiplicity is multiplied by a/b and reduced. For 108 = 2^2 * 3^3 and 2/3 the exponents
// are 4/3 and 2; for 1/3 they are 2/3 and 1, and an exponent of 1 leaves the bare prime.
TEST_F(FactorListPower, RaisesEachTerm) {
    struct Case {
        int32_t n;
        uint16_t a, b;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {12, 1, 2, L"mul(2,pow(3,1/2))"},  // 2^1 is 2 itself
        {8, 2, 3, L"pow(2,2)"},            // a single factor, left as it is
        {8, 1, 3, L"2"},
        {1, 1, 2, L"pow(1,1/2)"},
        {4 * 27, 1, 3, L"mul(pow(2,2/3),3)"},
        {4 * 27, 2, 3, L"mul(pow(2,4/3),pow(3,2))"},
        {304679, 1, 2, L"pow(304679,1/2)"},
        // Flattening the running product puts its operands after the new factor.
        {2 * 3 * 5, 1, 2, L"mul(pow(5,1/2),pow(2,1/2),pow(3,1/2))"},
        // A fraction a/b in other than lowest terms still gives exact exponents.
        {2, 2, 4, L"pow(2,1/2)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberText(FactorList(Int(c.n)).Power(c.a, c.b)), c.expected)
            << c.n << " ^ " << c.a << "/" << c.b;
    }
}

// A zero denominator leaves no exponent to form, so the call throws instead of returning a node.
TEST_F(FactorListPower, ZeroDenominatorIsRejected) {
    EXPECT_THROW(FactorList(Int(12)).Power(1, 0), std::invalid_argument);
}

}  // namespace test_factor_list
}  // namespace qb
