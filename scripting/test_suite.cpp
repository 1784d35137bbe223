// The test-suite runner: see test_suite.h.

#include "scripting/test_suite.h"

#include <chrono>
#include <filesystem>
#include <limits>
#include <thread>

#include <wx/app.h>
#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/intl.h>

#include "doc/model/doc.h"
#include "doc/model/doc_frame_services.h"
#include "doc/model/results/background_evaluate_thread.h"

namespace qb {

namespace {

namespace fs = std::filesystem;

// A suite written on Windows separates folders with backslashes; here they are the
// platform's separator.
wxString WithPlatformSeparators(wxString path) {
    // On Windows this changes nothing. On a platform whose separator is "/", "figs\a" becomes
    // "figs/a", so a backslash cannot be part of a file name there.
    path.Replace(wxS("\\"), wxString(wxFileName::GetPathSeparator()));
    return path;
}

// The path as the system would find it, links followed as far as they exist.
fs::path Canonical(const wxString& path) {
    // The weak form accepts a path whose last parts do not exist yet, which a log file or output
    // folder about to be made needs. The error_code overload reports failure through the variable
    // instead of throwing.
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(fs::path(path.ToStdWstring()), error);
    return error ? fs::path(path.ToStdWstring()).lexically_normal() : canonical;
}

}  // namespace

// --- Element handlers -------------------------------------------------------------------------

class ktTestSuite::TXH_Base : public ktXMLHandler {
  public:
    explicit TXH_Base(ktTestSuite* suite) : suite_(suite) {}
    void StartElement(const XmlChString&, XmlAttributeMap&) override {}

  protected:
    ktTestSuite* suite_;  // outlives its handlers; null: the handler does nothing
};

// Turns the suite's root element into the run's settings. The start tag must be handled before the
// tests inside it, because they log to and save in the places chosen here; the end tag writes the
// closing line.
class ktTestSuite::TXH_TestSuite final : public TXH_Base {
  public:
    using TXH_Base::TXH_Base;

    void StartElement(const XmlChString&, XmlAttributeMap& attributes) override {
        if (suite_ == nullptr) return;
        const wxString mode(attributes[L"mode"]);
        // Only "w" and "write" replace the old log. A missing mode or any other text appends.
        const bool append = mode != wxS("w") && mode != wxS("write");
        const wxString logFile(attributes[L"logfile"]);
        const wxString log = suite_->ResolvePath(logFile);
        // The folder check comes before OpenLog because opening already makes an empty file when
        // there is none.
        if (suite_->IsInsideSuiteFolder(log)) {
            if (!suite_->OpenLog(log, append)) {
                suite_->AddProblem(wxString::Format(
                    _("The log file \"%s\" cannot be opened or made; the suite runs without a log."), logFile));
            }
        } else {
            suite_->CloseLog();
            // Without this, WriteLogLine would reopen the path left by an earlier suite run on the
            // same object and append this suite's lines there.
            suite_->logPath_.clear();
            suite_->AddProblem(wxString::Format(
                _("The log file \"%s\" lies outside the test suite's folder; the suite runs without a log."),
                logFile));
        }
        suite_->SetOutputFolder(wxString(attributes[L"outdir"]));
        suite_->WriteLogLine(wxString::Format(wxS("Test suite \"%s\" started"), wxString(attributes[L"name"])));
    }
    void EndElement(const XmlChString&, wxString) override {
        if (suite_ == nullptr) return;
        suite_->WriteLogLine(wxS("Test suite ended"));
        suite_->CloseLog();
    }
};

// Runs the figure directly from the start tag, so the tests run one after the other in file order
// while the parser waits.
class ktTestSuite::TXH_Test final : public TXH_Base {
  public:
    using TXH_Base::TXH_Base;

