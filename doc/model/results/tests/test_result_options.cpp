/*
 * Checks the option block attached to a result: where its defaults come from, how the too-big mark
 * redirects showing, and which fields count in comparisons. New blocks copy static defaults, which
 * are read once from the global wxWidgets configuration and cached. Each test therefore starts
 * from reset defaults and, where it depends on stored entries, installs its configuration before
 * the first block is made.
 */
#include "doc/model/results/result_options.h"

#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/init.h>
#include <wx/sstream.h>

#include <memory>

namespace qb {
namespace test_result_options {

// Installs an in-memory configuration with the given text (ini form) as the
// global one, so the tests never touch the user's files.
class ResultOptionsTest : public ::testing::Test {
protected:
    void SetUp() override { ktResultOptions::ResetDefaultsForTesting(); }
    void TearDown() override {
        // Set returns the previous configuration and leaves its deletion to the caller. Putting
        // null in its place first means that no deleted object remains installed as the global
        // one.
        delete wxConfigBase::Set(nullptr);
        ktResultOptions::ResetDefaultsForTesting();
    }

    // The returned reference is owned by the global slot and is valid until the next install or
    // TearDown. Installing does not reset cached defaults, so it must come before they are first
    // read.
    wxFileConfig& InstallConfig(const wxString& text) {
        wxStringInputStream in(text);
        auto* config = new wxFileConfig(in);
        delete wxConfigBase::Set(config);
        return *config;
    }

    static bool StoredFlag(wxConfigBase& config, const wxString& key) {
        bool value = false;
        // Read reports whether the key exists. Without this check a missing key would look the
        // same as a stored false.
        EXPECT_TRUE(config.Read(wxS("/Settings/") + key, &value)) << key;
        return value;
    }

