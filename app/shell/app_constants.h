#pragma once

// The fixed texts of the product: its names, file kinds, configuration paths and the
// folders and catalogues it looks for. The translatable ones are marked with wxTRANSLATE
// and passed through the catalogue where they are shown.

#include <wx/intl.h>
#include <wx/string.h>

namespace qb {

inline const wxString kRecentFilesPath = wxS("/MRU");
inline const wxString kResourceFolder = wxS("res");
inline const wxString kResourceArchive = wxS("res.zip");
inline const wxString kLocaleFolder = wxS("locale");
inline const wxString kToolkitCatalog = wxS("wx");
inline const wxString kProgramCatalog = wxS("TK");

inline const char* const kProductName = wxTRANSLATE("Quillaby");
inline const wxString kVendorName = wxS("Brenmoor Software");
inline const wxString kMakerWebHost = wxS("quillaby.example.org");
inline const wxString kMakerWebAddress = wxS("https://quillaby.example.org/");
inline const wxString kSupportAddress = wxS("support@quillaby.example.org");

inline const char* const kDocumentDescription = wxTRANSLATE("Quillaby Files");
inline const wxString kDocumentExtension = wxS("qb");
inline const wxString kDocumentFilter = wxS("*.qb");
inline const wxString kXmlExtension = wxS("xml");
inline const wxString kXmlDocumentFilter = wxS("*.xml;*.qb");
inline const char* const kWorkbookDescription = wxTRANSLATE("Quillaby Workbook Files");
inline const wxString kWorkbookExtension = wxS("qbw");
inline const wxString kWorkbookFilter = wxS("*.qbw");
inline const char* const kWorkbookDialogFilter = wxTRANSLATE("Quillaby Workbook Files (*.qbw)|*.qbw");
inline const wxString kDocumentTypeName = wxS("QB Doc");
inline const wxString kViewTypeName = wxS("QB View");
inline const wxString kLanguageKey = wxS("Locale");

// The frame's configuration keys (at the root path).
inline const wxString kFrameWidthKey = wxS("Frame.Width");
inline const wxString kFrameHeightKey = wxS("Frame.Height");
inline const wxString kFrameFullScreenKey = wxS("Frame.FullScreen");
inline const wxString kFrameAngleModeKey = wxS("Frame.AngleMode");

// The smallest frame that counts as a real size (a minimised frame reports less).
inline constexpr int kMinimumFrameWidth = 400;
inline constexpr int kMinimumFrameHeight = 300;

}  // namespace qb
