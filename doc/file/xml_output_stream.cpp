#include "doc/file/xml_output_stream.h"

#include <algorithm>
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

// An attribute value between delimiters of the given kind, appended to a wide piece.
// Tabs, line feeds and carriage returns become character references: a reader turns the
// literal ones into spaces (attribute-value normalisation), and they would not come back.
void AppendEscapedAttributeValue(std::wstring& out, const wxString& value, wchar_t delimiter) {
    for (const wxUniChar raw : value) {
        const auto c = static_cast<wchar_t>(XmlSafeChar(raw).GetValue());
        switch (c) {
            case L'&': out += L"&amp;"; break;
            case L'<': out += L"&lt;"; break;
            case L'\t': out += L"&#9;"; break;
            case L'\n': out += L"&#10;"; break;
            case L'\r': out += L"&#13;"; break;
            case L'\'':
                if (delimiter == L'\'') {
                    out += L"&apos;";
                    break;
                }
                [[fallthrough]];
            default: out += c;
        }
    }
}

void AppendAscii(std::wstring& out, const char* text, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) out += static_cast<wchar_t>(static_cast<unsigned char>(text[i]));
}

void AppendText(std::wstring& out, const wxString& text) { out.append(text.wc_str(), text.length()); }

wxString Repeated(const wxString& piece, std::size_t count) {
    wxString out;
    for (std::size_t i = 0; i < count; ++i) out += piece;
    return out;
}

}  // namespace

// --- wxUnicodeOutputStream --------------------------------------------------------------

wxUnicodeOutputStream::wxUnicodeOutputStream(wxOutputStream& stream, const wxMBConv& conv,
                                             bool bom, wxEOL mode)
    : wxTextOutputStream(stream, mode, conv), block_(new unsigned char[kBlockBytes]) {
    if (bom) WriteBOM();
}

wxUnicodeOutputStream::~wxUnicodeOutputStream() { Flush(); }

void wxUnicodeOutputStream::Flush() {
    if (used_ == 0) return;
    m_output.Write(block_.get(), used_);
    used_ = 0;
}

void wxUnicodeOutputStream::WriteString(const wxString& string) { WriteWide(string.wc_str(), string.length()); }

void wxUnicodeOutputStream::WriteWide(const wchar_t* text, std::size_t length) {
    // A character takes at most two units, four bytes: each round converts as many as
    // surely fit in the room left.
    constexpr std::size_t kMaxBytesPerChar = 4;
    while (length > 0) {
        if (kBlockBytes - used_ < kMaxBytesPerChar) Flush();
        const std::size_t count = std::min(length, (kBlockBytes - used_) / kMaxBytesPerChar);
        unsigned char* out = block_.get() + used_;
        const auto put = [&out](std::uint32_t unit) {
            out[0] = static_cast<unsigned char>(unit & 0xFF);
            out[1] = static_cast<unsigned char>(unit >> 8);
            out += 2;
        };
        for (std::size_t i = 0; i < count; ++i) {
            const auto value = static_cast<std::uint32_t>(text[i]);
            if constexpr (sizeof(wchar_t) == 2) {
                // Already UTF-16 units.
                put(value);
            } else if (value < 0x10000) {
                put(value);
            } else if (value <= 0x10FFFF) {
                const std::uint32_t offset = value - 0x10000;
                put(0xD800 + (offset >> 10));
                put(0xDC00 + (offset & 0x3FF));
            } else {
                put(0xFFFD);
            }
        }
        used_ = static_cast<std::size_t>(out - block_.get());
        text += count;
        length -= count;
    }
}

