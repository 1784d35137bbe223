// The C++ test-program writer's frame: see test_program_writer.h.

#include "scripting/test_program_writer.h"

#include <algorithm>
#include <regex>

#include <wx/app.h>
#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/intl.h>

#include "doc/file/doc_file_io.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/notation/mathml/content_mathml_reader.h"

namespace qb {

namespace {

// Builds the text of a C++ test program from figure files read as XML. A run opens the output,
// writes the file header, processes each figure, then writes main and closes, which is when the
// collected lines go to disk. While a figure is parsed, its element handlers call back into this
// object, which holds the parents, values and measurements they share. Lines written with no
// output open are dropped, and problems gather in a list.
wxString EngineVersion() {
    return wxString::Format("%d.%d.%d", kEngineVersionMajor, kEngineVersionMinor, kEngineVersionBuild);
}

}  // namespace

ktTestCPP::ktTestCPP() {
    // Without an application object the name stays empty, and the header line simply lacks it.
    if (wxAppConsole* app = wxAppConsole::GetInstance()) applicationName_ = app->GetAppName();
}

ktTestCPP::~ktTestCPP() = default;

// --- A run ------------------------------------------------------------------------------------

bool ktTestCPP::OpenOutputFile(const wxString& path, bool append) {
    if (!output_.Open(path)) return false;
    // When appending, the lines already there stay and the new ones follow them.
    if (!append) output_.Clear();
    return true;
}

bool ktTestCPP::CloseOutputFile() {
    if (!output_.IsOpened()) return false;
    const wxString path = output_.GetName();
    if (output_.Write()) return true;
    problems_.push_back(wxString::Format(_("The program \"%s\" could not be written."), path));
    return false;
}

void ktTestCPP::Write(const wxString& line) {
    // Statement methods send their lines through here, so they need no test of their own for an
    // open output.
    if (output_.IsOpened()) output_.AddLine(line);
}

void ktTestCPP::WriteFileHeader() {
    const wxDateTime now = wxDateTime::Now();
    Write(wxString::Format(wxS("// Test file generated %s %s"), now.Format(wxS("%Y-%m-%d")),
                           now.Format(wxS("%H:%M:%S"))));
    Write(wxString::Format(wxS("// %s version %s"), applicationName_, ProgramVersionText()));
    Write(wxString::Format(wxS("// Geometry engine version %s"), EngineVersion()));
    Write(wxString());
    Write(wxS("#include \"CorvaneEngine.h\""));
    Write(wxS("#include \"SupportFunctions.h\""));
    Write(wxS("#include \"simplify.h\""));
    Write(wxS("#include \"dvAngleQuadrant.h\""));
    Write(wxString());
}

bool ktTestCPP::ProcessFile(const wxString& path) {
    RegisterHandlers();
    // Set before parsing, because handlers name this file in the problems they report while the
    // parser runs.
    currentFile_ = wxFileName(path).GetFullName();
    if (parser_.ParseFile(path)) return true;
    problems_.push_back(
        wxString::Format(_("The test figure \"%s\" was read only up to a fault: %s"), currentFile_, parser_.ErrorText()));
    return false;
}

void ktTestCPP::WriteMain() {
    if (!output_.IsOpened()) return;
    // A copy is sorted, which leaves functionNames_ in the order the functions were written. The
    // calls go by character code, so "Zeta" comes before "alpha".
    std::vector<wxString> names = functionNames_;
    std::sort(names.begin(), names.end());
    Write(wxS("int main(int argc, char **argv)"));
    Write(wxS("{"));
    for (const wxString& name : names) Write(wxString::Format(wxS("\t%s();"), name));
    Write(wxS("\treturn 0;"));
    Write(wxS("}"));
}

// --- The frame of a test function ------------------------------------------------------------

void ktTestCPP::BeginTestFunction(const wxString& name) {
    if (output_.IsOpened()) {
        Write(wxString::Format(wxS("void %s()"), name));
        Write(wxS("{"));
        Write(wxString::Format(wxS("\tCorvaneEngine %s;"), kEngineVariable));
        Write(wxString::Format(wxS("\tFullSubstituteAndSimplifyMorpher %s;"), kMorpherVariable));
        Write(wxString::Format(wxS("\tbool %s;\n"), kSuccessVariable));
        Write(wxString::Format(wxS("\tFunctionHeaderMessage(\"%s\");\n"), EscapeForLiteral(name)));
        // Recorded together with the body, so that main does not call a function that was never
        // written.
        functionNames_.push_back(name);
    }
    // Measurements belong to one function: an entry left from the last one would name a variable
    // that this function does not declare.
    ClearMeasuredValues();
    resolveWritten_ = false;
}

void ktTestCPP::WriteResolveConstraints() {
    // The flag keeps this to one resolve step per function; a second would declare "result" twice
    // in the same scope.
    if (!output_.IsOpened() || resolveWritten_) return;
    WriteComment(wxS("Resolve constraints"));
    Write(wxString::Format(wxS("\tgraph_result result=%s.ResolveConstraints();"), kEngineVariable));
    Write(wxS("\tResolveConstraintMessage(result);"));
    WriteBlankLine();
    resolveWritten_ = true;
}

void ktTestCPP::WriteValidateMeasurements() {
    if (!output_.IsOpened() || measuredValues_.empty()) return;
    WriteComment(wxS("Validate measurements"));
    for (const auto& [variable, expected] : measuredValues_) {
        const wxString text = EscapeForLiteral(ValueText(expected));
        Write(wxString::Format(wxS("\t%s=ValidateMeasurement(%s, %s, \"%s\");"), kSuccessVariable, kEngineVariable, variable, text));
        // The middle argument is program code, evaluated when the test runs, while the expected
        // text is fixed now.
        WriteMeasurementCheck(variable,
                              wxString::Format(wxS("%s.AsString(TEST_COMPARISON_REAL_DIGITS).Text()"), variable),
                              text);
    }
    WriteBlankLine();
}

void ktTestCPP::WriteFunctionFooter() {
    Write(wxS("\tFunctionFooterMessage();"));
    Write(wxS("}\n"));
}

// --- Lines -------------------------------------------------------------------------------------

void ktTestCPP::WriteComment(const wxString& title) { Write(wxS("\t// ") + title); }

void ktTestCPP::WriteCommentOrBlank(const wxString& title) {
    if (title.empty()) {
        Write(wxString());
    } else {
        WriteComment(title);
    }
}

void ktTestCPP::WriteBlankLine() { WriteCommentOrBlank(wxString()); }

void ktTestCPP::WriteConstraintCheck(const wxString& label) {
    // The generated if has no braces, so exactly one statement may follow it.
    Write(wxString::Format(wxS("\tif(!%s)"), kSuccessVariable));
    Write(wxString::Format(wxS("\t\tConstraintErrorMessage(\"%s\");"), EscapeForLiteral(label)));
}

void ktTestCPP::WriteMeasurementCheck(const wxString& variable, const wxString& valueText, const wxString& expected) {
    Write(wxString::Format(wxS("\tif(!%s)"), kSuccessVariable));
    // Expects "expected" to be escaped already, unlike WriteConstraintCheck, which escapes its
    // label itself.
    Write(wxString::Format(wxS("\t\tMeasurementErrorMessage(\"%s\", %s, \"%s\");"), variable, valueText, expected));
}

// --- Element state -----------------------------------------------------------------------------

wxString ktTestCPP::GetParent(std::size_t index) const {
    // An index past the end gives an empty text, which AcceptIds takes as no id.
    return index < parents_.size() ? parents_[index] : wxString();
}

void ktTestCPP::SetElementScalar(const wxString& name, const wxString& mathml) {
    SymExpression value;
    wxString text = mathml;
    text.Trim(true).Trim(false);
    // Unreadable or non-scalar text is passed over without a problem entry, and the name then
    // reads as 0.
    if (!ParseContentMathML(value, text.ToStdWstring(), false) || !value.IsScalar()) return;
    elementValues_.insert_or_assign(name, value.AsScalar());
}

SymScalar ktTestCPP::GetElementScalar(const wxString& name) {
    // A missing name is inserted as 0 and a present one is left alone; the insertion is why this
    // method is not const.
    return elementValues_.try_emplace(name, SymScalar(0)).first->second;
}

void ktTestCPP::SetMeasuredValue(const wxString& variable, const SymScalar& expected) {
    measuredValues_.insert_or_assign(variable, expected);
}

// --- Safe program text -------------------------------------------------------------------------

wxString ktTestCPP::FunctionNameFor(const wxString& documentName) {
    // Cuts at the first point: "Angle (2).xml" becomes "Angle (2)", then "Angle_(2)", then
    // "Angle_2".
    wxString name = documentName.BeforeFirst('.');
    name.Replace(wxS(" "), wxS("_"));
    name.Replace(wxS("("), wxString());
    name.Replace(wxS(")"), wxString());
    for (auto it = name.begin(); it != name.end(); ++it) {
        const wxUniChar c = *it;
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!plain) *it = '_';
    }
    // An identifier cannot be empty or begin with a digit: "3 circles" ends as "_3_circles", an
    // empty name as "_".
    if (name.empty() || (name[0] >= '0' && name[0] <= '9')) name.Prepend(wxS("_"));
    return name;
}

