// The "Output" rows of the properties grid without a window: which rows a flag word asks
// for, what each shows and when it can be changed for a result's options, and what a
// change does; and how the changed rows reach the selected result of a real document, in
// one step with its display rows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doc/items/item.h"
#include "doc/model/item_set.h"
#include "ui/dialogs/properties/output_rows.h"
#include "ui/dialogs/properties/selection_properties.h"
#include "ui/plots/dialogs/tests/output_document_support.h"

namespace qb {
namespace {

// Needs only the flag word, because the choice of rows does not depend on any result's options.
std::vector<std::string> Labels(int flags) {
    std::vector<std::string> labels;
    for (const ktOutputRowSpec& row : BuildOutputRows(flags)) labels.push_back(row.label.ToStdString());
    return labels;
}

// Holds the environment alone; these tests work on plain option values and need no document.
class OutputRows : public ::testing::Test {
protected:
    results_test_support::ResultsEnvironment environment;
};

// The order of the rows is fixed by the grid and not by the caller, and a flag word of 0 gives no
// rows.
TEST_F(OutputRows, TheFlagWordChoosesTheRowsInTheGridsOrder) {
    EXPECT_EQ(Labels(kShowNameRow), std::vector<std::string>{"Show Name"});
    EXPECT_EQ(Labels(kAllOutputRows),
              (std::vector<std::string>{"Use Assumptions", "Use Intermediate Variables", "Show Intermediate Variables",
                                        "Show Name", "Show On Diagram", "Show In Output Window",
                                        "Show System Variables", "Too Big for Diagram",
                                        "Maximum Size Allowed On Diagram"}));
    EXPECT_TRUE(BuildOutputRows(0).empty());
    // Named by the kind that has no display properties and the option's flag.
    const std::vector<ktOutputRowSpec> rows = BuildOutputRows(kShowNameRow | kMaximumSizeOnDiagramRow);
    ASSERT_EQ(rows.size(), 2u);
    // Same name pattern as the display rows: the kind, 17, in two decimal digits, then the flag in
    // ten hexadecimal digits, here 40 and 4.
    EXPECT_EQ(rows[0].name, wxS("170000000040"));
    EXPECT_EQ(rows[1].name, wxS("170000000004"));
    EXPECT_TRUE(rows[1].isLevel);
    std::vector<std::string> levels;
    for (const ktPropertyChoice& choice : SizeLevelChoices()) levels.push_back(choice.label.ToStdString());
    EXPECT_EQ(levels, (std::vector<std::string>{"0 (Small)", "1", "2", "3", "4", "5", "6 (Large)"}));
}

// A row shows the option's effective value, which can differ from the stored one. With ShowName
// stored as false but ShowInOutput true, the name row reads true and is locked. With ShowInDiagram
// true but TooBig also true, the diagram row reads false and is locked.
TEST_F(OutputRows, EachRowShowsTheEffectiveOptionAndIsEnabledByTheOthers) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because none of the lambdas captures anything.
        void (*set)(ktResultOptions&);
        int bit;
        bool value;
        bool enabled;
    };
    const auto onDiagramOnly = [](ktResultOptions& o) {
        o.ShowInDiagram = true;
        o.ShowInOutput = false;
        o.ShowName = false;
        o.TooBig = false;
    };
    // When a result is too big, the output window row follows ShowInOutputIfTooBig instead of
    // ShowInOutput: false and true are stored, and the row shows true. The row for using
    // intermediate variables is the inverse of SubIntermediate, so false there shows as ticked.
    const Case cases[] = {
        {"on the diagram alone: the stored name flag, changeable", onDiagramOnly, kShowNameRow, false, true},
        {"in the output window: the name is shown and fixed",
         [](ktResultOptions& o) { o.ShowName = false; o.ShowInOutput = true; }, kShowNameRow, true, false},
        {"too big: not on the diagram, and fixed",
         [](ktResultOptions& o) { o.ShowInDiagram = true; o.TooBig = true; }, kShowOnDiagramRow, false, false},
        {"too big: the output window's too-big choice",
         [](ktResultOptions& o) { o.TooBig = true; o.ShowInOutput = false; o.ShowInOutputIfTooBig = true; },
         kShowInOutputWindowRow, true, true},
        {"intermediate variables substituted: none to show",
         [](ktResultOptions& o) { o.SubIntermediate = true; o.ShowIntermediate = true; },
         kShowIntermediateVariablesRow, true, false},
        {"intermediate variables used", [](ktResultOptions& o) { o.SubIntermediate = false; },
         kUseIntermediateVariablesRow, true, true},
        {"assumptions", [](ktResultOptions& o) { o.UseAssumptions = true; }, kUseAssumptionsRow, true, true},
        {"system variables", [](ktResultOptions& o) { o.ShowSystem = false; }, kShowSystemVariablesRow, false, true},
    };
    for (const Case& c : cases) {
        // New options for each case, so fields that a case does not set have their default values
        // and nothing carries over from the case before.
        ktResultOptions options;
        c.set(options);
        const ktOutputRowState state = OutputRowState(options, c.bit, 3);
        EXPECT_EQ(state.value, c.value) << c.what;
        EXPECT_EQ(state.enabled, c.enabled) << c.what;
    }
    // The level comes from the third argument and is handed through as it is; the options do not
    // contain it.
    EXPECT_EQ(OutputRowState(ktResultOptions(), kMaximumSizeOnDiagramRow, 5).level, 5);
}

