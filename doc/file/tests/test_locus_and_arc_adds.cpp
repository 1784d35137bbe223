// Adding loci and arcs in a real document with the real engine and file format: a circle's
// locus is its envelope's two branches, an equivalent locus is reused and takes the new
// variable and range, and an arc ties its end points to the curve with incidences while
// the curve stays shown or hidden as it was. Each add is one step for undo and redo.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doc/file/doc_file_io.h"
#include "doc/file/tests/document_text_support.h"
#include "doc/items/arc.h"
#include "doc/items/circle.h"
#include "doc/items/incidence.h"
#include "doc/items/locus.h"
#include "doc/items/point.h"
#include "doc/model/doc.h"
#include "doc/model/results/background_evaluate_cancel.h"
#include "engine/constraint/constraint_engine.h"

namespace qb {
namespace test_locus_and_arc_adds {

template <typename Kind>
std::vector<std::shared_ptr<Kind>> AddedItemsOf(const ktDoc& document) {
    std::vector<std::shared_ptr<Kind>> found;
    for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items())
        if (auto kind = std::dynamic_pointer_cast<Kind>(item)) found.push_back(kind);
    return found;
}

class LocusAndArcAdds : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallDocumentFileFormat();
        ktBackgroundEvaluateCancel::Install();
        document.SetDocIO(std::make_shared<ktDocFileIO>());
    }

    ktItemWeakRef Point(double x, double y) { return document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0)); }
    static SymScalar Parsed(const wchar_t* text) {
        SymScalar value;
        EXPECT_TRUE(ktDoc::ParseExpression(wxString(text), value, 0)) << wxString(text);
        return value;
    }
    static SymScalar Variable(const wchar_t* name) {
        SymScalar variable;
        EXPECT_TRUE(ktDoc::ParseVariableName(wxString(name), variable));
        return variable;
    }
    // A point held at (x, y), expressions of the figure's variables.
    ktItemWeakRef PointAt(const wchar_t* x, const wchar_t* y) {
        const ktItemWeakRef point = Point(0.5, 0.5);
        bool accepted = false;
        document.GetEngine()->AddCoordinates(document.GetEngineObject(point), Parsed(x), Parsed(y), accepted);
        EXPECT_TRUE(accepted);
        return point;
    }
    std::string Text() {
        document.Recompute(false);
        return document_text::WithReferencesNumbered(document_text::SnapshotText(document));
    }
    std::size_t Entries() { return document.GetCommandProcessor()->GetCount(); }
    static bool Visible(const ktItemWeakRef& item) {
        const ktItemPtr locked = item.lock();
        return locked->GetDisplayProperties().GetVisible(locked->GetDisplayKind());
    }
    static void Range(const ktLocus& locus, double start, double end) {
        EXPECT_EQ(locus.GetDomainStart(), HBReal(start));
        EXPECT_EQ(locus.GetDomainEnd(), HBReal(end));
    }

    ktDoc document;
};

TEST_F(LocusAndArcAdds, ACirclesLocusIsTheTwoBranchesOfItsEnvelope) {
    // A circle of radius 3 whose centre runs along the x axis with t.
    const ktItemWeakRef circle = document.AddCircle(PointAt(L"t", L"0"), Point(3, 0));
    ASSERT_FALSE(circle.expired());
    const std::string before = Text();
    const std::size_t entries = Entries();
    const ktItemLock<ktLocus> returned(document.AddLocus(circle, Variable(L"t"), HBReal(0.0), HBReal(1.0)));
    ASSERT_TRUE(returned);
    EXPECT_EQ(Entries(), entries + 1);
    EXPECT_EQ(document.GetCommandProcessor()->GetNames().back(), wxS("Add Locus"));
    EXPECT_EQ(returned->GetCircleEnvelopeSide(), 1);
    auto loci = AddedItemsOf<ktLocus>(document);
    ASSERT_EQ(loci.size(), 2u);
    EXPECT_NE(loci[0]->GetCircleEnvelopeSide(), loci[1]->GetCircleEnvelopeSide());
    const std::string after = Text();

    // Again: nothing new, and both branches take the new range.
    EXPECT_EQ(document.AddLocus(circle, Variable(L"t"), HBReal(-2.0), HBReal(3.0)).lock().get(), returned.Get());
    loci = AddedItemsOf<ktLocus>(document);
    ASSERT_EQ(loci.size(), 2u);
    for (const auto& locus : loci) Range(*locus, -2, 3);

    // One branch alone: -1 is no branch; an existing branch is returned as it is.
    EXPECT_TRUE(document.AddLocusBranch(circle, Variable(L"t"), -1, HBReal(0.0), HBReal(1.0), true).expired());
    EXPECT_EQ(document.AddLocusBranch(circle, Variable(L"t"), 1, HBReal(0.0), HBReal(9.0), false).lock().get(),
              returned.Get());
    Range(*returned, -2, 3);

    ASSERT_TRUE(document.Undo());  // the new range
    ASSERT_TRUE(document.Undo());  // the loci
    EXPECT_EQ(Text(), before);
    EXPECT_TRUE(AddedItemsOf<ktLocus>(document).empty());
    ASSERT_TRUE(document.Redo());
    EXPECT_EQ(Text(), after);
}

