#pragma once

// The export marquee modes: after the command has asked for the file (and the resolution),
// the user drags the region to export as in the copy marquee mode, and the region goes to
// the view's writer of the file's kind instead of the clipboard. An instruction label in
// the canvas's corner says what to do; none of it reaches the exported picture.
//
//   FileExportMode      adds the output path and the instruction label;
//   ImageExportMode     writes a picture at a resolution and type;
//   EPSExportMode, EMFExportMode   write the vector files;
//   HTMLExportMode      writes the web page of the document's page settings.

#include <wx/string.h>

#include "ui/drawview/copy_marquee_mode.h"

namespace qb {

class ktDrawView::FileExportMode : public ktDrawView::CopyMarqueeMode {
public:
    FileExportMode(ktDrawView* view, const wxString& path) : CopyMarqueeMode(view), path_(path) {}

    wxString GetStatusText() override;
    // The crosshair and marquee, then the instruction label in the top-left corner.
    void DrawFeedback(dvDC& dc, ViewTransform* transform) override;
    const wxString& GetPath() const { return path_; }

protected:
    void OnMarquee(const wxRect& rect) override { OnRegion(rect); }
    // Writes the file of the region.
    virtual void OnRegion(const wxRect& region) = 0;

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

class ktDrawView::HTMLExportMode : public ktDrawView::FileExportMode {
public:
    explicit HTMLExportMode(ktDrawView* view) : FileExportMode(view, wxString()) {}

protected:
    // The page of the document's page settings as they are when the region is drawn.
    void OnRegion(const wxRect& region) override;
};

}  // namespace qb
