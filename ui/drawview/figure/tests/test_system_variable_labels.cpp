// The labels of the engine's own variables that the select mode shows beside a selected
// measurement: items of the measurement kinds, standing on transient items over the
// engine's objects, drawn with the measurements' images in a fixed order.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/string.h>

#include "doc/items/display/display_kinds.h"
#include "doc/items/values/distance.h"
#include "doc/items/values/point_proportional.h"
#include "doc/model/results/result_options.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/geometry/sym_vector.h"
#include "engine/graph/gob_list.h"
#include "engine/graph/gobject.h"
#include "engine/graph/graph_type_codes.h"
#include "ui/drawview/figure/tests/figure_test_support.h"
#include "ui/modes/system_variable_handler.h"

namespace qb {
namespace test_system_variable_labels {

using figure_test::HeadlessFigure;

class SystemVariableLabelTest : public ::testing::Test, public HeadlessFigure {
protected:
    static SymScalar Variable(const wchar_t* name) { return SymScalar(name, HBReal(1.0)); }
    // The texts drawn since the log was cleared, one after the other (UTF-8).
    std::string DrawnTexts() const {
        std::string texts;
        for (const std::string& line : device.GetLog()) {
            if (line.rfind("text \"", 0) != 0) continue;
            const std::size_t open = line.find('"');
            texts += line.substr(open + 1, line.find('"', open + 1) - open - 1);
        }
        return texts;
    }
    static std::size_t IncidentCount(const gobject& object) {
        return object.incident_edges() ? static_cast<std::size_t>(object.incident_edges()->count()) : 0;
    }
    // Starts the measure's symbolic evaluation and hands its result over as the program
    // does; false when it did not complete in time.
    bool WaitForResult(const ktItemWeakRef& measure, ktResult& result) {
        document.UpdateSymbolicResults(true);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        do {
            while (wxAppConsole::GetInstance() && wxAppConsole::GetInstance()->HasPendingEvents())
                wxAppConsole::GetInstance()->ProcessPendingEvents();
            ktItemLock<ktItem>(measure)->GetResult(result, 0);
            if (result.state == ktResult::kStateComplete) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }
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
    handler.AddAnimation(pb, document.GetEngineObject(circle), Variable(L"p0"));
    handler.AddDistance(pa, pb, Variable(L"d0"));
    handler.AddCoordinates(pb, SymVector(Variable(L"x0"), Variable(L"y0"), false));

    const ktResultOptions saved = ktResultOptions::GetDefaults();
    struct Case {
        bool shown;
        // The texts drawn, one after the other: the typeset names of the coordinates, the
        // distance, the radius, the place along the path and the direction.
        std::string texts;
    };
    for (const Case& c : {Case{true, "x0y0d0r0p0t0"}, Case{false, ""}}) {
        SCOPED_TRACE(c.shown);
        ktResultOptions options = saved;
        options.ShowSystem = c.shown;
        ktResultOptions::SetDefaults(options);
        device.ClearLog();
        EXPECT_EQ(handler.Draw(dc, *view.GetTransform()), c.shown);
        EXPECT_EQ(DrawnTexts(), c.texts) << device.GetLogText();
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
    handler.AddAnimation(pb, document.GetEngineObject(circle), Variable(L"p0"));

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
    EXPECT_EQ(labels.size(), 5u);
    EXPECT_EQ(document.GetItemSet()->DrawOrder().Items().size(), items);
    handler.Clear();
    for (const std::weak_ptr<ktItem>& label : labels) EXPECT_TRUE(label.expired());
}

// A point on a parabola and a free point, their distance measured symbolically: the engine
// writes the point's place on the parabola as a variable of its own, and the label of that
// variable is a proportional point on a transient animation of the point along the
// parabola, outside the document and the engine's graph, that follows the point when it
// moves.
TEST_F(SystemVariableLabelTest, APointsPlaceOnAParabolaIsLabelledAsAProportionalPointOfTheEngineVariable) {
    // Focus (0, 1), vertex (0, 0): y = x^2 / 4, through (2, 1).
    const ktItemWeakRef parabola = document.AddParabola(Point(0, 1), Point(0, 0));
    const HBGObject parabolaObject = document.GetEngineObject(parabola);
    ASSERT_TRUE(parabolaObject);
    const ktItemWeakRef p = document.AddPointOnObjects(s_point(HBReal(2.0), HBReal(1.0)), HBReal(0.01),
                                                       parabolaObject, HBGObject());
    ASSERT_FALSE(p.expired());
    const HBGObject pObject = document.GetEngineObject(p);
    const ktItemWeakRef q = Point(5, 5);
    const ktItemWeakRef distance = document.AddDistanceMeasure(p, q, 0, nullptr, nullptr, false);
    ASSERT_FALSE(distance.expired());
    ktResult result;
    ASSERT_TRUE(WaitForResult(distance, result));
    const SymScalar value = result.value.GetExpression(0).AsScalar();

    const std::size_t edges = IncidentCount(*pObject);
    ktSystemVariableHandler handler(&view);
    handler.SetVariables(value);
    document.GetEngine()->ReplayAddedVariables(handler);
    const auto found = handler.GetDisplayItems().find(L"point_proportional");
    ASSERT_NE(found, handler.GetDisplayItems().end()) << value.ToText();
    ASSERT_EQ(found->second.size(), 1u);
    const auto label = std::dynamic_pointer_cast<ktSystemVariablePointProportional>(found->second.front().label);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetDisplayKind(), kSystemVariableDisplayKind);
    EXPECT_EQ(label->GetPointObject(), pObject);
    EXPECT_EQ(label->GetPathObject(), parabolaObject);
    // Its engine object is the animation of the point along the parabola, holding the
    // variable; it was never linked to the point.
    const HBGObject animation = label->GetEngineObject();
    ASSERT_TRUE(animation);
    EXPECT_EQ(animation->type_code(), gtype::kAnimation);
    EXPECT_EQ(IncidentCount(*pObject), edges);
    const std::wstring name = label->GetValueText();
    EXPECT_FALSE(name.empty());
    EXPECT_NE(value.ToText().find(name), std::wstring::npos) << value.ToText() << " holds " << name;
    // Its one parent is a transient point over the engine's point, outside the document.
    const ktItemPtr parent = label->GetParent(0).lock();
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->GetEngineObject(), pObject);
    const auto& items = document.GetItemSet()->DrawOrder().Items();
    EXPECT_EQ(std::find(items.begin(), items.end(), parent), items.end());

