// The web page of File > Export as HTML in a real browser. The started program exports a
// figure with three results (a measured length, an exact length, an expression); headless
// Chromium then opens a copy of the page with two small scripts added (one first in the
// head that records every error, one last in the body that works the page) and reports
// back through the DOM: the page loads without an error, every system button of every
// result opens its text under the row and closes it again, the MathML a user copies from
// the page renders as MathML with boxes of non-zero size, and the screenshot, the icons
// and the typeset pictures load. A picture of the page with three rows open is kept in
// page-in-browser/ for review.

#include <gtest/gtest.h>

#include <filesystem>
#include <list>
#include <map>
#include <sstream>

#include <wx/html/htmlpars.h>
#include <wx/image.h>

#include "app/gui/browser/tests/headless_chromium.h"
#include "app/gui/tests/program_environment.h"
#include "app/gui/tests/window_road.h"
#include "doc/items/symbolic_result.h"
#include "doc/items/boxes/expression.h"
#include "doc/model/doc.h"
#include "doc/model/results/result_options.h"
#include "doc/model/results/tests/results_test_support.h"
#include "engine/notation/layout/mui_string.h"
#include "ui/export/export_dialogs.h"
#include "ui/export/html_page_writer.h"

namespace qb {
namespace test_page_in_browser {

namespace fs = std::filesystem;
using browser_test::HeadlessChromium;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new gui_test::ProgramEnvironment("chromium_tests", QB_TEST_RES_ZIP));
using browser_test::ReadText;

// First in the head: every script error, picture that does not load and console error.
const char* const kErrorRecorder = R"js(<script>
window.qbProblems = [];
window.addEventListener('error', function (event) {
  var target = event.target;
  if (target && target !== window && (target.src || target.href))
    qbProblems.push('could not load ' + (target.src || target.href));
  else
    qbProblems.push('script error: ' + event.message + ' at line ' + event.lineno);
}, true);
window.addEventListener('unhandledrejection', function (event) {
  qbProblems.push('unhandled rejection: ' + event.reason);
});
(function () {
  var original = console.error;
  console.error = function () {
    qbProblems.push('console error: ' + Array.prototype.join.call(arguments, ' '));
    original.apply(console, arguments);
  };
})();
</script>)js";

