// The refusal of typed text that does not read as a formula: one sentence naming what is
// wrong and at which character, and the offset where the editor puts the caret.

#include <gtest/gtest.h>
#include <wx/init.h>

#include "ui/widgets/input_error.h"

namespace qb {
namespace test_input_error {

TEST(InputError, ARefusalNamesTheFaultAndItsCharacter) {
    wxInitializer init;
    const struct {
        const wchar_t* text;
        std::size_t offset;
        const char* message;
    } cases[] = {
        {L"5+", 2, "The value ends too early: something is missing after character 2."},
        {L"3)", 1, "The value has an unexpected ')' at character 2."},
        {L"(1+2))*4", 5, "The value has an unexpected ')' at character 6."},
        {L"2 * * 3", 4, "The value has an unexpected '*' at character 5."},
        {L"x+#", 2, "The value has the character '#' at character 3, which a formula cannot hold."},
        {L"sqrt(2", 6, "The value ends too early: something is missing after character 6."},
        {L"", 0, "The value is empty: type a number or a formula."},
        {L"   ", 0, "The value is empty: type a number or a formula."},
    };
    for (const auto& c : cases) {
        const ktInputError fault = FindInputError(c.text, wxS("The value"));
        EXPECT_TRUE(fault.found) << c.text;
        EXPECT_EQ(fault.offset, c.offset) << c.text;
        EXPECT_EQ(fault.message, wxString::FromUTF8(c.message)) << c.text;
        // One sentence, and no placeholder reaches the user.
        EXPECT_TRUE(fault.message.EndsWith(wxS("."))) << c.text;
        EXPECT_FALSE(fault.message.Contains(wxS("<"))) << c.text;
    }
}

TEST(InputError, TextThatReadsHasNoFault) {
    wxInitializer init;
    for (const wchar_t* text : {L"3", L"a", L"sqrt(9-3*a+a^2)", L"(1,2)", L"f(x)"}) {
        const ktInputError fault = FindInputError(text, wxS("The value"));
        EXPECT_FALSE(fault.found) << text;
        EXPECT_TRUE(fault.message.empty()) << text;
    }
}

}  // namespace test_input_error
}  // namespace qb
