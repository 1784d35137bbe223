/*
 * Checks which button classes come out of the XRC tool panels and how those buttons show their
 * pictures and states. What a panel contains depends on the named handlers enabled when it is
 * loaded, so each test registers and switches handlers first, then loads a panel and looks its
 * buttons up by id. Pictures are compared pixel by pixel with the image resources they should come
 * from.
 */
#include <gtest/gtest.h>

#include <cstring>

#include <wx/bmpbuttn.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/xrc/xmlres.h>

#include "ui/widgets/bitmap_button_ex.h"
#include "ui/widgets/display/tests/display_test_support.h"
#include "ui/widgets/image_ops.h"
#include "ui/widgets/kit_buttons.h"
#include "ui/widgets/xrc_handlers.h"

namespace qb {
namespace test_xrc_buttons {

class XrcButtonsTest : public display_test_support::ArchiveWindowTest {
protected:
    // EXPECT is used because ASSERT returns without a value and cannot stand in a function that
    // returns one. A missing panel is reported by name and the null goes back to the test.
    wxPanel* LoadPanel(const wxChar* name) {
        wxPanel* panel = Resources().LoadPanel(frame_, name);
        EXPECT_NE(panel, nullptr) << name;
        return panel;
    }

    // Gives null both when no child has the id and when the child is another kind of button, so a
    // test can ask for the class as well as the presence.
    template <typename Button>
    static Button* Find(wxWindow* panel, const char* name) {
        return dynamic_cast<Button*>(panel->FindWindow(XRCID(name)));
    }

    // The main window's registration: both handlers added, then switched off.
    void RegisterMainWindowHandlers() {
        Resources().AddNamedHandler(new wxBitmapButtonExXmlHandler, wxS("BITMAP_BUTTON_EX_HANDLER"));
        Resources().AddNamedHandler(new wxAuiToolbarXmlHandler, wxS("AUI_TOOLBAR_HANDLER"));
        Resources().DisableNamedHandlers();
    }

