// The engine's name tables: counter to name for every geometry series and every kind
// generator, restarts, groups, release and reuse, and names chosen elsewhere (read from
// a file) reserved in their series.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/algebra/analysis_functionals.h"
#include "engine/algebra/function_lookup_map.h"
#include "engine/constraint/names/kind_name_generators.h"
#include "engine/constraint/names/name_generator.h"
#include "engine/constraint/names/name_space.h"

namespace qb {
namespace test_kind_names {

using Names = std::vector<std::wstring>;

// The n-th answer (from 0) of a series of a fresh geometry generator.
std::wstring NthOfSeries(int32_t series, int n) {
    // Each call builds its own spaces and generator, so no name held for one row of a table can
    // shift the counter of the next.
    NameSpaceArray spaces(8);
    GeometryNameGenerator geometry(spaces);
    HBName name;
    // Counter n needs n + 1 requests, since the first one answers counter 0; the names before the
    // last stay held but are thrown away here.
    for (int i = 0; i <= n; ++i) name = geometry.NextName(series);
    return name.GetText();
}

TEST(GeometryNameTable, CounterToNameForEverySeries) {
    struct Row {
        int32_t series;
        int counter;
        const wchar_t* text;
    };
    // Points have 26 one-letter names (counters 0 to 25), then two-letter names whose first letter
    // runs only from A to Y: 25 * 26 = 650 of them, counters 26 to 675, so 676 is AAA. Series 1
    // does the same with the six letters r to w: 6 single names, 5 * 6 = 30 pairs up to vw at 35,
    // then rrr at 36. Series numbers outside 1 to 7, such as 0, -3 and 8, fall back to v with a
    // number.
    const Row rows[] = {
        {2, 0, L"A"},   {2, 1, L"B"},    {2, 25, L"Z"},    {2, 26, L"AA"}, {2, 51, L"AZ"},
        {2, 52, L"BA"}, {2, 675, L"YZ"}, {2, 676, L"AAA"}, {1, 0, L"r"},   {1, 5, L"w"},
        {1, 6, L"rr"},  {1, 35, L"vw"},  {1, 36, L"rrr"},  {3, 0, L"L0"},  {3, 12, L"L12"},
        {4, 0, L"C0"},  {5, 0, L"u0"},   {6, 0, L"x0"},    {7, 2, L"y2"},  {0, 0, L"v0"},
        {-3, 1, L"v1"}, {8, 0, L"v0"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(NthOfSeries(row.series, row.counter), row.text)
            << "series " << row.series << " counter " << row.counter;
    }
}

TEST(GeometryNameTable, NoTwoLetterPointNameStartsWithZ) {
    NameSpaceArray spaces(8);
    GeometryNameGenerator geometry(spaces);
    // The last two-letter name has counter 675, so 700 requests cover all of them and run 24 names
    // into the three-letter ones.
    for (int n = 0; n < 700; ++n) {
        const std::wstring text = geometry.NextName(2).GetText();
        EXPECT_FALSE(text.size() == 2 && text[0] == L'Z') << text;
    }
}

TEST(GeometryNameTable, ReleasedLastNameIsReusedAndHeldNamesAreSkipped) {
    NameSpaceArray spaces(8);
    GeometryNameGenerator geometry(spaces);
    // A and B are taken and stay held, which makes the next name C the last one given.
    geometry.NextName(2);
    geometry.NextName(2);
    const HBName c = geometry.NextName(2);
    geometry.Release(c);
    EXPECT_FALSE(geometry.Holds(c));
    // Releasing the last name steps the series back, so C comes again rather than D.
    EXPECT_EQ(geometry.NextName(2).GetText(), L"C");
    EXPECT_TRUE(geometry.Holds(c));
    // A line named by hand "L0" makes the line series start at L1.
    geometry.ReserveIn(3, HBName(L"L0"));
    // The line series has given nothing yet, but its first candidate L0 is held, so the counter
    // moves on to 1.
    EXPECT_EQ(geometry.NextName(3).GetText(), L"L1");
}

TEST(GeometryNameTable, NamesReadFromAFileAreReservedAndGivenBack) {
    NameSpaceArray spaces(8);
    GeometryNameGenerator geometry(spaces);
    // A document with the points A, B and C, named as it is read.
    for (const wchar_t* text : {L"A", L"B", L"C"}) geometry.ReserveIn(2, HBName(text));
    // ReserveIn holds the three names without a request for them; the next point skips A, B and C.
    EXPECT_EQ(geometry.NextName(2).GetText(), L"D");
    // A name of another series is skipped too: a point may not be called L0 twice.
    geometry.ReserveIn(2, HBName(L"L0"));
    // L0 was reserved in the point series 2, yet series 3 passes over it, because a candidate is
    // checked against the names of the other series too.
    EXPECT_EQ(geometry.NextName(3).GetText(), L"L1");
    // Deleting the point B gives its name back.
    geometry.Release(HBName(L"B"));
    // The release takes effect for a name that came in through ReserveIn, not NextName, and leaves
    // its neighbour A held.
    EXPECT_FALSE(geometry.Holds(HBName(L"B")));
    EXPECT_TRUE(geometry.Holds(HBName(L"A")));
}

class KindNames : public ::testing::Test {
  protected:
    // Both lookup-map spaces keep references to the maps, so a variable or function that a test
    // enters later is seen by the next request without pushing anything again.
    KindNames() : spaces_(9), kinds_(&spaces_) {
        spaces_.Push(std::make_unique<SymScalarLookupMapNameSpace>(variables_));
        spaces_.Push(std::make_unique<SymFunctionLookupMapNameSpace>(functions_));
    }

    Names Sequence(int32_t kind, int count) {
        Names texts;
        HBName name;
        for (int i = 0; i < count; ++i) {
            // Only the first request restarts the kind, so each call to Sequence begins at counter
            // 0 whatever was asked before.
            EXPECT_TRUE(kinds_.NextName(name, kind, i == 0));
            texts.push_back(name.GetText());
        }
        return texts;
    }

    // The order of these members matters: the maps come before the spaces that refer to them, and
    // the spaces before the generators that get their address. Members are destroyed in reverse,
    // so nothing outlives what it points to.
    SymScalarLookupMap variables_;
    SymFunctionLookupMap functions_;
    NameSpaceArray spaces_;
    KindNameGenerators kinds_;
};

TEST_F(KindNames, CounterToNameForEverySingleKind) {
    // Single letters come first and subscripts start at 0 once they run out: kind 0 has eight
    // letters, so counter 8 is a[0] and counter 9 is a[1]. Kinds 1, 2, 9 and 11 do the same after
    // seven, five, two and one letters, while kind 3 has subscripts from the start.
    EXPECT_EQ(Sequence(0, 10),
              (Names{L"a", L"b", L"c", L"d", L"e", L"f", L"g", L"h", L"a[0]", L"a[1]"}));
    EXPECT_EQ(Sequence(1, 9), (Names{L"\u03B8", L"\u03C6", L"\u03C8", L"\u03C9", L"\u03B1",
                                     L"\u03B2", L"\u03B3", L"\u03B8[0]", L"\u03B8[1]"}));
    EXPECT_EQ(Sequence(2, 6), (Names{L"r", L"s", L"t", L"u", L"v", L"r[0]"}));
    EXPECT_EQ(Sequence(3, 2), (Names{L"m[0]", L"m[1]"}));
    EXPECT_EQ(Sequence(9, 3), (Names{L"t", L"s", L"t[0]"}));
    EXPECT_EQ(Sequence(11, 2), (Names{L"n", L"n[0]"}));
}

TEST_F(KindNames, NothingIsReservedSoARestartGivesTheSameName) {
    HBName first;
    HBName second;
    ASSERT_TRUE(kinds_.NextName(first, 0, true));
    ASSERT_TRUE(kinds_.NextName(second, 0, true));
    EXPECT_EQ(first.GetText(), L"a");
    EXPECT_EQ(second.GetText(), L"a");
    // Without a restart the sequence continues.
    ASSERT_TRUE(kinds_.NextName(second, 0, false));
    // The restart before it had answered a, counter 0, so the sequence goes on with counter 1.
    EXPECT_EQ(second.GetText(), L"b");
}

TEST_F(KindNames, DocumentVariablesAndFunctionsAreSkipped) {
    variables_.Insert(SymScalar(std::wstring(L"a"), HBReal(2.0)));
    functions_.Register(SymFunction(new SymGenericFunction(HBName(L"b"), SymFunction())));
    HBName name;
    ASSERT_TRUE(kinds_.NextName(name, 0, true));
    // a is refused by the variable map and b by the function map, so the third letter is the first
    // free one.
    EXPECT_EQ(name.GetText(), L"c");
}

TEST_F(KindNames, KindsWithoutASingleSequenceLeaveTheOutputAlone) {
    // Kinds 4 to 8 and 10 answer through NextNameGroup only; 12, -1 and 99 stand for no sequence.
    // The name is filled in beforehand so that a write on the failing path would show.
    for (int32_t kind : {4, 5, 6, 7, 8, 10, 12, -1, 99}) {
        HBName name(L"keep");
        EXPECT_FALSE(kinds_.NextName(name, kind, true)) << kind;
        EXPECT_EQ(name.GetText(), L"keep");
    }
    for (int32_t kind : {0, 1, 2, 3, 9, 11, 12, -1}) {
        std::vector<HBName> group{HBName(L"keep")};
        EXPECT_FALSE(kinds_.NextNameGroup(kind, group)) << kind;
        ASSERT_EQ(group.size(), 1u);
    }
}

TEST_F(KindNames, GroupsForEveryGroupKind) {
    struct Row {
        int32_t kind;
        Names texts;
    };
    // All names of a group share one subscript. Kinds 7 and 8 both contain d[0], e[0] and f[0];
    // the rows can still share one fixture because handing out a group does not hold its names.
    const Row rows[] = {
        {4, {L"x[0]", L"y[0]"}},
        {5, {L"u[0]", L"v[0]"}},
        {6, {L"A[0]", L"B[0]", L"C[0]"}},
        {7, {L"d[0]", L"e[0]", L"f[0]"}},
        {8, {L"a[0]", L"b[0]", L"c[0]", L"d[0]", L"e[0]", L"f[0]"}},
        {10, {L"m[0]", L"b[0]"}},
    };
    for (const Row& row : rows) {
        std::vector<HBName> group;
        ASSERT_TRUE(kinds_.NextNameGroup(row.kind, group));
        Names texts;
        for (const HBName& name : group) texts.push_back(name.GetText());
        EXPECT_EQ(texts, row.texts) << "kind " << row.kind;
    }
}

TEST_F(KindNames, GroupsTakeTheLowestWhollyFreeSubscriptOnEveryCall) {
    variables_.Insert(SymScalar(HBName(L"x", L"0"), HBReal(1.0)));
    std::vector<HBName> group;
    ASSERT_TRUE(kinds_.NextNameGroup(4, group));
    // y[0] is free, but x[0] is a variable, so subscript 0 is passed over for the whole group.
    EXPECT_EQ(group[0].GetText(), L"x[1]");
    EXPECT_EQ(group[1].GetText(), L"y[1]");
    // Two calls without using the names give the same group.
    ASSERT_TRUE(kinds_.NextNameGroup(4, group));
    EXPECT_EQ(group[0].GetText(), L"x[1]");
}

}  // namespace test_kind_names
}  // namespace qb
