// Opening a file made in the other angle mode: the question, the remembered choice, and
// what the load is told (keep the file's expressions, or evaluate them again in the mode
// the user kept), on files the program itself saved in each mode.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include <wx/config.h>
#include <wx/ffile.h>
#include <wx/fileconf.h>
#include <wx/sstream.h>

#include "doc/file/angle_mode_prescan.h"
#include "doc/file/doc_file_io.h"
#include "doc/file/tests/temporary_folder_support.h"
#include "doc/items/angle_mode.h"
#include "doc/items/transforms.h"
#include "doc/items/values/angle_constraint.h"
#include "doc/model/item_set.h"
#include "doc/model/doc.h"

namespace qb {
namespace test_angle_mode_prescan {

class AngleModePreScanTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallDocumentFileFormat();
        wxStringInputStream empty(wxS(""));
        previousConfig_ = wxConfigBase::Set(new wxFileConfig(empty));
        ktFileAngleModeResolver::ForgetRememberedChoice();
        previousQuestion_ = ktFileAngleModeResolver::SetQuestion(
            [this](int fileMode, int currentMode, bool changeRemembered) -> std::optional<ktAngleModeAnswer> {
                asked.push_back({fileMode, currentMode, changeRemembered});
                return answer;
            });
        previousMode_ = GetAngleMode();
    }
    void TearDown() override {
        SetAngleModeDefault(previousMode_);
        ktFileAngleModeResolver::SetQuestion(previousQuestion_);
        ktFileAngleModeResolver::ForgetRememberedChoice();
        delete wxConfigBase::Set(previousConfig_);
    }
    // A figure saved by the program while it was in the mode.
    wxString FileMadeIn(int mode, const std::string& name) {
        SetAngleModeDefault(mode);
        ktDoc document;
        document.AddPoint(s_point(HBReal(1.0), HBReal(2.0)), HBReal(0.0));
        const wxString path = folder.PathOf(name);
        EXPECT_TRUE(document.OnSaveDocument(path));
        return path;
    }
    // Pre-scans the file with the program in the mode: what the load is told.
    bool PreScan(const wxString& path, int programMode) {
        SetAngleModeDefault(programMode);
        ktDocFileIO io;
        ktDoc document;
        bool keepExpressions = true;
        EXPECT_TRUE(io.PreScanAngleMode(document, path, true, keepExpressions));
        return keepExpressions;
    }
    // The text of a file saved in plain XML.
    static wxString PlainText(const wxString& path) {
        wxString content;
        wxFFile file(path, wxS("rb"));
        EXPECT_TRUE(file.ReadAll(&content, wxMBConvUTF16LE()));
        return content;
    }
    void Remember(bool change, bool dontAsk) {
        wxConfigBase::Get()->Write(wxS("/Settings/ResolveFileAngleModeDialog.DefaultChangeToFileAngleMode"), change);
        wxConfigBase::Get()->Write(wxS("/Settings/ResolveFileAngleModeDialog.DontAskAgain"), dontAsk);
    }
    bool RememberedChange() {
        return wxConfigBase::Get()->ReadBool(wxS("/Settings/ResolveFileAngleModeDialog.DefaultChangeToFileAngleMode"),
                                             false);
    }

    struct Asked {
        int fileMode, currentMode;
        bool changeRemembered;
    };
    std::vector<Asked> asked;
    std::optional<ktAngleModeAnswer> answer;
    temporary_folder::TemporaryFolder folder{"qb_angle_mode"};

private:
    wxConfigBase* previousConfig_ = nullptr;
    ktFileAngleModeResolver::Question previousQuestion_;
    int previousMode_ = 0;
};

