#include "doc/items/richtext/text_html_parser.h"

#include <functional>
#include <limits>
#include <mutex>
#include <utility>

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/html/htmltag.h>

namespace qb {

namespace {

// The sixteen colour keywords of HTML 4.01 with their standard values. The
// toolkit's database knows some of these names with other values ("green" is
// full green there), so the HTML values replace them: a text written for a
// browser shows the colours its author saw.
void AddHtmlColourKeywords() {
    struct NamedColour {
        const wxChar* name;
        unsigned char red, green, blue;
    };
    static const NamedColour kHtmlColourKeywords[] = {
        {wxS("aqua"), 0, 255, 255},   {wxS("black"), 0, 0, 0},       {wxS("blue"), 0, 0, 255},
        {wxS("fuchsia"), 255, 0, 255}, {wxS("gray"), 128, 128, 128}, {wxS("green"), 0, 128, 0},
        {wxS("lime"), 0, 255, 0},     {wxS("maroon"), 128, 0, 0},    {wxS("navy"), 0, 0, 128},
        {wxS("olive"), 128, 128, 0},  {wxS("purple"), 128, 0, 128},  {wxS("red"), 255, 0, 0},
        {wxS("silver"), 192, 192, 192}, {wxS("teal"), 0, 128, 128},
        {wxS("white"), 255, 255, 255}, {wxS("yellow"), 255, 255, 0},
    };
    for (const NamedColour& colour : kHtmlColourKeywords) {
        wxTheColourDatabase->AddColour(colour.name,
                                       wxColour(colour.red, colour.green, colour.blue));
    }
}

bool IsHexadecimalText(const wxString& text) {
    if (text.empty()) return false;
    for (const wxUniChar c : text) {
        if (!wxIsxdigit(c)) return false;
    }
    return true;
}

// One handled tag: flush the words before it, begin its style, read its content,
// flush the content's last words in that style, end the style.
class ktTextTagHandler : public wxHtmlTagHandler {
public:
    using BeginStyle = std::function<void(wxRichTextBuffer&, const wxHtmlTag&)>;

    ktTextTagHandler(ktTextHtmlParser& parser, wxString tagName, BeginStyle beginStyle)
        : parser_(parser), tagName_(std::move(tagName)), beginStyle_(std::move(beginStyle)) {}

    wxString GetSupportedTags() override { return tagName_; }

    bool HandleTag(const wxHtmlTag& tag) override {
        parser_.Flush();
        beginStyle_(parser_.GetBuffer(), tag);
        ParseInner(tag);
        parser_.Flush();
        parser_.GetBuffer().EndStyle();
        return true;
    }

private:
    ktTextHtmlParser& parser_;
    wxString tagName_;
    BeginStyle beginStyle_;
};

}  // namespace

ktTextHtmlParser::ktTextHtmlParser() {
    static std::once_flag coloursAdded;
    std::call_once(coloursAdded, AddHtmlColourKeywords);

    // The parser owns its handlers and deletes them with itself.
    AddTagHandler(new ktTextTagHandler(*this, wxS("B"), [](wxRichTextBuffer& buffer, const wxHtmlTag&) {
        buffer.BeginBold();
    }));
    AddTagHandler(new ktTextTagHandler(*this, wxS("I"), [](wxRichTextBuffer& buffer, const wxHtmlTag&) {
        buffer.BeginItalic();
    }));
    AddTagHandler(new ktTextTagHandler(*this, wxS("U"), [](wxRichTextBuffer& buffer, const wxHtmlTag&) {
        buffer.BeginUnderline();
    }));
    AddTagHandler(new ktTextTagHandler(*this, wxS("P"), [](wxRichTextBuffer& buffer, const wxHtmlTag& tag) {
        buffer.BeginStyle(ParagraphStyleFromAlign(tag.GetParam(wxS("align"))));
    }));
    AddTagHandler(new ktTextTagHandler(*this, wxS("SPAN"), [](wxRichTextBuffer& buffer, const wxHtmlTag& tag) {
        buffer.BeginStyle(SpanStyleFromCss(tag.GetParam(wxS("style"))));
    }));
}

void ktTextHtmlParser::ParseInto(const wxString& html) {
    Parse(html);
    // The toolkit ends the parse without a flush: words after the last handled tag
    // would otherwise never reach the buffer.
    Flush();
}

void ktTextHtmlParser::AddText(const wxString& text) {
    pending_ += text;
}

wxString ktTextHtmlParser::TakeText() {
    wxString text;
    text.swap(pending_);
    text.Replace(wxS("\n"), wxEmptyString);
    return text;
}

void ktTextHtmlParser::Flush() {
    wxString text = TakeText();
    text.Trim(true).Trim(false);
    if (!text.empty()) buffer_.AddParagraph(text);
}

wxRichTextAttr ParagraphStyleFromAlign(const wxString& align) {
    wxRichTextAttr style;
    if (align == wxS("left")) {
        style.SetAlignment(wxTEXT_ALIGNMENT_LEFT);
    } else if (align == wxS("center")) {
        style.SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
    } else if (align == wxS("right")) {
        style.SetAlignment(wxTEXT_ALIGNMENT_RIGHT);
    }
    return style;
}

wxColour CssColourFromValue(const wxString& value) {
    const wxColour named = wxTheColourDatabase->Find(value);
    if (named.IsOk()) return named;
    const size_t first = value.find(wxS('\''));
    const size_t last = value.rfind(wxS('\''));
    if (first == wxString::npos || last <= first) return wxColour();
    const wxString digits = value.substr(first + 1, last - first - 1);
    if (!IsHexadecimalText(digits)) return wxColour();
    wxColour colour;
    if (!colour.Set(wxS("#") + digits)) return wxColour();
    return colour;
}

wxRichTextAttr SpanStyleFromCss(const wxString& css) {
    wxRichTextAttr style;
    for (const wxString& declaration : wxSplit(css, wxS(';'), wxS('\0'))) {
        const int colon = declaration.Find(wxS(':'));
        if (colon == wxNOT_FOUND) continue;
        wxString name = declaration.Left(colon);
        wxString value = declaration.Mid(colon + 1);
        name.Trim(true).Trim(false);
        value.Trim(true).Trim(false);
        if (name == wxS("font-family")) {
            // The face name comes between quotes: drop the first and last character.
            if (value.length() > 2) style.SetFontFaceName(value.Mid(1, value.length() - 2));
        } else if (name == wxS("font-size")) {
            // The size carries a two-letter unit, as in "12pt".
            long points = 0;
            if (value.length() > 2 && value.Left(value.length() - 2).ToLong(&points, 10) &&
                points > 0 && points <= std::numeric_limits<int>::max()) {
                style.SetFontSize(static_cast<int>(points));
            }
        } else if (name == wxS("color")) {
            const wxColour colour = CssColourFromValue(value);
            if (colour.IsOk()) style.SetTextColour(colour);
        }
    }
    return style;
}

}  // namespace qb
