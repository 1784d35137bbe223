// Writes the C++ test program of the figures named on the command line, as the Test
// menu does: write_program OUTPUT FIGURE... The build compiles what it writes against
// the engine, and a test runs it. Exits with 1 when a figure had a problem.

#include <cstdio>

#include <wx/init.h>

#include "scripting/test_program_writer.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: write_program OUTPUT FIGURE...\n");
        return 2;
    }
    wxInitializer toolkit;
    qb::ktTestCPP writer;
    writer.SetApplicationName(wxS("Quillaby"));
    if (!writer.OpenOutputFile(wxString::FromUTF8(argv[1]), false)) return 2;
    writer.WriteFileHeader();
    for (int i = 2; i < argc; ++i) writer.ProcessFile(wxString::FromUTF8(argv[i]));
    writer.WriteMain();
    writer.CloseOutputFile();
    for (const wxString& problem : writer.Problems()) std::fprintf(stderr, "%s\n", problem.utf8_str().data());
    return writer.Problems().empty() ? 0 : 1;
}
