/*
 * Checks caret moves, hit tests, selections and cursor lifting on small formulas with exact pixel
 * positions. The fixture builds one row, measures it and then places it, because vertical moves,
 * hit tests and caret lines depend on coordinates. The tests pass in a cursor, which is an object
 * plus a position on it, and check the answer and where the cursor ends up. Objects are compared
 * by address, so equal text in another object does not count. Hits and selections in a string that
 * is an item of the row are reported on the row, while those inside the numerator stay on it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/notation/layout/tests/layout_builders.h"
#include "engine/notation/layout/tests/recording_display.h"

namespace qb {
namespace test_mui_cursor {

using namespace layout_test;

// The row "ab", (x+1)/2, "cd", measured and placed at the origin:
//   "ab" at (0, 10), 16 x 16; the fraction at (16, 0), 32 x 36 with the numerator
//   "x+1" at (20, 0) and the denominator "2" at (28, 20); "cd" at (48, 10).
class CursorTest : public ::testing::Test {
  protected:
    CursorTest()
        : ab(S(L"ab")),
          numerator(S(L"x+1")),
          denominator(S(L"2")),
          fraction(Frac(numerator, denominator)),
          cd(S(L"cd")),
          row(Row({ab, fraction, cd})) {
        // Measure sets sizes and offsets within the parent, and Place turns them into absolute
        // positions, so the two calls cannot be swapped.
        row->Measure(0);
        row->Place(0, 0, 0);
    }

    // One step from (object, position); the answer and where the cursor went.
    std::pair<int32_t, MUICursor> Step(const MUIRef& object, int32_t position, int32_t direction,
                                       bool descend = true) const {
        // MoveCursor writes its result into the cursor it is given, so a step starts from a new
        // one and the case table stays unchanged. The cursor is returned for an edge answer too.
        MUICursor cursor(object, position);
        const int32_t answer = row->MoveCursor(cursor, direction, descend);
        return {answer, cursor};
    }

    // Declaration order matters here, because members are initialised in this order: current is
    // built from display, the fraction needs its two strings, and the row needs the fraction.
    RecordingDisplay display;
    CurrentMathDisplay current{display};
    MUIRef ab, numerator, denominator, fraction, cd, row;
};

TEST_F(CursorTest, Geometry) {
    // Length counts caret positions: 2 for "ab", 1 for the fraction, 2 for "cd" and 1 for the end
    // of the row, so positions run from 0 to 5.
    EXPECT_EQ(row->Length(), 6);
    EXPECT_EQ(fraction->Box().absX, 16);
    EXPECT_EQ(numerator->Box().absX, 20);
    // Centred under the 24 wide numerator: 20 + (24 - 8) / 2 = 28.
    EXPECT_EQ(denominator->Box().absX, 28);
    EXPECT_EQ(denominator->Box().absY, 20);
    EXPECT_EQ(cd->Box().absX, 48);
}

TEST_F(CursorTest, MovesFollowTheRules) {
    struct Case {
        const char* what;
        MUIRef from;
        int32_t position;
        int32_t direction;
        bool descend;
        int32_t answer;
        MUIRef to;
        int32_t toPosition;
    };
    // Sideways moves enter the wider part of the fraction and leave to row position 2 or 3.
    // Vertical moves keep the caret's x: numerator position 2 is at 20 + 16 = 36, the right edge
    // of the "2", which gives denominator position 1. At the row's edges the cursor ends on the
    // outermost string, so row position 5 becomes cd position 2. Without descending, the fraction
    // is stepped over as one unit, from 2 to 3.
    const std::vector<Case> cases = {
        {"end of ab, right: into the wider part", ab, 2, kMUIRight, true, kMUIMoved, numerator, 0},
        {"row position before the fraction, right", row, 2, kMUIRight, true, kMUIMoved, numerator,
         0},
        {"start of cd, left: end of the wider part", cd, 0, kMUILeft, true, kMUIMoved, numerator,
         3},
        {"end of the numerator, right: after the fraction", numerator, 3, kMUIRight, true,
         kMUIMoved, row, 3},
        {"start of the numerator, left: before the fraction", numerator, 0, kMUILeft, true,
         kMUIMoved, row, 2},
        {"down from the numerator lands under the caret", numerator, 2, kMUIDown, true, kMUIMoved,
         denominator, 1},
        {"up from the denominator lands over the caret", denominator, 0, kMUIUp, true, kMUIMoved,
         numerator, 1},
        {"up from the numerator is the edge", numerator, 3, kMUIUp, true, kMUIAtEdge, numerator, 3},
        {"inside a string", ab, 1, kMUILeft, true, kMUIMoved, row, 0},
        {"start of the row, left", row, 0, kMUILeft, true, kMUIAtEdge, ab, 0},
        {"end of the row, right", row, 5, kMUIRight, true, kMUIAtEdge, cd, 2},
        {"flat positions without descending", row, 2, kMUIRight, false, kMUIMoved, row, 3},
        {"a position the row does not hold", S(L"elsewhere"), 0, kMUIRight, true, kMUINotInside,
         MUIRef(nullptr), 0},
    };
    for (const Case& c : cases) {
        const auto [answer, cursor] = Step(c.from, c.position, c.direction, c.descend);
        EXPECT_EQ(answer, c.answer) << c.what;
        // Only a null handle skips the cursor check. A default-made MUIRef would not do, since it
        // holds an empty string and would be compared.
        if (c.to) {
            EXPECT_EQ(cursor.object.get(), c.to.get()) << c.what;
            EXPECT_EQ(cursor.position, c.toPosition) << c.what;
        }
    }
}

// A table answers kMUIAtEdge above its first row and below its last, so that a container can take
// over the move. Sideways it walks through the cells, from the end of a to the start of b and
// back.
TEST_F(CursorTest, TablesReportTheirEdges) {
    const MUIRef a = S(L"a"), b = S(L"b");
    const MUIRef table = Table(2, 1, {a, b});
    table->Measure(0);
    table->Place(0, 0, 0);
    MUICursor cursor(a, 0);
    EXPECT_EQ(table->MoveCursor(cursor, kMUIUp, true), kMUIAtEdge);
    cursor = MUICursor(b, 1);
    EXPECT_EQ(table->MoveCursor(cursor, kMUIDown, true), kMUIAtEdge);
    cursor = MUICursor(a, 1);
    EXPECT_EQ(table->MoveCursor(cursor, kMUIRight, true), kMUIMoved);
    EXPECT_EQ(cursor.object.get(), b.get());
    EXPECT_EQ(cursor.position, 0);
    EXPECT_EQ(table->MoveCursor(cursor, kMUILeft, true), kMUIMoved);
    EXPECT_EQ(cursor.object.get(), a.get());
    EXPECT_EQ(cursor.position, 1);
    cursor = MUICursor(a, 0);
    EXPECT_EQ(table->MoveCursor(cursor, kMUIDown, true), kMUIMoved);
    EXPECT_EQ(cursor.object.get(), b.get());

    // In a fraction over a table, up from the table's first row is the fraction's edge
    // too, and down from its last row enters the denominator.
    const MUIRef over = Frac(table, S(L"d"));
    // The table was placed at the origin before. As a numerator it moves right by the fraction's
    // pad, so positions have to be computed again from the new root.
    over->Measure(0);
    over->Place(0, 0, 0);
    cursor = MUICursor(a, 0);
    EXPECT_EQ(over->MoveCursor(cursor, kMUIUp, true), kMUIAtEdge);
    cursor = MUICursor(b, 0);
    EXPECT_EQ(over->MoveCursor(cursor, kMUIDown, true), kMUIMoved);
    EXPECT_EQ(cursor.object.get(), static_cast<const MUIDivide&>(*over).Denominator().get());
}

TEST_F(CursorTest, SumsAndScripts) {
    const MUIRef n = S(L"n"), k = S(L"k=1"), body = S(L"k");
    const MUIRef sum = SumOp(n, k, body);
    sum->Measure(0);
    sum->Place(0, 0, 0);
    MUICursor cursor(sum, 0);
    EXPECT_EQ(sum->MoveCursor(cursor, kMUIRight, true), kMUIMoved);
    EXPECT_EQ(cursor.object.get(), k.get());  // the wider limit
    // The body starts at x 18 and n covers 6 to 12, so the end of n, position 1, is the place
    // nearest to the caret.
    cursor = MUICursor(body, 0);
    EXPECT_EQ(sum->MoveCursor(cursor, kMUIUp, true), kMUIMoved);
    EXPECT_EQ(cursor.object.get(), n.get());
    EXPECT_EQ(cursor.position, 1);
    cursor = MUICursor(n, 1);
    EXPECT_EQ(sum->MoveCursor(cursor, kMUIRight, true), kMUIMoved);
    EXPECT_EQ(cursor.object.get(), body.get());
    EXPECT_EQ(cursor.position, 0);
    // Leaving the body puts the cursor on the sum itself, where position 1 is behind it and
    // position 0 in front.
    cursor = MUICursor(body, 1);
    EXPECT_EQ(sum->MoveCursor(cursor, kMUIRight, true), kMUIMoved);
    EXPECT_EQ(cursor.object.get(), sum.get());
    EXPECT_EQ(cursor.position, 1);

    const MUIRef x = S(L"x"), two = S(L"2");
    // The power is never measured, so these sideways steps have to work from the structure alone.
    const MUIRef power = Sup(x, two);
    cursor = MUICursor(x, 1);
    EXPECT_EQ(power->MoveCursor(cursor, kMUIRight, true), kMUIMoved);
    EXPECT_EQ(cursor.object.get(), two.get());
    EXPECT_EQ(cursor.position, 0);
    cursor = MUICursor(power, 1);
    EXPECT_EQ(power->MoveCursor(cursor, kMUILeft, true), kMUIMoved);
    EXPECT_EQ(cursor.object.get(), two.get());
    EXPECT_EQ(cursor.position, 1);
}

TEST_F(CursorTest, HitTests) {
    struct Case {
        const char* what;
        int32_t x;
        int32_t y;
        MUIRef object;
        int32_t position;
    };
    // A hit goes to the nearer side of a character, 8 wide: x 3 gives 0 and x 5 gives 1. In the
    // numerator, x 30 is 10 past its start at 20, the left half of the second character, which
    // gives 1. The outer pixels of the fraction, which covers 16 to 48, belong to the row, so the
    // caret can be put beside the fraction. Points outside the row go to position 0 or 5.
    const std::vector<Case> cases = {
        {"left half of the first character", 3, 15, row, 0},
        {"right half of the first character", 5, 15, row, 1},
        {"in the numerator", 30, 5, numerator, 1},
        {"in the denominator", 30, 30, denominator, 0},
        {"in the fraction's left margin", 17, 5, row, 2},
        {"in the fraction's right margin", 47, 5, row, 3},
        {"past the end", 100, 15, row, 5},
        {"left of everything", -5, 15, row, 0},
    };
    for (const Case& c : cases) {
        const MUICursor hit = row->HitTest(c.x, c.y);
        EXPECT_EQ(hit.object.get(), c.object.get()) << c.what;
        EXPECT_EQ(hit.position, c.position) << c.what;
    }
}

TEST_F(CursorTest, CaretLineAndCursorPoints) {
    int32_t x = 0, top = 0, bottom = 0;
    // One character into the numerator is 20 + 8 = 28. The line is as high as the numerator, not
    // as the row.
    MUICursor(numerator, 1).GetCaretLine(x, top, bottom);
    EXPECT_EQ(x, 28);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(bottom, 16);
    int32_t y = 0;
    row->CursorPoint(3, x, y);  // the start of "cd"
    EXPECT_EQ(x, 48);
    // The point is at the centre of "cd": 10 + 16 / 2 = 18.
    EXPECT_EQ(y, 18);
    row->CursorPoint(5, x, y);  // past the items: the row's right edge and centre
    EXPECT_EQ(x, 64);
    EXPECT_EQ(y, 18);
}

TEST_F(CursorTest, Selections) {
    struct Case {
        const char* what;
        MUICursor a;
        MUICursor b;
        MUIRef object;
        int32_t start;
        int32_t end;
    };
    // A selection is a range on one object. An end inside the fraction takes in the whole fraction
    // when the other end lies in a different part, so numerator 1 to cd 1 starts at 2 and ends at
    // 3 + 1 = 4. The ends may come in either order. A cursor that the row does not hold gives the
    // empty range 0 to 0.
    const std::vector<Case> cases = {
        {"from the numerator into cd: the whole fraction and c",
         {numerator, 1},
         {cd, 1},
         row,
         2,
         4},
        {"the same, reversed", {cd, 1}, {numerator, 1}, row, 2, 4},
        {"both ends in one numerator", {numerator, 3}, {numerator, 1}, numerator, 1, 3},
        {"inside one string item", {ab, 1}, {ab, 2}, row, 1, 2},
        {"numerator to denominator: the fraction", {numerator, 0}, {denominator, 1}, row, 2, 3},
        {"a cursor outside the row", {S(L"z"), 0}, {ab, 1}, row, 0, 0},
    };
    for (const Case& c : cases) {
        const MUISelection selection = row->SelectRange(c.a, c.b);
        EXPECT_EQ(selection.object.get(), c.object.get()) << c.what;
        EXPECT_EQ(selection.start, c.start) << c.what;
        EXPECT_EQ(selection.end, c.end) << c.what;
    }

    const MUISelection selection = row->SelectRange({numerator, 1}, {cd, 1});
    EXPECT_EQ(selection.Extract()->ToLinearText(), L"(x+1)/(2)c");
    int32_t from = 0, top = 0, to = 0, bottom = 0;
    // The rectangle runs from the fraction's left edge to behind the c, 48 + 8 = 56, with the
    // height of the fraction. The arguments are left, top, right, bottom.
    selection.GetRect(from, top, to, bottom);
    EXPECT_EQ(from, 16);
    EXPECT_EQ(to, 56);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(bottom, 36);
    EXPECT_EQ(selection.GetStart().position, 2);
    EXPECT_EQ(selection.GetEnd().position, 4);
}

TEST_F(CursorTest, LiftAndContain) {
    EXPECT_TRUE(row->ContainsCursor({numerator, 1}));
    EXPECT_TRUE(fraction->ContainsCursor({fraction, 0}));
    EXPECT_FALSE(ab->ContainsCursor({cd, 0}));
    MUICursor cursor(numerator, 1);
    // Lifting moves the cursor to the object the call is made on, at the side the direction names:
    // position 1 on the fraction, or 2 + 1 = 3 on the row.
    fraction->LiftCursor(cursor, kMUIRight);
    EXPECT_EQ(cursor.object.get(), fraction.get());
    EXPECT_EQ(cursor.position, 1);
    cursor = MUICursor(numerator, 1);
    row->LiftCursor(cursor, kMUIRight);
    EXPECT_EQ(cursor.object.get(), row.get());
    EXPECT_EQ(cursor.position, 3);
    // The offset inside "cd" is dropped: lifting goes to the item's left edge, 3, and not to the
    // matching row position, 4.
    cursor = MUICursor(cd, 1);
    row->LiftCursor(cursor, kMUILeft);
    EXPECT_EQ(cursor.position, 3);
}

}  // namespace test_mui_cursor
}  // namespace qb
