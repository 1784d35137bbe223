#pragma once

// The reader of the small HTML subset that text items accept. It is built on the
// toolkit's HTML parser and fills a rich-text buffer: bold, italic and underline
// tags, paragraphs with an "align" attribute and spans with a CSS-like "style"
// attribute (font family, size in points, colour). Every run of text between two
// handled tags becomes a paragraph of its own, with the style of the tags around it.

#include <wx/html/htmlpars.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/string.h>

namespace qb {

class ktTextHtmlParser : public wxHtmlParser {
public:
    // Registers the five tag handlers; the first parser of the process also adds
    // the sixteen HTML colour keywords to the toolkit's colour database.
    ktTextHtmlParser();

    ktTextHtmlParser(const ktTextHtmlParser&) = delete;
    ktTextHtmlParser& operator=(const ktTextHtmlParser&) = delete;

    // Parses `html` into the buffer. Text left after the last handled tag (or in a
    // text with no handled tag at all) is flushed at the end, so no words are lost.
    void ParseInto(const wxString& html);

    // The characters received since the last flush, without line feeds; empties them.
    wxString TakeText();

    // Adds the pending text, trimmed, as a new paragraph in the current style;
    // nothing when only blanks are pending.
    void Flush();

    wxRichTextBuffer& GetBuffer() { return buffer_; }

    wxObject* GetProduct() override { return nullptr; }

protected:
    void AddText(const wxString& text) override;

private:
    wxString pending_;
    wxRichTextBuffer buffer_;
};

// The style a "SPAN" tag's "style" value gives: font face, size and colour from
// its "font-family", "font-size" and "color" declarations (others are ignored;
// values that cannot be read leave their attribute out).
wxRichTextAttr SpanStyleFromCss(const wxString& css);

// The style a "P" tag's "align" value gives: left, centre or right alignment for
// exactly "left", "center" or "right"; no alignment for anything else.
wxRichTextAttr ParagraphStyleFromAlign(const wxString& align);

// The colour of a "color" value: a name the colour database knows, or six
// hexadecimal digits between apostrophes; an invalid colour otherwise.
wxColour CssColourFromValue(const wxString& value);

}  // namespace qb
