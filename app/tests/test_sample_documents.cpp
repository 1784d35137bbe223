// The sample documents the project ships (samples/): each is made here by the program's own
// actions, label placements and writer, and the shipped file must open and hold the same
// figure with its labels where the program placed them. With QB_WRITE_SAMPLES set, the test
// writes the files afresh into the source tree.

#include <gtest/gtest.h>

#include <functional>

#include <wx/filename.h>
#include <wx/utils.h>

#include "doc/file/doc_file_io.h"
#include "doc/items/values/angle_quadrant.h"
#include "doc/items/attached_item.h"
#include "doc/model/doc.h"
#include "ui/drawview/generators/distance_generator.h"
#include "ui/drawview/generators/measure_generators.h"

namespace qb {
namespace test_sample_documents {

// A triangle with its three sides measured and the area of the polygon through it.
void BuildTriangleWithMeasures(ktDoc& document) {
    const ktItemWeakRef a = document.AddPoint(s_point(-3.0, -2.0), HBReal(0.0));
    const ktItemWeakRef b = document.AddPoint(s_point(4.0, -2.0), HBReal(0.0));
    const ktItemWeakRef c = document.AddPoint(s_point(0.0, 3.0), HBReal(0.0));
    const ktItemWeakRef ab = document.AddLineSegment(a, b);
    const ktItemWeakRef bc = document.AddLineSegment(b, c);
    const ktItemWeakRef ca = document.AddLineSegment(c, a);
    ASSERT_TRUE(!ab.expired() && !bc.expired() && !ca.expired());
    for (const auto& [first, second] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}}) {
        const ktItemWeakRef measure = document.AddDistanceMeasure(first, second, 1, nullptr, nullptr, false);
        ASSERT_FALSE(measure.expired());
        // Placed as the distance command places it: away from the triangle.
        ktDrawView::DistanceGenerator::PlaceDistance(document, measure, nullptr);
    }
}

// A circle through a point, with its radius measured.
void BuildCircleWithRadius(ktDoc& document) {
    const ktItemWeakRef centre = document.AddPoint(s_point(0.0, 0.0), HBReal(0.0));
    const ktItemWeakRef rim = document.AddPoint(s_point(3.0, 4.0), HBReal(0.0));
    const ktItemWeakRef circle = document.AddCircle(centre, rim);
    ASSERT_FALSE(circle.expired());
    const ktItemWeakRef radius = document.AddCircleRadiusMeasure(circle, 1, nullptr, nullptr, false);
    ASSERT_FALSE(radius.expired());
    // Placed as the radius command places it: halfway along a radius, off the centre.
    ktDrawView::CircleRadiusMeasureGenerator(1).Place(nullptr, radius);
}

// A triangle held by three distance constraints (5, 4 and 3, so its corner at C is a right
// angle), with the area of the polygon on it measured symbolically.
void BuildConstrainedTriangle(ktDoc& document) {
    const ktItemWeakRef a = document.AddPoint(s_point(-2.5, -1.0), HBReal(0.0));
    const ktItemWeakRef b = document.AddPoint(s_point(2.5, -1.0), HBReal(0.0));
    const ktItemWeakRef c = document.AddPoint(s_point(0.5, 1.5), HBReal(0.0));
    for (const auto& [first, second] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}})
        ASSERT_FALSE(document.AddLineSegment(first, second).expired());
    const struct {
        ktItemWeakRef first, second;
        const wchar_t* value;
    } sides[] = {{a, b, L"5"}, {b, c, L"3"}, {c, a, L"4"}};
    for (const auto& side : sides) {
        const ktItemWeakRef constraint = document.AddDistanceConstraint(side.first, side.second,
                                                                        ktValuePtr(std::wstring(side.value)));
        ASSERT_FALSE(constraint.expired());
        // Placed as the constraint command places it: away from the triangle.
        ktDrawView::DistanceGenerator::PlaceDistance(document, constraint, nullptr);
    }
    const ktItemWeakRef triangle = document.AddPolygon(std::vector<ktDoc::PolygonEdge>{
        {a, b, ktItemWeakRef(), 0}, {b, c, ktItemWeakRef(), 0}, {c, a, ktItemWeakRef(), 0}}, {});
    ASSERT_FALSE(triangle.expired());
    ASSERT_FALSE(document.AddAreaMeasure(triangle, 0, nullptr, nullptr, false).expired());
}

struct Sample {
    const char* file;
    std::function<void(ktDoc&)> build;
};

wxString SamplePath(const char* file) {
    return wxString::FromUTF8(QB_SOURCE_DIR) + wxS("/samples/") + wxString::FromUTF8(file);
}

TEST(AppSampleDocuments, EveryShippedSampleOpensWithTheFigureItWasMadeFrom) {
    InstallDocumentFileFormat();
    const Sample samples[] = {
        {"triangle-measures.qb", BuildTriangleWithMeasures},
        {"circle-radius.qb", BuildCircleWithRadius},
        {"constrained-triangle.qb", BuildConstrainedTriangle},
    };
    for (const Sample& sample : samples) {
        ktDoc made;
        sample.build(made);
        const wxString path = SamplePath(sample.file);
        if (wxGetEnv(wxS("QB_WRITE_SAMPLES"), nullptr)) {
            ASSERT_TRUE(made.OnSaveDocument(path)) << sample.file;
        }

        ktDoc opened;
        ASSERT_TRUE(opened.OnOpenDocument(path)) << sample.file;
        EXPECT_EQ(opened.GetItemSet()->Size(), made.GetItemSet()->Size()) << sample.file;
        EXPECT_FALSE(opened.IsModified());
        // Every measure's label where the program put it, as the file stores it.
        const auto& madeItems = made.GetItemSet()->DrawOrder().Items();
        const auto& openedItems = opened.GetItemSet()->DrawOrder().Items();
        ASSERT_EQ(madeItems.size(), openedItems.size()) << sample.file;
        auto stored = openedItems.begin();
        for (const ktItemPtr& item : madeItems) {
            const auto placedLabel = std::dynamic_pointer_cast<ktAttachedItem>(item);
            const auto storedLabel = std::dynamic_pointer_cast<ktAttachedItem>(*stored++);
            if (!placedLabel || !storedLabel) continue;
            const s_point expected = placedLabel->GetAttachedPosition(true);
            const s_point read = storedLabel->GetAttachedPosition(true);
            EXPECT_NEAR(read.x.GetValue(), expected.x.GetValue(), 1e-9) << sample.file;
            EXPECT_NEAR(read.y.GetValue(), expected.y.GetValue(), 1e-9) << sample.file;
        }
    }
}

}  // namespace test_sample_documents
}  // namespace qb
