#pragma once

// Helpers of the XML writer and reader tests: text captured from the writer, and a
// handler that records what the reader hands it.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <wx/mstream.h>
#include <wx/string.h>

#include "doc/file/xml_attribute_map.h"
#include "doc/file/xml_output_stream.h"
#include "doc/file/xml_parser.h"

namespace qb::xml_test {

inline std::vector<std::uint8_t> BytesOf(const wxMemoryOutputStream& stream) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stream.GetLength()));
    if (!bytes.empty()) stream.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// Little-endian UTF-16 bytes as units.
inline std::u16string UnitsOf(const std::vector<std::uint8_t>& bytes) {
    std::u16string units;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        units.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
    }
    return units;
}

// The bytes a writer produces, the writer driven by write.
inline std::vector<std::uint8_t> Written(const std::function<void(wxXmlOutputStream&)>& write,
                                         bool bom = false, const wchar_t* version = L"1.0",
                                         const wchar_t* encoding = L"UTF-16") {
    wxMemoryOutputStream bytes;
    wxUnicodeOutputStream text(bytes, wxMBConvUTF16LE(), bom);
    wxXmlOutputStream writer(text, version, encoding);
    write(writer);
    return BytesOf(bytes);
}

// The declaration the document writer puts first.
inline const std::u16string kDeclaration = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n";

// Readable form of units for failure messages (non-ASCII as \uXXXX).
inline std::string Readable(const std::u16string& units) {
    std::string out;
    for (const char16_t u : units) {
        if (u >= 0x20 && u < 0x7F) {
            out.push_back(static_cast<char>(u));
        } else if (u == u'\n') {
            out += "\\n";
        } else if (u == u'\t') {
            out += "\\t";
        } else {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(u));
            out += buffer;
        }
    }
    return out;
}

inline std::string Readable(const wxString& text) { return text.ToStdString(wxConvUTF8); }

// One recorded event: "begin name", "start name a=1 b=2" (attributes in name order as
// the handler looked them up) or "end name [text]".
struct RecordedEvents {
    std::vector<wxString> events;
    // The texts of ended elements, in order.
    std::vector<wxString> texts;
};

// Records every call; looks up the attributes it is told to (a missing one reads as
// the empty text, like every handler sees it).
class RecordingHandler final : public ktXMLHandler {
  public:
    RecordingHandler(RecordedEvents& log, std::vector<std::wstring> attributes = {})
        : log_(&log), attributes_(std::move(attributes)) {}

    void BeginElement() override { log_->events.push_back("begin"); }
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override {
        wxString line = "start " + name;
        for (const std::wstring& attribute : attributes_) {
            line += " " + wxString(attribute) + "=" + wxString(attributes[attribute]);
        }
        log_->events.push_back(line);
    }
    void EndElement(const XmlChString& name, wxString text) override {
        log_->events.push_back("end " + name + " [" + text + "]");
        log_->texts.push_back(text);
    }

  private:
    RecordedEvents* log_;
    std::vector<std::wstring> attributes_;
};

}  // namespace qb::xml_test
