// A seeded property walk from the user's side: random figures of points, segments, lines,
// circles, vectors, polygons, n-gons and constructions, with constraints and measures,
// built through the document operations the window's commands call; variables changed
// as a slider does, drags as the drag mode makes them, undo and redo, and save and reopen
// at random points. After every step:
//   - every measurement's value is the plain double computation from the engine's point
//     coordinates (distance, angle, radius, area, perimeter, coordinates, slope,
//     direction, vector components);
//   - every item's engine object is live in the engine, every live engine object belongs
//     to an item, and every item's parents are items of the document;
//   - every segment's engine line passes through the segment's ends;
//   - after a save and reopen, the reopened document writes the same text as the saved one
//     (value forms, draw ranks and engine order as the reader settles them), and a second
//     save and reopen gives that text again to the letter.
// Open faults the walk found are left out where marked "Open fault", each to be taken back
// in once it is fixed.
//
// QB_USER_WALK_STEPS sets the number of steps (default 300; the "long" label runs 3000),
// QB_USER_WALK_SEED the seed. A failure names the seed and lists the steps that led to it,
// shrunk to fewer steps that fail the same way within QB_USER_WALK_SHRINK_SECONDS (90), and
// gives them as a QB_USER_WALK_REPLAY list that runs them alone. QB_USER_WALK_NO_SHRINK=1
// skips the shrinking; QB_USER_WALK_TRACE=1 prints the items and engine objects after every
// step and keeps the two texts of a differing round trip, and the saved file, beside the
// test's folder, and the figure of the first failing step as qb_user_walk_failed.qb, with the
// figure that step started from as qb_user_walk_before.xml.
// QB_USER_WALK_KEEP_GOING=1 walks on past a failing step and reports every step that failed
// (without shrinking): one run then shows all the faults a seed meets, not only the first.
// QB_USER_WALK_REOPEN_FROM=N saves and reopens the document after every step from the Nth
// on and fails at the first step whose document reopens with another text: the step that
// made a later save-and-reopen fail. QB_USER_WALK_VARIABLE_ANGLES=1 also holds angles at
// fresh variables (open faults, see that action). QB_USER_WALK_CLEAN sets how far a value may
// stray (1e-9).

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <numbers>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <wx/app.h>

#include "doc/file/doc_file_io.h"
#include "doc/file/tests/document_text_support.h"
#include "doc/file/tests/edited_document_support.h"
#include "doc/file/tests/temporary_folder_support.h"
#include "doc/items/values/angle_measure.h"
#include "doc/items/angle_mode.h"
#include "doc/items/values/area_measure.h"
#include "doc/items/circle.h"
#include "doc/items/values/coordinate.h"
#include "doc/items/values/direction.h"
#include "doc/items/values/distance.h"
#include "doc/items/line_items.h"
#include "doc/items/ngon.h"
#include "doc/items/values/perimeter_measure.h"
#include "doc/items/point.h"
#include "doc/items/polygon.h"
#include "doc/items/variables.h"
#include "doc/items/vector.h"
#include "doc/items/values/vector_coefficient.h"
#include "doc/model/doc.h"
#include "doc/model/results/background_evaluate_cancel.h"
#include "doc/model/results/tests/results_test_support.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/sym_expression.h"
#include "engine/geometry/sym_vector.h"
#include "engine/graph/curvilinear_polygons.h"
#include "engine/graph/gob_list.h"
#include "engine/graph/gobject.h"
#include "engine/graph/graph_type_codes.h"

namespace qb {
namespace test_user_property_walk {

namespace fs = std::filesystem;

// Every item of the kind, in draw order, as the document's own visits find them (they pass
// over an item whose parent is gone, and drop it: what the window shows and saves).
template <typename Kind>
std::vector<std::shared_ptr<Kind>> AllOf(ktDoc& document) {
    class Collector : public ktItemVisitor {
      public:
        void Visit(ktItem&, const ktItemWeakRef& self) override {
            if (auto kind = std::dynamic_pointer_cast<Kind>(self.lock())) found.push_back(std::move(kind));
        }
        std::vector<std::shared_ptr<Kind>> found;
    } collector;
    document.VisitItems(collector, true);
    return collector.found;
}

int EnvironmentNumber(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::atoi(text) : fallback;
}

// How far a value may stray, relative to its size (at least 1): QB_USER_WALK_CLEAN, 1e-9
// unless set. Values are solved in doubles, and a file keeps ten decimals: anything further
// off than this is a fault, not rounding.
double Clean() {
    static const double clean = [] {
        const char* text = std::getenv("QB_USER_WALK_CLEAN");
        return text != nullptr && *text != '\0' ? std::strtod(text, nullptr) : 1e-9;
    }();
    return clean;
}

std::string Narrow(const std::wstring& text) { return wxString(text).ToStdString(); }

// The document's text with its item ids (addresses, different in every document) numbered
// by first appearance wherever an attribute names an item, and evaluation numbers hidden.
std::string Comparable(const std::string& text) {
    static const std::regex idAttribute(R"re( id="(\d+)")re");
    std::set<std::string> ids;
    // Only addresses: a few small numbers (the id of a label, for one) would catch counts.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), idAttribute); it != std::sregex_iterator(); ++it)
        if ((*it)[1].length() >= 5) ids.insert((*it)[1].str());
    static const std::regex number(R"re(( [a-z_0-9]+=")(\d+)")re");
    std::map<std::string, int> numbers;
    std::string out;
    std::size_t last = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), number); it != std::sregex_iterator(); ++it) {
        const std::smatch& match = *it;
        if (ids.count(match[2].str()) == 0) continue;
        out += text.substr(last, static_cast<std::size_t>(match.position(0)) - last);
        const auto [entry, added] = numbers.try_emplace(match[2].str(), static_cast<int>(numbers.size()) + 1);
        out += match[1].str() + "#" + std::to_string(entry->second) + "\"";
        last = static_cast<std::size_t>(match.position(0) + match.length(0));
    }
    static const std::regex evaluation(R"re( value_id="-?\d+")re");
    return std::regex_replace(out + text.substr(last), evaluation, " value_id=\"#\"");
}

// The content MathML of a stored value as the reader reads it back is the same value, but
// not always in the same form: a typed rational 5/2 comes back as the quotient of two
// integers, the factors of a typed product 2*pi in the engine's order. The first save and
// reopen compares values by their presentation MathML and the values of their variables;
// a second round trip must then give the same text to the letter.
std::string WithContentAsVariableValues(const std::string& text) {
    static const std::string open = "<annotation-xml encoding='MathML-Content'>";
    static const std::string close = "</annotation-xml>";
    static const std::regex variableValue(R"re(variable-value = "([^"]*)")re");
    std::string out;
    std::size_t last = 0;
    for (std::size_t start = text.find(open); start != std::string::npos; start = text.find(open, last)) {
        const std::size_t end = text.find(close, start);
        if (end == std::string::npos) break;
        out += text.substr(last, start - last) + "<variables";
        const std::string content = text.substr(start, end - start);
        for (auto it = std::sregex_iterator(content.begin(), content.end(), variableValue); it != std::sregex_iterator();
             ++it)
            out += " " + (*it)[1].str();
        out += "/>";
        last = end + close.size();
    }
    return out + text.substr(last);
}

// Elements written without a draw index (a midpoint constraint, an angle bisector) are drawn
// first once read: the first round trip compares the order of the drawn items, so each draw
// index is taken as its rank among the document's draw indexes.
std::string WithDrawIndexRanks(const std::string& text) {
    static const std::regex drawIndex(R"re( draw_index="(\d+)")re");
    std::set<int> indexes;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), drawIndex); it != std::sregex_iterator(); ++it)
        indexes.insert(std::stoi((*it)[1].str()));
    std::map<int, int> rank;
    for (const int index : indexes) rank.emplace(index, static_cast<int>(rank.size()));
    std::string out;
    std::size_t last = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), drawIndex); it != std::sregex_iterator(); ++it) {
        out += text.substr(last, static_cast<std::size_t>(it->position(0)) - last);
        out += " draw_index=\"" + std::to_string(rank[std::stoi((*it)[1].str())]) + "\"";
        last = static_cast<std::size_t>(it->position(0) + it->length(0));
    }
    return out + text.substr(last);
}

// The text without the values of real measures (value mode 1). Such a value is computed
// from its points, and the file keeps each point to ten decimals: the slope of a segment
// 0.06 long, read back, turns by up to 2e-10 / 0.06 of a radian, however exactly both
// figures are solved. The points themselves stay in the comparison, and the reopened
// document's measures are checked against its own points instead.
std::string WithoutMeasuredValues(const std::string& text) {
    static const std::regex number(R"re(-?\d+(?:\.\d+)?(?:[eE][-+]?\d+)?)re");
    std::string out;
    bool realMeasure = false;
    bool valueNext = false;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const std::size_t open = line.find('<');
        const std::size_t space = line.find(' ', open == std::string::npos ? 0 : open);
        const std::string element =
            open != std::string::npos && space != std::string::npos ? line.substr(open + 1, space - open - 1) : "";
        if (element.size() > 8 && element.ends_with("_measure")) realMeasure = line.find(" type=\"1\"") != std::string::npos;
        if (realMeasure && valueNext && line.find("<![CDATA[") != std::string::npos) {
            line = std::regex_replace(line, number, "#");
            valueNext = false;
        }
        if (realMeasure && line.find("<symscalar name=\"value\"") != std::string::npos) valueNext = true;
        if (line.find("_measure>") != std::string::npos && line.find("</") != std::string::npos) realMeasure = false;
        out += line + "\n";
    }
    return out;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Whether line i holds the value of a slope measure: its element starts a few lines up,
// above its parents and the value's own element.
bool IsSlopeValueLine(const std::vector<std::string>& lines, std::size_t i) {
    if (lines[i].find("<![CDATA[") == std::string::npos) return false;
    for (std::size_t j = i; j-- > 0 && i - j <= 8;) {
        if (lines[j].find("<parent ") != std::string::npos || lines[j].find("<symscalar ") != std::string::npos) continue;
        return lines[j].find("<direction_measure ") != std::string::npos &&
               lines[j].find(" direction_type=\"slope\"") != std::string::npos;
    }
    return false;
}

// The first line where two document texts differ, as "saved" and "reopened" lines; empty
// when they are the same. Numbers may differ in the last places: the reopened figure is
// solved again from the file's ten decimals (and a value the solve made whole, a radius of
// 1, is written without decimals where the reopened one has some). A number written with an
// exponent (an angle of 1.1e-05) is read whole, so its mantissa is not taken for the value.
std::string FirstDifference(const std::string& saved, const std::string& reopened) {
    if (saved == reopened) return {};
    static const std::regex number(R"re(-?\d+(?:\.\d+)?(?:[eE][-+]?\d+)?)re");
    // A typeset value shows its exponent as "2.5<mi>e</mi><mo>-</mo>06": read it as one number.
    static const std::regex typesetExponent(R"re(<mn>([0-9.]+)</mn><mi>e</mi><mo>([-+]?)</mo><mn>(\d+)</mn>)re");
    auto plain = [](std::vector<std::string> lines) {
        for (std::string& line : lines) line = std::regex_replace(line, typesetExponent, "<mn>$1e$2$3</mn>");
        return lines;
    };
    const std::vector<std::string> a = plain(Lines(saved));
    const std::vector<std::string> b = plain(Lines(reopened));
    auto report = [&](std::size_t i) {
        return "line " + std::to_string(i + 1) + "\n- " + (i < a.size() ? a[i] : "(none)") + "\n+ " +
               (i < b.size() ? b[i] : "(none)");
    };
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        if (i >= a.size() || i >= b.size()) return report(i);
        if (a[i] == b[i]) continue;
        if (std::regex_replace(a[i], number, "#") != std::regex_replace(b[i], number, "#")) return report(i);
        std::vector<double> x;
        std::vector<double> y;
        for (auto it = std::sregex_iterator(a[i].begin(), a[i].end(), number); it != std::sregex_iterator(); ++it)
            x.push_back(std::strtod(it->str().c_str(), nullptr));
        for (auto it = std::sregex_iterator(b[i].begin(), b[i].end(), number); it != std::sregex_iterator(); ++it)
            y.push_back(std::strtod(it->str().c_str(), nullptr));
        // A slope is the tangent of its line's direction: a steep line's slope moves by its
        // square times the turn the file's ten decimals give the line (a slope of 5,000 on a
        // segment 5 long, by 1e-7 of itself), so a slope is compared by its direction.
        const bool slope = IsSlopeValueLine(a, i);
        for (std::size_t k = 0; k < x.size(); ++k) {
            if (x[k] == y[k]) continue;  // also a colour's digits read as a huge number on both sides
            if (slope && std::abs(std::atan(x[k]) - std::atan(y[k])) <= Clean()) continue;
            if (std::abs(x[k] - y[k]) > Clean() * std::max(1.0, std::abs(x[k]))) return report(i);
        }
    }
    return {};
}

