// Captions in generated source: comments and string literals of every language keep
// hostile texts (quotes, backslashes, comment openers and closers, line breaks, Java's
// early \u escapes, C trigraphs) as data. Names of variables in generated code are
// made identifiers of the target.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/codegen/c_code_generators.h"
#include "engine/codegen/code_text.h"
#include "engine/codegen/tests/codegen_test_support.h"
#include "engine/expr/code_names.h"

namespace qb {
namespace test_code_text {

using namespace codegen_test;

const std::wstring kHostile = L"a\"b\\c */ /* (* *) \\u002a/ ?\?/\r\nend";

TEST(CodeComment, HostileCaptionStaysOneComment) {
    struct Case {
        CodeLanguage language;
        std::wstring comment;
    };
    const std::vector<Case> cases = {
        {CodeLanguage::kC, L"/* a\"b\\\\c * / / * (* *) \\\\u002a/ ? ?/  end */"},
        {CodeLanguage::kJava, L"/* a\"b\\\\c * / / * (* *) \\\\u002a/ ? ?/  end */"},
        {CodeLanguage::kMaxima, L"/* a\"b\\c * / / * (* *) \\u002a/ ?\?/  end */"},
        {CodeLanguage::kMupad, L"/* a\"b\\c * / / * (* *) \\u002a/ ?\?/  end */"},
        {CodeLanguage::kMathematica, L"(* a\"b\\c */ /* ( * * ) \\u002a/ ?\?/  end *)"},
        {CodeLanguage::kMaple, L"# a\"b\\c */ /* (* *) \\u002a/ ?\?/  end"},
        {CodeLanguage::kNSpire, L"\u00A9 a\"b\\c */ /* (* *) \\u002a/ ?\?/  end"},
        {CodeLanguage::kDerive, L""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CodeComment(c.language, kHostile), c.comment)
            << "language " << static_cast<int>(c.language);
    }
}

TEST(CodeStringLiteral, HostileCaptionIsEscaped) {
    // An octal escape takes at most three digits, so the e of end after \012 stays a letter; a
    // hexadecimal escape would read it as another digit. C also breaks up the two question marks,
    // because that trigraph stands for a backslash.
    EXPECT_EQ(CodeStringLiteral(CodeLanguage::kC, kHostile),
              L"\"a\\\"b\\\\c */ /* (* *) \\\\u002a/ ?\\?/\\015\\012end\"");
    EXPECT_EQ(CodeStringLiteral(CodeLanguage::kJava, kHostile),
              L"\"a\\\"b\\\\c */ /* (* *) \\\\u002a/ ?\?/\\015\\012end\"");
    EXPECT_EQ(CodeStringLiteral(CodeLanguage::kMathematica, kHostile),
              L"\"a\\\"b\\\\c */ /* (* *) \\\\u002a/ ?\?/\\r\\nend\"");
    EXPECT_EQ(CodeStringLiteral(CodeLanguage::kMaxima, kHostile),
              L"\"a\\\"b\\\\c */ /* (* *) \\\\u002a/ ?\?/  end\"");
    EXPECT_EQ(CodeStringLiteral(CodeLanguage::kJava, L"\u00E9"), L"\"\\u00e9\"");
    // C gets the UTF-8 bytes: U+00E9 is C3 A9, in octal 303 and 251.
    EXPECT_EQ(CodeStringLiteral(CodeLanguage::kC, L"\u00E9"), L"\"\\303\\251\"");
    EXPECT_EQ(CodeStringLiteral(CodeLanguage::kMathematica, L"\u03B1"), L"\"\\:03b1\"");
}

TEST(CodeName, HostileVariableNamesBecomeIdentifiers) {
    struct Case {
        PrintTarget target;
        std::wstring name;
        std::wstring code;
    };
    // A character that cannot stand in a name is replaced by its code, as the quote U+0022 in
    // a_u0022b, or quoted in the target's own way, as in Maple. Mathematica replaces the
    // underscore because it marks a pattern there.
    const std::vector<Case> cases = {
        {PrintTarget::kJava, L"speed", L"speed"},
        {PrintTarget::kJava, L"a\"b", L"a_u0022b"},
        {PrintTarget::kJava, L"x*/y", L"x_u002A_u002Fy"},
        {PrintTarget::kJava, L"2nd", L"_2nd"},
        {PrintTarget::kJava, L"\u03B1", L"\u03B1"},
        {PrintTarget::kJava, L"", L"_"},
        {PrintTarget::kMathematica, L"a_b", L"a$005F$b"},
        {PrintTarget::kMathematica, L"x$$1", L"x$$1"},
        {PrintTarget::kMaxima, L"a b", L"a\\ b"},
        {PrintTarget::kMaxima, L"a\nb", L"a_u000Ab"},
        {PrintTarget::kMaxima, L"1x", L"\\1x"},
        {PrintTarget::kMaple, L"a`b", L"`a\\`b`"},
        {PrintTarget::kMupad, L"`&alpha;`", L"`&alpha;`"},
        {PrintTarget::kNSpire, L"t__1", L"t__1"},
        {PrintTarget::kDerive, L"a+b", L"a_u002Bb"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CodeName(c.target, c.name), c.code) << static_cast<int>(c.target);
    }
}

TEST(CodeName, GeneratedCodeNamesHostileVariablesSafely) {
    // The name holds quotes, parentheses, a semicolon and a blank. Each turns into its own code,
    // and header and body must spell the name alike or the C function would not compile.
    const SymScalar hostile = Var(L"a\"); evil(\"", 1.0);
    const SymScalar s = Named(L"s", Sum({hostile, SymScalar(1)}));
    std::wstring out;
    CCodeGenerator().WriteScalarFunction(L"f", s, out);
    EXPECT_EQ(out,
              L"double f(double a_u0022_u0029_u003B_u0020evil_u0028_u0022)\r\n"
              L"{\r\n"
              L"    double s = 0;\r\n"
              L"    s = (a_u0022_u0029_u003B_u0020evil_u0028_u0022+1);\r\n"
              L"    return s;\r\n"
              L"}\r\n");
    // The indexed spellings of the algebra systems are left to their own syntax.
    EXPECT_EQ(Var(L"t[1]", 1.0)->ToMaple(1), L"t[1]");
    // Their base and subscript are escaped all the same.
    EXPECT_EQ(Var(L"t[a,b]", 1.0)->ToMaple(1), L"t[`a,b`]");
}

}  // namespace test_code_text
}  // namespace qb
