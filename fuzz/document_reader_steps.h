#pragma once

// The reading steps of the document reader's fuzz targets: the reader's parse with
// handlers that run the common reading routines on every attribute, into a document of
// three points; the byte-image form of stored expressions; and the file each input is
// written to before it is opened the way a user opens a file. fuzz_document_reader runs
// them all and opens, solves and saves; fuzz_document_read_only only opens the file and
// stops after the read, so that it runs many times as many inputs.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include <wx/fileconf.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/sstream.h>

#include "doc/file/doc_xml_parser.h"
#include "doc/file/stored_expressions.h"
#include "doc/file/xml_parser.h"
#include "doc/items/point.h"
#include "doc/model/doc.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/sym_scalar.h"

namespace qb::fuzz {

// Reads every attribute of its elements with every routine, and the element's text as
// a number, as the element handlers do.
class RoutinesHandler final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;

    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override {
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
            const ktItemWeakRef item = Parser()->FindItem(attributes[L"ref"]);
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
    void EndElement(const XmlChString& name, wxString text) override {
        int integer = 0;
        std::uint32_t count = 0;
        double real = 0.0;
        ReadInteger(text, integer);
        ReadUnsigned(text, count);
        ReadReal(text, real);
        if (Parser() != nullptr) Parser()->GetChildValue(name, integer);
    }
};

inline void ParseWithHandlers(const std::function<bool(ktDocXmlParser&)>& parse) {
    ktDoc document;
    ktDocXmlParser parser(&document);
    // Three points the file can refer to as "1", "2" and "3".
    for (int i = 1; i <= 3; ++i) {
        const HBGObject point = document.GetEngine()->AddPoint(
            SymScalar(HBReal(i)), SymScalar(HBReal(-i)), false);
        const auto item = std::make_shared<ktPoint>(point);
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
inline const std::filesystem::path& InputFile() {
    static const std::filesystem::path path = [] {
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("qb_fuzz_document_reader_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        return folder / "input.xml";
    }();
    return path;
}

// Written with the system's calls: a file stream sets up a locale and a buffer of its own
// each time, which took a sixteenth of the read-only target's time per input.
inline void WriteInput(const std::uint8_t* data, std::size_t size) {
    const int file = ::open(InputFile().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (file < 0) return;  // The open then reports the file it cannot read.
    std::size_t written = 0;
    while (written < size) {
        const ::ssize_t step = ::write(file, data + written, size - written);
        if (step <= 0) break;
        written += static_cast<std::size_t>(step);
    }
    ::close(file);
}

// The toolkit as the program has it, with an empty configuration in memory: opening a
// document reads the program's settings, and the user's own must stay untouched.
inline void InitializeToolkit() {
    static wxInitializer toolkit;
    wxStringInputStream empty(wxS(""));
    delete wxConfigBase::Set(new wxFileConfig(empty));
    // A file with parts left out reports them in a warning: many inputs are such files.
    wxLog::EnableLogging(false);
}

// The bytes through the reader's parse with handlers, as a text in memory (any encoding
// the bytes announce) and as wide characters: surrogates and values beyond Unicode,
// which no byte encoding would deliver.
inline void ParseInMemory(const std::uint8_t* data, std::size_t size) {
    ParseWithHandlers([&](ktDocXmlParser& parser) { return parser.ParseMemory(data, size); });
    std::wstring wide(size / sizeof(wchar_t), L'\0');
    if (!wide.empty()) std::memcpy(wide.data(), data, wide.size() * sizeof(wchar_t));
    ParseWithHandlers([&](ktDocXmlParser& parser) { return parser.ParseString(wide); });
}

// The bytes as a stored byte image with a matching CRC, and the raw bytes as the
// element's text with lengths from the input's start.
inline void ReadByteImages(const std::uint8_t* data, std::size_t size) {
    // Written digit by digit: a formatted print per byte costs a buffer of kilobytes
    // each, which made this step most of the target's time on inputs of some size.
    static constexpr char kHexDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * size);
    for (std::size_t i = 0; i < size; ++i) {
        hex += kHexDigits[data[i] >> 4];
        hex += kHexDigits[data[i] & 0x0F];
    }
    const wxString digits = wxString::FromAscii(hex.c_str(), hex.size());
    const std::span<const std::uint8_t> bytes(data, size);
    ReadByteImageExpression(digits, static_cast<std::uint32_t>(size), StoredImageCrc(bytes));
    if (size >= 8) {
        std::uint32_t length = 0;
        std::uint32_t crc = 0;
        std::memcpy(&length, data, sizeof length);
        std::memcpy(&crc, data + 4, sizeof crc);
        ReadByteImageExpression(wxString::FromUTF8(reinterpret_cast<const char*>(data + 8), size - 8), length, crc);
    }
}

}  // namespace qb::fuzz
