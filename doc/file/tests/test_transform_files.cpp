// Transform items through the document text: the elements the writer produces, the same
// transforms with their ties after save and open (plain and degree values, numeric ones
// too), each transform action as one undo step, and texts whose transforms name nothing
// to build on, which are left out with a note instead of breaking the load.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "doc/file/doc_file_io.h"
#include "doc/file/doc_xml_parser.h"
#include "doc/file/item_element_handlers.h"
#include "doc/file/tests/document_text_support.h"
#include "doc/file/tests/temporary_folder_support.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/line_items.h"
#include "doc/items/point.h"
#include "doc/items/transforms.h"
#include "doc/items/vector.h"
#include "doc/model/doc.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/sym_expression.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/transforms.h"

namespace qb {
namespace test_transform_files {

using document_text::Count;
using document_text::SnapshotText;

// The whole-document numbering of item references, over the defining items of the
// transforms too.
std::string WithReferencesNumbered(const std::string& text) {
    static const std::regex defining(R"re( (?:line|vector)=")re");
    return document_text::WithReferencesNumbered(std::regex_replace(text, defining, " point=\""));
}

namespace fs = std::filesystem;

template <typename Kind>
std::vector<std::shared_ptr<Kind>> TransformFileItemsOf(const ktDoc& document) {
    std::vector<std::shared_ptr<Kind>> found;
    for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items())
        if (auto kind = std::dynamic_pointer_cast<Kind>(item)) found.push_back(kind);
    return found;
}

// The start tag that begins with `start`.
std::string TransformStartTag(const std::string& text, const std::string& start) {
    const std::size_t at = text.find(start);
    if (at == std::string::npos) return std::string();
    return text.substr(at, text.find('>', at) - at + 1);
}

// The engine's transform objects of a type code.
int EngineTransforms(ktDoc& document, int32_t typeCode) {
    int count = 0;
    for (gobject* object : document.GetEngine()->Objects().live())
        if (object->type_code() == typeCode) ++count;
    return count;
}

class TransformFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallDocumentFileFormat();
    }
    void TearDown() override {
        DestroyDefaultDisplayProperties();
    }
    wxString PathOf(const std::string& name) const { return folder_.PathOf(name); }

    static ktItemWeakRef Point(ktDoc& document, double x, double y) {
        return document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0));
    }
    static s_point PositionOf(const ktItemWeakRef& item) { return GetPointPosition(item.lock()->GetEngineObject()); }
    // Saves and opens the document again.
    bool Reopen(ktDoc& original, ktDoc& opened, const std::string& name) {
        return original.OnSaveDocument(PathOf(name)) && opened.OnOpenDocument(PathOf(name));
    }

    temporary_folder::TemporaryFolder folder_{"qb_transform_files_"};
};

