// libFuzzer target: arbitrary bytes as the figure service's answer, read as a category
// answer and as a figure answer, the way the remote collection reads what it receives.
// Every entry it makes must be whole: names, paths and texts readable, pictures either
// empty or decoded within the size cap, figure data within its cap. Any input must end
// in an answer, never a crash, hang, runaway allocation or read outside the input.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/init.h>
#include <wx/log.h>

#include "repository/model/repository_xml_parser.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

void CheckEntry(const qb::ktRepositoryObject& entry) {
    Check(!entry.image.IsOk() ||
          (entry.image.GetWidth() <= qb::kMaxPictureSide && entry.image.GetHeight() <= qb::kMaxPictureSide));
    Check(entry.name.length() < (std::size_t{1} << 30));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static wxInitializer toolkit;
    wxImage::AddHandler(new wxPNGHandler);
    wxLog::EnableLogging(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const wxString text = wxString::FromUTF8(reinterpret_cast<const char*>(data), size);
    qb::ktRepositoryXMLParser parser;
    for (const int kind : {qb::ktRepositoryXMLParser::kCategoryAnswer, qb::ktRepositoryXMLParser::kFigureAnswer}) {
        parser.Parse(text, kind, qb::ktRepositoryXMLParser::kIdsToRemote);
        for (const auto& category : parser.Categories()) CheckEntry(*category);
        for (const auto& figure : parser.Figures()) {
            CheckEntry(*figure);
            Check(figure->clipboardData.size() <= qb::ktRepositoryXMLParser::kMaxFigureDataBytes);
        }
    }
    return 0;
}
