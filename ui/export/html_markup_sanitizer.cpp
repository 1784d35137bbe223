#include "ui/export/html_markup_sanitizer.h"

#include <expat.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include <wx/intl.h>

namespace qb {

namespace {

// Elements a page header needs, written again with their allowed attributes.
const std::set<std::string_view> kKeptElements = {
    "a",    "abbr",  "b",      "big",   "blockquote", "br",    "caption", "center", "cite", "code",
    "col",  "colgroup", "dd",  "del",   "div",        "dl",    "dt",      "em",     "font", "h1",
    "h2",   "h3",    "h4",     "h5",    "h6",         "hr",    "i",       "img",    "ins",  "kbd",
    "li",   "ol",    "p",      "pre",   "q",          "s",     "samp",    "small",  "span", "strike",
    "strong", "sub", "sup",    "table", "tbody",      "td",    "tfoot",   "th",     "thead", "tr",
    "tt",   "u",     "ul",     "var"};

// Elements that run, embed, submit or restyle: left out with everything inside them.
const std::set<std::string_view> kDroppedWithContent = {
    "applet", "audio",  "base",    "button",   "canvas", "embed",  "form",     "frame",
    "frameset", "head", "iframe",  "input",    "link",   "math",   "meta",     "noembed",
    "noframes", "noscript", "object", "option", "param", "portal", "script",   "select",
    "source", "style",  "svg",     "template", "textarea", "title", "track",   "video"};

// Elements that have no end in a web page; written as <br/>.
const std::set<std::string_view> kVoidElements = {"br", "col", "hr", "img"};

// Presentation attributes any kept element may carry.
const std::set<std::string_view> kKeptAttributes = {
    "align", "alt",  "bgcolor", "border", "cellpadding", "cellspacing", "class", "color", "colspan", "dir",
    "face",  "height", "lang",  "name",   "rowspan",     "size",        "span",  "start", "title",   "type",
    "valign", "width"};

// Fragments of a style value that fetch something or run code in some browser. A style
// with any of them is dropped whole: taking it apart safely would need a CSS parser.
const std::string_view kLoadingStyleFragments[] = {"url",       "image",    "expression", "import", "\\",
                                                    "behavior",  "binding",  "javascript", "/*",     "src"};

// The named entities web pages use most, declared so that text using them parses.
constexpr const char* kEntityDeclarations =
    "<!DOCTYPE div ["
    "<!ENTITY nbsp \"&#160;\"><!ENTITY copy \"&#169;\"><!ENTITY reg \"&#174;\"><!ENTITY trade \"&#8482;\">"
    "<!ENTITY mdash \"&#8212;\"><!ENTITY ndash \"&#8211;\"><!ENTITY hellip \"&#8230;\">"
    "<!ENTITY laquo \"&#171;\"><!ENTITY raquo \"&#187;\"><!ENTITY lsquo \"&#8216;\"><!ENTITY rsquo \"&#8217;\">"
    "<!ENTITY ldquo \"&#8220;\"><!ENTITY rdquo \"&#8221;\"><!ENTITY middot \"&#183;\"><!ENTITY deg \"&#176;\">"
    "<!ENTITY plusmn \"&#177;\"><!ENTITY times \"&#215;\"><!ENTITY divide \"&#247;\"><!ENTITY euro \"&#8364;\">"
    "<!ENTITY pi \"&#960;\"><!ENTITY alpha \"&#945;\"><!ENTITY beta \"&#946;\"><!ENTITY gamma \"&#947;\">"
    "<!ENTITY le \"&#8804;\"><!ENTITY ge \"&#8805;\"><!ENTITY ne \"&#8800;\"><!ENTITY sup2 \"&#178;\">"
    "<!ENTITY sup3 \"&#179;\"><!ENTITY frac12 \"&#189;\">"
    "]>";

// A value quoted in a note is cut short: the user needs to recognise it, not read it whole.
constexpr size_t kQuotedValueLength = 40;

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

void AppendEscaped(std::string& out, std::string_view text, bool inAttribute) {
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"':
                if (inAttribute) {
                    out += "&quot;";
                    break;
                }
                [[fallthrough]];
            default: out += c;
        }
    }
}

wxString Quoted(std::string_view value) {
    wxString text = wxString::FromUTF8(value.data(), value.size());
    // A tab or line break hidden in a target would only garble the message.
    for (auto c = text.begin(); c != text.end(); ++c)
        if ((*c).GetValue() < 0x20) *c = ' ';
    if (text.length() > kQuotedValueLength) text = text.Left(kQuotedValueLength) + wxString::FromUTF8("…");
    return wxS("\"") + text + wxS("\"");
}

bool StyleLoadsContent(std::string_view style) {
    const std::string lower = Lower(style);
    return std::any_of(std::begin(kLoadingStyleFragments), std::end(kLoadingStyleFragments),
                       [&lower](std::string_view fragment) { return lower.find(fragment) != std::string::npos; });
}

