#pragma once

// ktTestSuite: the developer's test-suite runner of the Test menu. A suite file (XML)
// names a log file, an optional output folder and a list of figure files. Each figure
// is opened, the result of every measurement and expression is recorded as the opened
// document shows it (the values stored in the file), the whole figure is recomputed,
// and once the background evaluations have finished (or the test's timeout ran out)
// the new results are compared with the recorded ones; every difference goes to the
// log. With an output folder the recomputed document is saved there. Everything runs
// on the calling (GUI) thread while the suite file is read.
//
// The suite file's own folder is where its relative paths are resolved; the runner
// writes nothing outside that folder (a log file or output folder that leads out of it
// is refused and named in Problems). The process's working directory is not touched.
//
// Log lines: "<date> <time> <text>", UTF-8, each ended by CR LF; the file is complete
// after every line.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <wx/string.h>

#include "doc/file/xml_parser.h"
#include "doc/items/item_visitor.h"
#include "doc/model/results/result.h"
#include "scripting/text_line_file.h"

namespace qb {

class ktDoc;
class ktDocFrameServices;

class ktTestSuite {
  public:
    // The handlers of the suite file's elements.
    class TXH_Base;
    class TXH_TestSuite;
    class TXH_Test;
    class TestSuiteVisitor;

    // The longest wait for background evaluations when a test names none, in seconds.
    static constexpr std::uint32_t kDefaultTimeout = 60;

    ktTestSuite();
    ~ktTestSuite();
    ktTestSuite(const ktTestSuite&) = delete;
    ktTestSuite& operator=(const ktTestSuite&) = delete;

    // Runs one suite file. False only when no file exists at the path; a suite that is
    // not well-formed stops where the fault is (the tests before it stay run) and is
    // named in Problems.
    bool Run(const wxString& path);
    // Enters the handlers of "test_suite" and "test"; once.
    void RegisterHandlers();

    // The log (see the file comment). OpenLog reads the file's lines (making an empty
    // file when there is none); append false drops them, so that the next line replaces
    // the old log. WriteLogLine opens the last log path (appending) when the log is not
    // open, adds the stamped line and writes the file; a log that cannot be opened drops
    // the line.
    bool OpenLog(const wxString& path, bool append);
    void CloseLog();
    void WriteLogLine(const wxString& text);
    // Where recomputed documents are saved; empty: not saved.
    void SetOutputFolder(const wxString& folder);
    const wxString& GetOutputFolder() const noexcept { return outputFolder_; }

    // Runs one figure: opens it, records, recomputes, waits, compares, saves, closes.
    // True when it opened as a figure and both passes ran.
    bool RunTest(const wxString& path, std::uint32_t timeoutSeconds);

    // The folder relative paths of the suite resolve against (Run sets it to the suite
    // file's folder); paths that lead out of it are refused for writing.
    void SetSuiteFolder(const wxString& folder) { suiteFolder_ = folder; }
    // What the opened documents use to tell the user about their files (null: the
    // document's own silent services).
    void SetFrameServices(std::shared_ptr<ktDocFrameServices> services) { services_ = std::move(services); }
    // One step of the wait for background evaluations (one second by default); tests
    // count the steps instead of sleeping.
    void SetWaitStep(std::function<void()> step) { waitStep_ = std::move(step); }

    // What went wrong with the run, one sentence each: files that did not open, paths
    // refused, documents not saved, a suite file that is not well-formed.
    const std::vector<wxString>& Problems() const noexcept { return problems_; }
    // Counts of the run: tests started, tests whose figure opened and was compared,
    // and mismatches logged.
    int TestsStarted() const noexcept { return testsStarted_; }
    int TestsCompared() const noexcept { return testsCompared_; }
    int MismatchCount() const noexcept { return mismatches_; }
    // The log file of the last suite; empty before one named it.
    const wxString& GetLogPath() const noexcept { return logPath_; }

