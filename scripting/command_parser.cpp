// The script interpreter: see command_parser.h.

#include "scripting/command_parser.h"

#include <cerrno>
#include <cmath>
#include <limits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "engine/constraint/constraint_engine.h"
#include "engine/graph/gpoint.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/numeric/hbreal.h"
#include "scripting/print_format.h"
#include "scripting/script_checker.h"
#include "scripting/script_values.h"
#include "scripting/simplify_script_commands.h"

namespace qb {

// One command: what its start tag does and, for "NewDocument" only, its end tag.
class ktCommandParser::ktCommandHandler final : public ktXMLHandler {
  public:
    using Action = std::function<void(ktCommandParser&, XmlAttributeMap&)>;

    // Taken by value and moved into place, so one handler owns its actions for as long as it is
    // registered.
    ktCommandHandler(ktCommandParser* parser, Action start, std::function<void(ktCommandParser&)> end = {})
        : parser_(parser), start_(std::move(start)), end_(std::move(end)) {}

    void StartElement(const XmlChString&, XmlAttributeMap& attributes) override { start_(*parser_, attributes); }
    void EndElement(const XmlChString&, wxString) override {
        // Commands registered without an end action leave end_ empty, and calling an empty
        // std::function throws, hence the test.
        if (end_) end_(*parser_);
    }

