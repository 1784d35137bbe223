// The windows around the documents: print previews open at a size to read a page in, one
// after another, on a bare display and under a window manager; new documents are told
// apart by their names in the tabs; a disabled tool still shows what it is.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include <wx/aui/auibar.h>
#include <wx/aui/auibook.h>
#include <wx/image.h>
#include <wx/prntbase.h>
#include <wx/settings.h>

#include "app/gui/tests/shell_session.h"
#include "app/shell/doc_manager.h"
#include "app/shell/frame.h"
#include "app/shell/menu_tools.h"
#include "app/shell/tool_panel.h"
#include "ui/widgets/kit_buttons.h"

namespace qb {
namespace test_document_windows {

using gui_test::PumpFor;
using gui_test::PumpUntil;

class DocumentWindowsTest : public gui_test::ShellSessionTest {};

// The preview frames open now.
std::vector<wxPreviewFrame*> OpenPreviews() {
    std::vector<wxPreviewFrame*> found;
    for (wxWindow* window : wxTopLevelWindows) {
        auto* preview = dynamic_cast<wxPreviewFrame*>(window);
        if (preview && !preview->IsBeingDeleted()) found.push_back(preview);
    }
    return found;
}

TEST_P(DocumentWindowsTest, EveryPrintPreviewOpensAtASizeToReadAPageIn) {
    ktFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    // One after another was closed (where a window manager left the second as a strip of
    // its control bar), two side by side, and one after both were closed.
    const auto openPreview = [&](const char* which) -> wxPreviewFrame* {
        SCOPED_TRACE(which);
        const std::size_t before = OpenPreviews().size();
        Choose(*frame, wxID_PREVIEW);
        EXPECT_TRUE(PumpUntil([&] { return OpenPreviews().size() == before + 1; }));
        if (OpenPreviews().size() != before + 1) return nullptr;
        wxPreviewFrame* preview = OpenPreviews().back();
        EXPECT_TRUE(PumpUntil([preview] { return preview->IsShownOnScreen(); }));
        PumpUntilSizeSettles(*preview);
        const wxSize size = preview->GetSize();
        EXPECT_GE(size.x, 600) << which;
        EXPECT_GE(size.y, 500) << which;
        wxWindow* page = nullptr;
        for (wxWindow* child : preview->GetChildren())
            if (dynamic_cast<wxPreviewCanvas*>(child)) page = child;
        if (page) {
            EXPECT_GE(page->GetClientSize().y, 300) << which;
        } else {
            ADD_FAILURE() << which << " has no page";
        }
        return preview;
    };
    const auto closePreview = [](wxPreviewFrame* preview) {
        if (!preview) return;
        preview->Close(true);
        // A closed frame is deleted when the program is idle, as its main loop makes it.
        EXPECT_TRUE(PumpUntil([preview] {
            wxTheApp->ProcessIdle();
            return std::find(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), preview) == wxTopLevelWindows.end();
        }));
        PumpFor(std::chrono::milliseconds(100));
    };
    wxPreviewFrame* first = openPreview("the first preview");
    if (first) gui_test::SaveScreenshot(*first, "print-preview-first" + Variant());
    closePreview(first);
    wxPreviewFrame* second = openPreview("the second preview");
    if (second) gui_test::SaveScreenshot(*second, "print-preview-second" + Variant());
    wxPreviewFrame* third = openPreview("a preview beside another");
    closePreview(third);
    closePreview(second);
    wxPreviewFrame* fourth = openPreview("a preview after the others were closed");
    closePreview(fourth);
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, DocumentWindowsTest, ::testing::Bool(),
                         gui_test::WindowManagerVariantName);

// The names and the pictures need no window manager.
class BareDisplayTest : public gui_test::ShellSessionTest {};

TEST_P(BareDisplayTest, NewDocumentsAreUnnamedThenNumberedInTheirTabs) {
    ktFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    Choose(*frame, wxID_NEW);
    Choose(*frame, wxID_NEW);
    wxAuiNotebook* tabs = frame->GetNotebook();
    ASSERT_EQ(tabs->GetPageCount(), 3u);
    EXPECT_EQ(tabs->GetPageText(0), wxS("unnamed"));
    EXPECT_EQ(tabs->GetPageText(1), wxS("unnamed 2"));
    EXPECT_EQ(tabs->GetPageText(2), wxS("unnamed 3"));

    // Closing the second frees its name for the next new document.
    tabs->SetSelection(1);
    PumpFor(std::chrono::milliseconds(50));
    Choose(*frame, wxID_CLOSE);
    ASSERT_EQ(tabs->GetPageCount(), 2u);
    Choose(*frame, wxID_NEW);
    ASSERT_EQ(tabs->GetPageCount(), 3u);
    EXPECT_EQ(tabs->GetPageText(2), wxS("unnamed 2"));
}

INSTANTIATE_TEST_SUITE_P(BareDisplay, BareDisplayTest, ::testing::Values(false),
                         gui_test::WindowManagerVariantName);

// The contrast of two colours as a screen shows them (sRGB relative luminance, the ratio
// (L1 + 0.05) / (L2 + 0.05)); below 3 a shape is hard to make out.
double Luminance(unsigned char r, unsigned char g, unsigned char b) {
    const auto linear = [](unsigned char level) {
        const double c = level / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}
double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

struct PictureInk {
    double darkest = 1.0;  // the luminance of the darkest visible pixel
    bool grey = true;      // every visible pixel without colour
    bool any = false;
};

PictureInk InkOf(const wxBitmap& bitmap) {
    PictureInk ink;
    if (!bitmap.IsOk()) return ink;
    const wxImage image = bitmap.ConvertToImage();
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            if (image.HasAlpha() && image.GetAlpha(x, y) < 128) continue;
            if (image.HasMask() && image.IsTransparent(x, y)) continue;
            const unsigned char r = image.GetRed(x, y);
            const unsigned char g = image.GetGreen(x, y);
            const unsigned char b = image.GetBlue(x, y);
            ink.any = true;
            ink.grey = ink.grey && r == g && g == b;
            ink.darkest = std::min(ink.darkest, Luminance(r, g, b));
        }
    }
    return ink;
}