TEST_F(OutputRows, AChangeWritesItsOptionAlone) {
    ktResultOptions options;
    // These three start as false so that the writes below are visible and the diagram row is not
    // already locked.
    options.TooBig = false;
    options.ShowInOutput = false;
    options.ShowInOutputIfTooBig = false;
    const ktResultOptions before = options;
    EXPECT_TRUE(ChangeOutputRow(options, kUseIntermediateVariablesRow, true));
    // The row asks about using the variables while the option is about substituting them, so
    // ticking the row clears the option.
    EXPECT_FALSE(options.SubIntermediate);
    EXPECT_TRUE(ChangeOutputRow(options, kShowInOutputWindowRow, true));
    // Shown in the output window also while it would be too big.
    EXPECT_TRUE(options.ShowInOutput);
    EXPECT_TRUE(options.ShowInOutputIfTooBig);
    EXPECT_EQ(options.ShowName, before.ShowName);
    EXPECT_EQ(options.ShowInDiagram, before.ShowInDiagram);
    // Ticking "Too Big" takes the result off the diagram without touching its stored flag.
    EXPECT_TRUE(ChangeOutputRow(options, kTooBigForDiagramRow, true));
    EXPECT_FALSE(OutputRowState(options, kShowOnDiagramRow, 0).enabled);
    EXPECT_EQ(options.ShowInDiagram, before.ShowInDiagram);
    // The level is no option of the result.
    const ktResultOptions kept = options;
    // False reports that nothing was written, and the comparison with the copy confirms it.
    EXPECT_FALSE(ChangeOutputRow(options, kMaximumSizeOnDiagramRow, true));
    EXPECT_TRUE(options == kept);
}

// --- The selection of a real document ---------------------------------------------------------

class OutputRowsOnADocument : public ::testing::Test {
protected:
    // Leaves one measured result selected, as Prepare expects. The assertion comes before the
    // selection, and a fatal failure in SetUp keeps the test body from running, so the tests can
    // lock measure without checking it again.
    void SetUp() override {
        ktDisplayProperties::InitFactoryDefaults();
        figure.Build();
        for (const ktItemPtr& item : figure.document.GetItemSet()->DrawOrder().Items())
            if (item->HasResult() == 1 && !measure.lock()) measure = item;
        ASSERT_TRUE(measure.lock());
        figure.document.DeselectAll();
        figure.document.SelectItems({measure}, true, true);
        figure.document.MarkSelectionOutOfDate();
    }
    ktResultOptions Options() const {
        ktResultOptions options;
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // be used in a function that returns one. Each call reads the item anew, so results taken
        // before and after an edit are independent copies.
        EXPECT_TRUE(measure.lock()->GetOutputName(options));
        return options;
    }

