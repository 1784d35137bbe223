// The rows the display-properties grid offers, their values and how changes are written
// back, and what "Set Properties" edits for a real document's selection: all without a
// window.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "doc/items/item.h"
#include "doc/model/item_set.h"
#include "ui/dialogs/properties/display_property_rows.h"
#include "ui/dialogs/properties/selection_properties.h"
#include "ui/plots/dialogs/tests/output_document_support.h"

namespace qb {
namespace {

// Keeps the order of BuildPropertyRows, so comparing the result checks order as well as content.
std::vector<std::string> Labels(int kind, const ktPropertyMask& mask, bool allowZero = false) {
    std::vector<std::string> labels;
    for (const ktPropertyRowSpec& row : BuildPropertyRows(kind, mask, allowZero))
        labels.push_back(row.label.ToStdString());
    return labels;
}

// Uses the full mask of the kind, that is, the rows a user would see for it.
std::vector<std::string> KindLabels(int kind) { return Labels(kind, GetDisplayPropertyMask(kind)); }

// The pointer leads into the caller's vector and is valid only while that vector lives unchanged.
// Null means that no row has the flag.
const ktPropertyRowSpec* FindRow(const std::vector<ktPropertyRowSpec>& rows, int flag) {
    for (const ktPropertyRowSpec& row : rows)
        if (row.flag == flag) return &row;
    return nullptr;
}

std::vector<std::pair<std::string, int>> ChoicesOf(int kind, int flag, bool allowZero = false) {
    // Held in a local because FindRow returns a pointer into it; passing the temporary directly
    // would leave the pointer dangling.
    const std::vector<ktPropertyRowSpec> rows = BuildPropertyRows(kind, ktPropertyMask::Of({flag}), allowZero);
    const ktPropertyRowSpec* row = FindRow(rows, flag);
    std::vector<std::pair<std::string, int>> choices;
    // Without a matching row the list stays empty, so a comparison with expected choices fails
    // instead of dereferencing null.
    if (row)
        for (const ktPropertyChoice& choice : row->choices) choices.emplace_back(choice.label.ToStdString(), choice.value);
    return choices;
}

// Compares whole lists, so a row that is added, lost or moved fails for its kind. The last two
// kinds must offer no rows at all.
TEST(DisplayPropertyRows, EachKindOffersItsRowsInTheGridsOrder) {
    const std::vector<std::string> lineRows{"Line Color", "Line Style", "Line Thickness"};
    // Takes the rows by value, so lineRows itself stays at three entries for the next use.
    const auto with = [](std::vector<std::string> rows, std::initializer_list<std::string> more) {
        rows.insert(rows.end(), more);
        return rows;
    };
    const std::map<int, std::vector<std::string>> expected{
        {kPointDisplayKind, {"Point Color", "Point Size"}},
        {kLineDisplayKind, with(lineRows, {"Segment Arrow Heads"})},
        {kCircleDisplayKind,
         with(lineRows, {"Fill Color", "Fill Style", "Fill Transparency (0% to 100%)"})},
        {kCalculationDisplayKind, with(lineRows, {"Font", "Line Equation Style"})},
        {kTextDisplayKind, {"Font", "Pinned"}},
        {kSelectionDisplayKind, with(lineRows, {"Transparency (0% to 100%)", "Smartboard mode"})},
        {kAxesDisplayKind, with(lineRows, {"Font", "Show Labels", "Subdivisions", "Visible"})},
        {kMathDisplayKind, {"Angle Mode", "Decimal Digits (0 to 8)"}},
        {kTraceDisplayKind, {"Transparency (0% to 100%)", "Hide during drag"}},
        {kPictureDisplayKind, {"Pinned", "Angle In Degrees (-359 to 359)", "Transparency (0% to 100%)"}},
        {kPlotDisplayKind, {}},
        {kTableDisplayKind, {}},
    };
    for (const auto& [kind, labels] : expected) EXPECT_EQ(KindLabels(kind), labels) << "kind " << kind;
}

TEST(DisplayPropertyRows, RowNamesCarryTheKindAndTheFlagInHexadecimal) {
    // The first two digits are the kind in decimal, the other ten a hexadecimal number with a
    // single bit set. Kind 4 and flag 17 give "04" and "0000200000"; kind 29 stays "29" rather
    // than becoming "1d". The category name is the two-digit prefix alone.
    EXPECT_EQ(MakePropertyRowName(4, 17), wxS("040000200000"));
    EXPECT_EQ(MakePropertyRowName(29, kLineColorFlag), wxS("294000000000"));
    EXPECT_EQ(MakeKindCategoryName(4), wxS("04"));
    // The font row is named by the text-font flag, also when only the colour applies.
    const std::vector<ktPropertyRowSpec> rows = BuildPropertyRows(6, ktPropertyMask::Of({kTextColorFlag}));
    // Stops the test before rows[0] is read if the list is empty.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, MakePropertyRowName(6, kTextFontFlag));
}

// The stored value is a code, not the position in the list: "None" comes first among the
// congruence styles but stores 2, and "Auto" comes first among the subdivisions but stores 999.
// Reordering the choices is therefore harmless to stored values, while renumbering them is not.
TEST(DisplayPropertyRows, ChoicesStoreTheirCodes) {
    using Choices = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(ChoicesOf(16, kDecimalDigitsFlag),
              (Choices{{"0 Digits", 0}, {"1 Digit ", 1}, {"2 Digits", 2}, {"3 Digits", 3}, {"4 Digits", 4},
                       {"5 Digits", 5}, {"6 Digits", 6}, {"7 Digits", 7}, {"8 Digits", 8}}));
    EXPECT_EQ(ChoicesOf(4, kTicCountFlag), (Choices{{"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}, {"5", 5}}));
    // With allowZero the list gains a "0" entry in front; the call above shows that it otherwise
    // starts at 1.
    EXPECT_EQ(ChoicesOf(4, kTicCountFlag, true).front(), (std::pair<std::string, int>{"0", 0}));
    EXPECT_EQ(ChoicesOf(11, kAxisSubdivisionsFlag),
              (Choices{{"Auto", 999}, {"None", 0}, {"2", 2}, {"4", 4}, {"5", 5}, {"8", 8}, {"10", 10}}));
    EXPECT_EQ(ChoicesOf(4, kAngleCongruenceStyleFlag), (Choices{{"None", 2}, {"Tics", 1}, {"Arcs", 0}}));
    EXPECT_EQ(ChoicesOf(2, kFillStyleFlag).at(1), (std::pair<std::string, int>{"None", 106}));
    EXPECT_EQ(ChoicesOf(1, kLineStyleFlag).back(), (std::pair<std::string, int>{"Dot dash", 104}));
    EXPECT_EQ(ChoicesOf(0, kPointSizeFlag).size(), 6u);
}

// One flag can have different labels. The hide flag reads "Hide Expression" for one kind and "Hide
// Symbol" for another, and transparency is called "Fill Transparency" for the kinds in the first
// loop.
TEST(DisplayPropertyRows, LabelsFollowTheKindAndTheOtherRows) {
    const ktPropertyMask hide = ktPropertyMask::Of({kHideSymbolFlag});
    EXPECT_EQ(Labels(kExpressionDisplayKind, hide), std::vector<std::string>{"Hide Expression"});
    EXPECT_EQ(Labels(kCalculationDisplayKind, hide), std::vector<std::string>{"Hide Symbol"});
    for (const int kind : {2, 26, 29})
        EXPECT_EQ(KindLabels(kind).back(), "Fill Transparency (0% to 100%)") << kind;
    // Index 3 is the fourth row; at() throws if a kind has fewer, so a missing row cannot pass
    // unnoticed.
    for (const int kind : {7, 13, 14, 15, 20})
        EXPECT_EQ(KindLabels(kind).at(3), "Transparency (0% to 100%)") << kind;
}

// The fraction is cut off towards zero before the range is checked: "-359.9" becomes -359 and is
// accepted for -359 to 359, although the typed number lies below the minimum. Surrounding blanks
// are ignored and empty text counts as 0, but a trailing "%" is refused.
TEST(DisplayPropertyRows, IntegerRowsReadWhatIsTypedAndRefuseWhatIsOutOfRange) {
    struct Case {
        const char* text;
        int min;
        int max;
        std::optional<int> expected;
    };
    // The case with 100 and 0 passes the bounds in reverse; they still describe the range 0 to
    // 100.
    const Case cases[] = {
        {"12.9", 0, 100, 12},  {"250", 0, 100, std::nullopt}, {"101", 0, 100, std::nullopt},
        {"-1", 0, 100, std::nullopt}, {"100", 100, 0, 100},   {" 7 ", 0, 100, 7},
        {"", 0, 100, 0},       {"abc", 0, 100, std::nullopt}, {"12%", 0, 100, std::nullopt},
        {"359", -359, 359, 359}, {"-359", -359, 359, -359}, {"360", -359, 359, std::nullopt},
        {"-360", -359, 359, std::nullopt}, {"-359.9", -359, 359, -359}, {"1e9", 0, 100, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseRangedInteger(wxString(c.text), c.min, c.max), c.expected) << c.text;
    const wxString message = RangeRefusalMessage(100, 0);
    EXPECT_NE(message.find(wxS("0")), wxString::npos);
    EXPECT_NE(message.find(wxS("100")), wxString::npos);
    EXPECT_NE(message.find(wxS("out of range")), wxString::npos);
}

// The defaults are shared by all blocks, not held by the fixture, so they are set up before each
// test and destroyed after it. The environment member is built before SetUp runs and outlives
// TearDown.
class DisplayPropertyValues : public ::testing::Test {
protected:
    void SetUp() override { ktDisplayProperties::InitFactoryDefaults(); }
    void TearDown() override { DestroyDefaultDisplayProperties(); }

    results_test_support::ResultsEnvironment environment;
};

TEST_F(DisplayPropertyValues, NothingChangedWritesNothing) {
    ktDisplayProperties block;
    block.SetLineWidth(3);
    // Copied after the width is set, so the mask comparison also shows that the block's own width
    // is neither lost nor joined by another value.
    const ktDisplayProperties before = block;
    EXPECT_FALSE(ApplyPropertyChanges(block, {}));
    EXPECT_EQ(block.GetPropertyMask(), before.GetPropertyMask());
    EXPECT_EQ(block.GetLineWidth(kCircleDisplayKind), 3);
}

// Takes each row through a read, a write and a second read. The mask must then mark the value as
// the block's own, even where it equals the default.
TEST_F(DisplayPropertyValues, AChangedRowBecomesTheBlocksOwnValue) {
    ktDisplayProperties block;
    const int kind = kCircleDisplayKind;
    for (const ktPropertyRowSpec& row : BuildPropertyRows(kind, GetDisplayPropertyMask(kind))) {
        // The value shown, written back unchanged, still becomes the block's own.
        const ktPropertyRowValue shown = ReadPropertyRow(block, kind, row);
        // A new block for each row, so the mask bit can only come from this row's write. It also
        // leaves block without values of its own for the checks after the loop.
        ktDisplayProperties written;
        EXPECT_TRUE(WritePropertyRow(written, row.flag, shown)) << row.label;
        EXPECT_TRUE(written.GetPropertyMask().Test(row.flag)) << row.label;
        EXPECT_EQ(ReadPropertyRow(written, kind, row).number, shown.number) << row.label;
        EXPECT_EQ(ReadPropertyRow(written, kind, row).colour, shown.colour) << row.label;
    }
    // One row value carries both font and colour, and a single write under the font flag stores
    // the two together.
    ktPropertyRowValue font;
    font.font = ktFontDescription::Swiss(17);
    font.colour = ktColour(10, 20, 30);
    EXPECT_TRUE(WritePropertyRow(block, kTextFontFlag, font));
    EXPECT_EQ(block.GetTextFont(kTextDisplayKind).pointSize, 17);
    EXPECT_EQ(block.GetTextColor(kTextDisplayKind), ktColour(10, 20, 30));
    // A colour row without a colour is skipped.
    EXPECT_FALSE(WritePropertyRow(block, kLineColorFlag, ktPropertyRowValue{}));
    EXPECT_FALSE(block.GetPropertyMask().Test(kLineColorFlag));
}

// Kinds that share a label collapse into the one listed last, so {26, 27, 28} leaves 28, while 26
// on its own stays 26. The order follows the labels and not the numbers: 29 (Circle) comes before
// 26 (Conic), and 32 (Vector) comes last.
TEST(DisplayPropertyKinds, KindsOfOneLabelMakeOneCategoryInLabelOrder) {
    EXPECT_EQ(OrderKindsByLabel({26, 27, 28}), std::vector<int>{28});
    // Circle, Conic, Curve, Label, Line, Point, Polygon, Trace, Vector.
    EXPECT_EQ(OrderKindsByLabel({8, 0, 32, 1, 29, 2, 18, 26, 21}), (std::vector<int>{29, 26, 18, 8, 1, 0, 2, 21, 32}));
}

// --- The selection of a real document ---------------------------------------------------------

class SelectionPropertiesTest : public ::testing::Test {
protected:
    // The factory defaults are set before Build so that they exist when the document's items are
    // created. The extra point c gives the tests a third point beside the figure's a and b.
    void SetUp() override {
        ktDisplayProperties::InitFactoryDefaults();
        figure.Build();
        c = figure.document.AddPoint(s_point(HBReal(5.0), HBReal(5.0)), HBReal(0.0));
    }
    // Clears the old selection first, so exactly the given items end up selected; an empty list
    // leaves nothing selected. The selection is marked out of date last, once its content is
    // final.
    void Select(const ktItemWeakList& items) {
        figure.document.DeselectAll();
        figure.document.SelectItems(items, true, true);
        figure.document.MarkSelectionOutOfDate();
    }
    // Returns the item's own block, so a setter called on it changes the document. The item must
    // still exist: an expired reference would lock to null. The temporary lock ends with the call,
    // and from then on the document keeps the item alive.
    ktDisplayProperties& Block(const ktItemWeakRef& item) { return item.lock()->GetDisplayProperties(); }

    // Declared first, so it is built before the document and destroyed after it.
    results_test_support::ResultsEnvironment environment;
    output_document_test::OutputDocument figure;
    ktItemWeakRef c;
};

// Starts with three different states: a has its own size 2, c its own size 5, and b has none.
// Changing only the colour must leave each of these as it was.
TEST_F(SelectionPropertiesTest, OnlyTheChangedRowsReachEveryItemAndWhatDifferedStays) {
    Block(figure.a).SetPointSize(2);
    Block(c).SetPointSize(5);
    Select({figure.a, figure.b, c});
    const std::optional<ktPropertyTarget> target = ktSelectionProperties::Prepare(figure.document);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->kind, kPointDisplayKind);
    EXPECT_FALSE(target->hasResult);
    // With mixed sizes the target shows 2, the value of a, and not the 5 of c. Writing that shown
    // value back to the whole selection would overwrite c.
    EXPECT_EQ(target->properties.GetPointSize(kPointDisplayKind), 2);
    ktPropertyEdit edit;
    // An edit lists changed rows by flag. The size has no entry here, so Apply must not touch it.
    edit.changes[kPointColorFlag].colour = ktColour(200, 0, 0);
    const ktPropertyEditOutcome outcome = ktSelectionProperties::Apply(figure.document, edit);
    EXPECT_EQ(outcome.itemsChanged, 3);
    for (const ktItemWeakRef& point : {figure.a, figure.b, c})
        EXPECT_EQ(Block(point).GetPointColor(kPointDisplayKind), ktColour(200, 0, 0));
    EXPECT_EQ(Block(figure.a).GetPointSize(kPointDisplayKind), 2);
    EXPECT_EQ(Block(c).GetPointSize(kPointDisplayKind), 5);
    // The untouched item did not gain the size as its own value.
    EXPECT_FALSE(Block(figure.b).GetPropertyMask().Test(kPointSizeFlag));
}

// DisabledReason and Prepare have to agree: where there is a reason, there is no target. An empty
// selection and a point together with a circle are both refused; the circle alone gives no reason.
TEST_F(SelectionPropertiesTest, ItemsOfSeveralKindsOrNoneCannotBeEdited) {
    Select({});
    EXPECT_FALSE(ktSelectionProperties::DisabledReason(&figure.document).empty());
    EXPECT_FALSE(ktSelectionProperties::Prepare(figure.document));
    const ktItemWeakRef circle = figure.document.AddCircle(figure.a, c);
    Select({figure.a, circle});
    EXPECT_FALSE(ktSelectionProperties::DisabledReason(&figure.document).empty());
    EXPECT_FALSE(ktSelectionProperties::Prepare(figure.document));
    Select({circle});
    EXPECT_TRUE(ktSelectionProperties::DisabledReason(&figure.document).empty());
}

TEST_F(SelectionPropertiesTest, AMeasurementsShowNameChangesWithItsRows) {
    ktItemWeakRef measure;
    // Takes the first item in drawing order whose HasResult is exactly 1; the lock check stops
    // later matches from replacing it.
    for (const ktItemPtr& item : figure.document.GetItemSet()->DrawOrder().Items())
        if (item->HasResult() == 1 && !measure.lock()) measure = item;
    ASSERT_TRUE(measure.lock());
    Select({measure});
    const std::optional<ktPropertyTarget> target = ktSelectionProperties::Prepare(figure.document);
    ASSERT_TRUE(target);
    EXPECT_TRUE(target->hasResult);
    const bool shown = target->options.ShowName;
    ktPropertyEdit edit;
    // Negating the current value makes this a real change whichever way the option starts out.
    edit.showName = !shown;
    const ktPropertyEditOutcome outcome = ktSelectionProperties::Apply(figure.document, edit);
    EXPECT_EQ(outcome.itemsChanged, 1);
    EXPECT_TRUE(outcome.resultsNeedUpdate);
    ktResultOptions after;
    ASSERT_TRUE(measure.lock()->GetOutputName(after));
    EXPECT_EQ(after.ShowName, !shown);
    // Show Name shares its options with other settings, so a neighbouring one is checked to have
    // stayed as it was.
    EXPECT_EQ(after.ShowInDiagram, target->options.ShowInDiagram);
}

}  // namespace
}  // namespace qb
