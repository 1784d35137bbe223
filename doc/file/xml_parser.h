#pragma once

// The event-driven XML reader that every XML reader of the program is built on: the
// SAX parser of Xerces-C with a table from element name to handler. Each reader fills
// the table with its own handlers; elements without a handler are passed over (their
// children are still handled, each by its own name).
//
// Every element's handler gets the element's name and attributes when it starts and
// its own text when it ends: the character data directly inside it, before, between
// and after its children, but never the text of a child. The frame does not trim it.
//
// The texts are untrusted (files, the clipboard, downloaded figures): the parser is
// set up by the program's one XML safety configuration (no document type declaration,
// nothing fetched from outside the text), and texts larger than kMaxDocumentBytes or
// nested deeper than kMaxDocumentDepth are refused. A refused or malformed text ends
// the parse where it was found: what the handlers did before stays done, the parse
// answers false and ErrorText() says why.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>
#include <wx/string.h>

#include "doc/file/xml_attribute_map.h"
#include "doc/file/xml_event_log.h"
#include "doc/items/display/display_values.h"
#include "engine/notation/mathml/xml_input_safety.h"
#include "engine/numeric/s_point.h"

namespace qb {

// The largest text a parse accepts, in bytes (before any decoding).
inline constexpr std::size_t kMaxDocumentBytes = std::size_t{256} << 20;
// The deepest element nesting a parse accepts (the root element is at depth 1). The
// program's own documents stay below ten.
inline constexpr int kMaxDocumentDepth = 256;

// A name or text of the XML library (UTF-16 units) as a toolkit string, with a
// zero-terminated UTF-16 copy made the first time it is asked for.
class XmlChString : public wxString {
  public:
    XmlChString() = default;
    // Surrogate pairs are joined into one character; a lone surrogate is kept as the
    // character of its own value.
    XmlChString(const char16_t* units, std::size_t count);
    explicit XmlChString(const char16_t* zeroTerminated);
    // A copy holds the same text; its UTF-16 copy is made anew when asked for.
    XmlChString(const XmlChString& other) : wxString(other) {}
    XmlChString& operator=(const XmlChString& other) {
        wxString::operator=(other);
        utf16_.reset();
        return *this;
    }
    ~XmlChString() = default;

    const char16_t* Utf16() const;

  private:
    mutable std::unique_ptr<std::u16string> utf16_;
};

// The base of every element handler. One handler object serves every element of the
// names it is registered under, for the parser's whole life; what it keeps between
// StartElement and EndElement belongs to the element being read.
class ktXMLHandler {
  public:
    virtual ~ktXMLHandler() = default;

    // Just before StartElement, for every element of the handler's names.
    virtual void BeginElement() {}
    virtual void StartElement(const XmlChString& name, XmlAttributeMap& attributes) = 0;
    // The element's own text (see the file comment).
    virtual void EndElement(const XmlChString& /*name*/, wxString /*text*/) {}

    // --- Common reading routines ----------------------------------------------------
    // An attribute value is empty when the element does not carry it. Numbers are read
    // from the whole text: leading white space and a sign are accepted, nothing may
    // follow. Every routine treats an empty text as absent.

    // The integer, or -1 when the text is empty, not wholly an integer, or outside the
    // 32-bit range.
    static int ReadIndex(const wxString& text);
    // The same for an attribute's text as the attribute map holds it.
    static int ReadIndex(const std::wstring& text);
    // True for exactly "1", "true" or "t".
    static bool ReadBool(const wxString& text);
    // The text as an unsigned hexadecimal number v (an "0x" prefix accepted): red from
    // bits 16 to 23, green 8 to 15, blue 0 to 7, opaque; black when the text is not
    // wholly such a number.
    static ktColour ReadColour(const wxString& text);
    // True when ReadColour reads the text as written (not the black of a bad text).
    static bool IsColourText(const wxString& text);
    // Each coordinate a whole decimal real (exponent allowed); 0 when empty or invalid.
    static s_point ReadPoint(const wxString& x, const wxString& y);
    static s_point ReadPoint(const std::wstring& x, const std::wstring& y);
    // A font of that point size, family, style and weight codes, face name and the
    // default encoding. Each number 0 when empty or invalid; underlined when the fifth
    // is not 0.
    static ktFontDescription ReadFont(const wxString& size, const wxString& family,
                                      const wxString& style, const wxString& weight,
                                      const wxString& underline, const wxString& faceName);

    // The whole-text rule for any other number: true and the value set when the text is
    // wholly a number of the type; false with the value untouched otherwise (so the
    // caller's default stays).
    static bool ReadInteger(const wxString& text, int& value);
    static bool ReadUnsigned(const wxString& text, std::uint32_t& value);
    static bool ReadReal(const wxString& text, double& value);
    // The same for an attribute's text as the attribute map holds it.
    static bool ReadInteger(const std::wstring& text, int& value);
    static bool ReadReal(const std::wstring& text, double& value);

  protected:
    ktXMLHandler() = default;
    ktXMLHandler(const ktXMLHandler&) = default;
    ktXMLHandler& operator=(const ktXMLHandler&) = default;
};

class ktXMLParser : public xml_input::UntrustedSaxParser {
  public:
    ktXMLParser();
    ktXMLParser(const ktXMLParser&) = delete;
    ktXMLParser& operator=(const ktXMLParser&) = delete;
    ~ktXMLParser() override;

    // A second registration of the same name replaces the first.
    void RegisterHandler(const wxString& elementName, std::shared_ptr<ktXMLHandler> handler);

