// libFuzzer target: the document reader on arbitrary bytes, as a text in memory (any
// encoding the bytes announce) and as wide characters, into a document of three
// points, with handlers that run the common reading routines on every attribute they
// are given and register items with the file's ids and indexes; and the byte-image form
// of stored expressions on the same bytes. Any input must end in an answer, never a
// crash, hang, runaway allocation or read outside the input.
//
// The bytes are also opened as a document file, the whole way a user opens one (every
// element handler, the solve and the results), and a document that opens must keep
// what it holds: saved, opened and saved again, it gives the same text byte for byte.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "doc/file/doc_file_io.h"
#include "doc/model/doc.h"
#include "doc/model/results/background_evaluate.h"
#include "fuzz/document_reader_steps.h"

namespace {

using qb::fuzz::InputFile;
using qb::fuzz::WriteInput;

// The text a file save writes of the document opened from the input file; false when
// the file does not open.
bool OpenAndSave(std::vector<unsigned char>& text) {
    qb::ktDoc document;
    document.SetDocIO(std::make_shared<qb::ktDocFileIO>());
    if (!document.OnOpenDocument(wxString(InputFile().wstring()))) return false;
    // Saved once the evaluations the open started have ended (or were given up on): a
    // value still under way is written as incomplete, depending on when the save is taken.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (qb::GetRunningEvaluationCount() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!qb::ktDocFileIO::WriteFileText(document, text)) {
        std::fprintf(stderr, "An opened document could not be written.\n");
        std::abort();
    }
    return true;
}

// Opens the bytes as a file, saves, opens the save and saves again: the two saves must
// be the same bytes, or each open and save of a stored file changes it a little more.
void CheckOpenSaveOpenSave(const std::uint8_t* data, std::size_t size) {
    WriteInput(data, size);
    std::vector<unsigned char> first;
    if (!OpenAndSave(first)) return;
    WriteInput(first.data(), first.size());
    std::vector<unsigned char> second;
    if (!OpenAndSave(second)) {
        std::fprintf(stderr, "A document the program saved does not open again.\n");
        std::abort();
    }
    if (first == second) return;
    std::size_t at = 0;
    while (at < first.size() && at < second.size() && first[at] == second[at]) ++at;
    const std::size_t from = (at < 400 ? 0 : at - 400) & ~std::size_t{1};
    const auto shown = [&](const std::vector<unsigned char>& text) {
        std::string ascii;
        for (std::size_t i = from; i + 1 < text.size() && i < at + 400; i += 2)
            ascii += text[i] >= 0x20 && text[i] < 0x7F && text[i + 1] == 0 ? static_cast<char>(text[i]) : '.';
        return ascii;
    };
    std::fprintf(stderr, "Open, save, open, save changed the text at byte %zu:\nfirst:  %s\nsecond: %s\n", at,
                 shown(first).c_str(), shown(second).c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qb::fuzz::InitializeToolkit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qb::fuzz::ParseInMemory(data, size);
    CheckOpenSaveOpenSave(data, size);
    qb::fuzz::ReadByteImages(data, size);
    return 0;
}