void wxUnicodeOutputStream::WriteCDataContent(std::wstring_view data, int& closingBrackets) {
    // Room for the longest thing one character turns into: the 13 units of "]]><![CDATA[>".
    constexpr std::size_t kMaxBytesPerChar = 32;
    static constexpr std::wstring_view kSplitClose = L"]]><![CDATA[>";
    unsigned char* out = block_.get() + used_;
    const auto put = [&out](std::uint32_t unit) {
        out[0] = static_cast<unsigned char>(unit & 0xFF);
        out[1] = static_cast<unsigned char>(unit >> 8);
        out += 2;
    };
    for (const wchar_t raw : data) {
        if (kBlockBytes - static_cast<std::size_t>(out - block_.get()) < kMaxBytesPerChar) {
            used_ = static_cast<std::size_t>(out - block_.get());
            Flush();
            out = block_.get();
        }
        const auto value = static_cast<std::uint32_t>(raw);
        const std::uint32_t c = IsXmlChar(value) ? value : kXmlReplacementChar;
        if (c == L'>' && closingBrackets >= 2) {
            for (const wchar_t unit : kSplitClose) put(static_cast<std::uint32_t>(unit));
            closingBrackets = 0;
            continue;
        }
        closingBrackets = c == L']' ? closingBrackets + 1 : 0;
        if (c < 0x10000) {
            put(c);
        } else {
            const std::uint32_t offset = c - 0x10000;
            put(0xD800 + (offset >> 10));
            put(0xDC00 + (offset & 0x3FF));
        }
    }
    used_ = static_cast<std::size_t>(out - block_.get());
}

void wxUnicodeOutputStream::PutChar16(std::uint16_t unit) {
    const wchar_t character = static_cast<wchar_t>(unit);
    WriteWide(&character, 1);
}

void wxUnicodeOutputStream::WriteBOM() {
    PutChar16(0xFEFF);
    // The mark goes out at once, as before the first piece of text.
    Flush();
}

// --- wxXmlOutputStream -------------------------------------------------------------------

wxXmlOutputStream::wxXmlOutputStream(wxUnicodeOutputStream& textStream, const wchar_t* version,
                                     const wchar_t* encoding)
    : stream_(&textStream) {
    const wxString quote = "\"";
    Write("<?xml version=" + quote + XmlSafeText(version != nullptr ? version : L"") + quote +
          " encoding=" + quote + XmlSafeText(encoding != nullptr ? encoding : L"") + quote +
          "?>\n");
    FlushAtTopLevel();
}

void wxXmlOutputStream::FlushAtTopLevel() {
    if (name_.empty()) stream_->Flush();
}

void wxXmlOutputStream::WritePiece() {
    stream_->WriteWide(piece_.data(), piece_.size());
    piece_.clear();
}

void wxXmlOutputStream::StartElement(const wxString& name) {
    CloseStartTag();
    enclosing_.Add(name_);
    name_ = name;
    AppendText(piece_, indent_);
    piece_ += L'<';
    AppendText(piece_, name);
    WritePiece();
    tagClosed_ = false;
}

void wxXmlOutputStream::WriteAttribute(const wxString& name, const wxString& value) {
    if (tagClosed_) return;
    const wchar_t delimiter = value.Find('"') == wxNOT_FOUND ? L'"' : L'\'';
    piece_ += L' ';
    AppendText(piece_, name);
    piece_ += L'=';
    piece_ += delimiter;
    AppendEscapedAttributeValue(piece_, value, delimiter);
    piece_ += delimiter;
    WritePiece();
}

void wxXmlOutputStream::WriteAttribute(const wxString& name, const wchar_t* value) {
    WriteAttribute(name, wxString(value != nullptr ? value : L""));
}

void wxXmlOutputStream::WriteAttribute(const wxString& name, std::int32_t value) {
    std::array<char, 16> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    WriteQuotedNumber(name, digits.data(), static_cast<std::size_t>(end - digits.data()));
}

void wxXmlOutputStream::WriteAttribute(const wxString& name, std::uint32_t value) {
    std::array<char, 16> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    WriteQuotedNumber(name, digits.data(), static_cast<std::size_t>(end - digits.data()));
}

void wxXmlOutputStream::WriteAttribute(const wxString& name, double value) {
    if (tagClosed_) return;
    piece_ += L' ';
    AppendText(piece_, name);
    piece_ += L"=\"";
    WritePiece();
    WriteDouble(value);
    piece_ += L'"';
    WritePiece();
}

void wxXmlOutputStream::WriteQuotedNumber(const wxString& name, const char* digits, std::size_t length) {
    if (tagClosed_) return;
    piece_ += L' ';
    AppendText(piece_, name);
    piece_ += L"=\"";
    AppendAscii(piece_, digits, length);
    piece_ += L'"';
    WritePiece();
}

void wxXmlOutputStream::CloseStartTag() {
    if (tagClosed_) return;
    piece_ += L">\n";
    WritePiece();
    tagClosed_ = true;
    indent_ += '\t';
}

