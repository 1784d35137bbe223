#pragma once

// A real document with the real engine and the real file format for tests of editing
// actions: its text as the file format writes it (made comparable between writes), the
// undo history, and the items of a small figure found again by their engine names after
// undo and redo have rebuilt them.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <wx/app.h>

#include "doc/file/doc_file_io.h"
#include "doc/file/tests/document_text_support.h"
#include "doc/items/circle.h"
#include "doc/items/line_items.h"
#include "doc/items/point.h"
#include "doc/items/symbolic_result.h"
#include "doc/model/doc.h"
#include "doc/model/results/background_evaluate_cancel.h"
#include "doc/model/results/tests/results_test_support.h"

namespace qb::edited_document {

// Item ids and evaluation numbers differ from one write to the next: the ids are numbered
// by first appearance (every attribute that names an item) and the numbers hidden.
inline std::string Comparable(const std::string& text) {
    static const std::regex reference(
        R"re(( (?:id|pt1|pt2|center|radius|line1|line2|bisector|point|curve|parent|segment_object|shape|center_pt|radius_pt)=")(\d+)")re");
    static const std::regex evaluation(R"re( value_id="-?\d+")re");
    return std::regex_replace(document_text::NumberedByFirstAppearance(text, reference), evaluation, " value_id=\"#\"");
}

// Two document texts that differ at most in the last decimals of their numbers. A
// snapshot holds numbers with the file's ten decimals, and the solve that follows an
// undo starts from those: positions come back within a few units of the tenth decimal.
// Everything else (elements, names, values, order) must be the same.
inline ::testing::AssertionResult SameDocumentText(const std::string& a, const std::string& b) {
    // Most texts compared are equal to the letter: the number-by-number comparison below
    // runs a pattern over the whole text and is for the rest.
    if (a == b) return ::testing::AssertionSuccess();
    static const std::regex number(R"re(-?\d+\.\d{6,})re");
    std::vector<std::size_t> positions;
    auto split = [&](const std::string& text, std::string& skeleton, std::vector<double>& numbers) {
        std::size_t last = 0;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), number); it != std::sregex_iterator(); ++it) {
            skeleton += text.substr(last, static_cast<std::size_t>(it->position(0)) - last) + "#";
            numbers.push_back(std::stod(it->str()));
            positions.push_back(static_cast<std::size_t>(it->position(0)));
            last = static_cast<std::size_t>(it->position(0) + it->length(0));
        }
        skeleton += text.substr(last);
    };
    std::string skeletonA;
    std::string skeletonB;
    std::vector<double> numbersA;
    std::vector<double> numbersB;
    split(a, skeletonA, numbersA);
    split(b, skeletonB, numbersB);
    if (skeletonA != skeletonB || numbersA.size() != numbersB.size()) {
        ::testing::AssertionResult failure = ::testing::AssertionFailure();
        auto lines = [](const std::string& text) {
            std::vector<std::string> out;
            std::size_t start = 0;
            for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
                out.push_back(text.substr(start, end - start));
                start = end + 1;
            }
            out.push_back(text.substr(start));
            return out;
        };
        failure << "texts differ:\n"
                << ::testing::internal::edit_distance::CreateUnifiedDiff(lines(a), lines(b));
        return failure;
    }
    for (std::size_t i = 0; i < numbersA.size(); ++i)
        if (std::abs(numbersA[i] - numbersB[i]) > 1e-8) {
            const std::size_t at = positions[i];
            const std::size_t line = a.rfind('\n', at);
            const std::size_t start = line == std::string::npos ? 0 : line + 1;
            return ::testing::AssertionFailure() << "number " << i << " differs: " << numbersA[i] << " and "
                                                 << numbersB[i] << " in: " << a.substr(start, a.find('\n', at) - start);
        }
    return ::testing::AssertionSuccess();
}

template <typename Kind>
std::vector<std::shared_ptr<Kind>> AllOf(const ktDoc& document) {
    std::vector<std::shared_ptr<Kind>> found;
    for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items())
        if (auto kind = std::dynamic_pointer_cast<Kind>(item)) found.push_back(kind);
    return found;
}

