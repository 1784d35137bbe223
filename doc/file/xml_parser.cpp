#include "doc/file/xml_parser.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <new>
#include <string_view>
#include <string>
#include <system_error>
#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/AttributeList.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLUni.hpp>

namespace qb {

namespace xc = xercesc_3_2;

namespace {

// The units as wide characters into out (room for count): surrogate pairs joined; the
// characters written.
std::size_t WidenUnits(const char16_t* units, std::size_t count, wchar_t* out) {
    // Nearly every text is of the basic plane only: widened unit by unit in a loop the
    // compiler runs several units at a time, and paired again only when a surrogate
    // shows up.
    bool surrogates = false;
    for (std::size_t i = 0; i < count; ++i) {
        const char16_t u = units[i];
        out[i] = static_cast<wchar_t>(u);
        surrogates |= (u & 0xF800) == 0xD800;
    }
    if (!surrogates) return count;
    std::size_t n = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char16_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            out[n++] = static_cast<wchar_t>(0x10000 + ((std::uint32_t{u} - 0xD800) << 10) +
                                            (std::uint32_t{units[i + 1]} - 0xDC00));
            ++i;
        } else {
            out[n++] = static_cast<wchar_t>(u);
        }
    }
    return n;
}

// The units as a wide string, without a toolkit string between (attribute names and
// values, several per element of a document), into a string whose storage is reused.
// Written through a pointer: a push per character checks the room every time.
void AssignWideOfUnits(const char16_t* units, std::size_t count, std::wstring& text) {
    text.resize(count);
    const std::size_t n = WidenUnits(units, count, text.data());
    if (n != count) text.resize(n);
}

// The same as a toolkit string: built wide and copied once, since appending to the
// toolkit's string one character at a time costs several times more (a stored value's
// text is thousands of characters).
wxString TextOfUnits(const char16_t* units, std::size_t count) {
    // Most elements end without text of their own.
    if (count == 0) return wxString();
    // A short text (the white space around an element's children) is widened on the
    // stack: the toolkit string is then its only copy.
    constexpr std::size_t kShortUnits = 64;
    if (count <= kShortUnits) {
        wchar_t wide[kShortUnits];
        return wxString(wide, WidenUnits(units, count, wide));
    }
    std::wstring wide;
    AssignWideOfUnits(units, count, wide);
    return wxString(wide);
}

