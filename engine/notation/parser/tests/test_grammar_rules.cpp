// The parse tables hold the language's rules: numbers, left-hand sides and right-hand
// side lengths as the reduce action expects them.

#include <gtest/gtest.h>

#include <string>

#include "engine/notation/parser/algebra_parser_yacc.h"

namespace qb {
namespace test_grammar_rules {

// Pins the parser's grammar rules against a hand-written table in which an entry's position is its
// rule number. The test walks the table in order, asks AlgebraGrammarRule for each number and
// compares name and length, so inserting or moving a rule shifts the entries after it.
struct Rule {
    const char* left;
    // Count of right-hand symbols, which a reduction takes off the parse stack; rule 9, a
    // disjunction of three symbols, has 3.
    int32_t length;
};

// Rule 0 is the accepting rule (start: input eof; Bison names it $accept).
constexpr Rule kRules[] = {
    {"$accept", 2},      {"input", 1},        {"statement", 1},    {"statement", 1},
    {"statement", 1},    {"point_expr", 5},   {"point_expr", 7},   {"logical_expr", 1},
    {"disjunction", 1},  {"disjunction", 3},  {"conjunction", 1},  {"conjunction", 3},
    {"negation", 1},     {"negation", 2},     {"relation", 3},     {"relation", 3},
    {"conjunction", 5},  {"relation", 3},     {"expr", 1},         {"sum_expr", 1},
    {"sum_expr", 3},     {"sum_expr", 3},     {"product_expr", 1}, {"product_expr", 3},
    {"product_expr", 3}, {"signed_expr", 1},  {"signed_expr", 2},  {"signed_expr", 2},
    {"power_expr", 1},   {"power_expr", 3},   {"postfix_expr", 1}, {"postfix_expr", 3},
    {"postfix_expr", 4}, {"postfix_expr", 3}, {"postfix_expr", 4}, {"postfix_expr", 4},
    {"postfix_expr", 5}, {"postfix_expr", 4}, {"postfix_expr", 4}, {"atom", 1},
    {"derived_fn", 2},   {"derived_fn", 2},   {"atom", 1},         {"atom", 1},
    {"atom", 3},         {"atom", 1},         {"expr", 2},         {"expr", 3},
    {"arg_list", 1},     {"arg_list", 3},     {"arg_list", 1},     {"arg_list", 3},
};

TEST(AlgebraGrammar, RulesMatchTheLanguagesTable) {
    const char* left = nullptr;
    int32_t length = 0;
    for (int32_t r = 0; r < static_cast<int32_t>(std::size(kRules)); ++r) {
        // Stops the test on failure, because left may still be null and std::string must not be
        // built from null.
        ASSERT_TRUE(AlgebraGrammarRule(r, &left, &length)) << r;
        // Wrapped in std::string to compare characters, not pointers.
        EXPECT_EQ(std::string(left), kRules[r].left) << "rule " << r;
        EXPECT_EQ(length, kRules[r].length) << "rule " << r;
    }
    // The table covers rules 0 to 51, so 52 must be refused; a rule appended to the grammar alone
    // fails here.
    EXPECT_FALSE(AlgebraGrammarRule(static_cast<int32_t>(std::size(kRules)), &left, &length));
}

}  // namespace test_grammar_rules
}  // namespace qb
