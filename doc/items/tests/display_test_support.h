/*
 * Flattens a display block into an ordered list of name and text pairs and compares two such lists
 * with gtest. The Describe helpers turn a compound value (colour, font, plot, table) into one
 * string, and the collecting functions ask the block's getters for a given kind and label the
 * answers. ExpectSameValues then pairs entries by index, so both lists must come from the same
 * collecting function. Nothing here keeps state, and the functions are inline so that several test
 * sources can include the header.
 */
#pragma once

// Shared by the display-property tests: every effective value of a block for a
// kind as named texts, so two blocks can be compared property by property with
// failures that name the property.

#include "doc/items/display/display_properties.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qb {
namespace display_test_support {

// The text is what gets compared; the name serves the failure message.
struct NamedValue {
    std::string name;
    std::string text;
};

// An invalid colour becomes "unset" before its channels are read, so it matches another invalid
// colour whatever numbers the two hold. Channels 10, 20, 30 with alpha 40 give "10,20,30,40".
inline std::string DescribeColour(const ktColour& colour) {
    if (!colour.IsOk()) return "unset";
    return std::to_string(colour.Red()) + "," + std::to_string(colour.Green()) + "," +
           std::to_string(colour.Blue()) + "," + std::to_string(colour.Alpha());
}

// As with colours, an invalid font collapses to one word. The face name is quoted so that an empty
// name or a trailing space still shows in a failure message.
inline std::string DescribeFont(const ktFontDescription& font) {
    if (!font.IsOk()) return "unset";
    return std::to_string(font.pointSize) + "pt " + std::to_string(font.family) + "/" +
           std::to_string(font.style) + "/" + std::to_string(font.weight) +
           (font.underlined ? " underlined " : " ") + "'" + font.faceName.ToStdString() + "' " +
           std::to_string(font.encoding);
}

// Writes the axes settings first and then one bracketed group per layer, so a difference in a
// single layer changes the whole text.
inline std::string DescribePlot(const ktPlotProperties& plot) {
    std::string text = DescribeColour(plot.GetAxesColour()) + " " +
                       DescribeFont(plot.GetAxesFont()) + " " +
                       DescribeColour(plot.GetAxesTextColour()) + " " +
                       std::to_string(plot.GetAxesStyle()) + " " +
                       std::to_string(plot.GetAxesWidth());
    // The bound comes from the class, so the loop follows a change in the number of layers.
    for (int layer = 0; layer < ktPlotProperties::kLayerCount; ++layer) {
        text += " [" + DescribeColour(plot.GetLayerColour(layer)) + " " +
                std::to_string(plot.GetLayerStyle(layer)) + " " +
                std::to_string(plot.GetLayerWidth(layer)) + "]";
    }
    return text;
}

// Five settings share one string, so a mismatch is reported as "table" and the two texts have to
// be read to see which setting differs.
inline std::string DescribeTable(const ktTableProperties& table) {
    return DescribeColour(table.GetFontColour()) + " " + DescribeFont(table.GetFont()) + " " +
           std::to_string(table.GetHorizontalAlignment()) + " " +
           std::to_string(table.GetVerticalAlignment()) + " " +
           (table.GetShowRowLabels() ? "labels" : "no labels");
}

// The values the configuration keeps (everything but axis units and permanent).
inline std::vector<NamedValue> StoredEffectiveValues(const ktDisplayProperties& block, int kind) {
    // Takes an int, so a getter's answer is compared as a whole number.
    auto number = [](int value) { return std::to_string(value); };
    auto flag = [](bool value) { return std::string(value ? "true" : "false"); };
    // The order is part of the contract, because lists are matched by position. A property left
    // out of this list goes unnoticed by the comparisons that use it.
    return {
        {"fill colour", DescribeColour(block.GetFillColor(kind))},
        {"fill style", number(block.GetFillStyle(kind))},
        {"line colour", DescribeColour(block.GetLineColor(kind))},
        {"line style", number(block.GetLineStyle(kind))},
        {"line width", number(block.GetLineWidth(kind))},
        {"arrowhead size", number(block.GetArrowheadSize(kind))},
        {"arrowhead style", number(block.GetArrowheadStyle(kind))},
        {"arrowhead visible", flag(block.GetArrowheadVisible(kind))},
        {"point colour", DescribeColour(block.GetPointColor(kind))},
        {"point size", number(block.GetPointSize(kind))},
        {"text colour", DescribeColour(block.GetTextColor(kind))},
        {"text font", DescribeFont(block.GetTextFont(kind))},
        {"visible", flag(block.GetVisible(kind))},
        {"subdivisions", number(block.GetAxisSubdivisions(kind))},
        {"angle mode", number(block.GetAngleMode(kind))},
        {"line-equation style", number(block.GetLineEquationStyle(kind))},
        {"pinned", flag(block.GetPinned(kind))},
        {"int-var complexity", number(block.GetIntVarComplexity(kind))},
        {"decimal digits", number(block.GetDecimalDigits(kind))},
        {"angle degrees", number(block.GetAngleDegrees(kind))},
        {"transparency", number(block.GetTransparency(kind))},
        {"hide during drag", flag(block.GetHideDuringDrag(kind))},
        {"smart-board mode", flag(block.GetSmartBoardMode(kind))},
        {"tic count", number(block.GetTicCount(kind))},
        {"hide symbol", flag(block.GetHideSymbol(kind))},
        {"angle-congruence style", number(block.GetAngleCongruenceStyle(kind))},
        {"axis labels", flag(block.GetAxisLabels(kind))},
        {"plot", DescribePlot(block.GetPlotProperties(kind))},
        {"table", DescribeTable(block.GetTableProperties(kind))},
    };
}

// The two extra values go at the end, so the leading entries keep the indexes they have in
// StoredEffectiveValues.
inline std::vector<NamedValue> AllEffectiveValues(const ktDisplayProperties& block, int kind) {
    std::vector<NamedValue> values = StoredEffectiveValues(block, kind);
    values.push_back({"axis units", std::to_string(block.GetAxisUnits(kind))});
    values.push_back({"permanent", block.GetPermanent(kind) ? "true" : "false"});
    return values;
}

// The context is put before the property name in a failure, which tells apart several comparisons
// made in one test.
inline void ExpectSameValues(const std::vector<NamedValue>& actual,
                             const std::vector<NamedValue>& expected, const std::string& context) {
    // Guards the indexing below. A fatal failure here leaves this function but not the test that
    // called it, which carries on with its next statement.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        // A mismatch does not stop the loop, so one run lists the differing properties together.
        // The names of the two entries are not checked against each other.
        EXPECT_EQ(actual[i].text, expected[i].text) << context << ": " << actual[i].name;
    }
}

}  // namespace display_test_support
}  // namespace qb
