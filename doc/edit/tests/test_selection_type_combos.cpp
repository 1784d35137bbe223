/*
 * Checks the predicates that classify a selection by its numeric type codes. Most of them look for
 * a code from a fixed set in any of three positions, so tables sweep the codes 0 to 40 through
 * each position and compare the answer with membership in the set. Where the answer depends on how
 * positions or counts combine, single examples are used instead. The predicates take either three
 * plain codes or a whole ktSelectionType, and the tests share no state, so their order does not
 * matter.
 */
#include "doc/edit/selection_type_combos.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace qb {
namespace test_selection_type_combos {

using Predicate = bool (*)(int, int, int);

// One row of the sweep: a label for the failure messages, the predicate, and the full set of codes
// it has to accept.
struct ComboCase {
    std::string name;
    Predicate predicate;
    std::set<int> codes;  // any of these in any position
};

TEST(SelectionTypeCombos, EachComboAcceptsItsCodesInAnyPositionAndNothingElse) {
    const std::vector<ComboCase> cases = {
        {"B", IsTypeComboB, {3, 4, 5, 6, 9}}, {"C", IsTypeComboC, {11}},
        {"D", IsTypeComboD, {12, 13, 14, 26, 27}}, {"E", IsTypeComboE, {11, 12, 19}},
        {"F", IsTypeComboF, {4, 8, 33}}, {"G", IsTypeComboG, {11, 19}},
        {"H", IsTypeComboH, {3, 4, 5}}, {"I", IsTypeComboI, {2, 3, 4}},
        {"J", IsTypeComboJ, {3, 12, 17}}, {"K", IsTypeComboK, {12}},
    };
    for (const ComboCase& c : cases) {
        for (int code = 0; code <= 40; ++code) {
            const bool expected = c.codes.count(code) != 0;
            EXPECT_EQ(c.predicate(code, 0, 0), expected) << c.name << " first " << code;
            // The fillers 40 and 0 belong to none of the sets, so only the position under test can
            // make the answer true: K accepts (40, 12, 0) because of the 12 alone. A new row must
            // not contain either filler.
            EXPECT_EQ(c.predicate(40, code, 0), expected) << c.name << " second " << code;
            EXPECT_EQ(c.predicate(40, 0, code), expected) << c.name << " third " << code;
        }
    }
}

TEST(SelectionTypeCombos, ComboANeedsThreeWithElevenOrACongruenceCode) {
    EXPECT_TRUE(IsTypeComboA(3, 11, 0));   // a single segment
    // The 11 counts in the third position as well, behind an unrelated 7.
    EXPECT_TRUE(IsTypeComboA(3, 7, 11));   // a single vector
    EXPECT_TRUE(IsTypeComboA(13, 12, 0));  // two segments
    EXPECT_TRUE(IsTypeComboA(18, 17, 0));  // three segments
    EXPECT_FALSE(IsTypeComboA(3, 0, 0));   // an infinite line
    // Neither half is enough by itself: 3 without 11 fails above, and 11 without 3 fails here.
    EXPECT_FALSE(IsTypeComboA(11, 0, 0));  // two points
    EXPECT_FALSE(IsTypeComboA(12, 28, 0));
}

TEST(SelectionTypeCombos, ComboLTakesTheWholeSelectionType) {
    for (const int code : {4, 5, 6, 9, 20, 21}) {
        EXPECT_TRUE(IsTypeComboL(ktSelectionType{code, 0, 0, 0, 0})) << code;
        // The 40 in front matches nothing, so the code must be found in the third position too.
        EXPECT_TRUE(IsTypeComboL(ktSelectionType{40, 0, code, 0, 0})) << code;
    }
    EXPECT_TRUE(IsTypeComboL(ktSelectionType{6, 9, 0, 0, 0}));
    // Codes that other combos accept, such as 3 and 11, mean nothing to this one.
    EXPECT_FALSE(IsTypeComboL(ktSelectionType{3, 11, 0, 0, 0}));
    EXPECT_FALSE(IsTypeComboL(ktSelectionType{19, 16, 0, 0, 0}));
}

// The three selection tests the tangency action and the annotation of a selection ask:
// each code in any position, and the plain figure without arcs and n-gons.
TEST(SelectionTypeCombos, TangencyLineCurveAndPlainFigureSelections) {
    using Test = bool (*)(const ktSelectionType&);
    const struct {
        const char* name;
        Test test;
        std::set<int> codes;
    } cases[] = {
        {"tangency", IsTangencySelection, {23, 14}},
        {"line and curve", IsLineCurveSelection, {27, 26, 14}},
    };
    for (const auto& c : cases) {
        for (int code = 0; code <= 40; ++code) {
            // Code 14 is in both sets, so the two tests overlap there and are not alternatives to
            // each other.
            const bool expected = c.codes.count(code) != 0;
            EXPECT_EQ(c.test(ktSelectionType{code, 0, 0, 0, 0}), expected) << c.name << " first " << code;
            EXPECT_EQ(c.test(ktSelectionType{40, code, 0, 0, 0}), expected) << c.name << " second " << code;
            EXPECT_EQ(c.test(ktSelectionType{40, 0, code, 0, 0}), expected) << c.name << " third " << code;
        }
    }
    const struct {
        ktSelectionType type;
        bool plain;
    } figures[] = {
        {{2, 0, 0, 0, 0}, true},   {{29, 0, 0, 0, 0}, true},  {{16, 11, 0, 0, 0}, true},
        {{10, 0, 0, 1, 0}, false}, {{29, 0, 0, 0, 2}, false}, {{1, 0, 0, 0, 0}, false},
        {{34, 0, 0, 0, 0}, false}, {{40, 29, 0, 0, 0}, false},
    };
    // The last two numbers of a row are the arc and n-gon counts. Code 29 alone is plain, with two
    // n-gons it is not, and behind a 40 it is not either, so here the first position decides.
    for (const auto& f : figures) {
        EXPECT_EQ(IsPlainFigureSelection(f.type), f.plain)
            << f.type.primary << " arcs " << f.type.arcCount << " n-gons " << f.type.ngonCount;
    }
}

}  // namespace test_selection_type_combos
}  // namespace qb
