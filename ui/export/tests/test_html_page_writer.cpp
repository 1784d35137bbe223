// The web page of a figure, written from a real document with variables and results: the
// page is well-formed XHTML, holds one row per shown result (measurements first) with a
// cell per form switched on, carries each form's text as the engine writes it (the MathML
// as the engine's own printer writes it) and keeps its pictures and icons beside it. A
// missing icon or an unwritable folder is an error naming the file, and nothing is left
// half written.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <wx/filename.h>

#include "engine/expr/layout_options.h"
#include "engine/expr/printers/mathml_content.h"
#include "ui/export/export_support_files.h"
#include "ui/export/html_markup_sanitizer.h"
#include "ui/export/html_page_writer.h"
#include "ui/export/tests/export_test_support.h"
#include "ui/export/tests/markup_tree.h"
#include "ui/plots/dialogs/tests/output_document_support.h"

namespace qb {
namespace test_html_page_writer {

using markup_test::Element;
using markup_test::ParseMarkup;
namespace fs = std::filesystem;

using export_test::ReadFile;

// The string is copied while the temporary buffer of utf8_str still lives.
std::string Utf8(const wxString& text) { return std::string(text.utf8_str()); }

// Content MathML without the values its variables carry.
std::string WithoutVariableValues(const std::string& mathML) {
    // The blank before the attribute is part of the match, so <ci variable-value = "2">t</ci>
    // becomes <ci>t</ci>. The expression is static to be compiled once.
    static const std::regex value(R"re( variable-value = "[^"]*")re");
    return std::regex_replace(mathML, value, "");
}

// The string arguments of the page's expand("...", ...) call, as the script reads them.
std::vector<std::string> ExpandArguments(const std::string& onclick) {
    // Undoes the script half of EscapeForExpandCall; the entities were already undone by the XML
    // parser that read the attribute. Inside the quotes, backslash and n give a line break, and a
    // backslash before any other character but r gives that character, so say \"x\" is read as say
    // "x". Commas and blanks between the arguments are skipped.
    std::vector<std::string> arguments;
    for (size_t i = onclick.find('('); i < onclick.size(); ++i) {
        if (onclick[i] != '"') continue;
        std::string argument;
        for (++i; i < onclick.size() && onclick[i] != '"'; ++i) {
            // A backslash at the very end has nothing to escape and is kept, so the step to the
            // next character cannot leave the string.
            if (onclick[i] != '\\' || i + 1 == onclick.size()) {
                argument += onclick[i];
                continue;
            }
            const char escaped = onclick[++i];
            argument += escaped == 'n' ? '\n' : escaped == 'r' ? '\r' : escaped;
        }
        arguments.push_back(argument);
    }
    return arguments;
}

class HtmlPageWriterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep tests that run side by side apart. Removing the
        // folder first clears what an earlier run with the same id may have left.
        folder = fs::temp_directory_path() / ("qb-page-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        export_files::SetSupportFolder(wxString::FromUTF8(QB_EXPORT_FILES_DIR));
        outputs.Build();
        // Only the outer folder exists at this point: "site" is left for the writer to create.
        settings.SetPath(wxFileName(wxString(folder.wstring()) + wxS("/site"), wxS("circle.html")));
        settings.SetTitle(wxS("Circle & <friends>"));
        // In the C++ literal this is a backslash followed by n, two characters, which the page
        // turns into a line break; it is not a newline.
        settings.SetHeader(wxS("a\\nb"));
        settings.SetFooter(wxS("Made with <b>care</b>"));
        // The last member says whether the output is shown, so f is stored but must get no row.
        // The label of g holds a "<" to show that labels are escaped.
        settings.StoreOutput({wxS("d"), wxS("radius"), 0, true});
        settings.StoreOutput({wxS("e"), wxS("e"), 0, true});
        settings.StoreOutput({wxS("f"), wxS("f"), 0, false});
        settings.StoreOutput({wxS("g"), wxS("g <3"), 0, true});
    }
    void TearDown() override {
        export_files::SetSupportFolder(wxString());
        fs::remove_all(folder);
    }

    // The typeset function captures the fixture, so a writer must not outlive the test. Both
    // pictures are plain images: the tests look at where they are written and how often they are
    // asked for, not at what they show.
    ktHtmlPagePictures Pictures() {
        ktHtmlPagePictures pictures;
        pictures.screenshot = [] {
            wxImage image(40, 30);
            image.SetRGB(wxRect(0, 0, 40, 30), 200, 30, 30);
            return image;
        };
        pictures.typeset = [this](const ktResult&) {
            ++typesetCount;
            return wxImage(12, 10);
        };
        return pictures;
    }
    fs::path PagePath() const { return folder / "site" / "circle.html"; }
    // Follows from the page path: site/circle.html keeps its pictures in site/circle_images.
    fs::path ImagesFolder() const { return folder / "site" / "circle_images"; }

    // Looks among the measurements first and turns to the expressions only when the name is not
    // found there.
    ktResult Result(const wxString& name) {
        ktResult result;
        if (!outputs.document.FindMeasurementByName(name.ToStdWstring(), result))
            outputs.document.FindExpressionByName(name.ToStdWstring(), result);
        return result;
    }

    results_test_support::ResultsEnvironment environment;
    output_document_test::OutputDocument outputs;
    ktHtmlSettings settings;
    fs::path folder;
    int typesetCount = 0;
};

TEST_F(HtmlPageWriterTest, ThePageIsWellFormedWithOneRowPerShownResultAndTheEnginesTexts) {
    ktHtmlPageWriter writer(&outputs.document, settings, Pictures());
    ASSERT_TRUE(writer.Write()) << writer.GetError();
    std::string error;
    // Parsing is itself a check: expat stops at the first thing that is not well-formed, and its
    // message is printed.
    const std::unique_ptr<Element> page = ParseMarkup(ReadFile(PagePath()), error);
    ASSERT_NE(page, nullptr) << error;
    EXPECT_EQ(page->name, "html");
    ASSERT_EQ(page->All("title").size(), 1u);
    // The parser has undone the entities, so the plain title shows it was escaped exactly once;
    // escaped twice it would read "Circle &amp; &lt;friends&gt;".
    EXPECT_EQ(page->All("title")[0]->text, "Circle & <friends>");
    // The header's line break and the footer's markup.
    EXPECT_EQ(page->All("br").size() >= 1, true);
    ASSERT_EQ(page->All("b").size(), 1u);
    EXPECT_EQ(page->All("b")[0]->text, "care");

    std::vector<const Element*> rows;
    // The table has other rows as well, such as those for the details, so the result rows are
    // picked by the start of their id.
    for (const Element* row : page->All("tr"))
        if (row->Attribute("id").rfind("prerow", 0) == 0) rows.push_back(row);
    // d (a measurement) first, then the expressions e and g; f is not shown.
    ASSERT_EQ(rows.size(), 3u);
    // Pairs of result name and label: ids and files are found by the name, while the first cell
    // shows the label.
    const std::vector<std::pair<std::string, std::string>> expected = {{"d", "radius"}, {"e", "e"}, {"g", "g <3"}};
    // These must lay out the MathML just as the writer does, since the texts are compared
    // character by character below.
    const LayoutOptions options{true, false, 7, true};
    for (size_t r = 0; r < rows.size(); ++r) {
        SCOPED_TRACE(expected[r].first);
        EXPECT_EQ(rows[r]->Attribute("id"), "prerow" + std::to_string(r));
        // The cells come in document order: 0 the name, 1 Derive, 2 Maple, 3 MathML, 9 the
        // picture. The fixed indexes below hold only while all forms are switched on.
        const std::vector<const Element*> cells = rows[r]->All("td");
        // The name, the eight forms, the picture.
        ASSERT_EQ(cells.size(), 10u);
        EXPECT_EQ(cells[0]->text, expected[r].second);
        const ktResult result = Result(wxString::FromUTF8(expected[r].first));
        const SymExpression value = result.GetValue().GetExpression();
        ASSERT_FALSE(value.IsEmpty());

        // The Maple cell (second in form order, after Derive) carries the Maple text.
        EXPECT_EQ(cells[2]->Attribute("id"), "Maple" + std::to_string(r));
        // With at(0) a cell without a link throws, which GoogleTest reports as a failure, where
        // plain indexing would read past the end.
        const std::vector<std::string> maple = ExpandArguments(cells[2]->All("a").at(0)->Attribute("onclick"));
        ASSERT_EQ(maple.size(), 5u);
        EXPECT_EQ(maple[2], Utf8(value.Object()->ToMaple()));

        // The MathML cell: content, presentation and both, as the engine writes them.
        const Element* mathml = cells[3];
        EXPECT_EQ(mathml->Attribute("width"), "180");
        const std::vector<const Element*> links = mathml->All("a");
        ASSERT_EQ(links.size(), 3u);
        // Each pair is presentation, then content, in the order WriteMathMLSemantics takes them.
        // The first link is thus content alone, the second presentation alone and the third both.
        const bool forms[3][2] = {{false, true}, {true, false}, {true, true}};
        for (size_t k = 0; k < 3; ++k) {
            const std::vector<std::string> arguments = ExpandArguments(links[k]->Attribute("onclick"));
            ASSERT_EQ(arguments.size(), 5u);
            EXPECT_EQ(arguments[4], std::to_string(k));
            // The engine's text comes from the stored value, whose variables may carry older
            // values than the page does. They are cut from both sides before comparing, and the
            // value of t is checked on its own below.
            const std::string engine = Utf8(WriteMathMLSemantics(value, forms[k][0], forms[k][1], options));
            // The values are those the document's variables have now: e was worked out
            // from its text with t's node at 0, and t is 2.
            EXPECT_EQ(WithoutVariableValues(arguments[2]), WithoutVariableValues(engine));
            // Only content markup has ci elements, so the presentation link, k = 1, is left out.
            // Of the three results only e is checked for t.
            if (expected[r].first == "e" && forms[k][1]) {
                EXPECT_NE(arguments[2].find("<ci variable-value = \"2\">t</ci>"), std::string::npos) << arguments[2];
            }
            std::string mathError;
            // Once its escapes are undone, the argument must parse as a document of its own.
            // Comparing the element names in order shows that both texts hold the same tree.
            const std::unique_ptr<Element> ours = ParseMarkup(arguments[2], mathError);
            const std::unique_ptr<Element> theirs = ParseMarkup(engine, mathError);
            ASSERT_NE(ours, nullptr) << mathError << "\n" << arguments[2];
            ASSERT_NE(theirs, nullptr) << mathError;
            EXPECT_EQ(ours->name, "math");
            std::vector<std::string> ourNames, theirNames;
            ours->Names(ourNames);
            theirs->Names(theirNames);
            EXPECT_EQ(ourNames, theirNames);
        }
        // The picture cell points at the result's picture.
        const std::vector<std::string> image = ExpandArguments(cells[9]->All("a").at(0)->Attribute("onclick"));
        // The picture link passes a path in the place where the other links pass their text. It is
        // relative to the page, so for d it reads ./circle_images/d.png.
        ASSERT_EQ(image.size(), 5u);
        EXPECT_EQ(image[2], "./circle_images/" + expected[r].first + ".png");
        EXPECT_TRUE(fs::exists(ImagesFolder() / (expected[r].first + ".png")));
    }
    // One call for each shown result; f is switched off and must not be typeset.
    EXPECT_EQ(typesetCount, 3);
    EXPECT_TRUE(fs::exists(ImagesFolder() / "screenshot.png"));
    // With everything switched on this is one icon for each of the eight forms and one for the
    // picture.
    for (const char* icon : {"mathML.png", "maple.png", "mathematica.png", "derive.png", "mupad.png", "nspire.png",
                             "maxima.png", "text.png", "image.png"})
        EXPECT_TRUE(fs::exists(ImagesFolder() / icon)) << icon;
}

TEST_F(HtmlPageWriterTest, FormsSwitchedOffAndOutputsNotShownLeaveTheirCellsAndTableOut) {
    // Two of the eight forms go, which leaves six for the second heading to span. A detail row
    // also runs under the name and the picture, so it spans eight.
    settings.SetOutputForm(wxS("MathML"), false);
    settings.SetOutputForm(wxS("Derive"), false);
    {
        ktHtmlPageWriter writer(&outputs.document, settings, Pictures());
        ASSERT_TRUE(writer.Write()) << writer.GetError();
        std::string error;
        const std::unique_ptr<Element> page = ParseMarkup(ReadFile(PagePath()), error);
        ASSERT_NE(page, nullptr) << error;
        const std::vector<const Element*> headings = page->All("th");
        ASSERT_EQ(headings.size(), 2u);
        EXPECT_EQ(headings[1]->Attribute("colspan"), "6");
        // In the full page the width 180 marks the MathML cell, so no cell may have it now.
        for (const Element* cell : page->All("td")) EXPECT_NE(cell->Attribute("width"), "180");
        EXPECT_NE(ReadFile(PagePath()).find("colspan=\"8\""), std::string::npos);  // detail rows: 6 + 2
    }
    // Clear drops the outputs stored in SetUp, so the only one left is a hidden one.
    ktHtmlSettings hidden = settings;
    hidden.Clear();
    hidden.StoreOutput({wxS("d"), wxS("radius"), 0, false});
    ktHtmlPageWriter writer(&outputs.document, hidden, Pictures());
    ASSERT_TRUE(writer.Write()) << writer.GetError();
    // The second page goes to the same path as the first, which had a table, so the missing table
    // also shows that the old page was replaced.
    const std::string text = ReadFile(PagePath());
    std::string error;
    EXPECT_NE(ParseMarkup(text, error), nullptr) << error;
    EXPECT_EQ(text.find("Expressions"), std::string::npos);
    EXPECT_EQ(text.find("<table"), std::string::npos);
    // The screenshot does not depend on any result being shown.
    EXPECT_NE(text.find("screenshot.png"), std::string::npos);
}

TEST_F(HtmlPageWriterTest, AMissingIconOrAnUnwritableFolderIsAnErrorNamingItAndWritesNoPage) {
    // A copy of the support files without one icon.
    const fs::path support = folder / "support";
    // The copy lies inside the test's folder, so TearDown removes it and the shipped files are not
    // touched.
    fs::copy(QB_EXPORT_FILES_DIR, support, fs::copy_options::recursive);
    fs::remove(support / "html" / "maple.png");
    export_files::SetSupportFolder(wxString(support.wstring()));
    {
        ktHtmlPageWriter writer(&outputs.document, settings, Pictures());
        EXPECT_FALSE(writer.Write());
        EXPECT_NE(writer.GetError().find(wxString((support / "html" / "maple.png").wstring())), wxString::npos)
            << writer.GetError();
        EXPECT_FALSE(fs::exists(PagePath()));
        // Not even the pictures folder may exist: the missing icon has to be found before anything
        // is created.
        EXPECT_FALSE(fs::exists(ImagesFolder()));
    }
    export_files::SetSupportFolder(wxString::FromUTF8(QB_EXPORT_FILES_DIR));
    // A page inside a "folder" that is a file.
    std::ofstream(folder / "plain").put('x');
    // "plain" is a file, so no folder can be made below it, even for a user whom access rights do
    // not stop. The settings are copied to leave the fixture's own path as it is.
    ktHtmlSettings blocked = settings;
    blocked.SetPath(wxFileName(wxString((folder / "plain" / "site").wstring()), wxS("page.html")));
    ktHtmlPageWriter writer(&outputs.document, blocked, Pictures());
    EXPECT_FALSE(writer.Write());
    // The message names the folder that could not be made, not the page inside it.
    EXPECT_NE(writer.GetError().find(wxString((folder / "plain" / "site").wstring())), wxString::npos)
        << writer.GetError();
    EXPECT_FALSE(fs::exists(folder / "plain" / "site" / "page.html"));
}

TEST(HtmlPageText, EscapesForTheScriptAndKeepsWellFormedMarkup) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    // The call stands in an attribute in single quotes, so ' needs an entity while the double
    // quote needs a backslash for the script. The order counts: & is replaced before < and >, or
    // the & of &lt; would be escaped again, and backslashes go before the quotes, or the added
    // ones would be doubled.
    const Case escapes[] = {
        {"a<b>c", "a&lt;b&gt;c"},
        {"it's", "it&#039;s"},
        {"say \"x\"", "say \\\"x\\\""},
        {"back\\slash", "back\\\\slash"},
        {"two\nlines", "two\\nlines"},
        {"&pi;", "&amp;pi;"},
    };
    for (const Case& c : escapes)
        EXPECT_EQ(ktHtmlPageWriter::EscapeForExpandCall(wxString::FromUTF8(c.text)), wxString::FromUTF8(c.escaped))
            << c.text;
    // The second text has a closing tag, so its backslash-n is dropped instead of becoming a
    // break. The third and fourth do not parse and are escaped, yet the third still gets its
    // <br/>, so that the line break survives as markup.
    const Case pageTexts[] = {
        {"a\\nb", "a<br/>b"},
        {"<i>a</i>\\nb", "<i>a</i>b"},
        {"x < y\\nz", "x &lt; y<br/>z"},
        {"<b>open", "&lt;b&gt;open"},
        {"", ""},
    };
    for (const Case& c : pageTexts)
        EXPECT_EQ(ktHtmlPageWriter::PageTextToHtml(wxString::FromUTF8(c.text)), wxString::FromUTF8(c.escaped))
            << c.text;
}

// Markup from a document keeps what a page header needs and loses what runs or loads.
TEST(HtmlPageText, TheHeaderMarkupKeepsTheAllowListAndDropsWhatRunsOrLoads) {
    struct Case {
        const char* markup;
        const char* kept;
        std::vector<const char*> notes;  // each must be named in what was dropped
    };
    // Elements that run or load go with all they contain, so nothing of
    // <iframe><b>inner</b></iframe> stays, while an unknown one such as blink loses only its tags.
    // Addresses are judged after their entities are decoded: &#106;ava&#x09;script is javascript
    // with a tab in it. An attribute that fails is dropped and its element kept. &nbsp; comes out
    // as the UTF-8 bytes of the character, and CDATA as escaped text.
    const Case cases[] = {
        {"<h2>T</h2><p>a &amp; <em>b</em></p><ul><li>c</li></ul>", "<h2>T</h2><p>a &amp; <em>b</em></p><ul><li>c</li></ul>",
         {}},
        {"<table border=\"1\"><tr><td colspan=\"2\">x</td></tr></table>",
         "<table border=\"1\"><tr><td colspan=\"2\">x</td></tr></table>", {}},
        {"<script>alert(1)</script>x", "x", {"<script>"}},
        {"<SCRIPT type=\"text/javascript\">alert(1)</SCRIPT>x", "x", {"<SCRIPT>"}},
        {"<img src=\"x\" onerror=\"alert(1)\"/>", "<img src=\"x\"/>", {"onerror"}},
        {"<a href=\"javascript:alert(1)\">go</a>", "<a>go</a>", {"javascript:alert(1)"}},
        {"<a href=\"&#106;ava&#x09;script:alert(1)\">go</a>", "<a>go</a>", {"the link"}},
        {"<a href=\"https://e.org/?a=1&amp;b=2\" target=\"_top\">go</a>", "<a href=\"https://e.org/?a=1&amp;b=2\">go</a>",
         {"target"}},
        {"<img SRC=\"data:image/png;base64,AA\" alt=\"p\"/>", "<img alt=\"p\"/>", {"data:image/png"}},
        {"<img src=\"pics/fig.png\"/>", "<img src=\"pics/fig.png\"/>", {}},
        {"<p style=\"color: red\">r</p>", "<p style=\"color: red\">r</p>", {}},
        {"<p style=\"background: URL(http://e/x.png)\">r</p>", "<p>r</p>", {"the style"}},
        {"<iframe src=\"http://e\"><b>inner</b></iframe>after", "after", {"<iframe>"}},
        {"<object data=\"x.swf\"><embed src=\"x.swf\"/></object><form><input/></form>", "", {"<object>", "<form>"}},
        {"<blink>old</blink>", "old", {"<blink>"}},
        {"<span id=\"row0\" onmouseover=\"alert(1)\">s</span>", "<span>s</span>", {"the attribute id", "onmouseover"}},
        {"a&nbsp;b<br/>c<!-- note --><![CDATA[<i>]]>", "a\xc2\xa0" "b<br/>c&lt;i&gt;", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        const ktSanitizedMarkup result = ktHtmlMarkupSanitizer::Sanitize(wxString::FromUTF8(c.markup));
        // Fatal, so the first case that does not parse ends the whole test, not just its own turn.
        ASSERT_TRUE(result.parsed);
        EXPECT_EQ(Utf8(result.markup), c.kept);
        wxString dropped;
        for (const wxString& item : result.dropped) dropped += item + wxS("; ");
        for (const char* note : c.notes) EXPECT_NE(dropped.Find(wxString::FromUTF8(note)), wxNOT_FOUND) << dropped;
        // An empty list of notes means that nothing may be reported. The last case shows that a
        // comment vanishes without being reported.
        if (c.notes.empty()) {
            EXPECT_TRUE(result.dropped.empty()) << dropped;
        }
    }
    // The input is read as XML, so "<br>" fails for want of its end although HTML allows it. An
    // entity that is not known fails too, unlike &nbsp; above.
    for (const char* broken : {"x < y", "<b>open", "<b>a</i>", "<br>", "&unknown;"})
        EXPECT_FALSE(ktHtmlMarkupSanitizer::Sanitize(wxString::FromUTF8(broken)).parsed) << broken;

    struct Target {
        const char* target;
        bool safe;
    };
    // A colon after a slash does not end a scheme, so "a/b:c" is a relative path. Blanks, tabs and
    // upper case must not hide a scheme, since browsers ignore them there. Of the targets with a
    // scheme only http and https pass.
    const Target targets[] = {
        {"http://a.org/x", true}, {"HTTPS://a.org", true},  {"pics/a.png", true},     {"#top", true},
        {"?q=1", true},           {"//host/x.png", true},   {"a/b:c", true},          {"javascript:x", false},
        {" JaVaScRiPt:x", false}, {"java\tscript:x", false}, {"data:text/html,x", false}, {"vbscript:x", false},
        {"file:///etc/passwd", false},
    };
    for (const Target& t : targets)
        EXPECT_EQ(ktHtmlMarkupSanitizer::IsSafeTarget(wxString::FromUTF8(t.target)), t.safe) << t.target;
}

// A document someone sent, with script in its header, footer, title, labels and result
// names: the page holds none of it, and the writer says what it left out.
TEST_F(HtmlPageWriterTest, APageFromAHostileDocumentCarriesNoForeignScriptAndSaysWhatWasDropped) {
    // Here the result's own name holds markup, not just its label, so it reaches the picture's
    // file name as well as the cell.
    const wxString hostileName = wxS("h<img src=x onerror=alert(9)>");
    const ktValuePtr value{std::wstring(L"t+1")};
    ktItemLock<ktExpression> expression(outputs.document.AddExpression(
        s_point(HBReal(0.0), HBReal(0.0)), MUIRef(new MUIString(L"t+1")), 0, &value, nullptr, 0));
    ASSERT_TRUE(expression);
    ASSERT_TRUE(expression->GetResultGenerator().SetOutputName(HBName(hostileName.ToStdWstring())));
    outputs.Evaluate();
    settings.SetTitle(wxS("<script>alert(1)</script>"));
    // The markup is well-formed, with each img and iframe closed, because otherwise the whole
    // header would be shown as text and the allow-list would not be tried. The numbers in the
    // alert calls differ to tell the sources apart.
    settings.SetHeader(wxS("<h2 onclick=\"alert(2)\">Welcome</h2><script>alert(3)</script>"
                           "<img src=\"x\" onerror=\"alert(4)\"/><a href=\"javascript:alert(5)\">x</a>"
                           "<a href=\"https://example.org/\">ok</a><iframe src=\"http://evil.example/\"/>"));
    settings.SetFooter(wxS("<b>Bold</b><object data=\"x.swf\"></object><span onmouseover=\"alert(6)\">hover</span>"));
    // Storing d and e again replaces their entries from SetUp, so the page has four rows and not
    // six. The third output has an empty label, and its cell then shows the name.
    settings.StoreOutput({wxS("d"), wxS("<img src=x onerror=alert(7)>"), 0, true});
    settings.StoreOutput({wxS("e"), wxS("<a href=\"javascript:alert(8)\">e</a>"), 0, true});
    settings.StoreOutput({hostileName, wxString(), 0, true});

    ktHtmlPageWriter writer(&outputs.document, settings, Pictures());
    ASSERT_TRUE(writer.Write()) << writer.GetError();
    const std::string text = ReadFile(PagePath());
    std::string error;
    const std::unique_ptr<Element> page = ParseMarkup(text, error);
    ASSERT_NE(page, nullptr) << error;
    // The document's text may still stand inside the string arguments of the page's own expand
    // calls; everything else that could run or load is listed.
    const std::vector<std::string> foreign = markup_test::ForeignContent(*page);
    EXPECT_TRUE(foreign.empty()) << ::testing::PrintToString(foreign);
    // The page's own script is the only one, even to a reader that is not a parser.
    EXPECT_EQ(text.find("<script", text.find("<script") + 1), std::string::npos);

    // What a header needs stays; the labels and the name are shown as the text they are.
    ASSERT_EQ(page->All("h2").size(), 1u);
    EXPECT_EQ(page->All("h2")[0]->text, "Welcome");
    EXPECT_EQ(page->All("b").at(0)->text, "Bold");
    // The rows of the table have links of their own, so the header's link is looked for by its
    // address.
    bool keptLink = false;
    for (const Element* link : page->All("a")) keptLink = keptLink || link->Attribute("href") == "https://example.org/";
    EXPECT_TRUE(keptLink);
    std::vector<std::string> names;
    for (const Element* cell : page->All("td"))
        if (cell->Attribute("class") == "name") names.push_back(cell->text);
    // The measurement d comes first, then the expressions. The texts are equal to the raw labels
    // because the parser has undone the escaping.
    EXPECT_EQ(names, (std::vector<std::string>{"<img src=x onerror=alert(7)>", "<a href=\"javascript:alert(8)\">e</a>",
                                               "g <3", Utf8(hostileName)}));

    const wxString note = writer.GetMarkupNote();
    // The note must name both parts of the page and the things dropped from each, so that the user
    // can find them in the document.
    for (const char* named : {"header", "footer", "<script>", "onclick", "onerror", "javascript:alert(5)", "<iframe>",
                              "<object>", "onmouseover"})
        EXPECT_NE(note.Find(wxString::FromUTF8(named)), wxNOT_FOUND) << named << " in " << note;

    // Markup that does not parse is shown as text, and the user hears so.
    settings.SetHeader(wxS("<b>open <script>alert(1)</script>"));
    // The plain footer is there to show that the note speaks only of the part that had trouble.
    settings.SetFooter(wxS("plain"));
    // A writer keeps its own copy of the settings, so the changed header and footer need a new
    // one.
    ktHtmlPageWriter broken(&outputs.document, settings, Pictures());
    ASSERT_TRUE(broken.Write()) << broken.GetError();
    const std::unique_ptr<Element> brokenPage = ParseMarkup(ReadFile(PagePath()), error);
    ASSERT_NE(brokenPage, nullptr) << error;
    EXPECT_TRUE(markup_test::ForeignContent(*brokenPage).empty());
    // The file's text is searched here, since the parsed tree would show the characters without
    // their entities.
    EXPECT_NE(ReadFile(PagePath()).find("&lt;b&gt;open &lt;script&gt;"), std::string::npos);
    EXPECT_NE(broken.GetMarkupNote().Find(wxS("header is not well-formed markup")), wxNOT_FOUND)
        << broken.GetMarkupNote();
    EXPECT_EQ(broken.GetMarkupNote().Find(wxS("footer")), wxNOT_FOUND) << broken.GetMarkupNote();
}

// A quote in the page's name must not end the attribute the page script builds around a
// picture's path: the folder goes into the page as an encoded address.
TEST_F(HtmlPageWriterTest, ThePicturesFolderIsAnEncodedAddressWhateverThePageIsCalled) {
    // The quote, the blanks, the brackets and the é each need encoding in an address: the quote
    // becomes %22, a blank %20 and é its two UTF-8 bytes, %C3%A9.
    settings.SetPath(wxFileName(wxString(folder.wstring()) + wxS("/site"), wxS("a\" onerror=\"alert(1) é.html")));
    ktHtmlPageWriter writer(&outputs.document, settings, Pictures());
    ASSERT_TRUE(writer.Write()) << writer.GetError();
    const std::string text = Utf8(writer.GetPage());
    std::string error;
    const std::unique_ptr<Element> page = ParseMarkup(text, error);
    ASSERT_NE(page, nullptr) << error;
    EXPECT_TRUE(markup_test::ForeignContent(*page).empty());
    // The blank after the bracket matters: the page's name holds this text as it stands, so
    // finding it would mean the name went in without encoding.
    EXPECT_EQ(text.find("alert(1) "), std::string::npos);
    EXPECT_NE(text.find("./a%22%20onerror%3D%22alert%281%29%20%C3%A9_images/screenshot.png"), std::string::npos);
    // Only the address is encoded; on disk the folder keeps the page's name as it is.
    EXPECT_TRUE(fs::exists(folder / "site" / u8"a\" onerror=\"alert(1) é_images" / "screenshot.png"));
}

}  // namespace test_html_page_writer
}  // namespace qb
