// Reads a script before it runs: see script_checker.h.

#include "scripting/script_checker.h"

#include <cwchar>
#include <string>

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/AttributeList.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/sax/Locator.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <wx/wxcrt.h>

#include "engine/notation/mathml/xml_input_safety.h"
#include "scripting/script_values.h"

namespace qb {

namespace xc = xercesc_3_2;

namespace {

using A = ScriptArgument;

// Copies a zero-terminated parser string unit by unit until the terminator. A null pointer gives
// an empty text, and nothing of the parser's memory is kept, so the result outlives the callback
// that supplied the pointer.
wxString TextOf(const XMLCh* units) {
    std::wstring text;
    for (const XMLCh* u = units; u != nullptr && *u != 0; ++u) text += static_cast<wchar_t>(*u);
    return wxString(text);
}

// Compares the whole name exactly, so case matters: "Point" is found and "point" is not. The
// pointer leads into the static table of ScriptCommandShapes and stays valid after the call; null
// means the element is no command.
const ScriptCommandShape* FindShape(const wxString& element) {
    for (const ScriptCommandShape& shape : ScriptCommandShapes()) {
        if (element == shape.element) return &shape;
    }
    return nullptr;
}

// Receives the parser's events and turns each mismatch with the command table into a note. It only
// looks at names and argument texts and runs no command. The notes go to the caller's vector,
// which must outlive the handler.
class CheckingHandler final : public xc::HandlerBase {
  public:
    CheckingHandler(bool canWriteFiles, std::vector<wxString>& notes)
        : canWriteFiles_(canWriteFiles), notes_(notes) {}

    // The parser hands this over before the first element. The locator belongs to the parser and
    // follows its position, so it is useful only while parsing.
    void setDocumentLocator(const xc::Locator* const locator) override { locator_ = locator; }

    void startElement(const XMLCh* const name, xc::AttributeList& attributes) override {
        const wxString element = TextOf(name);
        // Counts every element, known or not, so that endElement can balance it. Only the
        // outermost element sees zero here; it may bear a name that is no command, as a mere
        // wrapper, without a note.
        const bool isRoot = depth_++ == 0;
        const ScriptCommandShape* shape = FindShape(element);
        if (shape == nullptr) {
            if (!isRoot) Report(wxString::Format("\"%s\" is not a script command; it was passed over.", element));
            return;
        }
        // First pass, over what the script wrote: a misspelt argument is noted here. If the
        // command needs the argument, the second pass also notes the right name as absent, so one
        // slip can give two notes.
        for (XMLSize_t i = 0; i < attributes.getLength(); ++i) {
            const wxString argument = TextOf(attributes.getName(i));
            if (FindArgument(*shape, argument) == nullptr) {
                Report(wxString::Format("the command \"%s\" takes no argument \"%s\"; it was passed over.",
                                        element, argument));
            }
        }
        // Second pass, over what the command expects, in table order. It catches arguments the
        // script left out, which the first pass cannot see.
        for (const auto& [argument, kind] : shape->arguments) {
            const std::u16string key(argument, argument + std::wcslen(argument));
            const XMLCh* value = attributes.getValue(key.c_str());
            // An absent attribute gives null and is checked as an empty text, so leaving an
            // argument out and writing it as "" are treated alike.
            CheckArgument(element, argument, kind, value == nullptr ? wxString() : TextOf(value));
        }
    }
    void endElement(const XMLCh* const) override { --depth_; }

    // The run stops at the same fault; the library's own words stay out of the note.
    void fatalError(const xc::SAXParseException& error) override {
        notes_.push_back(wxString::Format("Line %llu: The text is not well-formed XML; the script stopped there.",
                                          static_cast<unsigned long long>(error.getLineNumber())));
        // Leaves the parse at once; CheckScript catches it. Notes gathered before the fault
        // remain, since they already lie in the caller's vector.
        throw Stop();
    }
    void error(const xc::SAXParseException&) override {}
    void warning(const xc::SAXParseException&) override {}

    // Carries no data: the note is written before it is thrown.
    struct Stop {};