    void StartElement(const XmlChString&, XmlAttributeMap& attributes) override {
        if (suite_ == nullptr) return;
        const wxString file(attributes[L"file"]);
        const std::uint32_t timeout = ReadTimeout(wxString(attributes[L"timeout"]));
        suite_->WriteLogLine(wxString::Format(wxS("\tTest \"%s\" (%s)"), wxString(attributes[L"name"]), file));
        // Counted before the figure is looked for, so a missing or unreadable figure counts as
        // started but not as compared.
        suite_->CountTestStarted();
        suite_->RunTest(suite_->ResolvePath(file), timeout);
    }
};

// --- The runner -------------------------------------------------------------------------------

ktTestSuite::ktTestSuite() : waitStep_([] { std::this_thread::sleep_for(std::chrono::seconds(1)); }) {}

ktTestSuite::~ktTestSuite() = default;

bool ktTestSuite::Run(const wxString& path) {
    if (!wxFileName::FileExists(path)) return false;
    RegisterHandlers();
    wxFileName suite(WithPlatformSeparators(path));
    // Environment variables are not among the expansions asked for, so a "$NAME" in the path stays
    // as text.
    suite.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE);
    // Must precede parsing: the handlers resolve and check their paths against this folder while
    // ParseFile runs.
    SetSuiteFolder(suite.GetPath());
    if (!parser_.ParseFile(suite.GetFullPath())) {
        AddProblem(wxString::Format(_("The test suite \"%s\" stopped where it is not well-formed: %s"),
                                    suite.GetFullName(), parser_.ErrorText()));
    }
    return true;
}

void ktTestSuite::RegisterHandlers() {
    if (handlersRegistered_) return;
    parser_.RegisterHandler(wxS("test_suite"), std::make_shared<TXH_TestSuite>(this));
    parser_.RegisterHandler(wxS("test"), std::make_shared<TXH_Test>(this));
    handlersRegistered_ = true;
}

wxString ktTestSuite::ResolvePath(const wxString& path) const {
    wxFileName name(WithPlatformSeparators(path));
    // A relative path starts from the suite's folder, not the working directory: with the folder
    // "/a/s", "logs\run.txt" gives "/a/s/logs/run.txt" on Linux. "../x" gives "/a/x", so a path
    // meant for writing still has to pass IsInsideSuiteFolder.
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE, suiteFolder_);
    return name.GetFullPath();
}

bool ktTestSuite::IsInsideSuiteFolder(const wxString& resolved) const {
    // Until a suite folder is set, no path counts as inside, so nothing is accepted for writing.
    if (suiteFolder_.empty()) return false;
    const fs::path folder = Canonical(suiteFolder_);
    const fs::path target = Canonical(resolved);
    auto f = folder.begin();
    auto t = target.begin();
    // Whole path components are compared, not characters: "/a/suite2/log" is not inside
    // "/a/suite", although the text begins the same. The empty component that a trailing separator
    // leaves on the folder ends the comparison.
    for (; f != folder.end() && !f->empty(); ++f, ++t) {
        if (t == target.end() || *f != *t) return false;
    }
    return true;
}

bool ktTestSuite::OpenLog(const wxString& path, bool append) {
    // Stored even if opening then fails, so that WriteLogLine can try again with the next line and
    // CloseLog can name the file.
    logPath_ = path;
    if (!log_.Open(path)) return false;
    if (!append) log_.Clear();
    return true;
}

void ktTestSuite::CloseLog() {
    if (!log_.IsOpened()) return;
    if (!log_.Write()) {
        AddProblem(wxString::Format(_("The log file \"%s\" could not be written."), logPath_));
    }
}

void ktTestSuite::WriteLogLine(const wxString& text) {
    if (!log_.IsOpened() && !logPath_.empty()) OpenLog(logPath_, true);
    if (!log_.IsOpened()) return;
    const wxDateTime now = wxDateTime::Now();
    log_.AddLine(wxString::Format(wxS("%s %s %s"), now.Format(wxS("%Y-%m-%d")), now.Format(wxS("%H:%M:%S")), text));
    // Writing after each line keeps what was logged so far on disk if a later figure brings the
    // program down.
    CloseLog();
}

void ktTestSuite::SetOutputFolder(const wxString& folder) {
    // Cleared first, so that each early return below leaves saving switched off instead of keeping
    // an earlier suite's folder.
    outputFolder_.clear();
    if (folder.empty()) return;
    const wxString resolved = ResolvePath(folder);
    if (!IsInsideSuiteFolder(resolved)) {
        AddProblem(wxString::Format(
            _("The output folder \"%s\" lies outside the test suite's folder; no document is saved."), folder));
        return;
    }
    if (!wxFileName::DirExists(resolved) && !wxFileName::Mkdir(resolved, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL)) {
        AddProblem(wxString::Format(_("The output folder \"%s\" could not be made; no document is saved."), folder));
        return;
    }
    outputFolder_ = resolved;
    // RunTest joins folder and file name by plain concatenation, so the separator has to be here.
    if (!outputFolder_.EndsWith(wxString(wxFileName::GetPathSeparator()))) {
        outputFolder_ += wxFileName::GetPathSeparator();
    }
}