// Last in the body: works every button of every row as a user clicks it, writes what it
// saw as lines "kind<TAB>field…" (fields URI-encoded) into <pre id="qb-report">, and then
// leaves three rows open, each on another form, for the picture of the page.
const char* const kPageWorker = R"js(<script>
(function () {
  var lines = [];
  function report() {
    lines.push(Array.prototype.map.call(arguments, function (value, i) {
      return i === 0 ? value : encodeURIComponent(String(value));
    }).join('\t'));
  }
  function fail(what) { report('fail', what); }
  function loaded(img) {
    return new Promise(function (resolve) {
      if (img.complete) { resolve(); return; }
      img.addEventListener('load', resolve);
      img.addEventListener('error', resolve);
    });
  }
  function hasBox(element) {
    var r = element.getBoundingClientRect();
    return r.width > 0 && r.height > 0;
  }
  function openRows() {
    return Array.prototype.filter.call(document.querySelectorAll('div[id^="row"]'), function (d) {
      return d.innerHTML !== '';
    }).map(function (d) { return d.id; });
  }
  // The MathML as a user copies it from the page, rendered by the browser.
  function renderMathML(row, key, text) {
    var holder = document.createElement('div');
    holder.innerHTML = text;
    document.body.appendChild(holder);
    var math = holder.querySelector('math');
    if (!math || !(math instanceof MathMLElement)) {
      fail(key + ': the text is no MathML the browser knows');
    } else {
      // The annotations of <semantics> (the content form) are for programs, not drawn.
      var tokens = Array.prototype.filter.call(math.querySelectorAll('mi, mn, mo, mtext, ms'), function (t) {
        return !t.closest('annotation-xml, annotation');
      });
      var empty = 0;
      tokens.forEach(function (t) {
        if (t.textContent.trim() !== '' && !hasBox(t)) ++empty;
      });
      var r = math.getBoundingClientRect();
      report('mathml', key, tokens.length, empty, r.width, r.height);
    }
    holder.remove();
  }
  async function checkButton(row, cell, link, key) {
    var shown = document.getElementById('row' + row);
    link.click();
    if (shown.className !== 'code') fail(key + ': the row did not open');
    if (cell.className !== 'selectedExpression') fail(key + ': the button is not marked');
    var open = openRows();
    if (open.length !== 1 || open[0] !== 'row' + row) fail(key + ': open rows ' + open.join(','));
    if (cell.id.indexOf('image') === 0) {
      var img = shown.querySelector('img');
      if (!img) { fail(key + ': no picture'); }
      else {
        await loaded(img);
        report('image', row, img.naturalWidth, img.naturalHeight);
      }
    } else {
      report('text', key, shown.textContent);
      if (/Presentation|Both/.test(key)) renderMathML(row, key, shown.textContent);
    }
    link.click();
    if (shown.innerHTML !== '' || shown.className !== 'NoExpression') fail(key + ': the row did not close');
    if (cell.className !== 'unSelected') fail(key + ': the button stayed marked');
  }
  window.addEventListener('load', async function () {
    try {
      var rows = document.querySelectorAll('tr[id^="prerow"]');
      report('rows', rows.length);
      for (var r = 0; r < rows.length; ++r) {
        var buttons = [];
        Array.prototype.forEach.call(rows[r].querySelectorAll('td[id]'), function (cell) {
          Array.prototype.forEach.call(cell.querySelectorAll('a[onclick]'), function (link) {
            var key = cell.id + (cell.id.indexOf('MathML') === 0 ? '.' + link.textContent : '');
            buttons.push({cell: cell, link: link, key: key});
          });
        });
        report('buttons', r, buttons.length);
        for (var b = 0; b < buttons.length; ++b)
          await checkButton(r, buttons[b].cell, buttons[b].link, buttons[b].key);
        // Another button of an open row takes its place; the first is no longer marked.
        var first = buttons[0], last = buttons[buttons.length - 1];
        first.link.click();
        last.link.click();
        if (first.cell.className !== 'unSelected') fail('row ' + r + ': the first button stayed marked');
        if (last.cell.className !== 'selectedExpression') fail('row ' + r + ': the last button is not marked');
        last.link.click();
      }
      Array.prototype.forEach.call(document.images, function (img) {
        report('picture', img.getAttribute('src'), img.naturalWidth, img.naturalHeight);
      });
    } catch (error) {
      fail('the worker stopped: ' + error);
    }
    window.qbProblems.forEach(function (p) { report('problem', p); });
    report('done');
    var out = document.createElement('pre');
    out.id = 'qb-report';
    out.style.display = 'none';
    out.textContent = lines.join('\n');
    document.body.appendChild(out);
    // For the picture: three rows open, each on another form.
    ['#image0 a', '#MathML1 a:nth-of-type(2)', '#Maple2 a'].forEach(function (selector) {
      var link = document.querySelector(selector);
      if (link) link.click();
    });
  });
})();
</script>)js";

// The page with a script first in its head and one last in its body, written beside it
// (so that its pictures are found the same way).
fs::path WithScripts(const fs::path& page, const std::string& name, const std::string& head, const std::string& body) {
    std::string text = ReadText(page);
    const size_t headAt = text.find("<head>");
    const size_t bodyEnd = text.rfind("</body>");
    if (headAt == std::string::npos || bodyEnd == std::string::npos) return {};
    text.insert(bodyEnd, body);
    text.insert(headAt + 6, head);
    const fs::path copy = page.parent_path() / name;
    std::ofstream(copy, std::ios::binary) << text;
    return copy;
}