TEST_F(AngleModePreScanTest, AFileOfEachModeOpensInAProgramOfEachMode) {
    const wxString degrees = FileMadeIn(kDegreesAngleMode, "degrees.qb");
    const wxString radians = FileMadeIn(kRadiansAngleMode, "radians.qb");
    const struct {
        const wxString* file;
        int program;
        bool asks;
    } cases[] = {{&degrees, kDegreesAngleMode, false},
                 {&degrees, kRadiansAngleMode, true},
                 {&radians, kRadiansAngleMode, false},
                 {&radians, kDegreesAngleMode, true}};
    for (const auto& c : cases) {
        asked.clear();
        answer = std::nullopt;  // cancelled: the program keeps its mode
        const bool keep = PreScan(*c.file, c.program);
        EXPECT_EQ(asked.size(), c.asks ? 1u : 0u) << *c.file << " in mode " << c.program;
        EXPECT_EQ(keep, !c.asks) << "a kept, different mode has the expressions evaluated again";
        EXPECT_EQ(GetAngleMode(), c.program);
    }
}

TEST_F(AngleModePreScanTest, ChangingToTheFilesModeSwitchesTheProgramAndIsRemembered) {
    const wxString degrees = FileMadeIn(kDegreesAngleMode, "degrees.qb");
    int told = -1;
    const auto previous = ktFileAngleModeResolver::SetModeListener([&told](int mode) { told = mode; });
    answer = ktAngleModeAnswer{true, false};
    EXPECT_TRUE(PreScan(degrees, kRadiansAngleMode));
    EXPECT_EQ(GetAngleMode(), kDegreesAngleMode);
    EXPECT_EQ(told, kDegreesAngleMode);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].fileMode, kDegreesAngleMode);
    EXPECT_EQ(asked[0].currentMode, kRadiansAngleMode);
    EXPECT_FALSE(asked[0].changeRemembered);
    EXPECT_TRUE(RememberedChange());
    ktFileAngleModeResolver::SetModeListener(previous);
}

TEST_F(AngleModePreScanTest, TheRememberedChoiceIsTakenWithoutAsking) {
    const wxString degrees = FileMadeIn(kDegreesAngleMode, "degrees.qb");
    Remember(true, true);
    ktFileAngleModeResolver::ForgetRememberedChoice();
    EXPECT_TRUE(PreScan(degrees, kRadiansAngleMode));
    EXPECT_EQ(GetAngleMode(), kDegreesAngleMode);
    EXPECT_TRUE(asked.empty());

    Remember(false, true);
    ktFileAngleModeResolver::ForgetRememberedChoice();
    EXPECT_FALSE(PreScan(degrees, kRadiansAngleMode));
    EXPECT_EQ(GetAngleMode(), kRadiansAngleMode);
    EXPECT_TRUE(asked.empty());

    // "Always do this" ticked: remembered, and the next file is not asked about.
    Remember(false, false);
    ktFileAngleModeResolver::ForgetRememberedChoice();
    answer = ktAngleModeAnswer{false, true};
    EXPECT_FALSE(PreScan(degrees, kRadiansAngleMode));
    EXPECT_FALSE(PreScan(degrees, kRadiansAngleMode));
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_TRUE(wxConfigBase::Get()->ReadBool(wxS("/Settings/ResolveFileAngleModeDialog.DontAskAgain"), false));
}

TEST_F(AngleModePreScanTest, OnlyTheMathKindsExactModeCounts) {
    // The plain text of a file saved in degrees, changed by hand.
    ktDocFileIO::SetPlainSaveAllowed(true);
    const wxString plain = FileMadeIn(kDegreesAngleMode, "plain.xml");
    ktDocFileIO::SetPlainSaveAllowed(false);
    ktDocFileIO io;
    ktDoc document;
    wxString content;
    {
        wxFFile file(plain, wxS("rb"));
        ASSERT_TRUE(file.ReadAll(&content, wxMBConvUTF16LE()));
    }
    ASSERT_NE(content.Find(wxS("angle_mode=\"degrees\"")), wxNOT_FOUND);
    const struct {
        const char* name;
        wxString from, to;
    } cases[] = {
        {"capitals", wxS("angle_mode=\"degrees\""), wxS("angle_mode=\"DEGREES\"")},
        {"another kind", wxS("<settings index=\"16\""), wxS("<settings index=\"15\"")},
    };
    for (const auto& c : cases) {
        wxString changed = content;
        ASSERT_GT(changed.Replace(c.from, c.to), 0) << c.name;
        const wxString path = folder.PathOf(std::string(c.name) + ".xml");
        {
            wxFFile file(path, wxS("wb"));
            ASSERT_TRUE(file.Write(changed, wxMBConvUTF16LE()));
        }
        asked.clear();
        SetAngleModeDefault(kRadiansAngleMode);
        bool keep = true;
        ASSERT_TRUE(io.PreScanAngleMode(document, path, false, keep)) << c.name;
        EXPECT_TRUE(keep) << c.name;
        EXPECT_TRUE(asked.empty()) << c.name;
    }
}

