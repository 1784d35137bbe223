#pragma once

// The modes in which the user draws a rectangular region of the canvas for an export: a
// crosshair follows the pointer, a press fixes the first corner, and releasing after a drag
// (or a second press) fixes the other. The region, corners included, goes to the mode's
// action; then the mode pops itself. Two presses at one point export nothing.
//
//   RegionMarqueeMode   the gesture, the crosshair and the marquee;
//   FileExportMode      adds the output path and the instruction label;
//   ImageExportMode     writes a picture at a resolution and type;
//   EPSExportMode, EMFExportMode   write the vector files.

#include <wx/gdicmn.h>

#include "ui/drawview/draw_view_mode.h"

namespace qb {

class ktDrawView::RegionMarqueeMode : public ktDrawView::Mode {
public:
    explicit RegionMarqueeMode(ktDrawView* view) : view_(view) {}

    int GetModeId() override { return kRegionMarqueeModeId; }
    wxCursor GetCursor() override;
    bool RedrawOnEnterLeave() override { return true; }
    void OnMouseEvent(wxMouseEvent& event) override;
    // The crosshair through the pointer and, once started, the lines from the first corner.
    void DrawFeedback(dvDC& dc, ViewTransform* transform) override;

    bool IsStarted() const { return started_; }
    // The normalised rectangle between two corners, both included.
    static wxRect RegionBetween(const wxPoint& a, const wxPoint& b);

protected:
    ktDrawView* GetView() const { return view_; }
    bool ShowsFeedback() const { return showFeedback_; }
    // Called with the region once it is complete.
    virtual void OnRegion(const wxRect& region) = 0;

private:
    void FinishRegion();

    ktDrawView* view_;
    bool showFeedback_ = true;
    bool dragging_ = false;
    bool started_ = false;
    wxPoint first_{0, 0};
    wxPoint second_{0, 0};
    wxPoint pointer_{0, 0};
};

class ktDrawView::FileExportMode : public ktDrawView::RegionMarqueeMode {
public:
    FileExportMode(ktDrawView* view, const wxString& path) : RegionMarqueeMode(view), path_(path) {}

    wxString GetStatusText() override;
    // The crosshair, then the instruction label in the top-left corner.
    void DrawFeedback(dvDC& dc, ViewTransform* transform) override;
    const wxString& GetPath() const { return path_; }

private:
    wxString path_;
};

class ktDrawView::ImageExportMode : public ktDrawView::FileExportMode {
public:
    ImageExportMode(ktDrawView* view, const wxString& path, int dpi, int type)
        : FileExportMode(view, path), dpi_(dpi), type_(type) {}

    int GetDpi() const { return dpi_; }
    int GetType() const { return type_; }

protected:
    void OnRegion(const wxRect& region) override;

private:
    int dpi_;
    int type_;
};

class ktDrawView::EPSExportMode : public ktDrawView::FileExportMode {
public:
    using FileExportMode::FileExportMode;

protected:
    void OnRegion(const wxRect& region) override;
};

class ktDrawView::EMFExportMode : public ktDrawView::FileExportMode {
public:
    using FileExportMode::FileExportMode;

protected:
    void OnRegion(const wxRect& region) override;
};

}  // namespace qb