std::u16string UnitsOfText(const wxString& text) {
    std::u16string units;
    units.reserve(text.length());
    for (const wxUniChar c : text) {
        const auto value = static_cast<std::uint32_t>(c.GetValue());
        if (value < 0x10000) {
            units.push_back(static_cast<char16_t>(value));
        } else if (value <= 0x10FFFF) {
            const std::uint32_t offset = value - 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (offset >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
        } else {
            units.push_back(u'\uFFFD');
        }
    }
    return units;
}

std::size_t UnitCount(const XMLCh* text) { return xc::XMLString::stringLen(text); }

wxString TextOf(const XMLCh* text) {
    if (text == nullptr) return wxString();
    return TextOfUnits(text, UnitCount(text));
}

// --- Whole-text numbers -------------------------------------------------------------------

// A number's text as narrow characters for std::from_chars: kept on the stack when it
// is as short as numbers are (a file's every coordinate is read through it), in a string
// of its own beyond that.
class NarrowNumber {
  public:
    NarrowNumber() = default;
    NarrowNumber(const NarrowNumber&) = delete;
    NarrowNumber& operator=(const NarrowNumber&) = delete;

    // False when the text holds a character no number can contain.
    template <class Text>
    bool Assign(const Text& text) {
        const std::size_t length = text.length();
        char* out = inline_;
        if (length > sizeof(inline_)) {
            long_.resize(length);
            out = long_.data();
        }
        std::size_t i = 0;
        for (const auto c : text) {
            const auto value = static_cast<std::uint32_t>(CharacterValue(c));
            if (value >= 0x80) return false;
            out[i++] = static_cast<char>(value);
        }
        view_ = std::string_view(out, i);
        return true;
    }
    std::string_view View() const noexcept { return view_; }

  private:
    static std::uint32_t CharacterValue(wchar_t c) { return static_cast<std::uint32_t>(c); }
    static std::uint32_t CharacterValue(const wxUniChar& c) { return static_cast<std::uint32_t>(c.GetValue()); }

    char inline_[64];
    std::string long_;
    std::string_view view_;
};

// The white space strtol and strtod skip in the "C" locale.
std::string_view SkipLeadingSpace(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    return text.substr(i);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::uint32_t UnitValue(wchar_t c) { return static_cast<std::uint32_t>(c); }
std::uint32_t UnitValue(const wxUniChar& c) { return static_cast<std::uint32_t>(c.GetValue()); }

// [white space] [sign] digits, nothing else, within [low, high].
template <class Text>
bool ParseWholeInteger(const Text& text, std::int64_t low, std::int64_t high,
                       bool allowMinus, std::int64_t& value) {
    // Nearly every whole number of a file (ids, indexes) is a few plain digits: read
    // straight from the text, without a narrow copy. Eighteen digits stay below the
    // largest magnitude the general reading takes.
    if (const std::size_t length = text.length(); length > 0 && length <= 18) {
        std::int64_t digits = 0;
        bool plain = true;
        for (const auto c : text) {
            const std::uint32_t digit = UnitValue(c) - std::uint32_t{'0'};
            if (digit > 9) {
                plain = false;
                break;
            }
            digits = digits * 10 + static_cast<std::int64_t>(digit);
        }
        if (plain) {
            if (digits < low || digits > high) return false;
            value = digits;
            return true;
        }
    }
    NarrowNumber narrow;
    if (!narrow.Assign(text)) return false;
    std::string_view rest = SkipLeadingSpace(narrow.View());
    bool negative = false;
    if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
        negative = rest[0] == '-';
        if (negative && !allowMinus) return false;
        rest.remove_prefix(1);
    }
    if (rest.empty() || !IsDigit(rest[0])) return false;
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), magnitude);
    if (error != std::errc() || end != rest.data() + rest.size()) return false;
    // Beyond 2^62 no accepted range can hold it; this also keeps the negation exact.
    if (magnitude > (std::uint64_t{1} << 62)) return false;
    const std::int64_t signedValue =
        negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    if (signedValue < low || signedValue > high) return false;
    value = signedValue;
    return true;
}

// A whole number that fits a 32-bit int, as ParseWholeInteger reads it.
template <class Text>
bool ParseInt32(const Text& text, int& value) {
    std::int64_t parsed = 0;
    if (!ParseWholeInteger(text, std::numeric_limits<std::int32_t>::min(),
                           std::numeric_limits<std::int32_t>::max(), true, parsed)) {
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

// [white space] [sign] (digits [. digits] | . digits) [(e|E) [sign] digits], nothing
// else: decimal only (no hexadecimal, infinity or NaN) and finite.
// The characters of a real as plain as a file's coordinates ([-] digits [. digits], at
// least one digit), narrowed into out while they are checked: the general reading below
// takes the same texts and converts the same characters.
template <class Text>
bool NarrowPlainReal(const Text& text, char* out, std::size_t room, std::size_t& length) {
    if (text.length() > room) return false;
    std::size_t n = 0;
    std::size_t digits = 0;
    bool point = false;
    for (const auto c : text) {
        const std::uint32_t unit = UnitValue(c);
        if (unit - std::uint32_t{'0'} <= 9) {
            ++digits;
        } else if (unit == '.' && !point) {
            point = true;
        } else if (unit != '-' || n != 0) {
            return false;
        }
        out[n++] = static_cast<char>(unit);
    }
    length = n;
    return digits != 0;
}

template <class Text>
bool ParseWholeReal(const Text& text, double& value) {
    char plain[64];
    std::size_t plainLength = 0;
    if (NarrowPlainReal(text, plain, sizeof(plain), plainLength)) {
        double parsed = 0.0;
        const auto [end, error] = std::from_chars(plain, plain + plainLength, parsed, std::chars_format::general);
        if (error != std::errc() || end != plain + plainLength) return false;
        value = parsed;
        return true;
    }
    NarrowNumber narrow;
    if (!narrow.Assign(text)) return false;
    std::string_view rest = SkipLeadingSpace(narrow.View());
    if (!rest.empty() && rest[0] == '+') {
        rest.remove_prefix(1);
        if (!rest.empty() && rest[0] == '-') return false;
    }
    std::size_t i = rest.empty() || rest[0] != '-' ? 0 : 1;
    std::size_t digits = 0;
    while (i < rest.size() && IsDigit(rest[i])) ++i, ++digits;
    if (i < rest.size() && rest[i] == '.') {
        ++i;
        while (i < rest.size() && IsDigit(rest[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < rest.size() && (rest[i] == 'e' || rest[i] == 'E')) {
        ++i;
        if (i < rest.size() && (rest[i] == '+' || rest[i] == '-')) ++i;
        std::size_t exponentDigits = 0;
        while (i < rest.size() && IsDigit(rest[i])) ++i, ++exponentDigits;
        if (exponentDigits == 0) return false;
    }
    if (i != rest.size()) return false;
    double parsed = 0.0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), parsed,
                                              std::chars_format::general);
    if (error != std::errc() || end != rest.data() + rest.size()) return false;
    value = parsed;
    return true;
}

// [white space] ["0x" | "0X"] hexadecimal digits, nothing else, within 32 bits.
bool ParseWholeHex(const wxString& text, std::uint32_t& value) {
    NarrowNumber narrow;
    if (!narrow.Assign(text)) return false;
    std::string_view rest = SkipLeadingSpace(narrow.View());
    if (rest.size() > 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
        rest.remove_prefix(2);
    }
    if (rest.empty()) return false;
    std::uint32_t parsed = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), parsed, 16);
    if (error != std::errc() || end != rest.data() + rest.size()) return false;
    value = parsed;
    return true;
}

// Thrown from a callback to end the parse at once; caught by Run.
struct ParseStop {};

}  // namespace

