#pragma once

// ktHtmlPageWriter: one web page about the figure. The page shows the title, the header
// text, a picture of the region of the canvas the user framed, the footer text and a
// table of the results the HTML settings show. Each row offers the result in the forms
// the settings switch on (the input of other algebra systems, the program's own text,
// MathML) behind icons that reveal the text under the row, and as a typeset picture.
//
// For a page path D/N.E the writer makes D/N.E and the folder D/N_images with the
// screenshot, one picture per result and the icons copied from the program's data. The
// page is well-formed XHTML (UTF-8): names, labels and title are escaped. The header and
// footer come from the document, which may have been sent by anyone: their markup passes
// the allow-list of ktHtmlMarkupSanitizer, and markup that does not parse is shown as
// text. What was left out is told in GetMarkupNote for the user. Nothing is written when
// a support file is missing; the page itself is written last and whole.

#include <functional>

#include <wx/image.h>
#include <wx/string.h>

#include "doc/model/export_settings.h"
#include "ui/export/html_markup_sanitizer.h"

namespace qb {

class ktDoc;
class ktResult;

// What the writer asks of the window: the picture of the framed region, and the typeset
// picture of a result. Either may give an invalid image on failure.
struct ktHtmlPagePictures {
    std::function<wxImage()> screenshot;
    std::function<wxImage(const ktResult&)> typeset;
};

class ktHtmlPageWriter {
  public:
    // The document may be null: the page then has no table.
    ktHtmlPageWriter(ktDoc* document, const ktHtmlSettings& settings, ktHtmlPagePictures pictures);

    // Builds the page and writes every file. False with GetError naming the file that
    // failed.
    bool Write();
    const wxString& GetError() const { return error_; }
    // The page text as written.
    const wxString& GetPage() const { return written_; }
    // After Write: sentences telling the user what the page left out of the header and
    // footer, or that one of them was shown as text; empty when both went in whole.
    const wxString& GetMarkupNote() const { return markupNote_; }

    // The folder of the page's pictures: D/N_images/ for the page path D/N.E.
    static wxString GetImagesFolder(const ktHtmlSettings& settings);
    // A text made safe for a string of the page script inside an attribute: backslashes
    // and line breaks escaped for the script, then &, <, > and ' as entities and the
    // double quote as backslash and double quote.
    static wxString EscapeForExpandCall(const wxString& text);
    // The header or footer as markup: the two characters backslash-n become <br/> unless
    // the text holds a closing tag, when they are dropped. The markup is sanitized; when
    // it does not parse the text is escaped. `report`, when given, receives what was
    // dropped, and `parsed` false when the text was escaped.
    static wxString PageTextToHtml(const wxString& text, ktSanitizedMarkup* report = nullptr);
    // The text written as the content of the form for the result ("Maple", "Mathematica",
    // "Derive", "Mupad", "Maxima", "TI-Nspire", "text", "MathML Content", "MathML
    // Presentation", "MathML Both"); empty for any other form. Not escaped.
    static wxString FormatExpression(const wxString& form, const ktResult& result);
    // The icon file of a form ("image" for the picture cell); empty for an unknown form.
    static wxString IconOfForm(const wxString& form);

  private:
    void WriteHead();
    // The header or footer for the page; adds to the markup note what the user must hear.
    wxString PagePart(const wxString& text, const wxString& partName);
    void WriteScreenshot();
    void WriteExpressionTable();
    void WriteExpressionRow(const wxString& name, const ktResult& result, int row);
    bool CopyIcons();
    // The file name of the result's picture: the name with anything but letters, digits,
    // '-' and '_' replaced, made unique among the pictures of the page.
    wxString PictureFileName(const wxString& name);
    bool Fail(const wxString& error);

    ktDoc* document_;
    ktHtmlSettings settings_;
    ktHtmlPagePictures pictures_;
    wxString page_;
    wxString written_;
    wxString error_;
    wxString markupNote_;
    wxString imagesFolder_;     // with a trailing separator
    wxString imagesFolderUrl_;  // N_images, as a relative address
    std::vector<wxString> pictureNames_;
};

}  // namespace qb
