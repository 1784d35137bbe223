// Constraint and annotation elements written by hand, as damaged or older files carry
// them: the angle's quadrant and engine orientation bits, a value with both its forms,
// elements whose references name nothing (passed over with a note in the load report,
// the rest of the document still read), the proportional point on a path through
// save, open, undo and redo, and a figure of many kinds written by the sorted passes
// to the same bytes as by one walk of the document per pass.

#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "doc/file/doc_file_io.h"
#include "doc/file/doc_xml_output_visitor.h"
#include "doc/file/tests/document_text_support.h"
#include "doc/items/values/angle_annotation.h"
#include "doc/items/values/angle_constraint.h"
#include "doc/items/values/direction.h"
#include "doc/items/label.h"
#include "doc/items/congruence.h"
#include "doc/items/values/distance.h"
#include "doc/items/incidence.h"
#include "doc/items/line_items.h"
#include "doc/items/parallel.h"
#include "doc/items/perpendicular.h"
#include "doc/items/point.h"
#include "doc/items/values/point_proportional.h"
#include "doc/model/doc.h"
#include "doc/model/results/background_evaluate_cancel.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/measure_edges.h"
#include "engine/numeric/math_constants.h"

namespace qb {
namespace test_constraint_elements {

template <typename Kind>
std::vector<std::shared_ptr<Kind>> AllOf(const ktDoc& document) {
    std::vector<std::shared_ptr<Kind>> found;
    for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items())
        if (auto kind = std::dynamic_pointer_cast<Kind>(item)) found.push_back(kind);
    return found;
}

// Points 1 (0, 0), 2 (4, 0) and 3 (0, 3), the segments 4 (1-2) and 5 (1-3), then the
// elements, in a document text.
std::string FigureText(const std::string& elements) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><kt><document>"
           "<point id=\"1\" x=\"0\" y=\"0\"/><point id=\"2\" x=\"4\" y=\"0\"/><point id=\"3\" x=\"0\" y=\"3\"/>"
           "<line_segment id=\"4\" pt1=\"1\" pt2=\"2\"/><line_segment id=\"5\" pt1=\"1\" pt2=\"3\"/>" +
           elements + "</document></kt>";
}

// A stored value as the writer stores one: content MathML, read with evaluation.
std::string Scalar(const std::string& name, const std::string& content) {
    return "<symscalar name=\"" + name + "\" evaluate=\"1\"><![CDATA[<math>" + content + "</math>]]></symscalar>";
}

std::string AllNotes(const ktDocFileIO& io) {
    std::string all;
    for (const wxString& note : io.GetLoadNotes()) all += note.ToStdString() + "\n";
    return all;
}

// The figure of FigureText with draw indexes, two more segments (6 from 7 (0, 5) to
// 8 (4, 5.5), 9 from 10 (0, 7) to 11 (4, 7.5)) and the infinite line 12 (x = y).
std::string SetsText(const std::string& elements) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><kt><document>"
           "<point id=\"1\" x=\"0\" y=\"0\" draw_index=\"0\"/><point id=\"2\" x=\"4\" y=\"0\" draw_index=\"1\"/>"
           "<point id=\"3\" x=\"0\" y=\"3\" draw_index=\"2\"/>"
           "<line_segment id=\"4\" pt1=\"1\" pt2=\"2\" draw_index=\"3\"/>"
           "<line_segment id=\"5\" pt1=\"1\" pt2=\"3\" draw_index=\"4\"/>"
           "<point id=\"7\" x=\"0\" y=\"5\" draw_index=\"5\"/><point id=\"8\" x=\"4\" y=\"5.5\" draw_index=\"6\"/>"
           "<line_segment id=\"6\" pt1=\"7\" pt2=\"8\" draw_index=\"7\"/>"
           "<point id=\"10\" x=\"0\" y=\"7\" draw_index=\"8\"/><point id=\"11\" x=\"4\" y=\"7.5\" draw_index=\"9\"/>"
           "<line_segment id=\"9\" pt1=\"10\" pt2=\"11\" draw_index=\"10\"/>"
           "<line_infinite id=\"12\" a=\"1\" b=\"-1\" c=\"0\" draw_index=\"11\"/>" +
           elements + "</document></kt>";
}

