#pragma once

// What the item views need from the layers above them: the draw view's transform and axis
// ticks, the edit dialogs of boxes, texts and curves, message boxes, and the location of
// the program's resources. The views sit below the draw view, the dialogs and the
// application, so they reach those through this one interface, which the application
// installs at start-up (and tests replace with their own answers).
//
// Until something is installed, the standard services answer: resources come from the
// archive "res.zip" beside the program, message boxes are real modal boxes, and the
// draw-view operations (scale factor, axis ticks, dialogs) throw, since only the draw view
// can answer them.

#include <memory>

#include <wx/string.h>

#include "doc/items/item_reference.h"
#include "engine/numeric/hbreal.h"

namespace qb {

class ViewTransform;
class dvDC;
class ktDisplayProperties;
class ktDoc;

// The dialogs that hit targets open instead of an in-place editor.
enum class ktEditDialogKind : int {
    kPicture,   // "Edit Picture"
    kPlot,      // "Edit Plot"
    kTable,     // "Edit Table"
    kText,      // "Edit Text"
    kFunction,  // the function's domain dialog
    kLocus,     // the locus's domain dialog
    kEnvelope,  // the envelope's dialog
};

// The answers of an OK/Cancel message box.
inline constexpr int kMessageAnswerOk = 1;
inline constexpr int kMessageAnswerCancel = 2;

class ktViewServices {
public:
    virtual ~ktViewServices() = default;

    // --- Resources ---------------------------------------------------------------------
    // The location of the named resource for the toolkit's file system, e.g.
    // ".../res.zip#zip:art_annotation.png".
    virtual wxString GetResourcePath(const wxString& name) const = 0;
    // The folder of the program's data (the resource archive, the shipped figure gallery)
    // with a trailing separator: the running program's folder unless answered otherwise.
    virtual wxString GetDataFolder() const;

    // --- Messages ----------------------------------------------------------------------
    // A modal box with the message, the caption, OK and Cancel buttons and the error
    // icon: kMessageAnswerOk when OK was pressed, kMessageAnswerCancel otherwise.
    virtual int AskOkCancel(const wxString& message, const wxString& caption) = 0;

    // --- The draw view -----------------------------------------------------------------
    // The view's scale factor: the zoom relative to the view's zoom setting (fonts, pens
    // and point radii are multiplied by it).
    virtual HBReal GetViewScale(const ViewTransform& view) const = 0;
    // Tick marks and numbers along an axis (orientation 1 horizontal, 2 vertical) with the
    // Axes display kind of the axis item's properties.
    virtual void DrawAxisTicks(dvDC& dc, const ViewTransform& view,
                               const ktDisplayProperties& axis, int orientation) = 0;
    // Opens the dialog of that kind for the item, modally, and applies what it returns;
    // true when the item changed.
    virtual bool OpenEditDialog(ktEditDialogKind kind, ktDoc* document,
                                const ktItemWeakRef& item) = 0;
    // Whether the program has the dialog of that kind: an item whose dialog it lacks is
    // not edited, and a double click on it counts as a click.
    virtual bool HasEditDialog(ktEditDialogKind /*kind*/) const { return true; }
};

// Standard answers for a program without a draw view: see the top of this file.
class ktStandardViewServices : public ktViewServices {
public:
    wxString GetResourcePath(const wxString& name) const override;
    // The archive's folder.
    wxString GetDataFolder() const override;
    int AskOkCancel(const wxString& message, const wxString& caption) override;
    HBReal GetViewScale(const ViewTransform& view) const override;
    void DrawAxisTicks(dvDC& dc, const ViewTransform& view, const ktDisplayProperties& axis,
                       int orientation) override;
    bool OpenEditDialog(ktEditDialogKind kind, ktDoc* document,
                        const ktItemWeakRef& item) override;

    // The archive the resources come from: "res.zip" in the program's folder unless set.
    void SetArchivePath(const wxString& path) { archivePath_ = path; }
    wxString GetArchivePath() const;

private:
    wxString archivePath_;
};

// Installs the services every view operation uses from now on; null puts the standard
// services back. Returns the services that were installed before (null for the standard).
std::shared_ptr<ktViewServices> InstallViewServices(std::shared_ptr<ktViewServices> services);
// The installed services, or the standard ones.
ktViewServices& GetViewServices();

// Installs services for the life of the scope and puts the previous ones back after it.
class ktScopedViewServices {
public:
    explicit ktScopedViewServices(std::shared_ptr<ktViewServices> services)
        : previous_(InstallViewServices(std::move(services))) {}
    ~ktScopedViewServices() { InstallViewServices(previous_); }
    ktScopedViewServices(const ktScopedViewServices&) = delete;
    ktScopedViewServices& operator=(const ktScopedViewServices&) = delete;

private:
    std::shared_ptr<ktViewServices> previous_;
};

}  // namespace qb