// --- XmlChString ----------------------------------------------------------------------------

XmlChString::XmlChString(const char16_t* units, std::size_t count)
    : wxString(TextOfUnits(units, count)) {}

XmlChString::XmlChString(const char16_t* zeroTerminated)
    : wxString(zeroTerminated != nullptr
                   ? TextOfUnits(zeroTerminated, std::char_traits<char16_t>::length(zeroTerminated))
                   : wxString()) {}

const char16_t* XmlChString::Utf16() const {
    if (!utf16_) utf16_ = std::make_unique<std::u16string>(UnitsOfText(*this));
    return utf16_->c_str();
}

// --- Common reading routines ---------------------------------------------------------------

namespace {
template <class Text>
int ReadIndexOf(const Text& text) {
    std::int64_t value = 0;
    if (!ParseWholeInteger(text, std::numeric_limits<std::int32_t>::min(),
                           std::numeric_limits<std::int32_t>::max(), true, value)) {
        return -1;
    }
    return static_cast<int>(value);
}

template <class Text>
s_point ReadPointOf(const Text& x, const Text& y) {
    double xValue = 0.0;
    double yValue = 0.0;
    ParseWholeReal(x, xValue);
    ParseWholeReal(y, yValue);
    return s_point(HBReal(xValue), HBReal(yValue));
}
}  // namespace

int ktXMLHandler::ReadIndex(const wxString& text) { return ReadIndexOf(text); }

int ktXMLHandler::ReadIndex(const std::wstring& text) { return ReadIndexOf(text); }

bool ktXMLHandler::ReadBool(const wxString& text) {
    // Wide literals: a narrow one is converted through the locale at every comparison.
    return text == wxS("1") || text == wxS("true") || text == wxS("t");
}

bool ktXMLHandler::IsColourText(const wxString& text) {
    std::uint32_t v = 0;
    return ParseWholeHex(text, v);
}

ktColour ktXMLHandler::ReadColour(const wxString& text) {
    std::uint32_t v = 0;
    if (!ParseWholeHex(text, v)) v = 0;
    return ktColour::FromRgbInteger(static_cast<long>(v & 0xFFFFFF));
}

s_point ktXMLHandler::ReadPoint(const wxString& x, const wxString& y) { return ReadPointOf(x, y); }

s_point ktXMLHandler::ReadPoint(const std::wstring& x, const std::wstring& y) { return ReadPointOf(x, y); }