std::string PercentDecoded(const std::string& text) {
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            decoded += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

// The report the worker left in the DOM: one line of fields per finding.
std::vector<std::vector<std::string>> ReportLines(const std::string& dom) {
    const size_t element = dom.find("<pre id=\"qb-report\"");
    const size_t from = dom.find('>', element);
    const size_t to = dom.find("</pre>", from);
    if (element == std::string::npos || from == std::string::npos || to == std::string::npos) return {};
    std::string text = dom.substr(from + 1, to - from - 1);
    for (const auto& [entity, character] :
         std::vector<std::pair<std::string, std::string>>{{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}}) {
        for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
            text.replace(at, entity.size(), character);
    }
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // Split at every tab: an empty last field (a row that showed no text) is a field.
        std::vector<std::string> fields;
        for (size_t start = 0;;) {
            const size_t tab = line.find('\t', start);
            const std::string field = line.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
            fields.push_back(fields.empty() ? field : PercentDecoded(field));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        lines.push_back(fields);
    }
    return lines;
}

std::string WithoutSpaces(const wxString& text) {
    std::string compact;
    for (const char c : std::string(text.utf8_str()))
        if (!std::isspace(static_cast<unsigned char>(c))) compact += c;
    return compact;
}

class PageInBrowserTest : public gui_test::WindowRoadFixture {
protected:
    void SetUp() override {
        if (!browser_test::ChromiumInstalled()) {
#ifdef QB_REQUIRE_TEST_TOOLS
            GTEST_FAIL() << "The page cannot be opened in a browser: \"" << browser_test::kChromium
                         << "\" is not on the path (scripts/deps.sh --tests installs it)";
#else
            GTEST_SKIP() << "\"" << browser_test::kChromium << "\" is not on the path (scripts/deps.sh --tests)";
#endif
        }
        WindowRoadFixture::SetUp();
        document = StartWithEmptyDocument();
        ASSERT_NE(document, nullptr);
        const std::vector<ktItemWeakRef> corners = AddTriangleAboutOrigin(*document);
        Named(document->AddDistanceMeasure(corners[0], corners[1], 1, nullptr, Options(L"m"), false));
        Named(document->AddDistanceMeasure(corners[1], corners[2], ktItemSymbolicResult::kSymbolicMode, nullptr,
                                           Options(L"n"), false));
        const ktValuePtr sum{std::wstring(L"1/3+2^(1/2)")};
        ktItemLock<ktExpression> expression(document->AddExpression(
            s_point(HBReal(0.0), HBReal(-3.0)), MUIRef(new MUIString(L"1/3+2^(1/2)")), 0, &sum, nullptr, 0));
        ASSERT_TRUE(expression);
        expression->GetResultGenerator().SetOutputName(HBName(std::wstring(L"e")));
        document->Recompute(false);
        results_test_support::WaitForNoRunningEvaluations();
        CurrentView()->RepaintNow();
        gui_test::PumpFor(std::chrono::milliseconds(50));
    }

    const ktResultOptions* Options(const wchar_t* name) {
        options_.emplace_back();
        options_.back().name = HBName(name);
        options_.back().KeepRequestedName = true;
        return &options_.back();
    }
    static void Named(const ktItemWeakRef& item) { ASSERT_FALSE(item.expired()); }

    ktResult Result(const std::string& name) {
        ktResult result;
        const std::wstring wide = wxString::FromUTF8(name).ToStdWstring();
        if (!document->FindMeasurementByName(wide, result)) document->FindExpressionByName(wide, result);
        return result;
    }

    // The page, exported as a user does it: File > Export as HTML, the dialog filled in,
    // the region about the triangle framed.
    fs::path ExportPage() {
        const fs::path site = folder / "site";
        runner->exportActions.push_back([site](ktExportDialog& dialog) {
            EXPECT_TRUE(dialog.SetRowValue(wxS("Output Directory"), wxVariant(wxString(site.wstring()))));
            EXPECT_TRUE(dialog.SetRowValue(wxS("File Name"), wxVariant(wxS("triangle"))));
            EXPECT_TRUE(dialog.SetRowValue(wxS("Webpage Title"), wxVariant(wxS("Triangle, sides & a sum"))));
            EXPECT_TRUE(dialog.SetRowValue(wxS("m.Label"), wxVariant(wxS("side AB"))));
            return dialog.Accept() ? wxID_OK : wxID_CANCEL;
        });
        Choose("FILE_EXPORT_HTML");
        const wxRect region = RegionAboutTriangle();
        Drag(region.GetTopLeft(), region.GetBottomRight());
        EXPECT_TRUE(runner->shown.empty()) << (runner->shown.empty() ? wxString() : runner->shown[0].message);
        return site / "triangle.html";
    }

    static wxSize PictureSize(const fs::path& file) {
        wxImage image;
        return image.LoadFile(wxString(file.wstring()), wxBITMAP_TYPE_PNG) ? image.GetSize() : wxSize();
    }

    ktDoc* document = nullptr;

private:
    std::list<ktResultOptions> options_;
};

TEST_F(PageInBrowserTest, EveryButtonOpensAndClosesItsRowAndTheMathMLAndPicturesRender) {
    const fs::path page = ExportPage();
    ASSERT_TRUE(fs::exists(page));
    const fs::path checked = WithScripts(page, "triangle.check.html", kErrorRecorder, kPageWorker);
    ASSERT_FALSE(checked.empty()) << "the page has no head or body";

    // The page with three rows open is kept for a person to look at.
    fs::create_directories("page-in-browser");
    const fs::path picture = fs::absolute("page-in-browser") / "page.png";
    fs::remove(picture);
    HeadlessChromium chromium(folder / "chromium");
    const std::string dom = chromium.Open(checked, picture, 900, 1100);
    ASSERT_FALSE(dom.empty()) << chromium.Error();
    std::ofstream(fs::absolute("page-in-browser") / "dom.html", std::ios::binary) << dom;
    EXPECT_GT(PictureSize(picture).x, 0);
    const std::vector<std::vector<std::string>> lines = ReportLines(dom);
    ASSERT_FALSE(lines.empty()) << "the page's worker left no report: see page-in-browser/dom.html";
    EXPECT_EQ(lines.back(), std::vector<std::string>{"done"});

    std::map<std::string, std::string> texts;
    std::map<std::string, std::vector<std::string>> mathml;
    std::map<std::string, wxSize> pictures;
    std::vector<wxSize> typeset;
    for (const std::vector<std::string>& line : lines) {
        const std::string& kind = line[0];
        if (kind == "fail" || kind == "problem") ADD_FAILURE() << kind << ": " << line.at(1);
        if (kind == "rows") EXPECT_EQ(line.at(1), "3");
        // Seven forms with one button, MathML with three (content, presentation, both) and
        // the picture.
        if (kind == "buttons") EXPECT_EQ(line.at(2), "11") << "row " << line.at(1);
        if (kind == "text") texts[line.at(1)] = line.at(2);
        if (kind == "mathml") mathml[line.at(1)] = line;
        if (kind == "image") typeset.emplace_back(std::stoi(line.at(2)), std::stoi(line.at(3)));
        if (kind == "picture") pictures[line.at(1)] = wxSize(std::stoi(line.at(2)), std::stoi(line.at(3)));
    }

    // Each form shows the engine's text for its result, spaced out by the page script and
    // with its character references (&theta;) read as the characters they stand for.
    const char* const names[] = {"m", "n", "e"};
    const struct {
        const char* key;
        const char* form;
    } forms[] = {{"Derive", "Derive"},
                 {"Maple", "Maple"},
                 {"MathML.Content", "MathML Content"},
                 {"MathML.Presentation", "MathML Presentation"},
                 {"MathML.Both", "MathML Both"},
                 {"Mathematica", "Mathematica"},
                 {"Maxima", "Maxima"},
                 {"Mupad", "Mupad"},
                 {"TI-Nspire", "TI-Nspire"},
                 {"text", "text"}};
    for (int row = 0; row < 3; ++row) {
        const ktResult result = Result(names[row]);
        for (const auto& form : forms) {
            std::string key = form.key;
            key.insert(key.find('.') == std::string::npos ? key.size() : key.find('.'), std::to_string(row));
            SCOPED_TRACE(key);
            ASSERT_EQ(texts.count(key), 1u);
            const wxString expected = ktHtmlPageWriter::FormatExpression(form.form, result);
            EXPECT_FALSE(expected.empty());
            wxHtmlEntitiesParser references;
            EXPECT_EQ(WithoutSpaces(wxString::FromUTF8(texts[key])), WithoutSpaces(references.Parse(expected)));
        }
        // The MathML a user copies renders: tokens, none of them without a box.
        for (const char* part : {".Presentation", ".Both"}) {
            const std::string key = "MathML" + std::to_string(row) + part;
            ASSERT_EQ(mathml.count(key), 1u) << key;
            EXPECT_GT(std::stoi(mathml[key].at(2)), 0) << key << ": no tokens";
            EXPECT_EQ(mathml[key].at(3), "0") << key << ": tokens without a box";
            EXPECT_GT(std::stod(mathml[key].at(4)), 0.0) << key;
            EXPECT_GT(std::stod(mathml[key].at(5)), 0.0) << key;
        }
    }
    // The typeset pictures open at the size they were written; so do the screenshot and
    // every icon.
    const fs::path images = page.parent_path() / "triangle_images";
    ASSERT_EQ(typeset.size(), 3u);
    for (int row = 0; row < 3; ++row) {
        const wxSize written = PictureSize(images / (std::string(names[row]) + ".png"));
        EXPECT_TRUE(written.x > 0 && written.y > 0) << names[row];
        EXPECT_EQ(typeset[row], written) << names[row];
    }
    ASSERT_EQ(pictures.count("./triangle_images/screenshot.png"), 1u);
    EXPECT_EQ(pictures["./triangle_images/screenshot.png"], PictureSize(images / "screenshot.png"));
    EXPECT_GE(pictures.size(), 10u) << "the screenshot and the nine icons";
    for (const auto& [source, size] : pictures) EXPECT_GT(size.x, 0) << source;

}

}  // namespace test_page_in_browser
}  // namespace qb