// --- Plain computations on the engine's coordinates --------------------------------------

struct Xy {
    double x = 0;
    double y = 0;
};

Xy At(const gobject* point) {
    const s_point p = point->as_point();
    return {p.x.GetValue(), p.y.GetValue()};
}
std::string Xy2(const gobject* point) {
    if (point == nullptr) return "(none)";
    const Xy p = At(point);
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}
double Apart(const Xy& a, const Xy& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The direction of a line item from its end points, or from the engine line when it has
// none (a constructed infinite line).
// Ends this close have met (a file keeps points no closer apart): their segment or vector
// lies along the x axis, whatever way the last bits between them point.
bool EndsMet(const Xy& direction) { return std::max(std::abs(direction.x), std::abs(direction.y)) < 1e-9; }

// The area of a polygon from its corners in order, and its perimeter. Corners that have met
// are one corner, as a segment's met ends are: the last bits between them, levered by a
// corner far out, make an area of nothing (seed 13 at step 9322: two corners 1e-10 apart
// and one 78000 away gave 3.8e-6). Each product is taken whole (its rounding error by a
// fused multiply-add) and the sum carried with its errors: a thin polygon far out has
// terms many orders larger than its area (seed 13 at step 9341: a corner at (-2.8e7,
// 1.4e8), terms to 1e16, an area of 4e7), and their plain sum in doubles is off in the
// ninth digit, or the sixth for a thinner one.
double PolygonArea(std::vector<Xy> corners, double& perimeter) {
    const std::size_t n = corners.size();
    for (std::size_t i = 0; i < n; ++i) {
        Xy& next = corners[(i + 1) % n];
        if (EndsMet({next.x - corners[i].x, next.y - corners[i].y})) next = corners[i];
    }
    double twice = 0;
    double errors = 0;
    const auto add = [&](double a, double b) {
        const double product = a * b;
        errors += std::fma(a, b, -product);
        const double sum = twice + product;
        // Knuth's two-sum: what the addition rounded away.
        const double back = sum - twice;
        errors += (twice - (sum - back)) + (product - back);
        twice = sum;
    };
    perimeter = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Xy& p = corners[i];
        const Xy& q = corners[(i + 1) % n];
        add(p.x, q.y);
        add(-q.x, p.y);
        perimeter += Apart(p, q);
    }
    return std::abs(twice + errors) / 2;
}

// The coordinate is the number its ten decimals read back as: it stands where a text put it.
bool AsWritten(double value) {
    std::array<char, 64> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed, 10);
    if (written.ec != std::errc()) return false;
    return std::strtod(std::string(digits.data(), written.ptr).c_str(), nullptr) == value;
}

// How far a polygon's area may stand from its corners' shoelace sum where corners stand as
// a text put them (a file opened, an undo): the measure takes the figure's exact area (a
// triangle whose corner is held at the middle of the others encloses nothing), while such
// a corner is off the figure by its ten decimals' rounding, up to 7.1e-11, which moves the
// sum by half the distance of the corner's neighbours times that. A corner the solve
// placed carries no rounding. (Seed 4 at step 1479, after an undo: a flat triangle 57 long
// whose middle corner the text rounded gave 1.6e-9.)
double AreaRounding(const std::vector<Xy>& corners) {
    const std::size_t n = corners.size();
    double rounding = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (AsWritten(corners[i].x) && AsWritten(corners[i].y))
            rounding += Apart(corners[(i + n - 1) % n], corners[(i + 1) % n]) / 2 * 7.1e-11;
    return rounding;
}
// How far a shape's area may stray from the one its points give (no corners: a circle's
// or a regular polygon's).
double AreaAllowance(double area, const std::vector<Xy>& corners) {
    return Clean() * std::max(1.0, area) + AreaRounding(corners);
}

Xy DirectionOf(const ktLine& line) {
    const gobject* start = line.GetStartPointObject();
    const gobject* end = line.GetEndPointObject();
    if (start != nullptr && end != nullptr) {
        const Xy a = At(start);
        const Xy b = At(end);
        return {b.x - a.x, b.y - a.y};
    }
    const s_line numeric = line.GetNumericLine();
    return {numeric.n.y.GetValue(), -numeric.n.x.GetValue()};
}

bool Near(double measured, double expected) {
    return std::abs(measured - expected) <= Clean() * std::max(1.0, std::abs(expected));
}

// The scalar a measure's current result shows (radian form); NaN when it has none.
double ResultScalar(ktItemSymbolicResult& measure) {
    ktResult result;
    measure.GetCurrentResult(result);
    const SymExpression value = result.GetValue().GetExpression();
    return value.IsScalar() ? value.AsScalar().Value().GetValue() : std::nan("");
}
// The two components of a point or vector result; false when it has none.
bool ResultPair(ktItemSymbolicResult& measure, Xy& pair) {
    ktResult result;
    measure.GetCurrentResult(result);
    const SymExpression value = result.GetValue().GetExpression();
    const auto* vector = dynamic_cast<const SymVector*>(value.Object());
    if (vector == nullptr) return false;
    pair = {vector->X().Value().GetValue(), vector->Y().Value().GetValue()};
    return true;
}

// --- The walk ------------------------------------------------------------------------------

// One step: which action, and the seed of its own choices, so that a walk replays from
// its list of steps alone (and a shorter list still replays).
struct Step {
    int action = 0;
    std::uint32_t seed = 0;
};

class Walk {
  public:
    explicit Walk(fs::path folder) : folder_(std::move(folder)) { NewDocument(); }
    ~Walk() {
        if (document_) document_->StopAllEvaluations();
    }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

    struct Action {
        const char* name;
        int weight;
        // Returns what it did, in words (empty when it found nothing to act on).
        std::function<std::string(Walk&)> run;
    };
    static const std::vector<Action>& Actions();

    // Runs the step and checks the document after it: empty, or what went wrong.
    std::string Run(const Step& step, std::string& description) {
        random_.seed(step.seed);
        const Action& action = Actions()[static_cast<std::size_t>(step.action)];
        try {
            description = action.name;
            // Under QB_USER_WALK_TRACE the figure the step starts from, kept beside the
            // failing one if the step fails: the step alone can then be taken again on it.
            // Written as a save writes it, with the exact values a numeric solve left out
            // (which the reopen after every step completes as well).
            if (EnvironmentNumber("QB_USER_WALK_TRACE", 0) != 0) {
                Doc().CompleteExactValues();
                ktDocFileIO::WriteFileText(Doc(), before_);
            }
            const std::string what = action.run(*this);
            if (!what.empty()) description += ": " + what;
            ResolveConflict();
            if (document_->GetCommandDepth() != 0) return "a step was left open";
            if (EnvironmentNumber("QB_USER_WALK_TRACE", 0) != 0) Trace(description);
            const std::string failure = Check();
            if (!failure.empty()) KeepFailingFigure();
            return failure;
        } catch (const std::exception& failure) {
            return std::string("exception: ") + failure.what();
        }
    }

  private:
    ktDoc& Doc() { return *document_; }

    void NewDocument() {
        if (document_) document_->StopAllEvaluations();
        document_ = std::make_unique<ktDoc>();
        document_->SetDocIO(std::make_shared<ktDocFileIO>());
    }

