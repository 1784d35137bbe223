#pragma once

// How a document reaches its file format: writing and reading whole documents and
// undo snapshots. The document model sits below the file format (whose readers
// replay the document's own editing actions), so the format installs itself here
// when the program starts; tests install their own.

#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <vector>

class wxOutputStream;

namespace qb {

class ktDoc;

class ktDocIO {
public:
    virtual ~ktDocIO() = default;

    // Marks the equation measures that follow their kind's line-equation style for a new
    // evaluation (a file saved under another style holds their equations in that style).
    class MarkLineDirtyVisitor;

    // The whole document as an undo snapshot: UTF-16 little-endian XML of the items,
    // variables, functions, header and footer and view state, without the settings
    // sections and embedded picture data. False when the writer fails.
    virtual bool WriteSnapshot(const ktDoc& document, std::vector<unsigned char>& bytes) = 0;
    // Rebuilds the (cleared) document from snapshot bytes under a load lock.
    virtual bool LoadSnapshot(ktDoc& document, const unsigned char* bytes, std::size_t count) = 0;
    // Writes the document as a saved file, zlib-compressed when asked to.
    virtual bool SaveDocument(const ktDoc& document, wxOutputStream& stream, bool compressed) = 0;
    // Reads a saved file into the document.
    virtual bool LoadDocument(ktDoc& document, const wxString& path, bool compressed) = 0;
    // The selected items (with what they need), the variables they use, and the header
    // and footer, as the clipboard carries them: UTF-16LE XML without byte-order mark,
    // settings sections, picture data or view state.
    virtual bool WriteClipboardData(const ktDoc& document, std::vector<unsigned char>& bytes) = 0;
    // Reads clipboard text into the document under a load lock. With pasteMode, and
    // when the document has objects already, the pasted items are drawn above them.
    virtual bool PasteData(ktDoc& document, const unsigned char* bytes, std::size_t count, bool pasteMode) = 0;
    // Reads the file's angle mode ahead of loading; may ask the user, and clears
    // keepExpressions when the expressions must be evaluated again after the load.
    // False when the file cannot be read or parsed.
    virtual bool PreScanAngleMode(ktDoc& document, const wxString& path, bool compressed,
                                  bool& keepExpressions) = 0;
    // The state the last successful LoadDocument read, as an undo snapshot ready to store:
    // the file's own compressed bytes (zlib format) and the size they inflate to. An
    // open stores the loaded state as its step's snapshot, and the file holds exactly
    // that state already: compressing a newly written text of it would only make the
    // open slower. False (and nothing taken) when the format kept no such state (a plain
    // or gzip file); each state is taken once.
    virtual bool TakeLoadedState(std::vector<unsigned char>& compressed, std::uint32_t& plainCount) {
        (void)compressed;
        (void)plainCount;
        return false;
    }
    // Rebuilds the (cleared) document from a state TakeLoadedState gave: as LoadSnapshot,
    // except that the file's settings sections are passed over, since stepping through
    // the history leaves the document's settings as they are.
    virtual bool LoadFileSnapshot(ktDoc& document, const unsigned char* bytes, std::size_t count) {
        return LoadSnapshot(document, bytes, count);
    }
    // Why the last PreScanAngleMode or LoadDocument failed, as a sentence for the user
    // that names the file; empty when the format cannot tell.
    virtual wxString GetOpenFailure() const { return wxString(); }
    // What the last successful LoadDocument changed or left out of the file, one
    // sentence per kind of change for the user; empty when it read the file as written.
    virtual std::vector<wxString> GetLoadSummary() const { return {}; }

    // The format every new document uses (installed at start-up); may be null, and a
    // document without a format stores empty snapshots and cannot be saved or opened.
    static void SetDefault(std::shared_ptr<ktDocIO> io);
    static std::shared_ptr<ktDocIO> GetDefault();
};

}  // namespace qb
