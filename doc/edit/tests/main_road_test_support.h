#pragma once

// A snapshot format for the editing tests that undo and redo points, segments, their
// labels and distance measures. It writes each item with the engine names it depends on
// and reads a snapshot by replaying the document's own add actions, then giving every
// object its stored name; a measure comes back with its output name and, as the file
// reader does, with the complete value the document cached for its evaluation -- enough
// to show that an undo brings back the same names, positions and values.

#include "doc/items/values/distance.h"
#include "doc/items/label.h"
#include "doc/items/line_items.h"
#include "doc/items/point.h"
#include "doc/items/vector.h"
#include "doc/model/doc.h"
#include "engine/constraint/constraint_engine.h"

#include <wx/stream.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace qb {
namespace main_road_test {

inline std::string ObjectName(const HBGObject& object) {
    return object ? wxString(object->name().GetText()).ToStdString() : std::string();
}

inline std::string ItemName(const ktItemWeakRef& item) {
    const ktItemPtr locked = item.lock();
    return locked ? ObjectName(locked->GetEngineObject()) : std::string();
}

class MainRoadFormat : public ktDocIO {
public:
    bool WriteSnapshot(const ktDoc& document, std::vector<unsigned char>& bytes) override {
        const std::string text = Text(document);
        bytes.assign(text.begin(), text.end());
        return true;
    }
    bool LoadSnapshot(ktDoc& document, const unsigned char* bytes, std::size_t count) override {
        ktDoc::LoadLock lock(&document);
        return Read(document, std::string(reinterpret_cast<const char*>(bytes), count));
    }
    bool SaveDocument(const ktDoc&, wxOutputStream&, bool) override { return false; }
    bool LoadDocument(ktDoc&, const wxString&, bool) override { return false; }
    // No clipboard form.
    bool WriteClipboardData(const ktDoc&, std::vector<unsigned char>&) override { return false; }
    bool PasteData(ktDoc&, const unsigned char*, std::size_t, bool) override { return false; }
    bool PreScanAngleMode(ktDoc&, const wxString&, bool, bool&) override { return false; }

    // One line per item in drawing order: "point NAME X Y", "label POINTNAME",
    // "segment FROM TO", "distance FROM TO MODE OUTPUTNAME RESULTINDEX". Items that lost a
    // parent are left out, as a visit of the items leaves them out.
    static std::string Text(const ktDoc& document) {
        std::ostringstream out;
        out << "figure\n";
        for (const auto& item : document.GetItemSet()->DrawOrder().Items()) {
            if (item->HasMissingParent()) continue;
            if (auto* measure = dynamic_cast<ktDistanceMeasure*>(item.get())) {
                ktResult result;
                measure->GetCurrentResult(result);
                out << "distance " << ItemName(measure->GetParent(0)) << ' ' << ItemName(measure->GetParent(1)) << ' '
                    << measure->GetValueMode() << ' ' << wxString(result.name.GetText()).ToStdString() << ' '
                    << result.index << '\n';
            } else if (const auto* point = dynamic_cast<const ktPoint*>(item.get())) {
                const s_point p = GetPointPosition(point->GetEngineObject());
                char numbers[80];
                std::snprintf(numbers, sizeof numbers, "%.17g %.17g", p.x.GetValue(), p.y.GetValue());
                out << "point " << ObjectName(point->GetEngineObject()) << ' ' << numbers << '\n';
            } else if (const auto* label = dynamic_cast<const ktLabel*>(item.get())) {
                out << "label " << ObjectName(label->GetLabelledObject()) << '\n';
            } else if (const auto* segment = dynamic_cast<const ktLineSegment*>(item.get())) {
                out << "segment " << ObjectName(HBGObject(segment->GetStartPointObject())) << ' '
                    << ObjectName(HBGObject(segment->GetEndPointObject())) << '\n';
            }
        }
        return out.str();
    }

private:
    // Points first (a segment is drawn below its points, so it is written before them),
    // then what rests on them.
    static bool Read(ktDoc& document, const std::string& text) {
        std::istringstream in(text);
        std::string word;
        if (!(in >> word) || word != "figure") return false;
        std::vector<std::pair<std::string, std::string>> segments;
        struct Distance {
            std::string from, to, name;
            int mode = 0;
            int index = -1;
        };
        std::vector<Distance> distances;
        std::map<std::string, ktItemWeakRef> points;
        while (in >> word) {
            if (word == "point") {
                std::string name;
                double x = 0, y = 0;
                if (!(in >> name >> x >> y)) return false;
                // The reader's tolerance of 0: a loaded point is always a new point.
                const ktItemWeakRef point = document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0));
                if (!document.RenameObject(document.GetEngineObject(point), wxString(name), true)) return false;
                points[name] = point;
            } else if (word == "label") {
                // Every point brings its own label back.
                std::string name;
                if (!(in >> name)) return false;
            } else if (word == "segment") {
                std::string from, to;
                if (!(in >> from >> to)) return false;
                segments.emplace_back(from, to);
            } else if (word == "distance") {
                Distance distance;
                if (!(in >> distance.from >> distance.to >> distance.mode >> distance.name >> distance.index))
                    return false;
                distances.push_back(distance);
            } else {
                return false;
            }
        }
        for (const auto& [from, to] : segments)
            if (document.AddLineSegment(points[from], points[to]).expired()) return false;
        for (const Distance& distance : distances) {
            ktResultOptions options;
            options.name = HBName(wxString(distance.name).ToStdWstring());
            const ktResult cached = document.GetCachedResult(distance.index);
            const ktValuePtr* known = cached.state == ktResult::kStateComplete ? &cached.value : nullptr;
            if (document.AddDistanceMeasure(points[distance.from], points[distance.to], distance.mode, known, &options,
                                            false)
                    .expired())
                return false;
        }
        return true;
    }
};

}  // namespace main_road_test
}  // namespace qb
