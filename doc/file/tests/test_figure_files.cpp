// Figures through the document text: a figure of every kind the document can draw, with
// its variables, saved and opened again with the same names, numbering, engine order
// and drawing order; undo and redo rebuilding it; the element forms the writer produces;
// and names read from a file kept from later automatic names.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <list>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "doc/file/doc_file_io.h"
#include "doc/file/tests/document_text_support.h"
#include "doc/file/tests/temporary_folder_support.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/line_items.h"
#include "doc/items/point.h"
#include "doc/items/polygon.h"
#include "doc/items/vector.h"
#include "doc/model/doc.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/graph/curvilinear_polygons.h"
#include "engine/graph/graph_type_codes.h"

namespace qb {
namespace test_figure_files {

using document_text::Narrow;
using document_text::SnapshotText;
using document_text::WithIdsNumbered;
using document_text::Count;

namespace fs = std::filesystem;

// The element that starts with `start` (up to its end tag or its own close).
std::string ElementOf(const std::string& text, const std::string& start) {
    const std::size_t at = text.find(start);
    if (at == std::string::npos) return std::string();
    return text.substr(at, text.find('>', at) - at + 1);
}

// Reads a text as undo does: inside a step, nothing solved in between.
bool LoadText(ktDoc& document, const std::string& text) {
    ktDocFileIO io;
    ktDoc::CommandScope step(&document, wxS("Load File"));
    return io.LoadSnapshot(document, reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

template <typename Kind>
std::vector<std::shared_ptr<Kind>> ItemsOf(const ktDoc& document) {
    std::vector<std::shared_ptr<Kind>> found;
    for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items())
        if (auto kind = std::dynamic_pointer_cast<Kind>(item)) found.push_back(kind);
    return found;
}

// The points by the names their engine objects carry.
std::map<std::wstring, std::shared_ptr<ktPoint>> PointsByName(const ktDoc& document) {
    std::map<std::wstring, std::shared_ptr<ktPoint>> points;
    for (const auto& point : ItemsOf<ktPoint>(document)) points[point->GetEngineObject().GetNameText()] = point;
    return points;
}

int PieceCount(const ktPolygon& polygon) {
    const HBGObject object = polygon.GetEngineObject();
    if (!object || object->type_code() != gtype::kCurvilinearPolygon) return -1;
    return static_cast<const gcurvilinear_polygon&>(*object).pieces().count();
}

// A figure of every kind the document draws: named points (one renamed), a segment, a
// vector, an infinite line, both axes, a polygon through points and one built side by
// side, display properties of their own, an engine order that is not the order of
// drawing, and two variables.
struct DrawnFigure {
    ktItemWeakRef a, b, c, p, segment, vector, line, polygon, sidePolygon;
};

DrawnFigure DrawEveryKind(ktDoc& document) {
    // One step, so that undo comes back to the whole figure with its looks and order.
    ktDoc::CommandScope step(&document, wxS("Draw"));
    step.SetDiscard(false);
    DrawnFigure f;
    f.a = document.AddPoint(s_point(HBReal(0.0), HBReal(0.0)), HBReal(0.0));
    f.b = document.AddPoint(s_point(HBReal(4.0), HBReal(0.0)), HBReal(0.0));
    f.c = document.AddPoint(s_point(HBReal(4.0), HBReal(3.0)), HBReal(0.0));
    f.p = document.AddPoint(s_point(HBReal(-2.0), HBReal(5.0)), HBReal(0.0));
    EXPECT_TRUE(document.RenameObject(f.p.lock()->GetEngineObject(), wxS("P"), false));
    f.segment = document.AddLineSegment(f.a, f.b);
    f.vector = document.AddVector(f.b, f.c);
    f.line = document.AddLineInfinite(s_line(HBReal(1.0), HBReal(1.0), HBReal(-3.0)), {});
    document.AddAxes();
    f.polygon = document.AddPolygon(
        std::list<HBGObject>{f.a.lock()->GetEngineObject(), f.b.lock()->GetEngineObject(),
                             f.c.lock()->GetEngineObject()},
        {f.a.lock(), f.b.lock(), f.c.lock()});
    f.sidePolygon = document.AddPolygon(
        std::vector<ktDoc::PolygonEdge>{{f.c, f.p, {}, 0}, {f.p, f.a, {}, 0}, {f.a, f.c, {}, 0}},
        {f.c.lock(), f.p.lock(), f.a.lock()});
    EXPECT_TRUE(f.segment.lock() && f.vector.lock() && f.line.lock() && f.polygon.lock() && f.sidePolygon.lock());

    ktDisplayProperties vectorLook = f.vector.lock()->GetDisplayProperties();
    vectorLook.SetLineWidth(3);
    f.vector.lock()->SetDisplayProperties(vectorLook);
    ktItemWeakRef horizontal, vertical;
    document.GetAxes(horizontal, vertical);
    ktDisplayProperties axisLook = horizontal.lock()->GetDisplayProperties();
    axisLook.SetAxisSubdivisions(5);
    horizontal.lock()->SetDisplayProperties(axisLook);
    // The vector first in the engine: the file must put it back there.
    EXPECT_TRUE(document.SetEngineOrder(*f.vector.lock(), 0));

    ktVariable a(HBName(L"a"), SymScalar(HBReal(2.5)), true);
    a.SetMinimum(HBReal(0.0));
    a.SetMaximum(HBReal(5.0));
    a.SetAnimationDuration(10);
    a.SetAnimationMode(ktVariable::kOncePingPong);
    // Entered after b: the file lists them by name all the same.
    document.GetVariables().GetVariables()[L"b"] = ktVariable(HBName(L"b"), SymScalar(HBReal(-3.0)), false);
    document.GetVariables().GetVariables()[L"a"] = a;
    return f;
}

class FigureFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallDocumentFileFormat();
    }
    wxString PathOf(const std::string& name) const { return folder_.PathOf(name); }

