// The labels of the engine's own variables that the select mode shows beside a selected
// measurement: items of the measurement kinds, standing on transient items over the
// engine's objects, drawn with the measurements' images in a fixed order.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "doc/items/display/display_kinds.h"
#include "doc/model/results/result_options.h"
#include "engine/geometry/sym_vector.h"
#include "ui/drawview/figure/tests/figure_test_support.h"
#include "ui/modes/system_variable_handler.h"

namespace qb {
namespace test_system_variable_labels {

using figure_test::HeadlessFigure;

class SystemVariableLabelTest : public ::testing::Test, public HeadlessFigure {
protected:
    static SymScalar Variable(const wchar_t* name) { return SymScalar(name, HBReal(1.0)); }
};

TEST_F(SystemVariableLabelTest, LabelsAreDrawnInTheirFixedOrderOnlyWhileSystemVariablesAreShown) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(3, 4);
    const ktItemWeakRef circle = document.AddCircle(a, b);
    ASSERT_FALSE(circle.expired());
    const HBGObject pa = document.GetEngineObject(a);
    const HBGObject pb = document.GetEngineObject(b);
    ktSystemVariableHandler handler(&view);
    // Reported in an order unlike the drawing order, and unlike the names' order.
    handler.AddDirectionBetweenPoints(pa, pb, Variable(L"t0"));
    handler.AddRadius(document.GetEngineObject(circle), Variable(L"r0"));
    handler.AddAnimation(pa, pb, Variable(L"p0"));
    handler.AddDistance(pa, pb, Variable(L"d0"));
    handler.AddCoordinates(pb, SymVector(Variable(L"x0"), Variable(L"y0"), false));

    const ktResultOptions saved = ktResultOptions::GetDefaults();
    struct Case {
        bool shown;
        // The texts drawn, one after the other: the typeset names of the coordinates, the
        // distance, the radius, the place along the path (plain text) and the direction.
        std::string texts;
    };
    for (const Case& c : {Case{true, "x0y0d0r0p0t0"}, Case{false, ""}}) {
        SCOPED_TRACE(c.shown);
        ktResultOptions options = saved;
        options.ShowSystem = c.shown;
        ktResultOptions::SetDefaults(options);
        device.ClearLog();
        EXPECT_EQ(handler.Draw(dc, *view.GetTransform()), c.shown);
        std::string texts;
        for (const std::string& line : device.GetLog()) {
            if (line.rfind("text \"", 0) != 0) continue;
            const std::size_t open = line.find('"');
            texts += line.substr(open + 1, line.find('"', open + 1) - open - 1);
        }
        EXPECT_EQ(texts, c.texts) << device.GetLogText();
        if (!c.shown) {
            EXPECT_TRUE(device.GetLog().empty()) << device.GetLogText();
            continue;
        }
        // The direction's line, from A to B, comes after its label.
        const wxPoint from = Device(0, 0);
        const wxPoint to = Device(3, 4);
        EXPECT_EQ(device.GetLog().back().rfind("line " + std::to_string(from.x) + "," + std::to_string(from.y) + " " +
                                                   std::to_string(to.x) + "," + std::to_string(to.y) + " ",
                                               0),
                  0u)
            << device.GetLogText();
    }
    ktResultOptions::SetDefaults(saved);
}

TEST_F(SystemVariableLabelTest, LabelsAreTransientItemsOfTheMeasurementKindsOutsideTheDocument) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(3, 4);
    const ktItemWeakRef circle = document.AddCircle(a, b);
    const std::size_t items = document.GetItemSet()->DrawOrder().Items().size();
    const HBGObject pa = document.GetEngineObject(a);
    const HBGObject pb = document.GetEngineObject(b);
    ktSystemVariableHandler handler(&view);
    handler.AddDistance(pa, pb, Variable(L"d0"));
    handler.AddDirectionBetweenPoints(pa, pb, Variable(L"t0"));
    handler.AddRadius(document.GetEngineObject(circle), Variable(L"r0"));
    handler.AddCoordinates(pb, SymVector(Variable(L"x0"), Variable(L"y0"), false));

    std::vector<std::weak_ptr<ktItem>> labels;
    for (const auto& [category, entries] : handler.GetDisplayItems()) {
        SCOPED_TRACE(std::string(category.begin(), category.end()));
        ASSERT_EQ(entries.size(), 1u);
        const std::shared_ptr<ktItem>& label = entries.front().label;
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetDisplayKind(), kSystemVariableDisplayKind);
        // The label stands on transient items over the engine's own objects.
        ktItemWeakList parents;
        label->GetParents(parents, *document.CreateItemLookup());
        ASSERT_FALSE(parents.empty());
        const auto& inDocument = document.GetItemSet()->DrawOrder().Items();
        for (const ktItemWeakRef& parent : parents) {
            const ktItemPtr item = parent.lock();
            ASSERT_NE(item, nullptr);
            EXPECT_TRUE(item->GetEngineObject());
            EXPECT_EQ(std::find(inDocument.begin(), inDocument.end(), item), inDocument.end());
        }
        labels.push_back(label);
    }
    EXPECT_EQ(labels.size(), 4u);
    EXPECT_EQ(document.GetItemSet()->DrawOrder().Items().size(), items);
    handler.Clear();
    for (const std::weak_ptr<ktItem>& label : labels) EXPECT_TRUE(label.expired());
}

}  // namespace test_system_variable_labels
}  // namespace qb
