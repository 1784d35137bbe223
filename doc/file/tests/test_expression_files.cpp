// Formula boxes and conics through the document text: saved and opened again, undone and
// redone, with the forms of their elements, an expression's complete value handed back
// without a new evaluation, and the older and incomplete forms a reader meets.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <regex>
#include <map>
#include <string>
#include <vector>

#include <wx/app.h>

#include "doc/file/doc_file_io.h"
#include "doc/file/tests/document_text_support.h"
#include "doc/file/tests/temporary_folder_support.h"
#include "doc/items/conic.h"
#include "doc/items/values/distance.h"
#include "doc/items/boxes/expression.h"
#include "doc/items/point.h"
#include "doc/model/doc.h"
#include "doc/model/results/background_evaluate_cancel.h"
#include "doc/model/results/tests/results_test_support.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/notation/layout/mui_string.h"

namespace qb {
namespace test_expression_files {

namespace fs = std::filesystem;
using document_text::Count;
using document_text::SnapshotText;

// Item ids are addresses, different in every write: number them by first appearance,
// the conics' point references included.
std::string WithIdsNumbered(const std::string& text) {
    static const std::regex reference(
        R"re(( (?:id|focus0|focus1|perimeter0|parabola_focus|vertex)=")(\d+)")re");
    return document_text::NumberedByFirstAppearance(text, reference);
}

// Evaluation numbers differ from one run of an evaluation to the next, and a plain
// formula box keeps the typeset structure it was read as (the same formula, but nested
// otherwise than the string it was typed as): both are left out of comparisons.
std::string WithoutEvaluationNumbers(const std::string& text) {
    static const std::regex number(R"re( value_id="-?\d+")re");
    static const std::regex box(R"re((<annotation name="expression" angle_mode="\d">)[^\]]*\]\]>)re");
    return std::regex_replace(std::regex_replace(text, number, " value_id=\"#\""), box, "$1#");
}

template <typename Kind>
std::vector<std::shared_ptr<Kind>> KindsIn(const ktDoc& document) {
    std::vector<std::shared_ptr<Kind>> found;
    for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items()) {
        // An expression is also an expression annotation: count each class exactly.
        if (const ktItem& it = *item; typeid(it) == typeid(Kind)) found.push_back(std::static_pointer_cast<Kind>(item));
    }
    return found;
}

void Delivered(ktItemSymbolicResult& item) {
    results_test_support::WaitForEnd(item.GetEvaluation());
    EXPECT_TRUE(results_test_support::WaitForNoRunningEvaluations());
    while (wxAppConsole::GetInstance() != nullptr && wxAppConsole::GetInstance()->HasPendingEvents()) wxAppConsole::GetInstance()->ProcessPendingEvents();
}

void CompleteExpressions(ktDoc& document) {
    document.Recompute(false);
    for (const auto& distance : KindsIn<ktDistanceMeasure>(document)) Delivered(*distance);
    for (const auto& expression : KindsIn<ktExpression>(document)) Delivered(*expression);
}

std::wstring ValueText(ktExpression& expression) {
    ktResult result;
    expression.GetCurrentResult(result);
    return result.GetValue().GetExpression().ToText(15);
}

std::string StartTagOf(const std::string& text, const std::string& start) {
    const std::size_t at = text.find(start);
    if (at == std::string::npos) return std::string();
    return text.substr(at, text.find('>', at) - at + 1);
}

