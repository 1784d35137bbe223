#pragma once

// Why typed text does not read as a formula, and where: the sentence a refusal shows
// ("The value has an unexpected ')' at character 4.") and the place in the text where the
// editor puts the caret. Kept apart from any window so that the sentences are tested
// without a display.

#include <wx/string.h>

#include <cstddef>
#include <string>

namespace qb {

struct ktInputError {
    // Whether the text has a fault the parser finds.
    bool found = false;
    // Where the caret goes: the offset of the fault in the text (UTF-16 units from 0).
    std::size_t offset = 0;
    // One sentence naming what is wrong and where, the character counted from 1.
    wxString message;
};

// Parses the text as the program reads typed formulas (user functions allowed). subject
// starts the sentence: "The value", "The equation". No fault found: found is false.
ktInputError FindInputError(const std::wstring& text, const wxString& subject);

}  // namespace qb