    // --- Choices --------------------------------------------------------------------------
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }
    bool Chance(int percent) { return Pick(100) < percent; }
    double Coordinate() { return (Pick(161) - 80) / 10.0; }

    template <typename Kind>
    std::shared_ptr<Kind> Any() {
        const auto items = AllOf<Kind>(Doc());
        return items.empty() ? nullptr : items[static_cast<std::size_t>(Pick(static_cast<int>(items.size())))];
    }
    // Two different items of the kind; false when there are fewer.
    template <typename Kind>
    bool TwoOf(std::shared_ptr<Kind>& first, std::shared_ptr<Kind>& second) {
        const auto items = AllOf<Kind>(Doc());
        if (items.size() < 2) return false;
        const int count = static_cast<int>(items.size());
        const int a = Pick(count);
        const int b = (a + 1 + Pick(count - 1)) % count;
        first = items[static_cast<std::size_t>(a)];
        second = items[static_cast<std::size_t>(b)];
        return true;
    }
    // Any straight item but the axes.
    std::shared_ptr<ktLine> AnyLine() {
        std::vector<std::shared_ptr<ktLine>> lines;
        for (const auto& line : AllOf<ktLine>(Doc()))
            if (!std::dynamic_pointer_cast<ktLineAxis>(line)) lines.push_back(line);
        return lines.empty() ? nullptr : lines[static_cast<std::size_t>(Pick(static_cast<int>(lines.size())))];
    }
    std::size_t ItemCount() { return Doc().GetItemSet()->DrawOrder().Items().size(); }
    bool Crowded() { return ItemCount() > 40 || AllOf<ktPoint>(Doc()).size() > 9; }

    static std::string Name(const std::shared_ptr<ktItem>& item) {
        if (!item) return "-";
        const HBGObject object = item->GetEngineObject();
        std::wstring name = object ? object.GetNameText() : std::wstring();
        // A line without a name of its own is named by its end points.
        if (const auto* line = dynamic_cast<const ktLine*>(item.get()); line != nullptr && name.empty()) {
            gobject* start = line->GetStartPointObject();
            gobject* end = line->GetEndPointObject();
            if (start != nullptr && end != nullptr)
                name = HBGObject(start).GetNameText() + HBGObject(end).GetNameText();
        }
        return Narrow(item->GetKindName()) + (name.empty() ? "" : " " + Narrow(name));
    }

    // A number for a constraint's value, or a fresh variable as the window's constraint
    // commands give (the engine's next free name at 0: the figure keeps its shape).
    ktValuePtr LengthValue(std::string& text) {
        if (Chance(50)) {
            HBName name;
            if (Doc().GetEngine()->NextName(name, 0, true)) {
                text = Narrow(name.GetText());
                return ktValuePtr(SymExpression(SymScalar(name, HBReal(0.0))), GetAngleMode());
            }
        }
        static const wchar_t* const lengths[] = {L"1", L"3/2", L"2", L"5/2", L"3", L"sqrt(2)", L"4"};
        const wchar_t* chosen = lengths[Pick(7)];
        text = Narrow(chosen);
        return ktValuePtr(std::wstring(chosen));
    }
    ktValuePtr AngleValue(std::string& text) {
        static const wchar_t* const angles[] = {L"pi/6", L"pi/4", L"pi/3", L"pi/2", L"2*pi/3"};
        const wchar_t* chosen = angles[Pick(5)];
        text = Narrow(chosen);
        return ktValuePtr(std::wstring(chosen));
    }

    void SelectOnly(const std::vector<ktItemPtr>& items) {
        Doc().DeselectAll();
        for (const ktItemPtr& item : items)
            if (item) item->SetSelected(true);
        Doc().MarkSelectionOutOfDate();
    }

    // The draw view's answer to an over-constrained figure: the new constraint is relaxed
    // inside its own still open step, which then closes.
    void ResolveConflict() {
        std::shared_ptr<ktDoc::ConstraintReport> report = Doc().TakeFailureReport();
        if (!report) return;
        if (EnvironmentNumber("QB_USER_WALK_TRACE", 0) != 0) std::cerr << "-- relaxing " << Name(report->item.lock()) << "\n";
        Doc().RelaxItems({report->item});
        report.reset();
    }

    // --- Actions ----------------------------------------------------------------------------
    std::string AddPoint() {
        if (Crowded()) return {};
        const double x = Coordinate();
        const double y = Coordinate();
        Doc().AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0));
        return std::to_string(x) + ", " + std::to_string(y);
    }
    template <typename Add>
    std::string OnTwoPoints(Add add) {
        std::shared_ptr<ktPoint> a;
        std::shared_ptr<ktPoint> b;
        if (Crowded() || !TwoOf(a, b)) return {};
        add(a, b);
        return Name(a) + ", " + Name(b);
    }
    std::string AddPolygon() {
        // Three points and their sides, selected as the polygon command reads them.
        const auto points = AllOf<ktPoint>(Doc());
        if (Crowded() || points.size() < 3) return {};
        std::vector<std::shared_ptr<ktPoint>> corners = points;
        std::shuffle(corners.begin(), corners.end(), random_);
        corners.resize(3);
        std::vector<ktItemPtr> sides;
        for (int i = 0; i < 3; ++i)
            if (const ktItemPtr side = Doc().AddLineSegment(corners[static_cast<std::size_t>(i)],
                                                            corners[static_cast<std::size_t>((i + 1) % 3)])
                                           .lock())
                sides.push_back(side);
        SelectOnly(sides);
        Doc().AddPolygon(std::vector<ktItemWeakRef>());
        Doc().DeselectAll();
        return Name(corners[0]) + ", " + Name(corners[1]) + ", " + Name(corners[2]);
    }
    std::string AddNgon() {
        std::shared_ptr<ktPoint> centre;
        std::shared_ptr<ktPoint> vertex;
        if (Crowded() || !TwoOf(centre, vertex)) return {};
        const int sides = 3 + Pick(4);
        Doc().AddNGon(centre, vertex, SymScalar(sides), {});
        return Name(centre) + ", " + Name(vertex) + ", " + std::to_string(sides) + " sides";
    }
    std::string LineAndPoint(bool perpendicular) {
        const auto line = AnyLine();
        const auto point = Any<ktPoint>();
        if (Crowded() || !line || !point) return {};
        if (perpendicular)
            Doc().AddPerpendicularLine(line, point);
        else
            Doc().AddParallelLine(line, point);
        return Name(line) + ", " + Name(point);
    }
    std::string AddIntersection() {
        std::shared_ptr<ktLine> a;
        std::shared_ptr<ktLine> b;
        if (Crowded() || !TwoOf(a, b)) return {};
        Doc().AddIntersection(a, b);
        return Name(a) + ", " + Name(b);
    }

    std::string DistanceConstraint() {
        std::shared_ptr<ktPoint> a;
        std::shared_ptr<ktPoint> b;
        if (!TwoOf(a, b)) return {};
        std::string text;
        const ktValuePtr value = LengthValue(text);
        Doc().AddDistanceConstraint(a, b, value);
        return Name(a) + ", " + Name(b) + " = " + text;
    }
    std::string RadiusConstraint() {
        const auto circle = Any<ktCircle>();
        if (!circle) return {};
        std::string text;
        const ktValuePtr value = LengthValue(text);
        Doc().AddCircleRadiusConstraint(circle, value);
        return Name(circle) + " = " + text;
    }
    std::string AngleConstraint() {
        std::shared_ptr<ktLineSegment> a;
        std::shared_ptr<ktLineSegment> b;
        if (!TwoOf(a, b)) return {};
        std::string text;
        const ktValuePtr value = AngleValue(text);
        const dvAngleQuadrant quadrant(Chance(50), Chance(50));
        Doc().AddAngleConstraint(quadrant, a, b, value);
        return Name(a) + ", " + Name(b) + " = " + text;
    }
    // An angle held at a name of the user's (a fresh variable, as the constraint commands
    // give it), between any two straight items, vectors and lines among them: a slider then
    // turns the figure by it.
    std::string VariableAngleConstraint() {
        const auto a = AnyLine();
        const auto b = AnyLine();
        if (!a || !b || a == b) return {};
        HBName name;
        if (!Doc().GetEngine()->NextName(name, 0, true)) return {};
        const dvAngleQuadrant quadrant(Chance(50), Chance(50));
        Doc().AddAngleConstraint(quadrant, a, b, ktValuePtr(SymExpression(SymScalar(name, HBReal(0.0))), GetAngleMode()));
        return Name(a) + ", " + Name(b) + " = " + Narrow(name.GetText());
    }
    template <typename Add>
    std::string OnTwoSegments(Add add) {
        std::shared_ptr<ktLineSegment> a;
        std::shared_ptr<ktLineSegment> b;
        if (!TwoOf(a, b)) return {};
        add(a, b);
        return Name(a) + ", " + Name(b);
    }
    std::string Incidence() {
        const auto point = Any<ktPoint>();
        ktItemPtr curve = Chance(50) ? ktItemPtr(Any<ktCircle>()) : ktItemPtr(AnyLine());
        if (!point || !curve) return {};
        Doc().AddIncidence(point, curve);
        return Name(point) + " on " + Name(curve);
    }
    std::string Tangency() {
        // Two circles, or a line and a circle.
        if (Chance(40)) {
            std::shared_ptr<ktCircle> first;
            std::shared_ptr<ktCircle> second;
            if (TwoOf(first, second)) {
                Doc().AddTangency(first, second, ktItemWeakRef());
                return Name(first) + ", " + Name(second);
            }
        }
        const auto line = AnyLine();
        const auto circle = Any<ktCircle>();
        if (!line || !circle) return {};
        Doc().AddTangency(line, circle, ktItemWeakRef());
        return Name(line) + ", " + Name(circle);
    }
    std::string MidpointConstraint() {
        const auto points = AllOf<ktPoint>(Doc());
        if (points.size() < 3) return {};
        std::vector<std::shared_ptr<ktPoint>> three = points;
        std::shuffle(three.begin(), three.end(), random_);
        Doc().AddMidpointConstraint(three[0], three[1], three[2]);
        return Name(three[2]) + " between " + Name(three[0]) + ", " + Name(three[1]);
    }
    std::string DirectionConstraint() {
        const auto line = Any<ktLineSegment>();
        if (!line) return {};
        std::string text;
        const bool direction = Chance(50);
        const ktValuePtr value = direction ? AngleValue(text) : LengthValue(text);
        Doc().AddDirectionConstraint(line, direction ? 1 : 0, value);
        return Name(line) + (direction ? " direction " : " slope ") + text;
    }
    std::string CoordinateConstraint() {
        const auto point = Any<ktPoint>();
        if (!point) return {};
        const double x = Coordinate();
        const double y = Coordinate();
        const std::wstring text = L"(" + std::to_wstring(x) + L", " + std::to_wstring(y) + L")";
        Doc().AddCoordinateConstraint(point, ktValuePtr(text));
        return Name(point) + " at " + Narrow(text);
    }

    std::string Measure() {
        // Real values, as the measure commands make them by default: symbolic values are
        // simplified on worker threads, which a walk of hundreds of steps cannot wait for.
        constexpr int kReal = ktItemSymbolicResult::kRealMode;
        switch (Pick(9)) {
        case 0:
            return OnTwoPoints([&](const ktItemPtr& a, const ktItemPtr& b) {
                Doc().AddDistanceMeasure(a, b, kReal, nullptr, nullptr, false);
            });
        case 1:
            return OnTwoSegments([&](const ktItemPtr& a, const ktItemPtr& b) {
                Doc().AddAngleMeasure(dvAngleQuadrant(Chance(50), Chance(50)), a, b, kReal, nullptr, nullptr,
                                      false);
            });
        case 2: {
            const auto circle = Any<ktCircle>();
            if (!circle) return {};
            Doc().AddCircleRadiusMeasure(circle, kReal, nullptr, nullptr, false);
            return "radius of " + Name(circle);
        }
        case 3:
        case 4: {
            ktItemPtr shape;
            switch (Pick(3)) {
            case 0: shape = Any<ktCircle>(); break;
            case 1: shape = Any<ktPolygon>(); break;
            default: shape = Any<ktNgon>(); break;
            }
            if (!shape) return {};
            if (Chance(50)) {
                Doc().AddAreaMeasure(shape, kReal, nullptr, nullptr, false);
                return "area of " + Name(shape);
            }
            Doc().AddPerimeterMeasure(shape, kReal, nullptr, nullptr, false);
            return "perimeter of " + Name(shape);
        }
        case 5: {
            const auto point = Any<ktPoint>();
            if (!point) return {};
            Doc().AddCoordinateMeasure(point, kReal, nullptr, nullptr, false);
            return "coordinates of " + Name(point);
        }
        case 6:
        case 7: {
            const auto line = AnyLine();
            if (!line) return {};
            const bool direction = Chance(50);
            Doc().AddDirectionMeasure(line, direction, kReal, nullptr, nullptr, false);
            return std::string(direction ? "direction of " : "slope of ") + Name(line);
        }
        default: {
            const auto vector = Any<ktVector>();
            if (!vector) return {};
            Doc().AddCoefficientMeasure(vector, kReal, nullptr, nullptr, false);
            return "components of " + Name(vector);
        }
        }
    }

    // A slider or the variables panel: a record takes a new value and goes to the engine.
    std::string ChangeVariable() {
        ktVariableContainer& variables = Doc().GetVariables();
        variables.Refresh();
        std::vector<std::wstring> names;
        for (const auto& [name, record] : variables.GetVariables()) names.push_back(name);
        if (names.empty()) return {};
        const std::wstring name = names[static_cast<std::size_t>(Pick(static_cast<int>(names.size())))];
        ktVariable& record = variables.FindVariable(name);
        const double now = record.GetValue().Value().GetValue();
        const double next = now * (0.75 + Pick(51) / 100.0);
        record.SetValue(SymScalar(HBReal(next)));
        variables.ApplyVariable(name);
        return Narrow(name) + " from " + std::to_string(now) + " to " + std::to_string(next);
    }
    // A typed value over a value constraint.
    std::string TypeValue() {
        std::vector<ktItemPtr> constraints;
        for (const auto& item : AllOf<ktDistanceConstraint>(Doc())) constraints.push_back(item);
        for (const auto& item : AllOf<ktCircleRadiusConstraint>(Doc())) constraints.push_back(item);
        if (constraints.empty()) return {};
        const ktItemPtr item = constraints[static_cast<std::size_t>(Pick(static_cast<int>(constraints.size())))];
        std::string text;
        const ktValuePtr value = LengthValue(text);
        Doc().SetItemValue(item, value, true);
        return Name(item) + " = " + text;
    }
    // The drag mode: the selection moves in a few steps, then the drag ends.
    std::string Drag() {
        std::vector<ktItemPtr> selected;
        if (const auto point = Any<ktPoint>()) selected.push_back(point);
        if (Chance(30))
            if (const auto line = AnyLine()) selected.push_back(line);
        if (Chance(20))
            if (const auto circle = Any<ktCircle>()) selected.push_back(circle);
        if (selected.empty()) return {};
        SelectOnly(selected);
        s_point from{HBReal(Coordinate()), HBReal(Coordinate())};
        const int moves = 1 + Pick(3);
        std::ostringstream what;
        for (const ktItemPtr& item : selected) what << Name(item) << " ";
        {
            // The drag mode holds the whole drag in one step "Drag" (its moves then leave the
            // exact values to the step's end); a single move stands for a nudge or a
            // script's move, a step of its own. (No draw of its own: seeds keep their walks.)
            const bool held = moves > 1;
            if (held) what << "held ";
            std::unique_ptr<ktDoc::CommandScope> drag;
            if (held) drag = std::make_unique<ktDoc::CommandScope>(&Doc(), wxS("Drag"));
            for (int i = 0; i < moves; ++i) {
                const HBReal byY(Coordinate() / 4);  // y first, as the seeds' walks drew
                const s_point to(from.x + HBReal(Coordinate() / 4), from.y + byY);
                Doc().DragSelection(from, to, s_point(HBReal(0.0), HBReal(0.0)), s_point(HBReal(8.0), HBReal(-8.0)));
                what << "by (" << (to.x - from.x).GetValue() << ", " << (to.y - from.y).GetValue() << ") ";
                from = to;
            }
            Doc().DragSelectedItems();
            if (drag) drag->SetDiscard(false);
        }
        Doc().DeselectAll();
        return what.str();
    }
    std::string Delete() {
        const auto items = AllOf<ktItem>(Doc());
        if (items.empty()) return {};
        const ktItemPtr item = items[static_cast<std::size_t>(Pick(static_cast<int>(items.size())))];
        if (std::dynamic_pointer_cast<ktLineAxis>(item)) return {};
        SelectOnly({item});
        Doc().DeleteSelectedItems();
        return Name(item);
    }
    std::string Undo() { return Doc().Undo() ? "done" : "nothing to undo"; }
    std::string Redo() { return Doc().Redo() ? "done" : "nothing to redo"; }

    // "Save", then "Open" of the saved file: the reopened document writes the same text.
    // The walk goes on in the reopened document (without its undo history) half the time.
    // The document saved under the name given and opened again; the first difference of the
    // two texts (empty when the same), and the texts themselves.
    std::unique_ptr<ktDoc> SaveAndOpen(const fs::path& file, std::string& difference, std::string& saved,
                                       std::string& reopened) {
        const wxString path(file.wstring());
        if (!Doc().OnSaveDocument(path)) throw std::runtime_error("the document could not be saved");
        auto opened = std::make_unique<ktDoc>();
        opened->SetDocIO(std::make_shared<ktDocFileIO>());
        if (!opened->OnOpenDocument(path)) throw std::runtime_error("the saved document could not be opened");
        saved = Comparable(document_text::SnapshotText(Doc()));
        reopened = Comparable(document_text::SnapshotText(*opened));
        difference = FirstDifference(WithoutMeasuredValues(WithDrawIndexRanks(WithContentAsVariableValues(saved))),
                                     WithoutMeasuredValues(WithDrawIndexRanks(WithContentAsVariableValues(reopened))));
        if (difference.empty()) difference = MeasuresOf(opened);
        if (difference.empty()) difference = StaleVariableValue(saved);
        return opened;
    }

    // QB_USER_WALK_REOPEN_FROM: the document after this step, saved aside and opened again,
    // writes the same text (the walk goes on in its own document). A save step finds a
    // difference only when it comes; this finds the step that made it.
    std::string ReopensTheSame() {
        const char* from = std::getenv("QB_USER_WALK_REOPEN_FROM");
        if (from == nullptr || *from == '\0' || ++stepsRun_ < std::atoi(from)) return {};
        fs::create_directories(folder_ / "each");
        std::string difference;
        std::string saved;
        std::string reopened;
        SaveAndOpen(folder_ / "each" / "walk.qb", difference, saved, reopened)->StopAllEvaluations();
        if (difference.empty()) return {};
        KeepForTrace(folder_ / "each" / "walk.qb", saved, reopened);
        return "the document reopened after this step writes another text: " + difference;
    }

    // QB_USER_WALK_TRACE: the two texts of a differing round trip, and the saved file
    // itself (to be opened alone and cut down), beside the test's folder.
    void KeepForTrace(const fs::path& file, const std::string& saved, const std::string& reopened) const {
        if (EnvironmentNumber("QB_USER_WALK_TRACE", 0) == 0) return;
        document_text::WriteBytes(folder_.parent_path() / "qb_user_walk_saved.xml", saved);
        document_text::WriteBytes(folder_.parent_path() / "qb_user_walk_reopened.xml", reopened);
        std::error_code ignored;
        fs::copy_file(file, folder_.parent_path() / "qb_user_walk_saved.qb", fs::copy_options::overwrite_existing,
                      ignored);
    }

    // QB_USER_WALK_TRACE: the figure of a failing step saved beside the test's folder, to be
    // opened alone (the first failing step's, under QB_USER_WALK_KEEP_GOING).
    void KeepFailingFigure() {
        if (EnvironmentNumber("QB_USER_WALK_TRACE", 0) == 0) return;
        const fs::path file = folder_.parent_path() / "qb_user_walk_failed.qb";
        if (keptFailing_ || !Doc().OnSaveDocument(wxString(file.wstring()))) return;
        keptFailing_ = true;
        std::cerr << "-- the failing figure is kept in " << file << "\n";
        const fs::path before = folder_.parent_path() / "qb_user_walk_before.xml";
        document_text::WriteBytes(before, std::string(before_.begin(), before_.end()));
        std::cerr << "-- the figure the failing step started from is kept in " << before << "\n";
    }

    std::string SaveAndReopen() {
        std::string difference;
        std::string saved;
        std::string reopened;
        auto opened = SaveAndOpen(folder_ / "walk.qb", difference, saved, reopened);
        if (difference.empty()) {
            // The reopened document saved and opened once more: the same text to the letter.
            // Under the same name: the document's name is in its text.
            fs::create_directories(folder_ / "again");
            const wxString again((folder_ / "again" / "walk.qb").wstring());
            if (!opened->OnSaveDocument(again)) throw std::runtime_error("the reopened document could not be saved");
            ktDoc second;
            second.SetDocIO(std::make_shared<ktDocFileIO>());
            if (!second.OnOpenDocument(again)) throw std::runtime_error("the document saved again could not be opened");
            difference = FirstDifference(reopened, Comparable(document_text::SnapshotText(second)));
            second.StopAllEvaluations();
            if (!difference.empty()) difference = "(second round trip) " + difference;
        }
        if (!difference.empty()) {
            reopenFailure_ = "the reopened document writes another text: " + difference;
            KeepForTrace(folder_ / "walk.qb", saved, reopened);
        }
        if (Chance(50)) {
            document_->StopAllEvaluations();
            document_ = std::move(opened);
            return "continuing in the reopened document";
        }
        opened->StopAllEvaluations();
        return "continuing in the saved document";
    }

    // --- Checks -------------------------------------------------------------------------------
    std::string Check() {
        if (!reopenFailure_.empty()) return std::exchange(reopenFailure_, std::string());
        std::string failure = CheckEngineAndItems();
        if (failure.empty()) failure = ReopensTheSame();
        if (failure.empty()) failure = CheckSegmentLines();
        if (failure.empty()) failure = CheckMeasures();
        return failure;
    }

    std::string CheckEngineAndItems() {
        constraint_engine* engine = Doc().GetEngine();
        const auto items = AllOf<ktItem>(Doc());
        const std::set<const ktItem*> present = [&] {
            std::set<const ktItem*> all;
            for (const ktItemPtr& item : items) all.insert(item.get());
            return all;
        }();
        const auto lookup = Doc().CreateItemLookup();
        for (const ktItemPtr& item : items) {
            const HBGObject object = item->GetEngineObject();
            if (object && !engine->Objects().contains(object.get()))
                return "the engine lacks the object of " + Name(item);
            ktItemWeakList parents;
            item->GetParents(parents, *lookup);
            for (const ktItemWeakRef& parent : parents) {
                const ktItemPtr locked = parent.lock();
                if (!locked || present.count(locked.get()) == 0)
                    return "a parent of " + Name(item) + " is no item of the document";
            }
        }
        for (gobject* object : engine->Objects().live()) {
            const ktItemPtr item = Doc().FindItemForObject(HBGObject(object), true).lock();
            if ((!item || present.count(item.get()) == 0) && !PartOfAnItem(object)) {
                return "the engine object " + Describe(object) + " belongs to no item";
            }
        }
        return {};
    }

    // A relation the engine builds inside an item's construction (the incidences that tie a
    // vector to its end points): it joins a line or circle item's object and one of the
    // points it is drawn through, a construction and its point, or an n-gon or a constraint
    // set and its own parts.
    bool PartOfAnItem(gobject* object) {
        const auto* relation = dynamic_cast<const edge*>(object);
        if (relation == nullptr || relation->first() == nullptr) return false;
        // A temporary edge is the planning's stand-in for relations it rewrote (two angles
        // summed into one, an incidence put another way): the engine made it, drops it at
        // its next planning and never writes it, so it belongs to the engine, not to an item.
        if (object->is_temporary()) {
            for (gobject* end : {relation->first(), relation->second()})
                if (end != nullptr && !Doc().GetEngine()->Objects().contains(end)) return false;
            return true;
        }
        // The engine's planning stands a radius edge in for a distance constraint from a
        // circle's centre to a point of the circle: it belongs to that distance.
        if (object->type_code() == gtype::kRadius && relation->second() == nullptr) {
            const auto circle =
                std::dynamic_pointer_cast<ktCircle>(Doc().FindItemForObject(HBGObject(relation->first()), true).lock());
            if (!circle) return false;
            for (gobject* other : Doc().GetEngine()->Objects().live()) {
                const auto* distance = dynamic_cast<const edge*>(other);
                if (distance == nullptr || other->type_code() != gtype::kDistance ||
                    !distance->joins(circle->GetCenterObject()) ||
                    Doc().FindItemForObject(HBGObject(other), true).expired())
                    continue;
                return true;
            }
            return false;
        }
        // A construction (a midpoint, an intersection) ties its point to itself.
        if (object->type_code() == gtype::kDependency && relation->second() != nullptr)
            return !Doc().FindItemForObject(HBGObject(relation->first()), true).expired() &&
                   !Doc().FindItemForObject(HBGObject(relation->second()), true).expired();
        auto definedBy = [&](gobject* shape, gobject* point) {
            const ktItemPtr item = Doc().FindItemForObject(HBGObject(shape), true).lock();
            if (const auto line = std::dynamic_pointer_cast<ktLine>(item))
                return line->GetStartPointObject() == point || line->GetEndPointObject() == point;
            if (const auto circle = std::dynamic_pointer_cast<ktCircle>(item))
                return circle->GetCenterObject() == point || circle->GetRadiusPointObject() == point;
            // An n-gon ties its count, its centre and its vertex points to itself, and a
            // congruence set its auxiliary distances to its ties.
            return std::dynamic_pointer_cast<ktNgon>(item) || (item && item->IsMultiConstraint());
        };
        return definedBy(relation->first(), relation->second()) ||
               (relation->second() != nullptr && definedBy(relation->second(), relation->first()));
    }

    // QB_USER_WALK_TRACE: every step, the document's items and the engine's objects.
    void Trace(const std::string& description) {
        std::cerr << "== " << description << "\n   items:";
        for (const auto& item : AllOf<ktItem>(Doc())) std::cerr << " [" << Name(item) << "]";
        std::cerr << "\n   engine:";
        for (gobject* object : Doc().GetEngine()->Objects().live()) std::cerr << " [" << Describe(object) << "]";
        std::cerr << "\n";
    }

    // An engine object for a failure message: its name and type, and for a relation the
    // items of the objects it joins.
    std::string Describe(gobject* object) {
        const HBGObject handle(object);
        std::string text = Narrow(handle.GetNameText()) + " (type " + std::to_string(object->type_code()) + (object->is_temporary() ? ", temporary" : "") + ")";
        if (const auto* relation = dynamic_cast<const edge*>(object)) {
            for (gobject* end : {relation->first(), relation->second()})
                if (end != nullptr)
                    text += " joining " + Name(Doc().FindItemForObject(HBGObject(end), true).lock()) + " (type " +
                            std::to_string(end->type_code()) + ")";
        }
        return text;
    }

    // A line's ends and its engine line, for a failure message.
    std::string LineDetails(const ktLine& line) {
        const s_line numeric = line.GetNumericLine();
        std::ostringstream more;
        more << " (" << Narrow(line.GetKindName()) << " from " << Xy2(line.GetStartPointObject()) << " to "
             << Xy2(line.GetEndPointObject()) << ", its engine line has normal (" << numeric.n.x.GetValue() << ", "
             << numeric.n.y.GetValue() << ") and c " << numeric.c.GetValue() << ")";
        return more.str();
    }

    std::string Mismatch(const ktItemPtr& measure, double measured, double expected) {
        std::ostringstream out;
        out.precision(12);
        out << Name(measure) << " shows " << measured << ", the points give " << expected;
        return out.str();
    }

    // Every segment's engine line passes through the segment's ends: what the measures of
    // a line read (its direction, its angles) and what its ends say agree.
    std::string CheckSegmentLines() {
        for (const auto& line : AllOf<ktLineSegment>(Doc())) {
            const gobject* start = line->GetStartPointObject();
            const gobject* end = line->GetEndPointObject();
            if (start == nullptr || end == nullptr) continue;
            if (EndsMet({At(end).x - At(start).x, At(end).y - At(start).y})) continue;
            const s_line numeric = line->GetNumericLine();
            const double length = std::hypot(numeric.n.x.GetValue(), numeric.n.y.GetValue());
            for (const gobject* point : {start, end}) {
                const Xy p = At(point);
                const double off =
                    std::abs(numeric.n.x.GetValue() * p.x + numeric.n.y.GetValue() * p.y + numeric.c.GetValue()) / length;
                if (!(off < Clean() * std::max(1.0, std::hypot(p.x, p.y))))
                    return "the engine line of " + Name(line) + " misses its ends by " + std::to_string(off) +
                           LineDetails(*line);
            }
        }
        return {};
    }

    // A value written with a variable carries the variable's value beside its name: it
    // must be the value the variable has now, not one it had when the value was stored.
    std::string StaleVariableValue(const std::string& text) {
        static const std::regex written(R"re(<ci[^>]*variable-value = "([^"]*)"[^>]*>([^<]*)</ci>)re");
        ktVariableContainer& variables = Doc().GetVariables();
        variables.Refresh();
        for (auto it = std::sregex_iterator(text.begin(), text.end(), written); it != std::sregex_iterator(); ++it) {
            const std::wstring name = wxString::FromUTF8((*it)[2].str()).ToStdWstring();
            if (variables.GetVariables().count(name) == 0) continue;
            const double now = variables.FindVariable(name).GetValue().Value().GetValue();
            const double stored = std::strtod((*it)[1].str().c_str(), nullptr);
            if (std::abs(now - stored) > Clean() * std::max(1.0, std::abs(now)))
                return "the file writes " + (*it)[2].str() + " = " + (*it)[1].str() + " while it is " +
                       std::to_string(now);
        }
        return {};
    }

    // The measures of another document (one just read back) against its own points.
    std::string MeasuresOf(std::unique_ptr<ktDoc>& other) {
        std::swap(document_, other);
        readBack_ = true;
        std::string failure = CheckMeasures();
        readBack_ = false;
        std::swap(document_, other);
        return failure.empty() ? failure : "read back, " + failure;
    }

    // How far a line of this direction (end minus start) read back may turn against its
    // ends: the file keeps each end to ten decimals, and a line held by a constraint (at
    // right angles to another, say) is solved exactly while its ends are rounded. Nothing
    // in the document the walk edits.
    double RoundingTurn(const Xy& d) const { return readBack_ ? 1.5e-10 / std::hypot(d.x, d.y) : 0.0; }

    std::string CheckMeasures() {
        for (const auto& measure : AllOf<ktDistanceMeasure>(Doc())) {
            const HBGObject a = measure->GetParentObject(0);
            const HBGObject b = measure->GetParentObject(1);
            const auto pa = ktItemLock<ktPoint>(Doc().FindItemForObject(a, false));
            const auto pb = ktItemLock<ktPoint>(Doc().FindItemForObject(b, false));
            if (!pa || !pb) continue;  // only point-to-point distances are made here
            const double expected = Apart(At(a.get()), At(b.get()));
            const double shown = ResultScalar(*measure);
            if (!Near(shown, expected)) return Mismatch(measure, shown, expected);
        }
        for (const auto& measure : AllOf<ktAngleMeasure>(Doc())) {
            const auto first = ktItemLock<ktLine>(Doc().FindItemForObject(measure->GetParentObject(0), false));
            const auto second = ktItemLock<ktLine>(Doc().FindItemForObject(measure->GetParentObject(1), false));
            if (!first || !second) return Name(measure) + " lost its lines";
            const Xy u = DirectionOf(*first);
            const Xy w = DirectionOf(*second);
            if (EndsMet(u) || EndsMet(w)) continue;
            const double lengths = std::hypot(u.x, u.y) * std::hypot(w.x, w.y);
            // The quadrant picks one of the four angles between the lines: all have the same
            // cosine up to its sign.
            const double expected = std::abs((u.x * w.x + u.y * w.y) / lengths);
            const double shown = ResultScalar(*measure);
            if (std::abs(std::abs(std::cos(shown)) - expected) > Clean() + RoundingTurn(u) + RoundingTurn(w))
                return Mismatch(measure, std::abs(std::cos(shown)), expected) + LineDetails(*first) + LineDetails(*second);
        }
        for (const auto& measure : AllOf<ktCircleRadiusMeasure>(Doc())) {
            const auto circle = ktItemLock<ktCircle>(Doc().FindItemForObject(measure->GetParentObject(0), false));
            if (!circle) return Name(measure) + " lost its circle";
            const double expected = Apart(At(circle->GetCenterObject()), At(circle->GetRadiusPointObject()));
            const double shown = ResultScalar(*measure);
            if (!Near(shown, expected)) return Mismatch(measure, shown, expected);
        }
        for (const auto& measure : AllOf<ktAreaMeasure>(Doc())) {
            double area = 0;
            double perimeter = 0;
            if (!ShapeMeasures(measure->GetParentObject(0), area, perimeter)) continue;
            const double shown = std::abs(ResultScalar(*measure));
            if (std::abs(shown - area) > AreaAllowance(area, CornersAt(measure->GetParentObject(0))))
                return Mismatch(measure, shown, area) + CornersOf(measure->GetParentObject(0));
        }
        for (const auto& measure : AllOf<ktPerimeterMeasure>(Doc())) {
            double area = 0;
            double perimeter = 0;
            if (!ShapeMeasures(measure->GetParentObject(0), area, perimeter)) continue;
            const double shown = ResultScalar(*measure);
            if (!Near(shown, perimeter)) return Mismatch(measure, shown, perimeter);
        }
        for (const auto& measure : AllOf<ktCoordinateMeasure>(Doc())) {
            const HBGObject point = measure->GetParentObject(0);
            if (!point) return Name(measure) + " lost its point";
            const Xy expected = At(point.get());
            Xy shown;
            if (!ResultPair(*measure, shown)) return Name(measure) + " shows no point";
            if (!Near(shown.x, expected.x)) return Mismatch(measure, shown.x, expected.x);
            if (!Near(shown.y, expected.y)) return Mismatch(measure, shown.y, expected.y);
        }
        for (const auto& measure : AllOf<ktDirectionMeasure>(Doc())) {
            const auto line = ktItemLock<ktLine>(Doc().FindItemForObject(measure->GetParentObject(0), false));
            if (!line) return Name(measure) + " lost its line";
            const Xy d = DirectionOf(*line);
            const double shown = ResultScalar(*measure);
            // A segment whose ends met has no direction of its own; the engine line keeps one.
            if (EndsMet(d)) continue;
            if (measure->GetDirectionType() == ktDirection::kSlopeType) {
                if (std::abs(d.x) < 1e-6 * std::hypot(d.x, d.y)) continue;  // steep: the slope says little
                const double slope = d.y / d.x;
                if (std::abs(shown - slope) > Clean() * std::max(1.0, std::abs(slope)) + (1 + slope * slope) * RoundingTurn(d))
                    return Mismatch(measure, shown, slope) + LineDetails(*line);
            } else {
                // The line runs either way: its direction angle is known up to a half turn.
                const double expected = std::atan2(d.y, d.x);
                const double turns = (shown - expected) / std::numbers::pi;
                if (std::abs(turns - std::round(turns)) > Clean() + RoundingTurn(d) / std::numbers::pi)
                    return Mismatch(measure, shown, expected) + LineDetails(*line);
            }
        }
        for (const auto& measure : AllOf<ktVectorCoefficientMeasure>(Doc())) {
            const auto vector = ktItemLock<ktVector>(Doc().FindItemForObject(measure->GetParentObject(0), false));
            if (!vector) continue;
            const gobject* start = vector->GetStartPointObject();
            const gobject* end = vector->GetEndPointObject();
            if (start == nullptr || end == nullptr) return Name(measure) + " measures a vector without ends";
            const Xy a = At(start);
            const Xy b = At(end);
            Xy shown;
            if (!ResultPair(*measure, shown)) return Name(measure) + " shows no components";
            if (!Near(shown.x, b.x - a.x)) return Mismatch(measure, shown.x, b.x - a.x);
            if (!Near(shown.y, b.y - a.y)) return Mismatch(measure, shown.y, b.y - a.y);
        }
        return {};
    }

    // A polygon's corners; none for another shape.
    static std::vector<Xy> CornersAt(const HBGObject& shape) {
        std::vector<Xy> corners;
        if (auto* polygon = dynamic_cast<gcurvilinear_polygon*>(shape.get()))
            for (gobject* piece : polygon->pieces().live())
                if (const auto* side = dynamic_cast<gpolygon_segment*>(piece)) corners.push_back(At(side->first_end()));
        return corners;
    }
    // A polygon's corners to the last digit, for a failure message (a flat one's area is
    // decided by its last places); empty for another shape.
    static std::string CornersOf(const HBGObject& shape) {
        std::ostringstream out;
        out.precision(17);
        out << " (corners";
        for (const Xy& corner : CornersAt(shape)) out << " (" << corner.x << ", " << corner.y << ")";
        out << ")";
        return out.str();
    }

    // The area and perimeter of a circle (from its centre and radius point), a polygon (from
    // its corners) or a regular n-gon (from its centre and vertex).
    bool ShapeMeasures(const HBGObject& shape, double& area, double& perimeter) {
        const ktItemPtr item = Doc().FindItemForObject(shape, false).lock();
        if (const auto circle = std::dynamic_pointer_cast<ktCircle>(item)) {
            const double r = Apart(At(circle->GetCenterObject()), At(circle->GetRadiusPointObject()));
            area = std::numbers::pi * r * r;
            perimeter = 2 * std::numbers::pi * r;
            return true;
        }
        if (const auto ngon = std::dynamic_pointer_cast<ktNgon>(item)) {
            const auto centre = ngon->GetCenter().lock();
            const auto vertex = ngon->GetRadiusPoint().lock();
            if (!centre || !vertex) return false;
            const double r = Apart(At(centre->GetEngineObject().get()), At(vertex->GetEngineObject().get()));
            const double n = ngon->GetCount().Value().GetValue();
            area = n / 2 * r * r * std::sin(2 * std::numbers::pi / n);
            perimeter = n * 2 * r * std::sin(std::numbers::pi / n);
            return true;
        }
        if (std::dynamic_pointer_cast<ktPolygon>(item)) {
            auto* polygon = dynamic_cast<gcurvilinear_polygon*>(shape.get());
            if (polygon == nullptr) return false;
            std::vector<Xy> corners;
            for (gobject* piece : polygon->pieces().live()) {
                auto* side = dynamic_cast<gpolygon_segment*>(piece);
                // Only straight sides here: a side along an n-gon or a curve is not the
                // segment between its ends.
                if (side == nullptr || piece->type_code() != gtype::kPolygonSegment) return false;
                corners.push_back(At(side->first_end()));
            }
            area = PolygonArea(corners, perimeter);
            return true;
        }
        return false;
    }

    fs::path folder_;
    std::unique_ptr<ktDoc> document_;
    std::mt19937 random_;
    std::string reopenFailure_;
    int stepsRun_ = 0;
    bool readBack_ = false;  // the measures checked are those of a document just read back
    bool keptFailing_ = false;
    std::vector<unsigned char> before_;  // under QB_USER_WALK_TRACE: the figure before the step
};

const std::vector<Walk::Action>& Walk::Actions() {
    static const std::vector<Action> actions = {
        {"add point", 8, [](Walk& w) { return w.AddPoint(); }},
        {"add segment", 7,
         [](Walk& w) { return w.OnTwoPoints([&](const ktItemPtr& a, const ktItemPtr& b) { w.Doc().AddLineSegment(a, b); }); }},
        {"add circle", 3,
         [](Walk& w) { return w.OnTwoPoints([&](const ktItemPtr& a, const ktItemPtr& b) { w.Doc().AddCircle(a, b); }); }},
        {"add vector", 2,
         [](Walk& w) { return w.OnTwoPoints([&](const ktItemPtr& a, const ktItemPtr& b) { w.Doc().AddVector(a, b); }); }},
        {"add midpoint", 2,
         [](Walk& w) { return w.OnTwoPoints([&](const ktItemPtr& a, const ktItemPtr& b) { w.Doc().AddMidpoint(a, b); }); }},
        {"add polygon", 2, [](Walk& w) { return w.AddPolygon(); }},
        {"add n-gon", 1, [](Walk& w) { return w.AddNgon(); }},
        {"add perpendicular line", 1, [](Walk& w) { return w.LineAndPoint(true); }},
        {"add parallel line", 1, [](Walk& w) { return w.LineAndPoint(false); }},
        {"add intersection", 2, [](Walk& w) { return w.AddIntersection(); }},
        {"add distance constraint", 4, [](Walk& w) { return w.DistanceConstraint(); }},
        {"add radius constraint", 2, [](Walk& w) { return w.RadiusConstraint(); }},
        {"add angle constraint", 2, [](Walk& w) { return w.AngleConstraint(); }},
        {"add perpendicular constraint", 1,
         [](Walk& w) {
             return w.OnTwoSegments([&](const ktItemPtr& a, const ktItemPtr& b) { w.Doc().AddPerpendicularConstraint(a, b); });
         }},
        {"add parallel constraint", 1,
         [](Walk& w) {
             return w.OnTwoSegments([&](const ktItemPtr& a, const ktItemPtr& b) { w.Doc().AddParallelConstraint(a, b, true); });
         }},
        {"add congruence constraint", 1,
         [](Walk& w) {
             return w.OnTwoSegments([&](const ktItemPtr& a, const ktItemPtr& b) { w.Doc().AddCongruenceConstraint(a, b, true); });
         }},
        {"add incidence", 2, [](Walk& w) { return w.Incidence(); }},
        {"add tangency", 1, [](Walk& w) { return w.Tangency(); }},
        {"add midpoint constraint", 1, [](Walk& w) { return w.MidpointConstraint(); }},
        {"add direction constraint", 1, [](Walk& w) { return w.DirectionConstraint(); }},
        {"add coordinate constraint", 1, [](Walk& w) { return w.CoordinateConstraint(); }},
        {"add measure", 10, [](Walk& w) { return w.Measure(); }},
        {"change a variable", 5, [](Walk& w) { return w.ChangeVariable(); }},
        {"type a value", 3, [](Walk& w) { return w.TypeValue(); }},
        {"drag", 8, [](Walk& w) { return w.Drag(); }},
        {"delete", 4, [](Walk& w) { return w.Delete(); }},
        {"undo", 5, [](Walk& w) { return w.Undo(); }},
        {"redo", 3, [](Walk& w) { return w.Redo(); }},
        {"save and reopen", 2, [](Walk& w) { return w.SaveAndReopen(); }},
        // Last, so that the replays of earlier walks keep their actions' numbers; taken only
        // under QB_USER_WALK_VARIABLE_ANGLES=1, and so that the seeds keep their walks.
        // Open fault: an angle at a variable on a side whose ends have met reads back with
        // the variable measured against the stand-in line of met ends (seed 5 of 3000 steps,
        // its saves at steps 1276 and 1299: d from 5.17 to 0.26), and a distance added after
        // a relaxed one is left unsolved where the figure read back solves it (seed 311 with
        // a reopen after every step, at step 447: DA = 4 stays 2 with no failure reported,
        // while the figure saved just before, read back, takes the same relaxing and the
        // same distance and solves it; the fault lies in what the live figure keeps and a
        // file does not).
        {"add angle constraint at a variable", EnvironmentNumber("QB_USER_WALK_VARIABLE_ANGLES", 0) != 0 ? 2 : 0,
         [](Walk& w) { return w.VariableAngleConstraint(); }},
    };
    return actions;
}

// --- Running, replaying and shrinking -----------------------------------------------------

struct Outcome {
    std::string failure;              // empty: every step passed
    std::size_t failedAt = 0;         // index of the failing step
    std::vector<std::string> described;  // what each step run did
    // With keepGoing: every failing step, its index and failure, the first one included.
    std::vector<std::pair<std::size_t, std::string>> failures;
};

// Stops at the first failing step unless keepGoing.
Outcome Replay(const fs::path& folder, const std::vector<Step>& steps, bool keepGoing = false) {
    Outcome outcome;
    Walk walk(folder);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        std::string description;
        const std::string failure = walk.Run(steps[i], description);
        outcome.described.push_back(description);
        // Events the workers posted (finished evaluations) are delivered as the window's
        // event loop would between two user actions.
        while (wxAppConsole::GetInstance() != nullptr && wxAppConsole::GetInstance()->HasPendingEvents()) wxAppConsole::GetInstance()->ProcessPendingEvents();
        if (failure.empty()) continue;
        if (outcome.failure.empty()) {
            outcome.failure = failure;
            outcome.failedAt = i;
        }
        if (!keepGoing) return outcome;
        outcome.failures.emplace_back(i, failure);
    }
    return outcome;
}

