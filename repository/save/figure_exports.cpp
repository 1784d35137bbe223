/*
 * Turns the document of a draw view into the picture and byte arrays that the galleries keep. The
 * picture, the metafile and the EPS pass through files in a private folder, since the view writes
 * them to paths, and are read back before the folder goes. The document file and the clipboard
 * form are built in memory instead, so they are made even when there is no folder.
 */
#include "repository/save/figure_exports.h"

#include <fstream>
#include <iterator>

#include <wx/mstream.h>

#include "doc/file/private_folder.h"
#include "doc/model/doc.h"
#include "doc/model/doc_io.h"
#include "repository/model/repository_objects.h"
#include "ui/dialogs/export_rules.h"
#include "ui/drawview/draw_view.h"

namespace qb {

namespace {

// A file that can't be opened gives an empty vector: the first iterator of a failed stream already
// equals the end iterator.
std::vector<unsigned char> ReadBytes(const wxString& path) {
    std::ifstream file(path.ToStdString(wxConvFile), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<unsigned char> DocumentBytes(const ktDoc& document) {
    ktDocIO* io = document.GetDocIO();
    wxMemoryOutputStream memory;
    if (io == nullptr || !io->SaveDocument(document, memory, true) || !memory.IsOk()) return {};
    std::vector<unsigned char> bytes(static_cast<std::size_t>(memory.GetLength()));
    // The stream keeps its data in blocks of its own, so the bytes are copied out in one go; an
    // empty result has no buffer to copy into.
    if (!bytes.empty()) memory.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// The whole figure as Copy offers it with everything selected; the figure ends with
// nothing selected, its modified flag as it was.
std::vector<unsigned char> ClipboardBytes(ktDoc& document) {
    ktDocIO* io = document.GetDocIO();
    std::vector<unsigned char> bytes;
    // Taken before the selection is touched and put back at the end, so the export itself neither
    // marks a saved figure as changed nor hides unsaved work.
    const bool modified = document.IsModified();
    document.SelectAll();
    if (io == nullptr || !io->WriteClipboardData(document, bytes)) bytes.clear();
    document.DeselectAll();
    document.Modify(modified);
    return bytes;
}

void ExportPictures(ktDrawView& view, const ktPrivateFolder& folder, ktFigureExports& exports) {
    const wxString file = folder.File("picture.png");
    wxImage drawn;
    // The written file is loaded back, so the size tested by FitPicture is that of the pixels
    // really drawn, which may differ from the size asked for.
    if (!view.WriteImageOfSize(file, ktFigureExports::kPictureWidth, ktFigureExports::kPictureHeight,
                               export_rules::kPng) ||
        !drawn.LoadFile(file, wxBITMAP_TYPE_PNG))
        return;
    exports.picture = FitPicture(drawn, ktFigureExports::kPictureWidth, ktFigureExports::kPictureHeight);
    const int width = exports.picture.GetWidth();
    const int height = exports.picture.GetHeight();
    exports.pictureData = EncodePng(exports.picture);
    // Whole-number division drops the remainder: 688 by 585 gives 344 by 292 here and 172 by 146
    // for the quarter. Both copies are scaled from the full picture, so the quarter doesn't
    // inherit the loss of the half.
    exports.halfPictureData = EncodePng(exports.picture.Scale(width / 2, height / 2, wxIMAGE_QUALITY_HIGH));
    exports.quarterPictureData = EncodePng(exports.picture.Scale(width / 4, height / 4, wxIMAGE_QUALITY_HIGH));
}

}  // namespace

wxImage FitPicture(const wxImage& drawn, int width, int height) {
    if (drawn.GetWidth() == width && drawn.GetHeight() == height) return drawn;
    wxImage picture(width, height);
    picture.SetRGB(wxRect(0, 0, width, height), 255, 255, 255);
    wxImage part = drawn;
    // Without its alpha channel the drawing is pasted as plain opaque colours. The copy stops
    // sharing pixels with the caller's image at this change, so that one keeps its alpha.
    if (part.HasAlpha()) part.ClearAlpha();
    // A drawing of 600 by 585 in 688 by 585 lands at x = 44, y = 0, with white on both sides. One
    // that is too large gets a negative offset and is cropped about equally at both edges.
    picture.Paste(part, (width - part.GetWidth()) / 2, (height - part.GetHeight()) / 2);
    return picture;
}

ktFigureExports ExportFigure(ktDrawView& view) {
    ktFigureExports exports;
    ktDoc* document = view.GetDoc();
    if (document == nullptr) return exports;
    const ktPrivateFolder folder("quillaby-gallery");
    if (folder.IsOk()) {
        ExportPictures(view, folder, exports);
        const wxString emf = folder.File("figure.emf");
        if (view.ExportEmfToFile(emf)) exports.emfData = ReadBytes(emf);
        const wxString eps = folder.File("figure.eps");
        if (view.ExportEpsToFile(eps)) exports.epsData = ReadBytes(eps);
    }
    exports.documentData = DocumentBytes(*document);
    exports.clipboardData = ClipboardBytes(*document);
    return exports;
}

}  // namespace qb
