// The ids of a read: an element's references reach the item read last under each id,
// whatever the id's text -- the small numbers the writer gives, numbers of any size, ids
// that are numbers only to the eye (leading zeros, more digits than any number) and
// other texts -- and nothing under an id not read yet.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "doc/file/doc_file_io.h"
#include "doc/file/tests/document_text_support.h"
#include "doc/model/doc.h"

namespace qb {
namespace test_read_item_ids {

using document_text::ReadSnapshotBody;
using document_text::SnapshotText;

// A point of that name and id at (x, 0).
std::string Point(const std::string& name, const std::string& id, int x) {
    return "<point name=\"" + name + "\" id=\"" + id + "\" x=\"" + std::to_string(x) + "\" y=\"0\"/>";
}

std::string Segment(const std::string& id, const std::string& first, const std::string& second) {
    return "<line_segment id=\"" + id + "\" pt1=\"" + first + "\" pt2=\"" + second + "\"/>";
}

// Each segment of the document's own text as the names of its end points ("AB"), in the
// order written.
std::string SegmentsByPointNames(const ktDoc& document) {
    static const std::regex point(R"re(<point name="([A-Z]+)" id="(\d+)")re");
    static const std::regex segment(R"re(<line_segment [^>]*pt1="(\d+)" pt2="(\d+)")re");
    const std::string text = SnapshotText(document);
    std::vector<std::pair<std::string, std::string>> names;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), point); it != std::sregex_iterator(); ++it)
        names.emplace_back((*it)[2].str(), (*it)[1].str());
    const auto nameOf = [&names](const std::string& id) {
        for (const auto& [pointId, name] : names)
            if (pointId == id) return name;
        return std::string("?");
    };
    std::string out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), segment); it != std::sregex_iterator(); ++it)
        out += nameOf((*it)[1].str()) + nameOf((*it)[2].str()) + " ";
    return out;
}

TEST(ReadItemIds, ReferencesReachTheItemReadLastUnderTheirId) {
    InstallDocumentFileFormat();
    const struct {
        const char* what;
        std::string body;
        const char* segments;
    } cases[] = {
        {"ids of every size",
         Point("A", "0", 0) + Point("B", "1", 1) + Point("C", "4095", 2) + Point("D", "4096", 3) +
             Point("E", "4097", 4) + Point("F", "123456789012", 5) + Point("G", "9999999999999999999", 6) +
             Point("H", "12345678901234567890", 7) + Segment("20", "0", "1") + Segment("21", "4095", "4096") +
             Segment("22", "4097", "123456789012") + Segment("23", "9999999999999999999", "12345678901234567890") +
             Segment("24", "0", "12345678901234567890"),
         "AB CD EF GH AH "},
        {"numbers only to the eye",
         Point("A", "1", 0) + Point("B", "01", 1) + Point("C", "+2", 2) + Point("D", "2", 3) + Point("E", " 3", 4) +
             Segment("10", "01", "1") + Segment("11", "+2", "2") + Segment("12", " 3", "01") + Segment("13", "3", "1"),
         "BA CD EB "},
        {"an id read again",
         Point("A", "5", 0) + Point("B", "6", 1) + Segment("7", "5", "6") + Point("C", "5", 2) +
             Segment("8", "5", "6") + Point("D", "5000", 3) + Point("E", "5000", 4) + Segment("9", "5000", "6"),
         "AB CB EB "},
        {"ids not read yet", Segment("3", "1", "2") + Point("A", "1", 0) + Point("B", "2", 1) + Segment("4", "1", "9") +
                                 Segment("5", "100000", "2") + Segment("6", "2", "1"),
         "BA "},
        {"ids far beyond the items",
         Point("A", "100000", 0) + Point("B", "200000", 1) + Point("C", "3", 2) + Segment("1", "100000", "200000") +
             Segment("2", "3", "100000"),
         "AB CA "},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        ktDoc document;
        ReadSnapshotBody(document, entry.body);
        EXPECT_EQ(SegmentsByPointNames(document), entry.segments);
    }
}

}  // namespace test_read_item_ids
}  // namespace qb
