/*
 * Checks how the result size level travels between the global wx configuration and documents. The
 * first document reads the stored level, later ones reuse it for the rest of the run, and setting
 * a level writes it back. As the level outlives any one document, the fixture resets it before and
 * after each test.
 */
#include "doc/model/doc.h"

#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/sstream.h>

namespace qb {
namespace test_doc_settings {

// An in-memory configuration left at another path, as other code may leave it.
class DocResultSizeLevel : public ::testing::Test {
protected:
    void SetUp() override { ktDoc::ResetResultSizeLevelForTesting(); }
    void TearDown() override {
        // Set returns the previous global object, which the caller must delete.
        delete wxConfigBase::Set(nullptr);
        ktDoc::ResetResultSizeLevelForTesting();
    }
    wxFileConfig& Install(const wxString& text) {
        wxStringInputStream in(text);
        auto* config = new wxFileConfig(in);
        delete wxConfigBase::Set(config);
        // From this path a relative key would resolve under /Settings, so only absolute keys find
        // the stored level.
        config->SetPath(wxS("/Settings"));
        return *config;
    }
};

TEST_F(DocResultSizeLevel, ReadOnceFromTheAbsoluteKeyAndClamped) {
    Install(wxS("[DocDefaults]\nMaxDiagramResultWeight=9\n"));
    ktDoc first;
    EXPECT_EQ(first.GetResultSizeLevel(), 6);
    // Later changes of the stored value are not read again within one run.
    wxConfigBase::Get()->Write(wxS("/DocDefaults/MaxDiagramResultWeight"), 2L);
    ktDoc second;
    EXPECT_EQ(second.GetResultSizeLevel(), 6);
}

TEST_F(DocResultSizeLevel, WithoutAStoredLevelDocumentsStartAtFour) {
    Install(wxS(""));
    EXPECT_EQ(ktDoc().GetResultSizeLevel(), 4);
}

TEST_F(DocResultSizeLevel, ANewLevelIsSavedUnderItsGroupAndTakenByLaterDocuments) {
    wxFileConfig& config = Install(wxS(""));
    ktDoc document;
    // Clamped at the lower end, so -3 becomes 0.
    document.SetResultSizeLevel(-3);
    EXPECT_EQ(document.GetResultSizeLevel(), 0);
    long stored = -1;
    EXPECT_TRUE(config.Read(wxS("/DocDefaults/MaxDiagramResultWeight"), &stored));
    EXPECT_EQ(stored, 0);
    EXPECT_FALSE(config.Exists(wxS("/Settings/DocDefaults")));
    EXPECT_EQ(config.GetPath(), wxS("/Settings"));
    EXPECT_EQ(ktDoc().GetResultSizeLevel(), 0);
}

}  // namespace test_doc_settings
}  // namespace qb
