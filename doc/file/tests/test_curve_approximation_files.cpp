// Curve approximations and the equations of function graphs through the document text:
// the elements the writer produces, the same chain on the same points and the same
// equation label after save and open, and undo and redo of adding them.

#include <gtest/gtest.h>

#include <wx/app.h>

#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "doc/file/doc_file_io.h"
#include "doc/file/tests/document_text_support.h"
#include "doc/file/tests/temporary_folder_support.h"
#include "doc/items/circle.h"
#include "doc/items/curve_approximation.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/curves/function.h"
#include "doc/items/values/function_equation_measure.h"
#include "doc/items/line_items.h"
#include "doc/items/point.h"
#include "doc/model/doc.h"
#include "doc/model/results/background_evaluate_cancel.h"
#include "doc/model/results/tests/results_test_support.h"
#include "engine/numeric/math_constants.h"

namespace qb {
namespace test_curve_approximation_files {

using document_text::Count;
using document_text::SnapshotText;
using document_text::WithReferencesNumbered;

namespace fs = std::filesystem;

template <typename Kind>
std::vector<std::shared_ptr<Kind>> ChainFileItemsOf(const ktDoc& document) {
    std::vector<std::shared_ptr<Kind>> found;
    for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items())
        if (auto kind = std::dynamic_pointer_cast<Kind>(item)) found.push_back(kind);
    return found;
}

// The names of the chain's samples, by number, the end sample of an open chain last.
std::vector<std::wstring> SampleNames(const ktCurveApproximation& chain) {
    std::vector<std::wstring> names;
    for (gobject* sample : CurveApproximationPointObjects(chain.GetEngineObject()))
        names.push_back(sample != nullptr ? HBGObject(sample).GetNameText() : std::wstring());
    return names;
}

// The start tag that begins with `start`.
std::string ChainStartTag(const std::string& text, const std::string& start) {
    const std::size_t at = text.find(start);
    if (at == std::string::npos) return std::string();
    return text.substr(at, text.find('>', at) - at + 1);
}

class CurveApproximationFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallDocumentFileFormat();
        ktBackgroundEvaluateCancel::Install();
    }
    void TearDown() override {
        EXPECT_TRUE(results_test_support::WaitForNoRunningEvaluations());
        while (wxAppConsole::GetInstance() != nullptr && wxAppConsole::GetInstance()->HasPendingEvents()) wxAppConsole::GetInstance()->ProcessPendingEvents();
        DestroyDefaultDisplayProperties();
    }
    wxString PathOf(const std::string& name) const { return folder_.PathOf(name); }

    static ktItemWeakRef Point(ktDoc& document, double x, double y) {
        return document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0));
    }
    // Four pieces along the upper half of the circle of radius 2 about the origin, or,
    // closed, five pieces round it from (2, 0).
    static ktItemWeakRef DrawChain(ktDoc& document, bool closed) {
        const ktItemWeakRef rim = Point(document, 2, 0);
        const ktItemWeakRef circle = document.AddCircle(Point(document, 0, 0), rim);
        const ktItemWeakRef chain =
            closed ? document.AddCurveApproximation(circle, HBReal(0.0), HBReal(2 * kPi), SymScalar(5), rim, rim)
                   : document.AddCurveApproximation(circle, HBReal(0.0), HBReal(kPi), SymScalar(4), {}, {});
        document.Recompute(false);
        return chain;
    }
    // The graph of y = x^2 + 1 on [-2, 2] with its implicit equation, the label hanging
    // from the curve point at x = 1 and offset by (0.5, -0.25).
    static ktItemWeakRef DrawGraphEquation(ktDoc& document) {
        ktDoc::FunctionDefinition definition;
        EXPECT_TRUE(ktDoc::ParseVariableName(wxS("x"), definition.variable));
        EXPECT_TRUE(ktDoc::ParseExpression(wxS("x^2+1"), definition.first, 0));
        definition.start = HBReal(-2.0);
        definition.end = HBReal(2.0);
        const ktItemWeakRef graph = document.AddFunction(definition);
        // As a document defines a graph: by its equation, which determines it.
        ktValuePtr equation(SymExpression(definition.first));
        EXPECT_FALSE(document.AddFunctionEquationConstraint(graph, equation, 0).expired());
        ktItemWeakRef measure;
        {
            // Placed inside the step that adds it, as the view's generator places it.
            ktDoc::CommandScope step(&document, wxS("Add Equation Measure"));
            measure = document.AddEquationMeasure(graph, 1, 0, nullptr, nullptr, 1, false);
            if (const ktItemLock<ktFunctionEquationMeasure> onCurve{measure}) {
                onCurve->GetFunctionAttachment()->SetParameter(HBReal(1.0));
                onCurve->GetFunctionAttachment()->SetOffset(s_vector(HBReal(0.5), HBReal(-0.25)));
                step.SetDiscard(false);
            }
        }
        document.Recompute(false);
        return measure;
    }
    static void Complete(ktItemSymbolicResult& measure) {
        results_test_support::WaitForEnd(measure.GetEvaluation());
        EXPECT_TRUE(results_test_support::WaitForNoRunningEvaluations());
        while (wxAppConsole::GetInstance() != nullptr && wxAppConsole::GetInstance()->HasPendingEvents()) wxAppConsole::GetInstance()->ProcessPendingEvents();
    }

    temporary_folder::TemporaryFolder folder_{"qb_chain_files_"};
};

