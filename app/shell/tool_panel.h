#pragma once

// The tool panels docked beside the figure. Each panel's content is a window layout of the
// resource archive whose buttons carry command ids such as "DRAW_POINT_MODE"; a click sends
// the command, which the frame hands to the current draw view. The drawing and annotation
// panels also show which tool is active: the frame passes them the view's notices, and a
// radio box keeps the button of the current mode pressed.

#include <vector>

#include <wx/panel.h>

#include "ui/drawview/view_frame.h"

namespace qb {

class awxButton;

// A hidden child window of its panel that keeps at most one of its buttons pressed.
class awxRadioButtonBox : public wxWindow {
public:
    explicit awxRadioButtonBox(wxWindow* panel);

    void Add(awxButton* button);
    void ReleaseAll();
    // Releases every button, then presses the one with that id; nothing changes when no
    // button has the id. False when nothing was pressed.
    bool Press(int id);
    // The id of the pressed button; wxID_NONE when none is pressed.
    int GetPressedId() const;
    const std::vector<awxButton*>& GetButtons() const { return buttons_; }

private:
    std::vector<awxButton*> buttons_;
};

class ktToolPanel : public wxPanel {
public:
    ktToolPanel() = default;
    // Called once by the frame after the panel's layout was loaded into it and docked.
    virtual void OnLoaded() {}
    // News from the draw view: kind 0 reset, 1 mode changed (value = mode id), 2 the
    // variables of a document changed, 3 the view closed. Unknown kinds are ignored.
    virtual int Notify(const ktToolPanelNotice& notice);

    awxRadioButtonBox* GetRadioBox() const { return radioBox_; }
    // Gives the panel's button of that command name to the radio box; a name the layout
    // lacks is skipped.
    void AddToRadioBox(const char* commandName);

protected:
    void CreateRadioBox();

private:
    awxRadioButtonBox* radioBox_ = nullptr;
};

// The drawing tools: one button per drawing mode, the select tool pressed at first.
class ktToolPanelDrawing : public ktToolPanel {
public:
    void OnLoaded() override;
    int Notify(const ktToolPanelNotice& notice) override;
};

// The annotation tools: the expression-annotation button shows when its mode is current.
class ktToolPanelAnnotation : public ktToolPanel {
public:
    void OnLoaded() override;
    int Notify(const ktToolPanelNotice& notice) override;
};

// The drawing panel's button of a mode id; null for a mode without a button there.
const char* DrawingToolButtonForMode(int modeId);
// The mode id of the expression-annotation tool.
inline constexpr int kExpressionAnnotationModeId = 25;

}  // namespace qb