ktFontDescription ktXMLHandler::ReadFont(const wxString& size, const wxString& family,
                                         const wxString& style, const wxString& weight,
                                         const wxString& underline, const wxString& faceName) {
    // Numbers the text does not give are 0, not the toolkit's default codes.
    ktFontDescription font;
    font.pointSize = 0;
    font.family = 0;
    font.style = 0;
    font.weight = 0;
    font.ok = true;
    ReadInteger(size, font.pointSize);
    ReadInteger(family, font.family);
    ReadInteger(style, font.style);
    ReadInteger(weight, font.weight);
    int underlined = 0;
    ReadInteger(underline, underlined);
    font.underlined = underlined != 0;
    font.faceName = faceName;
    return font;
}

bool ktXMLHandler::ReadInteger(const wxString& text, int& value) {
    return ParseInt32(text, value);
}

bool ktXMLHandler::ReadUnsigned(const wxString& text, std::uint32_t& value) {
    std::int64_t parsed = 0;
    if (!ParseWholeInteger(text, 0, std::numeric_limits<std::uint32_t>::max(), false, parsed)) {
        return false;
    }
    value = static_cast<std::uint32_t>(parsed);
    return true;
}

bool ktXMLHandler::ReadReal(const wxString& text, double& value) {
    return ParseWholeReal(text, value);
}

bool ktXMLHandler::ReadReal(const std::wstring& text, double& value) {
    return ParseWholeReal(text, value);
}

bool ktXMLHandler::ReadInteger(const std::wstring& text, int& value) {
    return ParseInt32(text, value);
}

// --- The SAX callbacks ------------------------------------------------------------------------

class ktXMLParser::SAXHandler final : public xc::HandlerBase {
  public:
    explicit SAXHandler(ktXMLParser& parser) : parser_(&parser) {}

    void startDocument() override { parser_->ResetParseState(); }
    void startElement(const XMLCh* const name, xc::AttributeList& attributes) override {
        parser_->OnStartElement(name, attributes);
    }
    void characters(const XMLCh* const chars, const XMLSize_t length) override {
        if (parser_->recorder_ != nullptr) parser_->recorder_->AddCharacters(chars, length);
        parser_->OnCharacters(chars, length);
    }
    // Reported only with a DTD, which is never read; kept with the text all the same.
    void ignorableWhitespace(const XMLCh* const chars, const XMLSize_t length) override {
        characters(chars, length);
    }
    void endElement(const XMLCh* const name) override {
        if (parser_->recorder_ != nullptr) {
            const std::size_t length = UnitCount(name);
            const std::uint32_t number = parser_->recorder_->AddEnd(name, length);
            parser_->EndElementWith(parser_->FindRecordedHandler(number, name, length));
            return;
        }
        parser_->OnEndElement(name);
    }

    void fatalError(const xc::SAXParseException& error) override {
        const auto line = static_cast<unsigned long long>(error.getLineNumber());
        const auto column = static_cast<unsigned long long>(error.getColumnNumber());
        parser_->OnFatalError(TextOf(error.getMessage()) +
                              wxString::Format(" (line %llu, column %llu)", line, column));
    }
    // Warnings and errors that are not fatal change nothing.
    void error(const xc::SAXParseException&) override {}
    void warning(const xc::SAXParseException&) override {}

  private:
    ktXMLParser* parser_;
};

// --- ktXMLParser --------------------------------------------------------------------------------

ktXMLParser::ktXMLParser() : saxHandler_(std::make_unique<SAXHandler>(*this)) {
    setDocumentHandler(saxHandler_.get());
    setErrorHandler(saxHandler_.get());
}

ktXMLParser::~ktXMLParser() {
    setDocumentHandler(nullptr);
    setErrorHandler(nullptr);
}

void ktXMLParser::RegisterHandler(const wxString& elementName,
                                  std::shared_ptr<ktXMLHandler> handler) {
    std::u16string units = UnitsOfText(elementName);
    XmlChString name(units.data(), units.size());
    elements_[std::move(units)] = Registration{std::move(handler), std::move(name)};
    ++registrationChanges_;
}