template <typename Set>
std::size_t MembersOf(const Set& set) {
    std::list<HBGObject> members;
    set.GetMemberObjects(members, false);
    return members.size();
}

class ConstraintElements : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallDocumentFileFormat();
        ktBackgroundEvaluateCancel::Install();
        document.SetDocIO(std::make_shared<ktDocFileIO>());
    }
    static bool Load(ktDoc& target, const std::string& text, ktDocFileIO& io) {
        return io.LoadSnapshot(target, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    }
    static s_point PositionOf(const ktItemPtr& point) { return point->GetEngineObject()->as_point(); }
    ktItemWeakRef PointAt(double x, double y) {
        return document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0));
    }

    ktDoc document;
};

TEST_F(ConstraintElements, AnAngleConstraintTakesItsQuadrantAndTheEnginesOrientationBits) {
    const struct {
        const char* attributes;
        dvAngleQuadrant quadrant;
        int bits;  // the engine angle's two bits; -1: as the add made them
    } cases[] = {
        {"quadrant=\"2\" counter_clockwise=\"1\" add_pi=\"0\"", dvAngleQuadrant(false, true), 2},
        {"quadrant=\"1\" counter_clockwise=\"0\" add_pi=\"1\"", dvAngleQuadrant(true, false), 1},
        {"quadrant=\"3\" counter_clockwise=\"1\" add_pi=\"1\"", dvAngleQuadrant(true, true), 3},
        {"quadrant=\"two\" counter_clockwise=\"yes\"", dvAngleQuadrant(false, false), -1},
        {"", dvAngleQuadrant(false, false), -1},
    };
    for (const auto& c : cases) {
        const std::string text =
            FigureText(std::string("<angle_constraint id=\"6\" x=\"1\" y=\"1\" ") + c.attributes +
                       "><parent id=\"4\"/><parent id=\"5\"/>" +
                       Scalar("value", "<apply><divide/><pi/><cn>2</cn></apply>") + "</angle_constraint>");
        ktDoc read;
        ktDocFileIO io;
        ASSERT_TRUE(Load(read, text, io)) << c.attributes;
        const auto angles = AllOf<ktAngleConstraint>(read);
        ASSERT_EQ(angles.size(), 1u) << c.attributes << "\n" << AllNotes(io);
        EXPECT_EQ(angles[0]->GetAngleQuadrant(), c.quadrant) << c.attributes;
        EXPECT_FALSE(angles[0]->IsArcRadiusSet()) << c.attributes;
        const HBGObject object = angles[0]->GetEngineObject();
        ASSERT_TRUE(object && object->type_code() == gtype::kAngle) << c.attributes;
        if (c.bits >= 0) {
            const auto& angle = dynamic_cast<const gangle&>(*object);
            EXPECT_EQ(angle.orientation() & (kAngleKeepSign | kAngleSupplement), c.bits) << c.attributes;
        }
    }
}

TEST_F(ConstraintElements, AnAngleWithoutARadiusKeepsNoneAfterOneWithARadius) {
    const std::string value = Scalar("value", "<apply><divide/><pi/><cn>3</cn></apply>");
    ktDoc read;
    ktDocFileIO io;
    ASSERT_TRUE(Load(read,
                     SetsText("<angle_constraint id=\"20\" radius=\"0.5\" x=\"1\" y=\"1\" quadrant=\"0\">"
                              "<parent id=\"4\"/><parent id=\"5\"/>" + value + "</angle_constraint>"
                              "<angle_constraint id=\"21\" x=\"1\" y=\"6\" quadrant=\"0\">"
                              "<parent id=\"6\"/><parent id=\"12\"/>" + value + "</angle_constraint>"),
                     io));
    const auto angles = AllOf<ktAngleConstraint>(read);
    ASSERT_EQ(angles.size(), 2u) << AllNotes(io);
    int withRadius = 0;
    for (const auto& angle : angles) {
        if (!angle->IsArcRadiusSet()) continue;
        ++withRadius;
        EXPECT_DOUBLE_EQ(angle->GetArcRadius().GetValue(), 0.5);
    }
    EXPECT_EQ(withRadius, 1);
}

