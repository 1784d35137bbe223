// libFuzzer target: the document reader alone, fast enough to search deep. The bytes
// are opened as a document file up to the end of the read: the check of the whole text
// and every element handler into a fresh document, but no solve and no save, which cost
// a hundred times what the read costs. fuzz_document_reader takes each input the whole
// way (solve, save, open and save again) and also runs the reading routines on their
// own in memory and the byte images of stored expressions; each of those steps costs as
// much as the read here (a document and an XML parser each), so they stay there.
//
// Any input must end in an answer, never a crash, hang, runaway allocation or read
// outside the input; a file that does not open says why; and reading never solves the
// figure (the load holds solving back until the open has read everything).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "doc/file/doc_file_io.h"
#include "doc/model/doc.h"
#include "fuzz/document_reader_steps.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz finding: %s\n", what);
    std::abort();
}

// The open's two reads of the input file, as ktDoc::OnOpenDocument makes them (the
// check that also finds the angle mode, then the load inside the open's step), without
// the hold whose release solves the figure. The step is left discarded: it stores
// nothing, and without it every item read would store the whole document as a step.
void ReadAsFile(const std::uint8_t* data, std::size_t size) {
    qb::fuzz::WriteInput(data, size);
    qb::ktDoc document;
    const auto io = std::make_shared<qb::ktDocFileIO>();
    document.SetDocIO(io);
    const int solvesBefore = document.GetSolveCount();
    const wxString path(qb::fuzz::InputFile().wstring());
    bool keepExpressions = true;
    bool read = io->PreScanAngleMode(document, path, false, keepExpressions);
    if (read) {
        qb::ktDoc::CommandScope step(&document, wxS("Load File"));
        qb::ktDoc::ReadFigureScope reading(document);
        read = io->LoadDocument(document, path, false);
    }
    if (!read && io->GetOpenFailure().empty()) Fail("a file that did not open gives no reason");
    if (document.GetSolveCount() != solvesBefore) Fail("reading a file solved the figure");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qb::fuzz::InitializeToolkit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ReadAsFile(data, size);
    return 0;
}