bool LoadExpressionText(ktDoc& document, const std::string& text) {
    ktDocFileIO io;
    ktDoc::CommandScope step(&document, wxS("Load File"));
    return io.LoadSnapshot(document, reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

MUIRef Typed(const wchar_t* text) { return MUIRef(new MUIString(text)); }

// Points A (-3, 0), B (3, 0), C (0, 4); the ellipse with foci A, B through C, the parabola
// with focus C and vertex A; the distance AB named d; e = d + 1 evaluated, f = x^2 shown as
// its definition, and a plain formula box.
struct FormulaFigure {
    ktItemWeakRef a, b, c, ellipse, parabola, distance, e, f, box;
};

FormulaFigure DrawFormulaFigure(ktDoc& document) {
    ktDoc::CommandScope step(&document, wxS("Draw"));
    step.SetDiscard(false);
    FormulaFigure figure;
    figure.a = document.AddPoint(s_point(HBReal(-3.0), HBReal(0.0)), HBReal(0.0));
    figure.b = document.AddPoint(s_point(HBReal(3.0), HBReal(0.0)), HBReal(0.0));
    figure.c = document.AddPoint(s_point(HBReal(0.0), HBReal(4.0)), HBReal(0.0));
    figure.ellipse = document.AddEllipseOrHyperbola(figure.a, figure.b, figure.c, ktConic::kEllipse);
    figure.parabola = document.AddParabola(figure.c, figure.a);
    figure.distance = document.AddDistanceMeasure(figure.a, figure.b, 0, nullptr, nullptr, false);
    EXPECT_TRUE(document.RenameResult(figure.distance, wxS("d")));
    figure.e = document.AddExpression(s_point(HBReal(1.5), HBReal(-2.0)), Typed(L"d+1"), 0, nullptr, nullptr, 0);
    figure.f = document.AddExpression(s_point(HBReal(4.0), HBReal(2.0)), Typed(L"x^2"), 1, nullptr, nullptr, 0);
    figure.box = document.AddAnnotationExpression(s_point(HBReal(-1.0), HBReal(5.0)), Typed(L"y+1"));
    EXPECT_TRUE(document.RenameResult(figure.e, wxS("e")));
    EXPECT_TRUE(figure.ellipse.lock() && figure.parabola.lock() && figure.e.lock() && figure.f.lock() &&
                figure.box.lock());
    return figure;
}

class ExpressionFilesTest : public ::testing::Test {
  protected:
    results_test_support::ResultsEnvironment environment;

    void SetUp() override {
        InstallDocumentFileFormat();
    }
    wxString PathOf(const std::string& name) const { return folder_.PathOf(name); }

    temporary_folder::TemporaryFolder folder_{"qb_expression_files_"};
};

TEST_F(ExpressionFilesTest, FormulasAndConicsSurviveSaveAndOpen) {
    ktDoc original;
    const FormulaFigure drawn = DrawFormulaFigure(original);
    CompleteExpressions(original);
    const std::wstring eValue = ValueText(*ktItemLock<ktExpression>(drawn.e));
    ASSERT_FALSE(eValue.empty());
    ASSERT_TRUE(original.OnSaveDocument(PathOf("formulas.qb")));

    ktDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(PathOf("formulas.qb")));
    const auto expressions = KindsIn<ktExpression>(opened);
    ASSERT_EQ(expressions.size(), 2u);
    const auto e = expressions[0]->GetValueMode() == 0 ? expressions[0] : expressions[1];
    const auto f = e == expressions[0] ? expressions[1] : expressions[0];

    // The evaluated expression: its formula, name and place, and, evaluated again in the
    // reopened figure (the distance it names kept its name), the same value.
    CompleteExpressions(opened);
    EXPECT_EQ(e->GetOutputNameText(), L"e");
    EXPECT_EQ(e->GetLabelText(), ktItemLock<ktExpression>(drawn.e)->GetLabelText());
    EXPECT_DOUBLE_EQ(e->GetBoxX(), 1.5);
    EXPECT_DOUBLE_EQ(e->GetBoxY(), -2.0);
    EXPECT_EQ(ValueText(*e), eValue);
    // The expression shown as its definition.
    EXPECT_EQ(f->GetValueMode(), 1);
    EXPECT_EQ(f->GetLabelText(), ktItemLock<ktExpression>(drawn.f)->GetLabelText());
    // The plain box.
    const auto boxes = KindsIn<ktExpressionAnnotation>(opened);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->GetLabelText(), ktItemLock<ktExpressionAnnotation>(drawn.box)->GetLabelText());
    EXPECT_DOUBLE_EQ(boxes[0]->GetBoxY(), 5.0);

    // The conics by the same points in the same roles.
    std::map<std::wstring, HBGObject> points;
    for (const auto& point : KindsIn<ktPoint>(opened)) points[point->GetEngineObject().GetNameText()] = point->GetEngineObject();
    const auto conics = KindsIn<ktConic>(opened);
    ASSERT_EQ(conics.size(), 2u);
    int matched = 0;
    for (const auto& conic : conics) {
        if (conic->IsDefinedBy(points.at(L"A"), points.at(L"B"), points.at(L"C"))) ++matched;
        if (conic->IsParabolaDefinedBy(points.at(L"C"), points.at(L"A"))) ++matched;
    }
    EXPECT_EQ(matched, 2);

    // The same text again, but for the evaluation numbers.
    original.SetFilename(PathOf("formulas.qb"), false);
    EXPECT_EQ(WithoutEvaluationNumbers(WithIdsNumbered(SnapshotText(opened))),
              WithoutEvaluationNumbers(WithIdsNumbered(SnapshotText(original))));
}