  private:
    static const std::pair<const wchar_t*, ScriptArgument>* FindArgument(const ScriptCommandShape& shape,
                                                                        const wxString& name) {
        for (const auto& argument : shape.arguments) {
            if (name == argument.first) return &argument;
        }
        return nullptr;
    }

    // Adds at most one note per argument. An optional argument (kText) passes whatever it holds,
    // even when absent.
    void CheckArgument(const wxString& element, const wchar_t* argument, ScriptArgument kind,
                       const wxString& value) {
        const std::wstring text = value.ToStdWstring();
        switch (kind) {
            case A::kText: return;
            case A::kRequired:
                if (text.empty()) {
                    Report(wxString::Format("the command \"%s\" did nothing: it needs the argument \"%s\".", element,
                                            argument));
                }
                return;
            case A::kNumber:
                if (!IsWholeDecimalNumber(text)) {
                    Report(wxString::Format("the command \"%s\" did nothing: its argument \"%s\" must be a "
                                            "decimal number, not \"%s\".",
                                            element, argument, value));
                }
                return;
            case A::kFile:
                // Without a file name the message goes to the output, so there is nothing to
                // check, even when no folder was given.
                if (text.empty()) return;
                // The missing folder is tested before the name, because without a folder no name
                // could be written; a bad name then gets no second note.
                if (!canWriteFiles_) {
                    Report(wxString::Format("the command \"%s\" wrote nothing: the script was given no folder to "
                                            "write \"%s\" into.",
                                            element, value));
                } else if (const wxString refusal = ScriptFileNameRefusal(text); !refusal.empty()) {
                    Report(wxString::Format("the command \"%s\" wrote nothing: %s", element, refusal));
                }
                return;
        }
    }

    void Report(const wxString& what) {
        const auto line = locator_ != nullptr ? static_cast<unsigned long long>(locator_->getLineNumber()) : 0ULL;
        wxString sentence = what;
        sentence[0] = wxToupper(sentence[0]);
        notes_.push_back(wxString::Format("Line %llu: %s", line, sentence));
    }

