/*
 * Holds the sentence shown for a disabled generator command against the rule that disables it.
 * Selection codes become a set of allowed kinds through SummariseSelectionShape, and the same
 * ktGeneratorRuleInput can then go to DecideGeneratorState and ExplainGeneratorState, so that rule
 * and explanation are compared on equal terms. Everything is built from plain values, with no
 * document or window.
 */
#include <gtest/gtest.h>

#include <set>

#include "ui/drawview/command_reasons.h"

namespace qb {
namespace test_command_reasons {

namespace {

// Codes left out stay 0, so Shape(11) is 11, 0, 0 while Shape(3, 11) has 11 as its secondary code;
// the two are different selections.
ktSelectionType Shape(int primary, int secondary = 0, int tertiary = 0) {
    ktSelectionType type;
    type.primary = primary;
    type.secondary = secondary;
    type.tertiary = tertiary;
    return type;
}

// Inverting a 64-bit zero sets all 64 bits, one for each of the kinds 0 to 63.
ktSelectionSummary AllKinds() { return ktSelectionSummary(~std::uint64_t{0}); }

// The baseline that is enabled as soon as the summary allows the kind. Tests change a field of it
// to get a disabled case; symbolic keeps its default here, so a case that needs it has to set it.
ktGeneratorRuleInput SelectModeInput(int kind, ktSelectionSummary summary) {
    ktGeneratorRuleInput input;
    input.hasDocument = true;
    input.modeId = 0;
    input.kind = kind;
    input.available = true;
    input.summary = summary;
    return input;
}

}  // namespace

TEST(CommandReasons, EveryGeneratorKindSaysWhatToSelectInItsOwnSentence) {
    const ktCommandSelectionKinds kinds;
    std::set<int> used;
    // Several commands can share a kind, as the symbolic and real forms of a measurement do, so
    // the set keeps each kind once; the size comparison below depends on that.
    for (const auto& [id, kind] : kinds.GetMap()) used.insert(kind);
    std::set<wxString> sentences;
    for (const int kind : used) {
        EXPECT_TRUE(HasSelectionHint(kind)) << kind;
        const wxString hint = SelectionHint(kind);
        EXPECT_TRUE(hint.StartsWith(wxS("Select "))) << hint;
        EXPECT_TRUE(hint.EndsWith(wxS("."))) << hint;
        sentences.insert(hint);
    }
    // Kinds that ask for different things never share a sentence.
    EXPECT_EQ(sentences.size(), used.size());
    // Kind 2 has no sentence of its own, and for -1, the kind of a command without one,
    // SelectionHint falls back to a general sentence.
    EXPECT_FALSE(HasSelectionHint(2));
    EXPECT_EQ(SelectionHint(-1), wxS("Select the items this command works on."));
}

// What a sentence names must be a selection the generator rule accepts for that kind.
TEST(CommandReasons, TheSelectionsTheSentencesNameAreAcceptedForTheirKind) {
    struct Case {
        int kind;
        ktSelectionType named;
        const char* what;
    };
    // Kind 21 has four rows because its sentence offers four choices. For Shape(3, 11) the summary
    // must allow 21, and the hint must contain "a segment" word for word.
    const Case cases[] = {
        {21, Shape(11), "two points"},          {21, Shape(3, 11), "a segment"},
        {21, Shape(19), "a point and a line"},  {21, Shape(10), "an arc"},
        {19, Shape(12), "two lines"},           {20, Shape(19), "a point and a line"},
        {4, Shape(12), "two lines"},            {5, Shape(4), "a circle"},
        {39, Shape(8), "a polygon"},            {9, Shape(4), "a circle"},
        {10, Shape(3, 11), "one, two or three segments"},      {10, Shape(18, 17), "three segments"},
        {11, Shape(13, 12), "two or three segments"},    {14, Shape(2), "a point"},
        {16, Shape(3), "a line"},               {18, Shape(3, 11), "a segment"},
        {24, Shape(6, 9), "a locus"},           {23, Shape(5), "a conic"},
        {27, Shape(20, 21), "a point and a line or curve"}, {28, Shape(23, 26), "a line and a circle"},
        {28, Shape(14), "two circles"},         {34, Shape(3, 11), "a segment"},
        {36, Shape(19), "a point and a line"},  {37, Shape(3), "one, two or three lines"},
        {38, Shape(17), "three lines"},         {49, Shape(23, 27), "a line and a circle or conic"},
        {50, Shape(5), "a curve"},              {50, Shape(20, 22), "a point and a curve"},
        {54, Shape(3, 7, 11), "a vector"},      {15, Shape(11), "figure elements"},
        {32, Shape(2), "the point, line or circle"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(SummariseSelectionShape(c.named).Allows(c.kind)) << c.kind << ": " << c.what;
        EXPECT_TRUE(SelectionHint(c.kind).Contains(wxString::FromUTF8(c.what))) << SelectionHint(c.kind);
    }
    EXPECT_EQ(SelectionHint(21),
              wxS("Select two points, a segment, a point and a line, or an arc to measure a distance."));
}

TEST(CommandReasons, TheGeneratorRuleExplainsEachWayItDisables) {
    const int distance = 21;
    const ktSelectionSummary nothing;
    const ktSelectionSummary fits = SummariseSelectionShape(Shape(11));
    const wxString hint = SelectionHint(distance);
    struct Case {
        const char* what;
        // The input's summary says what the rule may enable, while shape says what the form of the
        // selection alone would permit. Where shape allows the kind and the summary does not, the
        // reason lies in the items, and the selection hint would mislead.
        ktGeneratorRuleInput input;
        ktSelectionSummary shape;
        wxString expected;
    };
    ktGeneratorRuleInput noDocument = SelectModeInput(distance, fits);
    noDocument.hasDocument = false;
    ktGeneratorRuleInput notBuilt = SelectModeInput(distance, fits);
    notBuilt.available = false;
    ktGeneratorRuleInput symbolic = SelectModeInput(distance, fits);
    symbolic.symbolic = true;
    ktGeneratorRuleInput toolFits = SelectModeInput(distance, fits);
    toolFits.modeId = 5;
    // With another tool current and nothing that fits selected, both sentences are joined, so the
    // user learns of the second obstacle at once.
    ktGeneratorRuleInput toolEmpty = SelectModeInput(distance, nothing);
    toolEmpty.modeId = 5;
    // The refused rows differ by kind: for two points the shape allows both 20 and 21, yet an
    // empty summary gives the constraint sentence for 20 and "have this already" for 21.
    const Case cases[] = {
        {"enabled", SelectModeInput(distance, fits), fits, wxString()},
        {"no document", noDocument, fits, wxS("Open or create a figure first.")},
        {"not built", notBuilt, fits, wxS("The items of this command are not part of the program yet.")},
        {"symbolic", symbolic, fits,
         wxS("Measure with the Calculate menu, then select the measurement and choose Edit > Convert > To Symbolic, "
             "or To Symbolic in its right-click menu, to see it as a formula.")},
        {"another tool, selection fits", toolFits, fits, wxS("Choose the Select tool first.")},
        {"another tool, nothing selected", toolEmpty, nothing, wxS("Choose the Select tool first. ") + hint},
        {"nothing selected", SelectModeInput(distance, nothing), nothing, hint},
        {"wrong selection", SelectModeInput(distance, SummariseSelectionShape(Shape(4))),
         SummariseSelectionShape(Shape(4)), hint},
        {"the document refuses a fitting shape", SelectModeInput(distance, nothing), fits,
         wxS("The selected items have this already.")},
        {"the engine refuses a fitting constraint", SelectModeInput(20, nothing), fits,
         wxS("The figure cannot take this constraint: the selected items are fixed by their other constraints.")},
        {"two lines that meet already", SelectModeInput(28, nothing), SummariseSelectionShape(Shape(12)),
         wxS("The selected items meet already in every point two such items can have in common.")},
    };
    for (const Case& c : cases) EXPECT_EQ(ExplainGeneratorState(c.input, c.shape), c.expected) << c.what;
}

// A reason is given exactly when the rule disables, whatever the kind and the selection.
TEST(CommandReasons, AReasonComesExactlyWithADisabledGenerator) {
    const ktCommandSelectionKinds kinds;
    for (const auto& [id, kind] : kinds.GetMap()) {
        // Four combinations per command: a command that is not symbolic can be enabled only in
        // mode 0 with all kinds allowed, and a symbolic one needs a reason in all four.
        for (const ktSelectionSummary summary : {ktSelectionSummary(), AllKinds()}) {
            for (const int mode : {0, 5}) {
                ktGeneratorRuleInput input = SelectModeInput(kind, summary);
                input.modeId = mode;
                input.symbolic = IsSymbolicMeasurementCommand(id);
                const bool enabled = DecideGeneratorState(input) == ktGeneratorState::Enabled;
                EXPECT_EQ(ExplainGeneratorState(input, summary).empty(), enabled) << kind << " mode " << mode;
            }
        }
    }
}

TEST(CommandReasons, UndoAndRedoSayThereIsNothingLeft) {
    // The argument picks the direction: false asks about undo, true about redo.
    EXPECT_EQ(NothingToUndoReason(false), wxS("There is nothing to undo."));
    EXPECT_EQ(NothingToUndoReason(true), wxS("There is nothing to redo."));
    EXPECT_EQ(NoDocumentReason(), wxS("Open or create a figure first."));
}

}  // namespace test_command_reasons
}  // namespace qb