    // Each answers true when the whole text was read without a fatal error or refusal.
    // The encoding is taken from the byte-order mark and the declaration. The bytes
    // stay the caller's.
    bool ParseMemory(const void* bytes, std::size_t byteCount);
    // The file is opened as a local file, never as a URL.
    bool ParseFile(const wxString& path);
    // The characters as UTF-16 text, whatever encoding a declaration names.
    bool ParseString(const wxString& text);
    // The events a parse of a text kept (SetRecorder), handed to the handlers as that
    // parse met them: the same answer, handlers' work and errors as parsing the text
    // again, without the parse.
    bool Replay(const ktXmlEventLog& log);
    // While set, every parse also keeps its events in the log (cleared first by each
    // parse); null stops it. The log stays the caller's.
    void SetRecorder(ktXmlEventLog* log) noexcept {
        recorder_ = log;
        recordedNames_.clear();
    }

    // Why the last parse failed; empty after a successful one.
    const wxString& ErrorText() const noexcept { return errorText_; }
    // Whether the last parse was refused for safety (a document type declaration, or
    // elements nested too deeply) rather than found malformed.
    bool WasRefused() const noexcept { return refused_; }
    // Whether that refusal was of a document type declaration: what can define entities
    // and name outside files for the parser to fetch.
    bool RefusedDocumentType() const noexcept { return refusedDocumentType_; }
    // The encoding the text's XML declaration names when the XML library has no
    // converter for it (the reason such a text does not parse); empty otherwise.
    static wxString UnsupportedEncoding(const void* bytes, std::size_t byteCount);
    // The element whose handler runs: a number of its own within the parse (the same
    // in its start and its end), and its own "id" attribute (empty when it has none).
    std::uint64_t RunningElement() const noexcept { return running_ == 0 ? 0 : elementSerials_[running_ - 1].serial; }
    const std::wstring& RunningElementId() const noexcept {
        static const std::wstring none;
        return running_ == 0 ? none : elementSerials_[running_ - 1].id;
    }
    // The name of the last parse's root element; empty when none was read.
    const wxString& RootName() const noexcept { return rootName_; }

  private:
    class SAXHandler;
    friend class SAXHandler;

    bool Run(const xercesc_3_2::InputSource& source);
    // Runs the body with every way a parse can end turned into the parse's answer.
    template <class Body>
    bool Guarded(const Body& body);
    void ResetParseState();
    void OnStartElement(const XMLCh* name, xercesc_3_2::AttributeList& attributes);
    // What every start does, handled or not: the depth check, the root's name, a fresh
    // text for the element.
    void EnterElement(const XMLCh* name, std::size_t length);
    void OnCharacters(const XMLCh* characters, std::size_t length);
    void OnEndElement(const XMLCh* name);
    void OnFatalError(const wxString& message);
    // The handler of an element name and the name as the handlers get it, made once.
    struct Registration {
        std::shared_ptr<ktXMLHandler> handler;
        XmlChString name;
    };
    // The registration of the name; null when the name has none or no handler.
    const Registration* FindHandler(const XMLCh* name, std::size_t length) const;
    // The same for a name the recorder numbered: looked up once per distinct name of the
    // parse (and again after a registration), not at every start and end.
    const Registration* FindRecordedHandler(std::uint32_t number, const XMLCh* name, std::size_t length);
    // The handler's start, with the attribute map filled by fill(map).
    template <class Fill>
    void StartHandler(const Registration& registration, const Fill& fill);
    // An element's end, with its registration (null: none).
    void EndElementWith(const Registration* registration);

    std::unique_ptr<SAXHandler> saxHandler_;
    // Looked up by the library's own name text, without a copy per element.
    struct UnitsHash {
        using is_transparent = void;
        std::size_t operator()(std::u16string_view units) const noexcept {
            return std::hash<std::u16string_view>{}(units);
        }
    };
    std::unordered_map<std::u16string, Registration, UnitsHash, std::equal_to<>> elements_;
    // Counts the registrations, so that a replay that keeps each name's handler sees one
    // made while it runs.
    std::uint64_t registrationChanges_ = 0;
    // The character data of the innermost open element, and one saved text per open
    // ancestor. Kept in UTF-16 units, so a surrogate pair that the library hands over
    // in two pieces is joined again.
    std::u16string text_;
    std::vector<std::u16string> savedTexts_;
    // The attributes of the element being started, and the name of the attribute being
    // entered: kept from element to element for their storage.
    XmlAttributeMap attributes_;
    std::wstring attributeName_;
    // Where the map keeps the "id" every handled element is asked for.
    XmlAttributeMap::Hint idHint_;
    // One entry per open element that has a handler.
    struct RunningEntry {
        std::uint64_t serial = 0;
        std::wstring id;
        std::size_t depth = 0;
    };
    // The first running_ entries are the open ones; the entries after them are kept for
    // the elements to come, so that an id takes the storage of an earlier one.
    std::vector<RunningEntry> elementSerials_;
    std::size_t running_ = 0;
    std::uint64_t nextSerial_ = 0;
    ktXmlEventLog* recorder_ = nullptr;
    // Per name number of the recorder's log, its registration once looked up.
    struct RecordedName {
        bool resolved = false;
        const Registration* registration = nullptr;
    };
    std::vector<RecordedName> recordedNames_;
    std::uint64_t recordedRegistrations_ = 0;
    bool failed_ = false;
    bool refused_ = false;
    bool refusedDocumentType_ = false;
    wxString errorText_;
    wxString rootName_;
};

}  // namespace qb
