// The tables behind the tool panels and the language menu.

#include <gtest/gtest.h>

#include <wx/intl.h>

#include "app/shell/menu_tools.h"
#include "app/shell/tool_panel.h"

namespace qb {
namespace test_tool_tables {

TEST(AppToolTables, DrawingModesMapToTheirButtonsAndOtherModesToNone) {
    EXPECT_STREQ(DrawingToolButtonForMode(0), "EDIT_SELECT_MODE");
    EXPECT_STREQ(DrawingToolButtonForMode(5), "DRAW_LINE_SEGMENT_MODE");
    EXPECT_STREQ(DrawingToolButtonForMode(39), "DRAW_NGON_MODE");
    EXPECT_STREQ(DrawingToolButtonForMode(31), "DRAW_FUNCTION");
    for (int none : {1, 2, 3, 15, 25, 30, 40, -1}) EXPECT_EQ(DrawingToolButtonForMode(none), nullptr) << none;
}

TEST(AppToolTables, LanguagesAreListedByTheirDescriptions) {
    const std::map<wxString, int> byName = {
        {wxS("en"), wxLANGUAGE_ENGLISH}, {wxS("de"), wxLANGUAGE_GERMAN}, {wxS("fr"), wxLANGUAGE_FRENCH}};
    const std::map<wxString, int> listed = LanguagesByDescription(byName);
    ASSERT_EQ(listed.size(), 3u);
    auto entry = listed.begin();
    EXPECT_EQ(entry->first, wxS("English"));
    EXPECT_EQ((++entry)->first, wxS("French"));
    EXPECT_EQ((++entry)->first, wxS("German"));
    EXPECT_EQ(entry->second, wxLANGUAGE_GERMAN);
}

TEST(AppToolTables, ARelabelledMenuItemKeepsItsAccelerator) {
    const struct {
        const char* label;
        const char* present;
        const char* expected;
    } cases[] = {
        {"&Undo Add Line Segment", "&Undo\tCtrl+Z", "&Undo Add Line Segment\tCtrl+Z"},
        {"&Redo", "&Redo Add Point\tCtrl+Y", "&Redo\tCtrl+Y"},
        {"&Undo Add Point", "&Undo", "&Undo Add Point"},
        {"&Undo\tCtrl+U", "&Undo\tCtrl+Z", "&Undo\tCtrl+Z"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LabelKeepingAccelerator(wxString::FromUTF8(c.label), wxString::FromUTF8(c.present)),
                  wxString::FromUTF8(c.expected));
}

}  // namespace test_tool_tables
}  // namespace qb