TEST_F(LocusAndArcAdds, AnEquivalentHiddenLocusIsShownWithTheNewVariableAndRange) {
    const ktItemWeakRef traced = PointAt(L"t", L"t^2");
    const ktItemWeakRef first = document.AddLocus(traced, Variable(L"t"), HBReal(0.0), HBReal(1.0));
    ASSERT_FALSE(first.expired());
    ASSERT_TRUE(document.SetItemHidden(first, true));
    const std::size_t entries = Entries();
    const ktItemLock<ktLocus> again(document.AddLocus(traced, Variable(L"t"), HBReal(-1.0), HBReal(4.0)));
    ASSERT_TRUE(again);
    EXPECT_EQ(again.Get(), first.lock().get());
    EXPECT_EQ(AddedItemsOf<ktLocus>(document).size(), 1u);
    EXPECT_TRUE(Visible(first));
    Range(*again, -1, 4);
    // Shown, then its parameters: two steps, each undone on its own.
    EXPECT_EQ(Entries(), entries + 2);
    EXPECT_EQ(document.GetCommandProcessor()->GetNames().back(), wxS("Set Curve Parameters"));
    ASSERT_TRUE(document.Undo());
    const ktItemLock<ktLocus> undone(AddedItemsOf<ktLocus>(document).front());
    Range(*undone, 0, 1);
}

TEST_F(LocusAndArcAdds, AnArcTiesItsEndsToTheCurveAndKeepsTheCurveHidden) {
    const ktItemWeakRef circle = document.AddCircle(Point(0, 0), Point(0, 2));
    ASSERT_TRUE(document.SetItemHidden(circle, true));
    const std::string before = Text();
    const std::size_t entries = Entries();
    ktItemWeakRef start;
    ktItemWeakRef end = Point(0, -2);
    const std::string withEnd = Text();
    const ktItemLock<ktArc> arc(document.AddArc(circle, HBReal(0.0), HBReal(0.0), start, end));
    ASSERT_TRUE(arc);
    EXPECT_EQ(document.GetCommandProcessor()->GetNames().back(), wxS("Add Arc"));
    EXPECT_EQ(Entries(), entries + 2);  // the given end point, then the arc
    // The missing end is a new point of the circle at the parameter 0: (2, 0).
    const ktItemPtr made = start.lock();
    ASSERT_TRUE(made);
    EXPECT_NEAR(made->GetEngineObject()->as_point().x.GetValue(), 2.0, 1e-9);
    EXPECT_FALSE(Visible(circle));
    // Both ends lie on the circle through incidence items of their own.
    const auto incidences = AddedItemsOf<ktIncidence>(document);
    EXPECT_EQ(incidences.size(), 2u);
    // The end points are drawn above the arc.
    std::size_t arcAt = 0;
    std::size_t startAt = 0;
    std::size_t at = 0;
    for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items()) {
        if (item.get() == arc.Get()) arcAt = at;
        if (item == made) startAt = at;
        ++at;
    }
    EXPECT_GT(startAt, arcAt);
    const std::string after = Text();

    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(Text(), withEnd);
    EXPECT_TRUE(AddedItemsOf<ktArc>(document).empty());
    EXPECT_TRUE(AddedItemsOf<ktIncidence>(document).empty());
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(Text(), before);
    ASSERT_TRUE(document.Redo());
    ASSERT_TRUE(document.Redo());
    EXPECT_EQ(Text(), after);
}

TEST_F(LocusAndArcAdds, TakingBackWhatARefusedArcMadeLeavesTheFigureAsBefore) {
    // The engine makes every arc it is asked for; the take-back that a refusal runs is
    // exercised on the points and incidences an arc add makes.
    const ktItemWeakRef circle = document.AddCircle(Point(0, 0), Point(0, 2));
    const std::string before = Text();
    const ktItemWeakRef point = Point(2, 0);
    const ktItemWeakRef incidence = document.AddIncidence(point, circle);
    ASSERT_FALSE(incidence.expired());
    ASSERT_NE(Text(), before);
    {
        ktDoc::CommandScope step(&document, wxS("Refused Add"));
        document.RemoveItemsMadeForRefusedAdd({point, incidence});
    }
    EXPECT_TRUE(point.expired());
    EXPECT_TRUE(incidence.expired());
    EXPECT_EQ(Text(), before);
}

}  // namespace test_locus_and_arc_adds
}  // namespace qb