TEST_F(ExpressionFilesTest, ACompleteValueComesBackWithTheTextWithoutANewEvaluation) {
    ktDoc original;
    const FormulaFigure drawn = DrawFormulaFigure(original);
    CompleteExpressions(original);
    const std::wstring eValue = ValueText(*ktItemLock<ktExpression>(drawn.e));
    std::vector<unsigned char> bytes;
    ktDocFileIO io;
    ASSERT_TRUE(io.WriteSnapshot(original, bytes));

    // Read as undo reads it: no refresh runs afterwards.
    ktDoc restored;
    {
        ktDoc::CommandScope step(&restored, wxS("Load File"));
        ASSERT_TRUE(io.LoadSnapshot(restored, bytes.data(), bytes.size()));
    }
    bool found = false;
    for (const auto& expression : KindsIn<ktExpression>(restored)) {
        if (expression->GetOutputNameText() != L"e") continue;
        found = true;
        EXPECT_FALSE(expression->IsPending());
        ktResult result;
        expression->GetCurrentResult(result);
        EXPECT_EQ(result.state, ktResult::kStateComplete);
        EXPECT_EQ(ValueText(*expression), eValue);
    }
    EXPECT_TRUE(found);
}

TEST_F(ExpressionFilesTest, TheElementsCarryTheFormatsAttributes) {
    ktDoc document;
    DrawFormulaFigure(document);
    CompleteExpressions(document);
    const std::string text = SnapshotText(document);

    EXPECT_EQ(Count(text, "<conic "), 2u);
    const std::string ellipseTag = StartTagOf(text, "<conic ");
    const std::string parabolaTag = StartTagOf(text.substr(text.find(ellipseTag) + ellipseTag.size()), "<conic ");
    EXPECT_NE(ellipseTag.find("type=\"0\""), std::string::npos) << ellipseTag;
    for (const char* name : {" focus0=", " focus1=", " perimeter0="}) EXPECT_NE(ellipseTag.find(name), std::string::npos);
    EXPECT_NE(parabolaTag.find("type=\"2\""), std::string::npos) << parabolaTag;
    EXPECT_NE(parabolaTag.find(" parabola_focus="), std::string::npos);
    EXPECT_NE(parabolaTag.find(" vertex="), std::string::npos);
    EXPECT_EQ(parabolaTag.find(" focus0="), std::string::npos);

    // The evaluated expression, in the order of its attributes, with its value; the one
    // shown as its definition is always complete.
    const std::string expression = StartTagOf(text, "<expression name=\"e\"");
    const std::vector<std::string> order = {"name=", " x=", " y=", " draw_index=", " type=\"0\"", " value_is_valid=\"1\"",
                                            " value_id="};
    std::size_t at = 0;
    for (const std::string& attribute : order) {
        const std::size_t found = expression.find(attribute, at);
        EXPECT_NE(found, std::string::npos) << attribute << " in " << expression;
        at = found == std::string::npos ? at : found;
    }
    EXPECT_NE(StartTagOf(text, "<expression name=\"").find("name="), std::string::npos);
    EXPECT_EQ(Count(text, "<annotation name=\"unevaluated\""), 2u);
    EXPECT_EQ(Count(text, "<annotation name=\"expression\""), 1u);
    EXPECT_NE(text.find("<expression_annotation x=\"-1.0000000000\" y=\"5.0000000000\""), std::string::npos);
    EXPECT_NE(text.find("name=\"value\""), std::string::npos);
    EXPECT_EQ(Count(text, "<result_settings"), 3u);  // the distance and the two expressions
}