std::vector<Step> MakeSteps(std::uint32_t seed, int count) {
    std::mt19937 random(seed);
    int total = 0;
    for (const Walk::Action& action : Walk::Actions()) total += action.weight;
    std::vector<Step> steps;
    for (int i = 0; i < count; ++i) {
        int roll = std::uniform_int_distribution<int>(0, total - 1)(random);
        Step step;
        for (const Walk::Action& action : Walk::Actions()) {
            if (roll < action.weight) break;
            roll -= action.weight;
            ++step.action;
        }
        step.seed = static_cast<std::uint32_t>(random());
        steps.push_back(step);
    }
    return steps;
}

// The failure's kind: its words up to the first name or number, so that a shrunk walk
// must fail the same way, not merely fail.
std::string KindOf(const std::string& failure) {
    const std::size_t cut = failure.find_first_of("0123456789(");
    std::string kind = failure.substr(0, std::min<std::size_t>(cut, 40));
    // Two texts differ the same way when their first changed lines read alike but for their
    // numbers: most values are written on the same kind of line, and a walk shrunk by the
    // element alone ended at another value's fault (an area of 0 for a direction off by pi).
    const std::size_t removed = failure.find("\n-");
    if (removed != std::string::npos) {
        static const std::regex number(R"re(-?\d+(?:\.\d+)?)re");
        kind += std::regex_replace(failure.substr(removed), number, "#");
    }
    return kind;
}

