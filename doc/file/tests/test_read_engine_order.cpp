// A read puts the engine objects of its items at the positions the file recorded
// ("index"), whatever order the elements give them in: the writer's own (positions
// falling from the last), rising, mixed, with positions missing, given twice or beyond
// the objects, and an item whose elements give it two positions (the last counts).
// What a second write records shows where the objects stand.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "doc/file/doc_file_io.h"
#include "doc/file/tests/document_text_support.h"
#include "doc/model/doc.h"

namespace qb {
namespace test_read_engine_order {

using document_text::ReadSnapshotBody;
using document_text::SnapshotText;

// A point of that name, id and recorded position (none when negative) at (x, 0).
std::string Point(const std::string& name, int id, int index) {
    return "<point name=\"" + name + "\" id=\"" + std::to_string(id) + "\"" +
           (index >= 0 ? " index=\"" + std::to_string(index) + "\"" : std::string()) + " x=\"" +
           std::to_string(id) + "\" y=\"0\"/>";
}

std::string Segment(int id, int index, int first, int second) {
    return "<line_segment id=\"" + std::to_string(id) + "\" index=\"" + std::to_string(index) + "\" pt1=\"" +
           std::to_string(first) + "\" pt2=\"" + std::to_string(second) + "\"/>";
}

// The position a second write records for each point (by name) and each segment (by
// the names of its ends), in the order written.
std::string RecordedPositions(const ktDoc& document) {
    static const std::regex point(R"re(<point name="([A-Z]+)" id="(\d+)" index="(\d+)")re");
    static const std::regex segment(R"re(<line_segment id="\d+" index="(\d+)" pt1="(\d+)" pt2="(\d+)")re");
    const std::string text = SnapshotText(document);
    std::vector<std::pair<std::string, std::string>> names;
    std::string out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), point); it != std::sregex_iterator(); ++it) {
        names.emplace_back((*it)[2].str(), (*it)[1].str());
        out += (*it)[1].str() + ":" + (*it)[3].str() + " ";
    }
    const auto nameOf = [&names](const std::string& id) {
        for (const auto& [pointId, name] : names)
            if (pointId == id) return name;
        return std::string("?");
    };
    for (auto it = std::sregex_iterator(text.begin(), text.end(), segment); it != std::sregex_iterator(); ++it)
        out += nameOf((*it)[2].str()) + nameOf((*it)[3].str()) + ":" + (*it)[1].str() + " ";
    return out;
}

TEST(ReadEngineOrder, ObjectsTakeThePositionsTheFileRecorded) {
    InstallDocumentFileFormat();
    const struct {
        const char* what;
        std::string body;
        const char* positions;
    } cases[] = {
        {"as the writer records them", Point("A", 1, 3) + Point("B", 2, 2) + Point("C", 3, 1) + Point("D", 4, 0),
         "A:3 B:2 C:1 D:0 "},
        {"rising", Point("A", 1, 0) + Point("B", 2, 1) + Point("C", 3, 2) + Point("D", 4, 3), "A:0 B:1 C:2 D:3 "},
        {"mixed", Point("A", 1, 2) + Point("B", 2, 0) + Point("C", 3, 3) + Point("D", 4, 1), "A:2 B:0 C:3 D:1 "},
        {"missing", Point("A", 1, -1) + Point("B", 2, 0) + Point("C", 3, -1) + Point("D", 4, 3), "A:2 B:0 C:1 D:3 "},
        {"given twice", Point("A", 1, 3) + Point("B", 2, 1) + Point("C", 3, 1) + Point("D", 4, 0), "A:3 B:2 C:1 D:0 "},
        {"beyond the objects", Point("A", 1, 3) + Point("B", 2, 40) + Point("C", 3, 1) + Point("D", 4, 0),
         "A:3 B:2 C:1 D:0 "},
        {"segments as the writer records them",
         Point("A", 1, 8) + Point("B", 2, 7) + Point("C", 3, 6) + Segment(4, 5, 1, 2) + Segment(5, 2, 2, 3),
         "A:8 B:7 C:6 AB:5 BC:2 "},
        {"one segment given two positions",
         Point("A", 1, 8) + Point("B", 2, 7) + Point("C", 3, 6) + Segment(4, 5, 1, 2) + Segment(5, 2, 2, 3) +
             Segment(6, 0, 1, 2),
         "A:8 B:7 C:6 AB:0 BC:2 "},
        {"one segment given its position again",
         Point("A", 1, 8) + Point("B", 2, 7) + Point("C", 3, 6) + Segment(4, 5, 1, 2) + Segment(5, 2, 2, 3) +
             Segment(6, 5, 2, 1),
         "A:8 B:7 C:6 AB:5 BC:2 "},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        ktDoc document;
        ReadSnapshotBody(document, entry.body);
        EXPECT_EQ(RecordedPositions(document), entry.positions);
    }
}

}  // namespace test_read_engine_order
}  // namespace qb
