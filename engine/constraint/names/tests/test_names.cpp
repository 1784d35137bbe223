// Name spaces and name generators: the sequences, skipping held names, rewinding on
// release, reference counting, the lookup-map spaces and the array's capacity.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/algebra/analysis_functionals.h"
#include "engine/algebra/function_lookup_map.h"
#include "engine/constraint/names/name_generator.h"
#include "engine/constraint/names/name_space.h"

namespace qb {
namespace test_names {

// Every call moves the generator on by count names, so a second call continues where the first
// stopped unless Reset comes between.
std::vector<std::wstring> Texts(NameGenerator& generator, int count) {
    std::vector<std::wstring> texts;
    for (int i = 0; i < count; ++i) texts.push_back(generator.Next().GetText());
    return texts;
}

using Names = std::vector<std::wstring>;

TEST(NameGenerators, SequencesWithoutSpaces) {
    // With null for the spaces there is nothing to check a candidate against, so these generators
    // show their bare counter sequences.
    SimpleNameGenerator simple(L"t", nullptr);
    EXPECT_EQ(Texts(simple, 3), (Names{L"t0", L"t1", L"t2"}));
    simple.Reset();
    // Three names had moved the counter to 3; Reset takes it back to 0.
    EXPECT_EQ(simple.Next().GetText(), L"t0");

    SubscriptNameGenerator subscript(L"m", nullptr);
    EXPECT_EQ(Texts(subscript, 2), (Names{L"m[0]", L"m[1]"}));

    SymbolsThenSubscriptsNameGenerator distances(L"abcdefgh", L'a', nullptr);
    const Names d = Texts(distances, 10);
    // The eight letters use up counters 0 to 7, so index 7 is the last plain letter and index 8
    // the first subscripted name.
    EXPECT_EQ(d[7], L"h");
    EXPECT_EQ(d[8], L"a[0]");  // after h comes a₀, not a₁
    EXPECT_EQ(d[9], L"a[1]");

    // Letters turns a given counter into its name. Two-letter names take counters 26 to 675,
    // because 25 first letters times 26 second letters is 650; 676 begins the three-letter names.
    AlphabetNameGenerator points(L'A', 26, nullptr);
    EXPECT_EQ(points.Letters(0), L"A");
    EXPECT_EQ(points.Letters(25), L"Z");
    EXPECT_EQ(points.Letters(26), L"AA");
    EXPECT_EQ(points.Letters(675), L"YZ");
    EXPECT_EQ(points.Letters(676), L"AAA");
    for (int n = 26; n < 676; ++n) EXPECT_NE(points.Letters(n).front(), L'Z') << n;
}

TEST(NameGenerators, NextSkipsHeldNamesAndRecordsItsOwn) {
    NameSpaceArray spaces(4);
    // The generator is made before its space, since the space needs the generator's address as
    // owner. It is given the array's address, so spaces pushed afterwards still count when it
    // looks for a free name.
    SimpleNameGenerator t(L"t", &spaces);
    auto own = std::make_unique<SimpleNameSpace>(&t);
    // Push moves the ownership into the array; this plain pointer stays usable while the array
    // lives, as the array does not replace the object.
    SimpleNameSpace* ownSpace = own.get();
    spaces.Push(std::move(own));
    SimpleNameGenerator other(L"t", &spaces);
    auto foreign = std::make_unique<SimpleNameSpace>(&other);
    // The name is added with other as generator, the owner of this space; with &t the call would
    // be ignored and t0 would stay free.
    foreign->Add(HBName(L"t0"), &other);
    spaces.Push(std::move(foreign));

    // The foreign space holds t0, so the first free candidate is t1. The skipped t0 is not
    // recorded in the own space, which is why its count is 1 and not 2.
    EXPECT_EQ(t.Next().GetText(), L"t1");
    EXPECT_TRUE(ownSpace->Contains(HBName(L"t1")));
    EXPECT_EQ(ownSpace->Count(), 1);
    // Only the owner records: a name added for another generator is not kept.
    ownSpace->Add(HBName(L"zz"), &other);
    EXPECT_FALSE(ownSpace->Contains(HBName(L"zz")));
    // A free proposal is taken as it is; a held one gives the next free candidate.
    EXPECT_EQ(t.NextFrom(HBName(L"q")).GetText(), L"q");
    EXPECT_EQ(t.NextFrom(HBName(L"t1")).GetText(), L"t2");
}

TEST(NameGenerators, ReleasingTheLastNameRewinds) {
    NameSpaceArray spaces(8);
    GeometryNameGenerator geometry(spaces);
    // The geometry generator fills the array itself when it is constructed: eight spaces, exactly
    // the capacity, before any name is asked for.
    EXPECT_EQ(spaces.Count(), 8);
    const HBName a = geometry.NextName(2);
    const HBName b = geometry.NextName(2);
    const HBName c = geometry.NextName(2);
    EXPECT_EQ(c.GetText(), L"C");
    geometry.Release(c);
    // C was the last point given, so its release steps the counter back from 3 to 2 and the same
    // name comes again.
    EXPECT_EQ(geometry.NextName(2).GetText(), L"C");
    // Releasing B while C is held does not rewind.
    geometry.Release(b);
    // The last name is C, not B, so the counter stays at 3 and the freed B is not offered here.
    EXPECT_EQ(geometry.NextName(2).GetText(), L"D");
    EXPECT_EQ(geometry.NextName(3).GetText(), L"L0");
    EXPECT_EQ(geometry.NextName(1).GetText(), L"r");
    // A series number with no sequence of its own, here 99, uses the v names.
    EXPECT_EQ(geometry.NextName(99).GetText(), L"v0");
    const HBName l1 = geometry.NextName(3);
    geometry.Release(l1);
    // L0 was given above and is still held, so l1 is L1; releasing it steps back by one name only.
    EXPECT_EQ(geometry.NextName(3).GetText(), L"L1");
    // Names of one series are skipped by the others: C0 is free only once.
    EXPECT_EQ(geometry.NextName(4).GetText(), L"C0");
    (void)a;
}

TEST(NameGenerators, AlphabetReleaseStepsBackOverFreedNames) {
    NameSpaceArray spaces(1);
    AlphabetNameGenerator points(L'A', 26, &spaces);
    spaces.Push(std::make_unique<SimpleNameSpace>(&points));
    const HBName a = points.Next();
    const HBName b = points.Next();
    const HBName c = points.Next();
    // B is not the last name, so this release frees it but leaves the counter at 3. Releasing C
    // next steps back to 2, then to 1 because B is free as well, and stops there since A is held.
    points.Release(b);
    points.Release(c);  // C was last: back over C and over the free B
    EXPECT_EQ(points.Next().GetText(), L"B");
    (void)a;
}

TEST(NameGenerators, SubscriptReleaseComparesTheSubscriptOnly) {
    SubscriptNameGenerator m(L"m", nullptr);
    m.Next();
    const HBName m1 = m.Next();
    // The last name is m[1]. The letter q is not compared, so subscript 1 alone is enough to step
    // back, and m[1] is given once more.
    m.Release(HBName(L"q", L"1"));
    EXPECT_EQ(m.Next().GetText(), m1.GetText());
}

TEST(NameGenerators, GroupsTakeTheLowestWhollyFreeSubscript) {
    NameSpaceArray spaces(2);
    // This generator hands out nothing; it is there as the owner, without which the space would
    // ignore the Add of x[0].
    SimpleNameGenerator holder(L"h", &spaces);
    auto space = std::make_unique<SimpleNameSpace>(&holder);
    space->Add(HBName(L"x", L"0"), &holder);
    spaces.Push(std::move(space));
    SubscriptNameArrayGenerator coordinates(L"xy", &spaces);
    const std::vector<HBName> group = coordinates.NextGroup();
    ASSERT_EQ(group.size(), 2u);
    // x[0] is held and y[0] is free, yet both names move to subscript 1, as a group shares one
    // subscript.
    EXPECT_EQ(group[0].GetText(), L"x[1]");
    EXPECT_EQ(group[1].GetText(), L"y[1]");
    coordinates.Reset();
    // The search begins again at 0 and ends at 1 as before: the only space belongs to holder, so
    // x[1] and y[1] were not recorded by the first call.
    EXPECT_EQ(coordinates.NextGroup()[1].GetText(), L"y[1]");
    SubscriptNameArrayGenerator free(L"uv", nullptr);
    EXPECT_EQ(free.NextGroup()[0].GetText(), L"u[0]");
}

TEST(NameSpaces, ReferenceCountingKeepsASharedNameUntilTheLastRelease) {
    SimpleNameGenerator z(L"z", nullptr);
    SimpleNameGenerator other(L"w", nullptr);
    // The count runs 1 after Add, 2 after the owner's AddReference, 1 after the first Release and
    // 0 after the last, where the name is forgotten. The calls made with other change nothing.
    ReferenceCountedNameSpace space(&z);
    const HBName name(L"z0");
    space.Add(name, &z);
    EXPECT_TRUE(space.AddReference(name, &z));
    EXPECT_FALSE(space.AddReference(name, &other));
    EXPECT_EQ(space.ReferenceCount(name), 2);
    space.Release(name, &z);
    EXPECT_TRUE(space.Contains(name));
    space.Release(name, &other);  // not the owner: ignored
    EXPECT_TRUE(space.Contains(name));
    space.Release(name, &z);
    EXPECT_FALSE(space.Contains(name));
    // No Add is needed first: a reference to a text not yet held enters it with one holder.
    EXPECT_TRUE(space.AddReference(HBName(L"z1"), &z));  // new text, count 1
    EXPECT_EQ(space.ReferenceCount(HBName(L"z1")), 1);
}

TEST(NameSpaces, LookupMapsHoldTheDocumentsVariablesAndFunctions) {
    SymScalarLookupMap variables;
    variables.Insert(SymScalar(std::wstring(L"a"), HBReal(1.0)));
    SymFunctionLookupMap functions;
    functions.Register(SymFunction(new SymGenericFunction(HBName(L"f"), SymFunction())));

    // The maps are declared before the array because the spaces pushed into it keep references to
    // them.
    NameSpaceArray spaces(9);
    spaces.Push(std::make_unique<SymScalarLookupMapNameSpace>(variables));
    spaces.Push(std::make_unique<SymFunctionLookupMapNameSpace>(functions));
    EXPECT_TRUE(spaces.Contains(HBName(L"a")));
    EXPECT_TRUE(spaces.Contains(HBName(L"f")));
    EXPECT_FALSE(spaces.Contains(HBName(L"b")));

    // Kind 0 with a restart, when a is a document variable, gives b.
    SymbolsThenSubscriptsNameGenerator distances(L"abcdefgh", L'a', &spaces);
    distances.Reset();
    // Nothing was given before the Reset, so counter 0 is tried first; the variable a blocks it
    // and b is the next letter.
    EXPECT_EQ(distances.Next().GetText(), L"b");
}

TEST(NameSpaces, ArrayDropsPushesBeyondItsCapacity) {
    NameSpaceArray spaces(8);
    // The base NameSpace can be created on its own, and its empty methods are enough here, where
    // only the number of members matters.
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(spaces.Push(std::make_unique<NameSpace>()));
    EXPECT_FALSE(spaces.Push(std::make_unique<NameSpace>()));
    // The refused ninth space leaves the eight stored ones in place.
    EXPECT_EQ(spaces.Count(), 8);
}

}  // namespace test_names
}  // namespace qb
