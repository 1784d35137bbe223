/*
 * Checks the storage of window layouts: the current one, those saved under a name, and two
 * built-in ones that exist without any saved entry. Each fixture test works on its own
 * configuration file, and a value read after Reopen has been through that file rather than just
 * memory. The last test needs no configuration, since it examines the built-in layout strings
 * themselves.
 */
#include <gtest/gtest.h>

#include <wx/arrstr.h>
#include <wx/config.h>

#include "doc/items/display/tests/creation_off_support.h"
#include "ui/widgets/perspectives.h"
#include "ui/widgets/tests/widgets_config_fixture.h"

namespace qb {
namespace test_perspectives {

using PerspectiveStoreTest = widgets_test_support::InstalledConfigTest;

const wxString kBase = wxS("/Perspectives/");

TEST_F(PerspectiveStoreTest, TheCurrentLayoutPersists) {
    EXPECT_TRUE(ReadCurrentPerspective(kBase).empty());
    // An empty layout is refused, so an empty answer from the reader can only mean that nothing is
    // stored.
    EXPECT_FALSE(WriteCurrentPerspective(kBase, wxString()));
    EXPECT_TRUE(WriteCurrentPerspective(kBase, wxS("layout2|name=Draw|")));
    Reopen();
    // Written through kBase but read through GetPerspectivesGroup(), so the two must lead to the
    // same place.
    EXPECT_EQ(ReadCurrentPerspective(GetPerspectivesGroup()), wxS("layout2|name=Draw|"));
    // The configuration's current path is left inside the group, so code that uses relative keys
    // afterwards must set its own path first.
    EXPECT_EQ(wxConfigEx::Get(false)->GetPath(), wxS("/Perspectives/Current2"));
}

TEST_F(PerspectiveStoreTest, NamesAreTrimmedAndSavedLayoutsPersist) {
    // Nothing is saved yet: the 2 are the built-in layouts.
    EXPECT_EQ(CountPerspectives(kBase), 2);
    EXPECT_TRUE(SaveNamedPerspective(kBase, wxS("  Teaching \t"), wxS("layout2|a|")));
    // A name of blanks alone is empty once trimmed, and is refused like an empty layout.
    EXPECT_FALSE(SaveNamedPerspective(kBase, wxS("   "), wxS("layout2|a|")));
    EXPECT_FALSE(SaveNamedPerspective(kBase, wxS("Empty"), wxString()));
    Reopen();
    // The two built-ins plus "Teaching"; the refused calls left no entry behind.
    EXPECT_EQ(CountPerspectives(kBase), 3);
    EXPECT_EQ(LoadNamedPerspective(kBase, wxS("Teaching")), wxS("layout2|a|"));
    // Loading and deleting trim the name as saving does, so any padding reaches the same entry.
    EXPECT_EQ(LoadNamedPerspective(kBase, wxS(" Teaching ")), wxS("layout2|a|"));
    EXPECT_TRUE(DeleteNamedPerspective(kBase, wxS("Teaching ")));
    EXPECT_FALSE(DeleteNamedPerspective(kBase, wxS(" ")));
    EXPECT_TRUE(LoadNamedPerspective(kBase, wxS("Teaching")).empty());
}

TEST_F(PerspectiveStoreTest, ASavedLayoutOverridesTheBuiltInOfItsName) {
    const wxString builtIn = LoadNamedPerspective(kBase, wxS("Dynamic Geometry"));
    EXPECT_EQ(builtIn, DynamicGeometryPerspective());
    ASSERT_TRUE(SaveNamedPerspective(kBase, wxS("Dynamic Geometry"), wxS("layout2|mine|")));
    EXPECT_EQ(LoadNamedPerspective(kBase, wxS("Dynamic Geometry")), wxS("layout2|mine|"));
    // Deleting removes only the saved entry, which uncovers the built-in layout of that name
    // again.
    ASSERT_TRUE(DeleteNamedPerspective(kBase, wxS("Dynamic Geometry")));
    EXPECT_EQ(LoadNamedPerspective(kBase, wxS("Dynamic Geometry")), builtIn);
    EXPECT_TRUE(LoadNamedPerspective(kBase, wxS("Unknown")).empty());
}

TEST_F(PerspectiveStoreTest, TheListIsSortedWithUpperCaseFirst) {
    ASSERT_TRUE(SaveNamedPerspective(kBase, wxS("b"), wxS("layout2|b|")));
    ASSERT_TRUE(SaveNamedPerspective(kBase, wxS("Zeta"), wxS("layout2|z|")));
    wxArrayString names;
    // The order goes by character code: "Z" (90) comes before "b" (98), whatever order they were
    // saved in.
    ListPerspectives(kBase, names);
    const wxArrayString expected = [] {
        wxArrayString list;
        for (const wxChar* name : {wxS("Dynamic Geometry"), wxS("Geometry Publishing"), wxS("Zeta"),
                                   wxS("b")}) {
            list.Add(name);
        }
        return list;
    }();
    EXPECT_EQ(names, expected);

    // A perspective saved under a built-in name is listed twice.
    ASSERT_TRUE(SaveNamedPerspective(kBase, wxS("Geometry Publishing"), wxS("layout2|g|")));
    names.clear();
    ListPerspectives(kBase, names);
    // Two built-ins and three saved layouts: "b", "Zeta" and the second "Geometry Publishing",
    // which sorts next to its built-in namesake.
    EXPECT_EQ(names.size(), 5u);
    EXPECT_EQ(names[1], wxS("Geometry Publishing"));
    EXPECT_EQ(names[2], wxS("Geometry Publishing"));
}

TEST_F(PerspectiveStoreTest, WithoutAConfigurationReadersAnswerEmptyAndWritersFalse) {
    // DontCreateOnDemand holds for the whole process and wxWidgets offers no call to undo it, so
    // this runs apart from the other tests.
    creation_off_support::ExpectInAChildProcess([] {
        // Set hands back the installed configuration, which the caller must delete. With creation
        // on demand switched off as well, wxWidgets cannot make a replacement at the next access.
        delete wxConfigEx::Set(nullptr);
        wxConfigBase::DontCreateOnDemand();
        EXPECT_EQ(CountPerspectives(kBase), 2);
        EXPECT_TRUE(ReadCurrentPerspective(kBase).empty());
        EXPECT_FALSE(WriteCurrentPerspective(kBase, wxS("layout2|")));
        EXPECT_FALSE(SaveNamedPerspective(kBase, wxS("x"), wxS("layout2|")));
        // Built-in layouts come from the program itself and stay available without a
        // configuration.
        EXPECT_EQ(LoadNamedPerspective(kBase, wxS("Geometry Publishing")), GeometryPublishingPerspective());
    });
}

TEST(BuiltInPerspectives, HaveTheDockingManagersFormAndTheirHiddenPanes) {
    const wxString dynamic = DynamicGeometryPerspective();
    // wxAUI reads this text back, so its "layout2" start, its field names and its separators must
    // stay exact.
    EXPECT_TRUE(dynamic.StartsWith(
        wxS("layout2|name=Main Toolbar;caption=Main Toolbar;state=2106096;dir=1;layer=10;row=0;"
            "pos=0;prop=100000;bestw=782;besth=34;minw=-1;minh=-1;maxw=-1;maxh=-1;floatx=-1;"
            "floaty=-1;floatw=-1;floath=-1|")));
    EXPECT_TRUE(dynamic.EndsWith(wxS("dock_size(1,10,0)=36|dock_size(5,0,0)=432|dock_size(2,0,0)=218|")));
    EXPECT_NE(dynamic.find(wxS("name=Annotate;caption=Annotate;state=18876158;dir=2;layer=0;row=0;pos=202;")),
              wxString::npos);
    // The state is a sum of wxAUI flags in which 2 marks a hidden pane. Variables is visible here
    // with a state ending in 156 and hidden in the publishing layout, where it ends in 158.
    EXPECT_NE(dynamic.find(wxS("name=Variables;caption=Variables;state=18876156;dir=2;layer=0;row=0;"
                               "pos=519;prop=100000;bestw=216;besth=306;minw=-1;minh=-1;maxw=-1;"
                               "maxh=-1;floatx=1082;floaty=294;floatw=224;floath=332|")),
              wxString::npos);
    const wxString publishing = GeometryPublishingPerspective();
    EXPECT_TRUE(publishing.EndsWith(wxS("dock_size(2,0,0)=213|")));
    EXPECT_NE(publishing.find(wxS("name=Variables;caption=Variables;state=18876158;")), wxString::npos);
    // Newlines count as blanks too, and the space between the words is kept.
    EXPECT_EQ(TrimBoth(wxS(" \t a b \n")), wxS("a b"));
}

}  // namespace test_perspectives
}  // namespace qb
