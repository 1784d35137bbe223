// Items drawn along other curves through the document text: each saved, opened again and
// undone and redone with the same figure, and the element forms the writer produces.

#include <gtest/gtest.h>

#include <wx/app.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "doc/file/doc_file_io.h"
#include "doc/file/tests/document_text_support.h"
#include "doc/file/tests/temporary_folder_support.h"
#include "doc/items/line_items.h"
#include "doc/items/arc.h"
#include "doc/items/circle.h"
#include "doc/items/curves/envelope.h"
#include "doc/items/values/equation.h"
#include "doc/items/curves/locus.h"
#include "doc/items/point.h"
#include "doc/model/doc.h"
#include "doc/model/results/background_evaluate_cancel.h"
#include "doc/model/results/tests/results_test_support.h"
#include "engine/algebra/numeric/graph.h"
#include "engine/numeric/math_constants.h"

namespace qb {
namespace test_curve_files {

namespace fs = std::filesystem;

// UTF-16LE bytes of ASCII text as a narrow string (a byte-order mark is dropped).
std::string CurveNarrow(const std::vector<unsigned char>& bytes) { return document_text::Narrow(bytes, false); }

std::string CurveSnapshot(const ktDoc& document) {
    std::vector<unsigned char> bytes;
    ktDocFileIO io;
    EXPECT_TRUE(io.WriteSnapshot(document, bytes));
    return CurveNarrow(bytes);
}

// Item ids and evaluation numbers differ from one write to the next: number the ids by
// first appearance and blank the evaluation numbers.
std::string Comparable(const std::string& text) {
    static const std::regex reference(
        R"re(( (?:id|pt1|pt2|center|radius|curve|parent|object|envelope_item|point)=")(\d+)")re");
    static const std::regex evaluation(R"re( value_id="-?\d+")re");
    return std::regex_replace(document_text::NumberedByFirstAppearance(text, reference), evaluation, " value_id=\"#\"");
}

// The start tag that begins with `start`.
std::string CurveStartTag(const std::string& text, const std::string& start) {
    const std::size_t at = text.find(start);
    if (at == std::string::npos) return std::string();
    return text.substr(at, text.find('>', at) - at + 1);
}

template <typename Kind>
std::vector<std::shared_ptr<Kind>> CurveItemsOf(const ktDoc& document) {
    std::vector<std::shared_ptr<Kind>> found;
    for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items())
        if (auto kind = std::dynamic_pointer_cast<Kind>(item)) found.push_back(kind);
    return found;
}

std::wstring NameOf(const ktItemWeakRef& item) {
    const ktItemPtr locked = item.lock();
    return locked ? locked->GetEngineObject().GetNameText() : std::wstring();
}

// Reads a text as undo does: inside a step, nothing solved in between.
bool LoadCurveText(ktDoc& document, const std::string& text) {
    ktDocFileIO io;
    ktDoc::CommandScope step(&document, wxS("Load File"));
    return io.LoadSnapshot(document, reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

class CurveFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallDocumentFileFormat();
        ktBackgroundEvaluateCancel::Install();
    }
    wxString PathOf(const std::string& name) const { return folder_.PathOf(name); }

    static ktItemWeakRef Point(ktDoc& document, double x, double y) {
        return document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0));
    }
    // A circle of radius 2 about the origin with the quarter arc from (0, -2) to (2, 0).
    static ktItemWeakRef DrawArc(ktDoc& document) {
        const ktItemWeakRef circle = document.AddCircle(Point(document, 0, 0), Point(document, 0, 2));
        ktItemWeakRef first = Point(document, 0, -2);
        ktItemWeakRef second = Point(document, 2, 0);
        const ktItemWeakRef arc = document.AddArc(circle, HBReal(0.0), HBReal(0.0), first, second);
        document.Recompute(false);
        return arc;
    }

    temporary_folder::TemporaryFolder folder_{"qb_curve_files_"};
};

// --- Arcs ----------------------------------------------------------------------------------