TEST_F(ConstraintElements, AValueWithBothFormsIsReadBackWithBoth) {
    // The degree form as the file gives it, not one derived from the plain form.
    const std::string text = FigureText(
        "<angle_constraint id=\"6\" x=\"1\" y=\"1\" quadrant=\"0\"><parent id=\"4\"/><parent id=\"5\"/>" +
        Scalar("value", "<apply><divide/><pi/><cn>2</cn></apply>") + Scalar("value_in_degrees", "<ci>d</ci>") +
        "</angle_constraint>");
    ktDoc read;
    ktDocFileIO io;
    ASSERT_TRUE(Load(read, text, io));
    const auto angles = AllOf<ktAngleConstraint>(read);
    ASSERT_EQ(angles.size(), 1u) << AllNotes(io);
    const ktValuePtr value = angles[0]->GetValue();
    EXPECT_NEAR(value.GetExpression(ktValueObject::kRadianForm).AsScalar().Value().GetValue(), kPi / 2, 1e-12);
    EXPECT_EQ(value.GetExpression(ktValueObject::kDegreeForm).ToText(15), L"d");
}

TEST_F(ConstraintElements, ElementsWhoseReferencesNameNothingArePassedOverWithANote) {
    const std::string value = Scalar("value", "<cn>2</cn>");
    const struct {
        const char* element;
        std::string text;
        const char* reason;
    } cases[] = {
        {"distance_constraint",
         "<distance_constraint id=\"9\" x=\"0\" y=\"0\"><parent id=\"1\"/><parent id=\"77\"/>" + value +
             "</distance_constraint>",
         "no earlier item has the id 77"},
        {"distance_constraint", "<distance_constraint id=\"9\"><parent id=\"1\"/>" + value + "</distance_constraint>",
         "it names 1 items where it needs 2"},
        {"distance_annotation",
         "<distance_annotation id=\"9\" x=\"0\" y=\"0\"><parent id=\"1\"/><parent id=\"2\"/><parent id=\"3\"/>"
         "</distance_annotation>",
         "it names 3 items where it needs 2"},
        {"equation_constraint", "<equation_constraint id=\"9\" X=\"0\" Y=\"0\" type=\"1\"><parent id=\"99\"/>" + value +
                                    "</equation_constraint>",
         "no earlier item has the id 99"},
        {"point_proportional_constraint",
         "<point_proportional_constraint id=\"9\" x=\"0\" y=\"0\" pt=\"44\" curve=\"4\"><parent id=\"4\"/>" + value +
             "</point_proportional_constraint>",
         "no earlier item has the id 44"},
        // A point-proportional whose "pt" names a segment: the document refuses it.
        {"point_proportional_constraint",
         "<point_proportional_constraint id=\"9\" x=\"0\" y=\"0\" pt=\"5\" curve=\"4\"><parent id=\"4\"/>" + value +
             "</point_proportional_constraint>",
         "the document does not accept its items"},
        {"angle_bisector_constraint",
         "<angle_bisector_constraint id=\"9\" line1=\"4\" line2=\"5\" bisector=\"88\" quadrant=\"3\"/>",
         "no earlier item has the id 88"},
        {"midpoint_constraint", "<midpoint_constraint id=\"9\" pt1=\"1\" pt2=\"2\" midpoint=\"55\"/>",
         "no earlier item has the id 55"},
        {"incidence", "<incidence id=\"9\" point=\"3\" curve=\"98\"/>", "no earlier item has the id 98"},
        {"perpendicular_annotation", "<perpendicular_annotation id=\"9\" line1=\"4\" line2=\"66\"/>",
         "no earlier item has the id 66"},
        {"congruence_constraint", "<congruence_constraint id=\"9\" index=\"1\"><child id=\"4\"/></congruence_constraint>",
         "it names 1 items where it needs 2 or more"},
        {"parallel_constraint",
         "<parallel_constraint id=\"9\" index=\"1\"><child id=\"4\"/><child id=\"97\"/></parallel_constraint>",
         "no earlier item has the id 97"},
        {"congruence_annotation", "<congruence_annotation id=\"9\" parent=\"96\"/>", "no earlier item has the id 96"},
    };
    for (const auto& c : cases) {
        // An element after the dropped one that refers to its id gets nothing, and the
        // rest of the document is read.
        const std::string text =
            FigureText(c.text + "<perpendicular id=\"10\" line1=\"4\" line2=\"5\"/>"
                                "<distance_annotation id=\"11\" x=\"0\" y=\"0\"><parent id=\"9\"/><parent id=\"1\"/>"
                                "</distance_annotation>");
        ktDoc read;
        ktDocFileIO io;
        ASSERT_TRUE(Load(read, text, io)) << c.text;
        EXPECT_EQ(AllOf<ktPoint>(read).size(), 3u) << c.text;
        EXPECT_EQ(AllOf<ktPerpendicularConstraint>(read).size(), 1u) << c.text;
        EXPECT_TRUE(AllOf<ktPointProportional>(read).empty()) << c.text;
        EXPECT_TRUE(AllOf<ktDistanceConstraint>(read).empty()) << c.text;
        EXPECT_TRUE(AllOf<ktIncidence>(read).empty()) << c.text;
        EXPECT_TRUE(AllOf<ktCongruenceConstraint>(read).empty()) << c.text;
        EXPECT_TRUE(AllOf<ktParallelConstraint>(read).empty()) << c.text;
        ASSERT_EQ(io.GetLoadNotes().size(), 2u) << AllNotes(io);
        const std::string first = io.GetLoadNotes()[0].ToStdString();
        EXPECT_EQ(first, "\"" + std::string(c.element) + "\" not read: " + c.reason);
        EXPECT_EQ(io.GetLoadNotes()[1].ToStdString(), "\"distance_annotation\" not read: no earlier item has the id 9");
    }
    // A whole file opened: the same notes; a clean file leaves none.
    const wxString path = wxFileName::CreateTempFileName(wxS("qb_constraint_elements"));
    {
        wxFFile file(path, wxS("wb"));
        const std::string text = FigureText(cases[0].text);
        ASSERT_EQ(file.Write(text.data(), text.size()), text.size());
    }
    ktDocFileIO io;
    {
        wxLogNull quiet;
        ktDoc opened;
        ASSERT_TRUE(io.LoadDocument(opened, path, false));
    }
    ASSERT_EQ(io.GetLoadNotes().size(), 1u);
    {
        wxFFile file(path, wxS("wb"));
        const std::string text = FigureText("");
        ASSERT_EQ(file.Write(text.data(), text.size()), text.size());
    }
    ktDoc clean;
    ASSERT_TRUE(io.LoadDocument(clean, path, false));
    EXPECT_TRUE(io.GetLoadNotes().empty());
    wxRemoveFile(path);
}