TEST_F(TransformFilesTest, AReflectionIsWrittenWithItsLineAndItsPairs) {
    ktDoc document;
    const ktItemWeakRef axis = document.AddLineSegment(Point(document, 0, 0), Point(document, 0, 1));
    const ktItemWeakRef a = Point(document, 2, 1);
    ASSERT_FALSE(document.AddReflection({a}, axis).expired());
    const std::string text = WithReferencesNumbered(SnapshotText(document));
    const std::string tag = TransformStartTag(text, "<reflection ");
    // The line is the axis segment (#3 after its two points).
    EXPECT_TRUE(std::regex_search(
        tag, std::regex(R"re(^<reflection id="#\d+" index="#" point="#\d+" attach_mode="constant_clearance">$)re")))
        << tag;
    EXPECT_EQ(Count(text, "<transformed_child "), 2u);
    std::smatch pair;
    ASSERT_TRUE(std::regex_search(text, pair,
                                  std::regex(R"re(<transformed_child id="(#\d+)" type="source" explicit_transform="1"/>\s*)re"
                                             R"re(<transformed_child id="(#\d+)" type="transformed" explicit_transform="1"/>)re")))
        << text;
    EXPECT_NE(pair[1].str(), pair[2].str());
    // Both are points of the figure, written before the transform.
    EXPECT_TRUE(std::regex_search(text, std::regex("<point name=\"C\" id=\"" + pair[1].str() + "\""))) << text;
    EXPECT_TRUE(std::regex_search(text, std::regex("<point name=\"C'\" id=\"" + pair[2].str() + "\""))) << text;
    EXPECT_NE(text.find("<!--*** transformations ***-->"), std::string::npos);
    // After every figure it names.
    EXPECT_LT(text.rfind("<point "), text.find("<reflection "));
}

TEST_F(TransformFilesTest, ARotatedSegmentComesBackTiedAfterSaveAndOpen) {
    ktDoc original;
    const ktItemWeakRef centre = Point(original, 0, 0);
    const ktItemWeakRef segment = original.AddLineSegment(Point(original, 1, 0), Point(original, 2, 0));
    ASSERT_FALSE(original.AddRotation({segment}, centre, ktValuePtr(std::wstring(L"pi/2"))).expired());
    ktDoc opened;
    ASSERT_TRUE(Reopen(original, opened, "rotation.qb"));

    const auto rotations = TransformFileItemsOf<ktRotation>(opened);
    ASSERT_EQ(rotations.size(), 1u);
    const ktRotation& rotation = *rotations[0];
    ASSERT_EQ(rotation.GetSources().size(), 3u);
    ASSERT_EQ(rotation.GetImages().size(), 3u);
    EXPECT_EQ(rotation.GetImages().back().flag, 0);
    // The tied pairs are image relations of the engine again.
    constraint_engine& engine = *opened.GetEngine();
    const auto source = rotation.GetSources().begin();
    const auto image = rotation.GetImages().begin();
    ASSERT_FALSE(source->item.expired());
    EXPECT_EQ(engine.FindImage(rotation.GetEngineObject().get(), source->item.lock()->GetEngineObject().get()),
              image->item.lock()->GetEngineObject().get());
    const ktItemLock<ktPoint> centreAgain(rotation.GetParent(0));
    ASSERT_TRUE(centreAgain);
    EXPECT_NEAR(GetPointPosition(centreAgain->GetEngineObject()).x.GetValue(), 0.0, 1e-12);
    // The text it writes is the text it was read from.
    EXPECT_EQ(WithReferencesNumbered(SnapshotText(opened)), WithReferencesNumbered(SnapshotText(original)));
    // The angle in both forms, marked as an angle.
    EXPECT_EQ(rotation.GetAngleText(), rotations[0]->GetValue().GetExpression().ToText(15));
    EXPECT_TRUE(rotation.GetValue().GetAngleFlag());
    EXPECT_EQ(rotation.GetValue().GetExpression(ktValueObject::kDegreeForm).ToText(15), L"90");
}

TEST_F(TransformFilesTest, DilationsKeepTheirFactorInBothValueModes) {
    struct Case {
        int valueMode;
        const char* typeAttributes;
    };
    const std::vector<Case> cases = {
        {0, R"re( type="0" value_is_valid="1" value_id="-?\d+">)re"},
        {1, R"re( type="1">)re"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.valueMode);
        ktDoc original;
        const ktItemWeakRef centre = Point(original, 0, 0);
        const ktItemWeakRef a = Point(original, 1, 1);
        const ktItemLock<ktDilation> dilation(
            original.AddDilation({a}, centre, ktValuePtr(SymExpression(SymScalar(2)))));
        ASSERT_TRUE(dilation);
        dilation->SetValueMode(test.valueMode);
        const std::string text = SnapshotText(original);
        const std::string tag = TransformStartTag(text, "<dilation ");
        EXPECT_TRUE(std::regex_search(tag, std::regex(test.typeAttributes))) << tag;
        // The factor is written in both modes: without it a numeric dilation would come
        // back as a dilation by 0.
        EXPECT_EQ(Count(text, "<symscalar name=\"value\""), 1u) << text;

        ktDoc opened;
        ASSERT_TRUE(Reopen(original, opened, "dilation.qb"));
        const auto dilations = TransformFileItemsOf<ktDilation>(opened);
        ASSERT_EQ(dilations.size(), 1u);
        EXPECT_EQ(dilations[0]->GetValueMode(), test.valueMode);
        EXPECT_EQ(dilations[0]->GetValue().GetExpression().ToText(15), L"2");
        const auto* engineDilation = dynamic_cast<const gcentral_transform*>(dilations[0]->GetEngineObject().get());
        ASSERT_NE(engineDilation, nullptr);
        EXPECT_NEAR(engineDilation->parameter().GetValue(), 2.0, 1e-12);
        const ktItemWeakRef image = dilations[0]->GetImages().front().item;
        ASSERT_FALSE(image.expired());
        EXPECT_NEAR(PositionOf(image).x.GetValue(), 2.0, 1e-9);
    }
}

TEST_F(TransformFilesTest, EachTransformActionIsOneUndoStep) {
    struct Figure {
        ktItemWeakRef centre, a, v, axis;
    };
    struct Case {
        const char* step;
        std::function<ktItemWeakRef(ktDoc&, const Figure&)> act;
    };
    const std::vector<Case> cases = {
        {"Add Rotation",
         [](ktDoc& d, const Figure& f) { return d.AddRotation({f.a}, f.centre, ktValuePtr(std::wstring(L"pi/3"))); }},
        {"Add Dilation",
         [](ktDoc& d, const Figure& f) { return d.AddDilation({f.a}, f.centre, ktValuePtr(std::wstring(L"3"))); }},
        {"Add Translation", [](ktDoc& d, const Figure& f) { return d.AddTranslation({f.a}, f.v); }},
        {"Add Reflection", [](ktDoc& d, const Figure& f) { return d.AddReflection({f.a}, f.axis); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.step);
        ktDoc document;
        Figure figure;
        figure.centre = Point(document, 0, 0);
        figure.a = Point(document, 1, 0);
        figure.v = document.AddVector(Point(document, 0, 0), Point(document, 0, 2));
        figure.axis = document.AddLineSegment(Point(document, 5, 0), Point(document, 5, 1));
        const std::string before = WithReferencesNumbered(SnapshotText(document));
        const std::size_t pointsBefore = TransformFileItemsOf<ktPoint>(document).size();
        const std::size_t entries = document.GetCommandProcessor()->GetCount();
        ASSERT_FALSE(test.act(document, figure).expired());
        EXPECT_EQ(document.GetCommandProcessor()->GetCount(), entries + 1);
        EXPECT_EQ(document.GetCommandProcessor()->GetNames().back(), wxString(test.step));
        EXPECT_EQ(TransformFileItemsOf<ktPoint>(document).size(), pointsBefore + 1);
        const std::string after = WithReferencesNumbered(SnapshotText(document));
        ASSERT_TRUE(document.Undo());
        EXPECT_EQ(WithReferencesNumbered(SnapshotText(document)), before);
        EXPECT_EQ(TransformFileItemsOf<ktPoint>(document).size(), pointsBefore);
        EXPECT_TRUE(TransformFileItemsOf<ktTransform>(document).empty());
        ASSERT_TRUE(document.Redo());
        EXPECT_EQ(WithReferencesNumbered(SnapshotText(document)), after);
        EXPECT_EQ(TransformFileItemsOf<ktTransform>(document).size(), 1u);
    }
}

// --- Texts that name nothing to build on ------------------------------------------------------

class TransformTextsTest : public TransformFilesTest {
  protected:
    // Reads the text as the file reader does and keeps the reader's notes.
    bool Read(ktDoc& document, const std::wstring& elements) {
        ktDoc::CommandScope step(&document, wxS("Read"));
        ktDocXmlParser parser(&document);
        RegisterItemElementHandlers(parser);
        const bool read = parser.ParseString(L"<kt><document>" + elements + L"</document></kt>");
        notes_ = parser.GetLoadNotes();
        return read;
    }
    // Points 1 (the centre) at the origin, 2 at (1, 0) and its image 3 at (0, 1), a line 4.
    static std::wstring Figure() {
        return L"<point id=\"1\" x=\"0\" y=\"0\"/><point id=\"2\" x=\"1\" y=\"0\"/><point id=\"3\" x=\"0\" y=\"1\"/>"
               L"<line_segment id=\"4\" pt1=\"1\" pt2=\"2\"/>";
    }
    static std::wstring Pair(const wchar_t* sourceFlag, const wchar_t* imageFlag) {
        return std::wstring(L"<transformed_child id=\"2\" type=\"source\" explicit_transform=\"") + sourceFlag +
               L"\"/><transformed_child id=\"3\" type=\"transformed\" explicit_transform=\"" + imageFlag + L"\"/>";
    }

    std::vector<wxString> notes_;
};

TEST_F(TransformTextsTest, ARotationOfOnePairIsTiedAgain) {
    ktDoc document;
    ASSERT_TRUE(Read(document, Figure() + L"<rotation id=\"5\" point=\"1\" type=\"0\">" + Pair(L"1", L"1") +
                                   L"<symscalar name=\"value\">pi/2</symscalar></rotation>"));
    const auto rotations = TransformFileItemsOf<ktRotation>(document);
    ASSERT_EQ(rotations.size(), 1u);
    EXPECT_TRUE(notes_.empty());
    const auto points = TransformFileItemsOf<ktPoint>(document);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(document.GetEngine()->FindImage(rotations[0]->GetEngineObject().get(), points[1]->GetEngineObject().get()),
              points[2]->GetEngineObject().get());
}

TEST_F(TransformTextsTest, TransformsWithNothingToBuildOnAreLeftOutWithANote) {
    struct Case {
        const char* what;
        std::wstring element;
        int32_t engineType;
    };
    const std::vector<Case> cases = {
        {"no mapped items", L"<rotation id=\"5\" point=\"1\"><symscalar name=\"value\">1</symscalar></rotation>",
         gtype::kRotation},
        {"only sources", L"<dilation id=\"5\" point=\"1\"><transformed_child id=\"2\" type=\"source\" "
                         L"explicit_transform=\"1\"/></dilation>",
         gtype::kDilatation},
        {"no pair tied", L"<rotation id=\"5\" point=\"1\">" + Pair(L"0", L"0") + L"</rotation>", gtype::kRotation},
        {"a mark that is not \"1\"", L"<rotation id=\"5\" point=\"1\">" + Pair(L"true", L"1") + L"</rotation>",
         gtype::kRotation},
        {"a centre that names nothing", L"<rotation id=\"5\" point=\"77\">" + Pair(L"1", L"1") + L"</rotation>",
         gtype::kRotation},
        {"no centre at all", L"<dilation id=\"5\">" + Pair(L"1", L"1") + L"</dilation>", gtype::kDilatation},
        {"a line for a centre", L"<rotation id=\"5\" point=\"4\">" + Pair(L"1", L"1") + L"</rotation>",
         gtype::kRotation},
        {"a point for an axis", L"<reflection id=\"5\" line=\"1\">" + Pair(L"1", L"1") + L"</reflection>",
         gtype::kReflection},
        {"a line for a vector", L"<translation id=\"5\" vector=\"4\">" + Pair(L"1", L"1") + L"</translation>",
         gtype::kTranslation},
        {"a vector that names nothing", L"<translation id=\"5\" vector=\"9\">" + Pair(L"1", L"1") + L"</translation>",
         gtype::kTranslation},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        ktDoc document;
        ASSERT_TRUE(Read(document, Figure() + test.element + L"<point id=\"6\" x=\"7\" y=\"7\"/>"));
        EXPECT_TRUE(TransformFileItemsOf<ktTransform>(document).empty());
        // The element leaves no engine transform behind, and the load goes on.
        EXPECT_EQ(EngineTransforms(document, test.engineType), 0);
        EXPECT_EQ(TransformFileItemsOf<ktPoint>(document).size(), 4u);
        EXPECT_EQ(notes_.size(), 1u);
    }
}

TEST_F(TransformTextsTest, OfThreeSourcesAndTwoImagesOnlyTheFirstTwoPairsAreTied) {
    ktDoc document;
    ASSERT_TRUE(Read(document,
                     L"<point id=\"1\" x=\"0\" y=\"0\"/><point id=\"2\" x=\"1\" y=\"0\"/><point id=\"3\" x=\"2\" y=\"0\"/>"
                     L"<point id=\"4\" x=\"3\" y=\"0\"/><point id=\"5\" x=\"-1\" y=\"0\"/><point id=\"6\" x=\"-2\" y=\"0\"/>"
                     L"<rotation id=\"7\" point=\"1\">"
                     L"<transformed_child id=\"2\" type=\"source\" explicit_transform=\"1\"/>"
                     L"<transformed_child id=\"3\" type=\"source\" explicit_transform=\"1\"/>"
                     L"<transformed_child id=\"4\" type=\"source\" explicit_transform=\"1\"/>"
                     L"<transformed_child id=\"5\" type=\"transformed\" explicit_transform=\"1\"/>"
                     L"<transformed_child id=\"6\" type=\"transformed\" explicit_transform=\"1\"/>"
                     L"<symscalar name=\"value\">pi</symscalar></rotation>"));
    const auto rotations = TransformFileItemsOf<ktRotation>(document);
    ASSERT_EQ(rotations.size(), 1u);
    EXPECT_EQ(rotations[0]->GetSources().size(), 3u);
    EXPECT_EQ(rotations[0]->GetImages().size(), 2u);
    const auto points = TransformFileItemsOf<ktPoint>(document);
    constraint_engine& engine = *document.GetEngine();
    gobject* transform = rotations[0]->GetEngineObject().get();
    EXPECT_EQ(engine.FindImage(transform, points[1]->GetEngineObject().get()), points[4]->GetEngineObject().get());
    EXPECT_EQ(engine.FindImage(transform, points[2]->GetEngineObject().get()), points[5]->GetEngineObject().get());
    EXPECT_EQ(engine.FindImage(transform, points[3]->GetEngineObject().get()), nullptr);
}

}  // namespace test_transform_files
}  // namespace qb