bool ktXMLParser::ParseMemory(const void* bytes, std::size_t byteCount) {
    ResetParseState();
    if (byteCount > kMaxDocumentBytes) {
        OnFatalError(wxString::Format("The text is too large to be read (%zu bytes; at most %zu).",
                                      byteCount, kMaxDocumentBytes));
        return false;
    }
    static const XMLCh kBufferId[] = {u'0', 0};
    xc::MemBufInputSource source(static_cast<const XMLByte*>(bytes), byteCount, kBufferId, false);
    // The bytes stay the caller's for the whole parse: the library need not copy them.
    source.setCopyBufToStream(false);
    return Run(source);
}

bool ktXMLParser::ParseFile(const wxString& path) {
    ResetParseState();
    std::error_code error;
    const std::filesystem::path filePath(path.ToStdWstring());
    const std::uintmax_t size = std::filesystem::file_size(filePath, error);
    if (error || !std::filesystem::is_regular_file(filePath, error)) {
        OnFatalError("The file \"" + path + "\" cannot be read.");
        return false;
    }
    if (size > kMaxDocumentBytes) {
        OnFatalError(wxString::Format("The file is too large to be read (%llu bytes; at most %zu).",
                                      static_cast<unsigned long long>(size), kMaxDocumentBytes));
        return false;
    }
    const std::u16string units = UnitsOfText(path);
    try {
        // A local file: "#", "%" or ":" in its name are not read as URL syntax.
        const xc::LocalFileInputSource source(units.c_str());
        return Run(source);
    } catch (const xc::XMLException& e) {
        OnFatalError(TextOf(e.getMessage()));
        return false;
    }
}

bool ktXMLParser::ParseString(const wxString& text) {
    ResetParseState();
    const std::u16string units = UnitsOfText(text);
    if (units.size() > kMaxDocumentBytes / sizeof(char16_t)) {
        OnFatalError(wxString::Format("The text is too large to be read (%zu characters).",
                                      units.size()));
        return false;
    }
    static const XMLCh kBufferId[] = {u'0', 0};
    xc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(units.data()),
                                 units.size() * sizeof(char16_t), kBufferId, false);
    // The units are UTF-16 whatever a declaration in them says.
    source.setEncoding(xc::XMLUni::fgUTF16LEncodingString);
    return Run(source);
}

template <class Body>
bool ktXMLParser::Guarded(const Body& body) {
    try {
        body();
    } catch (const ParseStop&) {
        // The reason is recorded already.
    } catch (const xml_input::RefusedXml& e) {
        refused_ = true;
        refusedDocumentType_ = true;
        OnFatalError(wxString::FromUTF8(e.what()));
    } catch (const xc::SAXParseException& e) {
        OnFatalError(TextOf(e.getMessage()));
    } catch (const xc::XMLException& e) {
        OnFatalError(TextOf(e.getMessage()));
    } catch (const xc::OutOfMemoryException&) {
        OnFatalError("The text is too large to be read.");
    } catch (const std::bad_alloc&) {
        OnFatalError("The text is too large to be read.");
    } catch (const std::exception& e) {
        OnFatalError(wxString::FromUTF8(e.what()));
    }
    // Nothing is kept from a parse that ended early.
    text_.clear();
    savedTexts_.clear();
    return !failed_;
}

bool ktXMLParser::Run(const xc::InputSource& source) {
    // The recorder numbers names afresh for every parse.
    recordedNames_.clear();
    if (recorder_ != nullptr) recorder_->Clear();
    return Guarded([&] { parse(source); });
}