TEST_F(ConstraintElements, APointHeldAtAProportionOfASegmentSurvivesSaveOpenUndoAndRedo) {
    const ktItemWeakRef a = PointAt(0, 0);
    const ktItemWeakRef b = PointAt(4, 0);
    const ktItemWeakRef p = PointAt(1, 1);
    const ktItemWeakRef segment = document.AddLineSegment(a, b);
    const std::string before = document_text::WithIdsNumbered(document_text::SnapshotText(document));
    const std::size_t entries = document.GetCommandProcessor()->GetCount();

    // Not on a path that is no item, nor for a point that is no ktPoint, nor without a value.
    const ktValuePtr quarter(std::wstring(L"1/4"));
    EXPECT_TRUE(document.AddPointProportionality(segment, segment, quarter).expired());
    EXPECT_TRUE(document.AddPointProportionality(segment, p, ktValuePtr()).expired());
    EXPECT_EQ(document.GetCommandProcessor()->GetCount(), entries);

    const ktItemWeakRef made = document.AddPointProportionality(segment, p, quarter);
    ASSERT_FALSE(made.expired());
    EXPECT_EQ(document.GetCommandProcessor()->GetNames().back(), wxS("Add Point Proportionality"));
    EXPECT_EQ(document.AddPointProportionality(segment, p, quarter).lock(), made.lock()) << "the same one again";
    document.Recompute(false);
    EXPECT_NEAR(PositionOf(p.lock()).x.GetValue(), 1.0, 1e-9);
    EXPECT_NEAR(PositionOf(p.lock()).y.GetValue(), 0.0, 1e-9);

    // "pt" names the point placed, C.
    const std::string text = document_text::SnapshotText(document);
    std::smatch pointId;
    ASSERT_TRUE(std::regex_search(text, pointId, std::regex(R"re(<point name="C" id="(\d+)")re")));
    EXPECT_NE(text.find(" pt=\"" + pointId[1].str() + "\" "), std::string::npos) << text;
    static const std::regex placed(R"re( pt="\d+")re");
    const std::string numbered = std::regex_replace(document_text::WithReferencesNumbered(text), placed, " pt=\"#\"");
    const std::size_t at = numbered.find("<point_proportional_constraint ");
    ASSERT_NE(at, std::string::npos) << numbered;
    const std::string start = numbered.substr(at, numbered.find('>', at) - at + 1);
    EXPECT_TRUE(std::regex_match(
        start, std::regex(R"re(<point_proportional_constraint id="#\d+" index="#" attach_mode="constant_clearance" )re"
                          R"re(x="[-0-9.]+" y="[-0-9.]+" draw_index="\d+" pt="#" curve="#\d+" type="0" )re"
                          R"re(value_is_valid="1" value_id="-?\d+">)re")))
        << start;
    const std::string element = numbered.substr(at, numbered.find("</point_proportional_constraint>", at) - at);
    EXPECT_EQ(document_text::Count(element, "<parent "), 1u);
    EXPECT_EQ(document_text::Count(element, "<symscalar name=\"value\""), 1u);

    // Read back: the same point on the same segment at the same proportion.
    ktDoc read;
    ktDocFileIO io;
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(io.WriteSnapshot(document, bytes));
    ASSERT_TRUE(io.LoadSnapshot(read, bytes.data(), bytes.size()));
    EXPECT_TRUE(io.GetLoadNotes().empty()) << AllNotes(io);
    const auto proportionals = AllOf<ktPointProportional>(read);
    ASSERT_EQ(proportionals.size(), 1u);
    EXPECT_EQ(proportionals[0]->GetPathObject()->type_code(), gtype::kSegment);
    EXPECT_EQ(proportionals[0]->GetPointObject()->type_code(), gtype::kPoint);
    EXPECT_NEAR(proportionals[0]->GetValue().GetExpression().AsScalar().Value().GetValue(), 0.25, 1e-12);
    // A second reading writes what the first one does (the value now in its evaluated form).
    const std::string once = document_text::SnapshotText(read);
    std::vector<unsigned char> again;
    ASSERT_TRUE(io.WriteSnapshot(read, again));
    ktDoc twice;
    ASSERT_TRUE(io.LoadSnapshot(twice, again.data(), again.size()));
    EXPECT_EQ(std::regex_replace(document_text::WithReferencesNumbered(document_text::SnapshotText(twice)), placed,
                                 " pt=\"#\""),
              std::regex_replace(document_text::WithReferencesNumbered(once), placed, " pt=\"#\""));

    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(document_text::WithIdsNumbered(document_text::SnapshotText(document)), before);
    ASSERT_TRUE(document.Redo());
    EXPECT_EQ(AllOf<ktPointProportional>(document).size(), 1u);
}