// Drops runs of steps (halves, then quarters, down to single steps) while the walk still
// fails the same way, within a time budget.
std::vector<Step> Shrink(const fs::path& folder, std::vector<Step> steps, const std::string& kind) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(EnvironmentNumber("QB_USER_WALK_SHRINK_SECONDS", 90));
    for (std::size_t chunk = std::max<std::size_t>(1, steps.size() / 2); chunk >= 1; chunk /= 2) {
        for (std::size_t start = 0; start < steps.size();) {
            if (std::chrono::steady_clock::now() > deadline) return steps;
            std::vector<Step> shorter(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(start));
            shorter.insert(shorter.end(), steps.begin() + static_cast<std::ptrdiff_t>(std::min(start + chunk, steps.size())),
                           steps.end());
            const Outcome outcome = Replay(folder, shorter);
            if (!outcome.failure.empty() && KindOf(outcome.failure) == kind) {
                shorter.resize(outcome.failedAt + 1);
                steps = shorter;
            } else {
                start += chunk;
            }
        }
        if (chunk == 1) break;
    }
    return steps;
}

std::string StepList(const Outcome& outcome) {
    std::ostringstream out;
    for (std::size_t i = 0; i < outcome.described.size(); ++i) out << "  " << i << ". " << outcome.described[i] << "\n";
    return out.str();
}