    temporary_folder::TemporaryFolder folder_{"qb_figure_files_"};
};

TEST_F(FigureFilesTest, EveryKindWithItsVariablesSurvivesSaveAndOpen) {
    ktDoc original;
    const DrawnFigure drawn = DrawEveryKind(original);
    ASSERT_TRUE(original.OnSaveDocument(PathOf("figure.qb")));
    ktDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(PathOf("figure.qb")));

    // Everything the text carries: names, positions, references, engine indexes, drawing
    // order, display properties and variables.
    original.SetFilename(PathOf("figure.qb"), false);
    const std::string text = SnapshotText(original);
    EXPECT_EQ(WithIdsNumbered(SnapshotText(opened)), WithIdsNumbered(text));

    const auto points = PointsByName(opened);
    ASSERT_EQ(points.size(), 4u);
    for (const wchar_t* name : {L"A", L"B", L"C", L"P"}) EXPECT_EQ(points.count(name), 1u) << wxString(name);
    const auto vectors = ItemsOf<ktVector>(opened);
    ASSERT_EQ(vectors.size(), 1u);
    EXPECT_EQ(opened.GetEngineOrder(*vectors[0]), 0);
    EXPECT_EQ(vectors[0]->GetStartPointObject(), points.at(L"B")->GetEngineObject().get());
    EXPECT_EQ(vectors[0]->GetEndPointObject(), points.at(L"C")->GetEngineObject().get());
    EXPECT_EQ(vectors[0]->GetDisplayProperties().GetLineWidth(vectors[0]->GetDisplayKind()), 3);
    // Each engine object at the index it had.
    for (const auto& [name, point] : points) {
        const auto before = PointsByName(original).at(name);
        EXPECT_EQ(opened.GetEngineOrder(*point), original.GetEngineOrder(*before)) << wxString(name);
    }
    const auto polygons = ItemsOf<ktPolygon>(opened);
    ASSERT_EQ(polygons.size(), 2u);
    EXPECT_EQ(PieceCount(*polygons[0]), 3);
    EXPECT_EQ(PieceCount(*polygons[1]), 3);
    ktItemWeakRef horizontal, vertical;
    opened.GetAxes(horizontal, vertical);
    ASSERT_TRUE(horizontal.lock() && vertical.lock());
    EXPECT_EQ(horizontal.lock()->GetDisplayProperties().GetAxisSubdivisions(horizontal.lock()->GetDisplayKind()), 5);
    ASSERT_EQ(ItemsOf<ktLineInfinite>(opened).size(), 1u);
    const s_line line = ItemsOf<ktLineInfinite>(opened)[0]->GetNumericLine();
    EXPECT_DOUBLE_EQ((line.n.x * HBReal(1.0) + line.n.y * HBReal(2.0) + line.c).GetValue(), 0.0);

