// The sample documents the project ships (samples/): each is made here by the program's own
// actions and writer, and the shipped file must open and hold the same figure. With
// QB_WRITE_SAMPLES set, the test writes the files afresh into the source tree.

#include <gtest/gtest.h>

#include <functional>

#include <wx/filename.h>
#include <wx/utils.h>

#include "doc/file/doc_file_io.h"
#include "doc/items/angle_quadrant.h"
#include "doc/model/doc.h"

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
    for (const auto& [first, second] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}})
        ASSERT_FALSE(document.AddDistanceMeasure(first, second, 1, nullptr, nullptr, false).expired());
}

// A circle through a point, with its radius measured.
void BuildCircleWithRadius(ktDoc& document) {
    const ktItemWeakRef centre = document.AddPoint(s_point(0.0, 0.0), HBReal(0.0));
    const ktItemWeakRef rim = document.AddPoint(s_point(3.0, 4.0), HBReal(0.0));
    const ktItemWeakRef circle = document.AddCircle(centre, rim);
    ASSERT_FALSE(circle.expired());
    ASSERT_FALSE(document.AddCircleRadiusMeasure(circle, 1, nullptr, nullptr, false).expired());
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
    }
}

}  // namespace test_sample_documents
}  // namespace qb