TEST_F(CurveFilesTest, AnArcSurvivesSaveAndOpenBetweenTheSamePoints) {
    ktDoc original;
    const ktItemLock<ktArc> drawn(DrawArc(original));
    ASSERT_TRUE(drawn);
    const std::wstring first = NameOf(drawn->GetPoint1());
    const std::wstring second = NameOf(drawn->GetPoint2());
    ASSERT_TRUE(original.OnSaveDocument(PathOf("arc.qb")));

    ktDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(PathOf("arc.qb")));
    opened.Recompute(false);
    const auto arcs = CurveItemsOf<ktArc>(opened);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_EQ(NameOf(arcs[0]->GetPoint1()), first);
    EXPECT_EQ(NameOf(arcs[0]->GetPoint2()), second);
    EXPECT_TRUE(ktItemLock<ktCircle>(arcs[0]->GetCurve()));
    const std::unique_ptr<Graph> graph = arcs[0]->CreateGraph();
    ASSERT_TRUE(graph);
    EXPECT_NEAR(graph->GetSampleRange().lower.GetValue(), 1.5 * kPi, 1e-9);
    EXPECT_NEAR(graph->GetSampleRange().upper.GetValue(), 2 * kPi, 1e-9);
    original.SetFilename(PathOf("arc.qb"), false);
    EXPECT_EQ(Comparable(CurveSnapshot(opened)), Comparable(CurveSnapshot(original)));
}

TEST_F(CurveFilesTest, UndoAndRedoBringBackAnArc) {
    ktDoc document;
    const ktItemWeakRef circle = document.AddCircle(Point(document, 0, 0), Point(document, 0, 2));
    ktItemWeakRef first = Point(document, 0, -2);
    ktItemWeakRef second = Point(document, 2, 0);
    document.Recompute(false);
    const std::string before = Comparable(CurveSnapshot(document));
    ASSERT_TRUE(document.AddArc(circle, HBReal(0.0), HBReal(0.0), first, second).lock());
    document.Recompute(false);
    const std::string after = Comparable(CurveSnapshot(document));
    ASSERT_NE(after, before);
    ASSERT_TRUE(document.Undo());
    EXPECT_TRUE(CurveItemsOf<ktArc>(document).empty());
    EXPECT_EQ(Comparable(CurveSnapshot(document)), before);
    ASSERT_TRUE(document.Redo());
    EXPECT_EQ(CurveItemsOf<ktArc>(document).size(), 1u);
    EXPECT_EQ(Comparable(CurveSnapshot(document)), after);
}

