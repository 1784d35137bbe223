#pragma once

// Helpers of the whole-document tests: document texts as narrow strings that two
// writes of the same figure make equal.

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "doc/file/doc_file_io.h"
#include "doc/model/doc.h"

namespace qb::document_text {

// A file's bytes, whole; empty when it cannot be read.
inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes the bytes as the whole file.
inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// UTF-16LE bytes of ASCII text as a narrow string (other characters as '?'); a
// byte-order mark is kept as "<BOM>", or dropped when `keepMark` is false.
inline std::string Narrow(const std::vector<unsigned char>& bytes, bool keepMark = true) {
    std::string text;
    std::size_t i = 0;
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        if (keepMark) text = "<BOM>";
        i = 2;
    }
    for (; i + 1 < bytes.size(); i += 2) {
        const unsigned unit = bytes[i] | (bytes[i + 1] << 8);
        text += unit < 0x80 ? static_cast<char>(unit) : '?';
    }
    return text;
}

// UTF-16LE bytes of an ASCII document body inside the document's root elements, as
// snapshots are.
inline std::vector<unsigned char> SnapshotBytes(const std::string& body) {
    const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<kt><document>" + body + "</document></kt>";
    std::vector<unsigned char> bytes;
    for (const char c : text) {
        bytes.push_back(static_cast<unsigned char>(c));
        bytes.push_back(0);
    }
    return bytes;
}

// Reads the body into the document inside one step, as undo reads a snapshot.
inline void ReadSnapshotBody(ktDoc& document, const std::string& body) {
    ktDocFileIO io;
    const std::vector<unsigned char> bytes = SnapshotBytes(body);
    ktDoc::CommandScope step(&document, wxS("Load File"));
    ASSERT_TRUE(io.LoadSnapshot(document, bytes.data(), bytes.size()));
}

inline std::string SnapshotText(const ktDoc& document) {
    std::vector<unsigned char> bytes;
    ktDocFileIO io;
    EXPECT_TRUE(io.WriteSnapshot(document, bytes));
    return Narrow(bytes);
}

// The text with the number in group 2 of each match of `reference` (an attribute that
// names an item, group 1 being its name and opening quote) replaced by "#1", "#2", ... in
// the order the numbers first stand in the text.
inline std::string NumberedByFirstAppearance(const std::string& text, const std::regex& reference) {
    std::map<std::string, int> numbers;
    std::string out;
    std::size_t last = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), reference); it != std::sregex_iterator(); ++it) {
        const std::smatch& match = *it;
        out += text.substr(last, static_cast<std::size_t>(match.position(0)) - last);
        const auto [entry, added] = numbers.try_emplace(match[2].str(), static_cast<int>(numbers.size()) + 1);
        out += match[1].str() + "#" + std::to_string(entry->second) + "\"";
        last = static_cast<std::size_t>(match.position(0) + match.length(0));
    }
    return out + text.substr(last);
}

// Item ids are addresses, different in every write: number them by first appearance
// so that two writes of the same figure compare equal.
inline std::string WithIdsNumbered(const std::string& text) {
    static const std::regex reference(R"re(( (?:id|pt1|pt2|segment_object)=")(\d+)")re");
    return NumberedByFirstAppearance(text, reference);
}

// As WithIdsNumbered, over every attribute that names an item (the centre and radius point
// of a circle, the curve and point of an incidence, the object a locus traces too), and
// with the engine indexes blanked: a figure rebuilt by undo or by opening a file has the
// same items, but its engine may list their objects in another order.
inline std::string WithReferencesNumbered(const std::string& text) {
    static const std::regex reference(
        R"re(( (?:id|pt1|pt2|midpoint|arc|segment_object|center|radius|curve|parent|object|object1|object2|point)=")(\d+)")re");
    static const std::regex index(R"re( index="-?\d+")re");
    return std::regex_replace(NumberedByFirstAppearance(text, reference), index, " index=\"#\"");
}

// How often `what` stands in the text (overlaps counted).
inline std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

// One undoable step as the user sees it: `action` changes the document's text (as `text`
// reads it) in one undo entry named `name` and reports no failure; `checkAfter`, when
// given, looks at the text after; undo gives the text before back, redo the text after.
// Undo and redo rebuild the items, so the action's references are stale afterwards.
inline void ExpectOneUndoableStep(ktDoc& document, const std::function<std::string()>& text,
                                  const wxString& name, const std::function<void()>& action,
                                  const std::function<void(const std::string&)>& checkAfter = {}) {
    const std::string before = text();
    const std::size_t entries = document.GetCommandProcessor()->GetCount();
    action();
    const std::string after = text();
    ASSERT_NE(after, before) << name;
    ASSERT_FALSE(document.GetFailureReport()) << name;
    ASSERT_EQ(document.GetCommandProcessor()->GetCount(), entries + 1) << name;
    EXPECT_EQ(document.GetCommandProcessor()->GetNames().back(), name);
    if (checkAfter) checkAfter(after);
    ASSERT_TRUE(document.Undo()) << name;
    EXPECT_EQ(text(), before) << name;
    ASSERT_TRUE(document.Redo()) << name;
    EXPECT_EQ(text(), after) << name;
}

}  // namespace qb::document_text