// The steps as QB_USER_WALK_REPLAY takes them: "action:seed" separated by commas.
std::string ReplayText(const std::vector<Step>& steps) {
    std::string text;
    for (const Step& step : steps)
        text += (text.empty() ? "" : ",") + std::to_string(step.action) + ":" + std::to_string(step.seed);
    return text;
}
std::vector<Step> ParseReplay(const std::string& text) {
    std::vector<Step> steps;
    std::istringstream in(text);
    for (std::string item; std::getline(in, item, ',');) {
        const std::size_t colon = item.find(':');
        if (colon == std::string::npos) continue;
        steps.push_back({std::stoi(item.substr(0, colon)), static_cast<std::uint32_t>(std::stoul(item.substr(colon + 1)))});
    }
    return steps;
}

class UserPropertyWalk : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallDocumentFileFormat();
        ktBackgroundEvaluateCancel::Install();
        SetAngleModeDefault(kRadiansAngleMode);
    }

    results_test_support::ResultsEnvironment environment_;
    temporary_folder::TemporaryFolder folder_{"qb_user_walk_", false};
};

TEST_F(UserPropertyWalk, MeasuresItemsAndSavedTextsStayTrueThroughEveryStep) {
    const auto seed = static_cast<std::uint32_t>(EnvironmentNumber("QB_USER_WALK_SEED", 92));
    const int count = EnvironmentNumber("QB_USER_WALK_STEPS", 300);
    const char* replay = std::getenv("QB_USER_WALK_REPLAY");
    const std::vector<Step> steps = replay != nullptr && *replay != '\0' ? ParseReplay(replay) : MakeSteps(seed, count);
    const bool keepGoing = EnvironmentNumber("QB_USER_WALK_KEEP_GOING", 0) != 0;
    const Outcome outcome = Replay(folder_, steps, keepGoing);
    if (outcome.failure.empty()) return;
    if (keepGoing) {
        std::ostringstream report;
        report << "QB_USER_WALK_SEED=" << seed << ": " << outcome.failures.size() << " steps failed\n";
        for (const auto& [at, failure] : outcome.failures)
            report << "step " << at << " (" << outcome.described[at] << ") failed: " << failure << "\n";
        ADD_FAILURE() << report.str();
        return;
    }

    std::vector<Step> failing(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(outcome.failedAt + 1));
    std::ostringstream report;
    report << "QB_USER_WALK_SEED=" << seed << ": step " << outcome.failedAt << " failed: " << outcome.failure << "\n";
    if (EnvironmentNumber("QB_USER_WALK_NO_SHRINK", 0) == 0) {
        const std::vector<Step> shrunk = Shrink(folder_, failing, KindOf(outcome.failure));
        const Outcome small = Replay(folder_, shrunk);
        if (!small.failure.empty() && shrunk.size() < failing.size()) {
            report << "shrunk to " << shrunk.size() << " steps, failing with: " << small.failure << "\n"
                   << StepList(small) << "QB_USER_WALK_REPLAY=" << ReplayText(shrunk) << "\n";
            ADD_FAILURE() << report.str();
            return;
        }
    }
    report << StepList(outcome);
    ADD_FAILURE() << report.str();
}

