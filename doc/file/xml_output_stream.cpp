#include "doc/file/xml_output_stream.h"

#include <array>
#include <charconv>
#include <cstddef>

namespace qb {

namespace {

constexpr wxUint32 kXmlReplacementChar = 0xFFFD;

// XML 1.0 characters: tab, line feed, carriage return, U+0020 to U+D7FF, U+E000 to
// U+FFFD and U+10000 to U+10FFFF. Anything else makes a reader refuse the whole text.
bool IsXmlChar(std::uint32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

wxUniChar XmlSafeChar(const wxUniChar& c) {
    return IsXmlChar(static_cast<std::uint32_t>(c.GetValue())) ? c : wxUniChar(kXmlReplacementChar);
}

wxString XmlSafeText(const wxString& text) {
    wxString safe;
    safe.reserve(text.length());
    for (const wxUniChar c : text) safe += XmlSafeChar(c);
    return safe;
}

// An attribute value between delimiters of the given kind. Tabs, line feeds and
// carriage returns become character references: a reader turns the literal ones into
// spaces (attribute-value normalisation), and they would not come back.
wxString EscapeAttributeValue(const wxString& value, wxUniChar delimiter) {
    wxString out;
    out.reserve(value.length());
    for (const wxUniChar raw : value) {
        const wxUniChar c = XmlSafeChar(raw);
        if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '\'' && delimiter == '\'') {
            out += "&apos;";
        } else if (c == '\t') {
            out += "&#9;";
        } else if (c == '\n') {
            out += "&#10;";
        } else if (c == '\r') {
            out += "&#13;";
        } else {
            out += c;
        }
    }
    return out;
}

wxString Repeated(const wxString& piece, std::size_t count) {
    wxString out;
    for (std::size_t i = 0; i < count; ++i) out += piece;
    return out;
}

}  // namespace

// --- wxUnicodeOutputStream --------------------------------------------------------------

wxUnicodeOutputStream::wxUnicodeOutputStream(wxOutputStream& stream, const wxMBConv& conv,
                                             bool bom, wxEOL mode)
    : wxTextOutputStream(stream, mode, conv) {
    if (bom) WriteBOM();
}

void wxUnicodeOutputStream::WriteString(const wxString& string) { WriteUnits(string); }

void wxUnicodeOutputStream::PutChar16(std::uint16_t unit) {
    const std::array<unsigned char, 2> bytes = {static_cast<unsigned char>(unit & 0xFF),
                                                static_cast<unsigned char>(unit >> 8)};
    m_output.Write(bytes.data(), bytes.size());
}

void wxUnicodeOutputStream::WriteBOM() { PutChar16(0xFEFF); }

void wxUnicodeOutputStream::WriteUnits(const wxString& string) {
    for (const wxUniChar c : string) {
        const auto value = static_cast<std::uint32_t>(c.GetValue());
        if (value < 0x10000) {
            PutChar16(static_cast<std::uint16_t>(value));
        } else if (value <= 0x10FFFF) {
            const std::uint32_t offset = value - 0x10000;
            PutChar16(static_cast<std::uint16_t>(0xD800 + (offset >> 10)));
            PutChar16(static_cast<std::uint16_t>(0xDC00 + (offset & 0x3FF)));
        } else {
            PutChar16(0xFFFD);
        }
    }
}

// --- wxXmlOutputStream -------------------------------------------------------------------

wxXmlOutputStream::wxXmlOutputStream(wxUnicodeOutputStream& textStream, const wchar_t* version,
                                     const wchar_t* encoding)
    : stream_(&textStream) {
    const wxString quote = "\"";
    Write("<?xml version=" + quote + XmlSafeText(version != nullptr ? version : L"") + quote +
          " encoding=" + quote + XmlSafeText(encoding != nullptr ? encoding : L"") + quote +
          "?>\n");
}

void wxXmlOutputStream::StartElement(const wxString& name) {
    CloseStartTag();
    enclosing_.Add(name_);
    name_ = name;
    Write(indent_ + "<" + name);
    tagClosed_ = false;
}

void wxXmlOutputStream::WriteAttribute(const wxString& name, const wxString& value) {
    if (tagClosed_) return;
    const wxString delimiter = QuoteFor(value);
    Write(" " + name + "=" + delimiter + EscapeAttributeValue(value, delimiter[0]) + delimiter);
}

void wxXmlOutputStream::WriteAttribute(const wxString& name, const wchar_t* value) {
    WriteAttribute(name, wxString(value != nullptr ? value : L""));
}

void wxXmlOutputStream::WriteAttribute(const wxString& name, std::int32_t value) {
    WriteQuotedNumber(name, wxString() << static_cast<long>(value));
}

void wxXmlOutputStream::WriteAttribute(const wxString& name, std::uint32_t value) {
    WriteQuotedNumber(name, wxString() << static_cast<unsigned long>(value));
}

void wxXmlOutputStream::WriteAttribute(const wxString& name, double value) {
    if (tagClosed_) return;
    Write(" " + name + "=\"");
    WriteDouble(value);
    Write("\"");
}

void wxXmlOutputStream::WriteQuotedNumber(const wxString& name, const wxString& digits) {
    if (tagClosed_) return;
    Write(" " + name + "=\"" + digits + "\"");
}

void wxXmlOutputStream::CloseStartTag() {
    if (tagClosed_) return;
    Write(">\n");
    tagClosed_ = true;
    indent_ += '\t';
}

void wxXmlOutputStream::WriteText(const wxString& text) {
    CloseStartTag();
    wxString escaped = text;
    Escape(escaped);
    Write(indent_ + escaped);
}

void wxXmlOutputStream::WriteCData(const wxString& data) {
    CloseStartTag();
    // "]]>" would end the section early: the section closes after "]]" and a new one
    // begins before ">", which a reader joins back into the same character data.
    wxString safe = XmlSafeText(data);
    safe.Replace("]]>", "]]]]><![CDATA[>");
    Write(indent_ + "<![CDATA[" + safe + "]]>\n");
}

void wxXmlOutputStream::WriteComment(const wxString& text) {
    CloseStartTag();
    // XML forbids "--" inside a comment and "-" right before its end.
    wxString safe = XmlSafeText(text);
    while (safe.Replace("--", "- -") > 0) {
    }
    if (safe.EndsWith("-")) safe += ' ';
    Write(indent_ + "<!--" + safe + "-->\n");
}

void wxXmlOutputStream::WriteBanner(const wxString& title, const wxString& fill, int count) {
    const wxString fills = count > 0 ? Repeated(fill, static_cast<std::size_t>(count)) : wxString();
    const wxString middle = fills + " " + title + " " + fills;
    const wxString rule = Repeated(fill, middle.length());
    WriteComment(rule);
    WriteComment(middle);
    WriteComment(rule);
}

void wxXmlOutputStream::EndElement() {
    if (!tagClosed_) {
        Write("/>\n");
        tagClosed_ = true;
    } else {
        Write("</" + name_ + ">\n");
        if (!indent_.empty()) indent_.RemoveLast();
    }
    if (enclosing_.IsEmpty()) {
        name_.clear();
    } else {
        name_ = enclosing_.Last();
        enclosing_.RemoveAt(enclosing_.GetCount() - 1);
    }
}

void wxXmlOutputStream::WriteDouble(double value) {
    // Independent of the C locale, unlike "%.10f" through printf; same digits.
    std::array<char, 400> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value,
                                      std::chars_format::fixed, 10);
    Write(wxString(digits.data(), static_cast<std::size_t>(result.ptr - digits.data())));
}

void wxXmlOutputStream::Escape(wxString& text) {
    wxString out;
    out.reserve(text.length());
    for (const wxUniChar raw : text) {
        const wxUniChar c = XmlSafeChar(raw);
        if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else if (c == '"') {
            out += "&quot;";
        } else if (c == '\'') {
            out += "&apos;";
        } else if (c == '\r') {
            // A reader turns a literal carriage return into a line feed.
            out += "&#13;";
        } else {
            out += c;
        }
    }
    text = out;
}

wxString wxXmlOutputStream::QuoteFor(const wxString& value) {
    return value.Find('"') == wxNOT_FOUND ? wxString("\"") : wxString("'");
}

}  // namespace qb