  private:
    ktCommandParser* parser_;  // outlives its handlers
    Action start_;
    std::function<void(ktCommandParser&)> end_;
};

namespace {

using Attributes = XmlAttributeMap;

// A whole decimal number as a double; false for any other text.
bool ReadNumber(const std::wstring& text, double& value) {
    // The text is vetted before HBReal sees it, so a variable's name or an empty attribute is
    // turned down here.
    if (!IsWholeDecimalNumber(text)) return false;
    value = HBReal(text).GetValue();
    // The value has already been assigned when this test fails, so callers must go by the result
    // and not by what is in value.
    return std::isfinite(value);
}

// Both objects of a two-object command, found by name in the current engine.
bool FindPair(const ktCommandParser& parser, Attributes& attributes, HBGObject& first, HBGObject& second) {
    // Both lookups always run; a name that is not found, or a script with no open document, leaves
    // an empty handle and makes the pair fail.
    first = parser.FindObject(attributes[L"obj1"]);
    second = parser.FindObject(attributes[L"obj2"]);
    return first && second;
}

// Creates a named point or, when the current document already has a point of that name, moves it.
// A script can thus repeat the command with new coordinates, and objects built on the point keep
// the same one.
void AddPoint(ktCommandParser& parser, Attributes& attributes) {
    const std::wstring& name = attributes[L"name"];
    double x = 0;
    double y = 0;
    constraint_engine* engine = parser.CurrentEngine();
    // The doubles x and y serve only to check the attributes; the coordinates used below are made
    // again from the text, which spares them the rounding to double.
    if (engine == nullptr || name.empty() || !ReadNumber(attributes[L"x"], x) || !ReadNumber(attributes[L"y"], y)) return;
    if (const HBGObject existing = parser.FindObjectOfType(name, gtype::kPoint)) {
        static_cast<gpoint&>(*existing).SetLocation(s_point(HBReal(attributes[L"x"]), HBReal(attributes[L"y"])));
        return;
    }
    // A new point gets symbolic coordinates, unlike the moved one above, which takes plain reals.
    SymScalar exactX(nullptr);
    SymScalar exactY(nullptr);
    GetScriptValue(attributes[L"x"], nullptr, exactX);  // integer parts, exact
    GetScriptValue(attributes[L"y"], nullptr, exactY);
    const HBGObject point = engine->AddPoint(exactX, exactY, false);
    // The name is given after creation, and it is the only way later commands such as Segment can
    // reach the point.
    engine->SetObjectName(point, HBName(name));
}

// Joins two points that earlier commands have already made in the same document. A segment whose
// name is taken is left as it is, even if the endpoints given now differ.
void AddSegment(ktCommandParser& parser, Attributes& attributes) {
    const std::wstring& name = attributes[L"name"];
    constraint_engine* engine = parser.CurrentEngine();
    if (engine == nullptr || name.empty() || parser.FindObjectOfType(name, gtype::kSegment)) return;
    const HBGObject first = parser.FindObjectOfType(attributes[L"point1"], gtype::kPoint);
    const HBGObject second = parser.FindObjectOfType(attributes[L"point2"], gtype::kPoint);
    if (!first || !second) return;
    const HBGObject segment = engine->AddSegment(first, second, false);
    // The engine may hand back an empty handle, which cannot be named.
    if (segment) engine->SetObjectName(segment, HBName(name));
}

// An object can only be found when a document is open, so CurrentEngine() needs no null test of
// its own once the lookup has succeeded.
void SelectObject(ktCommandParser& parser, Attributes& attributes) {
    // The engine's selection mark, which the polygon gathering reads.
    if (const HBGObject object = parser.FindObject(attributes[L"name"])) parser.CurrentEngine()->MarkForRemoval(object);
}

// The command names only its result: the sides come from the objects that earlier SelectObject
// commands marked in the engine, so those must run first.
void MakePolygon(ktCommandParser& parser, Attributes& attributes) {
    const std::wstring& name = attributes[L"dest"];
    constraint_engine* engine = parser.CurrentEngine();
    if (engine == nullptr || name.empty()) return;
    bool accepted = false;
    const HBGObject polygon = engine->AddCurvilinearPolygon(accepted, 0);
    // The engine reports through accepted whether the marked objects gave a polygon; without that
    // there is nothing to name.
    if (accepted) engine->SetObjectName(polygon, HBName(name));
}

// The constraints between two named objects, with an optional value.
enum class Constraint { kIncidence, kCongruence, kPerpendicular, kAngle, kDistance };

// Shared by the five constraint commands, which differ in the engine call and in whether they read
// a value. The objects come from obj1 and obj2 and must already exist in the current document.
void AddConstraint(ktCommandParser& parser, Attributes& attributes, Constraint kind) {
    HBGObject first;
    HBGObject second;
    constraint_engine* engine = parser.CurrentEngine();
    if (engine == nullptr || !FindPair(parser, attributes, first, second)) return;
    bool accepted = false;
    SymScalar value(nullptr);
    const bool needsValue = kind == Constraint::kAngle || kind == Constraint::kDistance;
    // The value is resolved before the engine is touched, so an Angle or Distance whose value
    // cannot be read adds nothing. The other kinds never look at the attribute.
    if (needsValue && !parser.GetValue(attributes[L"value"], value)) return;
    switch (kind) {
        case Constraint::kIncidence: engine->AddIncidence(first, second, accepted); break;
        case Constraint::kCongruence: engine->AddCongruence(first, second); break;
        case Constraint::kPerpendicular: engine->AddPerpendicularConstraint(first, second, accepted); break;
        case Constraint::kAngle: engine->AddAngle(first, second, value, accepted, 1, 1, false); break;
        case Constraint::kDistance: engine->AddDistance(first, second, value, accepted); break;
    }
}

// Area reads the single object in obj, distance the pair in obj1 and obj2. Either result goes into
// the parser's named values under dest, where Add, Sqrt or Print can pick it up.
void Measure(ktCommandParser& parser, Attributes& attributes, bool area) {
    const std::wstring& destination = attributes[L"dest"];
    constraint_engine* engine = parser.CurrentEngine();
    if (engine == nullptr || destination.empty()) return;
    if (area) {
        if (const HBGObject object = parser.FindObject(attributes[L"obj"])) {
            parser.SetNamedValue(destination, engine->MeasureArea(object));
        }
        return;
    }
    HBGObject first;
    HBGObject second;
    if (FindPair(parser, attributes, first, second)) {
        parser.SetNamedValue(destination, engine->MeasureDistance(first, second));
    }
}

void DefineVariable(ktCommandParser& parser, Attributes& attributes) {
    const std::wstring& name = attributes[L"name"];
    double value = 0;
    if (name.empty() || !ReadNumber(attributes[L"value"], value)) return;
    // The scalar carries the variable's name as well as its number, and the table files it under
    // that same name. The number is built from the text, value having been needed only for the
    // check.
    parser.SetNamedValue(name, SymScalar(name, HBReal(attributes[L"value"])));
}

// Resolves both operands, applies the operation and stores the result. Order counts for Sub and
// Div: src1 of 7 and src2 of 2 give 7 - 2 = 5.
void Binary(ktCommandParser& parser, Attributes& attributes,
            SymScalar (*operation)(const SymScalar&, const SymScalar&)) {
    SymScalar first(nullptr);
    SymScalar second(nullptr);
    // If either operand cannot be resolved the command ends here, and a value already stored under
    // dest stays unchanged.
    if (!parser.GetValue(attributes[L"src1"], first) || !parser.GetValue(attributes[L"src2"], second)) return;
    const SymScalar result = operation(first, second);
    // The operands are held in local scalars, so dest may repeat a source name: adding 1 to n with
    // dest n replaces n by the sum.
    if (!attributes[L"dest"].empty()) parser.SetNamedValue(attributes[L"dest"], result);
}

// The one-operand counterpart of Binary, with the same rules: an unresolved src stores nothing,
// and an empty dest drops the result.
void Unary(ktCommandParser& parser, Attributes& attributes, SymScalar (*operation)(const SymScalar&)) {
    SymScalar source(nullptr);
    if (!parser.GetValue(attributes[L"src"], source)) return;
    const SymScalar result = operation(source);
    if (!attributes[L"dest"].empty()) parser.SetNamedValue(attributes[L"dest"], result);
}

void Print(ktCommandParser& parser, Attributes& attributes) {
    const std::wstring& format = attributes[L"format"];
    const std::wstring& name = attributes[L"arg"];
    // Without an arg the format text is written exactly as it stands, with no formatting pass over
    // it.
    std::wstring message = format;
    if (!name.empty()) {
        // The arg is looked up as a name only, not through GetValue. GetNamedValue leaves its
        // output alone on a miss, so an unknown name prints as this 0.
        SymScalar value(0);
        parser.GetNamedValue(name, value);
        PrintArgument argument;
        argument.type = attributes[L"type"];
        argument.text = value.ToText(15);
        argument.real = value.Value().GetValue();
        // Converting a double outside the int32 range is undefined in C++, so the range is tested
        // first. 2.9 becomes 2 and -2.9 becomes -2, while 3000000000, an infinity or a NaN becomes
        // 0.
        const double truncated = std::trunc(argument.real);
        argument.integer = std::isfinite(truncated) && truncated >= std::numeric_limits<int32_t>::min() &&
                                   truncated <= std::numeric_limits<int32_t>::max()
                               ? static_cast<int32_t>(truncated)
                               : 0;
        message = FormatPrintMessage(format, argument);
    }
    // A file the script may not write is an argument that cannot be resolved: this Print
    // does nothing and the script goes on (the notes name the file and say why).
    parser.WriteMessage(message, attributes[L"file"]);
}

// Matches the objects of an engine by name and, when asked, type code.
class FindObjectVisitor final : public gobjectVisitor {
  public:
    FindObjectVisitor(const std::wstring& name, int32_t typeCode, bool useType)
        : name_(name), typeCode_(typeCode), useType_(useType) {}
    void visit(gobject& object) override {
        // The first match wins: once found_ is set, the remaining objects are passed over, so with
        // duplicate names the engine's visiting order decides.
        if (found_ || (useType_ && object.type_code() != typeCode_)) return;
        if (object.name().GetText() == name_) found_ = HBGObject(&object);
    }
    const HBGObject& Found() const noexcept { return found_; }

