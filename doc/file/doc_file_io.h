#pragma once

// The document file format behind ktDocIO: whole documents to and from files
// (zlib-compressed, or plain XML for names ending in ".xml") and undo snapshots in
// memory, all as UTF-16LE XML written by the document writer and read by replaying
// the document's own actions.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include <wx/string.h>

#include "doc/file/file_text.h"
#include "doc/file/xml_event_log.h"
#include "doc/file/xml_size_guard.h"
#include "doc/model/doc_io.h"

namespace qb {

class ktVariable;
class ktFunctionVariable;
struct ktExportEntry;
class wxXmlOutputStream;

// Why a file could not be read as a document, from the outside in: the file itself,
// its compression, its XML, and what the XML holds.
enum class ktFileReadFailure {
    kNone,
    kMissing,
    kFolder,
    kUnreadable,
    kEmpty,
    kTooLarge,
    kNotCompressed,
    kDamaged,
    kNotXml,
    kRefused,
    kExternalReference,
    kUnsupportedEncoding,
    kNotDocument,
    kUnreadableContent,
};

class ktDocFileIO : public ktDocIO {
  public:
    // The most inflated text a compressed file may give; beyond it the file is refused
    // rather than filling memory (a small file can inflate to gigabytes).
    static std::size_t MaxInflatedBytes();
    // Tests lower the limit to show the refusal without inflating hundreds of megabytes;
    // 0 restores the reader's own limit.
    static void SetMaxInflatedBytesForTesting(std::size_t limit);

    bool WriteSnapshot(const ktDoc& document, std::vector<unsigned char>& bytes) override;
    bool LoadSnapshot(ktDoc& document, const unsigned char* bytes, std::size_t count) override;
    bool LoadFileSnapshot(ktDoc& document, const unsigned char* bytes, std::size_t count) override;
    bool TakeLoadedState(std::vector<unsigned char>& compressed, std::uint32_t& plainCount) override;
    bool SaveDocument(const ktDoc& document, wxOutputStream& stream, bool compressed) override;
    // The text a file save writes, before it is compressed (UTF-16LE XML). False when
    // something of the document cannot be written.
    static bool WriteFileText(const ktDoc& document, std::vector<unsigned char>& text);
    // Tests see every document a save has written, to check that what the file holds
    // opens and saves again to the same text; an empty function stops it.
    static void SetSaveObserverForTesting(std::function<void(const ktDoc&)> observer);
    bool LoadDocument(ktDoc& document, const wxString& path, bool compressed) override;
    bool WriteClipboardData(const ktDoc& document, std::vector<unsigned char>& bytes) override;
    bool PasteData(ktDoc& document, const unsigned char* bytes, std::size_t count, bool pasteMode) override;
    // Reads and parses the whole text once, so that a damaged file is refused before
    // the document is touched. The angle mode of the file is kept as it is.
    bool PreScanAngleMode(ktDoc& document, const wxString& path, bool compressed,
                          bool& keepExpressions) override;
    // The load report of the last read through this object (file, snapshot or paste):
    // one note per element that was passed over because it built nothing. Opening a
    // file also shows the notes as a warning.
    const std::vector<wxString>& GetLoadNotes() const noexcept { return loadNotes_; }
    std::vector<wxString> GetLoadSummary() const override { return loadSummary_; }

    // The root, the "document" element, the item passes, the variables, (when asked)
    // the settings sections, the header and footer, and (when asked) the state of each
    // view of the document. False when something of the document cannot be written, so
    // that no caller keeps a text that lost it.
    static bool WriteDocument(const ktDoc& document, wxXmlOutputStream& stream, bool selectedOnly,
                              bool settingsSections, bool embedPictureData, bool viewState);
    static void WriteHeaderFooter(const ktDoc& document, wxXmlOutputStream& stream);
    // The variables section (variables_section.cpp). A file or snapshot holds every
    // variable of the document, in name order; a clipboard copy an outer "variables"
    // element around an inner one that holds the variables the selected figures use.
    static void WriteVariablesSection(const ktDoc& document, wxXmlOutputStream& stream);
    static void WriteSelectionVariablesSection(ktDoc& document, wxXmlOutputStream& stream);
    static void WriteSelectionVariables(ktDoc& document, wxXmlOutputStream& stream);
    // "function_variables": the user functions the selected figures apply.
    static void WriteSelectionFunctionVariables(ktDoc& document, wxXmlOutputStream& stream);
    static void WriteAllVariables(const ktDoc& document, wxXmlOutputStream& stream);
    static void WriteVariable(const ktVariable& variable, wxXmlOutputStream& stream);
    // The user functions: one "function_variable" each, in name order.
    static void WriteAllFunctionVariables(const ktDoc& document, wxXmlOutputStream& stream);
    static void WriteFunctionVariable(const ktFunctionVariable& variable, wxXmlOutputStream& stream);
    // One "settings" element per display kind with the program's current per-kind
    // defaults, as the file was saved with them.
    static void WriteSettings(wxXmlOutputStream& stream);
    // The document's page setup and export settings ("page_settings", "applet_settings",
    // "html_settings"; doc_xml_settings_writer.cpp), written only into saved files: undo
    // and paste leave these settings as they are.
    static void WritePageSettings(const ktDoc& document, wxXmlOutputStream& stream);
    static void WriteAppletSettings(const ktDoc& document, wxXmlOutputStream& stream);
    static void WriteHtmlSettings(const ktDoc& document, wxXmlOutputStream& stream);
    static void WriteExportEntry(const wxString& element, const ktExportEntry& entry, wxXmlOutputStream& stream);

