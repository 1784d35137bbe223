/*
 * Writes a document's results as an XHTML page with a folder of pictures beside it. Write first
 * reads the icons and makes the folders, then collects the whole page in page_ while the row and
 * screenshot steps put their PNG files on disk, and saves the page last. Header and footer text
 * passes through the markup sanitizer, and what it leaves out is gathered in markupNote_. Steps
 * that fail halfway record the first error in error_ and carry on; Write looks at it before
 * saving, so a page with a failed picture does not reach the disk.
 */
#include "ui/export/html_page_writer.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>

#include <wx/filename.h>
#include <wx/intl.h>

#include "doc/model/doc.h"
#include "doc/model/results/result.h"
#include "doc/model/results/value_object.h"
#include "engine/expr/layout_options.h"
#include "doc/items/variables.h"
#include "engine/expr/printers/mathml_content.h"
#include "engine/expr/rvalue_factory.h"
#include "engine/expr/sym_expression.h"
#include "engine/expr/sym_scalar.h"
#include "ui/export/export_support_files.h"

namespace qb {

namespace {

// The MathML of a page shows the definitions of intermediate variables with their
// current values, in seven digits, with radian trigonometry as it is.
constexpr LayoutOptions kPageMathMLOptions{true, false, 7, true};
// The program's own text carries enough digits to be read back as the same value.
constexpr int32_t kTextDigits = 15;

// Works in one pass over the characters, so the ampersands it adds are not escaped again. Both
// kinds of quote are replaced, which lets the result stand in element text and in an attribute
// quoted either way.
wxString EscapeMarkup(const wxString& text) {
    wxString escaped;
    escaped.reserve(text.length());
    for (const wxUniChar c : text) {
        switch (c.GetValue()) {
            case '&': escaped += wxS("&amp;"); break;
            case '<': escaped += wxS("&lt;"); break;
            case '>': escaped += wxS("&gt;"); break;
            case '"': escaped += wxS("&quot;"); break;
            case '\'': escaped += wxS("&#039;"); break;
            default: escaped += c;
        }
    }
    return escaped;
}

// The name as one segment of a relative address: anything but letters, digits and "-._~"
// percent-encoded. The page file's name is the user's (or the document's) choice, and a
// quote in it must not end the attribute the page script builds around a picture's path.
wxString UrlPathSegment(const wxString& name) {
    static const char kHex[] = "0123456789ABCDEF";
    wxString segment;
    const wxScopedCharBuffer utf8 = name.utf8_str();
    // Goes byte by byte over the UTF-8 form, since percent-encoding is defined on bytes: a
    // character outside ASCII gives several groups. The cast to unsigned char keeps the argument
    // of isalnum in its valid range and the shift below free of sign bits.
    for (size_t i = 0; i < utf8.length(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8.data()[i]);
        if (std::isalnum(byte) != 0 || byte == '-' || byte == '.' || byte == '_' || byte == '~') {
            segment += static_cast<char>(byte);
        } else {
            segment += '%';
            // High half of the byte first, then the low half: a space is 0x20, so the digits are 2
            // and 0 and the segment gets %20.
            segment += kHex[byte >> 4];
            segment += kHex[byte & 0x0f];
        }
    }
    return segment;
}

// Whether a text that did not parse was meant as markup: it holds something like a tag.
// Plain text with a lone "<" is shown as text without troubling the user.
bool LooksLikeMarkup(const wxString& text) {
    // Written as i + 1 < length so that a following character exists for each position looked at,
    // and so that an empty text ends the loop at once instead of wrapping an unsigned length below
    // zero.
    for (size_t i = 0; i + 1 < text.length(); ++i) {
        if (text[i] != '<') continue;
        const wxUniChar next = text[i + 1];
        // In "x < 3" a blank follows the sign, so the text counts as plain; a letter, slash,
        // exclamation mark or question mark straight after it counts as a tag.
        if (wxIsalpha(next) || next == '/' || next == '!' || next == '?') return true;
    }
    return false;
}

// The head of the page up to the opening of the body: the script that reveals a form's
// text under its row, and the style sheet.
const wxChar* const kHeadLiterals[] = {
    wxS("</title><script type=\"text/javascript\">\n//<![CDATA[\n"),
    wxS("\tfunction expand(src, id, str, clickedRow, mathml_type) \n"),
    wxS("\t{ \n"),
    wxS("\t\tvar i = src.match(/\\d+$/)[0]; \n"),
    wxS("\t\tvar source_name = src.substring(0, src.length - i.length); \n"),
    wxS("\t\ts = new String(str); \n"),
    wxS("\t\ts = s.replace(/</g, \"&lt;\"); \n"),
    wxS("\t\ts = s.replace(/>/g, \"&gt; \"); \n"),
    wxS("\t\ts = s.replace(/,/g, \", \"); \n"),
    wxS("\t\ts = s.replace(/\\+/g, \" + \"); \n"),
    wxS("\t\ts = s.replace(/\\*/g, \" * \"); \n"),
    wxS("\t\tif (document.getElementById(id + \"_hidden\").value == (src + mathml_type)) \n"),
    wxS("\t\t{ \n"),
    wxS("\t\t\tdocument.getElementById(id).innerHTML = ''; \n"),
    wxS("\t\t\tdocument.getElementById(id).className = 'NoExpression';\n\t"),
    wxS("\t\t\tdocument.getElementById(src).className = 'unSelected';\n\t"),
    wxS("\t\t\tdocument.getElementById(id + \"_hidden\").value = ''; \n\t"),
    wxS("\t\t} \n"),
    wxS("\t\telse \n"),
    wxS("\t\t{ \n"),
    wxS("\t\t\tvar row = document.getElementById(clickedRow); \n"),
    wxS("\t\t\tcells=row.getElementsByTagName('td'); \n"),
    wxS("\t\t\tfor (var j=0; j<cells.length; j++) { \n"),
    wxS("\t\t\t\tif (cells[j].className == 'selectedExpression')  \n"),
    wxS("\t\t\t\t\tcells[j].className = 'unSelected'; } \n"),
    wxS("\t\t\tif (source_name == 'image')\n "),
    wxS("\t\t\t{ \n"),
    wxS("\t\t\t\tdocument.getElementById(id).innerHTML = '<img src=\"' + s + '\"/>'; \n"),
    wxS("\t\t\t} \n"),
    wxS("\t\t\telse \n"),
    wxS("\t\t\t{ \n"),
    wxS("\t\t\t\tdocument.getElementById(id).innerHTML = s; \n"),
    wxS("\t\t\t} \n"),
    wxS("\t\t\tdocument.getElementById(id + \"_hidden\").value = (src + mathml_type); \n"),
    wxS("\t\t\tdocument.getElementById(src).className = 'selectedExpression'; \n"),
    wxS("\t\t\tdocument.getElementById(id).className = 'code'; \n"),
    wxS("\t\t} \n"),
    wxS("\t} \n"),
    wxS("//]]>\n</script><style type=\"text/css\">"),
    wxS(".code \n"), wxS("{ \n"), wxS("\tfont-family: courier; \n"), wxS("\tfont-size: 10pt; \n"),
    wxS("\tborder: 2px solid #DEDADC; \n"), wxS("\tmargin: 0px; \n"), wxS("\tpadding: 6px; \n"), wxS("} \n"),
    wxS(".NoExpression \n"), wxS("{ \n"), wxS("\tbackground-color: #ffffff; \n"), wxS("\tpadding: 4px; \n"),
    wxS("} \n"),
    wxS(".selectedExpression \n"), wxS("{ \n"), wxS("\tborder-right: 2px solid #DEDADC; \n"),
    wxS("\tborder-left: 2px solid #DEDADC; \n"), wxS("\tborder-top: 2px solid #DEDADC; \n"),
    wxS("\ttext-align: center; \n"), wxS("\tpadding: 4px; \n"), wxS("\tvertical-align: middle; \n"), wxS("} \n"),
    wxS(".unSelected \n"), wxS("{ \n"), wxS("\tborder-right: 2px solid #ffffff; \n"),
    wxS("\tborder-left: 2px solid #ffffff; \n"), wxS("\tborder-top: 2px solid #ffffff; \n"),
    wxS("\ttext-align: center; \n"), wxS("\tbackground-color: #ffffff; \n"), wxS("\tpadding: 4px; \n"),
    wxS("\tvertical-align: middle; \n"), wxS("} \n"),
    wxS("div img {\n"), wxS("\tvertical-align:middle;\n"), wxS("\tmargin:0 auto;\n"), wxS("}\n"),
    wxS(".mathLink {\tfont-size: 8pt; } \n"), wxS(".mathLink a {\tcolor: #666; }\t \n"),
    wxS(".name { font-weight: bold; text-align:center; }\t \n"),
    wxS("body \n"), wxS("{ \n"),
    wxS("\tfont-family: 'Trebuchet MS', 'Lucida Grande', Arial, Helvetica, sans-serif; \n"),
    wxS("\tfont-size: 12pt; \n"), wxS("} \n"),
    wxS(".Heading {\n"), wxS("\tfont-family: 'Trebuchet MS', 'Lucida Grande', Arial, Helvetica, sans-serif;\n"),
    wxS("\tfont-size: 17pt;\n"), wxS("\tcolor: #082642;\n"), wxS("\ttext-align: center;\n"),
    wxS("\tfont-weight: bold;\n"), wxS("\twidth: 800;\n"), wxS("}\n"),
    wxS("</style></head><body>\n"),
};

struct FormIcon {
    const wxChar* form;
    const wxChar* icon;
};
// Serves twice: Write copies every icon listed here into the images folder, and IconOfForm looks a
// form up by its exact name. The entry for image belongs to the picture cell that ends each row,
// so it is needed whichever forms are switched on.
constexpr FormIcon kFormIcons[] = {
    {wxS("MathML"), wxS("mathML.png")}, {wxS("Maple"), wxS("maple.png")},
    {wxS("Mathematica"), wxS("mathematica.png")}, {wxS("Derive"), wxS("derive.png")},
    {wxS("Mupad"), wxS("mupad.png")}, {wxS("TI-Nspire"), wxS("nspire.png")},
    {wxS("Maxima"), wxS("maxima.png")}, {wxS("text"), wxS("text.png")},
    {wxS("image"), wxS("image.png")},
};

const wxChar* const kIconFolder = wxS("html");

// The expression with every variable of the record as a fresh node of the record's value.
// The copy's inner nodes are its own, so the result the expression came from keeps its
// nodes.
SymExpression WithVariablesAt(const SymExpression& expression, const VariableValueArray& current) {
    if (expression.IsEmpty()) return expression;
    SymExpression copy(expression);
    // Has to come before the loop: the replacements below change nodes in place, and without the
    // copied structure they would reach the expression of the original result.
    copy.MutableObject()->CopyStructure();
    for (const SymScalar& variable : current.variables) {
        HBName name;
        // A variable that yields no name cannot be matched to nodes of the expression and is
        // passed over.
        if (!SymScalar::VariableName(variable, &name)) continue;
        copy.MutableObject()->UseVariableInstance(SymScalar(RValueFactory::MakeVariable(name, variable.Value())));
    }
    return copy;
}

// A result keeps the variable nodes it was worked out with, and their values of that time:
// one that did not change its form when a variable changed was not worked out again. The
// page shows the values the document's variables have now.
ktResult WithCurrentVariableValues(ktDoc& document, const ktResult& result) {
    VariableValueArray current;
    document.GetEngineVariableValues(current);
    // With no variables, or no expression to put them in, there is nothing to refresh and the
    // result is returned as it is.
    if (current.variables.empty() || !result.value.HasExpression()) return result;
    SymExpression first;
    SymExpression second;
    result.value.GetStoredForms(first, second);
    // Only the value is exchanged, for a new object holding both stored forms and the old angle
    // flag; the other fields come from the copy. The result passed in still points to its own
    // value object.
    ktResult refreshed = result;
    refreshed.value = ktValuePtr(std::make_shared<ktValueObject>(
        WithVariablesAt(first, current), WithVariablesAt(second, current), result.value.GetAngleFlag()));
    return refreshed;
}

}  // namespace

// The document is held by pointer and must outlive the calls to Write; a null one gives a page
// without the table of expressions. A picture callback left empty counts as a picture that could
// not be made, so Write fails when it needs that picture.
ktHtmlPageWriter::ktHtmlPageWriter(ktDoc* document, const ktHtmlSettings& settings, ktHtmlPagePictures pictures)
    : document_(document), settings_(settings), pictures_(std::move(pictures)) {}

// For a page /out/report.html this gives /out/report_images/, without the page's extension. The
// separator at the end is part of the contract, as callers append file names directly.
wxString ktHtmlPageWriter::GetImagesFolder(const ktHtmlSettings& settings) {
    const wxFileName& page = settings.GetPath();
    return page.GetPathWithSep() + page.GetName() + wxS("_images") + wxFILE_SEP_PATH;
}

// Prepares text for a double-quoted script string inside a single-quoted attribute. The browser
// first decodes the entities of the attribute and then runs the script, so the text must survive
// both readings. The order of the replacements matters: backslashes are doubled before any step
// that adds one, and ampersands are replaced before any step that adds an entity.
wxString ktHtmlPageWriter::EscapeForExpandCall(const wxString& text) {
    wxString escaped = text;
    // First what the script's string would read otherwise, then the markup.
    escaped.Replace(wxS("\\"), wxS("\\\\"));
    // A raw line break would end the script's string too early, so it becomes a backslash and a
    // letter that the script turns back into a break.
    escaped.Replace(wxS("\r"), wxS("\\r"));
    escaped.Replace(wxS("\n"), wxS("\\n"));
    escaped.Replace(wxS("&"), wxS("&amp;"));
    escaped.Replace(wxS("<"), wxS("&lt;"));
    escaped.Replace(wxS(">"), wxS("&gt;"));
    // The single quote delimits the attribute, so it must be an entity; a backslash would mean
    // nothing to the markup parser.
    escaped.Replace(wxS("'"), wxS("&#039;"));
    // The double quote delimits the script string and gets a backslash. Coming after the doubling
    // step, that backslash stays single: a"b\c ends as a\"b\\c.
    escaped.Replace(wxS("\""), wxS("\\\""));
    return escaped;
}

// Line breaks arrive as the two characters backslash and n, not as a newline. They are turned into
// break elements, or removed when the text has a closing tag, before the sanitizer reads it. The
// report may be null; when the text does not parse it is reset, so the caller sees parsed as false
// and an empty list.
wxString ktHtmlPageWriter::PageTextToHtml(const wxString& text, ktSanitizedMarkup* report) {
    wxString html = text;
    // A text with a closing tag is markup whose lines the tags break.
    html.Replace(wxS("\\n"), html.Contains(wxS("</")) ? wxString() : wxString(wxS("<br/>")));
    ktSanitizedMarkup sanitized = ktHtmlMarkupSanitizer::Sanitize(html);
    if (sanitized.parsed) {
        html = sanitized.markup;
        if (report != nullptr) *report = std::move(sanitized);
        return html;
    }
    if (report != nullptr) *report = ktSanitizedMarkup{};
    // Markup the page cannot carry goes in as the text it is.
    wxString plain = EscapeMarkup(text);
    // Starts again from the original text, since the first attempt may already hold break elements
    // that would be escaped too. The breaks are put in after escaping for the same reason;
    // escaping leaves the backslash and n untouched, so they are still found here.
    plain.Replace(wxS("\\n"), wxS("<br/>"));
    return plain;
}

// Converts the header or footer and adds at most one sentence about it to markupNote_, with a line
// break between the sentences of different parts. It appends, so calling it twice for one part
// would repeat the note.
wxString ktHtmlPageWriter::PagePart(const wxString& text, const wxString& partName) {
    ktSanitizedMarkup report;
    const wxString html = PageTextToHtml(text, &report);
    wxString sentence;
    if (!report.parsed && LooksLikeMarkup(text)) {
        sentence = wxString::Format(
            wxGetTranslation(wxS("The %s is not well-formed markup, so the page shows it as plain text.")), partName);
    } else if (!report.dropped.empty()) {
        wxString list;
        for (const wxString& item : report.dropped) list += (list.empty() ? wxString() : wxString(wxS(", "))) + item;
        sentence = wxString::Format(wxGetTranslation(wxS("The page leaves out of the %s what could run a script or "
                                                         "load content from elsewhere: %s.")),
                                    partName, list);
    }
    if (!sentence.empty()) markupNote_ += (markupNote_.empty() ? wxString() : wxString(wxS("\n"))) + sentence;
    return html;
}

// Returns an empty string for a missing value, an empty expression or an unknown form. Plain
// "MathML" counts as unknown here: the row writer asks for one of the three variants by its longer
// name.
wxString ktHtmlPageWriter::FormatExpression(const wxString& form, const ktResult& result) {
    const ktValuePtr value = result.GetValue();
    if (!value) return wxString();
    const SymExpression expression = value.GetExpression();
    if (expression.IsEmpty()) return wxString();
    const SymExpressionObject& object = *expression.Object();
    if (form == wxS("Maple")) return object.ToMaple();
    if (form == wxS("Mathematica")) return object.ToMathematica();
    if (form == wxS("Derive")) return object.ToDerive();
    if (form == wxS("Mupad")) return object.ToMupad();
    if (form == wxS("Maxima")) return object.ToMaxima();
    if (form == wxS("TI-Nspire")) return object.ToNSpire();
    if (form == wxS("text")) return object.ToText(kTextDigits);
    // The first flag asks for the presentation markup and the second for the content markup; the
    // three variants differ only in these.
    if (form == wxS("MathML Content")) return WriteMathMLSemantics(expression, false, true, kPageMathMLOptions);
    if (form == wxS("MathML Presentation")) return WriteMathMLSemantics(expression, true, false, kPageMathMLOptions);
    if (form == wxS("MathML Both")) return WriteMathMLSemantics(expression, true, true, kPageMathMLOptions);
    return wxString();
}

wxString ktHtmlPageWriter::IconOfForm(const wxString& form) {
    for (const FormIcon& entry : kFormIcons)
        if (form == entry.form) return entry.icon;
    return wxString();
}

// Keeps the first error and ignores later ones. It returns false so that a caller can stop with
// one return statement, while the picture steps drop the result and go on.
bool ktHtmlPageWriter::Fail(const wxString& error) {
    if (error_.empty()) error_ = error;
    return false;
}

bool ktHtmlPageWriter::Write() {
    // Clears what an earlier run left, so that one writer can be used again. Stale picture names
    // would push new files to numbered names, and a stale error would make this run fail. The text
    // in written_ is replaced only on success.
    error_.clear();
    markupNote_.clear();
    page_.clear();
    pictureNames_.clear();
    imagesFolder_ = GetImagesFolder(settings_);
    // The same folder in two spellings: for "my page.html" the disk has "my page_images", while
    // addresses in the page use "my%20page_images". File operations need the first and the markup
    // the second.
    imagesFolderUrl_ = UrlPathSegment(settings_.GetPath().GetName() + wxS("_images"));
    wxString error;
    if (!settings_.GetPath().HasName()) return Fail(wxGetTranslation(wxS("The web page has no file name.")));
    // The icons come first: without them the export writes nothing.
    std::vector<std::pair<wxString, std::string>> icons;
    for (const FormIcon& entry : kFormIcons) {
        std::string bytes;
        if (!export_files::ReadSupportFile(wxString(kIconFolder) + wxFILE_SEP_PATH + entry.icon, bytes, error))
            return Fail(error);
        icons.emplace_back(entry.icon, std::move(bytes));
    }
    // The page's own folder comes first, because the images folder lies inside it; a failure there
    // skips the second call.
    if (!export_files::MakeFolder(settings_.GetPath().GetPath(), error) ||
        !export_files::MakeFolder(imagesFolder_, error))
        return Fail(error);
    for (const auto& [icon, bytes] : icons)
        if (!export_files::WriteFileAtomically(imagesFolder_ + icon, bytes, error)) return Fail(error);

    WriteHead();
    WriteScreenshot();
    // The footer stands between the screenshot and the table of expressions, not at the end of the
    // page.
    page_ += wxString::Format(wxS("<div>%s</div>"), PagePart(settings_.GetFooter(), wxGetTranslation(wxS("footer"))));
    WriteExpressionTable();
    page_ += wxS("</body></html>\n");
    // Failures while making pictures were only recorded, so this is where they stop the export.
    // Icons and pictures already written stay in the images folder.
    if (!error_.empty()) return false;
    const wxScopedCharBuffer utf8 = page_.utf8_str();
    if (!export_files::WriteFileAtomically(settings_.GetPath().GetFullPath(), std::string(utf8.data(), utf8.length()),
                                           error))
        return Fail(error);
    written_ = page_;
    page_.clear();
    return true;
}

void ktHtmlPageWriter::WriteHead() {
    const wxString title = EscapeMarkup(settings_.GetTitle());
    page_ += wxS("<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><meta http-equiv=\"Content-Type\" "
                 "content=\"text/html; charset=UTF-8\"/><title>");
    page_ += title;
    // The literals begin by closing the title element and end by opening the body, so the title
    // must be appended just before them and the visible heading just after.
    for (const wxChar* literal : kHeadLiterals) page_ += literal;
    page_ += wxString::Format(wxS("<div class=\"Heading\">%s</div>"), title);
    page_ += wxString::Format(wxS("<div>%s</div>"), PagePart(settings_.GetHeader(), wxGetTranslation(wxS("header"))));
}

// The image element is added even after a failure, which has no effect on disk because Write then
// does not save the page.
void ktHtmlPageWriter::WriteScreenshot() {
    const wxString path = imagesFolder_ + wxS("screenshot.png");
    const wxImage picture = pictures_.screenshot ? pictures_.screenshot() : wxImage();
    wxString error;
    if (!picture.IsOk()) {
        Fail(wxString::Format(wxGetTranslation(wxS("The picture \"%s\" of the framed region could not be made.")), path));
    } else if (!export_files::WritePngAtomically(path, picture, error)) {
        Fail(error);
    }
    // The address is relative to the page, so the page and its images folder can be moved
    // together.
    page_ += wxS("<div style=\"width:810px;text-align:center;\"><img src=\"./") + imagesFolderUrl_ +
             wxS("/screenshot.png\" alt=\"\" /></div>\n");
}

void ktHtmlPageWriter::WriteExpressionTable() {
    if (document_ == nullptr) return;
    ktResultMap measures;
    ktResultMap expressions;
    document_->GetMeasurementsAndExpressions(measures, expressions);
    const ktExportSettings::EntryMap& outputs = settings_.GetOutputs();
    bool anyShown = false;
    for (const auto& [name, entry] : outputs) anyShown = anyShown || entry.shown;
    // With no output marked as shown, neither the heading nor the table is written.
    if (!anyShown) return;
    int formsOn = 0;
    for (const auto& [form, on] : settings_.GetOutputForms()) formsOn += on ? 1 : 0;
    page_ += wxString::Format(wxS("<div class=\"Heading\">%s</div>"), EscapeMarkup(wxGetTranslation(wxS("Expressions"))));
    page_ += wxS("<table width=\"800\" cellpadding=\"0\" cellspacing=\"0\">\n");
    page_ += wxString::Format(wxS("<tr><th>Name</th><th colspan=\"%d\">Input</th></tr>\n"), formsOn);
    int row = 0;
    // Measurements come before expressions, and one row counter runs through both, so the element
    // ids built from it differ from row to row.
    for (const ktResultMap* results : {&measures, &expressions}) {
        for (const auto& [name, result] : *results) {
            const auto entry = outputs.find(wxString(name));
            if (entry == outputs.end() || !entry->second.shown) continue;
            // Hidden results are skipped before the counter moves: with three results and the
            // second hidden, the rows are 0 and 1.
            WriteExpressionRow(wxString(name), WithCurrentVariableValues(*document_, result), row++);
        }
    }
    page_ += wxS("</table>\n");
}

// Reserves a name as well as computing it, so it must be called once for each result of a page.
// Characters other than ASCII letters, digits, hyphen and underscore become underscores: "A/B"
// gives A_B.png, and a later "A:B", which would give the same, gets A_B_2.png.
wxString ktHtmlPageWriter::PictureFileName(const wxString& name) {
    wxString base;
    for (const wxUniChar c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        base += plain ? c : wxUniChar('_');
    }
    if (base.empty()) base = wxS("result");
    // The screenshot's name and the names of other results stay theirs.
    wxString candidate = base;
    for (int n = 2; candidate.IsSameAs(wxS("screenshot"), false) ||
                    std::find_if(pictureNames_.begin(), pictureNames_.end(), [&candidate](const wxString& used) {
                        // Compared without regard to case, because on some file systems names that
                        // differ only in case are the same file and the second picture would
                        // overwrite the first.
                        return used.IsSameAs(candidate, false);
                    }) != pictureNames_.end();
         ++n)
        candidate = wxString::Format(wxS("%s_%d"), base, n);
    // Stored without the extension, as the comparison above expects.
    pictureNames_.push_back(candidate);
    return candidate + wxS(".png");
}

// Writes two table rows: one with the name, the forms and the picture link, and below it one with
// an empty box that the page's script fills on a click. The ids tie the two together and must
// agree with what the script looks up.
void ktHtmlPageWriter::WriteExpressionRow(const wxString& name, const ktResult& result, int row) {
    const wxString picture = PictureFileName(name);
    const wxImage typeset = pictures_.typeset ? pictures_.typeset(result) : wxImage();
    wxString error;
    if (!typeset.IsOk())
        Fail(wxString::Format(wxGetTranslation(wxS("The picture \"%s\" of the result %s could not be made.")),
                              imagesFolder_ + picture, name));
    else if (!export_files::WritePngAtomically(imagesFolder_ + picture, typeset, error))
        Fail(error);

    const wxString& folder = imagesFolderUrl_;
    // The first id names the box below, where the text appears; the second names the row of cells,
    // which the script searches for the cell selected before.
    const wxString h = wxString::Format(wxS("row%d"), row);
    const wxString g = wxString::Format(wxS("prerow%d"), row);
    ktExportEntry entry;
    // The label falls back to the result's own name, both when the settings have no entry for it
    // and when the entry's label is empty.
    wxString label = settings_.FindOutput(name, entry) ? entry.label : name;
    if (label.empty()) label = name;
    page_ += wxString::Format(wxS("\n<tr align=\"center\" id=\"%s\">\n"), g);
    page_ += wxString::Format(wxS("<td width=\"100\" class=\"name\">%s</td>\n"), EscapeMarkup(label));
    int cells = 0;
    for (const auto& [form, on] : settings_.GetOutputForms()) {
        if (!on) continue;
        const wxString icon = IconOfForm(form);
        // The script splits the digits off the end of this id, so the row number must come last:
        // "Maple3" is read as Maple and 3.
        const wxString b = wxString::Format(wxS("%s%d"), form, row);
        // Single quotes around the attribute and double quotes around the arguments are what
        // EscapeForExpandCall relies on; changing either means changing both.
        const auto call = [&](const wxString& text, const wxChar* type) {
            return wxString::Format(wxS("onclick='expand(\"%s\", \"%s\", \"%s\", \"%s\", \"%s\");'"), b, h,
                                    EscapeForExpandCall(text), g, type);
        };
        if (form != wxS("MathML")) {
            page_ += wxString::Format(wxS("<td width=\"45\" valign=\"top\" class=\"unSelected\" id=\"%s\">"), b);
            page_ += wxString::Format(wxS("<a title=\"%s Input\" href=\"javascript:void 0;\" %s>"), form,
                                      call(FormatExpression(form, result), wxS("0")));
            page_ += wxString::Format(wxS("<img border=\"0\" alt=\"%s Input\" src=\"./%s/%s\" /> </a>"), form, folder,
                                      icon);
        } else {
            page_ += wxString::Format(wxS("<td width=\"180\" valign=\"top\" class=\"unSelected\" id=\"%s\">"), b);
            page_ += wxString::Format(wxS("<img alt=\"%s Input\" src=\"./%s/%s\" /><br/> "), form, folder, icon);
            // The three links share one cell id, and the last argument tells them apart. The
            // script remembers id and type together, such as "MathML0" with "1": a second click on
            // the same link hides the text, while another link replaces it.
            page_ += wxString::Format(wxS("<span class=\"mathLink\"><a href=\"javascript:void 0;\" %s>Content</a> | \n"),
                                      call(FormatExpression(wxS("MathML Content"), result), wxS("0")));
            page_ += wxString::Format(wxS("<a href=\"javascript:void 0;\" %s>Presentation</a> | \n"),
                                      call(FormatExpression(wxS("MathML Presentation"), result), wxS("1")));
            page_ += wxString::Format(wxS("<a href=\"javascript:void 0;\" %s>Both</a></span>\n"),
                                      call(FormatExpression(wxS("MathML Both"), result), wxS("2")));
        }
        page_ += wxS("</td>\n\n");
        ++cells;
    }
    // The script puts blanks around plus signs and asterisks and after commas, which would spoil
    // an address. None of these can occur here, since the folder is percent-encoded and the
    // picture name has been reduced to plain characters.
    const wxString picturePath = wxS("./") + imagesFolderUrl_ + wxS("/") + picture;
    page_ += wxString::Format(
        wxS("<td width=\"45\" valign=\"top\" class=\"unSelected\" id=\"image%d\"><a title=\"Image\" "
            "href=\"javascript:void 0;\" onclick='expand(\"image%d\", \"row%d\", \"%s\", \"prerow%d\", \"0\");'>"
            "<img border=\"0\" alt=\"Image\" src=\"./%s/image.png\" /> </a></td>"),
        row, row, row, EscapeForExpandCall(picturePath), row, folder);
    page_ += wxS("</tr>\n");
    // The box spans the form cells plus the name and picture cells: with three forms on, 3 + 2 =
    // 5. The hidden field holds which link is open, and the script finds it by adding "_hidden" to
    // the id of the box.
    page_ += wxString::Format(wxS("<tr><td width=\"800\" colspan=\"%d\"><input type=\"hidden\" id=\"%s_hidden\"/>"
                                  "<div class=\"NoExpression\" id=\"%s\"></div></td></tr>\n\n"),
                              cells + 2, h, h);
}

}  // namespace qb