  private:
    // Only a reference is kept, so the string must outlive the visitor; Search uses the visitor up
    // within one call.
    const std::wstring& name_;
    int32_t typeCode_;
    bool useType_;
    HBGObject found_;
};

// The handle is returned by value, so it stays usable after the visitor has gone. No open document
// simply means nothing is found.
HBGObject Search(const constraint_engine* engine, const std::wstring& name, int32_t typeCode, bool useType) {
    if (engine == nullptr) return HBGObject();
    FindObjectVisitor visitor(name, typeCode, useType);
    engine->FindObject(visitor);
    return visitor.Found();
}

// Why the existing entry at the path may not be appended to; empty when it may (or
// does not exist yet). A link, even a hard one, could lead the script's output to a file
// outside its folder; anything but a plain file is no place for a line of text.
wxString ExistingFileRefusal(const wxString& path, const wxString& name) {
    struct stat status {};
    // lstat looks at the link itself and not its target, so even a link leading nowhere is
    // noticed. Any failure counts as "no entry" here, and opening the file then settles whether it
    // can be written.
    if (lstat(path.fn_str(), &status) != 0) return {};
    if (S_ISLNK(status.st_mode)) {
        return wxString::Format("\"%s\" is a link; a script does not write through links, which could lead "
                                "out of its folder.", name);
    }
    // This has to come before the count of names below, because a folder commonly has more than
    // one link and would be described wrongly.
    if (!S_ISREG(status.st_mode)) {
        return wxString::Format("\"%s\" is not a plain file.", name);
    }
    // A plain file with one name has a link count of 1; a second hard link to it makes it 2.
    if (status.st_nlink > 1) {
        return wxString::Format("\"%s\" has other names elsewhere; a script does not write through links, "
                                "which could lead out of its folder.", name);
    }
    return {};
}

// Appends the line to the file, creating it when absent. What was checked above could
// have been swapped since: O_NOFOLLOW refuses a link, O_NONBLOCK keeps a pipe from holding
// the script, and what was opened is checked again before anything is written.
bool AppendLine(const wxString& path, const wxString& line) {
    // O_APPEND sends each write to the current end of the file, and the process's umask narrows
    // the 0666 given to a new file.
    const int descriptor =
        ::open(path.fn_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (descriptor < 0) return false;
    struct stat status {};
    // The check is made on the descriptor, so it describes the very file that will be written. A
    // file deleted in the meantime has a link count of 0 and is refused too.
    bool written = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_nlink == 1;
    // The text lives as long as its bytes: a buffer of a temporary may point into it.
    const wxString text = line + wxS("\n");
    const wxScopedCharBuffer bytes = text.ToUTF8();
    const char* data = bytes.data();
    // When the check failed there is nothing left to write, so the loop is skipped but the
    // descriptor is still closed below.
    size_t left = written ? bytes.length() : 0;
    while (left > 0) {
        const ssize_t count = ::write(descriptor, data, left);
        // A signal that interrupts the call before any byte was written is no failure; the same
        // bytes are tried again.
        if (count < 0 && errno == EINTR) continue;
        // Zero is treated as a failure as well, since retrying it could loop forever. Bytes
        // written by earlier rounds stay in the file.
        if (count <= 0) {
            written = false;
            break;
        }
        // write may take only part of the text: if 4 of 10 bytes went, the next round starts at
        // the fifth with 6 left.
        data += count;
        left -= static_cast<size_t>(count);
    }
    // close stands first so that it runs even when written is false; its own failure counts, as
    // some write errors are only reported then.
    return ::close(descriptor) == 0 && written;
}

}  // namespace

ktCommandParser::ktCommandParser() { RegisterCommands(); }

// Destroying the engines held in documents_ needs the complete constraint_engine type, which is
// included here.
ktCommandParser::~ktCommandParser() = default;

// Maps each element name to its action. The handlers keep this parser's address, so the parser
// must stay where it was built while they are in use.
void ktCommandParser::RegisterCommands() {
    const auto add = [this](const wchar_t* element, ktCommandHandler::Action start,
                            std::function<void(ktCommandParser&)> end = {}) {
        RegisterHandler(element, std::make_shared<ktCommandHandler>(this, std::move(start), std::move(end)));
    };
    // The document lasts from the start tag to the end tag. A nested NewDocument becomes the
    // current one until it closes, and then the outer document is current again.
    add(L"NewDocument", [](ktCommandParser& p, Attributes&) { p.PushDocument(); },
        [](ktCommandParser& p) { p.PopDocument(); });
    add(L"ResolveConstraints", [](ktCommandParser& p, Attributes&) {
        if (constraint_engine* engine = p.CurrentEngine()) engine->ResolveConstraints(false);
    });
    add(L"Point", AddPoint);
    add(L"Segment", AddSegment);
    add(L"SelectObject", SelectObject);
    add(L"MakePolygonFromSelection", MakePolygon);
    add(L"Incidence", [](ktCommandParser& p, Attributes& a) { AddConstraint(p, a, Constraint::kIncidence); });
    add(L"Congruence", [](ktCommandParser& p, Attributes& a) { AddConstraint(p, a, Constraint::kCongruence); });
    add(L"PerpendicularConstraint",
        [](ktCommandParser& p, Attributes& a) { AddConstraint(p, a, Constraint::kPerpendicular); });
    add(L"Angle", [](ktCommandParser& p, Attributes& a) { AddConstraint(p, a, Constraint::kAngle); });
    add(L"Distance", [](ktCommandParser& p, Attributes& a) { AddConstraint(p, a, Constraint::kDistance); });
    add(L"MeasureDistance", [](ktCommandParser& p, Attributes& a) { Measure(p, a, false); });
    add(L"MeasureArea", [](ktCommandParser& p, Attributes& a) { Measure(p, a, true); });
    add(L"SymScalar", DefineVariable);
    add(L"Add", [](ktCommandParser& p, Attributes& a) {
        // The lambda captures nothing, which lets it convert to the plain function pointer that
        // Binary takes.
        Binary(p, a, [](const SymScalar& x, const SymScalar& y) { return x + y; });
    });
    add(L"Sub", [](ktCommandParser& p, Attributes& a) {
        Binary(p, a, [](const SymScalar& x, const SymScalar& y) { return x - y; });
    });
    add(L"Mult", [](ktCommandParser& p, Attributes& a) {
        Binary(p, a, [](const SymScalar& x, const SymScalar& y) { return x * y; });
    });
    add(L"Div", [](ktCommandParser& p, Attributes& a) {
        Binary(p, a, [](const SymScalar& x, const SymScalar& y) { return x / y; });
    });
    add(L"Sin", [](ktCommandParser& p, Attributes& a) { Unary(p, a, [](const SymScalar& x) { return Sin(x, false); }); });
    add(L"Cos", [](ktCommandParser& p, Attributes& a) { Unary(p, a, [](const SymScalar& x) { return Cos(x, false); }); });
    add(L"Sqrt", [](ktCommandParser& p, Attributes& a) { Unary(p, a, [](const SymScalar& x) { return Sqrt(x); }); });
    add(L"FullSubstituteAndSimplifyMorpher",
        [](ktCommandParser& p, Attributes& a) { RunFullSubstituteAndSimplifyCommand(a, &p); });
    add(L"SimplifyExpressionComparison",
        [](ktCommandParser& p, Attributes& a) { RunSimplifyExpressionComparisonCommand(a, &p); });
    add(L"Print", Print);
}

bool ktCommandParser::RunScript(const wxString& text) {
    readFailure_.clear();
    // The check runs before the script and replaces the notes of the last run. WriteMessage
    // appends to the same list during parsing, so assigning it afterwards would lose those.
    notes_ = CheckScript(text, !outputFolder_.empty());
    return ParseString(text);
}

bool ktCommandParser::RunScriptFile(const wxString& path) {
    wxFFile file;
    wxString text;
    {
        wxLogNull quiet;  // the sentence below says what went wrong
        if (!wxFileName::FileExists(path) || !file.Open(path, "rb") || !file.ReadAll(&text, wxConvUTF8)) {
            // RunScript is not reached on this path, so the notes of an earlier run are cleared
            // here and cannot be mistaken for this script's.
            notes_.clear();
            readFailure_ = "The script \"" + path + "\" cannot be read.";
            return false;
        }
    }
    return RunScript(text);
}

// The parser owns the engine; the returned pointer is valid until the matching PopDocument.
// Opening further documents does not move it, since the vector holds pointers.
constraint_engine* ktCommandParser::PushDocument() {
    auto engine = std::make_unique<constraint_engine>();
    engine->SetupNamespaces();
    documents_.push_back(std::move(engine));
    return documents_.back().get();
}

// Destroys the innermost document with its objects and returns the one around it, or null when
// none is left. Named values belong to the parser and are not removed.
constraint_engine* ktCommandParser::PopDocument() {
    if (!documents_.empty()) documents_.pop_back();
    return CurrentEngine();
}

constraint_engine* ktCommandParser::CurrentEngine() const {
    return documents_.empty() ? nullptr : documents_.back().get();
}

HBGObject ktCommandParser::FindObject(const std::wstring& name) const {
    // The 0 is never compared, because the last argument turns the type test off.
    return Search(CurrentEngine(), name, 0, false);
}

HBGObject ktCommandParser::FindObjectOfType(const std::wstring& name, int32_t typeCode) const {
    return Search(CurrentEngine(), name, typeCode, true);
}

// On a miss the output is left untouched, which Print relies on for its default.
bool ktCommandParser::GetNamedValue(const std::wstring& name, SymScalar& value) const {
    const auto it = namedValues_.find(name);
    if (it == namedValues_.end()) return false;
    value = it->second;
    return true;
}

bool ktCommandParser::GetValue(const std::wstring& text, SymScalar& value) const {
    // Passing this parser gives the reader access to the named values, where AddPoint passes null.
    return GetScriptValue(text, this, value);
}

void ktCommandParser::SetNamedValue(const std::wstring& name, const SymScalar& value) {
    // An existing name is overwritten, so the latest command to store under it wins.
    namedValues_.insert_or_assign(name, value);
}

// Lookup and Store only forward, so code that works through them shares one table with the
// commands here.
bool ktCommandParser::Lookup(const std::wstring& name, SymScalar& out) const { return GetNamedValue(name, out); }

void ktCommandParser::Store(const std::wstring& name, const SymScalar& value) { SetNamedValue(name, value); }

wxString ktCommandParser::AppendToFolderFile(const std::wstring& fileName, const wxString& line) const {
    const wxString path = wxFileName(outputFolder_, fileName).GetFullPath();
    // The look beforehand can give the exact reason; a failure in AppendLine is known only as yes
    // or no and gets the general sentence below.
    if (wxString refusal = ExistingFileRefusal(path, fileName); !refusal.empty()) return refusal;
    if (!AppendLine(path, line)) {
        return wxString::Format("\"%s\" cannot be written in the script's folder.", wxString(fileName));
    }
    return {};
}

// Returns an empty string when the message was delivered, otherwise the reason as a sentence. A
// file name takes precedence; without one the message goes to the output_ callback if set, else to
// standard error.
wxString ktCommandParser::WriteMessage(const wxString& message, const std::wstring& fileName) {
    if (!fileName.empty()) {
        wxString refusal = outputFolder_.empty()
                               ? wxString::Format("the script was given no folder to write \"%s\" into.",
                                                  wxString(fileName))
                               : ScriptFileNameRefusal(fileName);
        // The script's check has noted a name it may not write already; what only the
        // folder itself shows (a link, a folder, a file that cannot be written) is noted
        // here, so that every Print that wrote nothing is told with its reason.
        if (refusal.empty()) {
            refusal = AppendToFolderFile(fileName, message);
            if (!refusal.empty()) notes_.push_back(wxS("The command \"Print\" wrote nothing: ") + refusal);
        }
        // Done after the note is stored, because there the reason follows a colon. "the script was
        // given no folder" becomes "The script was given no folder"; a reason opening with a
        // quotation mark is unchanged.
        if (!refusal.empty()) refusal[0] = wxToupper(refusal[0]);
        return refusal;
    }
    if (output_) {
        output_(message);
        return {};
    }
    // The toolkit's log with a standard-error target for this one message.
    wxLogStderr toStandardError;
    // The previous target must be put back before toStandardError goes out of scope, or the log
    // would keep a pointer to a destroyed object.
    wxLog* previous = wxLog::SetActiveTarget(&toStandardError);
    // The message is passed as an argument and not as the format, so a percent sign in it is
    // printed literally.
    wxLogMessage("%s", message);
    wxLog::SetActiveTarget(previous);
    return {};
}

}  // namespace qb
