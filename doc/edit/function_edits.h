#pragma once

// What the user does to the document's user functions from the Variables panel: list them
// with their bodies, and give one a new body typed in the algebra input language. The
// engine takes the new body at once, so that every curve and result applying the function
// follows; each redefinition is one undoable step "Set Function Value".

#include <string>
#include <utility>
#include <vector>

#include <wx/string.h>

namespace qb {

class ktDoc;
class SymScalar;

// One user function as the panel lists it: its name and its body written in X.
struct ktFunctionRow {
    std::wstring name;
    std::wstring body;
};

// The document's user functions in name order. The records first follow the engine, so
// that a function a typed expression brought in (with its provisional body) is listed.
std::vector<ktFunctionRow> ListUserFunctions(ktDoc& document);

// The edits of one named user function of a document.
class ktFunctionEditor {
public:
    enum class Result {
        kChanged,     // the function has the new body; one step was recorded
        kUnchanged,   // the text gives the body it already has; no step
        kNotParsed,   // the text is not one expression; nothing changed
        kSelfApplied, // the body would apply the function itself; nothing changed
        kNoFunction,  // the document has no function of that name
        kRefused,     // the engine refused the text (a derivative too large, say); nothing changed
    };

    ktFunctionEditor(ktDoc& document, std::wstring name) : document_(document), name_(std::move(name)) {}

    bool Exists() const;
    // The body written in X; empty without the function.
    std::wstring GetBody() const;
    // The typed text, in x (or X), becomes the function's body.
    Result SetBody(const wxString& text);
    // A sentence for the user saying why a text was not taken; empty for a change.
    wxString Explain(Result result) const;

private:
    // Whether the body applies this function, directly or through other user functions:
    // evaluating such a function would never end.
    bool AppliesItself(const SymScalar& body) const;

    ktDoc& document_;
    std::wstring name_;
    // The engine's words for the last refusal (kRefused).
    wxString refusal_;
};

}  // namespace qb
