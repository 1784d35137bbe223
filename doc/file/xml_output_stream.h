#pragma once

// The writer behind every XML text the program produces (document files, the
// in-memory copies of a document, the view state): UTF-16 little-endian text, one
// element at a time in document order, nested lines indented with tabs.
//
// wxUnicodeOutputStream hands every character to a byte stream as UTF-16 code units,
// low byte first, without conversion or line-end translation, gathered into blocks
// (the bytes of an element still open may not have reached the byte stream yet; all
// have once the writer is back outside every element). wxXmlOutputStream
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
#include <memory>
#include <string>
#include <string_view>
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
    // Hands what is still gathered to the byte stream.
    ~wxUnicodeOutputStream() override;
    wxUnicodeOutputStream(const wxUnicodeOutputStream&) = delete;
    wxUnicodeOutputStream& operator=(const wxUnicodeOutputStream&) = delete;

    // Every character as UTF-16 units: one unit in the Basic Multilingual Plane, a
    // surrogate pair above it; a value beyond U+10FFFF, which no UTF-16 text can hold,
    // as U+FFFD. A line feed is the one unit 000A.
    void WriteString(const wxString& string) override;
    // One 16-bit unit, low byte first.
    void PutChar16(std::uint16_t unit);
    void WriteBOM();

    // The same for wide text.
    void WriteWide(const wchar_t* text, std::size_t length);

    // The data of a CDATA section, converted as WriteWide does in the same pass:
    // characters XML does not allow become U+FFFD, and a "]]>" is split after its "]]"
    // (the section closes, and a new one opens before the ">"). closingBrackets counts the
    // "]" that the section's data written so far ends with; it carries the check from one
    // call to the next of the same section and starts at 0.
    void WriteCDataContent(std::wstring_view data, int& closingBrackets);

    // The units are gathered and reach the byte stream in blocks: a document is written
    // in many thousands of small pieces, and a write to the byte stream costs far more
    // than the piece. Flush hands over what is gathered; the destructor does too. Only
    // the writers above go through the gathering: the base class's own writers would
    // overtake it.
    void Flush();

  private:
    static constexpr std::size_t kBlockBytes = std::size_t{64} * 1024;
    std::unique_ptr<unsigned char[]> block_;
    std::size_t used_ = 0;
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
    void WriteCData(std::wstring_view data);
    // One section of head's text followed by tail's, without joining them first.
    void WriteCData(std::wstring_view head, std::wstring_view tail);
    void WriteCData(const wchar_t* data) { WriteCData(std::wstring_view(data)); }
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
    // piece, so the text stream converts each operation in one go.
    void WritePiece();
    void WriteQuotedNumber(const wxString& name, const char* digits, std::size_t length);
    // Outside every element the text so far goes to the byte stream: a caller may look at
    // the bytes between top-level pieces, and a document is complete once its root ends.
    void FlushAtTopLevel();

    wxUnicodeOutputStream* stream_;
    wxString name_;
    wxArrayString enclosing_;
    bool tagClosed_ = true;
    wxString indent_;
    std::wstring piece_;
};

}  // namespace qb