bool ktXMLParser::Replay(const ktXmlEventLog& log) {
    ResetParseState();
    if (log.IsEmpty()) {
        OnFatalError("There is no text to read.");
        return false;
    }
    // What each distinct name of the log stands for, found at its first use: the handler
    // of an element name, the wide text of an attribute name. A handler registered
    // meanwhile (by a handler) makes every name be looked up again.
    struct NameUse {
        bool resolved = false;
        const Registration* registration = nullptr;
        std::wstring wide;
        // The attribute map's entry of an attribute name.
        XmlAttributeMap::Hint entry;
    };
    std::vector<NameUse> names(log.NameCount());
    std::uint64_t registrations = registrationChanges_;
    const auto registrationOf = [&](const ktXmlEventLog::Event& event) {
        if (registrations != registrationChanges_) {
            for (NameUse& use : names) use.resolved = false;
            registrations = registrationChanges_;
        }
        NameUse& use = names[event.name];
        if (!use.resolved) {
            use.registration = FindHandler(log.UnitsAt(event.text), event.length);
            use.resolved = true;
        }
        return use.registration;
    };
    return Guarded([&] {
        for (const ktXmlEventLog::Event& event : log.Events()) {
            switch (event.kind) {
                case ktXmlEventLog::Kind::kStart: {
                    EnterElement(log.UnitsAt(event.text), event.length);
                    const Registration* registration = registrationOf(event);
                    if (registration == nullptr) break;
                    StartHandler(*registration, [&](XmlAttributeMap& map) {
                        for (std::uint32_t i = 0; i < event.attributeCount; ++i) {
                            const ktXmlEventLog::Attribute& attribute = log.AttributeAt(event.firstAttribute + i);
                            NameUse& use = names[attribute.name];
                            if (use.wide.empty())
                                AssignWideOfUnits(log.UnitsAt(attribute.nameText), attribute.nameLength, use.wide);
                            AssignWideOfUnits(log.UnitsAt(attribute.value), attribute.valueLength,
                                              map.Give(use.wide, use.entry));
                        }
                    });
                    break;
                }
                case ktXmlEventLog::Kind::kCharacters:
                    OnCharacters(log.UnitsAt(event.text), event.length);
                    break;
                case ktXmlEventLog::Kind::kEnd:
                    EndElementWith(registrationOf(event));
                    break;
            }
        }
    });
}

void ktXMLParser::ResetParseState() {
    failed_ = false;
    refused_ = false;
    refusedDocumentType_ = false;
    errorText_.clear();
    rootName_.clear();
    text_.clear();
    savedTexts_.clear();
    running_ = 0;
}

const ktXMLParser::Registration* ktXMLParser::FindHandler(const XMLCh* name, std::size_t length) const {
    if (elements_.empty() || name == nullptr) return nullptr;
    const auto found = elements_.find(std::u16string_view(name, length));
    return found == elements_.end() || !found->second.handler ? nullptr : &found->second;
}

const ktXMLParser::Registration* ktXMLParser::FindRecordedHandler(std::uint32_t number, const XMLCh* name,
                                                                   std::size_t length) {
    if (recordedRegistrations_ != registrationChanges_) {
        recordedNames_.clear();
        recordedRegistrations_ = registrationChanges_;
    }
    if (number >= recordedNames_.size()) recordedNames_.resize(std::size_t{number} + 1);
    RecordedName& recorded = recordedNames_[number];
    if (!recorded.resolved) {
        recorded.registration = FindHandler(name, length);
        recorded.resolved = true;
    }
    return recorded.registration;
}

void ktXMLParser::OnStartElement(const XMLCh* name, xc::AttributeList& attributes) {
    const std::size_t nameLength = UnitCount(name);
    const std::size_t count = attributes.getLength();
    const Registration* registration = nullptr;
    if (recorder_ != nullptr) {
        const std::uint32_t number = recorder_->AddStart(name, nameLength);
        for (std::size_t i = 0; i < count; ++i) {
            const XMLCh* attributeName = attributes.getName(i);
            const XMLCh* value = attributes.getValue(i);
            recorder_->AddAttribute(attributeName, UnitCount(attributeName), value,
                                    value != nullptr ? UnitCount(value) : 0);
        }
        EnterElement(name, nameLength);
        registration = FindRecordedHandler(number, name, nameLength);
    } else {
        EnterElement(name, nameLength);
        registration = FindHandler(name, nameLength);
    }
    if (registration == nullptr) return;
    StartHandler(*registration, [&](XmlAttributeMap& map) {
        for (std::size_t i = 0; i < count; ++i) {
            const XMLCh* attributeName = attributes.getName(i);
            const XMLCh* value = attributes.getValue(i);
            AssignWideOfUnits(attributeName, UnitCount(attributeName), attributeName_);
            std::wstring& entry = map.Give(attributeName_);
            if (value != nullptr)
                AssignWideOfUnits(value, UnitCount(value), entry);
            else
                entry.clear();
        }
    });
}

