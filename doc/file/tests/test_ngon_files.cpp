// Regular n-gons through the document text: the element the writer produces, the same
// n-gon on the same points after save and open, undo and redo of adding it and of a new
// count, and texts that leave out or overstate what the n-gon needs.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "doc/file/doc_file_io.h"
#include "doc/file/tests/document_text_support.h"
#include "doc/file/tests/temporary_folder_support.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/line_items.h"
#include "doc/items/ngon.h"
#include "doc/items/point.h"
#include "doc/items/polygon.h"
#include "doc/model/doc.h"
#include "engine/expr/sym_expression.h"
#include "engine/graph/curvilinear_polygons.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/regular_ngons.h"

namespace qb {
namespace test_ngon_files {

using document_text::Count;
using document_text::SnapshotText;

namespace fs = std::filesystem;

// Item ids are addresses: number them by first appearance, the n-gon's references too, so
// that two writes of the same figure compare equal.
std::string WithIdsNumbered(const std::string& text) {
    static const std::regex reference(R"re(( (?:id|pt1|pt2|segment_object|center_pt|radius_pt)=")(\d+)")re");
    return document_text::NumberedByFirstAppearance(text, reference);
}

// Reads a text as undo does: inside a step, nothing solved in between.
bool LoadNgonText(ktDoc& document, const std::string& text) {
    ktDocFileIO io;
    ktDoc::CommandScope step(&document, wxS("Load File"));
    return io.LoadSnapshot(document, reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

template <typename Kind>
std::vector<std::shared_ptr<Kind>> NgonFileItemsOf(const ktDoc& document) {
    std::vector<std::shared_ptr<Kind>> found;
    for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items())
        if (auto kind = std::dynamic_pointer_cast<Kind>(item)) found.push_back(kind);
    return found;
}

// The names of the n-gon's vertex points, by vertex number ("" where none).
std::vector<std::wstring> VertexNames(const ktNgon& ngon) {
    std::vector<std::wstring> names;
    for (gobject* vertex : NgonVertexObjects(ngon.GetEngineObject()))
        names.push_back(vertex != nullptr ? HBGObject(vertex).GetNameText() : std::wstring());
    return names;
}

// The start tag that begins with `start`.
std::string NgonStartTag(const std::string& text, const std::string& start) {
    const std::size_t at = text.find(start);
    if (at == std::string::npos) return std::string();
    return text.substr(at, text.find('>', at) - at + 1);
}

class NgonFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallDocumentFileFormat();
    }
    void TearDown() override {
        DestroyDefaultDisplayProperties();
    }
    wxString PathOf(const std::string& name) const { return folder_.PathOf(name); }

    // The pentagon about (0, 0) through (2, 0).
    static ktItemWeakRef DrawPentagon(ktDoc& document) {
        const ktItemWeakRef centre = document.AddPoint(s_point(HBReal(0.0), HBReal(0.0)), HBReal(0.0));
        const ktItemWeakRef vertex = document.AddPoint(s_point(HBReal(2.0), HBReal(0.0)), HBReal(0.0));
        return document.AddNGon(centre, vertex, SymScalar(5), {});
    }

    temporary_folder::TemporaryFolder folder_{"qb_ngon_files_"};
};

