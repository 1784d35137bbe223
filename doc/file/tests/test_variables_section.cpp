// The variables section: the defaults of absent and invalid attributes, what a section
// empties, what a paste keeps of the target's own variables, and the hand-over of the
// values read to the engine's variables.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "doc/file/doc_file_io.h"
#include "doc/file/doc_xml_parser.h"
#include "doc/file/item_element_handlers.h"
#include "doc/file/variables_section.h"
#include "doc/items/variables.h"
#include "doc/model/doc.h"
#include "engine/constraint/variable_engine.h"
#include "engine/expr/nodes/rv_variable.h"

namespace qb {
namespace test_variables_section {

namespace fs = std::filesystem;

bool LoadText(ktDoc& document, const std::string& text) {
    ktDocFileIO io;
    ktDoc::CommandScope step(&document, wxS("Load File"));
    return io.LoadSnapshot(document, reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

std::string InDocument(const std::string& section) { return "<kt><document>" + section + "</document></kt>"; }

const ktVariable& VariableOf(const ktDoc& document, const wchar_t* name) {
    return document.GetVariables().GetVariables().at(name);
}

struct VariableCase {
    const char* title;
    std::string element;
    std::function<void(const ktVariable&)> check;
};

TEST(VariablesSectionTable, AbsentAndInvalidAttributesTakeTheirDefaults) {
    const std::vector<VariableCase> cases = {
        {"no range: 0 to 1, not the range the value would give", "<variable name=\"v\" value=\"3\"/>",
         [](const ktVariable& v) {
             EXPECT_DOUBLE_EQ(v.GetValue().Value().GetValue(), 3.0);
             EXPECT_DOUBLE_EQ(v.GetMinimum().GetValue(), 0.0);
             EXPECT_DOUBLE_EQ(v.GetMaximum().GetValue(), 1.0);
             EXPECT_FALSE(v.IsLocked());
             EXPECT_EQ(v.GetAnimationDuration(), 4);
             EXPECT_EQ(v.GetAnimationMode(), ktVariable::kOnce);
         }},
        {"invalid numbers", "<variable name=\"v\" value=\"x\" min=\"-\" max=\"2e\" anim_dur=\"ten\"/>",
         [](const ktVariable& v) {
             EXPECT_DOUBLE_EQ(v.GetValue().Value().GetValue(), 0.0);
             EXPECT_DOUBLE_EQ(v.GetMinimum().GetValue(), 0.0);
             EXPECT_DOUBLE_EQ(v.GetMaximum().GetValue(), 1.0);
             EXPECT_EQ(v.GetAnimationDuration(), 4);
         }},
        {"any integer but 0 locks", "<variable name=\"v\" locked=\"2\" anim_mode=\"continuous\"/>",
         [](const ktVariable& v) {
             EXPECT_TRUE(v.IsLocked());
             EXPECT_EQ(v.GetAnimationMode(), ktVariable::kContinuous);
         }},
        {"a lock that is no integer does not lock", "<variable name=\"v\" locked=\"true\" anim_mode=\"once\"/>",
         [](const ktVariable& v) {
             EXPECT_FALSE(v.IsLocked());
             EXPECT_EQ(v.GetAnimationMode(), ktVariable::kOnce);
         }},
        {"an unknown mode is played once", "<variable name=\"v\" anim_mode=\"Continuous\" anim_dur=\"0\"/>",
         [](const ktVariable& v) {
             EXPECT_EQ(v.GetAnimationMode(), ktVariable::kOnce);
             EXPECT_EQ(v.GetAnimationDuration(), 0);
         }},
        {"back and forth for ever", "<variable name=\"v\" anim_mode=\"continuous_pingpong\" min=\"-2\" max=\"7.5\"/>",
         [](const ktVariable& v) {
             EXPECT_EQ(v.GetAnimationMode(), ktVariable::kContinuousPingPong);
             EXPECT_DOUBLE_EQ(v.GetMinimum().GetValue(), -2.0);
             EXPECT_DOUBLE_EQ(v.GetMaximum().GetValue(), 7.5);
         }},
    };
    for (const VariableCase& c : cases) {
        SCOPED_TRACE(c.title);
        ktDoc document;
        ASSERT_TRUE(LoadText(document, InDocument("<variables>" + c.element + "</variables>")));
        ASSERT_EQ(document.GetVariables().GetVariables().count(L"v"), 1u);
        c.check(VariableOf(document, L"v"));
    }
}

TEST(VariablesSectionTable, ModeTextsBothWays) {
    for (int mode = 0; mode < 4; ++mode) EXPECT_EQ(AnimationModeOfText(AnimationModeText(mode)), mode);
    EXPECT_EQ(AnimationModeText(4), wxString());
    EXPECT_EQ(AnimationModeText(-1), wxString());
    EXPECT_EQ(AnimationModeOfText(wxS("")), 0);
}

TEST(VariablesSectionTable, ASectionReplacesTheVariablesAndAVariableOutsideOneIsKept) {
    ktDoc document;
    document.GetVariables().GetVariables()[L"old"] = ktVariable(HBName(L"old"), SymScalar(HBReal(1.0)), false);
    ASSERT_TRUE(LoadText(document, InDocument("<variables/>")));
    EXPECT_TRUE(document.GetVariables().GetVariables().empty());

    document.GetVariables().GetVariables()[L"old"] = ktVariable(HBName(L"old"), SymScalar(HBReal(1.0)), false);
    ASSERT_TRUE(LoadText(document, InDocument("<variable name=\"loose\" value=\"2\"/><variable value=\"5\"/>")));
    EXPECT_EQ(document.GetVariables().GetVariables().size(), 3u);
    EXPECT_EQ(document.GetVariables().GetVariables().count(L"loose"), 1u);
    // Without a name, under the empty name.
    EXPECT_DOUBLE_EQ(VariableOf(document, L"").GetValue().Value().GetValue(), 5.0);
}

TEST(VariablesSectionTable, APasteAddsNewVariablesAndKeepsTheTargetsOwn) {
    ktDoc target;
    ASSERT_TRUE(target.AddPoint(s_point(HBReal(1.0), HBReal(1.0)), HBReal(0.0)).lock());
    ktVariable own(HBName(L"a"), SymScalar(HBReal(4.0)), false);
    own.SetMaximum(HBReal(10.0));
    own.SetAnimationMode(ktVariable::kContinuous);
    target.GetVariables().GetVariables()[L"a"] = own;

    // The copy form: an inner section inside the outer one.
    const std::string clipboard =
        InDocument("<point name=\"Q\" id=\"1\" x=\"3\" y=\"3\"/>"
                   "<variables><variables>"
                   "<variable name=\"a\" value=\"1\" min=\"0\" max=\"1\" locked=\"1\"/>"
                   "<variable name=\"b\" value=\"0.5\" min=\"0\" max=\"2\" anim_mode=\"once_pingpong\"/>"
                   "</variables></variables>");
    ktDocFileIO io;
    ASSERT_TRUE(io.PasteData(target, reinterpret_cast<const unsigned char*>(clipboard.data()), clipboard.size(), true));
    ASSERT_EQ(target.GetVariables().GetVariables().size(), 2u);
    const ktVariable& a = VariableOf(target, L"a");
    EXPECT_DOUBLE_EQ(a.GetValue().Value().GetValue(), 4.0);
    EXPECT_DOUBLE_EQ(a.GetMaximum().GetValue(), 10.0);
    EXPECT_EQ(a.GetAnimationMode(), ktVariable::kContinuous);
    EXPECT_FALSE(a.IsLocked());
    EXPECT_EQ(VariableOf(target, L"b").GetAnimationMode(), ktVariable::kOncePingPong);

    // A document that has variables and nothing drawn yet keeps them too.
    ktDoc variablesOnly;
    variablesOnly.GetVariables().GetVariables()[L"a"] = own;
    ASSERT_TRUE(
        io.PasteData(variablesOnly, reinterpret_cast<const unsigned char*>(clipboard.data()), clipboard.size(), true));
    EXPECT_EQ(variablesOnly.GetVariables().GetVariables().size(), 2u);
    EXPECT_DOUBLE_EQ(VariableOf(variablesOnly, L"a").GetMaximum().GetValue(), 10.0);
}

TEST(VariablesSectionTable, TheEndOfTheSectionHandsTheValuesToTheEngine) {
    ktDoc document;
    VariableEngine* graph = document.GetEngine()->VariableGraph();
    ASSERT_NE(graph, nullptr);
    // The engine's variables live on in the nodes the figure's values share (its graph
    // is rebuilt from them when it solves): the hand-over is seen there.
    const SymScalar a(std::wstring(L"a"), HBReal(1.0));
    const SymScalar c(std::wstring(L"c"), HBReal(6.0));
    ASSERT_NE(graph->GetOrCreateVariable(a), nullptr);
    ASSERT_NE(graph->GetOrCreateVariable(c), nullptr);
    const RVVariable* aNode = a.As<RVVariable>();
    const RVVariable* cNode = c.As<RVVariable>();
    ASSERT_TRUE(aNode != nullptr && cNode != nullptr);

    // Read from a file: the names the engine holds are no reason to pass a variable over.
    const fs::path path = fs::temp_directory_path() / ("qb_variables_section_" + std::to_string(::getpid()) + ".xml");
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << InDocument("<variables><variable name=\"a\" value=\"2.5\" locked=\"1\"/>"
                          "<variable name=\"b\" value=\"7\"/></variables>");
    }
    {
        ktDoc::LoadLock lock(&document);
        ktDocXmlParser parser(&document);
        RegisterItemElementHandlers(parser);
        ASSERT_TRUE(parser.ParseFile(wxString(path.wstring())));
    }
    std::error_code ignored;
    fs::remove(path, ignored);
    EXPECT_DOUBLE_EQ(aNode->StoredValue().GetValue(), 2.5);
    EXPECT_TRUE(aNode->IsFixed());
    // An engine variable the file does not list keeps its value and stays free.
    EXPECT_DOUBLE_EQ(cNode->StoredValue().GetValue(), 6.0);
    EXPECT_FALSE(cNode->IsFixed());
    EXPECT_EQ(document.GetVariables().GetVariables().size(), 2u);

    // A read from memory (a snapshot or a paste) passes over the names the engine holds
    // when it starts (the solve above rebuilt the graph without them: enter c again).
    ASSERT_NE(document.GetEngine()->VariableGraph()->GetOrCreateVariable(c), nullptr);
    ASSERT_TRUE(LoadText(document, InDocument("<variables><variable name=\"c\" value=\"1\"/>"
                                              "<variable name=\"d\" value=\"1\"/></variables>")));
    EXPECT_EQ(document.GetVariables().GetVariables().count(L"c"), 0u);
    EXPECT_EQ(document.GetVariables().GetVariables().count(L"d"), 1u);
    EXPECT_DOUBLE_EQ(cNode->StoredValue().GetValue(), 6.0);
}

}  // namespace test_variables_section
}  // namespace qb