TEST_F(ConstraintElements, SetsAndRelationsWrittenByHandAreRebuilt) {
    const struct {
        const char* what;
        std::string elements;
        std::size_t congruent, parallel;  // members of the one set of each kind (0: none)
        int number;                       // the set number read
    } cases[] = {
        {"three congruent children",
         "<congruence_constraint id=\"20\" draw_index=\"12\" index=\"7\"><child id=\"4\"/><child id=\"6\"/>"
         "<child id=\"9\"/></congruence_constraint>",
         3, 0, 7},
        {"one congruent child", "<congruence_constraint id=\"20\" index=\"7\"><child id=\"4\"/></congruence_constraint>",
         0, 0, 0},
        {"parallel members as parents",
         "<parallel_constraint id=\"20\" draw_index=\"12\" index=\"4\"><parent id=\"6\"/><parent id=\"9\"/>"
         "</parallel_constraint>",
         0, 2, 4},
    };
    for (const auto& c : cases) {
        ktDoc read;
        ktDocFileIO io;
        ASSERT_TRUE(Load(read, SetsText(c.elements), io)) << c.what;
        const auto congruent = AllOf<ktCongruenceConstraint>(read);
        const auto parallel = AllOf<ktParallelConstraint>(read);
        ASSERT_EQ(congruent.size(), c.congruent == 0 ? 0u : 1u) << c.what;
        ASSERT_EQ(parallel.size(), c.parallel == 0 ? 0u : 1u) << c.what;
        if (c.congruent != 0) {
            EXPECT_EQ(MembersOf(*congruent[0]), c.congruent) << c.what;
            EXPECT_EQ(congruent[0]->GetSetNumber(), c.number) << c.what;
        }
        if (c.parallel != 0) {
            EXPECT_EQ(MembersOf(*parallel[0]), c.parallel) << c.what;
            EXPECT_EQ(parallel[0]->GetSetNumber(), c.number) << c.what;
        }
    }

    // A point on a segment, and a bisector with quadrant 3 and no draw index: both flags
    // set, and it is drawn before every item that has a draw index.
    ktDoc read;
    ktDocFileIO io;
    ASSERT_TRUE(Load(read,
                     SetsText("<point id=\"13\" x=\"2\" y=\"1\" draw_index=\"12\"/>"
                              "<incidence id=\"14\" draw_index=\"13\" point=\"13\" curve=\"4\"/>"
                              "<angle_bisector_constraint id=\"15\" line1=\"4\" line2=\"5\" bisector=\"12\" "
                              "quadrant=\"3\"/>"),
                     io))
        << AllNotes(io);
    EXPECT_TRUE(io.GetLoadNotes().empty()) << AllNotes(io);
    const auto incidences = AllOf<ktIncidence>(read);
    ASSERT_EQ(incidences.size(), 1u);
    EXPECT_EQ(incidences[0]->GetCurveObject()->type_code(), gtype::kSegment);
    const auto bisectors = AllOf<ktAngleBisectorConstraint>(read);
    ASSERT_EQ(bisectors.size(), 1u);
    EXPECT_EQ(bisectors[0]->GetBisectorQuadrant(), dvAngleQuadrant(true, true));
    EXPECT_EQ(read.GetItemSet()->DrawOrder().Items().front(), bisectors[0]);
}