// --- Curve approximations ----------------------------------------------------------------------

TEST_F(CurveApproximationFilesTest, TheChainIsWrittenWithItsCurveCountersCountAndSamples) {
    struct Case {
        bool closed;
        const char* counters;
        std::size_t entries;
    };
    // An open chain of four pieces lists samples 0 to 3 and its end sample; a closed one of
    // five lists samples 0 to 4.
    for (const Case& c : {Case{false, R"re(closed="0" max_index="3" max_vertex="3" indeterminate_seg="0")re", 5u},
                          Case{true, R"re(closed="1" max_index="4" max_vertex="4" indeterminate_seg="0")re", 5u}}) {
        SCOPED_TRACE(c.closed);
        ktDoc document;
        ASSERT_FALSE(DrawChain(document, c.closed).expired());
        const std::string text = WithReferencesNumbered(SnapshotText(document));
        ASSERT_EQ(Count(text, "<curve_approximation "), 1u) << text;
        const std::string tag = ChainStartTag(text, "<curve_approximation ");
        EXPECT_TRUE(std::regex_search(
            tag, std::regex(std::string(R"re(^<curve_approximation id="#\d+" index="#" curve="#\d+" )re") + c.counters +
                            R"re( attach_mode="constant_clearance" x="[-0-9.e]+" y="[-0-9.e]+" draw_index="-?\d+">$)re")))
            << tag;
        EXPECT_EQ(Count(text, "<curve_approximation_item "), c.entries);
        EXPECT_NE(text.find("name=\"n\""), std::string::npos);
        // After the curve and the pieces: the chain is rebuilt on what they made.
        EXPECT_LT(text.find("<circle "), text.find("<curve_approximation "));
        EXPECT_LT(text.rfind("<line_segment "), text.find("<curve_approximation "));
    }
}

TEST_F(CurveApproximationFilesTest, TheChainComesBackOnTheSamePointsAfterSaveAndOpen) {
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed);
        ktDoc original;
        const ktItemLock<ktCurveApproximation> drawn(DrawChain(original, closed));
        ASSERT_TRUE(drawn);
        const std::vector<std::wstring> names = SampleNames(*drawn);
        const std::size_t points = ChainFileItemsOf<ktPoint>(original).size();
        const std::size_t pieces = ChainFileItemsOf<ktLineSegment>(original).size();
        ASSERT_TRUE(original.OnSaveDocument(PathOf("chain.qb")));

        ktDoc opened;
        ASSERT_TRUE(opened.OnOpenDocument(PathOf("chain.qb")));
        opened.Recompute(false);
        const auto chains = ChainFileItemsOf<ktCurveApproximation>(opened);
        ASSERT_EQ(chains.size(), 1u);
        EXPECT_EQ(SampleNames(*chains[0]), names);
        EXPECT_EQ(chains[0]->IsClosedShape(), closed);
        EXPECT_EQ(chains[0]->GetCountText(), closed ? L"5" : L"4");
        EXPECT_TRUE(ktItemLock<ktCircle>(chains[0]->GetCurve()));
        EXPECT_TRUE(chains[0]->GetBehavior());
        EXPECT_EQ(ChainFileItemsOf<ktPoint>(opened).size(), points) << "no new samples";
        EXPECT_EQ(ChainFileItemsOf<ktLineSegment>(opened).size(), pieces);
        original.SetFilename(PathOf("chain.qb"), false);
        EXPECT_EQ(WithReferencesNumbered(SnapshotText(opened)), WithReferencesNumbered(SnapshotText(original)));
    }
}