void ktXMLParser::EnterElement(const XMLCh* name, std::size_t length) {
    // The root element has no saved text, so the stack holds one entry per ancestor.
    if (savedTexts_.size() + 1 > static_cast<std::size_t>(kMaxDocumentDepth)) {
        OnFatalError(wxString::Format("The elements are nested too deeply (more than %d levels).",
                                      kMaxDocumentDepth));
        refused_ = true;
        throw ParseStop();
    }
    if (savedTexts_.empty() && rootName_.empty()) rootName_ = XmlChString(name, length);
    savedTexts_.push_back(std::move(text_));
    text_.clear();
}

template <class Fill>
void ktXMLParser::StartHandler(const Registration& registration, const Fill& fill) {
    ktXMLHandler* handler = registration.handler.get();
    // One map for every element: its entries keep their storage from element to element.
    XmlAttributeMap& map = attributes_;
    map.Clear();
    fill(map);
    if (running_ == elementSerials_.size()) elementSerials_.emplace_back();
    RunningEntry& running = elementSerials_[running_++];
    running.serial = ++nextSerial_;
    running.depth = savedTexts_.size();
    bool inserted = false;
    running.id.assign(map.FindOrInsert(L"id", inserted, idHint_).value);
    handler->BeginElement();
    handler->StartElement(registration.name, map);
}

void ktXMLParser::OnCharacters(const XMLCh* characters, std::size_t length) {
    text_.append(characters, length);
}

void ktXMLParser::OnEndElement(const XMLCh* name) { EndElementWith(FindHandler(name, UnitCount(name))); }

void ktXMLParser::EndElementWith(const Registration* registration) {
    if (registration != nullptr) {
        // The handler is held while it runs, in case it registers another for its name.
        const std::shared_ptr<ktXMLHandler> handler = registration->handler;
        handler->EndElement(registration->name, TextOfUnits(text_.data(), text_.size()));
        if (running_ > 0 && elementSerials_[running_ - 1].depth == savedTexts_.size()) --running_;
    }
    if (savedTexts_.empty()) {
        text_.clear();
    } else {
        text_ = std::move(savedTexts_.back());
        savedTexts_.pop_back();
    }
}

namespace {
// The ASCII characters at the start of a text, whether it is UTF-16 (either byte order)
// or of single bytes: enough to read its XML declaration.
std::string AsciiPrefix(const unsigned char* bytes, std::size_t count) {
    constexpr std::size_t kPrefixBytes = 512;
    std::string ascii;
    for (std::size_t i = 0; i < count && i < kPrefixBytes; ++i)
        if (bytes[i] != 0 && bytes[i] < 0x80) ascii.push_back(static_cast<char>(bytes[i]));
    return ascii;
}

// The value of "encoding" in the declaration "<?xml ... ?>" that starts the text.
std::string DeclaredEncoding(const std::string& ascii) {
    const std::size_t start = ascii.find("<?xml");
    const std::size_t end = ascii.find("?>");
    if (start == std::string::npos || end == std::string::npos || end < start) return std::string();
    const std::string declaration = ascii.substr(start, end - start);
    std::size_t at = declaration.find("encoding");
    if (at == std::string::npos) return std::string();
    at = declaration.find_first_of("\"'", at);
    if (at == std::string::npos) return std::string();
    const std::size_t close = declaration.find(declaration[at], at + 1);
    if (close == std::string::npos) return std::string();
    return declaration.substr(at + 1, close - at - 1);
}
}  // namespace

wxString ktXMLParser::UnsupportedEncoding(const void* bytes, std::size_t byteCount) {
    const std::string name = DeclaredEncoding(AsciiPrefix(static_cast<const unsigned char*>(bytes), byteCount));
    if (name.empty()) return wxString();
    xml_input::EnsureXmlLibrary();
    const std::u16string units = UnitsOfText(wxString::FromAscii(name.c_str()));
    xc::XMLTransService::Codes result = xc::XMLTransService::Ok;
    const std::unique_ptr<xc::XMLTranscoder> transcoder(
        xc::XMLPlatformUtils::fgTransService->makeNewTranscoderFor(units.c_str(), result, 1024));
    return transcoder ? wxString() : wxString::FromAscii(name.c_str());
}

void ktXMLParser::OnFatalError(const wxString& message) {
    // The first reason counts; what follows from it says less.
    if (!failed_) errorText_ = message;
    failed_ = true;
}

}  // namespace qb
