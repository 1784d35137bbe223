/*
 * Turns a failed parse into a sentence and a caret position. Blank text is answered before the
 * parser runs; otherwise the parser's error code picks the sentence, and its offset and token fill
 * it in. Fault builds each refusal, while a default ktInputError means that the text reads.
 */
#include "ui/widgets/input_error.h"

#include <wx/intl.h>

#include <exception>

#include "engine/notation/parser/algebra_parser.h"

namespace qb {

namespace {

// The parser's failure codes (algebra_parser.h).
constexpr int kInvalidCharacter = 5;
constexpr int kUnbuildableValue = 13;
constexpr int kSyntaxError = 16;

bool IsBlank(const std::wstring& text) {
    // Empty text has no such character either, so it counts as blank too.
    return text.find_first_not_of(L" \t\r\n") == std::wstring::npos;
}

ktInputError Fault(std::size_t offset, const wxString& message) { return {true, offset, message}; }

}  // namespace

ktInputError FindInputError(const std::wstring& text, const wxString& subject) {
    if (IsBlank(text))
        return Fault(0, wxString::Format(_("%s is empty: type a number or a formula."), subject));
    AlgebraParser parser(true);
    // A fault can come back in two ways: as an exception, or as a code read from the parser
    // afterwards. The exception gives no offset, so the caret goes after the last character.
    try {
        parser.Parse(text, false);
    } catch (const std::exception&) {
        // The text reads, but its value cannot be built: nothing points at one place.
        return Fault(text.size(),
                     wxString::Format(_("%s cannot be worked out as a formula."), subject));
    }
    const std::size_t offset = parser.ErrorOffset();
    // Characters are counted from 1; a text that ends too early is missing something after
    // its last character.
    const int character = static_cast<int>(offset) + 1;
    // Empty when the parser has no offending text to show; the syntax error case below relies on
    // that.
    const wxString token(parser.ErrorToken());
    switch (parser.ErrorCode()) {
        case 0:
            return {};
        case kInvalidCharacter:
            return Fault(offset, wxString::Format(
                                     _("%s has the character '%s' at character %d, which a formula "
                                       "cannot hold."),
                                     subject, token, character));
        case kSyntaxError:
            // No token means the text ran out. The offset is used without the added 1, because it
            // then equals the number of the last character present: at offset 2, "2+" is said to
            // lack something after character 2, not 3.
            if (token.empty())
                return Fault(offset,
                             wxString::Format(
                                 _("%s ends too early: something is missing after character %d."),
                                 subject, static_cast<int>(offset)));
            return Fault(offset, wxString::Format(_("%s has an unexpected '%s' at character %d."),
                                                  subject, token, character));
        // The offset marks where the parser stopped, so the sentence says "before" that character
        // and leaves the exact function open.
        case kUnbuildableValue:
            return Fault(
                offset,
                wxString::Format(_("%s has a function that cannot be worked out before character "
                                   "%d: check its name and its arguments."),
                                 subject, character));
        // Codes without a sentence of their own still report a place, so a failure is not taken
        // for readable text.
        default:
            return Fault(offset,
                         wxString::Format(_("%s cannot be read as a formula at character %d."),
                                          subject, character));
    }
}

}  // namespace qb
