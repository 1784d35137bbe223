#pragma once

// What the window benchmarks share: the toolkit started once for the whole benchmark
// program, and the figure they draw, a zigzag chain of points held by distances.

#include <wx/app.h>
#include <wx/fileconf.h>
#include <wx/sstream.h>

#include <memory>

#include "doc/model/doc.h"
#include "doc/model/results/background_evaluate_cancel.h"
#include "engine/constraint/constraint_engine.h"
#include "ui/drawview/draw_view_services.h"

namespace qb::bench {

inline constexpr int kChainPoints = 51;

// Starts the toolkit on the first call, with an empty configuration; false without a display.
inline bool StartToolkitOnce() {
    static const bool started = [] {
        static int argc = 1;
        static char name[] = "bench";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp());
        if (!wxEntryStart(argc, argv)) return false;
        wxStringInputStream in(wxS(""));
        delete wxConfigBase::Set(new wxFileConfig(in));
        ktBackgroundEvaluateCancel::Install();
        InstallViewServices(std::make_shared<ktDrawViewServices>());
        return true;
    }();
    return started;
}

// The chain of kChainPoints points, each held at its distance from the last and joined to it
// by a segment, with or without the segments' distance measures; answers its last point.
inline ktItemWeakRef BuildChain(ktDoc& document, bool withMeasures) {
    ktDoc::CommandScope step(&document, wxS("Build"));
    ktDoc::UpdateLock hold(&document);
    constraint_engine& engine = *document.GetEngine();
    ktItemWeakRef previous;
    s_point previousAt;
    for (int k = 0; k < kChainPoints; ++k) {
        const s_point at(HBReal(-11.0 + 0.44 * k), HBReal(k % 2 == 0 ? -3.0 : 3.0 + 0.02 * k));
        const ktItemWeakRef point = document.AddPoint(at, HBReal(0.0));
        if (!previous.expired()) {
            bool accepted = false;
            engine.AddDistance(previous.lock()->GetEngineObject(), point.lock()->GetEngineObject(),
                               SymScalar(Distance(previousAt, at)), accepted);
            document.AddLineSegment(previous, point);
            if (withMeasures) document.AddDistanceMeasure(previous, point, 1, nullptr, nullptr, false);
        }
        previous = point;
        previousAt = at;
    }
    step.SetDiscard(false);
    return previous;
}

}  // namespace qb::bench
