/*
 * Checks the rules behind the view's commands as plain functions of numbers, without a window. A
 * command id leads to a character in the symbol table or to a generator kind; a selection leads to
 * a 64-bit set of kinds, and DecideGeneratorState combines kind and set with the current mode. The
 * remaining tests cover which tool a mode marks, what a zoom key does and where a scroll event
 * moves the view.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ui/drawview/command_rules.h"
#include "ui/widgets/symbol_table.h"

namespace qb {
namespace test_command_rules {

// --- Symbol table --------------------------------------------------------------------------

TEST(DrawViewSymbolTable, FillsOnFirstLookupWithTheGreekAlphabetAndTheSigns) {
    // A new table is empty; the first GetCharacter call fills it, so IsFilled changes only once
    // the loop below has started.
    ktSymbolTable table;
    EXPECT_FALSE(table.IsFilled());
    struct Case {
        const char* command;
        std::uint16_t character;
    };
    const Case cases[] = {
        {"SYMBOL_LC_ALPHA", 0x03B1},   {"SYMBOL_LC_OMEGA", 0x03C9},  {"SYMBOL_LC_SIGMA", 0x03C3},
        {"SYMBOL_LC_RHO", 0x03C1},     {"SYMBOL_LC_LAMDA", 0x03BB},  {"SYMBOL_LC_PI", 0x03C0},
        {"SYMBOL_UC_ALPHA", 0x0391},   {"SYMBOL_UC_SIGMA", 0x03A3},  {"SYMBOL_UC_OMEGA", 0x03A9},
        {"SYMBOL_UC_LAMDA", 0x039B},   {"SYMBOL_UC_TAU", 0x03A4},    {"SYMBOL_APPROX_EQUAL", 0x2248},
        {"SYMBOL_DEGREES", 0x00B0},    {"SYMBOL_GT", 0x003E},        {"SYMBOL_GT_EQUAL", 0x2265},
        {"SYMBOL_LT", 0x003C},         {"SYMBOL_LT_EQUAL", 0x2264},  {"SYMBOL_NOT_EQUAL", 0x2260},
        {"SYMBOL_PLUS_MINUS", 0x00B1},
    };
    for (const Case& c : cases) EXPECT_EQ(table.GetCharacter(CommandId(c.command)), c.character) << c.command;
    EXPECT_TRUE(table.IsFilled());
    // 56 is 24 small letters, 24 capitals and 8 signs.
    EXPECT_EQ(table.Size(), 56u);
    // Neither the final sigma nor an id of another command.
    std::set<std::uint16_t> characters;
    // Two prefixes times 24 letters give 48 names, and the set reaches 48 members only if no two
    // of these commands share a character.
    for (const char* prefix : {"SYMBOL_LC_", "SYMBOL_UC_"}) {
        for (const char* letter : {"ALPHA", "BETA", "CHI", "DELTA", "EPSILON", "PHI", "GAMMA", "ETA", "IOTA",
                                   "KAPPA", "LAMDA", "MU", "NU", "OMICRON", "PI", "THETA", "RHO", "SIGMA", "TAU",
                                   "UPSILON", "OMEGA", "XI", "PSI", "ZETA"})
            characters.insert(table.GetCharacter(CommandId((std::string(prefix) + letter).c_str())));
    }
    EXPECT_EQ(characters.size(), 48u);
    // U+03C2, the final sigma, lies between rho and sigma: small alpha to omega spans 25 code
    // points for 24 letters, so filling by counting on from alpha has to step over it.
    EXPECT_EQ(characters.count(0x03C2), 0u);
    // 0 is the answer for an id without a character, so its absence shows that all 48 names were
    // found.
    EXPECT_EQ(characters.count(0), 0u);
    EXPECT_EQ(table.GetCharacter(CommandId("EDIT_SELECT_MODE")), 0);
    EXPECT_EQ(table.GetCharacter(-5), 0);
    // A second table fills on its own first lookup.
    ktSymbolTable other;
    EXPECT_FALSE(other.IsFilled());
    EXPECT_EQ(other.GetCharacter(CommandId("SYMBOL_LC_BETA")), 0x03B2);
    EXPECT_TRUE(other.IsFilled());
    // Indexing makes a missing entry, empty.
    EXPECT_EQ(other[CommandId("EDIT_SELECT_MODE")], 0);
    EXPECT_EQ(other.Size(), 57u);
}

// --- Selection kinds -----------------------------------------------------------------------

TEST(DrawViewSelectionKinds, EveryGeneratorCommandHasItsKind) {
    const ktCommandSelectionKinds kinds;
    // Counts commands, not kinds; several commands can map to the same kind.
    EXPECT_EQ(kinds.GetMap().size(), 62u);
    struct Case {
        const char* command;
        int kind;
    };
    // -1 means that the command has no kind. The two annotation commands at the top share kind 0,
    // so a kind cannot be turned back into one command.
    const Case cases[] = {
        {"CREATE_ANGLE_ANNOTATION", 0},     {"CREATE_PERPENDICULAR_ANNOTATION", 0}, {"CONSTRUCT_ANGLE_BISECTOR", 1},
        {"CALC_AREA_REAL", 5},              {"CONSTRAIN_CIRCLE_RADIUS", 8},         {"CONSTRUCT_DILATION", 15},
        {"CREATE_SLOPE_ANNOTATION", 16},    {"CALC_SLOPE_REAL", 18},                {"CALC_DISTANCE_REAL", 21},
        {"DRAW_ENVELOPE", 22},              {"CALC_EQUATION_PARAMETRIC_REAL", 24},  {"DRAW_EXPRESSION_ANNOTATION_MODE", 26},
        {"DRAW_LOCUS", 32},                 {"CONSTRUCT_POLYGON", 46},              {"CONSTRUCT_TRANSLATION", 52},
        {"CALC_VECTOR_COEFFICIENT_MEASUREMENT_REAL", 56},
        // Not generator commands with a kind.
        {"DRAW_FUNCTION", -1},              {"CONSTRUCT_AREA_UNDER_ARC", -1},       {"EDIT_SELECT_MODE", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(kinds.GetSelectionKind(CommandId(c.command)), c.kind) << c.command;
    // The symbolic and the real form of a measurement always share their kind.
    for (const char* base : {"ANGLE", "AREA", "CIRCLE_RADIUS", "COORDINATE", "DIRECTION", "DISTANCE",
                             "EQUATION_IMPLICIT", "EQUATION_PARAMETRIC", "PERIMETER", "SLOPE",
                             "VECTOR_COEFFICIENT_MEASUREMENT"}) {
        // AREA, for example, gives CALC_AREA_SYMBOLIC and CALC_AREA_REAL, both of kind 5; the
        // symbolic flag is what tells the pair apart.
        const std::string symbolic = std::string("CALC_") + base + "_SYMBOLIC";
        const std::string real = std::string("CALC_") + base + "_REAL";
        EXPECT_EQ(kinds.GetSelectionKind(CommandId(symbolic.c_str())), kinds.GetSelectionKind(CommandId(real.c_str())))
            << base;
        EXPECT_TRUE(IsSymbolicMeasurementCommand(CommandId(symbolic.c_str()))) << base;
        EXPECT_FALSE(IsSymbolicMeasurementCommand(CommandId(real.c_str()))) << base;
    }
}

TEST(DrawViewSelectionKinds, TheSummaryNeverAllowsKindsOutsideItsSet) {
    // With every bit set, only a range check can refuse. It has to come before the bit is read,
    // because shifting a 64-bit value by -1 or by 64 is undefined in C++.
    ktSelectionSummary summary(~std::uint64_t{0});
    EXPECT_TRUE(summary.Allows(0));
    EXPECT_TRUE(summary.Allows(63));
    EXPECT_FALSE(summary.Allows(-1));
    EXPECT_FALSE(summary.Allows(64));
}

// Only the three codes are set here; a test that needs an item count, such as ngonCount, sets it
// on the result.
ktSelectionType SelectionOf(int primary, int secondary = 0, int tertiary = 0) {
    ktSelectionType type;
    type.primary = primary;
    type.secondary = secondary;
    type.tertiary = tertiary;
    return type;
}

TEST(DrawViewSelectionKinds, TheShapeOfTheSelectionDecidesTheKinds) {
    EXPECT_EQ(SummariseSelectionShape(SelectionOf(1)).GetBits(), 0u);  // nothing selected
    struct Case {
        const char* what;
        ktSelectionType type;
        // Both sets are samples: a kind in neither of them is left unchecked, apart from the three
        // tested for every row at the end of the loop.
        std::set<int> allowed;
        std::set<int> refused;
    };
    // With an n-gon among the items, 15 and 52, the dilation and the translation in the kind table
    // above, must be refused while 22 is allowed.
    ktSelectionType ngonAndSegments = SelectionOf(25);
    ngonAndSegments.ngonCount = 1;
    const Case cases[] = {
        {"two points", SelectionOf(11), {19, 20, 21, 22, 34, 41, 15}, {0, 4, 5, 7, 12, 16, 36}},
        {"one point", SelectionOf(2), {12, 13, 14, 32, 15}, {21, 34}},
        {"one circle", SelectionOf(4), {5, 7, 8, 9, 39, 50, 32, 24, 23}, {12, 16, 21}},
        {"two lines", SelectionOf(12), {0, 1, 3, 4, 28, 38, 40, 19, 20}, {21, 34}},
        {"point and line", SelectionOf(19), {19, 20, 21, 27, 36, 43, 45}, {0, 34}},
        {"one vector", SelectionOf(3, 7), {16, 17, 18, 54, 55, 56, 37}, {12}},
        {"one n-gon", SelectionOf(33), {5, 39}, {15, 22}},
        {"an n-gon and segments", ngonAndSegments, {22}, {15, 47, 48, 52}},
        {"measures only", SelectionOf(37), {}, {15, 21, 22, 5}},
    };
    for (const Case& c : cases) {
        const ktSelectionSummary summary = SummariseSelectionShape(c.type);
        for (const int kind : c.allowed) EXPECT_TRUE(summary.Allows(kind)) << c.what << " kind " << kind;
        for (const int kind : c.refused) EXPECT_FALSE(summary.Allows(kind)) << c.what << " kind " << kind;
        // Kinds that no command of the view has are never set by a condition of theirs.
        EXPECT_FALSE(summary.Allows(26)) << c.what;
        EXPECT_FALSE(summary.Allows(29)) << c.what;
        EXPECT_FALSE(summary.Allows(57)) << c.what;
    }
}

TEST(DrawViewGeneratorRule, EnabledOnlyInTheSelectModeForTheRightSelectionAndABuiltGenerator) {
    ktSelectionSummary twoPoints = SummariseSelectionShape(SelectionOf(11));
    const auto state = [&](bool document, int mode, int kind, bool symbolic, bool available) {
        ktGeneratorRuleInput input;
        input.hasDocument = document;
        input.modeId = mode;
        input.kind = kind;
        input.symbolic = symbolic;
        input.available = available;
        input.summary = twoPoints;
        return DecideGeneratorState(input);
    };
    // The enabled base case; each call below changes exactly one argument of it.
    EXPECT_EQ(state(true, 0, 21, false, true), ktGeneratorState::Enabled);
    // Unchanged is a separate answer from Disabled, so a caller must not treat everything but
    // Enabled as a command to grey out.
    EXPECT_EQ(state(false, 0, 21, false, true), ktGeneratorState::Unchanged);   // no document: left alone
    EXPECT_EQ(state(true, 5, 21, false, true), ktGeneratorState::Disabled);     // a tool is current
    EXPECT_EQ(state(true, 0, 5, false, true), ktGeneratorState::Disabled);      // no area of two points
    EXPECT_EQ(state(true, 0, -1, false, true), ktGeneratorState::Disabled);     // no kind
    EXPECT_EQ(state(true, 0, 21, true, true), ktGeneratorState::Disabled);      // symbolic measurement
    EXPECT_EQ(state(true, 0, 21, false, false), ktGeneratorState::Disabled);    // not built
}

// --- Tools, zoom target, keys and scroll bars ------------------------------------------------

TEST(DrawViewToolMarks, TheCurrentModeMarksItsToolOnly) {
    struct Case {
        int mode;
        const char* marked;
    };
    // Modes 0 and 1 mark the same tool, so a tool does not identify a mode.
    const Case cases[] = {{0, "EDIT_SELECT_MODE"},  {1, "EDIT_SELECT_MODE"}, {3, "EDIT_DRAG_GRID_MODE"},
                          {30, "VIEW_PAN_MODE"},    {10, "DRAW_ELLIPSE_MODE"}, {11, "DRAW_HYPERBOLA_MODE"},
                          {39, "DRAW_NGON_MODE"},   {37, "DRAW_ARC"}};
    for (const Case& c : cases) {
        EXPECT_TRUE(IsToolMarked(CommandId(c.marked), c.mode)) << c.mode;
        EXPECT_STREQ(ToolNameForModeId(c.mode), c.marked);
    }
    EXPECT_FALSE(IsToolMarked(CommandId("DRAW_ELLIPSE_MODE"), 11));
    for (const int unmarked : {-1, 2, 15, 16, 18, 19, 20, 26, 27, 28, 29, 35, 36, 38}) {
        // A mode without a tool gives a null name, which callers must test before use. The -1 on
        // the next line is no command id and must not match such a mode by accident.
        EXPECT_EQ(ToolNameForModeId(unmarked), nullptr) << unmarked;
        EXPECT_FALSE(IsToolMarked(-1, unmarked)) << unmarked;
    }
}

TEST(DrawViewZoomTarget, AltChoosesTheGeometryControlTheViewElseTheDefault) {
    // The arguments are Alt, Control and the default target; 1 is the geometry and 0 the view.
    // Without a key the default passes through.
    EXPECT_EQ(ChooseZoomTarget(false, false, 1), 1);
    EXPECT_EQ(ChooseZoomTarget(false, false, 0), 0);
    EXPECT_EQ(ChooseZoomTarget(false, true, 1), 0);
    EXPECT_EQ(ChooseZoomTarget(true, false, 0), 1);
    EXPECT_EQ(ChooseZoomTarget(true, true, 0), 1);  // Alt wins
}

TEST(DrawViewZoomKeys, PlusAndMinusZoomOnlyWithAModifier) {
    struct Case {
        int key;
        bool alt;
        bool control;
        int zoom;
    };
    // 1 zooms in, -1 zooms out and 0 means no zoom. '=' counts as plus because on many keyboards +
    // is the shifted sign of that key.
    const Case cases[] = {
        {'+', false, true, 1},  {'=', false, true, 1}, {WXK_NUMPAD_ADD, false, true, 1}, {'+', true, false, 1},
        {'-', false, true, -1}, {WXK_NUMPAD_SUBTRACT, true, false, -1},
        {'+', false, false, 0}, {'-', false, false, 0}, {'a', false, true, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ClassifyZoomKey(c.key, c.alt, c.control), c.zoom) << c.key;
}

TEST(DrawViewScrollBars, TargetsStayInsideTheRange) {
    // Position 50, thumb 100, range 400: a line is 10.
    struct Case {
        wxEventType type;
        int expected;
    };
    // The highest position is range minus thumb, 400 - 100 = 300. Page up would reach 50 - 100 =
    // -50 and stops at 0; the tracked 350 stops at 300.
    const Case cases[] = {
        {wxEVT_SCROLLWIN_TOP, 0},           {wxEVT_SCROLLWIN_BOTTOM, 300},     {wxEVT_SCROLLWIN_LINEUP, 40},
        {wxEVT_SCROLLWIN_LINEDOWN, 60},     {wxEVT_SCROLLWIN_PAGEUP, 0},       {wxEVT_SCROLLWIN_PAGEDOWN, 150},
        {wxEVT_SCROLLWIN_THUMBTRACK, 300}, {wxEVT_SCROLLWIN_THUMBRELEASE, 300},
    };
    for (const Case& c : cases) EXPECT_EQ(ScrollTargetPosition(c.type, 50, 100, 400, 350), c.expected);
    EXPECT_EQ(ScrollTargetPosition(wxEVT_SCROLLWIN_THUMBTRACK, 50, 100, 400, 120), 120);
    // A range smaller than the thumb: the top is range - thumb.
    EXPECT_EQ(ScrollTargetPosition(wxEVT_SCROLLWIN_TOP, 0, 100, 60, 0), -40);
}

}  // namespace test_command_rules
}  // namespace qb
