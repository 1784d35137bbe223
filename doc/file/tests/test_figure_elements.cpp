// Hand-written figure elements read into a real document: the defaults of absent and
// invalid attributes, references that find nothing, joins that exist already, and both
// forms of the polygon element.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <typeinfo>
#include <string>
#include <vector>

#include "doc/file/doc_file_io.h"
#include "doc/items/line_items.h"
#include "doc/items/point.h"
#include "doc/items/polygon.h"
#include "doc/items/vector.h"
#include "doc/model/doc.h"
#include "engine/graph/curvilinear_polygons.h"
#include "engine/graph/graph_type_codes.h"

namespace qb {
namespace test_figure_elements {

template <typename Kind>
std::vector<std::shared_ptr<Kind>> ItemsOf(const ktDoc& document) {
    std::vector<std::shared_ptr<Kind>> found;
    for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items())
        if (auto kind = std::dynamic_pointer_cast<Kind>(item)) found.push_back(kind);
    return found;
}

// Exactly the items of that class, not of a class derived from it (a vector is a segment).
template <typename Kind>
std::size_t CountExactly(const ktDoc& document) {
    std::size_t count = 0;
    for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items()) {
        if (!item) continue;
        const ktItem& it = *item;  // named, so that typeid reads the item and calls nothing
        if (typeid(it) == typeid(Kind)) ++count;
    }
    return count;
}

// The pieces of each polygon, in drawing order; -1 for one without a polygon object.
std::vector<int> PolygonPieces(const ktDoc& document) {
    std::vector<int> pieces;
    for (const auto& polygon : ItemsOf<ktPolygon>(document)) {
        const HBGObject object = polygon->GetEngineObject();
        pieces.push_back(object && object->type_code() == gtype::kCurvilinearPolygon
                             ? static_cast<const gcurvilinear_polygon&>(*object).pieces().count()
                             : -1);
    }
    return pieces;
}

// True when the point lies on the item's line.
bool LineHolds(const ktLine& line, double x, double y) {
    const s_line numeric = line.GetNumericLine();
    const double value = (numeric.n.x * HBReal(x) + numeric.n.y * HBReal(y) + numeric.c).GetValue();
    return value > -1e-9 && value < 1e-9;
}

// Three points A (0, 0), B (4, 0), C (4, 3) with ids 1, 2, 3, then the elements.
std::string WithPoints(const std::string& elements) {
    return "<kt><document>"
           "<point name=\"A\" id=\"1\" x=\"0\" y=\"0\"/>"
           "<point name=\"B\" id=\"2\" x=\"4\" y=\"0\"/>"
           "<point name=\"C\" id=\"3\" x=\"4\" y=\"3\"/>" +
           elements + "</document></kt>";
}

struct ElementCase {
    const char* title;
    std::string text;
    std::function<void(const ktDoc&)> check;
};