wxString ktTestCPP::EscapeForLiteral(const wxString& text) {
    wxString escaped;
    for (const wxUniChar c : text) {
        if (c == '\\' || c == '"') {
            escaped << '\\' << c;
        } else if (c == '\n') {
            escaped << wxS("\\n");
        } else if (c == '\t') {
            escaped << wxS("\\t");
        } else if (c.GetValue() < 0x20 || c.GetValue() == 0x7F) {
            // Three octal digits: the escape cannot take a following digit as its own.
            escaped << wxString::Format(wxS("\\%03o"), static_cast<unsigned>(c.GetValue()));
        } else {
            escaped << c;
        }
    }
    return escaped;
}

wxString ktTestCPP::ValueText(const SymScalar& value) { return wxString(value.ToText(6)); }

bool ktTestCPP::IsPlainId(const wxString& text) {
    // An empty text passes, standing for an absent id. A leading digit is fine because a prefix
    // goes before it in variable names.
    return std::all_of(text.begin(), text.end(), [](const wxUniChar c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

bool ktTestCPP::IsPlainNumber(const wxString& text) {
    // The whole text must match: "1.", ".5" and "-2e3" pass, "." and "1e" do not. The pattern is
    // compiled once, on first use.
    static const std::wregex number(LR"([+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)");
    return text.empty() || std::regex_match(text.ToStdWstring(), number);
}

bool ktTestCPP::AcceptIds(const wxString& element, std::initializer_list<wxString> ids) {
    for (const wxString& id : ids) {
        if (IsPlainId(id)) continue;
        problems_.push_back(wxString::Format(
            _("A \"%s\" element of \"%s\" was left out: \"%s\" is not a plain id."), element, currentFile_, id));
        // Stops at the first bad id, so an element adds one problem, and the caller writes nothing
        // for it.
        return false;
    }
    return true;
}

bool ktTestCPP::AcceptNumbers(const wxString& element, std::initializer_list<wxString> numbers) {
    for (const wxString& number : numbers) {
        if (IsPlainNumber(number)) continue;
        problems_.push_back(wxString::Format(
            _("A \"%s\" element of \"%s\" was left out: \"%s\" is not a decimal number."), element, currentFile_,
            number));
        return false;
    }
    return true;
}

}  // namespace qb