class EditedDocument : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallDocumentFileFormat();
        ktBackgroundEvaluateCancel::Install();
        document.SetDocIO(std::make_shared<ktDocFileIO>());
    }

    // Every symbolic evaluation finished and its result delivered.
    static void Settle() {
        EXPECT_TRUE(results_test_support::WaitForNoRunningEvaluations());
        while (wxAppConsole::GetInstance() != nullptr && wxAppConsole::GetInstance()->HasPendingEvents()) wxAppConsole::GetInstance()->ProcessPendingEvents();
    }
    // The document's file text as a reading of its snapshot writes it (reading settles
    // what a first write leaves open), after the figure and (unless told not to wait) its
    // symbolic results are up to date. Without the wait, a symbolic value is in the text
    // only when its evaluation happens to have ended.
    std::string Text(bool waitForEvaluations = true) {
        document.Recompute(false);
        if (waitForEvaluations) {
            for (const auto& measure : AllOf<ktItemSymbolicResult>(document))
                results_test_support::WaitForEnd(measure->GetEvaluation());
            Settle();
        } else {
            while (wxAppConsole::GetInstance() != nullptr && wxAppConsole::GetInstance()->HasPendingEvents()) wxAppConsole::GetInstance()->ProcessPendingEvents();
        }
        std::vector<unsigned char> bytes;
        ktDocFileIO io;
        EXPECT_TRUE(io.WriteSnapshot(document, bytes));
        ktDoc reading;
        EXPECT_TRUE(io.LoadSnapshot(reading, bytes.data(), bytes.size()));
        return Comparable(document_text::SnapshotText(reading));
    }
    std::size_t Entries() { return document.GetCommandProcessor()->GetCount(); }
    wxString LastEntry() { return document.GetCommandProcessor()->GetNames().back(); }

    ktItemWeakRef PointNamed(const std::wstring& name) {
        for (const auto& point : AllOf<ktPoint>(document))
            if (point->GetEngineObject().GetNameText() == name) return point;
        return {};
    }
    ktItemWeakRef SegmentOf(const std::wstring& from, const std::wstring& to) {
        return document.FindEquivalentLineSegment(document.GetEngineObject(PointNamed(from)),
                                                  document.GetEngineObject(PointNamed(to)));
    }
    ktItemWeakRef CircleAbout(const std::wstring& centre) {
        for (const auto& circle : AllOf<ktCircle>(document))
            if (circle->GetCenterObject() == document.GetEngineObject(PointNamed(centre)).get()) return circle;
        return {};
    }
    double DistanceOf(const std::wstring& a, const std::wstring& b) {
        return (ktItemLock<ktPoint>(PointNamed(a))->GetPositionOrOrigin() -
                ktItemLock<ktPoint>(PointNamed(b))->GetPositionOrOrigin())
            .Length()
            .GetValue();
    }
    static ktValuePtr Value(const wchar_t* text) { return ktValuePtr(std::wstring(text)); }
    static SymExpression Expression(const wchar_t* text) { return Value(text).GetExpression(); }

    // Points A, B, C, D, the segments AB, AC and BC and the circle about D through A, in
    // one step.
    void DrawFigure() {
        ktDoc::CommandScope step(&document, wxS("Draw"));
        step.SetDiscard(false);
        document.AddPoint(s_point(HBReal(0.0), HBReal(0.0)), HBReal(0.0));
        document.AddPoint(s_point(HBReal(3.0), HBReal(0.4)), HBReal(0.0));
        document.AddPoint(s_point(HBReal(0.5), HBReal(2.0)), HBReal(0.0));
        document.AddPoint(s_point(HBReal(2.0), HBReal(2.5)), HBReal(0.0));
        document.AddLineSegment(PointNamed(L"A"), PointNamed(L"B"));
        document.AddLineSegment(PointNamed(L"A"), PointNamed(L"C"));
        document.AddLineSegment(PointNamed(L"B"), PointNamed(L"C"));
        document.AddCircle(PointNamed(L"D"), PointNamed(L"A"));
    }

    results_test_support::ResultsEnvironment environment;
    ktDoc document;
};

}  // namespace qb::edited_document