    results_test_support::ResultsEnvironment environment;
    output_document_test::OutputDocument figure;
    ktItemWeakRef measure;
};

// Sends display and output changes through a single Apply, which must count the item once although
// both its look and its options change.
TEST_F(OutputRowsOnADocument, ASymbolicResultOffersEveryRowAndTakesTheChangedOnesWithItsLook) {
    const std::optional<ktPropertyTarget> target = ktSelectionProperties::Prepare(figure.document);
    ASSERT_TRUE(target);
    // The full set of rows is expected only for a symbolic result, so the test stops here if the
    // figure's measurement is not one.
    ASSERT_TRUE(target->options.SymbolicMode);
    EXPECT_EQ(target->outputFlags, kAllOutputRows);
    // Only the mode differs in this copy, so the smaller set of rows is due to the mode alone.
    // With false as the second argument a numeric result offers no output rows.
    ktResultOptions numeric = target->options;
    numeric.SymbolicMode = false;
    EXPECT_EQ(ktSelectionProperties::OutputFlagsFor(numeric, true), kNumericResultOutputRows);
    EXPECT_EQ(ktSelectionProperties::OutputFlagsFor(numeric, false), 0);

    const ktResultOptions before = Options();
    ktPropertyEdit edit;
    edit.changes[kLineColorFlag].colour = ktColour(0, 0, 200);
    // The new values are negations of the current ones, so each row is a real change whatever the
    // figure starts with.
    edit.outputRows[kUseAssumptionsRow] = !before.UseAssumptions;
    // Negates the effective value through GetShowInOutput, since that is what the row shows; the
    // stored ShowInOutput may differ when the result is too big.
    edit.outputRows[kShowInOutputWindowRow] = !before.GetShowInOutput();
    edit.outputRows[kShowSystemVariablesRow] = !before.ShowSystem;
    // "Too Big" moves the program-wide level, which the command does: no option of the item.
    edit.outputRows[kTooBigForDiagramRow] = !before.TooBig;
    const ktPropertyEditOutcome outcome = ktSelectionProperties::Apply(figure.document, edit);
    EXPECT_EQ(outcome.itemsChanged, 1);
    EXPECT_TRUE(outcome.resultsNeedUpdate);
    // The request stays readable in the edit after Apply, so the caller can still act on it, while
    // the item's own TooBig must be unchanged.
    EXPECT_EQ(edit.TooBigForDiagram(), std::optional<bool>(!before.TooBig));
    const ktResultOptions after = Options();
    EXPECT_EQ(after.UseAssumptions, !before.UseAssumptions);
    EXPECT_EQ(after.GetShowInOutput(), !before.GetShowInOutput());
    EXPECT_EQ(after.ShowSystem, !before.ShowSystem);
    EXPECT_EQ(after.TooBig, before.TooBig);
    // Rows that were not in the edit keep their values, even though the same options were written
    // back.
    EXPECT_EQ(after.ShowName, before.ShowName);
    EXPECT_EQ(after.SubIntermediate, before.SubIntermediate);
    // Asks the item for its display kind, so the check does not depend on which kind the
    // measurement has.
    EXPECT_EQ(measure.lock()->GetDisplayProperties().GetLineColor(measure.lock()->GetDisplayKind()),
              ktColour(0, 0, 200));

    // "Too Big" alone changes no item.
    ktPropertyEdit tooBigOnly;
    tooBigOnly.outputRows[kTooBigForDiagramRow] = true;
    // IsEmpty is true although outputRows has an entry, because this row asks for no change to an
    // item. A caller that stops at an empty edit must look at TooBigForDiagram first.
    EXPECT_TRUE(tooBigOnly.IsEmpty());
    EXPECT_EQ(ktSelectionProperties::Apply(figure.document, tooBigOnly).itemsChanged, 0);
}

}  // namespace
}  // namespace qb
