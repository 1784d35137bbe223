// The "label" elements of a read place the label each point got when it was read: the
// label of the item the one "parent" id names at that moment. Labels named twice, labels
// whose parent id names nothing yet or no longer a point, and pasted labels are placed as
// the document's own search for a point's label finds them.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "doc/file/doc_file_io.h"
#include "doc/file/tests/document_text_support.h"
#include "doc/model/doc.h"

namespace qb {
namespace test_read_label_placement {

using document_text::Narrow;
using document_text::ReadSnapshotBody;
using document_text::SnapshotBytes;
using document_text::SnapshotText;
using document_text::WithIdsNumbered;

// The point and label elements of the document's own text, ids numbered, whole numbers
// without their decimals.
std::string PointsAndLabels(const ktDoc& document) {
    // The parent group is optional, so a point matches up to its own tag end, while a label also
    // takes in the first parent element after it. The closing label tag stays outside the match,
    // which is why the expected texts end at the parent. Other elements, such as segments, are
    // left out, so their positions show only as gaps in the numbers.
    static const std::regex element(R"re(<(point|label) [^>]*>(\s*<parent [^>]*>)?)re");
    // Ids become marks such as #2, so the expected texts can tie a label to its point without
    // knowing the id a save gives.
    const std::string text = WithIdsNumbered(SnapshotText(document));
    std::string out;
    // Each match goes on a line of its own in the order written, with the whitespace between a
    // label and its parent dropped so that the pair stays on one line.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), element); it != std::sregex_iterator(); ++it)
        out += std::regex_replace(it->str(), std::regex(R"(\s+<parent)"), "<parent") + "\n";
    // Whole numbers as they are read.
    return std::regex_replace(out, std::regex(R"(\.0000000000")"), "\"");
}

// One figure to read and the text it must give when written again.
struct LabelCase {
    const char* what;
    // Only the elements; ReadSnapshotBody makes them into something the document can read. Their
    // order matters, since a parent id counts as it stands when its label is read.
    const char* body;
    // In the form PointsAndLabels gives: one element a line, each ended by a line break, the last
    // one too.
    const char* expected;
};

// A label that no element places stands at its point with constant_clearance. In "two labels for
// one point" the second element wins: A's label ends at (6, 7), and its fixed mode is written as
// constant_distance. The draw_index values read are ranks, not final numbers: 1, 2 and 3 for that
// label, B and A come back as 0, 1 and 2, and B's label, which had no element, follows as 3. A
// label with two parents places neither label, so both stay at (0, 0) and (1, 0).
const LabelCase kLabelCases[] = {
    {"one label", "<point name=\"A\" id=\"1\" x=\"0\" y=\"0\"/>"
                  "<label x=\"5\" y=\"5\" draw_index=\"7\"><parent id=\"1\"/></label>",
     "<point name=\"A\" id=\"#2\" index=\"0\" x=\"0\" y=\"0\" draw_index=\"0\"/>\n"
     "<label attach_mode=\"constant_clearance\" x=\"5\" y=\"5\" draw_index=\"1\"><parent id=\"#2\"/>\n"},
    {"two labels for one point",
     "<point name=\"A\" id=\"1\" x=\"0\" y=\"0\" draw_index=\"3\"/>"
     "<point name=\"B\" id=\"2\" x=\"1\" y=\"0\" draw_index=\"2\"/>"
     "<label x=\"5\" y=\"5\" draw_index=\"9\"><parent id=\"1\"/></label>"
     "<label attach_mode=\"fixed\" x=\"6\" y=\"7\" draw_index=\"1\"><parent id=\"1\"/></label>",
     "<point name=\"A\" id=\"#2\" index=\"1\" x=\"0\" y=\"0\" draw_index=\"2\"/>\n"
     "<point name=\"B\" id=\"#3\" index=\"0\" x=\"1\" y=\"0\" draw_index=\"1\"/>\n"
     "<label attach_mode=\"constant_distance\" x=\"6\" y=\"7\" draw_index=\"0\"><parent id=\"#2\"/>\n"
     "<label attach_mode=\"constant_clearance\" x=\"1\" y=\"0\" draw_index=\"3\"><parent id=\"#3\"/>\n"},
    {"label before its point", "<label x=\"5\" y=\"5\" draw_index=\"0\"><parent id=\"1\"/></label>"
                               "<point name=\"A\" id=\"1\" x=\"0\" y=\"0\"/>",
     "<point name=\"A\" id=\"#2\" index=\"0\" x=\"0\" y=\"0\" draw_index=\"0\"/>\n"
     "<label attach_mode=\"constant_clearance\" x=\"0\" y=\"0\" draw_index=\"1\"><parent id=\"#2\"/>\n"},
    {"label of an id never read", "<point name=\"A\" id=\"1\" x=\"0\" y=\"0\"/>"
                                  "<label x=\"5\" y=\"5\"><parent id=\"99\"/></label>",
     "<point name=\"A\" id=\"#2\" index=\"0\" x=\"0\" y=\"0\" draw_index=\"0\"/>\n"
     "<label attach_mode=\"constant_clearance\" x=\"0\" y=\"0\" draw_index=\"1\"><parent id=\"#2\"/>\n"},
    {"label of two parents", "<point name=\"A\" id=\"1\" x=\"0\" y=\"0\"/><point name=\"B\" id=\"2\" x=\"1\" y=\"0\"/>"
                             "<label x=\"5\" y=\"5\"><parent id=\"1\"/><parent id=\"2\"/></label>",
     "<point name=\"A\" id=\"#2\" index=\"1\" x=\"0\" y=\"0\" draw_index=\"0\"/>\n"
     "<point name=\"B\" id=\"#3\" index=\"0\" x=\"1\" y=\"0\" draw_index=\"1\"/>\n"
     "<label attach_mode=\"constant_clearance\" x=\"0\" y=\"0\" draw_index=\"2\"><parent id=\"#2\"/>\n"
     "<label attach_mode=\"constant_clearance\" x=\"1\" y=\"0\" draw_index=\"3\"><parent id=\"#3\"/>\n"},
    {"id taken over by a second point",
     "<point name=\"A\" id=\"1\" x=\"0\" y=\"0\"/><point name=\"B\" id=\"1\" x=\"1\" y=\"0\"/>"
     "<label x=\"5\" y=\"5\"><parent id=\"1\"/></label>",
     "<point name=\"A\" id=\"#2\" index=\"1\" x=\"0\" y=\"0\" draw_index=\"1\"/>\n"
     "<point name=\"B\" id=\"#3\" index=\"0\" x=\"1\" y=\"0\" draw_index=\"2\"/>\n"
     "<label attach_mode=\"constant_clearance\" x=\"0\" y=\"0\" draw_index=\"3\"><parent id=\"#2\"/>\n"
     "<label attach_mode=\"constant_clearance\" x=\"5\" y=\"5\" draw_index=\"0\"><parent id=\"#3\"/>\n"},
    {"id taken over by a segment",
     "<point name=\"A\" id=\"1\" x=\"0\" y=\"0\"/><point name=\"B\" id=\"2\" x=\"1\" y=\"0\"/>"
     "<point name=\"C\" id=\"3\" x=\"2\" y=\"0\"/><line_segment id=\"1\" pt1=\"2\" pt2=\"3\"/>"
     "<label x=\"5\" y=\"5\"><parent id=\"1\"/></label>",
     "<point name=\"A\" id=\"#2\" index=\"5\" x=\"0\" y=\"0\" draw_index=\"1\"/>\n"
     "<point name=\"B\" id=\"#3\" index=\"4\" x=\"1\" y=\"0\" draw_index=\"2\"/>\n"
     "<point name=\"C\" id=\"#4\" index=\"3\" x=\"2\" y=\"0\" draw_index=\"3\"/>\n"
     "<label attach_mode=\"constant_clearance\" x=\"0\" y=\"0\" draw_index=\"4\"><parent id=\"#2\"/>\n"
     "<label attach_mode=\"constant_clearance\" x=\"1\" y=\"0\" draw_index=\"5\"><parent id=\"#3\"/>\n"
     "<label attach_mode=\"constant_clearance\" x=\"2\" y=\"0\" draw_index=\"6\"><parent id=\"#4\"/>\n"},
    {"ids written as names",
     "<point name=\"A\" id=\"p\" x=\"0\" y=\"0\"/><point name=\"B\" id=\"007\" x=\"1\" y=\"0\"/>"
     "<label x=\"5\" y=\"5\"><parent id=\"007\"/></label>"
     "<label x=\"6\" y=\"6\"><parent id=\"p\"/></label>",
     "<point name=\"A\" id=\"#2\" index=\"1\" x=\"0\" y=\"0\" draw_index=\"2\"/>\n"
     "<point name=\"B\" id=\"#3\" index=\"0\" x=\"1\" y=\"0\" draw_index=\"3\"/>\n"
     "<label attach_mode=\"constant_clearance\" x=\"6\" y=\"6\" draw_index=\"0\"><parent id=\"#2\"/>\n"
     "<label attach_mode=\"constant_clearance\" x=\"5\" y=\"5\" draw_index=\"1\"><parent id=\"#3\"/>\n"},
};

// Whole texts are compared, so a case also fails when a label that should stay put moves, or when
// the draw order or an engine position changes.
TEST(ReadLabelPlacement, EachLabelElementPlacesTheLabelOfItsPoint) {
    InstallDocumentFileFormat();
    for (const LabelCase& entry : kLabelCases) {
        SCOPED_TRACE(entry.what);
        // A new document for each case, so that no item, id or draw position carries over from the
        // one before.
        ktDoc document;
        ReadSnapshotBody(document, entry.body);
        EXPECT_EQ(PointsAndLabels(document), entry.expected);
    }
}

// Read and paste use the same id for different points, so the pasted label has to follow the id as
// the paste defines it, not as the earlier read did.
TEST(ReadLabelPlacement, APastedLabelElementPlacesThePastedPointsLabel) {
    InstallDocumentFileFormat();
    const std::string body = "<point name=\"A\" id=\"1\" x=\"0\" y=\"0\"/>"
                             "<label x=\"5\" y=\"5\" draw_index=\"3\"><parent id=\"1\"/></label>";
    ktDoc document;
    ktDocFileIO io;
    // Kept in a variable because the load takes a bare pointer and a size; the bytes must outlive
    // the call.
    const std::vector<unsigned char> bytes = SnapshotBytes(body);
    {
        // The inner block ends this step before the paste starts, so the paste is not part of it.
        ktDoc::CommandScope step(&document, wxS("Load File"));
        ASSERT_TRUE(io.LoadSnapshot(document, bytes.data(), bytes.size()));
    }
    // Name A and id 1 both clash with the point already there. The pasted point comes out as B at
    // (2, 0) with its label at (7, 8); an id resolved to the older point would move A's label away
    // from (5, 5) instead.
    const std::vector<unsigned char> pasted = SnapshotBytes("<point name=\"A\" id=\"1\" x=\"2\" y=\"0\"/>"
                                                            "<label x=\"7\" y=\"8\"><parent id=\"1\"/></label>");
    // Afterwards the older point and label keep draw positions 0 and 1, and the pasted label and
    // point follow as 2 and 3. In the engine's order the pasted point takes index 0 and A stands
    // at 1.
    ASSERT_TRUE(io.PasteData(document, pasted.data(), pasted.size(), true));
    // The document's own point keeps its label where it was.
    EXPECT_EQ(PointsAndLabels(document),
     "<point name=\"A\" id=\"#2\" index=\"1\" x=\"0\" y=\"0\" draw_index=\"0\"/>\n"
     "<point name=\"B\" id=\"#3\" index=\"0\" x=\"2\" y=\"0\" draw_index=\"3\"/>\n"
     "<label attach_mode=\"constant_clearance\" x=\"5\" y=\"5\" draw_index=\"1\"><parent id=\"#2\"/>\n"
     "<label attach_mode=\"constant_clearance\" x=\"7\" y=\"8\" draw_index=\"2\"><parent id=\"#3\"/>\n");
}

}  // namespace test_read_label_placement
}  // namespace qb