TEST_F(CurveFilesTest, TheArcElementNamesItsCurveAndEnds) {
    ktDoc document;
    ASSERT_TRUE(DrawArc(document).lock());
    const std::string text = Comparable(CurveSnapshot(document));
    EXPECT_TRUE(std::regex_match(CurveStartTag(text, "<arc "),
                                 std::regex(R"re(<arc id="#\d+" index="\d+" curve="#\d+" pt1="#\d+" pt2="#\d+" draw_index="\d+"/?>)re")))
        << CurveStartTag(text, "<arc ");
    // After the circle it lies on.
    EXPECT_LT(text.find("<circle "), text.find("<arc "));
}

TEST_F(CurveFilesTest, AnArcWhoseEndIsGoneGetsANewPointAndOneWithoutCurveNothing) {
    ktDoc document;
    const std::string text =
        "<?xml version=\"1.0\"?><document>"
        "<point name=\"C\" id=\"1\" x=\"0\" y=\"0\"/><point name=\"B\" id=\"2\" x=\"0\" y=\"2\"/>"
        "<point name=\"P\" id=\"3\" x=\"2\" y=\"0\"/>"
        "<circle id=\"4\" center=\"1\" radius=\"2\"/>"
        "<arc id=\"5\" curve=\"4\" pt1=\"0\" pt2=\"3\"/>"
        "<arc id=\"6\" curve=\"99\" pt1=\"3\" pt2=\"2\"/>"
        "</document>";
    ASSERT_TRUE(LoadCurveText(document, text));
    const auto arcs = CurveItemsOf<ktArc>(document);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_TRUE(ktItemLock<ktPoint>(arcs[0]->GetPoint1()));
    EXPECT_EQ(NameOf(arcs[0]->GetPoint2()), L"P");
    EXPECT_EQ(CurveItemsOf<ktPoint>(document).size(), 4u);
}

// --- Loci ----------------------------------------------------------------------------------

SymScalar CurveParameter() {
    SymScalar t;
    EXPECT_TRUE(ktDoc::ParseVariableName(wxS("t"), t));
    return t;
}

TEST_F(CurveFilesTest, ALocusSurvivesSaveAndOpenWithItsObjectRangeAndVariable) {
    ktDoc original;
    const ktItemWeakRef traced = Point(original, 1, 2);
    ASSERT_TRUE(original.AddLocus(traced, CurveParameter(), HBReal(0.0), HBReal(6.28)).lock());
    // Both branches of a circle's envelope, one of them saved as "negative".
    const ktItemWeakRef circle = original.AddCircle(Point(original, 4, 0), Point(original, 5, 0));
    ASSERT_TRUE(original.AddLocus(circle, CurveParameter(), HBReal(1.0), HBReal(2.0)).lock());
    original.Recompute(false);
    const std::string text = Comparable(CurveSnapshot(original));
    EXPECT_TRUE(std::regex_search(text, std::regex(R"re(<locus id="#\d+" index="-?\d+" object="#\d+" start="0.0+" end="6.280+" draw_index="\d+")re")))
        << text;
    EXPECT_NE(text.find("circle_envelope_position=\"negative\""), std::string::npos);
    EXPECT_NE(text.find("circle_envelope_position=\"positive\""), std::string::npos);
    ASSERT_TRUE(original.OnSaveDocument(PathOf("locus.qb")));

    ktDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(PathOf("locus.qb")));
    opened.Recompute(false);
    const auto loci = CurveItemsOf<ktLocus>(opened);
    ASSERT_EQ(loci.size(), 3u);
    int sides = 0;
    for (const auto& locus : loci) {
        SymScalar t;
        ASSERT_TRUE(locus->GetLocusParameter(t));
        EXPECT_EQ(t.ToText(), L"t");
        sides += locus->GetCircleEnvelopeSide();
        if (locus->GetCircleEnvelopeSide() == ktLocus::kNotCircleEnvelope) {
            EXPECT_DOUBLE_EQ(locus->GetDomainEnd().GetValue(), 6.28);
            EXPECT_EQ(NameOf(opened.FindItemForObject(locus->GetTracedObject(), false)), NameOf(traced));
        }
    }
    // -1 for the ordinary locus, 0 and 1 for the branches.
    EXPECT_EQ(sides, 0);
    original.SetFilename(PathOf("locus.qb"), false);
    EXPECT_EQ(Comparable(CurveSnapshot(opened)), Comparable(CurveSnapshot(original)));
}

TEST_F(CurveFilesTest, UndoAndRedoBringBackALocus) {
    ktDoc document;
    const ktItemWeakRef traced = Point(document, 1, 2);
    document.Recompute(false);
    const std::string before = Comparable(CurveSnapshot(document));
    ASSERT_TRUE(document.AddLocus(traced, CurveParameter(), HBReal(0.0), HBReal(1.0)).lock());
    document.Recompute(false);
    const std::string after = Comparable(CurveSnapshot(document));
    ASSERT_TRUE(document.Undo());
    EXPECT_TRUE(CurveItemsOf<ktLocus>(document).empty());
    EXPECT_EQ(Comparable(CurveSnapshot(document)), before);
    ASSERT_TRUE(document.Redo());
    EXPECT_EQ(CurveItemsOf<ktLocus>(document).size(), 1u);
    EXPECT_EQ(Comparable(CurveSnapshot(document)), after);
}

TEST_F(CurveFilesTest, ALocusElementWithoutRangeRunsFromZeroToOneAndOneWithoutVariableIsNotBuilt) {
    ktDoc original;
    ASSERT_TRUE(original.AddLocus(Point(original, 1, 2), CurveParameter(), HBReal(3.0), HBReal(6.28)).lock());
    const std::string text = CurveSnapshot(original);
    const std::string withoutRange = std::regex_replace(text, std::regex(R"re( start="3\.0+" end="6\.280+")re"), "");
    ASSERT_NE(withoutRange, text);
    ktDoc ranged;
    ASSERT_TRUE(LoadCurveText(ranged, withoutRange));
    const auto loci = CurveItemsOf<ktLocus>(ranged);
    ASSERT_EQ(loci.size(), 1u);
    EXPECT_EQ(loci[0]->GetDomainStart().GetValue(), 0.0);
    EXPECT_EQ(loci[0]->GetDomainEnd().GetValue(), 1.0);

    const std::string withoutVariable =
        std::regex_replace(text, std::regex(R"re(<symscalar name="t"[^]*?</symscalar>)re"), "");
    ASSERT_NE(withoutVariable, text);
    ktDoc unbuilt;
    ASSERT_TRUE(LoadCurveText(unbuilt, withoutVariable));
    EXPECT_TRUE(CurveItemsOf<ktLocus>(unbuilt).empty());
    EXPECT_EQ(CurveItemsOf<ktPoint>(unbuilt).size(), 1u);
}

// --- Envelopes ---------------------------------------------------------------------------------

TEST_F(CurveFilesTest, AnEnvelopeSurvivesSaveAndOpenWithItsItemsInOrder) {
    ktDoc original;
    const ktItemWeakRef a = original.AddLineSegment(Point(original, 0, 0), Point(original, 1, 1));
    const ktItemWeakRef b = original.AddLineSegment(Point(original, 2, 0), Point(original, 3, 1));
    ASSERT_TRUE(original.AddTrace({b, a}, CurveParameter(), HBReal(-1.0), HBReal(2.0), HBReal(7.0)).lock());
    original.Recompute(false);
    const std::string text = Comparable(CurveSnapshot(original));
    EXPECT_EQ(document_text::Count(text, "<envelope_item "), 2u);
    ASSERT_TRUE(original.OnSaveDocument(PathOf("envelope.qb")));

    ktDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(PathOf("envelope.qb")));
    const auto envelopes = CurveItemsOf<ktEnvelope>(opened);
    ASSERT_EQ(envelopes.size(), 1u);
    const ktEnvelope::Range range = envelopes[0]->GetRange();
    EXPECT_EQ(range.parameter.ToText(15), L"t");
    EXPECT_EQ(range.start.GetValue(), -1.0);
    EXPECT_EQ(range.end.GetValue(), 2.0);
    EXPECT_EQ(range.steps.GetValue(), 7.0);
    const auto& sources = envelopes[0]->GetSources();
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(ktItemLock<ktLineSegment>(sources.front())->GetStartPointObject()->as_point().x.GetValue(), 2.0);
    original.SetFilename(PathOf("envelope.qb"), false);
    EXPECT_EQ(Comparable(CurveSnapshot(opened)), Comparable(CurveSnapshot(original)));

    // Undo and redo of the trace.
    ktDoc document;
    const ktItemWeakRef c = document.AddLineSegment(Point(document, 0, 0), Point(document, 1, 1));
    const std::string before = Comparable(CurveSnapshot(document));
    ASSERT_TRUE(document.AddTrace({c}, CurveParameter(), HBReal(0.0), HBReal(1.0), HBReal(10.0)).lock());
    const std::string after = Comparable(CurveSnapshot(document));
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(Comparable(CurveSnapshot(document)), before);
    ASSERT_TRUE(document.Redo());
    EXPECT_EQ(Comparable(CurveSnapshot(document)), after);
}

// --- Equation measures -----------------------------------------------------------------------

// Waits for the measure's evaluation and delivers it to the document.
void CompleteEquation(ktItemSymbolicResult& measure) {
    results_test_support::WaitForEnd(measure.GetEvaluation());
    EXPECT_TRUE(results_test_support::WaitForNoRunningEvaluations());
    while (wxAppConsole::GetInstance() != nullptr && wxAppConsole::GetInstance()->HasPendingEvents()) wxAppConsole::GetInstance()->ProcessPendingEvents();
}

std::wstring EquationShown(ktEquationMeasure& measure) {
    return measure.GetEquationResult().GetValue().GetExpression().ToText(15);
}

// A segment's parametric equation measured symbolically and a circle's implicit equation
// in the figure's numbers, the latter named and in the homogeneous line style.
struct EquationFigure {
    ktItemWeakRef segment, circle, parametric, implicit;
};

EquationFigure DrawEquations(ktDoc& document) {
    EquationFigure f;
    const auto point = [&](double x, double y) { return document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0)); };
    f.segment = document.AddLineSegment(point(1, 2), point(4, 2));
    f.circle = document.AddCircle(point(0, 0), point(0, 2));
    f.parametric = document.AddEquationMeasure(f.segment, 0, 0, nullptr, nullptr, 1, false);
    ktResultOptions options;
    options.name = HBName(std::wstring(L"circ"));
    f.implicit = document.AddEquationMeasure(f.circle, 1, 1, nullptr, &options, 1, false);
    document.Recompute(false);
    CompleteEquation(*ktItemLock<ktEquationMeasure>(f.parametric));
    return f;
}

TEST_F(CurveFilesTest, EquationMeasuresSurviveSaveAndOpenWithTheirEquations) {
    ktDoc original;
    const EquationFigure drawn = DrawEquations(original);
    const std::wstring parametric = EquationShown(*ktItemLock<ktEquationMeasure>(drawn.parametric));
    const std::wstring implicit = EquationShown(*ktItemLock<ktEquationMeasure>(drawn.implicit));
    ASSERT_FALSE(parametric.empty());
    ASSERT_FALSE(implicit.empty());
    ASSERT_TRUE(original.OnSaveDocument(PathOf("equations.qb")));

    ktDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(PathOf("equations.qb")));
    opened.Recompute(false);
    const auto measures = CurveItemsOf<ktEquationMeasure>(opened);
    ASSERT_EQ(measures.size(), 2u);
    for (const auto& measure : measures) {
        if (measure->GetForm() == 0) {
            // Opening starts the document's results afresh; they come to the same equation.
            CompleteEquation(*measure);
            EXPECT_EQ(EquationShown(*measure), parametric);
        } else {
            EXPECT_EQ(measure->GetValueMode(), 1);
            EXPECT_EQ(EquationShown(*measure), implicit);
            ktResultOptions options;
            measure->GetOutputName(options);
            EXPECT_EQ(options.name.GetText(), L"circ");
        }
    }
    original.SetFilename(PathOf("equations.qb"), false);
    EXPECT_EQ(Comparable(CurveSnapshot(opened)), Comparable(CurveSnapshot(original)));
}

TEST_F(CurveFilesTest, UndoAndRedoBringBackEquationMeasures) {
    ktDoc document;
    const EquationFigure drawn = DrawEquations(document);
    const std::string before = Comparable(CurveSnapshot(document));
    ASSERT_TRUE(document.AddEquationMeasure(drawn.segment, 1, 1, nullptr, nullptr, 0, false).lock());
    document.Recompute(false);
    const std::string after = Comparable(CurveSnapshot(document));
    ASSERT_NE(after, before);
    // Undo and redo solve the figure again, which starts the evaluations afresh.
    const auto completeAll = [&] {
        for (const auto& measure : CurveItemsOf<ktEquationMeasure>(document)) CompleteEquation(*measure);
    };
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(CurveItemsOf<ktEquationMeasure>(document).size(), 2u);
    completeAll();
    EXPECT_EQ(Comparable(CurveSnapshot(document)), before);
    ASSERT_TRUE(document.Redo());
    EXPECT_EQ(CurveItemsOf<ktEquationMeasure>(document).size(), 3u);
    completeAll();
    EXPECT_EQ(Comparable(CurveSnapshot(document)), after);
}

TEST_F(CurveFilesTest, TheEquationMeasureElementCarriesItsFormAndMode) {
    ktDoc document;
    DrawEquations(document);
    const std::string text = Comparable(CurveSnapshot(document));
    const std::regex tag(
        R"re(<equation_measure id="#\d+" name="circ" attach_mode="\w+" X="-?[\d.]+" Y="-?[\d.]+" draw_index="\d+" type="1" part="1" value_is_valid="1" value_id="[^"]*">)re");
    EXPECT_TRUE(std::regex_search(text, tag)) << text;
    EXPECT_LT(text.find("<circle "), text.find("<equation_measure "));
}

}  // namespace test_curve_files
}  // namespace qb
