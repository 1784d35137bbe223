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
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <wx/fileconf.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/sstream.h>

#include "doc/file/doc_file_io.h"

#include "doc/file/doc_xml_parser.h"
#include "doc/file/stored_expressions.h"
#include "doc/file/xml_parser.h"
#include "doc/items/point.h"
#include "doc/model/doc.h"
#include "doc/model/results/background_evaluate.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/sym_scalar.h"

namespace {

// Reads every attribute of its elements with every routine, and the element's text as
// a number, as the element handlers do.
class RoutinesHandler final : public qb::ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;

    void StartElement(const qb::XmlChString& name, qb::XmlAttributeMap& attributes) override {
        const wxString id = attributes[L"id"];
        ReadIndex(id);
        ReadBool(attributes[L"visible"]);
        ReadColour(attributes[L"color"]);
        ReadPoint(attributes, L"x", L"y");
        ReadFont(attributes[L"size"], attributes[L"family"], attributes[L"style"],
                 attributes[L"weight"], attributes[L"underline"], attributes[L"face"]);
        ReadAttachMode(attributes);
        if (Parser() == nullptr) return;
        Parser()->GetValue(id).GetExpression(1);
        if (name == "point") {
            // An item element: the item an earlier id names (the document's own points
            // are registered before the parse) under the file's id, engine index and
            // draw index, which the parse applies to the engine and the drawing order.
            const qb::ktItemWeakRef item = Parser()->FindItem(attributes[L"ref"]);
            Parser()->RegisterItem(id, item, ReadIndex(attributes[L"index"]));
            Parser()->SetDrawIndex(ReadIndex(attributes[L"draw_index"]));
            Parser()->SetKindDefaults(ReadIndex(attributes[L"kind"]),
                                      Parser()->GetPendingDisplayProperties());
            ApplyAttachMode(item);
            ApplyPosition(item, ReadPoint(attributes, L"x", L"y"));
            ApplyDisplayProperties(item, Parser()->GetPendingDisplayProperties());
            ApplyResultOptions(item);
        } else {
            Parser()->AddChildValue(name, id);
            Parser()->FindLabelOfSingleParent();
        }
    }
    void EndElement(const qb::XmlChString& name, wxString text) override {
        int integer = 0;
        std::uint32_t count = 0;
        double real = 0.0;
        ReadInteger(text, integer);
        ReadUnsigned(text, count);
        ReadReal(text, real);
        if (Parser() != nullptr) Parser()->GetChildValue(name, integer);
    }
};

void ParseWithHandlers(const std::function<bool(qb::ktDocXmlParser&)>& parse) {
    qb::ktDoc document;
    qb::ktDocXmlParser parser(&document);
    // Three points the file can refer to as "1", "2" and "3".
    for (int i = 1; i <= 3; ++i) {
        const qb::HBGObject point = document.GetEngine()->AddPoint(
            qb::SymScalar(qb::HBReal(i)), qb::SymScalar(qb::HBReal(-i)), false);
        const auto item = std::make_shared<qb::ktPoint>(point);
        document.GetItemSet()->Insert(item);
        parser.RegisterItem(wxString::Format("%d", i), item, -1);
    }
    const auto handler = std::make_shared<RoutinesHandler>(parser);
    for (const wchar_t* name : {L"kt", L"document", L"point", L"parent", L"child"}) {
        parser.RegisterHandler(name, handler);
    }
    parse(parser);
    parser.ClearPendingValues();
}

// One file per process, written again for each input: ".xml", so that the bytes are
// read as they are, without an inflate that arbitrary bytes would almost never pass.
const std::filesystem::path& InputFile() {
    static const std::filesystem::path path = [] {
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("qb_fuzz_document_reader_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        return folder / "input.xml";
    }();
    return path;
}

void WriteInput(const std::uint8_t* data, std::size_t size) {
    std::ofstream out(InputFile(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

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
    // The toolkit as the program has it, with an empty configuration in memory: opening a
    // document reads the program's settings, and the user's own must stay untouched.
    static wxInitializer toolkit;
    wxStringInputStream empty(wxS(""));
    delete wxConfigBase::Set(new wxFileConfig(empty));
    // A file with parts left out reports them in a warning: many inputs are such files.
    wxLog::EnableLogging(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ParseWithHandlers([&](qb::ktDocXmlParser& parser) { return parser.ParseMemory(data, size); });
    CheckOpenSaveOpenSave(data, size);

    // The same bytes as wide characters: surrogates and values beyond Unicode, which no
    // byte encoding would deliver.
    std::wstring wide(size / sizeof(wchar_t), L'\0');
    if (!wide.empty()) std::memcpy(wide.data(), data, wide.size() * sizeof(wchar_t));
    ParseWithHandlers([&](qb::ktDocXmlParser& parser) { return parser.ParseString(wide); });

    // The bytes as a stored byte image with a matching CRC, and the raw bytes as the
    // element's text with lengths from the input's start.
    wxString digits;
    for (size_t i = 0; i < size; ++i) digits += wxString::Format("%02x", data[i]);
    const std::span<const std::uint8_t> bytes(data, size);
    qb::ReadByteImageExpression(digits, static_cast<std::uint32_t>(size), qb::StoredImageCrc(bytes));
    if (size >= 8) {
        std::uint32_t length = 0;
        std::uint32_t crc = 0;
        std::memcpy(&length, data, sizeof length);
        std::memcpy(&crc, data + 4, sizeof crc);
        qb::ReadByteImageExpression(wxString::FromUTF8(reinterpret_cast<const char*>(data + 8), size - 8),
                                    length, crc);
    }
    return 0;
}