TEST_F(CurveApproximationFilesTest, UndoAndRedoTakeTheChainAndANewCountAwayAndBack) {
    ktDoc document;
    const ktItemWeakRef circle = document.AddCircle(Point(document, 0, 0), Point(document, 2, 0));
    const std::string empty = WithReferencesNumbered(SnapshotText(document));
    ASSERT_FALSE(
        document.AddCurveApproximation(circle, HBReal(0.0), HBReal(kPi), SymScalar(4), {}, {}).expired());
    document.Recompute(false);
    const std::string four = WithReferencesNumbered(SnapshotText(document));
    const auto chainOf = [&document]() {
        const auto chains = ChainFileItemsOf<ktCurveApproximation>(document);
        return chains.empty() ? nullptr : chains.front();
    };
    document.SetCurveApproximationValue(chainOf(), SymExpression(SymScalar(6)), true);
    document.Recompute(false);
    const std::string six = WithReferencesNumbered(SnapshotText(document));
    ASSERT_EQ(SampleNames(*chainOf()).size(), 7u);

    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(WithReferencesNumbered(SnapshotText(document)), four);
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(WithReferencesNumbered(SnapshotText(document)), empty);
    EXPECT_FALSE(chainOf());
    ASSERT_TRUE(document.Redo());
    ASSERT_TRUE(document.Redo());
    EXPECT_EQ(WithReferencesNumbered(SnapshotText(document)), six);
    ASSERT_TRUE(chainOf());
    EXPECT_EQ(chainOf()->GetCountText(), L"6");
}

TEST_F(CurveApproximationFilesTest, AChainWithoutItsCountOrItsCurveIsNotRebuilt) {
    ktDoc original;
    ASSERT_FALSE(DrawChain(original, false).expired());
    std::string text = SnapshotText(original);
    if (text.rfind("<BOM>", 0) == 0) text.erase(0, 5);
    struct Case {
        const char* what;
        std::string text;
    };
    const std::regex count(R"re(<symscalar name="n"[\s\S]*?</symscalar>)re");
    // The chain's curve reference pointed at an id no element has.
    std::string noCurve = text;
    const std::size_t tag = noCurve.find("<curve_approximation ");
    const std::size_t curveAt = noCurve.find(" curve=\"", tag) + 8;
    noCurve.replace(curveAt, noCurve.find('"', curveAt) - curveAt, "99");
    for (const Case& c : {Case{"no count", std::regex_replace(text, count, "")},
                          Case{"no curve", noCurve}}) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.text, text);
        ktDoc opened;
        ktDocFileIO io;
        ktDoc::CommandScope step(&opened, wxS("Load File"));
        ASSERT_TRUE(io.LoadSnapshot(opened, reinterpret_cast<const unsigned char*>(c.text.data()), c.text.size()))
            << c.text.substr(0, 200);
        EXPECT_TRUE(ChainFileItemsOf<ktCurveApproximation>(opened).empty());
        EXPECT_FALSE(ChainFileItemsOf<ktPoint>(opened).empty()) << "the samples stay as points";
    }
}

TEST_F(CurveApproximationFilesTest, ACopiedChainTakesItsSamplesAlongButNeedsItsCurve) {
    ktDoc document;
    const ktItemLock<ktCurveApproximation> chain(DrawChain(document, false));
    ASSERT_TRUE(chain);
    const ktItemWeakRef circle = chain->GetCurve();
    const ktItemLock<ktCircle> round(circle);
    ASSERT_TRUE(round);
    const ktItemWeakRef centre = document.FindItemForObject(HBGObject(round->GetCenterObject()), false);
    const ktItemWeakRef rim = document.FindItemForObject(HBGObject(round->GetRadiusPointObject()), false);
    ktDocFileIO io;
    struct Case {
        const char* selection;
        ktItemWeakList items;
        std::size_t chains, points, pieces;
    };
    const Case cases[] = {
        // The circle's two points, the two end points and three samples between them.
        {"chain and curve", {circle, centre, rim, chain.GetReference()}, 1, 7, 4},
        {"chain alone", {chain.GetReference()}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection);
        document.DeselectAll();
        document.SelectItems(c.items, true, true);
        std::vector<unsigned char> bytes;
        ASSERT_TRUE(io.WriteClipboardData(document, bytes));
        ktDoc target;
        ASSERT_TRUE(io.PasteData(target, bytes.data(), bytes.size(), true));
        target.Recompute(false);
        EXPECT_EQ(ChainFileItemsOf<ktCurveApproximation>(target).size(), c.chains);
        EXPECT_EQ(ChainFileItemsOf<ktPoint>(target).size(), c.points);
        EXPECT_EQ(ChainFileItemsOf<ktLineSegment>(target).size(), c.pieces);
    }
}

