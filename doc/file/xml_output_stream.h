#pragma once

// The writer behind every XML text the program produces (document files, the
// in-memory copies of a document, the view state): UTF-16 little-endian text, one
// element at a time in document order, nested lines indented with tabs.
//
// wxUnicodeOutputStream hands every character to a byte stream as UTF-16 code units,
// low byte first, without conversion or line-end translation. wxXmlOutputStream
// writes markup through it: start an element, add its attributes, add content (child
// elements, text, CDATA sections, comments), end it. A start tag stays open until the
// element gets content (closed with ">") or ends without any (closed with "/>"), so
// an attribute written after content has nowhere to go and is dropped.
//
// Whatever text the callers pass, the output reads back as they wrote it: characters
// XML does not allow (control characters, lone surrogates, U+FFFE, U+FFFF) become
// U+FFFD; tabs, line feeds and carriage returns in attribute values and carriage
// returns in text are written as character references, which a reader does not
// normalise away; a CDATA section is split where its data holds "]]>", and a comment
// never holds "--" or ends with "-".

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include <wx/arrstr.h>
#include <wx/stream.h>
#include <wx/string.h>
#include <wx/strconv.h>
#include <wx/txtstrm.h>

namespace qb {

class wxUnicodeOutputStream : public wxTextOutputStream {
  public:
    // With bom set, writes the byte-order mark U+FEFF (bytes FF FE) at once. The byte
    // stream is not owned and must outlive this one. The converter and line-end mode
    // go to the base class; the string writer of this class uses neither.
    explicit wxUnicodeOutputStream(wxOutputStream& stream,
                                   const wxMBConv& conv = wxMBConvUTF16LE(), bool bom = false,
                                   wxEOL mode = wxEOL_UNIX);

    // Every character as UTF-16 units: one unit in the Basic Multilingual Plane, a
    // surrogate pair above it; a value beyond U+10FFFF, which no UTF-16 text can hold,
    // as U+FFFD. A line feed is the one unit 000A.
    void WriteString(const wxString& string) override;
    // One 16-bit unit, low byte first.
    void PutChar16(std::uint16_t unit);
    void WriteBOM();

    // The same for wide text: one write to the byte stream for the whole text.
    void WriteWide(const wchar_t* text, std::size_t length);

  private:
    // The bytes of one write, kept to save an allocation per write.
    std::vector<unsigned char> bytes_;
};

class wxXmlOutputStream {
  public:
    // Binds the text stream (not owned; it must outlive the writer) and writes the
    // declaration; a null version or encoding writes an empty value.
    wxXmlOutputStream(wxUnicodeOutputStream& textStream, const wchar_t* version,
                      const wchar_t* encoding);
    wxXmlOutputStream(const wxXmlOutputStream&) = delete;
    wxXmlOutputStream& operator=(const wxXmlOutputStream&) = delete;
    virtual ~wxXmlOutputStream() = default;

    void StartElement(const wxString& name);
    void WriteAttribute(const wxString& name, const wxString& value);
    void WriteAttribute(const wxString& name, const wchar_t* value);
    // "%ld"; booleans go here and appear as 0 and 1.
    void WriteAttribute(const wxString& name, std::int32_t value);
    // "%lu".
    void WriteAttribute(const wxString& name, std::uint32_t value);
    // Through WriteDouble.
    void WriteAttribute(const wxString& name, double value);
    void CloseStartTag();
    void WriteText(const wxString& text);
    void WriteCData(const wxString& data);
    void WriteComment(const wxString& text);
    // Three comment lines: a rule, the title framed by count fills on each side and a
    // space, and the rule again; the rule is the fill repeated once per character of
    // the middle line.
    void WriteBanner(const wxString& title, const wxString& fill, int count);
    void EndElement();

    // "%.10f": fixed notation, ten decimals, a full stop whatever the locale.
    virtual void WriteDouble(double value);

    // Replaces "&", "<", ">", the double and the single quotation mark by their
    // entities, a carriage return by "&#13;" and characters XML does not allow by
    // U+FFFD.
    static void Escape(wxString& text);
    wxString GetIndent() const { return indent_; }
    // The attribute delimiter for a value: the double quotation mark, or the single
    // one when the value holds a double quotation mark.
    static wxString QuoteFor(const wxString& value);

  private:
    void Write(const wxString& text) { stream_->WriteString(text); }
    // Writes what the piece holds and empties it: every markup operation makes one
    // piece, so the byte stream sees one write per operation.
    void WritePiece();
    void WriteQuotedNumber(const wxString& name, const char* digits, std::size_t length);

    wxUnicodeOutputStream* stream_;
    wxString name_;
    wxArrayString enclosing_;
    bool tagClosed_ = true;
    wxString indent_;
    std::wstring piece_;
};

}  // namespace qb