    static bool SamePixels(const wxBitmap& a, const wxImage& b) {
        const wxImage image = a.ConvertToImage();
        if (image.GetSize() != b.GetSize()) return false;
        // Three bytes per pixel, so a 24 by 24 picture compares 1728 bytes; the size check above
        // keeps the read inside both images. wxImage holds transparency apart from these bytes, so
        // it is not compared.
        return memcmp(image.GetData(), b.GetData(),
                      static_cast<size_t>(image.GetWidth() * image.GetHeight() * 3)) == 0;
    }
};

TEST_F(XrcButtonsTest, NamedHandlersAreCountedFoundAndSwitched) {
    EXPECT_EQ(Resources().DisableNamedHandlers(), 0);
    EXPECT_FALSE(Resources().EnableNamedHandler(wxS("AUI_TOOLBAR_HANDLER")));
    RegisterMainWindowHandlers();
    // The count is of registered named handlers, not of those just switched: both were already
    // off, and it is still 2.
    EXPECT_EQ(Resources().DisableNamedHandlers(), 2);
    ASSERT_NE(Resources().FindNamedHandler(wxS("AUI_TOOLBAR_HANDLER")), nullptr);
    EXPECT_FALSE(Resources().FindNamedHandler(wxS("AUI_TOOLBAR_HANDLER"))->IsEnabled());
    EXPECT_TRUE(Resources().EnableNamedHandler(wxS("AUI_TOOLBAR_HANDLER")));
    EXPECT_TRUE(Resources().FindNamedHandler(wxS("AUI_TOOLBAR_HANDLER"))->IsEnabled());
    EXPECT_EQ(Resources().FindNamedHandler(wxS("NOTHING")), nullptr);
}

TEST_F(XrcButtonsTest, WithTheHandlersOffButtonsAreTheToolkitsOwn) {
    RegisterMainWindowHandlers();
    wxPanel* panel = LoadPanel(wxS("TOOL_PANEL_PLAYER"));
    auto* play = Find<wxBitmapButton>(panel, "wxID_PVD_PLAY");
    ASSERT_NE(play, nullptr);
    // The cast above accepts the toolkit's class; this one shows that the button is not the
    // extended kind, whose handler is off.
    EXPECT_EQ(dynamic_cast<wxBitmapButtonEx*>(play), nullptr);
}

TEST_F(XrcButtonsTest, TwoStateButtonsSwapTheirPicturesWhenTheStateIsApplied) {
    RegisterMainWindowHandlers();
    ASSERT_TRUE(Resources().EnableNamedHandler(wxS("BITMAP_BUTTON_EX_HANDLER")));
    wxPanel* panel = LoadPanel(wxS("TOOL_PANEL_PLAYER"));
    auto* stop = Find<wxBitmapButtonEx>(panel, "wxID_PVD_STOP");
    ASSERT_NE(stop, nullptr);
    const wxImage off = LoadResourceImage(wxS("images/pvd_stop.png"));
    const wxImage on = LoadResourceImage(wxS("images/pvd_stop_on.png"));
    EXPECT_FALSE(stop->IsOn());
    EXPECT_TRUE(SamePixels(stop->GetOffBitmap(), off));
    EXPECT_TRUE(SamePixels(stop->GetOnBitmap(), on));
    EXPECT_TRUE(SamePixels(stop->GetBitmapLabel(), off));

    stop->SetOn(true);  // nothing visible yet
    EXPECT_TRUE(SamePixels(stop->GetBitmapLabel(), off));
    // Setting the state and showing it are two steps. Afterwards the label has the on picture and
    // the pressed look has the off one, so the two have changed places.
    stop->ApplyState();
    EXPECT_TRUE(SamePixels(stop->GetBitmapLabel(), on));
    EXPECT_TRUE(SamePixels(stop->GetBitmapPressed(), off));
    // The toolkit's own repaint request does not swap them back.
    stop->Update();
    EXPECT_TRUE(SamePixels(stop->GetBitmapLabel(), on));

    // The default button keeps its off picture.
    auto* play = Find<wxBitmapButtonEx>(panel, "wxID_PVD_PLAY");
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE(SamePixels(play->GetOffBitmap(), LoadResourceImage(wxS("images/pvd_play.png"))));

    // Without a "selected" picture the on picture is empty.
    auto* pause = Find<wxBitmapButtonEx>(panel, "wxID_PVD_PAUSE");
    ASSERT_NE(pause, nullptr);
    EXPECT_FALSE(pause->GetOnBitmap().IsOk());
    pause->SetOnBitmap(stop->GetOffBitmap());
    EXPECT_TRUE(pause->GetOnBitmap().IsOk());
}

TEST_F(XrcButtonsTest, ToolPanelButtonsAreChosenByTheirIds) {
    // The handlers are not switched off after this, so the new one takes effect for both panels
    // loaded below.
    Resources().AddNamedHandler(new ktToolPanelButtonXmlHandler, wxS("TOOL_PANEL_BUTTON_HANDLER"));
    wxPanel* draw = LoadPanel(wxS("TOOL_PANEL_DRAW"));
    wxPanel* player = LoadPanel(wxS("TOOL_PANEL_PLAYER"));
    EXPECT_NE(Find<awxRadioButton>(draw, "DRAW_ARC"), nullptr);
    EXPECT_NE(Find<awxRadioButton>(draw, "EDIT_SELECT_MODE"), nullptr);
    EXPECT_NE(Find<wxBitmapButtonEx>(player, "wxID_PVD_PLAY"), nullptr);
    EXPECT_NE(Find<wxBitmapButtonEx>(player, "wxID_BUTTON_CLOSE"), nullptr);
    auto* options = Find<awxButton>(player, "PANEL_OPTIONS");
    ASSERT_NE(options, nullptr);
    // Finding it as an awxButton does not rule out the radio kind, so that is checked apart.
    EXPECT_EQ(dynamic_cast<awxRadioButton*>(options), nullptr);
    EXPECT_EQ(options->GetSize(), wxSize(30, 28));  // the layout's size

    // Without a size, the picture plus 4 each way.
    auto* arc = Find<awxRadioButton>(draw, "DRAW_ARC");
    EXPECT_EQ(arc->GetSize(), wxSize(28, 28));
    EXPECT_EQ(arc->GetToolTipText(), wxS("Draw arcs"));
}

TEST_F(XrcButtonsTest, KitButtonsWithoutADisabledPictureShowTheirPictureGreyed) {
    Resources().AddNamedHandler(new ktToolPanelButtonXmlHandler, wxS("TOOL_PANEL_BUTTON_HANDLER"));
    wxPanel* draw = LoadPanel(wxS("TOOL_PANEL_DRAW"));
    auto* segment = Find<awxButton>(draw, "DRAW_LINE_SEGMENT_MODE");
    ASSERT_NE(segment, nullptr);
    wxImage expected = LoadResourceImage(wxS("images/draw_segment.png"));
    // The expected picture is made here from the plain one, as no grey version is loaded.
    GreyImage(expected);
    EXPECT_TRUE(SamePixels(segment->GetDisabledPicture(), expected));
    EXPECT_TRUE(SamePixels(segment->GetPressedPicture(),
                           LoadResourceImage(wxS("images/draw_segment_on.png"))));
    // Unlike the disabled picture, a missing hover picture gets no substitute and stays invalid.
    EXPECT_FALSE(segment->GetHoverPicture().IsOk());
}

TEST_F(XrcButtonsTest, ChoosingAModeButtonReleasesTheOthersOfItsPanel) {
    Resources().AddNamedHandler(new ktToolPanelButtonXmlHandler, wxS("TOOL_PANEL_BUTTON_HANDLER"));
    wxPanel* draw = LoadPanel(wxS("TOOL_PANEL_DRAW"));
    auto* point = Find<awxRadioButton>(draw, "DRAW_POINT_MODE");
    auto* circle = Find<awxRadioButton>(draw, "DRAW_CIRCLE_MODE");
    ASSERT_NE(point, nullptr);
    ASSERT_NE(circle, nullptr);
    int commands = 0;
    // Bound to the panel rather than to a button: a command event travels up to the parent only if
    // the button's own handlers skip it, and the counter shows that they do.
    draw->Bind(wxEVT_BUTTON, [&commands](wxCommandEvent&) { ++commands; });

    auto click = [](wxWindow* button) {
        // A made-up click: id and event object are filled in as in a real one, and
        // ProcessWindowEvent runs the button's handlers before those of its parents.
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->ProcessWindowEvent(event);
    };
    click(point);
    EXPECT_TRUE(point->GetValue());
    EXPECT_TRUE(SamePixels(point->GetBitmapLabel(), LoadResourceImage(wxS("images/draw_point_on.png"))));
    // Nothing touches the point button between here and its check; choosing the circle is what
    // releases it and puts its plain picture back.
    click(circle);
    EXPECT_TRUE(circle->GetValue());
    EXPECT_FALSE(point->GetValue());
    EXPECT_TRUE(SamePixels(point->GetBitmapLabel(), LoadResourceImage(wxS("images/draw_point.png"))));
    EXPECT_EQ(commands, 2);  // the panel still hears every click
}

}  // namespace test_xrc_buttons
}  // namespace qb