// --- Equations of function graphs --------------------------------------------------------------

TEST_F(CurveApproximationFilesTest, TheEquationOfAGraphKeepsItsCurvePointAndOffsetThroughSaveAndOpen) {
    ktDoc original;
    const ktItemLock<ktFunctionEquationMeasure> drawn(DrawGraphEquation(original));
    ASSERT_TRUE(drawn);
    Complete(*drawn);
    const std::wstring shown = drawn->GetEquationResult().GetValue().GetExpression().AsScalar().ToText(15);
    ASSERT_FALSE(shown.empty());
    const std::string text = SnapshotText(original);
    const std::string tag = ChainStartTag(text, "<equation_measure ");
    EXPECT_TRUE(std::regex_search(tag, std::regex(R"re( value_id="-?\d+" T="1\.0+" x_offset="0\.50+" y_offset="-0\.250+">$)re")))
        << tag;
    ASSERT_TRUE(original.OnSaveDocument(PathOf("graph.qb")));

    ktDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(PathOf("graph.qb")));
    opened.Recompute(false);
    const auto measures = ChainFileItemsOf<ktFunctionEquationMeasure>(opened);
    ASSERT_EQ(measures.size(), 1u);
    const ktFunctionEquationMeasureAttachment* attachment = measures[0]->GetFunctionAttachment();
    ASSERT_NE(attachment, nullptr);
    EXPECT_DOUBLE_EQ(attachment->GetParameter().GetValue(), 1.0);
    EXPECT_DOUBLE_EQ(attachment->GetOffset().x.GetValue(), 0.5);
    EXPECT_DOUBLE_EQ(attachment->GetOffset().y.GetValue(), -0.25);
    const s_point position = measures[0]->GetAttachedPosition(false);
    EXPECT_NEAR(position.x.GetValue(), 1.5, 1e-9);
    EXPECT_NEAR(position.y.GetValue(), 1.75, 1e-9);
    Complete(*measures[0]);
    EXPECT_EQ(measures[0]->GetEquationResult().GetValue().GetExpression().AsScalar().ToText(15), shown);
    EXPECT_TRUE(ktItemLock<ktFunction>(measures[0]->GetParent(0)));
}

TEST_F(CurveApproximationFilesTest, UndoBringsBackTheEquationOfAGraphWhereItHung) {
    ktDoc document;
    const ktItemLock<ktFunctionEquationMeasure> drawn(DrawGraphEquation(document));
    ASSERT_TRUE(drawn);
    Complete(*drawn);
    // The measure's element, its evaluation number aside (a new evaluation runs).
    const auto measureTag = [&document] {
        static const std::regex evaluation(R"re( value_id="-?\d+")re");
        return std::regex_replace(ChainStartTag(WithReferencesNumbered(SnapshotText(document)), "<equation_measure "),
                                  evaluation, "");
    };
    const std::string before = measureTag();
    ASSERT_FALSE(before.empty());
    // Undoing a later step rebuilds the document from the text stored before it.
    ASSERT_FALSE(Point(document, 5, 5).expired());
    ASSERT_TRUE(document.Undo());
    const auto measures = ChainFileItemsOf<ktFunctionEquationMeasure>(document);
    ASSERT_EQ(measures.size(), 1u);
    EXPECT_DOUBLE_EQ(measures[0]->GetFunctionAttachment()->GetParameter().GetValue(), 1.0);
    EXPECT_DOUBLE_EQ(measures[0]->GetFunctionAttachment()->GetOffset().y.GetValue(), -0.25);
    Complete(*measures[0]);
    EXPECT_EQ(measureTag(), before);
}

}  // namespace test_curve_approximation_files
}  // namespace qb