TEST_F(ConstraintElements, AnnotationsWrittenByHandTakeTheirSettingsAndTheLaterValue) {
    const std::string beta = "<annotation name=\"value\" angle_mode=\"0\"><![CDATA[<math><mi>b</mi></math>]]></annotation>";
    // Tabs and line breaks inside the MathML do not count.
    const std::string gamma =
        "<annotation name=\"value\" angle_mode=\"1\"><![CDATA[<math>\t<mi>\ng\r</mi>\n</math>]]></annotation>";
    const struct {
        const char* attributes;
        std::string children;
        dvAngleQuadrant quadrant;
        const wchar_t* label;
    } angles[] = {
        {"quadrant=\"3\"", beta, dvAngleQuadrant(true, true), L"b"},
        {"quadrant=\"2\"", beta + gamma, dvAngleQuadrant(false, true), L"g"},
        {"", gamma + beta, dvAngleQuadrant(false, false), L"b"},
        {"quadrant=\"x\"", "", dvAngleQuadrant(false, false), L""},
    };
    for (const auto& c : angles) {
        ktDoc read;
        ktDocFileIO io;
        ASSERT_TRUE(Load(read,
                         FigureText(std::string("<angle_annotation id=\"6\" x=\"1\" y=\"1\" ") + c.attributes +
                                    "><parent id=\"4\"/><parent id=\"5\"/>" + c.children + "</angle_annotation>"),
                         io));
        const auto annotations = AllOf<ktAngleAnnotation>(read);
        ASSERT_EQ(annotations.size(), 1u) << c.attributes;
        EXPECT_EQ(annotations[0]->GetAngleQuadrant(), c.quadrant) << c.attributes;
        EXPECT_EQ(annotations[0]->GetLabelText(), c.label) << c.attributes;
    }

    const struct {
        const char* type;
        int expected;
    } directions[] = {{"direction_type=\"slope\"", 0}, {"direction_type=\"angle\"", 1}, {"", 1},
                      {"direction_type=\"Slope\"", 1}};
    for (const auto& c : directions) {
        ktDoc read;
        ktDocFileIO io;
        ASSERT_TRUE(Load(read,
                         FigureText(std::string("<direction_annotation id=\"6\" x=\"1\" y=\"1\" ") + c.type +
                                    "><parent id=\"4\"/>" + beta + "</direction_annotation>"),
                         io));
        const auto annotations = AllOf<ktDirectionAnnotation>(read);
        ASSERT_EQ(annotations.size(), 1u) << c.type;
        EXPECT_EQ(annotations[0]->GetDirectionType(), c.expected) << c.type;
    }

    // An arc-length annotation takes its arc from "arc", not from parent children; a label
    // whose parent is a segment finds no label and changes nothing.
    ktDoc read;
    ktDocFileIO io;
    ASSERT_TRUE(Load(read,
                     FigureText("<arc_distance_annotation id=\"6\" x=\"1\" y=\"1\"><parent id=\"4\"/>" + beta +
                                "</arc_distance_annotation>"
                                "<label x=\"9\" y=\"9\"><parent id=\"4\"/></label>"),
                     io));
    ASSERT_EQ(io.GetLoadNotes().size(), 1u) << AllNotes(io);
    EXPECT_EQ(io.GetLoadNotes()[0].ToStdString(), "\"arc_distance_annotation\" not read: an item reference is missing");
    for (const auto& label : AllOf<ktLabel>(read)) EXPECT_LT(label->GetAttachedPosition(false).x.GetValue(), 9.0);
}