// One pass of the tokenizer over the wrapped markup, writing what the allow-list keeps.
class SanitizingReader {
  public:
    ktSanitizedMarkup Read(const wxString& markup) {
        const std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate("UTF-8"),
                                                                                  &XML_ParserFree);
        if (!parser) return {};
        XML_SetUserData(parser.get(), this);
        XML_SetElementHandler(parser.get(), &SanitizingReader::OnStart, &SanitizingReader::OnEnd);
        XML_SetCharacterDataHandler(parser.get(), &SanitizingReader::OnText);
        // The only entities are the ones declared above; nothing is ever fetched.
        XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);
        const wxScopedCharBuffer utf8 = markup.utf8_str();
        // Appended in place rather than summed from temporaries: GCC 12 takes the moves
        // between the temporaries for copies out of bounds (-Warray-bounds).
        std::string wrapped(kEntityDeclarations);
        wrapped.append("<div>").append(utf8.data(), utf8.length()).append("</div>");
        if (XML_Parse(parser.get(), wrapped.data(), static_cast<int>(wrapped.size()), 1) != XML_STATUS_OK) return {};
        ktSanitizedMarkup result;
        result.parsed = true;
        result.markup = wxString::FromUTF8(out_.data(), out_.size());
        result.dropped = std::move(dropped_);
        return result;
    }

  private:
    enum class Kept { Element, ContentOnly, Nothing };

    static void OnStart(void* self, const XML_Char* name, const XML_Char** attributes) {
        static_cast<SanitizingReader*>(self)->Start(name, attributes);
    }
    static void OnEnd(void* self, const XML_Char* /*name*/) { static_cast<SanitizingReader*>(self)->End(); }
    static void OnText(void* self, const XML_Char* text, int length) {
        auto& reader = *static_cast<SanitizingReader*>(self);
        if (reader.droppedDepth_ == 0) AppendEscaped(reader.out_, std::string_view(text, length), false);
    }

    void Note(const wxString& what) {
        if (std::find(dropped_.begin(), dropped_.end(), what) == dropped_.end()) dropped_.push_back(what);
    }

    void Start(const std::string& rawName, const XML_Char** attributes) {
        // The wrapper the reader adds around the markup.
        if (open_.empty()) {
            open_.push_back(Kept::ContentOnly);
            return;
        }
        if (droppedDepth_ > 0) {
            ++droppedDepth_;
            open_.push_back(Kept::Nothing);
            return;
        }
        const std::string name = Lower(rawName);
        const wxString tag = wxS("<") + wxString::FromUTF8(rawName.c_str()) + wxS(">");
        if (kDroppedWithContent.count(name) != 0) {
            Note(wxString::Format(wxGetTranslation(wxS("the element %s")), tag));
            droppedDepth_ = 1;
            open_.push_back(Kept::Nothing);
            return;
        }
        if (kKeptElements.count(name) == 0) {
            Note(wxString::Format(wxGetTranslation(wxS("the element %s")), tag));
            open_.push_back(Kept::ContentOnly);
            return;
        }
        out_ += '<';
        out_ += name;
        for (int i = 0; attributes[i] != nullptr; i += 2) WriteAttribute(name, attributes[i], attributes[i + 1]);
        out_ += kVoidElements.count(name) != 0 ? "/>" : ">";
        open_.push_back(Kept::Element);
        names_.push_back(name);
    }

    void WriteAttribute(const std::string& element, const std::string& rawKey, std::string_view value) {
        const std::string key = Lower(rawKey);
        const bool isTarget = (element == "a" && key == "href") || (element == "img" && key == "src");
        if (isTarget && !ktHtmlMarkupSanitizer::IsSafeTarget(wxString::FromUTF8(value.data(), value.size()))) {
            Note(wxString::Format(wxGetTranslation(wxS("the link %s")), Quoted(value)));
            return;
        }
        if (key == "style" && StyleLoadsContent(value)) {
            Note(wxString::Format(wxGetTranslation(wxS("the style %s")), Quoted(value)));
            return;
        }
        if (!isTarget && key != "style" && kKeptAttributes.count(key) == 0) {
            Note(wxString::Format(wxGetTranslation(wxS("the attribute %s")), wxString::FromUTF8(rawKey.c_str())));
            return;
        }
        out_ += ' ';
        out_ += key;
        out_ += "=\"";
        AppendEscaped(out_, value, true);
        out_ += '"';
    }

    void End() {
        const Kept kept = open_.back();
        open_.pop_back();
        if (droppedDepth_ > 0) --droppedDepth_;
        if (kept != Kept::Element) return;
        if (kVoidElements.count(names_.back()) == 0) out_ += "</" + names_.back() + ">";
        names_.pop_back();
    }

    std::string out_;
    std::vector<wxString> dropped_;
    std::vector<Kept> open_;
    std::vector<std::string> names_;  // of the elements written and still open
    int droppedDepth_ = 0;  // inside a dropped element: how deep
};

}  // namespace

ktSanitizedMarkup ktHtmlMarkupSanitizer::Sanitize(const wxString& markup) { return SanitizingReader().Read(markup); }

bool ktHtmlMarkupSanitizer::IsSafeTarget(const wxString& target) {
    std::string compact;
    for (const wxUniChar c : target)
        if (c.GetValue() > 0x20 && c.GetValue() != 0x7f) compact += c.IsAscii() ? static_cast<char>(c.GetValue()) : '?';
    compact = Lower(compact);
    const size_t colon = compact.find(':');
    const size_t pathStart = compact.find_first_of("/?#");
    // No scheme before the path: relative to the page.
    if (colon == std::string::npos || (pathStart != std::string::npos && pathStart < colon)) return true;
    const std::string scheme = compact.substr(0, colon);
    return scheme == "http" || scheme == "https";
}

}  // namespace qb
