#pragma once

// Shared by the item view tests: the toolkit, an empty in-memory configuration (the user's
// files are never read), the engine and the evaluation cancel monitor; view services whose
// answers a test chooses and whose message boxes it records; a real document with two
// points and the distance between them; and text parsed as the in-place editor parses it.

#include <algorithm>
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/fileconf.h>
#include <wx/sstream.h>

#include "doc/items/attached_item.h"
#include "doc/items/values/distance.h"
#include "doc/items/symbolic_result.h"
#include "doc/model/doc.h"
#include "doc/model/results/background_evaluate.h"
#include "doc/model/results/background_evaluate_cancel.h"
#include "doc/model/results/result_options.h"
#include "engine/codegen/engine_initialization.h"
#include "engine/notation/parser/algebra_parser.h"
#include "doc/items/gui/display_toolkit.h"
#include "ui/draw/dv_shape_set.h"
#include "ui/draw/recording_dc.h"
#include "ui/views/view_services.h"

namespace qb {
namespace views_test {

// The configuration and engine set-up of one test (the toolkit itself is the program's).
class ViewsTestSetup {
public:
    ViewsTestSetup() {
        InitializeEngine();
        ktResultOptions::ResetDefaultsForTesting();
        wxStringInputStream in(wxS(""));
        delete wxConfigBase::Set(new wxFileConfig(in));
        ktBackgroundEvaluateCancel::Install();
    }
    ~ViewsTestSetup() {
        delete wxConfigBase::Set(nullptr);
        ktResultOptions::ResetDefaultsForTesting();
    }
    ViewsTestSetup(const ViewsTestSetup&) = delete;
    ViewsTestSetup& operator=(const ViewsTestSetup&) = delete;
};

// Answers every message box with the chosen answer and keeps what it was asked.
class FakeViewServices : public ktViewServices {
public:
    struct Message {
        wxString text;
        wxString caption;
    };

    wxString GetResourcePath(const wxString& name) const override { return resourceBase + name; }
    wxString GetDataFolder() const override { return dataFolder; }
    int AskOkCancel(const wxString& message, const wxString& caption) override {
        messages.push_back({message, caption});
        return answer;
    }
    HBReal GetViewScale(const ViewTransform&) const override { return scale; }
    void DrawAxisTicks(dvDC&, const ViewTransform&, const ktDisplayProperties&,
                       int orientation) override {
        ++axisTicksDrawn;
        lastAxisOrientation = orientation;
    }
    bool OpenEditDialog(ktEditDialogKind kind, ktDoc*, const ktItemWeakRef&) override {
        dialogsOpened.push_back(kind);
        return dialogsChange;
    }
    bool HasEditDialog(ktEditDialogKind kind) const override {
        return std::find(missingDialogs.begin(), missingDialogs.end(), kind) == missingDialogs.end();
    }

    wxString resourceBase;
    wxString dataFolder = wxS("./");
    int answer = kMessageAnswerOk;
    HBReal scale = HBReal(1.0);
    std::vector<Message> messages;
    int axisTicksDrawn = 0;
    int lastAxisOrientation = 0;
    std::vector<ktEditDialogKind> dialogsOpened;
    std::vector<ktEditDialogKind> missingDialogs;
    // What every dialog answers: whether the user changed the item.
    bool dialogsChange = true;
};

inline s_point At(double x, double y) { return s_point(HBReal(x), HBReal(y)); }

// Puts an attached item's label exactly at the world point: at a constant distance, so that
// no clearance is added to the stored placement.
inline void PlaceLabel(const ktItemWeakRef& item, const s_point& label) {
    const ktItemLock<ktAttachedItem> attached(item);
    ASSERT_TRUE(attached);
    attached->SetAttachMode(ktAttachedItem::kConstantDistance, false);
    attached->MoveAttachedTo(label, false);
}

// Handles every queued event, as the event loop does between two idle times.
inline void DrainEvents() {
    while (wxTheApp != nullptr && wxTheApp->HasPendingEvents()) wxTheApp->ProcessPendingEvents();
}

// Waits until no evaluation runs (false after the limit).
inline bool WaitForNoRunningEvaluations() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (GetRunningEvaluationCount() > 0) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Two points and the distance between them, added as the user's actions add them.
struct MeasuredPoints {
    ktItemWeakRef first;
    ktItemWeakRef second;
    ktItemWeakRef distance;
};

inline MeasuredPoints AddMeasuredPoints(ktDoc& document, int valueMode) {
    MeasuredPoints figure;
    figure.first = document.AddPoint(At(0, 0), HBReal(0.0));
    figure.second = document.AddPoint(At(3, 4), HBReal(0.0));
    figure.distance = document.AddDistanceMeasure(figure.first, figure.second, valueMode, nullptr,
                                                   nullptr, false);
    return figure;
}

// The measure's result once its evaluation is no longer under way.
inline ktResult WaitForEnd(const ktItemWeakRef& measure) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    ktResult result;
    for (;;) {
        DrainEvents();
        const ktItemLock<ktItem> item(measure);
        if (!item) break;
        item->GetResult(result, 0);
        if (result.state != ktResult::kStatePending) break;
        if (std::chrono::steady_clock::now() > deadline) break;
        std::this_thread::yield();
    }
    EXPECT_TRUE(WaitForNoRunningEvaluations());
    DrainEvents();
    return result;
}

// The text parsed and simplified as the symbolic editing mode does.
inline SymExpression Parse(const std::wstring& text) {
    AlgebraParser parser(true);
    return parser.Parse(text, true);
}

// The recorded lines that start with the given text (one drawing call each).
inline std::vector<std::string> LinesStartingWith(const RecordingDC& dc, const std::string& start) {
    std::vector<std::string> found;
    for (const std::string& line : dc.GetLog()) {
        if (line.rfind(start, 0) == 0) found.push_back(line);
    }
    return found;
}

// The layers that received shapes (switching layers files the one left, even empty).
inline std::set<int> LayersWithShapes(const dvShapeSet& shapes) {
    std::set<int> layers;
    for (int layer : shapes.GetLayers()) {
        if (!shapes.GetLayerShapes(layer).empty()) layers.insert(layer);
    }
    return layers;
}

// A colour as the recording DC logs it ("#RRGGBB").
inline std::string Html(const ktColour& colour) {
    return ToWxColour(colour).GetAsString(wxC2S_HTML_SYNTAX).ToStdString();
}

}  // namespace views_test
}  // namespace qb