// The angle mode is the program's: a figure has none of its own. Its file records the mode
// it was saved in (only for the question on opening), and a typed angle is stored so that
// it keeps its size in either mode: 90 typed in degrees is a quarter turn when a program in
// radians reads the file, and reading the file leaves that program in radians.
TEST_F(AngleModePreScanTest, TheModeIsTheProgramsAndATypedAngleKeepsItsSizeInEitherMode) {
    const auto quarterTurns = [](ktDoc& document) {
        std::vector<double> turns;
        for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items()) {
            ktValuePtr value;
            if (const auto angle = std::dynamic_pointer_cast<ktAngleConstraint>(item)) value = angle->GetValue();
            if (const auto rotation = std::dynamic_pointer_cast<ktRotation>(item)) value = rotation->GetValue();
            if (value.HasExpression())
                turns.push_back(value.GetExpression(ktValueObject::kRadianForm).AsScalar().Value().GetValue() /
                                (M_PI / 2));
        }
        return turns;
    };
    SetAngleModeDefault(kDegreesAngleMode);
    const wxString path = folder.PathOf("typed.xml");
    {
        ktDoc document;
        const auto point = [&document](double x, double y) {
            return document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0));
        };
        const ktItemWeakRef o = point(0, 0);
        const ktItemWeakRef a = point(3, 0);
        const ktItemWeakRef oa = document.AddLineSegment(o, a);
        const ktItemWeakRef ob = document.AddLineSegment(o, point(1, 2));
        // As the in-place editor builds a typed angle in degrees: the number as the degree form.
        const auto typed = [] { return ktValuePtr(std::wstring(L"90"), ktValueObject::kDegreeForm); };
        ASSERT_TRUE(document.AddAngleConstraint(dvAngleQuadrant(true, true), oa, ob, typed()).lock());
        ASSERT_TRUE(document.AddRotation({a}, o, typed()).lock());
        EXPECT_EQ(quarterTurns(document), std::vector<double>({1.0, 1.0}));
        ktDocFileIO::SetPlainSaveAllowed(true);
        EXPECT_TRUE(document.OnSaveDocument(path));
        ktDocFileIO::SetPlainSaveAllowed(false);
    }
    EXPECT_NE(PlainText(path).Find(wxS("angle_mode=\"degrees\"")), wxNOT_FOUND);

    SetAngleModeDefault(kRadiansAngleMode);
    ktDoc read;
    ktDocFileIO io;
    ASSERT_TRUE(io.LoadDocument(read, path, false));
    EXPECT_EQ(GetAngleMode(), kRadiansAngleMode) << "only the question on opening may change the mode";
    const std::vector<double> turns = quarterTurns(read);
    ASSERT_EQ(turns.size(), 2u);
    for (const double turn : turns) EXPECT_NEAR(turn, 1.0, 1e-12);

    // Saved by the program in radians, the same figure records radians.
    ktDocFileIO::SetPlainSaveAllowed(true);
    EXPECT_TRUE(read.OnSaveDocument(path));
    ktDocFileIO::SetPlainSaveAllowed(false);
    EXPECT_NE(PlainText(path).Find(wxS("angle_mode=\"radians\"")), wxNOT_FOUND);
}

}  // namespace test_angle_mode_prescan
}  // namespace qb
