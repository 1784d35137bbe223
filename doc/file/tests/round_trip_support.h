#pragma once

// Open → save → open → save of a document text: a text the program wrote must come back
// byte for byte after one more open and save, or every open and save of a stored file
// moves or changes something in it a little more.

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/string.h>

#include "doc/file/doc_file_io.h"
#include "doc/file/tests/document_text_support.h"
#include "doc/model/doc.h"
#include "doc/model/results/tests/results_test_support.h"

namespace qb::round_trip {

// The text of the document opened from the file, as a file save writes it; empty when
// the file does not open.
inline std::vector<unsigned char> OpenedAndSaved(const std::filesystem::path& path) {
    ktDoc document;
    const auto io = std::make_shared<ktDocFileIO>();
    document.SetDocIO(io);
    if (!document.OnOpenDocument(wxString(path.wstring()))) return {};
    // A text the program wrote reads as written: nothing left out, no number replaced.
    const std::vector<wxString> changes = io->GetLoadSummary();
    EXPECT_TRUE(changes.empty()) << changes.front();
    // Saved once the evaluations the open started have ended: a value still under way is
    // written as incomplete, and whether it is depends on the time the save is taken.
    EXPECT_TRUE(results_test_support::WaitForNoRunningEvaluations());
    while (wxAppConsole::GetInstance() != nullptr && wxAppConsole::GetInstance()->HasPendingEvents()) wxAppConsole::GetInstance()->ProcessPendingEvents();
    std::vector<unsigned char> text;
    EXPECT_TRUE(ktDocFileIO::WriteFileText(document, text));
    return text;
}

// The first line where two texts differ, both sides shown; empty when they are equal.
inline std::string FirstDifference(const std::string& before, const std::string& after) {
    if (before == after) return {};
    std::size_t start = 0;
    while (start < before.size() && start < after.size() && before[start] == after[start]) ++start;
    start = before.rfind('\n', start == 0 ? 0 : start - 1);
    start = start == std::string::npos ? 0 : start + 1;
    const auto line = [&](const std::string& text) { return text.substr(start, text.find('\n', start) - start); };
    return "first saved: " + line(before) + "\nsaved again: " + line(after);
}

// Opens the document text (UTF-16LE, as the program writes it) from a plain file in the
// folder, saves it, opens that and saves again: empty when both saves are the same
// bytes, else what differs. Both opens use one file name, which the text carries.
inline std::string OpenSaveOpenSaveDifference(const std::vector<unsigned char>& text,
                                              const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / "round_trip.xml";
    document_text::WriteBytes(path, std::string(text.begin(), text.end()));
    const std::vector<unsigned char> first = OpenedAndSaved(path);
    if (first.empty()) return "the text does not open";
    document_text::WriteBytes(path, std::string(first.begin(), first.end()));
    const std::vector<unsigned char> second = OpenedAndSaved(path);
    if (second.empty()) return "the first save does not open";
    if (first == second) return {};
    const std::string shown = FirstDifference(document_text::Narrow(first), document_text::Narrow(second));
    return shown.empty() ? "the two saves differ in characters beyond ASCII" : shown;
}

}  // namespace qb::round_trip