    const auto& variables = opened.GetVariables().GetVariables();
    ASSERT_EQ(variables.size(), 2u);
    const ktVariable& a = variables.at(L"a");
    EXPECT_DOUBLE_EQ(a.GetValue().Value().GetValue(), 2.5);
    EXPECT_DOUBLE_EQ(a.GetMinimum().GetValue(), 0.0);
    EXPECT_DOUBLE_EQ(a.GetMaximum().GetValue(), 5.0);
    EXPECT_TRUE(a.IsLocked());
    EXPECT_EQ(a.GetAnimationDuration(), 10);
    EXPECT_EQ(a.GetAnimationMode(), ktVariable::kOncePingPong);
    EXPECT_DOUBLE_EQ(variables.at(L"b").GetMinimum().GetValue(), -6.0);
    EXPECT_LT(text.find("<variable name=\"a\" value=\"2.5000000000\" min=\"0.0000000000\" max=\"5.0000000000\" "
                        "locked=\"1\" anim_dur=\"10\" anim_mode=\"once_pingpong\"/>"),
              text.find("<variable name=\"b\""))
        << text;
    (void)drawn;
}

TEST_F(FigureFilesTest, UndoAndRedoRebuildTheFigureAndItsVariables) {
    ktDoc document;
    const DrawnFigure drawn = DrawEveryKind(document);
    const std::string before = WithIdsNumbered(SnapshotText(document));
    ASSERT_TRUE(document.AddVector(drawn.c, drawn.p).lock());
    const std::string after = WithIdsNumbered(SnapshotText(document));
    ASSERT_NE(after, before);

    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(WithIdsNumbered(SnapshotText(document)), before);
    EXPECT_EQ(ItemsOf<ktVector>(document).size(), 1u);
    EXPECT_EQ(document.GetVariables().GetVariables().size(), 2u);
    ASSERT_TRUE(document.Redo());
    EXPECT_EQ(WithIdsNumbered(SnapshotText(document)), after);
    EXPECT_EQ(ItemsOf<ktVector>(document).size(), 2u);
    EXPECT_EQ(ItemsOf<ktPolygon>(document).size(), 2u);
    EXPECT_TRUE(document.GetVariables().GetVariables().at(L"a").IsLocked());
}