    // The timeout attribute's value: an unsigned 32-bit decimal number (leading blanks
    // and a sign accepted, a minus sign negating modulo 2^32) when the whole text is
    // one without overflow; the default otherwise.
    static std::uint32_t ReadTimeout(const wxString& text);
    // The name of a result state as the log writes it; empty for an unknown state.
    static wxString StateName(int state);

    // Used by the handlers and the visitor.
    wxString ResolvePath(const wxString& path) const;
    // Whether the resolved path lies inside the suite's folder (the folder itself for a
    // folder path included); a path through a link that leads out does not.
    bool IsInsideSuiteFolder(const wxString& resolved) const;
    void AddProblem(const wxString& problem) { problems_.push_back(problem); }
    void CountTestStarted() { ++testsStarted_; }
    void CountMismatch() { ++mismatches_; }

  private:
    // The figure opened as a private document (not shown in a window); null when it
    // does not open.
    std::unique_ptr<ktDoc> OpenFigure(const wxString& path);
    void WaitForEvaluations(std::uint32_t timeoutSeconds);
    void SaveRecomputed(ktDoc& document, const wxString& path);

    ktXMLParser parser_;
    bool handlersRegistered_ = false;
    ktTextLineFile log_;
    wxString logPath_;
    wxString outputFolder_;
    wxString suiteFolder_;
    std::shared_ptr<ktDocFrameServices> services_;
    std::function<void()> waitStep_;
    std::vector<wxString> problems_;
    int testsStarted_ = 0;
    int testsCompared_ = 0;
    int mismatches_ = 0;
};

// Records the results of the compared item kinds in one pass and compares them with a
// second pass over the same document, logging every difference to its owner.
class ktTestSuite::TestSuiteVisitor : public ktItemVisitor {
  public:
    static constexpr int kRecord = 0;
    static constexpr int kCompare = 1;
    // The first map holds every kind's record (an equation's x part among them), the
    // second only the y part of equation measures.
    enum class Part { kFirst, kSecond };

    explicit TestSuiteVisitor(ktTestSuite* owner) : owner_(owner) {}

    // Mode kRecord also empties both maps.
    void SetMode(int mode);

    void VisitAngleMeasure(ktAngleMeasure& item, const ktItemWeakRef& self) override;
    void VisitAreaMeasure(ktAreaMeasure& item, const ktItemWeakRef& self) override;
    void VisitCircleRadiusMeasure(ktCircleRadiusMeasure& item, const ktItemWeakRef& self) override;
    void VisitCoordinateMeasure(ktCoordinateMeasure& item, const ktItemWeakRef& self) override;
    void VisitDirectionMeasure(ktDirectionMeasure& item, const ktItemWeakRef& self) override;
    void VisitDistanceMeasure(ktDistanceMeasure& item, const ktItemWeakRef& self) override;
    void VisitExpression(ktExpression& item, const ktItemWeakRef& self) override;
    void VisitEquationMeasure(ktEquationMeasure& item, const ktItemWeakRef& self) override;
    void VisitPerimeterMeasure(ktPerimeterMeasure& item, const ktItemWeakRef& self) override;
    void VisitVectorCoefficientMeasure(ktVectorCoefficientMeasure& item, const ktItemWeakRef& self) override;

    void RecordResult(const ktItemWeakRef& item, const ktResult& record, Part part);
    bool CompareResult(const ktItemWeakRef& item, const ktResult& record, Part part, wxString& message,
                       wxString& oldText, wxString& newText) const;
    static bool CompareRecords(const ktResult& newRecord, const ktResult& recorded, wxString& message,
                               wxString& oldText, wxString& newText);
    void LogMismatch(const wxString& label, const wxString& message, const wxString& oldText,
                     const wxString& newText) const;

  private:
    // Records or compares (by the mode) one record under its label.
    void Take(const ktItemWeakRef& item, const ktResult& record, Part part, const wxString& label);

    int mode_ = kRecord;
    ktTestSuite* owner_;
    std::map<const ktItem*, ktResult> first_;
    std::map<const ktItem*, ktResult> second_;
};

}  // namespace qb