TEST_F(ExpressionFilesTest, UndoAndRedoBringBackFormulasAndConics) {
    ktDoc document;
    const FormulaFigure drawn = DrawFormulaFigure(document);
    CompleteExpressions(document);
    const std::string before = WithIdsNumbered(SnapshotText(document));
    ASSERT_TRUE(document.AddExpression(s_point(HBReal(0.0), HBReal(0.0)), Typed(L"e*2"), 0, nullptr, nullptr, 0).lock());
    ASSERT_TRUE(document.AddParabola(drawn.b, drawn.c).lock());
    CompleteExpressions(document);
    const std::string after = WithIdsNumbered(SnapshotText(document));

    ASSERT_TRUE(document.Undo());
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(KindsIn<ktExpression>(document).size(), 2u);
    EXPECT_EQ(KindsIn<ktConic>(document).size(), 2u);
    EXPECT_EQ(KindsIn<ktExpressionAnnotation>(document).size(), 1u);
    CompleteExpressions(document);
    EXPECT_EQ(WithoutEvaluationNumbers(WithIdsNumbered(SnapshotText(document))), WithoutEvaluationNumbers(before));

    ASSERT_TRUE(document.Redo());
    ASSERT_TRUE(document.Redo());
    CompleteExpressions(document);
    EXPECT_EQ(KindsIn<ktExpression>(document).size(), 3u);
    EXPECT_EQ(KindsIn<ktConic>(document).size(), 3u);
    EXPECT_EQ(WithoutEvaluationNumbers(WithIdsNumbered(SnapshotText(document))), WithoutEvaluationNumbers(after));
}

// The number an expression's current value stands for, with the values its variables carry.
double ValueNumber(ktExpression& expression) {
    ktResult result;
    expression.GetCurrentResult(result);
    EXPECT_EQ(result.state, ktResult::kStateComplete);
    if (!result.GetValue().HasExpression() || !result.GetValue().GetExpression().IsScalar()) return 0.0;
    SymScalar value = result.GetValue().GetExpression().AsScalar();
    value.Reevaluate();
    return value.Value().GetValue();
}

// An expression in the variable of a distance constraint, typed before or after the
// constraint and shown as its value or as its definition: its value carries the variable's
// value (the length the constraint holds), and so does the value the file keeps for it,
// read back without a new evaluation.
TEST_F(ExpressionFilesTest, AnExpressionsValueCarriesTheValuesOfTheConstraintsVariables) {
    for (const int form : {0, 1})
    for (const bool typedFirst : {true, false}) {
        SCOPED_TRACE(form == 0 ? "shown as its value" : "shown as its definition");
        SCOPED_TRACE(typedFirst ? "expression typed first" : "constraint first");
        ktDoc document;
        document.SetDocIO(std::make_shared<ktDocFileIO>());
        const ktItemWeakRef a = document.AddPoint(s_point(HBReal(-1.0), HBReal(0.5)), HBReal(0.0));
        const ktItemWeakRef b = document.AddPoint(s_point(HBReal(2.0), HBReal(2.5)), HBReal(0.0));
        const auto expression = [&document, form] {
            return document.AddExpression(s_point(HBReal(1.5), HBReal(-2.0)), Typed(L"a+1"), form, nullptr, nullptr, 0);
        };
        const ktItemWeakRef typed = typedFirst ? expression() : ktItemWeakRef();
        ASSERT_TRUE(document.AddDistanceConstraint(a, b, ktValuePtr(std::wstring(L"a"))).lock());
        const ktItemLock<ktExpression> e(typedFirst ? typed : expression());
        ASSERT_TRUE(e);
        CompleteExpressions(document);
        const auto length = [](const ktItemWeakRef& p, const ktItemWeakRef& q) {
            return (ktItemLock<ktPoint>(p)->GetPositionOrOrigin() - ktItemLock<ktPoint>(q)->GetPositionOrOrigin())
                .Length()
                .GetValue();
        };
        const double ab = length(a, b);
        EXPECT_NEAR(ValueNumber(*e), ab + 1.0, 1e-9);

        const wxString path =
            PathOf(std::to_string(form) + (typedFirst ? "_typed_first.qb" : "_constraint_first.qb"));
        ASSERT_TRUE(document.OnSaveDocument(path));
        ktDoc opened;
        opened.SetDocIO(std::make_shared<ktDocFileIO>());
        ASSERT_TRUE(opened.OnOpenDocument(path));
        const auto expressions = KindsIn<ktExpression>(opened);
        ASSERT_EQ(expressions.size(), 1u);
        EXPECT_NEAR(ValueNumber(*expressions[0]), ab + 1.0, 1e-9);
    }
}