TEST_F(FigureFilesTest, TheElementsCarryTheirAttributesInTheirOrder) {
    ktDoc document;
    DrawEveryKind(document);
    const std::string text = WithIdsNumbered(SnapshotText(document));
    // Points are #2 to #5 (the document's own id is #1).
    EXPECT_TRUE(std::regex_match(ElementOf(text, "<vector "),
                                 std::regex(R"re(<vector id="#9" draw_index="\d+" index="0" pt1="#3" pt2="#4">)re")))
        << text;
    // The axes come first among the lines: they were in the document before the segment.
    EXPECT_NE(text.find("<line_axis id=\"#6\" draw_index="), std::string::npos) << text;
    // The engine keeps x + y - 3 = 0 with a unit normal.
    EXPECT_TRUE(std::regex_search(
        text, std::regex(R"re(<line_infinite id="#10" draw_index="\d+" index="\d+" a="0.7071067812" )re"
                         R"re(b="0.7071067812" c="-2.1213203436"/>)re")));
    // The horizontal axis: its axis group before its other groups.
    const std::size_t axis = text.find("type=\"0\">");
    ASSERT_NE(axis, std::string::npos) << text;
    EXPECT_LT(text.rfind("<line_axis id=", axis), axis);
    EXPECT_EQ(text.find("<axis_properties", axis), text.find('<', axis + 1)) << text.substr(axis, 300);
    EXPECT_NE(text.find("type=\"1\""), std::string::npos);
    // The passes: lines after the points, polygons after the lines.
    EXPECT_LT(text.find("<point name=\"P\""), text.find("*** lines ***"));
    EXPECT_LT(text.find("*** polygons ***"), text.find("<polygon id="));
    EXPECT_LT(text.find("*** envelope ***"), std::string::npos);
    EXPECT_LT(text.find("<polygon id="), text.find("*** envelope ***"));
    // The sides of the polygon through A, B, C: each starts where the previous ended.
    EXPECT_NE(text.find("<polygon_segment pt1=\"#2\" pt2=\"#3\" segment_object=\"#"), std::string::npos) << text;
    EXPECT_EQ(Count(text, "type=\"segment\"/>"), 6u);
    EXPECT_EQ(Count(text, "<polygon_segment "), 6u);
    // Polygons carry no engine index.
    EXPECT_EQ(ElementOf(text, "<polygon ").find(" index="), std::string::npos);
}

TEST_F(FigureFilesTest, NamesReadFromAFileAreNotGivenAgain) {
    ktDoc original;
    const ktItemWeakRef a = original.AddPoint(s_point(HBReal(0.0), HBReal(0.0)), HBReal(0.0));
    original.AddPoint(s_point(HBReal(1.0), HBReal(0.0)), HBReal(0.0));
    original.AddPoint(s_point(HBReal(2.0), HBReal(0.0)), HBReal(0.0));
    ASSERT_TRUE(original.OnSaveDocument(PathOf("abc.qb")));
    ktDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(PathOf("abc.qb")));
    const ktItemWeakRef d = opened.AddPoint(s_point(HBReal(5.0), HBReal(5.0)), HBReal(0.0));
    ASSERT_TRUE(d.lock());
    EXPECT_EQ(d.lock()->GetEngineObject().GetNameText(), L"D");
    (void)a;

    // Names in another order, and one the engine would give later: each is kept, and
    // the automatic names go round them.
    const std::string text = "<kt><document>"
                             "<point name=\"C\" id=\"1\" x=\"0\" y=\"0\"/>"
                             "<point name=\"B\" id=\"2\" x=\"1\" y=\"0\"/>"
                             "<point name=\"E\" id=\"3\" x=\"2\" y=\"0\"/>"
                             "<point name=\"\" id=\"4\" x=\"3\" y=\"0\"/>"
                             "</document></kt>";
    ktDoc loaded;
    ASSERT_TRUE(LoadText(loaded, text));
    const auto names = PointsByName(loaded);
    ASSERT_EQ(names.size(), 4u);
    for (const wchar_t* name : {L"A", L"B", L"C", L"E"}) EXPECT_EQ(names.count(name), 1u) << wxString(name);
    EXPECT_EQ(loaded.AddPoint(s_point(HBReal(9.0), HBReal(9.0)), HBReal(0.0)).lock()->GetEngineObject().GetNameText(),
              L"D");
    EXPECT_EQ(loaded.AddPoint(s_point(HBReal(9.0), HBReal(8.0)), HBReal(0.0)).lock()->GetEngineObject().GetNameText(),
              L"F");
}

TEST_F(FigureFilesTest, ACopyOfASegmentTakesItsPointsAndTheirLabels) {
    ktDoc document;
    const DrawnFigure drawn = DrawEveryKind(document);
    document.DeselectAll();
    document.SelectItems({drawn.segment}, true, true);
    std::vector<unsigned char> bytes;
    ktDocFileIO io;
    ASSERT_TRUE(io.WriteClipboardData(document, bytes));
    const std::string text = Narrow(bytes);
    EXPECT_EQ(Count(text, "<point "), 2u) << text;
    EXPECT_EQ(Count(text, "<label "), 2u) << text;
    EXPECT_EQ(Count(text, "<line_segment "), 1u);
    EXPECT_EQ(Count(text, "<polygon "), 0u);
    EXPECT_EQ(Count(text, "<vector "), 0u);
    // The copy form of the variables: an inner "variables" element inside the outer one.
    const std::size_t outer = text.find("<variables>");
    ASSERT_NE(outer, std::string::npos) << text;
    EXPECT_LT(outer, text.find("<variables/>", outer)) << text;

    // A copied polygon brings the points its sides name.
    document.DeselectAll();
    document.SelectItems({drawn.sidePolygon}, true, true);
    ASSERT_TRUE(io.WriteClipboardData(document, bytes));
    const std::string polygon = Narrow(bytes);
    EXPECT_EQ(Count(polygon, "<point "), 3u) << polygon;
    EXPECT_EQ(Count(polygon, "<polygon_segment "), 3u);
    ktDoc target;
    ASSERT_TRUE(io.PasteData(target, bytes.data(), bytes.size(), true));
    ASSERT_EQ(ItemsOf<ktPolygon>(target).size(), 1u);
    EXPECT_EQ(PieceCount(*ItemsOf<ktPolygon>(target)[0]), 3);
}

}  // namespace test_figure_files
}  // namespace qb
