#pragma once

// One undoable step of a document: the name the Undo and Redo entries show and a
// snapshot of the whole document as it stood after the step (or before the first
// step). The snapshot is the document's XML text, kept zlib-compressed; the plain
// bytes exist only while a snapshot is written or restored.
//
// A command belongs to the document that made it and restores only into that
// document, never into whichever document happens to be current.

#include <wx/string.h>

#include <cstdint>
#include <vector>

namespace qb {

class ktDoc;

class ktDocXmlCommand {
public:
    ktDocXmlCommand(ktDoc* document, const wxString& name);
    ktDocXmlCommand(const ktDocXmlCommand&) = delete;
    ktDocXmlCommand& operator=(const ktDocXmlCommand&) = delete;

    const wxString& GetName() const { return name_; }
    bool CanUndo() const { return true; }

    // Restores the stored state into the command's document; false when the command
    // holds no snapshot or the snapshot cannot be read back.
    bool Do();
    // Never used: stepping back runs the previous command's Do.
    bool Undo() { return false; }

    // --- Buffers ---------------------------------------------------------------------
    // n = 0 returns the present plain bytes (null when absent); otherwise drops both
    // buffers and makes an n-byte plain buffer.
    unsigned char* AllocatePlain(std::uint32_t n);
    // Compresses the plain bytes (zlib format, default level) and drops them, keeping
    // their count; nothing when already compressed or nothing to compress. A failure
    // keeps the plain bytes.
    void Compress();
    // Expands the compressed bytes into the plain buffer; true when plain bytes exist
    // afterwards.
    bool Decompress();
    // Drops the plain bytes when a compressed form exists (the count is kept: it is the
    // size the compressed form expands to).
    void DropPlain();
    // Takes compressed bytes made elsewhere (zlib format) that expand to plainCount bytes:
    // a saved file's own text, which restores with the file's settings sections passed
    // over (HoldsFileText).
    void AdoptFileText(std::vector<unsigned char> compressed, std::uint32_t plainCount);
    bool HoldsFileText() const { return fileText_; }
    // The plain bytes, decompressed first when needed; null when there are none.
    const unsigned char* GetPlain();
    void Free();

    std::uint32_t GetPlainCount() const { return plainCount_; }
    bool HasPlainBytes() const { return !plain_.empty(); }
    bool HasCompressedBytes() const { return !compressed_.empty(); }
    std::size_t GetCompressedCount() const { return compressed_.size(); }
    // For tests that must see a damaged snapshot refused: overwrites one compressed byte.
    void CorruptCompressedByteForTesting(std::size_t index);

private:
    ktDoc* document_;
    wxString name_;
    std::uint32_t plainCount_ = 0;
    std::vector<unsigned char> plain_;
    std::vector<unsigned char> compressed_;
    bool fileText_ = false;
};

}  // namespace qb
