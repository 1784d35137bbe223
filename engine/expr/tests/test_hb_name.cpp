/*
 * Exercises HBName from parsing to storage: text is split into a base and a subscript, and the
 * result is spelled for several algebra systems, laid out, compared, sorted, copied and written as
 * bytes. Most tests loop over a table of cases and stream the name into the failure message, so a
 * failing row can be found. The last test looks at the converter tables that the one-letter Greek
 * spellings come from. The order in the file matters for the first test only, which has to run
 * before anything else touches a converter.
 */
#include "engine/expr/hb_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "engine/expr/printers/algebra_system_unicode_converter.h"
#include "engine/notation/layout/mui_binary_object.h"
#include "engine/notation/layout/mui_string.h"
#include "engine/numeric/byte_stream.h"

namespace qb {
namespace test_hb_name {

// Greek small alpha, U+03B1. As a one-character base it goes through the converter tables, which a
// longer name would not.
const wchar_t kAlpha = 0x03B1;

// The tables are built once even when the first conversions race. First in this
// file, so that it is the process's first use of a converter.
TEST(AlgebraSystemUnicodeConverter, FirstUseFromManyThreads) {
    // Each thread runs one conversion that needs the Maxima table, so whichever comes first has to
    // build it while the others wait or find it finished.
    std::vector<std::thread> threads;
    // Sized before any thread starts: each thread writes only its own element and the vector never
    // reallocates, so the results need no lock.
    std::vector<std::wstring> results(8);
    for (int t = 0; t < 8; ++t) {
        // The index is captured by value because the loop variable moves on while the thread runs.
        // The results are captured by reference and outlive the threads, which are joined below.
        threads.emplace_back([t, &results] {
            results[t] = HBName(std::wstring(1, kAlpha), L"1").MaximaText(false);
        });
    }
    // Joining before the results are read makes each thread's write visible here and ends its use
    // of the vector.
    for (auto& t : threads) t.join();
    for (const auto& r : results) EXPECT_EQ(r, L"%alpha_1");
}

// A subscript is recognised only when a non-empty base is followed by "[", at least one character
// and a "]". Any other text becomes a plain name holding the whole text, so "x[]" and "[1]" keep
// their brackets as ordinary characters.
TEST(HBName, ParsesASubscriptFromText) {
    struct Case {
        std::wstring text;
        // Expected both as the result of SplitSubscript and as the kind of the name, so the two
        // can't disagree.
        bool subscripted;
        std::wstring base, subscript;
    };
    const Case cases[] = {
        {L"x", false, L"x", L""},
        {L"x[12]", true, L"x", L"12"},
        {L"x[1]y", true, L"x", L"1"},  // text after the "]" is dropped
        {L"\u03B1[1]", true, L"\u03B1", L"1"},
        {L"alpha[1]", true, L"alpha", L"1"},
        {L"[1]", false, L"[1]", L""},
        {L"x[]", false, L"x[]", L""},
        {L"x]1[", false, L"x]1[", L""},
        {L"x[1", false, L"x[1", L""},
        {L"", false, L"", L""},
    };
    for (const Case& c : cases) {
        const HBName name(c.text);
        std::wstring base, subscript;
        EXPECT_EQ(name.SplitSubscript(base, subscript), c.subscripted) << c.text;
        EXPECT_EQ(name.Kind(), c.subscripted ? kNameKindSubscript : kNameKindPlain) << c.text;
        // The parts are read from the stored name. The strings filled by SplitSubscript are not
        // compared, since for a plain name only its false result matters here.
        EXPECT_EQ(name.Name().BaseText(), c.base) << c.text;
        EXPECT_EQ(name.Name().SubscriptText(), c.subscript) << c.text;
    }
    // GetText puts the text together from the stored parts: "x[1]y" was split into "x" and "1" and
    // comes back without the "y", while "x]1[" was never split and comes back whole.
    EXPECT_EQ(HBName(L"x[1]y").GetText(), L"x[1]");
    EXPECT_EQ(HBName(L"x]1[").GetText(), L"x]1[");
}

// The two-argument constructor fixes the kind without looking at the parts. HBName(L"x", L"") is
// therefore subscripted and prints "x[]", although parsing the text "x[]" gives a plain name: text
// alone does not carry the kind through a round trip.
TEST(HBName, BaseAndSubscriptAlwaysMakeASubscriptedName) {
    const HBName empty(L"x", L"");
    EXPECT_EQ(empty.Kind(), kNameKindSubscript);
    EXPECT_EQ(empty.GetText(), L"x[]");
    EXPECT_EQ(HBName().GetText(), L"");
    EXPECT_EQ(HBName().Kind(), kNameKindPlain);
    // A null pointer is accepted and reads as the empty plain name.
    EXPECT_EQ(HBName(std::unique_ptr<AbstractName>()).Kind(), kNameKindPlain);
}

// Every spelling of a few names for every target system, flat and indexed.
TEST(HBName, SpellingsPerSystem) {
    // The flat form joins base and subscript into one identifier, with a joiner that depends on
    // the system: "_" for Maple, "$$" for Mathematica, "__" for Nspire. The indexed form uses the
    // system's own subscript notation. Java has a single spelling, the joined one.
    struct Case {
        HBName name;
        // The expected texts are plain pointers. They compare by content because the other side of
        // each EXPECT_EQ is a std::wstring.
        const wchar_t* mapleFlat;
        const wchar_t* mapleIndexed;
        const wchar_t* mathematicaFlat;
        const wchar_t* mathematicaIndexed;
        const wchar_t* mupadFlat;
        const wchar_t* mupadIndexed;
        const wchar_t* deriveFlat;
        const wchar_t* deriveIndexed;
        const wchar_t* maximaFlat;
        const wchar_t* maximaIndexed;
        const wchar_t* nspireFlat;
        const wchar_t* nspireIndexed;
        const wchar_t* java;
    };
    // The two pi rows guard spellings that are easily swapped. Maple writes U+03C0 as "Pi" and
    // U+03A0 as "pi", Maxima writes "%pi" and "%Pi", and Derive has a word only for the small
    // letter and passes the capital through.
    const Case cases[] = {
        {HBName(L"\u03B1", L"1"), L"alpha_1", L"alpha[1]", L"alpha$$1", L"Subscript[\u03B1,1]",
         L"alpha_1", L"`&alpha;`[1]", L"alpha_1", L"alpha SUB 1", L"%alpha_1", L"%alpha[1]",
         L"alpha__1", L"\u03B1[1]", L"alpha_1"},
        {HBName(L"x", L"12"), L"x_12", L"x[12]", L"x$$12", L"Subscript[x,12]", L"x_12",
         L"x[12]", L"x_12", L"x SUB 12", L"x_12", L"x[12]", L"x__12", L"x[12]", L"x_12"},
        // A MuPAD spelling that is not an entity keeps its ends.
        {HBName(L"\u0391", L"2"), L"Alpha_2", L"Alpha[2]", L"Alpha$$2", L"Subscript[\u0391,2]",
         L"Alpha_2", L"Alpha[2]", L"Alpha_2", L"Alpha SUB 2", L"%Alpha_2", L"%Alpha[2]",
         L"Alpha__2", L"\u0391[2]", L"Alpha_2"},
        {HBName(L"\u03C0"), L"Pi", L"Pi", L"\u03C0", L"\u03C0", L"`&pi;`", L"`&pi;`", L"Pi",
         L"Pi", L"%pi", L"%pi", L"\u03C0", L"\u03C0", L"Pi"},
        {HBName(L"\u03A0"), L"pi", L"pi", L"\u03A0", L"\u03A0", L"`&Pi;`", L"`&Pi;`",
         L"\u03A0", L"\u03A0", L"%Pi", L"%Pi", L"\u03A0", L"\u03A0", L"pi"},
        // Longer names are never converted, Greek letters included.
        {HBName(L"\u03B1\u03B2"), L"\u03B1\u03B2", L"\u03B1\u03B2", L"\u03B1\u03B2",
         L"\u03B1\u03B2", L"\u03B1\u03B2", L"\u03B1\u03B2", L"\u03B1\u03B2", L"\u03B1\u03B2",
         L"\u03B1\u03B2", L"\u03B1\u03B2", L"\u03B1\u03B2", L"\u03B1\u03B2", L"\u03B1\u03B2"},
        {HBName(L"x"), L"x", L"x", L"x", L"x", L"x", L"x", L"x", L"x", L"x", L"x", L"x", L"x",
         L"x"},
    };
    for (const Case& c : cases) {
        const std::wstring label = c.name.GetText();
        EXPECT_EQ(c.name.MapleText(false), c.mapleFlat) << label;
        EXPECT_EQ(c.name.MapleText(true), c.mapleIndexed) << label;
        EXPECT_EQ(c.name.MathematicaText(false), c.mathematicaFlat) << label;
        EXPECT_EQ(c.name.MathematicaText(true), c.mathematicaIndexed) << label;
        EXPECT_EQ(c.name.MupadText(false), c.mupadFlat) << label;
        EXPECT_EQ(c.name.MupadText(true), c.mupadIndexed) << label;
        EXPECT_EQ(c.name.DeriveText(false), c.deriveFlat) << label;
        EXPECT_EQ(c.name.DeriveText(true), c.deriveIndexed) << label;
        EXPECT_EQ(c.name.MaximaText(false), c.maximaFlat) << label;
        EXPECT_EQ(c.name.MaximaText(true), c.maximaIndexed) << label;
        EXPECT_EQ(c.name.NSpireText(false), c.nspireFlat) << label;
        EXPECT_EQ(c.name.NSpireText(true), c.nspireIndexed) << label;
        EXPECT_EQ(c.name.JavaText(), c.java) << label;
    }
}

// Hostile bases and subscripts in the indexed spellings: each part reads back as one
// identifier (or number) of the target and never closes the index or opens code.
TEST(HBName, IndexedSpellingsEscapeHostileParts) {
    // Three ways of escaping appear. Maple and MuPAD put the part in backquotes and double a
    // backslash. Mathematica replaces each special character by its hex code between dollar signs,
    // Derive and Nspire by "_u" and the code. Maxima puts a backslash before the character, but
    // writes a line break as "_u000A".
    struct Case {
        HBName name;
        const wchar_t* maple;
        const wchar_t* mathematica;
        const wchar_t* mupad;
        const wchar_t* derive;
        const wchar_t* maxima;
        const wchar_t* nspire;
    };
    // A part that begins with a digit without being a number also needs a lead: "1],x[" becomes
    // "$1$005D$$002C$x$005B$" for Mathematica and "_1_u005D_u002Cx_u005B" for Derive. The bare
    // subscript "1" of the first row is a number and stays as it is.
    const Case cases[] = {
        // A quote in the base.
        {HBName(L"a\"b", L"1"), L"`a\"b`[1]", L"Subscript[a$0022$b,1]", L"`a\"b`[1]",
         L"a_u0022b SUB 1", L"a\\\"b[1]", L"a_u0022b[1]"},
        // Brackets and a comma in the subscript.
        {HBName(L"t", L"1],x["), L"t[`1],x[`]", L"Subscript[t,$1$005D$$002C$x$005B$]",
         L"t[`1],x[`]", L"t SUB _1_u005D_u002Cx_u005B", L"t[\\1\\]\\,x\\[]",
         L"t[_1_u005D_u002Cx_u005B]"},
        // A backslash in the base, a comment in the subscript.
        {HBName(L"a\\b", L"(*c*)"), L"`a\\\\b`[`(*c*)`]",
         L"Subscript[a$005C$b,$0028$$002A$c$002A$$0029$]", L"`a\\\\b`[`(*c*)`]",
         L"a_u005Cb SUB _u0028_u002Ac_u002A_u0029", L"a\\\\b[\\(\\*c\\*\\)]",
         L"a_u005Cb[_u0028_u002Ac_u002A_u0029]"},
        // A line break and a comment opener in the subscript.
        {HBName(L"x", L"1\n/*"), L"x[`1\\u000A/*`]", L"Subscript[x,$1$000A$$002F$$002A$]",
         L"x[`1\\u000A/*`]", L"x SUB _1_u000A_u002F_u002A", L"x[\\1_u000A\\/\\*]",
         L"x[_1_u000A_u002F_u002A]"},
        // Ordinary parts stay as they are, a Greek base in each system's spelling.
        {HBName(L"\u03B1", L"i"), L"alpha[i]", L"Subscript[\u03B1,i]", L"`&alpha;`[i]",
         L"alpha SUB i", L"%alpha[i]", L"\u03B1[i]"},
        {HBName(L"x", L""), L"x[]", L"Subscript[x,]", L"x[]", L"x SUB ", L"x[]", L"x[]"},
    };
    for (const Case& c : cases) {
        const std::wstring label = c.name.GetText();
        EXPECT_EQ(c.name.MapleText(true), c.maple) << label;
        EXPECT_EQ(c.name.MathematicaText(true), c.mathematica) << label;
        EXPECT_EQ(c.name.MupadText(true), c.mupad) << label;
        EXPECT_EQ(c.name.DeriveText(true), c.derive) << label;
        EXPECT_EQ(c.name.MaximaText(true), c.maxima) << label;
        EXPECT_EQ(c.name.NSpireText(true), c.nspire) << label;
    }
}

// A plain name gives bare text and leaves the enclosing token to the caller, while a subscripted
// one brings its own msub with both parts marked.
TEST(HBName, MathMLAndLayout) {
    EXPECT_EQ(HBName(L"x").MathMLText(), L"x");
    EXPECT_EQ(HBName(L"P", L"x").MathMLText(), L"<msub><mi>P</mi><mi>x</mi></msub>");

    const MUIRef plain = HBName(L"x").BuildLayout();
    // ASSERT rather than EXPECT: the static_cast below is valid only for this kind, so the test
    // must stop if it differs.
    ASSERT_EQ(plain->Kind(), kMUIKindString);
    EXPECT_EQ(static_cast<const MUIString&>(*plain).Text(), L"x");
    // The returned handle is the only owner, so the layout is not also held by the name.
    EXPECT_EQ(plain->RefCount(), 1);

    const MUIRef sub = HBName(L"P[x]").BuildLayout();
    ASSERT_EQ(sub->Kind(), kMUIKindSubscript);
    const auto& s = static_cast<const MUISubscript&>(*sub);
    ASSERT_EQ(s.Base()->Kind(), kMUIKindString);
    EXPECT_EQ(static_cast<const MUIString&>(*s.Base()).Text(), L"P");
    EXPECT_EQ(static_cast<const MUIString&>(*s.Index()).Text(), L"x");
    EXPECT_EQ(sub->ToLinearText(), L"P[x]");
}

// The prime belongs to the base, so it goes before the bracket. Placed at the end it would give
// "x[1]'", and parsing drops whatever follows the "]".
TEST(HBName, PrimedAddsAnApostropheToTheBase) {
    EXPECT_EQ(HBName(L"x").Primed().GetText(), L"x'");
    const HBName primed = HBName(L"x", L"1").Primed();
    EXPECT_EQ(primed.Kind(), kNameKindSubscript);
    EXPECT_EQ(primed.GetText(), L"x'[1]");
}

TEST(HBName, CopiesAreIndependentClones) {
    HBName a(L"x", L"1");
    HBName b = a;
    // Different addresses show that the copy owns a name object of its own, so assigning to b
    // below can't reach a.
    EXPECT_NE(&a.Name(), &b.Name());
    EXPECT_EQ(a, b);
    b = HBName(L"y");
    EXPECT_EQ(a.GetText(), L"x[1]");
    // An assignment that released its own name before cloning the source would lose the text here.
    a = *&a;  // NOLINT: self-assignment is the case under test
    EXPECT_EQ(a.GetText(), L"x[1]");

    HBName moved = std::move(a);
    EXPECT_EQ(moved.GetText(), L"x[1]");
    // A moved-from name reads as the empty plain name and can be reassigned.
    EXPECT_EQ(a.GetText(), L"");  // NOLINT(bugprone-use-after-move)
    a = moved;
    EXPECT_EQ(a.GetText(), L"x[1]");
}

// A name made empty is the plain empty name in every reading: its text, its kind, its
// order, its byte image, and as the source or the target of a copy.
TEST(HBName, AMadeEmptyNameIsThePlainEmptyName) {
    // One name is made without text and one parsed from empty text. The test holds the two to the
    // same behaviour.
    const HBName made;
    const HBName parsed(L"");
    EXPECT_EQ(made.GetText(), L"");
    EXPECT_EQ(made.Kind(), parsed.Kind());
    EXPECT_EQ(made.Compare(parsed), 0);
    // Code 2 means before: the empty name sorts ahead of "a".
    EXPECT_EQ(made.Compare(HBName(L"a")), 2);
    MemoryByteWriter madeBytes, parsedBytes;
    made.Write(madeBytes);
    parsed.Write(parsedBytes);
    EXPECT_EQ(madeBytes.Bytes(), parsedBytes.Bytes());

    HBName copy(made);
    EXPECT_EQ(copy, parsed);
    HBName named(L"x", L"1");
    // Assigning an empty name must clear the old base, subscript and kind together; a leftover
    // kind would make the name print brackets.
    named = made;
    EXPECT_EQ(named.GetText(), L"");
    EXPECT_EQ(named.Kind(), parsed.Kind());
    named = HBName(L"y");
    EXPECT_EQ(named.GetText(), L"y");
    EXPECT_EQ(made.GetText(), L"");
}

// Turns the engine's codes 0, 1 and 2 into 0, 1 and -1, so that swapping the operands can be
// checked as a change of sign.
int Sign(int code) { return code == 0 ? 0 : (code == 1 ? 1 : -1); }

TEST(HBName, CompareOrdersPlainNamesFirstThenByUtf16Units) {
    struct Case {
        HBName a, b;
        int expected;  // engine code: 0 equal, 1 a after b, 2 a before b
    };
    // Characters beyond U+FFFF show why the units matter. U+1D465 is the pair D835 DC65, so it
    // sorts before U+FF41, although its code point is larger. A direct comparison of 32-bit
    // wchar_t values would give the opposite order.
    const Case cases[] = {
        {HBName(L"x"), HBName(L"x"), 0},
        {HBName(L"a"), HBName(L"b"), 2},
        {HBName(L"b"), HBName(L"a"), 1},
        {HBName(L"z"), HBName(L"a", L"1"), 2},  // every plain name before subscripted
        {HBName(L"a", L"1"), HBName(L"z"), 1},
        {HBName(L"x", L"1"), HBName(L"x", L"2"), 2},
        {HBName(L"x", L"2"), HBName(L"y", L"1"), 2},  // base first
        {HBName(L"x", L"1"), HBName(L"x", L"1"), 0},
        {HBName(L"x"), HBName(L"xy"), 2},
        {HBName(L"Z"), HBName(L"a"), 2},                 // by code unit, not by letter
        {HBName(L"\u03B1"), HBName(L"z"), 1},            // Greek after Latin
        {HBName(L"\u03A9"), HBName(L"\u03B1"), 2},       // capital omega before alpha
        {HBName(L"\U0001D465"), HBName(L"\uFF41"), 2},   // surrogate D835 < FF41
        {HBName(L"\U0001D465"), HBName(L"\u03B1"), 1},   // D835 > 03B1
        {HBName(L"x", L"\U0001D7CF"), HBName(L"x", L"\uFF11"), 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.Compare(c.b), c.expected) << c.a.GetText() << " vs " << c.b.GetText();
        // Checks antisymmetry: if a is before b (2, sign -1), comparing b with a must give 1.
        EXPECT_EQ(Sign(c.b.Compare(c.a)), -Sign(c.expected))
            << c.b.GetText() << " vs " << c.a.GetText();
    }
    EXPECT_TRUE(HBName(L"x") == HBName(L"x"));
    // The kind takes part in equality: the base is the same and the subscript empty, yet one name
    // is plain and the other subscripted.
    EXPECT_FALSE(HBName(L"x") == HBName(L"x", L""));
}

TEST(HBName, SortingByCompare) {
    std::vector<HBName> names = {HBName(L"y", L"1"), HBName(L"\u03B1"), HBName(L"b"),
                                 HBName(L"a", L"2"), HBName(L"B"), HBName(L"a", L"1")};
    // Sorts through operator<, so it has to agree with Compare: the plain names come first by code
    // unit, B (42), b (62), alpha (3B1), then the subscripted ones by base and subscript.
    std::sort(names.begin(), names.end());
    std::vector<std::wstring> texts;
    for (const HBName& n : names) texts.push_back(n.GetText());
    const std::vector<std::wstring> expected = {L"B", L"b", L"\u03B1", L"a[1]", L"a[2]", L"y[1]"};
    EXPECT_EQ(texts, expected);
}

TEST(HBName, ByteImageRoundTrip) {
    const HBName names[] = {HBName(L"x"), HBName(L"\u03B1", L"1"), HBName(L"\U0001D465"),
                            HBName(L"P", L"")};
    for (const HBName& name : names) {
        MemoryByteWriter out;
        name.Write(out);
        MemoryByteReader in(out.Bytes());
        // Starts with another value, so a Read that changed nothing would be noticed.
        HBName back(L"old");
        back.Read(in);
        EXPECT_EQ(back.Kind(), name.Kind());
        EXPECT_EQ(back, name) << name.GetText();
        // Reading must use up exactly the bytes written, or whatever follows the name in a longer
        // stream would be read from the wrong place.
        EXPECT_EQ(in.Remaining(), 0u);
    }
}

TEST(HBName, ByteImageLayout) {
    MemoryByteWriter out;
    HBName(L"x", L"\U0001D465").Write(out);
    // Numbers take 32 bits, low byte first, and a length counts UTF-16 units, not characters:
    // U+1D465 has length 2 and the units D835 and DC65, stored as 35 D8 65 DC. The whole image is
    // 4 + 6 + 8 = 18 bytes.
    const std::vector<std::uint8_t> expected = {
        1, 0, 0, 0,                   // kind: subscripted
        1, 0, 0, 0, 'x', 0,           // base: one unit
        2, 0, 0, 0, 0x35, 0xD8, 0x65, 0xDC,  // subscript: a surrogate pair
    };
    EXPECT_EQ(out.Bytes(), expected);
}

TEST(HBName, ReadingUnknownKindGivesAPlainName) {
    // Kind 7 is followed by one string only. It is read as a plain name's base, and the old
    // subscript of the target must go.
    const std::vector<std::uint8_t> bytes = {7, 0, 0, 0, 1, 0, 0, 0, 'q', 0};
    MemoryByteReader in(bytes);
    HBName name(L"a", L"1");
    name.Read(in);
    EXPECT_EQ(name.Kind(), kNameKindPlain);
    EXPECT_EQ(name.GetText(), L"q");
}

// Read has to take in the whole image before it changes the name. In the last row the base "x"
// reads correctly and only the subscript's length is cut short, so storing parts as they arrive
// would lose "keep".
TEST(HBName, DamagedImagesThrowAndKeepTheName) {
    const std::vector<std::vector<std::uint8_t>> damaged = {
        {1, 0},                                  // kind cut short
        {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF},    // negative length
        {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F},    // length far beyond the data
        {1, 0, 0, 0, 1, 0, 0, 0, 'x', 0, 5, 0},  // subscript cut short
    };
    for (const auto& bytes : damaged) {
        MemoryByteReader in(bytes);
        HBName name(L"keep");
        // The exception type matters: a huge length has to be refused as a format error, not
        // surface as a failed allocation.
        EXPECT_THROW(name.Read(in), StreamFormatError);
        EXPECT_EQ(name.GetText(), L"keep");
    }
}

TEST(AlgebraSystemUnicodeConverter, TablesFollowTheirBuildRules) {
    const MapleUnicodeConverter maple;
    const MupadUnicodeConverter mupad;
    const DeriveUnicodeConverter derive;
    const MaximaUnicodeConverter maxima;

    // Each converter holds two maps, from name to character and from character to name. They are
    // not exact mirrors, which the checks below pin down.
    EXPECT_EQ(maple.Convert(0x03A0), L"pi");
    EXPECT_EQ(maple.Convert(0x03C0), L"Pi");
    EXPECT_EQ(maple.Convert(0x03A7), L"CHI");
    EXPECT_EQ(derive.Convert(0x03C0), L"Pi");
    EXPECT_EQ(derive.Convert(0x03A0), L"\u03A0");  // the later "Pi" entry won
    EXPECT_EQ(derive.CharacterOf(L"Pi"), wchar_t{0x03C0});
    EXPECT_EQ(mupad.Convert(0x03B5), L"`&epsiv;`");
    EXPECT_EQ(maxima.Convert(0x03C9), L"%omega");

    // The final sigma and U+03A2 are added to the character map only.
    EXPECT_EQ(maple.Convert(0x03C2), L"sigma");
    EXPECT_EQ(mupad.Convert(0x03C2), L"`&sigmav;`");
    EXPECT_EQ(maxima.Convert(0x03A2), L"%Sigma");
    // The way back from "sigma" gives the ordinary small sigma U+03C3, although the final sigma
    // U+03C2 has the same spelling.
    EXPECT_EQ(maple.CharacterOf(L"sigma"), wchar_t{0x03C3});

    // A character without an entry is returned as its own text, and an unknown name gives the
    // character 0.
    EXPECT_EQ(maple.Convert(L'x'), L"x");
    EXPECT_EQ(maple.CharacterOf(L"nothing"), wchar_t{0});

    // 48 names against 50 characters: the difference is the two entries added to the character map
    // only. Derive has one fewer in both maps, because its two "Pi" entries share a key and the
    // earlier character is lost.
    EXPECT_EQ(maple.NameToCharacter().size(), 48u);
    EXPECT_EQ(maple.CharacterToName().size(), 50u);
    EXPECT_EQ(derive.NameToCharacter().size(), 47u);  // "Pi" twice
    EXPECT_EQ(derive.CharacterToName().size(), 49u);
    for (const auto* converter : std::initializer_list<const AlgebraSystemUnicodeConverter*>{
             &maple, &mupad, &derive, &maxima}) {
        // Checked from name to character and back only. The other direction fails by design for
        // the added characters: U+03C2 gives "sigma", which gives U+03C3.
        for (const auto& [name, code] : converter->NameToCharacter()) {
            EXPECT_EQ(converter->Convert(code), name);
        }
    }
}

}  // namespace test_hb_name
}  // namespace qb