// Walks that once failed, shrunk to their steps: each must now pass through every step.
TEST_F(UserPropertyWalk, WalksThatOnceFailedPass) {
    struct Case {
        const char* fault;
        const char* steps;  // as QB_USER_WALK_REPLAY takes them
    };
    const Case cases[] = {
        {"a vector held at a right angle to a short side, read back, put its far end again on a line "
         "through the side's rounded ends",
         "0:1797239210,0:1674216961,24:2663961547,0:382108312,10:3281043287,2:3305091127,26:46267027,24:1757124509,0:3006006106,0:2450467595,24:4008225883,24:1747256627,24:1305062109,2:4221800897,4:1207056513,3:2548226965,2:2117966931,7:2996733923,24:822789258,5:4288995157,26:1743446137,24:1047795196,5:2137330686,3:94676810,13:2899291010,24:46595909,12:3602700633,12:555596316,28:4140367040"},
        {"a point far out on a short side's line, read back, was put again on the line through the "
         "side's rounded ends",
         "0:3793546982,20:1336887795,0:2032840512,10:2864870855,2:890813288,0:1188432200,26:2702249676,24:993438354,1:802385263,25:3635481936,26:2117175869,0:252213799,24:485723245,1:4144118170,18:3648822226,26:1336988554,14:3494066363,4:3852359538,4:326713416,20:814069445,0:2864712465,24:2601824836,2:776340857,3:872808620,21:2046727748,8:3178871043,23:3130643939,22:3986661228,0:184980974,25:2530103465,5:1234460416,12:636092177,28:1039371711,12:971919245,9:3390544685,0:2095383602,10:2306171362,22:1507210592,22:2962849687,24:3416090808,28:978780444"},
        {"a segment held at right angles, whose ends met when a radius was typed, kept the way it ran "
         "before they met, while read back it faced the way of the line of met ends",
         "0:2553496668,0:1703592557,21:189517619,0:582574220,2:2861199997,2:3488908429,1:2712480875,0:1542420849,11:2920183400,1:3384462832,1:1868876612,13:1297800264,10:444551815,8:3748867345,3:1650901596,1:3785253213,2:3503988772,10:3580546886,0:1221540008,16:2033374565,12:3248302851,24:3197755188,23:2576825779,11:405657818,23:2346872033,28:1847666738"},
        {"a four-point congruence whose segment had swapped its ends laid the copied length off from the "
         "point it was to place, and a drag left the segments of unequal length",
         "0:3792262557,0:4036405108,3:4165787485,4:3137251539,21:2132356711,1:2932333789,25:3541539199,8:979021082,3:2734508047,21:2518061427,10:2268401252,8:2537877072,12:2414011850,0:1340225927,19:807119805,3:2712200138,1:3196046710,12:764167038,15:2103457152,4:4029904325,10:736288835,0:2566228484,1:1086788803,0:2324500770,2:210526612,3:3131446621,18:2871320893,25:567370337,24:2099740692,26:2300419750,21:2461341232,10:1886869493,15:2652518145,21:3584216597,10:3858146940,24:365618394,15:2010191278,24:2877664642,28:2360248189"},
        {"a circle centred on its contact point's line, made to touch another, read back, found "
         "no circle: the exact step solved a quadratic of rounding noise",
         "0:2625176462,0:1512865577,2:3398679946,26:640206409,0:1302202030,2:3301455933,"
         "10:2079965515,22:60816749,0:997044191,2:3716676050,24:2428419435,3:714690590,"
         "0:1679649960,5:3057104536,1:3124306677,21:4154817828,22:199455412,24:1453562531,"
         "21:2308914604,22:274293449,25:4211440466,24:2042594615,24:1330902276,12:2942644332,"
         "1:2970150026,0:1456918274,15:2453506740,13:3372429894,10:3775653411,21:3155307939,"
         "20:570206811,15:1678482192,2:727501382,26:3535630478,23:3625904969,17:3093018918,"
         "13:359559064,24:2916880958,28:2255927534"},
        {"a point on two sides along one line, each drawn through its own rounded ends, read "
         "back, found the lines apart and no point",
         "0:2625176462,0:1512865577,2:3398679946,0:1302202030,10:2079965515,0:997044191,"
         "3:714690590,21:1827690146,0:1679649960,5:3057104536,21:4154817828,22:199455412,"
         "24:1453562531,26:472499419,21:2308914604,22:274293449,2:1868194711,25:4211440466,"
         "24:2042594615,12:2942644332,3:3765661627,8:927844136,5:1553489911,1:2970150026,"
         "5:1946000302,0:1456918274,15:2453506740,13:3372429894,21:417018880,2:2968073412,"
         "21:2232361259,10:3775653411,21:3155307939,4:2075755039,21:266248645,2:1740649534,"
         "27:1130829498,16:3045321067,0:1701091374,9:2547041073,15:1678482192,20:134173409,"
         "2:727501382,26:3535630478,23:3625904969,13:359559064,24:1214452561,20:2060324129,"
         "21:756743335,0:2553665732,25:1540343861,24:3349098008,10:3704700608,28:2255927534"},
        {"two circles made to touch where the one is the other, read back, found no circle: the "
         "exact step took the root of a discriminant a little below 0",
         "0:2625176462,0:1512865577,2:3398679946,26:640206409,0:1302202030,2:3301455933,"
         "10:2079965515,22:60816749,0:997044191,2:3716676050,3:714690590,21:1827690146,"
         "0:1679649960,10:2285101278,5:3057104536,1:3124306677,21:4154817828,22:199455412,"
         "24:1453562531,26:472499419,21:2308914604,22:274293449,2:1868194711,25:4211440466,"
         "24:2042594615,12:2942644332,3:3765661627,8:927844136,5:1553489911,1:2970150026,"
         "5:1946000302,0:1456918274,15:2453506740,13:3372429894,21:417018880,2:2968073412,"
         "21:2232361259,10:3775653411,21:3155307939,4:2075755039,21:266248645,2:1740649534,"
         "27:1130829498,1:738365693,16:4251568283,24:4030608929,16:2533536599,9:2547041073,"
         "15:1678482192,20:134173409,2:727501382,26:3535630478,23:3625904969,17:3353149443,"
         "28:260657227,24:3346354164,1:584859683,23:1181330556,21:1267741658,24:3139771326,"
         "25:2766107329,22:755304400,17:3093018918,22:3224599315,28:119863684,13:359559064,"
         "24:1214452561,1:4208220365,24:3054817815,20:2060324129,21:756743335,26:3231627908,"
         "21:3404240918,0:2553665732,25:1540343861,7:755045839,25:2768945778,22:2965747363,"
         "13:3355546185,22:640791333,10:1474265724,24:3349098008,10:3704700608,28:2255927534"},
        {"a point on a circle and at its radius from a second point where the centre stands, read "
         "back, found the two apart by 3e-11 and no point",
         "26:1079331078,3:3181049440,11:801894044,25:1090701021,2:457342041,3:2874293873,"
         "6:4232409535,14:1133236268,10:2495056982,0:63416125,11:1767661854,22:590076428,"
         "24:575181161,9:282141131,23:1860774002,18:783429369,10:382273906,2:2853709433,"
         "21:1179462956,0:3595388,21:1369705161,24:1895188617,3:207032720,21:2258021899,"
         "12:3634737664,21:2723673877,4:2461698543,8:2695622306,5:2479049147,1:2046215431,"
         "20:1789891116,25:4122869229,12:2859009054,3:2816268338,28:2999579464,1:1020806020,"
         "0:520485277,21:3473876205,28:828782098,22:3657843331,21:3641699923,8:3913950881,"
         "24:2814069251,0:1689961505,25:1866690413,22:4158893763,22:3803829410,27:198097979,"
         "25:3178810927,21:1249778444,22:3779787556,2:907364098,24:812454581,0:2703808649,"
         "26:1172781794,25:2015756783,21:1856784315,1:974253299,10:424086673,3:745182428,"
         "24:351628169,20:2443058548,10:3892761484,0:2213030635,21:2577145257,1:1483175508,"
         "21:2920405173,12:3074070520,21:4187123738,22:83085163,27:1128534782,26:436493030,"
         "1:1997871670,1:3105657032,12:1347066287,27:4178625729,10:316283704,25:2304816931,"
         "0:241544592,15:2327428693,24:2596784888,9:3472715785,27:4091943241,4:4001826799,"
         "1:294144444,0:1881632949,25:587131148,1:1892798974,22:3406203024,21:2116179571,"
         "4:1689596350,24:841094233,13:2208988655,21:1928955779,10:2761200737,9:2381447796,"
         "2:2753534853,6:3768607421,24:226090757,12:1977929405,21:3635531931,2:1626688036,"
         "10:2388321128,10:292841223,0:1446438458,21:1174184772,22:3935155652,9:108026733,"
         "7:3856775700,0:2281521281,12:1249483496,2:1450581673,21:238833323,0:897882576,"
         "4:3217361352,24:3131737513,10:3057668161,4:3032823643,13:2650068729,1:3844404506,"
         "16:2821175286,20:4238402285,23:3657485826,1:49357087,21:981123413,0:739326423,"
         "21:2597233198,21:3585888944,1:3633387751,10:1119498136,25:309838002,27:462736015,"
         "0:2477219716,12:4180119569,25:3203091171,21:3147078478,11:43070517,25:3356329117,"
         "1:3944681572,25:1785962107,4:887630357,24:439777637,4:1432304030,9:3902481479,"
         "2:3466618316,15:3503766873,12:3860902042,4:3401736022,21:1389165664,21:1273973799,"
         "7:3879889569,8:3985423798,23:1708156114,14:2179687639,7:794713454,11:1260086690,"
         "17:1628095362,0:1038399311,24:3379572006,3:1999465387,1:963205624,22:3848750716,"
         "24:2632127278,7:3206313136,9:2100917392,3:3297549000,21:213278508,21:3047777640,"
         "23:2244396800,5:565715297,26:2589932598,10:627885003,1:474732646,21:903305425,"
         "2:2606861545,12:1332959689,1:2213109506,21:3322501594,11:1527655744,21:3674093475,"
         "28:4089746245,25:2081749773,20:1679051154,15:3626230705,24:3377103770,21:2595568470,"
         "0:3915807183,13:959649237,2:182799903,0:2498710033,9:1472367847,2:2214516588,"
         "25:1193410014,18:1393592744,28:2786314776,24:548290644,14:1905916378,25:1859790096,"
         "19:2890167028,10:2375289943,28:2618698721,17:1274193823,23:2471879754,4:3799513126,"
         "10:346584988,21:3470039171,23:481150255,24:1055331131,21:2669104435,25:1216360730,"
         "1:258572113,26:1058263559,24:1789935436,22:2140897324,2:1185882977,10:3653435187,"
         "0:524640877,10:3378317829,21:2192777842,15:1004561367,14:142147233,2:3972328675,"
         "3:2105425345,26:2027379351,26:3893600682,24:955210421,13:3509946017,26:1287895071,"
         "9:957485223,12:4279533768,19:3348238198,5:1488660828,21:3946630122,14:799416111,"
         "21:2161458470,23:729348624,21:1118244973,0:1999235766,4:1430940928,24:1471652473,"
         "0:1754645367,24:3430905410,16:3800774245,4:3130313496,24:310956261,21:3274085101,"
         "10:268195181,9:1877608998,25:654959207,2:2835837308,0:1196160610,1:1718101643,"
         "11:2631480101,17:2067309415,20:2325973275,28:2663881885"},
        {"a line through a corner of a regular polygon, made to touch the circle about its centre through "
         "another corner, read back, turned by 1e-5: the tangent step took the root of the rounding's "
         "discriminant",
         "0:2553496668,0:1703592557,21:189517619,0:582574220,26:1604140465,1:3337522210,0:3822967969,"
         "2:524961428,4:4222541523,10:786009013,25:1019678031,2:2861199997,2:3488908429,1:2712480875,"
         "16:3120958272,0:1542420849,25:150604057,11:2920183400,1:1868876612,20:2047067699,"
         "13:1297800264,7:2602220659,10:444551815,8:3748867345,3:1650901596,1:3785253213,2:3503988772,"
         "5:1633465589,4:573231609,10:3580546886,28:1677400518,7:1082961273,21:2151862368,"
         "25:510771183,12:1679830828,8:2581536647,5:428471886,21:2065428817,12:3162648846,"
         "21:986899515,11:405657818,11:2999979342,25:2084899154,25:1161499181,19:508582184,"
         "12:323405614,0:330853393,22:76111993,21:3573997271,5:3607789589,13:2846118815,6:1845942414,"
         "24:1818714180,26:3200699480,21:3204168500,25:128012379,2:1504076671,7:3778755641,"
         "5:356231120,6:2718609635,17:386293057,22:3332249019,28:3720454894"},
        {"an angle label of two lines nearly along each other, saved at its clearance from their meeting "
         "point, read back where that point had come a little closer, was pushed out to the clearance again",
         "2:2904990793,0:778657476,4:2280387058,2:552871894,1:4249212595,21:2030414218,0:3609304525,"
         "6:4216430373,10:2409154445,3:702321559,1:1442959371,12:518753166,21:81532545,16:3145556152,"
         "0:3345483331,16:4054456466,1:3035091103,16:3908980375,11:2211708766,5:4136251513,6:5677431,"
         "21:479964350,0:4135414231,21:2566248639,12:950205404,26:677908457,22:1686341371,"
         "25:247441957,1:3158608164,18:3602449524,24:3099526812,1:3005122411,21:634609473,"
         "0:1009669443,2:1285808786,28:2774847508,2:2457275722,10:901071260,1:1698765569,3:1866313733,"
         "22:67696808,25:2788500661,25:1423787018,24:1871730358,0:2316033322,25:4164322929,"
         "16:360695950,19:630387546,26:180162525,24:1597419647,24:1319259002,22:492710783,"
         "26:3059989994,26:1403240503,9:1978407833,26:4182704192,13:1202022476,17:1101957889,"
         "21:2222371366,24:1172028253,1:4210197042,0:1230404701,1:2945471766,6:188968538,26:270648625,"
         "0:284186716,0:438398497,10:1112394754,24:539065483,25:99148567,22:1321318017,21:1090745440,"
         "1:2273616036,1:2091607199,27:2498069790,0:2409823419,0:2155601754,1:3413512370,"
         "24:2061916193,21:2346448414,1:1064643672,21:2271857490,3:2393397308,1:1907725592,"
         "4:505461574,0:1137862419,24:2684453147,2:2632547330,21:2989220496,26:3061421356,"
         "4:1720588359,2:497102024,16:3330476778,22:1660614429,21:2098055457,24:2637007804,"
         "13:902434782,24:166632534,22:3194454038,1:19445742,27:1144217547,24:1916541232,5:2295519568,"
         "0:3864042607,25:98266200,25:1527628122,0:1859498818,0:844996617,23:4199435132,20:1408644532,"
         "2:703174970,21:3337984344,1:1568383421,22:1982339796,27:2452631154,24:3193623365,"
         "12:1002547180,0:2784253485,22:549079223,0:2782193242,26:4105632026,24:2294547297,"
         "12:2353634988,28:2866938854,23:3523095275,10:1559460153,24:399729346,14:3690168421,"
         "22:1304007478,14:3256109109,10:2188526063,0:1532558717,27:1090348220,18:65164332,"
         "21:587327446,4:717218393,26:2386237562,10:1274962752,9:1814922251,21:3038084302,"
         "1:2798291361,28:1923367630,21:1143406575,23:3469285607,24:2748827679,28:2384598068,"
         "24:1703393697,19:558620229,7:1345031847,16:2514554409,20:233458570,25:2809953610,"
         "27:2710812382,21:2975395174,21:3310262811,0:198274113,22:3552822886,0:2829479708,"
         "23:3913472189,28:4218459780,5:221454060,28:2979632553,24:424973855,9:3604378201,"
         "26:3378342523,21:1440681229,23:475179631,26:3985526587,9:1915077069,21:3450427330,"
         "4:3775965998,24:625461027,23:1500019218,10:2077827473,21:2506383778,19:2260457495,"
         "21:407156475,24:1108789136,26:967941883,21:3003003780,15:1261190537,0:2472918065,"
         "24:2156970943,24:2378630995,22:4193896753,3:3881363522,21:3080737161,21:61191313,"
         "2:3163457783,0:7608380,14:4008513796,4:1378019266,2:1387401901,21:262391355,7:3135604951,"
         "0:3316060309,24:216326666,1:2231602114,10:582254737,1:1666616642,21:1057754193,0:2188415783,"
         "15:3094606556,5:723205123,21:78859834,26:305896251,17:1387101092,25:4244641369,21:835424508,"
         "1:3118358195,7:118469077,17:1872606596,14:3074425986,13:1076602370,4:3826500246,"
         "12:3423982668,0:2002508212,26:1992726681,22:3396972644,8:2322009407,18:3291255012,"
         "7:4075619824,0:4096318935,27:228816156,3:2011625495,2:1396743694,0:1146630871,21:4294231333,"
         "25:2487624595,11:1003793557,0:1219772606,10:2138359554,5:1996614897,18:1893050943,"
         "11:708101804,0:1721507664,22:964056629,24:1841424854,12:2826151388,24:1013354686,"
         "21:4042456782,21:2132132928,12:246144045,0:3827543216,16:3512028831,0:3001472390,"
         "27:671775833,11:25358728,25:2862054753,28:2877073328"},
    };
    for (const Case& walkCase : cases) {
        SCOPED_TRACE(walkCase.fault);
        const Outcome outcome = Replay(folder_, ParseReplay(walkCase.steps));
        EXPECT_EQ(outcome.failure, "") << StepList(outcome);
    }
}