std::unique_ptr<ktDoc> ktTestSuite::OpenFigure(const wxString& path) {
    auto document = std::make_unique<ktDoc>();
    // Set before opening, so that messages raised while the file is read already go to these
    // services.
    if (services_) document->SetFrameServices(services_);
    if (!document->OnOpenDocument(path)) return nullptr;
    return document;
}

bool ktTestSuite::RunTest(const wxString& path, std::uint32_t timeoutSeconds) {
    // Only the file name is kept, so "figs/a.x" is saved directly in the output folder as "a.x".
    const wxString name = wxFileName(path).GetFullName();
    if (!wxFileName::FileExists(path)) {
        AddProblem(wxString::Format(_("The figure \"%s\" does not exist."), path));
        return false;
    }
    std::unique_ptr<ktDoc> document = OpenFigure(path);
    if (!document) {
        AddProblem(wxString::Format(_("The figure \"%s\" could not be opened."), path));
        return false;
    }
    {
        // The visitor starts in record mode and keys its records by item address, so both passes
        // must visit this same open document, and the visitor is gone before the document is saved
        // and closed.
        TestSuiteVisitor visitor(this);
        document->VisitItems(visitor, false);
        document->Recompute(true);
        // The recomputation may go on in background threads; comparing before they finish would
        // set the recorded values against results that are still pending.
        WaitForEvaluations(timeoutSeconds);
        // The finished evaluations hand their values to the document as events.
        if (wxAppConsole* app = wxAppConsole::GetInstance()) app->ProcessPendingEvents();
        visitor.SetMode(TestSuiteVisitor::kCompare);
        document->VisitItems(visitor, false);
    }
    // Counted before saving, so a failed save is named in Problems but the test still counts as
    // compared.
    ++testsCompared_;
    if (!outputFolder_.empty()) SaveRecomputed(*document, outputFolder_ + name);
    // Closed without a save prompt.
    document->Modify(false);
    return true;
}

void ktTestSuite::WaitForEvaluations(std::uint32_t timeoutSeconds) {
    std::uint32_t waited = 0;
    do {
        // The step runs before the first check, so even a timeout of 0 waits once. With
        // evaluations still running, a timeout of 3 gives three steps; the limit counts steps,
        // which are seconds only with the default step.
        waitStep_();
        ++waited;
    } while (ktBackgroundEvaluateThread::RunningCount() > 0 && waited < timeoutSeconds);
}

void ktTestSuite::SaveRecomputed(ktDoc& document, const wxString& path) {
    if (!document.OnSaveDocument(path)) {
        AddProblem(wxString::Format(_("The recomputed figure could not be saved as \"%s\"."), path));
    }
}

std::uint32_t ktTestSuite::ReadTimeout(const wxString& text) {
    std::size_t i = 0;
    while (i < text.length() && wxIsspace(text[i])) ++i;
    bool negative = false;
    if (i < text.length() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Empty text, blanks alone or a lone sign hold no number and give the default.
    if (i == text.length()) return kDefaultTimeout;
    std::uint64_t value = 0;
    for (; i < text.length(); ++i) {
        // A blank after the digits is refused too, so "30 " gives the default, 60, while " 30"
        // gives 30.
        if (text[i] < '0' || text[i] > '9') return kDefaultTimeout;
        value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
        // Checked after each digit, which keeps the value below 2^32 before the next
        // multiplication, so the 64-bit sum cannot overflow however long the text is. "4294967295"
        // is still accepted; "4294967296" gives the default.
        if (value > std::numeric_limits<std::uint32_t>::max()) return kDefaultTimeout;
    }
    const auto number = static_cast<std::uint32_t>(value);
    // Unsigned subtraction wraps around: "-1" becomes 4294967295, in effect a wait without limit,
    // and "-0" stays 0.
    return negative ? static_cast<std::uint32_t>(0u - number) : number;
}

wxString ktTestSuite::StateName(int state) {
    switch (state) {
        case ktResult::kStateNone:
            return wxS("None");
        case ktResult::kStatePending:
            return wxS("Pending");
        case ktResult::kStatePartial:
            return wxS("Partial");
        case ktResult::kStateComplete:
            return wxS("Complete");
        default:
            return wxString();
    }
}

}  // namespace qb
