/*
 * Builds category and figure entries from an XML answer while the reader reports its elements. An
 * opening tag adds an entry to one of two lists, and a closing tag writes its text into the entry
 * added last, so the order of the elements decides where a text lands. The answer kind given to
 * Parse settles whether shared elements such as name and image go to a category or a figure, and
 * the id slot settles which id is filled. Callers take the entries out of the lists before the
 * next Parse, which empties them.
 */
#include "repository/model/repository_xml_parser.h"

#include <cwctype>
#include <limits>

#include "doc/codec/base64.h"

namespace qb {
namespace {

// The whole text as an unsigned decimal number; false when it is not one.
bool ReadWholeNumber(const std::wstring& text, std::int32_t& value) {
    // Ten digits are enough for 2147483647 and cannot overflow the 64-bit sum; eleven are refused
    // even when they start with zeros.
    if (text.empty() || text.size() > 10) return false;
    std::int64_t number = 0;
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9') return false;
        number = number * 10 + (c - L'0');
    }
    // 2147483648 also has ten digits and is turned away here, with value left as it was.
    if (number > std::numeric_limits<std::int32_t>::max()) return false;
    value = static_cast<std::int32_t>(number);
    return true;
}

// The number the text's leading digits form; 0 when it starts with none.
std::int32_t ReadLeadingNumber(const std::wstring& text) {
    std::int64_t number = 0;
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9') break;
        number = number * 10 + (c - L'0');
        // The text's length is not limited here, so the sum is checked after each digit and stops
        // at the largest 32-bit number: "12ab" gives 12, "99999999999" gives 2147483647.
        if (number > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(number);
}

// An empty result can mean empty text, text above the cap or text that does not decode; callers
// cannot tell these apart.
std::vector<unsigned char> DecodeBase64(const wxString& text, std::size_t cap) {
    // Guard the buffer before making it: the decoded size is at most three quarters.
    if (text.length() / 4 * 3 > cap) return {};
    // The cap check has to come first for this cast to fit: 16 MiB allows about 22.4 million
    // characters.
    int size = Base64::DecodedLength(static_cast<int>(text.length()));
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size) + 10, 0);
    // The same variable gives Decode the buffer's room and afterwards sets the length the buffer
    // is cut to.
    size = static_cast<int>(bytes.size());
    if (!Base64::Decode(text, bytes.data(), &size)) return {};
    bytes.resize(static_cast<std::size_t>(size));
    return bytes;
}

// "name" texts: U+0092 (a quote mark of an old code page) becomes an apostrophe and
// trailing white space goes.
wxString CleanName(wxString text) {
    text.Replace(wxString(wxUniChar(0x92)), wxS("'"));
    while (!text.empty() && std::iswspace(static_cast<wint_t>(text.Last().GetValue()))) text.RemoveLast();
    return text;
}

}  // namespace

// One handler for every element name: what it does is chosen by the name.
class ktRepositoryXMLParser::Handler : public ktXMLHandler {
public:
    explicit Handler(ktRepositoryXMLParser& parser) : parser_(parser) {}

    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override {
        if (name == wxS("categories")) {
            parser_.categories_.clear();
        } else if (name == wxS("category")) {
            auto category = std::make_unique<ktRepositoryCategory>();
            std::int32_t value = -1;
            // A category's id or count that is not a whole number stays at -1, while figures and
            // subcategories without leading digits get 0.
            if (ReadWholeNumber(attributes[L"id"], value)) parser_.SetId(*category, value);
            if (ReadWholeNumber(attributes[L"numFigures"], value)) category->numFigures = value;
            parser_.categories_.push_back(std::move(category));
        } else if (name == wxS("subcategory")) {
            if (ktRepositoryCategory* category = parser_.LastCategory())
                category->subcategories.push_back({wxString(), ReadLeadingNumber(attributes[L"id"])});
        } else if (name == wxS("figure")) {
            auto figure = std::make_unique<ktRepositoryFigure>();
            parser_.SetId(*figure, ReadLeadingNumber(attributes[L"id"]));
            parser_.figures_.push_back(std::move(figure));
        } else if (name == wxS("figures") || name == wxS("figureDetail")) {
            parser_.figures_.clear();
            // The detail element is the figure itself, so an entry is made for its children to
            // fill; no id is read for it.
            if (name == wxS("figureDetail")) parser_.figures_.push_back(std::make_unique<ktRepositoryFigure>());
        }
    }