// The walk's own comparison of two saved texts: numbers agree to the file's last places,
// whole, exponent and all; anything else is reported.
TEST(UserWalkTextComparison, NumbersAgreeToTheLastPlacesWholeExponentIncluded) {
    struct Case {
        const char* saved;
        const char* reopened;
        bool same;
    };
    const Case cases[] = {
        {R"(<point x="1.2345678901" y="2"/>)", R"(<point x="1.2345678902" y="2"/>)", true},
        {R"(<point x="1.23456789" y="2"/>)", R"(<point x="1.23456799" y="2"/>)", false},
        {R"(<angle value="1.1000000000e-05"/>)", R"(<angle value="1.1000013000e-05"/>)", true},
        {R"(<angle value="1.1e-05"/>)", R"(<angle value="1.2e-05"/>)", false},
        {R"(<angle value="1.1e-05"/>)", R"(<angle value="1.1e-04"/>)", false},
        {"<mrow><mn>2.57265369629778</mn><mi>e</mi><mo>-</mo><mn>06</mn></mrow>",
         "<mrow><mn>2.57266046244098</mn><mi>e</mi><mo>-</mo><mn>06</mn></mrow>", true},
        {"<mrow><mn>2.5</mn><mi>e</mi><mo>-</mo><mn>06</mn></mrow>",
         "<mrow><mn>2.5</mn><mi>e</mi><mo>-</mo><mn>05</mn></mrow>", false},
        {R"(<item colour="#9e9999" x="1.5"/>)", R"(<item colour="#9e9999" x="1.5000000001"/>)", true},
        {R"(<item name="A"/>)", R"(<item name="B"/>)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.saved) + " / " + c.reopened);
        EXPECT_EQ(FirstDifference(c.saved, c.reopened).empty(), c.same);
    }
}

// The walk's area of a polygon against its corners: corners that have met are one, and a
// corner standing where a text put it may move the area by its rounding; anything else is
// held to the walk's own measure.
TEST(UserWalkAreaCheck, MetCornersAreOneAndCornersAsReadMayCarryTheirRounding) {
    struct Case {
        const char* name;
        std::vector<Xy> corners;
        double shown;
        bool agrees;
    };
    const Case cases[] = {
        {"two corners 1e-10 apart and one far out (seed 13)",
         {{6.4808177801993301, 6.2256342537997291}, {33877.050011928688, -70659.818915010372},
          {6.4808177801266957, 6.2256342537294636}},
         0.0, true},
        {"a flat triangle whose middle corner the text rounded (seed 4)",
         {{-5.678567141, -2.2963401265}, {22.4523592924, -6.5518811486}, {50.5832857257, -10.8074221708}},
         0.0, true},
        {"the same with its middle corner placed 3e-10 off by a solve",
         {{-5.678567141, -2.2963401265}, {22.45235929265, -6.55188114835}, {50.5832857257, -10.8074221708}},
         0.0, false},
        {"a thin triangle whose corners stand apart", {{0, 0}, {4, 1e-6}, {2, -1e-6}}, 0.0, false},
        {"a thin triangle measured as it is", {{0, 0}, {4, 1e-6}, {2, -1e-6}}, 3e-6, true},
        {"a thin triangle far out, its area to the last place",
         {{2.5, -1.25}, {-28123300.75, 140234405.0}, {-14061649.375, 70117203.125}}, 47763.75, true},
        {"the same off in the sixth digit, as a plain sum of its terms gave",
         {{2.5, -1.25}, {-28123300.75, 140234405.0}, {-14061649.375, 70117203.125}}, 47763.875, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double perimeter = 0;
        const double area = PolygonArea(c.corners, perimeter);
        EXPECT_EQ(std::abs(c.shown - area) <= AreaAllowance(area, c.corners), c.agrees) << area;
    }
}

// A real measure's value read back may move by what its points' rounding explains (the
// slope of a segment 0.06 long by 1e-8, seed 162 at step 381): the comparison of the texts
// leaves it to the check of the measures against their points. A symbolic measure's
// value, the points and anything after the measure are still compared.
TEST(UserWalkTextComparison, RealMeasuresAreLeftToTheirPointsEverythingElseIsCompared) {
    auto measure = [](const char* type, const char* value) {
        return std::string("\t\t<direction_measure id=\"40\" name=\"m\" direction_type=\"slope\" type=\"") + type +
               "\" value_is_valid=\"1\">\n\t\t\t<parent id=\"14\"/>\n\t\t\t<symscalar name=\"value\" evaluate=\"1\">\n"
               "\t\t\t\t<![CDATA[<math><mn>" +
               value + "</mn></math>]]>\n</symscalar>\n\t\t</direction_measure>\n";
    };
    const std::string point = "\t\t<point name=\"A\" x=\"1.0000000000\" y=\"2\"/>\n";
    const std::string movedPoint = "\t\t<point name=\"A\" x=\"1.0000001000\" y=\"2\"/>\n";
    struct Case {
        const char* name;
        std::string saved;
        std::string reopened;
        bool same;
    };
    const Case cases[] = {
        {"a real slope moved by its points' rounding", measure("1", "2.66722717669339") + point,
         measure("1", "2.66722718782219") + point, true},
        {"a symbolic value moved", measure("0", "2.66722717669339") + point, measure("0", "2.66722718782219") + point,
         false},
        {"a point after a real measure moved", measure("1", "2.5") + point, measure("1", "2.5") + movedPoint, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FirstDifference(WithoutMeasuredValues(c.saved), WithoutMeasuredValues(c.reopened)).empty(), c.same);
    }
}

}  // namespace test_user_property_walk
}  // namespace qb
