// libFuzzer target: arbitrary bytes as a workbook file, read the way File > Open Workbook
// reads one. Whatever it gives must be plain: at most the member cap, each name a bare
// file name ending in ".qb" with no folder, control character or leading dot, each member
// within its size cap. Any input must end in an answer, never a crash, hang, runaway
// allocation or a file written anywhere.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/init.h>
#include <wx/log.h>

#include "doc/file/workbook_archive.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

std::string& WorkFile() {
    static std::string path = [] {
        char pattern[] = "/tmp/qb-fuzz-workbook-XXXXXX";
        const int fd = ::mkstemp(pattern);
        if (fd >= 0) ::close(fd);
        return std::string(pattern);
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static wxInitializer toolkit;
    wxLog::EnableLogging(false);
    std::atexit([] { std::remove(WorkFile().c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (FILE* file = std::fopen(WorkFile().c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    std::vector<qb::ktWorkbookMember> members;
    wxString error;
    const bool read = qb::ktWorkbookArchive::Read(wxString::FromUTF8(WorkFile().c_str()), members, error);
    Check(read || !error.empty());
    Check(members.size() <= qb::ktWorkbookArchive::kMaxMembers);
    for (const qb::ktWorkbookMember& member : members) {
        Check(member.name.EndsWith(wxS(".qb")));
        Check(!member.name.StartsWith(wxS(".")));
        Check(member.name.find_first_of(wxS("/\\")) == wxString::npos);
        for (const wxUniChar c : member.name) Check(c.GetValue() >= 0x20);
        Check(member.bytes.size() <= qb::ktWorkbookArchive::kMaxMemberBytes);
    }
    return 0;
}