    void EndElement(const XmlChString& name, wxString text) override {
        const bool figureAnswer = parser_.answerKind_ == kFigureAnswer;
        if (name == wxS("name")) {
            if (ktRepositoryObject* entry = parser_.LastEntry()) entry->name = CleanName(text);
        } else if (name == wxS("image") || name == wxS("thumbnail") || name == wxS("imageData")) {
            ReadPicture(text);
        } else if (name == wxS("subcategoryName")) {
            ktRepositoryCategory* category = parser_.LastCategory();
            // The subcategory's opening tag added this entry with an empty name.
            if (category && !category->subcategories.empty()) category->subcategories.back().name = text;
        } else if (name == wxS("header")) {
            if (ktRepositoryFigure* figure = parser_.LastFigure()) figure->header = text;
        } else if (name == wxS("footer")) {
            if (ktRepositoryFigure* figure = parser_.LastFigure()) figure->footer = text;
        } else if (name == wxS("figureData")) {
            if (ktRepositoryFigure* figure = parser_.LastFigure())
                figure->clipboardData = DecodeBase64(text, kMaxFigureDataBytes);
        } else if (name == wxS("fullPath")) {
            if (ktRepositoryObject* entry = parser_.LastEntry()) entry->fullPath = text;
        } else if (name == wxS("hashCode")) {
            ktRepositoryFigure* figure = parser_.LastFigure();
            if (figureAnswer && figure) figure->hashCode = text;
        }
    }

private:
    void ReadPicture(const wxString& text) {
        ktRepositoryObject* entry = parser_.LastEntry();
        if (!entry) return;
        // Only a PNG small enough to decode is ever decoded; its header says how large.
        std::vector<unsigned char> bytes = DecodeBase64(text, kMaxFigureDataBytes);
        // Decoding has to come before the bytes are moved into the figure; a category has no field
        // for them.
        entry->image = DecodePng(bytes);
        if (auto* figure = dynamic_cast<ktRepositoryFigure*>(entry)) figure->imageBytes = std::move(bytes);
    }

    ktRepositoryXMLParser& parser_;
};

void ktRepositoryXMLParser::RegisterHandlers() {
    auto handler = std::make_shared<Handler>(*this);
    for (const char* name : {"categories", "category", "name", "description", "image", "thumbnail", "imageData",
                             "subcategory", "subcategoryName", "figure", "header", "footer", "figureDetail",
                             "figures", "figureData", "fullPath", "hashCode"})
        RegisterHandler(wxString::FromAscii(name), handler);
    handlersRegistered_ = true;
}

bool ktRepositoryXMLParser::Parse(const wxString& text, int answerKind, int idSlot) {
    // Handlers stay registered between calls, so this is done once, on the first Parse.
    if (!handlersRegistered_) RegisterHandlers();
    // The handlers read both values while ParseString runs, so they must be set before it.
    answerKind_ = answerKind;
    idSlot_ = idSlot;
    categories_.clear();
    figures_.clear();
    return ParseString(text);
}

ktRepositoryObject* ktRepositoryXMLParser::LastEntry() {
    if (answerKind_ == kFigureAnswer) return LastFigure();
    return LastCategory();
}

void ktRepositoryXMLParser::SetId(ktRepositoryObject& entry, std::int32_t id) const {
    if (idSlot_ == kIdsToLocal) entry.localId = id;
    else entry.remoteId = id;
}

}  // namespace qb