void wxXmlOutputStream::WriteText(const wxString& text) {
    CloseStartTag();
    wxString escaped = text;
    Escape(escaped);
    Write(indent_ + escaped);
    FlushAtTopLevel();
}

void wxXmlOutputStream::WriteCData(const wxString& data) {
    WriteCData(std::wstring_view(data.wc_str(), data.length()));
}

void wxXmlOutputStream::WriteCData(std::wstring_view data) { WriteCData(data, std::wstring_view()); }

void wxXmlOutputStream::WriteCData(std::wstring_view head, std::wstring_view tail) {
    CloseStartTag();
    AppendText(piece_, indent_);
    piece_ += L"<![CDATA[";
    WritePiece();
    // Straight into the text stream, checked and converted in one pass: sections hold
    // whole stored expressions, most of a document's text, and gathering the safe text in
    // a string of its own first cost more than writing the rest of the file.
    int closingBrackets = 0;
    stream_->WriteCDataContent(head, closingBrackets);
    stream_->WriteCDataContent(tail, closingBrackets);
    piece_ += L"]]>\n";
    WritePiece();
    FlushAtTopLevel();
}

void wxXmlOutputStream::WriteComment(const wxString& text) {
    CloseStartTag();
    // XML forbids "--" inside a comment and "-" right before its end.
    wxString safe = XmlSafeText(text);
    while (safe.Replace(wxS("--"), wxS("- -")) > 0) {
    }
    if (safe.EndsWith(wxS("-"))) safe += wxS(' ');
    Write(indent_ + wxS("<!--") + safe + wxS("-->\n"));
    FlushAtTopLevel();
}

void wxXmlOutputStream::WriteBanner(const wxString& title, const wxString& fill, int count) {
    const wxString fills = count > 0 ? Repeated(fill, static_cast<std::size_t>(count)) : wxString();
    const wxString middle = fills + wxS(" ") + title + wxS(" ") + fills;
    const wxString rule = Repeated(fill, middle.length());
    WriteComment(rule);
    WriteComment(middle);
    WriteComment(rule);
}

void wxXmlOutputStream::EndElement() {
    if (!tagClosed_) {
        piece_ += L"/>\n";
        tagClosed_ = true;
    } else {
        piece_ += L"</";
        AppendText(piece_, name_);
        piece_ += L">\n";
        if (!indent_.empty()) indent_.RemoveLast();
    }
    WritePiece();
    if (enclosing_.IsEmpty()) {
        name_.clear();
    } else {
        name_ = enclosing_.Last();
        enclosing_.RemoveAt(enclosing_.GetCount() - 1);
    }
    FlushAtTopLevel();
}

void wxXmlOutputStream::WriteDouble(double value) {
    // Independent of the C locale, unlike "%.10f" through printf; same digits. The
    // largest double takes 309 digits before the point.
    constexpr std::size_t kMaxDigits = 400;
    std::array<char, kMaxDigits> digits;
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value,
                                      std::chars_format::fixed, 10);
    const char* first = digits.data();
    // A value that rounds to nothing is written without a sign: whether rounding noise
    // left it just below or just above zero says nothing, and would make two saves of
    // one figure differ.
    const char* const last = result.ptr;
    if (digits[0] == '-' && std::all_of(first + 1, last, [](char c) { return c == '0' || c == '.'; })) ++first;
    const std::size_t length = static_cast<std::size_t>(last - first);
    std::array<wchar_t, kMaxDigits> wide;
    for (std::size_t i = 0; i < length; ++i) wide[i] = static_cast<wchar_t>(static_cast<unsigned char>(first[i]));
    stream_->WriteWide(wide.data(), length);
}

void wxXmlOutputStream::Escape(wxString& text) {
    wxString out;
    out.reserve(text.length());
    for (const wxUniChar raw : text) {
        const wxUniChar c = XmlSafeChar(raw);
        if (c == '&') {
            out += wxS("&amp;");
        } else if (c == '<') {
            out += wxS("&lt;");
        } else if (c == '>') {
            out += wxS("&gt;");
        } else if (c == '"') {
            out += wxS("&quot;");
        } else if (c == '\'') {
            out += wxS("&apos;");
        } else if (c == '\r') {
            // A reader turns a literal carriage return into a line feed.
            out += wxS("&#13;");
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