TEST(FigureElementsTable, HandWrittenElementsReadAsTheFormatSays) {
    const std::vector<ElementCase> cases = {
        {"points keep the names written; a name held already and no name take the next free ones",
         "<kt><document><point name=\"B\" id=\"1\"/><point name=\"A\" id=\"2\" x=\"1\"/>"
         "<point name=\"B\" id=\"3\" x=\"2\"/><point id=\"4\" x=\"3\"/></document></kt>",
         [](const ktDoc& d) {
             std::vector<std::wstring> names;
             for (const auto& point : ItemsOf<ktPoint>(d)) names.push_back(point->GetEngineObject()->name().GetText());
             EXPECT_EQ(names, (std::vector<std::wstring>{L"B", L"A", L"C", L"D"}));
             // The next point drawn takes the first name no point holds.
             auto& document = const_cast<ktDoc&>(d);
             const ktItemPtr added = document.AddPoint(s_point(HBReal(5.0), HBReal(5.0)), HBReal(0.0)).lock();
             ASSERT_TRUE(added);
             EXPECT_EQ(added->GetEngineObject()->name().GetText(), L"E");
         }},
        {"an infinite line 0 x + 1 y - 2 = 0 is the line y = 2", WithPoints("<line_infinite id=\"9\" a=\"0\" b=\"1\" c=\"-2\"/>"),
         [](const ktDoc& d) {
             ASSERT_EQ(ItemsOf<ktLineInfinite>(d).size(), 1u);
             EXPECT_TRUE(LineHolds(*ItemsOf<ktLineInfinite>(d)[0], 5.0, 2.0));
             EXPECT_TRUE(LineHolds(*ItemsOf<ktLineInfinite>(d)[0], -3.0, 2.0));
         }},
        {"an infinite line 0 x + 2 y - 4 = 0 is the line y = 2 too", WithPoints("<line_infinite id=\"9\" a=\"0\" b=\"2\" c=\"-4\"/>"),
         [](const ktDoc& d) {
             ASSERT_EQ(ItemsOf<ktLineInfinite>(d).size(), 1u);
             EXPECT_TRUE(LineHolds(*ItemsOf<ktLineInfinite>(d)[0], 5.0, 2.0));
             EXPECT_FALSE(LineHolds(*ItemsOf<ktLineInfinite>(d)[0], 5.0, 4.0));
         }},
        {"an infinite line without attributes is x = 0", WithPoints("<line_infinite/>"),
         [](const ktDoc& d) {
             ASSERT_EQ(ItemsOf<ktLineInfinite>(d).size(), 1u);
             EXPECT_TRUE(LineHolds(*ItemsOf<ktLineInfinite>(d)[0], 0.0, 7.0));
             EXPECT_FALSE(LineHolds(*ItemsOf<ktLineInfinite>(d)[0], 1.0, 7.0));
         }},
        {"an invalid coefficient keeps its default", WithPoints("<line_infinite a=\"1x\" b=\"\" c=\"-4\"/>"),
         [](const ktDoc& d) {
             ASSERT_EQ(ItemsOf<ktLineInfinite>(d).size(), 1u);
             EXPECT_TRUE(LineHolds(*ItemsOf<ktLineInfinite>(d)[0], 4.0, -1.0));
         }},
        {"an axis without a type is the horizontal one", WithPoints("<line_axis id=\"9\"/>"),
         [](const ktDoc& d) {
             ASSERT_EQ(ItemsOf<ktLineAxis>(d).size(), 1u);
             EXPECT_EQ(ItemsOf<ktLineAxis>(d)[0]->GetAxisType(), 0);
             EXPECT_TRUE(LineHolds(*ItemsOf<ktLineAxis>(d)[0], 7.0, 0.0));
         }},
        {"type 1 is the vertical axis, an invalid type the horizontal one",
         WithPoints("<line_axis type=\"1\"/><line_axis type=\"one\"/>"),
         [](const ktDoc& d) {
             ASSERT_EQ(ItemsOf<ktLineAxis>(d).size(), 2u);
             ktItemWeakRef horizontal, vertical;
             const_cast<ktDoc&>(d).GetAxes(horizontal, vertical);
             ASSERT_TRUE(horizontal.lock() && vertical.lock());
             EXPECT_TRUE(LineHolds(static_cast<const ktLine&>(*vertical.lock()), 0.0, 7.0));
         }},
        {"type 2 makes no axis, and the same axis twice is one",
         WithPoints("<line_axis type=\"2\"/><line_axis type=\"0\"/><line_axis type=\"0\"/>"),
         [](const ktDoc& d) { EXPECT_EQ(ItemsOf<ktLineAxis>(d).size(), 1u); }},
        {"a vector joins its points once, in either direction",
         WithPoints("<vector id=\"9\" pt1=\"1\" pt2=\"2\"/><vector id=\"10\" pt1=\"1\" pt2=\"2\"/>"
                    "<vector id=\"11\" pt1=\"2\" pt2=\"1\"/>"),
         [](const ktDoc& d) {
             ASSERT_EQ(ItemsOf<ktVector>(d).size(), 1u);
             EXPECT_NE(ItemsOf<ktVector>(d)[0]->GetStartPointObject(), nullptr);
         }},
        {"a vector where a segment joins the points already is that segment",
         WithPoints("<line_segment id=\"9\" pt1=\"1\" pt2=\"3\"/><vector id=\"10\" pt1=\"3\" pt2=\"1\"/>"),
         [](const ktDoc& d) {
             EXPECT_EQ(ItemsOf<ktVector>(d).size(), 0u);
             EXPECT_EQ(CountExactly<ktLineSegment>(d), 1u);
         }},
        {"a vector to an unknown id, to a segment or to itself makes nothing",
         WithPoints("<line_segment id=\"9\" pt1=\"1\" pt2=\"2\"/><vector pt1=\"1\" pt2=\"77\"/>"
                    "<vector pt1=\"3\" pt2=\"9\"/><vector pt1=\"3\"/>"),
         [](const ktDoc& d) { EXPECT_EQ(ItemsOf<ktVector>(d).size(), 0u); }},
        {"a vector element reaches only ids written before it",
         "<kt><document><vector pt1=\"1\" pt2=\"2\"/><point id=\"1\" x=\"0\" y=\"0\"/>"
         "<point id=\"2\" x=\"1\" y=\"1\"/></document></kt>",
         [](const ktDoc& d) {
             EXPECT_EQ(ItemsOf<ktVector>(d).size(), 0u);
             EXPECT_EQ(ItemsOf<ktPoint>(d).size(), 2u);
         }},
        {"engine indexes beyond the objects, negative or repeated are passed over",
         "<kt><document><point id=\"1\" index=\"99\" x=\"0\" y=\"0\"/><point id=\"2\" index=\"-4\" x=\"1\" y=\"0\"/>"
         "<point id=\"3\" index=\"0\" x=\"2\" y=\"0\"/><point id=\"4\" index=\"0\" x=\"3\" y=\"0\"/>"
         "<vector id=\"5\" index=\"2147483648\" pt1=\"1\" pt2=\"2\"/></document></kt>",
         [](const ktDoc& d) {
             ASSERT_EQ(ItemsOf<ktPoint>(d).size(), 4u);
             std::vector<int> positions;
             for (const auto& point : ItemsOf<ktPoint>(d)) positions.push_back(d.GetEngineOrder(*point));
             std::sort(positions.begin(), positions.end());
             EXPECT_EQ(std::adjacent_find(positions.begin(), positions.end()), positions.end());
             EXPECT_GE(positions.front(), 0);
             EXPECT_EQ(ItemsOf<ktVector>(d).size(), 1u);
         }},
        {"a triangle of sides", WithPoints("<polygon id=\"9\" draw_index=\"0\">"
                                           "<polygon_segment pt1=\"1\" pt2=\"2\" segment_object=\"0\" type=\"segment\"/>"
                                           "<polygon_segment pt1=\"2\" pt2=\"3\" segment_object=\"0\" type=\"segment\"/>"
                                           "<polygon_segment pt1=\"3\" pt2=\"1\" segment_object=\"0\" type=\"segment\"/>"
                                           "<line_properties width=\"5\"/></polygon>"),
         [](const ktDoc& d) {
             EXPECT_EQ(PolygonPieces(d), std::vector<int>{3});
             const auto polygon = ItemsOf<ktPolygon>(d)[0];
             EXPECT_EQ(polygon->GetDisplayProperties().GetLineWidth(polygon->GetDisplayKind()), 5);
         }},
        {"sides whose points or figures cannot be found are left out",
         WithPoints("<polygon id=\"9\">"
                    "<polygon_segment pt1=\"1\" pt2=\"2\" type=\"segment\"/>"
                    "<polygon_segment pt1=\"2\" pt2=\"88\" type=\"segment\"/>"
                    "<polygon_segment pt1=\"2\" pt2=\"3\" segment_object=\"1\" type=\"curve\"/>"
                    "<polygon_segment pt1=\"3\" pt2=\"1\" segment_object=\"99\" type=\"ngon\"/>"
                    "<polygon_segment pt1=\"3\" pt2=\"1\" type=\"unknown\"/></polygon>"),
         [](const ktDoc& d) { EXPECT_EQ(PolygonPieces(d), std::vector<int>{2}); }},
        {"a polygon none of whose sides can be built still has its item",
         WithPoints("<polygon id=\"9\"><polygon_segment pt1=\"7\" pt2=\"8\" type=\"segment\"/></polygon>"),
         [](const ktDoc& d) { EXPECT_EQ(PolygonPieces(d), std::vector<int>{0}); }},
        {"the older form: straight sides through the parents in order",
         WithPoints("<polygon id=\"9\"><parent id=\"1\"/><parent id=\"2\"/><parent id=\"3\"/></polygon>"),
         [](const ktDoc& d) { EXPECT_EQ(PolygonPieces(d), std::vector<int>{3}); }},
        {"the older form needs three points",
         WithPoints("<polygon id=\"9\"><parent id=\"1\"/><parent id=\"2\"/><parent id=\"55\"/></polygon>"),
         [](const ktDoc& d) { EXPECT_TRUE(PolygonPieces(d).empty()); }},
        {"a polygon's sides do not carry over to the next polygon",
         WithPoints("<polygon id=\"9\"><polygon_segment pt1=\"1\" pt2=\"2\"/><polygon_segment pt1=\"2\" pt2=\"3\"/>"
                    "<polygon_segment pt1=\"3\" pt2=\"1\"/></polygon>"
                    "<polygon id=\"10\"><parent id=\"1\"/><parent id=\"2\"/></polygon>"),
         [](const ktDoc& d) { EXPECT_EQ(PolygonPieces(d), std::vector<int>{3}); }},
    };
    for (const ElementCase& c : cases) {
        SCOPED_TRACE(c.title);
        ktDoc document;
        ktDocFileIO io;
        {
            ktDoc::CommandScope step(&document, wxS("Load File"));
            ASSERT_TRUE(io.LoadSnapshot(document, reinterpret_cast<const unsigned char*>(c.text.data()), c.text.size()));
        }
        c.check(document);
    }
}

TEST(FigureElementsTable, AWriterWithoutADocumentLeavesOutWhatOnlyADocumentKnows) {
    // A segment, vector or line copied out of a document-less writer: the reader then
    // makes nothing of them, and nothing else breaks.
    const std::string text = WithPoints("<line_segment draw_index=\"4\"/><vector/><line_axis/><polygon draw_index=\"2\"/>");
    ktDoc document;
    ktDocFileIO io;
    ASSERT_TRUE(io.LoadSnapshot(document, reinterpret_cast<const unsigned char*>(text.data()), text.size()));
    EXPECT_EQ(CountExactly<ktLineSegment>(document), 0u);
    EXPECT_EQ(ItemsOf<ktVector>(document).size(), 0u);
    EXPECT_EQ(ItemsOf<ktLineAxis>(document).size(), 1u);
    // No sides and no parents: the older form, which needs three points.
    EXPECT_TRUE(PolygonPieces(document).empty());
    EXPECT_EQ(ItemsOf<ktPoint>(document).size(), 3u);
}

}  // namespace test_figure_elements
}  // namespace qb
