// A save never leaves a damaged or empty file where a good one was: a process killed
// at any moment of writing a large document leaves either the old file or the new one.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <wx/log.h>

#include "doc/file/doc_file_io.h"
#include "doc/file/xml_parser.h"
#include "doc/items/point.h"
#include "doc/model/doc.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/sym_scalar.h"

namespace qb {
namespace test_atomic_save {

namespace fs = std::filesystem;

// Many free points, entered without undo steps so that building the figure stays cheap.
void FillWithPoints(ktDoc& document, int count) {
    for (int i = 0; i < count; ++i) {
        const HBGObject object =
            document.GetEngine()->AddPoint(SymScalar(HBReal(i * 0.5)), SymScalar(HBReal(i % 37)), false);
        document.GetItemSet()->Insert(std::make_shared<ktPoint>(object));
    }
}

// The file inflates within the limit and is one well-formed document text.
bool IsWholeDocument(const wxString& path) {
    std::vector<unsigned char> text;
    wxString error;
    if (!ktDocFileIO::ReadFileText(path, true, text, error)) return false;
    ktXMLParser check;
    return check.ParseMemory(text.data(), text.size());
}

TEST(DocumentAtomicSave, AKilledSaveLeavesTheOldOrTheNewFileNeverADamagedOne) {
    InstallDocumentFileFormat();
    const fs::path folder = fs::temp_directory_path() / ("qb_atomic_save_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const wxString path((folder / "large.qb").wstring());

    ktDoc document;
    FillWithPoints(document, 2500);
    ASSERT_TRUE(document.OnSaveDocument(path));
    ASSERT_TRUE(IsWholeDocument(path));

    // Kill moments from "at once" to "well into the write"; how long one save takes is
    // measured so that the moments spread over it whatever the machine.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(document.OnSaveDocument(path));
    const auto saveMicroseconds =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
    int killedMidway = 0;
    for (int step = 0; step <= 12; ++step) {
        SCOPED_TRACE(step);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            wxLogNull quiet;
            for (;;) document.OnSaveDocument(path);
        }
        ::usleep(static_cast<useconds_t>(saveMicroseconds * step / 4));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (WIFSIGNALED(status)) ++killedMidway;
        EXPECT_TRUE(IsWholeDocument(path));
    }
    EXPECT_EQ(killedMidway, 13);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

}  // namespace test_atomic_save
}  // namespace qb