TEST_F(ExpressionFilesTest, OlderAndIncompleteElementsAreReadAsTheFormatSays) {
    const std::string text =
        "<kt><document>"
        "<point name=\"A\" id=\"1\" x=\"0\" y=\"0\"/>"
        "<point name=\"B\" id=\"2\" x=\"0\" y=\"1\"/>"
        // No type: nothing is rebuilt, and a later reference finds nothing.
        "<conic id=\"3\" index=\"-1\" draw_index=\"-1\" focus0=\"1\" focus1=\"2\" perimeter0=\"2\"/>"
        // Another type than 0, 1 and 2: nothing either.
        "<conic id=\"4\" type=\"4\" focus0=\"1\" focus1=\"2\" perimeter0=\"2\"/>"
        "<conic id=\"5\" type=\"2\" parabola_focus=\"2\" vertex=\"1\"/>"
        // The older form of the formula: a stored value, no typeset form.
        "<expression name=\"g\" x=\"1\" y=\"2\" type=\"0\" value_is_valid=\"0\" value_id=\"-1\">"
        "<symscalar name=\"expression\"><![CDATA[<math><apply><plus/><ci>t</ci><cn>3</cn></apply></math>]]></symscalar>"
        "</expression>"
        // A value said to be valid without one: made without a value.
        "<expression name=\"h\" x=\"0\" y=\"0\" type=\"0\" value_is_valid=\"1\"/>"
        "<expression_annotation x=\"2\" y=\"3\"/>"
        "</document></kt>";
    ktDoc loaded;
    ASSERT_TRUE(LoadExpressionText(loaded, text));
    const auto conics = KindsIn<ktConic>(loaded);
    ASSERT_EQ(conics.size(), 1u);
    EXPECT_EQ(conics[0]->GetStoredConicType(), ktConic::kParabola);

    const auto expressions = KindsIn<ktExpression>(loaded);
    ASSERT_EQ(expressions.size(), 2u);
    std::map<std::wstring, std::shared_ptr<ktExpression>> byName;
    for (const auto& expression : expressions) byName[expression->GetOutputNameText()] = expression;
    ASSERT_EQ(byName.count(L"g"), 1u);
    EXPECT_NE(byName[L"g"]->GetLabelText().find(L't'), std::wstring::npos) << byName[L"g"]->GetLabelText();
    EXPECT_TRUE(byName[L"g"]->GetDefinition().HasExpression());
    ASSERT_EQ(byName.count(L"h"), 1u);
    EXPECT_FALSE(byName[L"h"]->GetDefinition().HasExpression());
    const auto boxes = KindsIn<ktExpressionAnnotation>(loaded);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->GetLabelText(), L"");
}

}  // namespace test_expression_files
}  // namespace qb