    bool canWriteFiles_;
    std::vector<wxString>& notes_;
    const xc::Locator* locator_ = nullptr;
    int depth_ = 0;
};

}  // namespace

// The table the check goes by, built at the first call and unchanged afterwards, which keeps the
// pointers from FindShape valid. A command or argument missing here is reported as passed over, so
// it has to agree with what the commands read. An argument marked kRequired, such as the "value"
// of "Angle", is tested only for being present, not for being a number.
const std::vector<ScriptCommandShape>& ScriptCommandShapes() {
    static const std::vector<ScriptCommandShape> shapes = {
        {L"NewDocument", {}},
        {L"ResolveConstraints", {}},
        {L"Point", {{L"name", A::kRequired}, {L"x", A::kNumber}, {L"y", A::kNumber}}},
        {L"Segment", {{L"name", A::kRequired}, {L"point1", A::kRequired}, {L"point2", A::kRequired}}},
        {L"SelectObject", {{L"name", A::kRequired}}},
        {L"MakePolygonFromSelection", {{L"dest", A::kRequired}}},
        {L"Incidence", {{L"obj1", A::kRequired}, {L"obj2", A::kRequired}}},
        {L"Congruence", {{L"obj1", A::kRequired}, {L"obj2", A::kRequired}}},
        {L"PerpendicularConstraint", {{L"obj1", A::kRequired}, {L"obj2", A::kRequired}}},
        {L"Angle", {{L"obj1", A::kRequired}, {L"obj2", A::kRequired}, {L"value", A::kRequired}}},
        {L"Distance", {{L"obj1", A::kRequired}, {L"obj2", A::kRequired}, {L"value", A::kRequired}}},
        {L"MeasureDistance", {{L"obj1", A::kRequired}, {L"obj2", A::kRequired}, {L"dest", A::kText}}},
        {L"MeasureArea", {{L"obj", A::kRequired}, {L"dest", A::kText}}},
        {L"SymScalar", {{L"name", A::kRequired}, {L"value", A::kNumber}}},
        {L"Add", {{L"src1", A::kRequired}, {L"src2", A::kRequired}, {L"dest", A::kText}}},
        {L"Sub", {{L"src1", A::kRequired}, {L"src2", A::kRequired}, {L"dest", A::kText}}},
        {L"Mult", {{L"src1", A::kRequired}, {L"src2", A::kRequired}, {L"dest", A::kText}}},
        {L"Div", {{L"src1", A::kRequired}, {L"src2", A::kRequired}, {L"dest", A::kText}}},
        {L"Sin", {{L"src", A::kRequired}, {L"dest", A::kText}}},
        {L"Cos", {{L"src", A::kRequired}, {L"dest", A::kText}}},
        {L"Sqrt", {{L"src", A::kRequired}, {L"dest", A::kText}}},
        {L"FullSubstituteAndSimplifyMorpher", {{L"src", A::kRequired}, {L"dest", A::kText}}},
        {L"SimplifyExpressionComparison", {{L"src1", A::kRequired}, {L"src2", A::kRequired}, {L"dest", A::kText}}},
        {L"Print", {{L"format", A::kText}, {L"arg", A::kText}, {L"type", A::kText}, {L"file", A::kFile}}},
    };
    return shapes;
}

// Judges the name alone and touches no disk. An empty result means accepted: "out.txt" passes,
// "a/out.txt" and ".out" do not. The refusals can follow a colon in a longer sentence, as
// CheckArgument uses them.
wxString ScriptFileNameRefusal(const std::wstring& name) {
    const wxString shown(name);
    if (name.empty()) return "a script's output file needs a name.";
    // "." and ".." are tested before the hidden names, since they too begin with a dot but name
    // folders. The colon is refused because on Windows it can mark a drive. The zero character
    // needs its own search, as the literal of separators ends at its own terminator; it would cut
    // the name short in calls that take C strings.
    if (name == L"." || name == L".." || name.find_first_of(L"/\\:") != std::wstring::npos ||
        name.find(L'\0') != std::wstring::npos) {
        return wxString::Format("\"%s\" is outside the script's folder; a script writes only plain file names "
                                "inside it.", shown);
    }
    if (name.front() == L'.') {
        return wxString::Format("\"%s\" is a hidden file; a script may not write hidden files, which other "
                                "programs read as their settings.", shown);
    }
    return {};
}

std::vector<wxString> CheckScript(const wxString& text, bool canWriteFiles) {
    std::vector<wxString> notes;
    CheckingHandler handler(canWriteFiles, notes);
    xml_input::UntrustedSaxParser parser;
    parser.setDocumentHandler(&handler);
    parser.setErrorHandler(&handler);
    std::u16string units;
    for (const wxUniChar c : text) {
        const auto code = static_cast<char32_t>(c.GetValue());
        // Characters above 0xFFFF become a surrogate pair. For 0x1F600 the rest is 0xF600: its
        // upper bits, 0x3D, give 0xD83D and its lower ten, 0x200, give 0xDE00.
        if (code >= 0x10000) {
            units += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            units += static_cast<char16_t>(code);
        }
    }
    static const XMLCh kBufferId[] = {u's', 0};
    // The last argument, false, leaves the buffer with this function: the source only points into
    // "units", which must stay alive and unchanged until the parse ends.
    xc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(units.data()),
                                 units.size() * sizeof(char16_t), kBufferId, false);
    // Overrides an encoding named in the script's own XML declaration, which no longer fits once
    // the text has been turned into 16-bit units.
    source.setEncoding(xc::XMLUni::fgUTF16LEncodingString);
    try {
        parser.parse(source);
    } catch (const CheckingHandler::Stop&) {
    } catch (const xml_input::RefusedXml&) {
        notes.push_back("The script carries a document type declaration, which scripts may not have; none of it ran.");
    } catch (const xc::XMLException&) {
        // The run meets the same fault and says why.
    }
    parser.setDocumentHandler(nullptr);
    parser.setErrorHandler(nullptr);
    return notes;
}

}  // namespace qb
