#pragma once

// ktHtmlMarkupSanitizer: the header and footer of an exported page come from the document,
// and a document may come from anyone. Before such markup goes into a page the user
// publishes, it is read with a real XML tokenizer and written again from an allow-list:
// text, headings, paragraphs, lists, tables, emphasis, images and links whose targets are
// http(s) or relative. Scripts, frames, objects, forms and styles are dropped with their
// content; event attributes, other attributes, other targets and style attributes that
// load anything are dropped; any other element loses its tag and keeps its text. Markup
// that does not parse is not guessed at: the caller writes it as text.

#include <vector>

#include <wx/string.h>

namespace qb {

struct ktSanitizedMarkup {
    // False when the text is not well-formed markup; `markup` is then empty.
    bool parsed = false;
    // The markup kept, safe to stand inside an element of the page.
    wxString markup;
    // What was left out, each once, in the order met, as the user reads it
    // ("the element <script>", "the attribute onerror", "the link \"javascript:…\"").
    std::vector<wxString> dropped;
};

class ktHtmlMarkupSanitizer {
  public:
    // The markup made safe; the text is the content of an element (text and elements,
    // no prolog), and the usual named entities of web pages (&nbsp;, &copy;, …) are known.
    static ktSanitizedMarkup Sanitize(const wxString& markup);

    // Whether a link or picture target may stay: a relative target or one with the http
    // or https scheme. Blanks and control characters inside the scheme are ignored, as
    // browsers ignore them.
    static bool IsSafeTarget(const wxString& target);
};

}  // namespace qb