    // Plain-XML saves are a switch of the program (off unless it was started with it).
    static void SetPlainSaveAllowed(bool allowed);
    static bool IsPlainSaveAllowed();
    // The program's convert switch: a compressed file that is loaded also leaves its
    // inflated text beside it, under its name with ".xml" appended.
    static void SetConvertOnLoad(bool convert);
    static bool IsConvertOnLoad();

    // The text of a file as the reader takes it: inflated when compressed. False, with
    // the reason the user reads (DescribeReadFailure), when the file is missing, a folder,
    // unreadable or empty, is not a zlib or gzip stream, is damaged or cut short, or
    // inflates beyond the limit.
    static bool ReadFileText(const wxString& path, bool compressed, std::vector<unsigned char>& text,
                             wxString& error);
    static ktFileReadFailure ReadFileText(const wxString& path, bool compressed, std::vector<unsigned char>& text);
    // The same, keeping a compressed file's own bytes in raw (empty for a plain file).
    // A text that passes one of the size limits (ktXmlLimits) is refused as kTooLarge as
    // soon as the limit is passed, which limit in *limit.
    // What the check met of the text's markup goes to *counts.
    static ktFileReadFailure ReadFileBytes(const wxString& path, bool compressed, std::vector<unsigned char>& raw,
                                           ktFileText& text, ktXmlLimit* limit = nullptr,
                                           ktXmlMarkupCounts* counts = nullptr);
    // The sentence that tells the user why the file did not open; it names the file,
    // and for kTooLarge the limit, for kUnsupportedEncoding the encoding (detail).
    static wxString DescribeReadFailure(ktFileReadFailure failure, const wxString& path,
                                        ktXmlLimit limit = ktXmlLimit::kDocumentSize,
                                        const wxString& detail = wxString());
    // The reason the last pre-scan or load failed (DescribeReadFailure); empty after one
    // that succeeded.
    wxString GetOpenFailure() const override { return openFailure_; }

  private:
    // The text the pre-scan read, handed to the load that follows it so that a file is
    // read and inflated once per opening. It is used only for the same file, unchanged
    // since (size and modification time), and only once.
    struct ScannedText {
        wxString path;
        bool compressed = false;
        long long fileSize = -1;
        long long modified = 0;
        std::vector<unsigned char> raw;
        ktFileText text;
        // What the check's parse met, for the load to take again.
        ktXmlEventLog events;
    };
    // What the last load read, for TakeLoadedState.
    struct LoadedState {
        std::vector<unsigned char> compressed;
        std::uint32_t plainCount = 0;
    };
    static ktFileReadFailure ReadFileBytesChecked(const wxString& path, bool compressed,
                                                  std::vector<unsigned char>& raw, ktFileText& text,
                                                  ktXmlLimit& breach, ktXmlSizeGuard& guard);
    static bool StampFile(const wxString& path, long long& size, long long& modified);
    static bool SaveDocumentText(const ktDoc& document, wxOutputStream& stream, bool compressed);
    bool TakeScannedText(const wxString& path, bool compressed, std::vector<unsigned char>& raw, ktFileText& text,
                         ktXmlEventLog& events);
    // Records why the open failed; false, for the caller to return.
    bool FailOpen(ktFileReadFailure failure, const wxString& path, ktXmlLimit limit = ktXmlLimit::kDocumentSize,
                  const wxString& detail = wxString());

    ScannedText scanned_;
    LoadedState loadedState_;
    wxString openFailure_;
    std::vector<wxString> loadNotes_;
    std::vector<wxString> loadSummary_;
};

// Makes the file format the one every new document uses; the program calls it at
// start-up.
void InstallDocumentFileFormat();

// The program's version as its documents carry it: the three numbers joined by ".".
wxString ProgramVersionText();

}  // namespace qb