// A disabled picture is grey, lighter than the picture itself, and its darkest strokes
// stand out from the ground it is shown on.
void ExpectLegibleWhenDisabled(const wxBitmap& normal, const wxBitmap& disabled, const wxColour& ground,
                               const std::string& what) {
    SCOPED_TRACE(what);
    const PictureInk enabled = InkOf(normal);
    const PictureInk greyed = InkOf(disabled);
    ASSERT_TRUE(enabled.any && greyed.any);
    EXPECT_TRUE(greyed.grey);
    EXPECT_GT(greyed.darkest, enabled.darkest);
    EXPECT_GE(Contrast(greyed.darkest, Luminance(ground.Red(), ground.Green(), ground.Blue())), 3.0);
}

TEST_P(BareDisplayTest, DisabledToolsStillShowWhatTheyAre) {
    ktFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    auto* toolBar = dynamic_cast<wxAuiToolBar*>(frame->GetDockingManager().GetPane(ktFrame::kMainToolbarPane).window);
    ASSERT_NE(toolBar, nullptr);
    const wxColour bar = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    int tools = 0;
    for (size_t i = 0; i < toolBar->GetToolCount(); ++i) {
        const wxAuiToolBarItem* tool = toolBar->FindToolByIndex(static_cast<int>(i));
        if (!tool || tool->GetKind() == wxITEM_SEPARATOR || !tool->GetBitmapFor(toolBar).IsOk()) continue;
        ExpectLegibleWhenDisabled(tool->GetBitmapFor(toolBar), tool->GetDisabledBitmapFor(toolBar), bar,
                                  "tool " + std::to_string(tool->GetId()));
        ++tools;
    }
    EXPECT_GT(tools, 3);

    ktToolPanel* draw = frame->GetToolPanel(kDrawingToolPanelName);
    ASSERT_NE(draw, nullptr);
    int buttons = 0;
    for (wxWindow* child : draw->GetChildren()) {
        auto* button = dynamic_cast<awxButton*>(child);
        if (!button) continue;
        ExpectLegibleWhenDisabled(button->GetNormalPicture(), button->GetDisabledPicture(),
                                  draw->GetBackgroundColour(), "panel button " + button->GetName().utf8_string());
        ++buttons;
    }
    EXPECT_GT(buttons, 3);

    // A picture to look at, everything disabled and held so while it is taken.
    wxUpdateUIEvent::SetUpdateInterval(-1);
    for (size_t i = 0; i < toolBar->GetToolCount(); ++i) {
        if (const wxAuiToolBarItem* tool = toolBar->FindToolByIndex(static_cast<int>(i)))
            toolBar->EnableTool(tool->GetId(), false);
    }
    toolBar->Refresh();
    for (wxWindow* child : draw->GetChildren()) child->Enable(false);
    gui_test::SaveScreenshot(*frame, "disabled-tools");
    wxUpdateUIEvent::SetUpdateInterval(0);
}

}  // namespace test_document_windows
}  // namespace qb