    // Constructed before SetUp and destroyed after TearDown, so the library is initialised for as
    // long as a configuration exists.
    wxInitializer init_;
};

TEST_F(ResultOptionsTest, NoStoredEntriesGiveTheBuiltInDefaults) {
    InstallConfig(wxS(""));
    const ktResultOptions options;
    EXPECT_TRUE(options.ShowInDiagram);
    EXPECT_FALSE(options.ShowInOutput);
    EXPECT_TRUE(options.ShowInOutputIfTooBig);
    EXPECT_TRUE(options.ShowName);
    EXPECT_TRUE(options.ShowIntermediate);
    EXPECT_TRUE(options.ShowSystem);
    EXPECT_FALSE(options.UseAssumptions);
    EXPECT_TRUE(options.SubIntermediate);
    EXPECT_TRUE(options.SymbolicMode);
    EXPECT_FALSE(options.TooBig);
    EXPECT_FALSE(options.KeepRequestedName);
    EXPECT_TRUE(options.name.GetText().empty());
}

TEST_F(ResultOptionsTest, StoredEntriesFillTheDefaultsButTooBigStaysListed) {
    InstallConfig(wxS("[Settings]\n"
                      "Result.SubIntermediate=0\n"
                      "Result.UseAssumptions=1\n"
                      "Result.ShowName=0\n"
                      "Result.ShowIntermediate=0\n"
                      "Result.ShowSystem=0\n"
                      "Result.ShowInOutputWindowIfTooBig=0\n"));
    const ktResultOptions options;
    EXPECT_FALSE(options.SubIntermediate);
    EXPECT_TRUE(options.UseAssumptions);
    EXPECT_FALSE(options.ShowName);
    EXPECT_FALSE(options.ShowIntermediate);
    EXPECT_FALSE(options.ShowSystem);
    // The stored 0 for this flag is ignored, unlike the other five entries, so a result too big
    // for the canvas still appears in the output by default.
    EXPECT_TRUE(options.ShowInOutputIfTooBig);
}

TEST_F(ResultOptionsTest, DefaultsAreReadOncePerRun) {
    wxFileConfig& config = InstallConfig(wxS("[Settings]\nResult.ShowName=0\n"));
    // This first access reads the configuration and fixes the defaults.
    EXPECT_FALSE(ktResultOptions::GetDefaults().ShowName);
    config.Write(wxS("/Settings/Result.ShowName"), true);
    // The stored entry is true by now, but the new block still gets the cached false.
    EXPECT_FALSE(ktResultOptions().ShowName);
}

TEST_F(ResultOptionsTest, SetDefaultsChangesNewBlocksAndStoresTheSixKeys) {
    wxFileConfig& config = InstallConfig(wxS(""));
    ktResultOptions options;
    options.UseAssumptions = true;
    options.ShowSystem = false;
    ktResultOptions::SetDefaults(options);

    EXPECT_TRUE(ktResultOptions().UseAssumptions);
    EXPECT_FALSE(ktResultOptions().ShowSystem);
    EXPECT_TRUE(StoredFlag(config, wxS("Result.UseAssumptions")));
    EXPECT_FALSE(StoredFlag(config, wxS("Result.ShowSystem")));
    // These four were not changed by the test. They are stored nevertheless, because SetDefaults
    // writes the whole set and not just the differences.
    EXPECT_TRUE(StoredFlag(config, wxS("Result.SubIntermediate")));
    EXPECT_TRUE(StoredFlag(config, wxS("Result.ShowName")));
    EXPECT_TRUE(StoredFlag(config, wxS("Result.ShowIntermediate")));
    EXPECT_TRUE(StoredFlag(config, wxS("Result.ShowInOutputWindowIfTooBig")));
}

TEST_F(ResultOptionsTest, NewBlocksNeverStartTooBig) {
    InstallConfig(wxS(""));
    ktResultOptions tooBig;
    tooBig.TooBig = true;
    ktResultOptions::SetDefaults(tooBig);
    // The mark describes one particular value, so the constructor clears it even when the defaults
    // carry it, as the next line shows they do.
    EXPECT_FALSE(ktResultOptions().TooBig);
    EXPECT_TRUE(ktResultOptions::GetDefaults().TooBig);
}

TEST_F(ResultOptionsTest, ShowInOutputFollowsTheTooBigMark) {
    InstallConfig(wxS(""));
    ktResultOptions options;
    // Cleared by hand, so that the call below has to set it again. For a result that fits,
    // switching output on sets both flags.
    options.ShowInOutputIfTooBig = false;
    options.SetShowInOutput(true);
    EXPECT_TRUE(options.ShowInOutput);
    EXPECT_TRUE(options.ShowInOutputIfTooBig);

    options.ShowInOutputIfTooBig = false;
    options.SetShowInOutput(false);
    EXPECT_FALSE(options.ShowInOutput);
    EXPECT_FALSE(options.ShowInOutputIfTooBig);

    options.TooBig = true;
    options.SetShowInOutput(true);
    // For a result marked too big the request goes to the too-big flag, and the plain flag keeps
    // its earlier false. GetShowInOutput picks the flag that matches the mark, so it still answers
    // true.
    EXPECT_FALSE(options.ShowInOutput);
    EXPECT_TRUE(options.ShowInOutputIfTooBig);
    EXPECT_TRUE(options.GetShowInOutput());
}

TEST_F(ResultOptionsTest, TooBigResultsLeaveTheCanvasAndShowTheirName) {
    InstallConfig(wxS(""));
    ktResultOptions options;
    options.ShowName = false;
    // Follows from the built-in defaults, with the diagram on and the output off. In this state
    // the name follows ShowName, which is off.
    EXPECT_TRUE(options.ShowsOnlyInDiagram());
    EXPECT_FALSE(options.GetShowNameEffective());

    options.TooBig = true;
    EXPECT_FALSE(options.GetShowInDiagram());
    EXPECT_FALSE(options.FitsDiagram());
    // ShowName is still false, but a result that has left the canvas shows its name regardless.
    EXPECT_TRUE(options.GetShowNameEffective());
    // The second argument says what is being drawn: the same options are shown for the output
    // window and hidden when that flag is absent.
    EXPECT_TRUE(ktResultOptions::IsShown(options, ktResultOptions::kDrawForOutputWindow));
    EXPECT_FALSE(ktResultOptions::IsShown(options, 0));
}

TEST_F(ResultOptionsTest, ComparisonAndEvaluationDifferences) {
    InstallConfig(wxS(""));
    const ktResultOptions a;
    ktResultOptions b;
    b.ShowName = !a.ShowName;
    // ShowName affects display alone: the blocks are unequal, yet no new evaluation is called for.
    EXPECT_FALSE(a.EvaluationDiffers(b));
    EXPECT_FALSE(a == b);

    ktResultOptions c;
    c.SymbolicMode = !a.SymbolicMode;
    c.name = HBName(L"r");
    // The symbolic mode and the name are left out of equality, so blocks differing in just these
    // compare equal.
    EXPECT_TRUE(a == c);

    ktResultOptions d;
    d.SubIntermediate = !a.SubIntermediate;
    // Substituting intermediate variables changes the computed value, so this difference counts
    // for evaluation as well as for equality.
    EXPECT_TRUE(a.EvaluationDiffers(d));
    EXPECT_FALSE(a == d);
}

TEST_F(ResultOptionsTest, SizeLevelAcceptsZeroToSix) {
    EXPECT_TRUE(ktResultOptions::SetSizeLevel(0));
    EXPECT_TRUE(ktResultOptions::SetSizeLevel(6));
    EXPECT_FALSE(ktResultOptions::SetSizeLevel(7));
    EXPECT_FALSE(ktResultOptions::SetSizeLevel(-1));
    // The refused 7 and -1 left the last accepted level in place; they were not cut to the nearest
    // valid one.
    EXPECT_EQ(ktResultOptions::GetSizeLevel(), 6);
}

}  // namespace test_result_options
}  // namespace qb