TEST_F(NgonFilesTest, ThePentagonIsWrittenWithItsCountersSidesAndFiveVertices) {
    ktDoc document;
    const ktItemLock<ktNgon> ngon(DrawPentagon(document));
    ASSERT_TRUE(ngon);
    const std::string text = WithIdsNumbered(SnapshotText(document));
    ASSERT_EQ(Count(text, "<ngon "), 1u) << text;
    const std::string tag = NgonStartTag(text, "<ngon ");
    EXPECT_TRUE(std::regex_search(tag, std::regex(R"re(^<ngon id="#\d+" index="-?\d+" center_pt="#2" radius_pt="#3" )re"
                                                  R"re(symbol_index="2" max_index="4" max_vertex="4" last_seg_exists="1" )re"
                                                  R"re(attach_mode="constant_clearance" x="[-0-9.e]+" y="[-0-9.e]+" )re"
                                                  R"re(draw_index="-?\d+">$)re")))
        << tag;
    EXPECT_EQ(Count(text, "<ngon_item "), 5u);
    EXPECT_EQ(Count(text, "type=\"point\""), 5u);
    EXPECT_NE(text.find("name=\"sides\""), std::string::npos);
    // The first vertex entry is the point the n-gon was drawn through.
    const std::smatch radius = [&] {
        std::smatch m;
        std::regex_search(tag, m, std::regex(R"re(radius_pt="(#\d+)")re"));
        return m;
    }();
    EXPECT_NE(text.find("<ngon_item id=\"" + radius[1].str() + "\" type=\"point\""), std::string::npos);
    // In the polyline-collections pass: after the segments, before the end of the document.
    EXPECT_LT(text.rfind("<line_segment "), text.find("<ngon "));
}

TEST_F(NgonFilesTest, ThePentagonComesBackOnTheSamePointsAfterSaveAndOpen) {
    ktDoc original;
    const ktItemLock<ktNgon> drawn(DrawPentagon(original));
    ASSERT_TRUE(drawn);
    const std::vector<std::wstring> names = VertexNames(*drawn);
    ASSERT_TRUE(original.OnSaveDocument(PathOf("pentagon.qb")));

    ktDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(PathOf("pentagon.qb")));
    const auto ngons = NgonFileItemsOf<ktNgon>(opened);
    ASSERT_EQ(ngons.size(), 1u);
    EXPECT_EQ(NgonFileItemsOf<ktPoint>(opened).size(), 6u);
    EXPECT_EQ(NgonFileItemsOf<ktLineSegment>(opened).size(), 5u);
    EXPECT_EQ(VertexNames(*ngons[0]), names);
    EXPECT_EQ(ngons[0]->GetCountText(), L"5");
    EXPECT_EQ(ngons[0]->GetPoints().size(), 4u);
    EXPECT_EQ(ngons[0]->GetSegments().size(), 5u);
    EXPECT_TRUE(ngons[0]->GetBehavior());
    // And the text it writes is the text it was read from.
    EXPECT_EQ(WithIdsNumbered(SnapshotText(opened)), WithIdsNumbered(SnapshotText(original)));
}

TEST_F(NgonFilesTest, UndoAndRedoTakeTheNgonAndANewCountAwayAndBack) {
    ktDoc document;
    const ktItemWeakRef centre = document.AddPoint(s_point(HBReal(0.0), HBReal(0.0)), HBReal(0.0));
    const ktItemWeakRef vertex = document.AddPoint(s_point(HBReal(2.0), HBReal(0.0)), HBReal(0.0));
    const std::string empty = WithIdsNumbered(SnapshotText(document));
    ASSERT_FALSE(document.AddNGon(centre, vertex, SymScalar(5), {}).expired());
    const std::string pentagon = WithIdsNumbered(SnapshotText(document));
    const auto ngonOf = [&document]() {
        const auto ngons = NgonFileItemsOf<ktNgon>(document);
        return ngons.empty() ? nullptr : ngons.front();
    };
    document.SetNGonValue(ngonOf(), SymExpression(SymScalar(7)), true);
    const std::string heptagon = WithIdsNumbered(SnapshotText(document));
    ASSERT_EQ(VertexNames(*ngonOf()).size(), 7u);

    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(WithIdsNumbered(SnapshotText(document)), pentagon);
    ASSERT_TRUE(ngonOf());
    EXPECT_EQ(VertexNames(*ngonOf()).size(), 5u);
    EXPECT_EQ(NgonFileItemsOf<ktLineSegment>(document).size(), 5u);
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(WithIdsNumbered(SnapshotText(document)), empty);
    EXPECT_FALSE(ngonOf());
    ASSERT_TRUE(document.Redo());
    ASSERT_TRUE(document.Redo());
    EXPECT_EQ(WithIdsNumbered(SnapshotText(document)), heptagon);
    ASSERT_TRUE(ngonOf());
    EXPECT_EQ(ngonOf()->GetCountText(), L"7");
    EXPECT_EQ(NgonFileItemsOf<ktPoint>(document).size(), 8u);
    EXPECT_EQ(NgonFileItemsOf<ktLineSegment>(document).size(), 7u);
    // A count written as a variable comes back as that variable.
    const SymScalar n(std::wstring(L"n"), HBReal(6.0));
    document.SetNGonValue(ngonOf(), SymExpression(n), true);
    EXPECT_EQ(ngonOf()->GetCountText(), L"n");
    const std::string symbolic = WithIdsNumbered(SnapshotText(document));
    ASSERT_TRUE(document.Undo());
    ASSERT_TRUE(document.Redo());
    EXPECT_EQ(WithIdsNumbered(SnapshotText(document)), symbolic);
    EXPECT_TRUE(ngonOf()->IsCountSymbolic());
}

TEST_F(NgonFilesTest, ASideAlongTheNgonIsWrittenAndReadAsAnNgonSide) {
    ktDoc original;
    const ktItemLock<ktNgon> ngon(DrawPentagon(original));
    ASSERT_TRUE(ngon);
    const std::vector<gobject*> vertices = NgonVertexObjects(ngon->GetEngineObject());
    std::vector<ktDoc::PolygonEdge> edges(2);
    edges[0].from = original.FindItemForObject(HBGObject(vertices[0]), false);
    edges[0].to = original.FindItemForObject(HBGObject(vertices[2]), false);
    edges[0].curve = original.GetItemSet()->FindOwner(ngon.Get());
    edges[0].kind = 2;  // along the n-gon
    edges[1].from = edges[0].to;
    edges[1].to = edges[0].from;
    ASSERT_FALSE(original.AddPolygon(edges, {}).expired());
    const std::string text = SnapshotText(original);
    EXPECT_EQ(Count(text, "type=\"ngon\""), 1u) << text;

    ktDoc copy;
    ASSERT_TRUE(LoadNgonText(copy, text));
    const auto polygons = NgonFileItemsOf<ktPolygon>(copy);
    ASSERT_EQ(polygons.size(), 1u);
    const auto& polygon = static_cast<const gcurvilinear_polygon&>(*polygons[0]->GetEngineObject());
    int alongNgon = 0;
    for (gobject* piece : polygon.pieces())
        if (piece->type_code() == gtype::kNgonPolygonSegment) ++alongNgon;
    EXPECT_EQ(alongNgon, 1);
}

// Texts edited by hand or by another program.
TEST_F(NgonFilesTest, TextsWithoutSidesOrWithOverstatedCountersLoadWhatTheyCan) {
    ktDoc original;
    ASSERT_FALSE(DrawPentagon(original).expired());
    const std::string text = SnapshotText(original);
    struct Case {
        const char* what;
        std::regex pattern;
        const char* replacement;
        std::size_t ngons;
    };
    const std::vector<Case> cases = {
        // No number of sides: no n-gon, and nothing else is lost.
        {"no sides", std::regex(R"re(<symscalar name="sides"[\s\S]*?</symscalar>)re"), "", 0},
        // Counters far beyond the listed vertices are held to the list.
        {"huge counters", std::regex(R"re(max_index="4" max_vertex="4")re"),
         R"(max_index="2000000000" max_vertex="2000000000")", 1},
        {"negative counters", std::regex(R"re(max_index="4" max_vertex="4")re"), R"(max_index="-7" max_vertex="-9")",
         1},
        // A vertex entry naming no item leaves that vertex number unbound.
        {"lost vertex", std::regex(R"re(<ngon_item id="\d+" type="point")re"), R"(<ngon_item id="0" type="point")", 1},
    };
    for (const Case& c : cases) {
        const std::string edited = std::regex_replace(text, c.pattern, c.replacement,
                                                      std::regex_constants::format_first_only);
        ASSERT_NE(edited, text) << c.what;
        ktDoc document;
        ASSERT_TRUE(LoadNgonText(document, edited)) << c.what;
        const auto ngons = NgonFileItemsOf<ktNgon>(document);
        EXPECT_EQ(ngons.size(), c.ngons) << c.what;
        EXPECT_EQ(NgonFileItemsOf<ktPoint>(document).size(), 6u) << c.what;
        EXPECT_EQ(NgonFileItemsOf<ktLineSegment>(document).size(), 5u) << c.what;
        if (!ngons.empty()) {
            EXPECT_LE(VertexNames(*ngons[0]).size(), 5u) << c.what;
        }
        // Whatever was read can be written again.
        std::vector<unsigned char> bytes;
        ktDocFileIO io;
        EXPECT_TRUE(io.WriteSnapshot(document, bytes)) << c.what;
    }
}

}  // namespace test_ngon_files
}  // namespace qb
