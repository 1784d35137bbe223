#pragma once

// A small figure saved with its measured results, for the tests of the test-suite
// runner: the right triangle A(0,0), B(3,4), C(0,4) with |AB| and |AC| measured
// symbolically and evaluated before the save, so that the file holds complete results.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <wx/app.h>

#include "doc/model/doc.h"
#include "doc/model/results/background_evaluate_thread.h"

namespace qb::measured_figure {

// Starts the document's evaluations as its first paint does, waits for them and hands
// their values to the document as the event loop does.
inline void EvaluateAll(ktDoc& document) {
    document.Recompute(false);
    for (int i = 0; i < 400 && ktBackgroundEvaluateThread::RunningCount() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    while (wxAppConsole::GetInstance()->HasPendingEvents()) wxAppConsole::GetInstance()->ProcessPendingEvents();
}

// Saves the figure at `path` in the program's file format. With `storedAC`, |AC| is
// stored with that value instead of the one the figure gives.
inline void SaveMeasuredFigure(const std::filesystem::path& path, const wchar_t* storedAC = nullptr) {
    ktDoc document;
    {
        ktDoc::CommandScope step(&document, wxS("Draw"));
        step.SetDiscard(false);
        const ktItemWeakRef a = document.AddPoint(s_point(HBReal(0.0), HBReal(0.0)), HBReal(0.0));
        const ktItemWeakRef b = document.AddPoint(s_point(HBReal(3.0), HBReal(4.0)), HBReal(0.0));
        const ktItemWeakRef c = document.AddPoint(s_point(HBReal(0.0), HBReal(4.0)), HBReal(0.0));
        ASSERT_TRUE(document.AddDistanceMeasure(a, b, 0, nullptr, nullptr, false).lock());
        const ktValuePtr stored{std::wstring(storedAC == nullptr ? L"" : storedAC)};
        ASSERT_TRUE(document.AddDistanceMeasure(a, c, 0, storedAC == nullptr ? nullptr : &stored, nullptr, false).lock());
    }
    EvaluateAll(document);
    ASSERT_TRUE(document.OnSaveDocument(wxString(path.wstring())));
}

}  // namespace qb::measured_figure