    // It stands where the point stands, also after the point moved along the parabola.
    const auto expectAtPoint = [&] {
        s_point at;
        label->GetPosition(at);
        const s_point point = p.lock()->GetPositionOrOrigin();
        EXPECT_EQ(at.x.GetValue(), point.x.GetValue());
        EXPECT_EQ(at.y.GetValue(), point.y.GetValue());
    };
    expectAtPoint();
    document.SelectItems({p}, true, true);
    document.DragSelection(s_point(HBReal(2.0), HBReal(1.0)), s_point(HBReal(-2.0), HBReal(1.0)),
                           s_point(HBReal(0.0), HBReal(0.0)), s_point(HBReal(0.0), HBReal(0.0)));
    EXPECT_LT(p.lock()->GetPositionOrOrigin().x.GetValue(), -1.0) << "the point went along the parabola";
    expectAtPoint();

    // Drawn, it writes the variable's name.
    ktResultOptions shown = ktResultOptions::GetDefaults();
    const ktResultOptions saved = shown;
    shown.ShowSystem = true;
    ktResultOptions::SetDefaults(shown);
    device.ClearLog();
    EXPECT_TRUE(handler.Draw(dc, *view.GetTransform()));
    ktResultOptions::SetDefaults(saved);
    // The name typeset: its subscript written after it.
    std::wstring typeset = name;
    std::erase_if(typeset, [](wchar_t c) { return c == L'[' || c == L']'; });
    EXPECT_NE(DrawnTexts().find(wxString(typeset).ToStdString(wxConvUTF8)), std::string::npos)
        << wxString(name) << "\n" << device.GetLogText();
}

}  // namespace test_system_variable_labels
}  // namespace qb