// The item elements of the document as the writer puts them down (the raw UTF-16 bytes,
// then the kinds it had no element for): through its sorted passes, or the way it once
// wrote them, walking the whole document once for every pass.
std::string ItemElements(ktDoc& document, bool selectionOnly, bool sortedPasses) {
    wxMemoryOutputStream bytes;
    std::string unwritten;
    {
        wxUnicodeOutputStream text(bytes);
        wxXmlOutputStream xml(text, L"1.0", L"UTF-16");
        ktDocXmlOutputVisitor writer(&document, xml, true, selectionOnly);
        if (sortedPasses) {
            writer.WriteItems(document);
        } else {
            do {
                writer.WritePassBanner();
                document.VisitItems(writer, false);
            } while (writer.NextPass());
        }
        for (const wxString& kind : writer.GetUnwrittenKinds()) unwritten += " " + kind.ToStdString();
    }
    std::string raw(static_cast<std::size_t>(bytes.GetLength()), '\0');
    if (!raw.empty()) bytes.CopyTo(raw.data(), raw.size());
    return raw + "|" + unwritten;
}

TEST_F(ConstraintElements, TheSortedPassesWriteTheSameBytesAsAWalkPerPass) {
    const std::string value = Scalar("value", "<cn>4</cn>");
    ktDocFileIO io;
    ASSERT_TRUE(Load(document,
                     SetsText("<point id=\"13\" x=\"2\" y=\"1\" draw_index=\"12\"/>"
                              "<incidence id=\"14\" draw_index=\"13\" point=\"13\" curve=\"4\"/>"
                              "<angle_bisector_constraint id=\"15\" line1=\"4\" line2=\"5\" bisector=\"12\" "
                              "quadrant=\"3\"/>"
                              "<congruence_constraint id=\"20\" index=\"7\"><child id=\"4\"/><child id=\"6\"/>"
                              "</congruence_constraint>"
                              "<parallel_constraint id=\"21\" index=\"4\"><parent id=\"6\"/><parent id=\"9\"/>"
                              "</parallel_constraint>"
                              "<perpendicular_annotation id=\"22\" line1=\"4\" line2=\"5\"/>"
                              "<distance_annotation id=\"23\" x=\"0\" y=\"0\"><parent id=\"1\"/><parent id=\"2\"/>"
                              "</distance_annotation>"
                              "<distance_constraint id=\"25\" x=\"0\" y=\"0\"><parent id=\"10\"/><parent id=\"11\"/>" +
                              value + "</distance_constraint>"
                              "<circle id=\"26\" center=\"1\" radius=\"2\"/>"
                              "<vector id=\"27\" pt1=\"2\" pt2=\"3\"/>"),
                     io))
        << AllNotes(io);
    EXPECT_TRUE(io.GetLoadNotes().empty()) << AllNotes(io);

    const std::string whole = ItemElements(document, false, false);
    const std::string narrow = document_text::Narrow(std::vector<unsigned char>(whole.begin(), whole.end()));
    // Every group of kinds the figure has, so that each pass's list is exercised.
    for (const char* element :
         {"<point ", "<line_segment ", "<vector ", "<line_infinite ", "<circle ", "<incidence ",
          "<angle_bisector_constraint ", "<congruence_constraint ", "<parallel_constraint ", "<distance_constraint ",
          "<perpendicular_annotation ", "<distance_annotation ", "<label "})
        EXPECT_NE(narrow.find(element), std::string::npos) << element << " in:\n" << narrow;
    EXPECT_TRUE(whole == ItemElements(document, false, true)) << narrow;

    // A selection copy: a segment brings its points and their labels along, and a
    // relation goes only with all that it relates.
    document.DeselectAll();
    ktItemWeakList chosen;
    for (const auto& segment : AllOf<ktLineSegment>(document)) chosen.push_back(segment);
    for (const auto& incidence : AllOf<ktIncidence>(document)) chosen.push_back(incidence);
    for (const auto& set : AllOf<ktParallelConstraint>(document)) chosen.push_back(set);
    document.SelectItems(chosen, true, true);
    const std::string selection = ItemElements(document, true, false);
    EXPECT_NE(selection, whole);
    EXPECT_TRUE(selection == ItemElements(document, true, true))
        << document_text::Narrow(std::vector<unsigned char>(selection.begin(), selection.end()));
}

}  // namespace test_constraint_elements
}  // namespace qb
