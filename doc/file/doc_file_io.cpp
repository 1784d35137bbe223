#include "doc/file/doc_file_io.h"

#include "doc/file/angle_mode_prescan.h"
#include "doc/items/angle_mode.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include <libdeflate.h>
#include <zlib.h>

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/stream.h>
#include <wx/wfstream.h>

#include "doc/file/doc_xml_output_visitor.h"
#include "doc/file/doc_xml_parser.h"
#include "doc/file/item_element_handlers.h"
#include "doc/file/xml_output_stream.h"
#include "doc/file/xml_parser.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/display/display_property_keys.h"
#include "doc/items/values/equation.h"
#include "doc/items/item_visitor.h"
#include "doc/model/doc.h"
#include "doc/model/doc_view_state.h"
#include "engine/constraint/constraint_engine.h"

namespace qb {

namespace {
constexpr int kVersionMajor = 2;
constexpr int kVersionMinor = 0;
constexpr int kVersionBuild = 8;
// The compression level of a saved file: the default level of zlib, which libdeflate's
// levels follow. The file format fixes it: the fastest level saves a figure with stored
// measures in about a third less time, but its files are about half as large again.
constexpr int kSaveCompressionLevel = 6;

std::atomic<bool>& PlainSaveSwitch() {
    static std::atomic<bool> allowed{false};
    return allowed;
}

std::atomic<bool>& ConvertSwitch() {
    static std::atomic<bool> convert{false};
    return convert;
}

// The busy cursor for the duration of a save or load.
class DocFileBusyCursor {
  public:
    explicit DocFileBusyCursor(const ktDoc& document) : frame_(document.GetFrameServices()) {
        frame_.BeginBusyCursor();
    }
    ~DocFileBusyCursor() { frame_.EndBusyCursor(); }
    DocFileBusyCursor(const DocFileBusyCursor&) = delete;
    DocFileBusyCursor& operator=(const DocFileBusyCursor&) = delete;

  private:
    ktDocFrameServices& frame_;
};

// A byte stream that appends to a vector: a save's text is gathered whole before it is
// deflated in one call.
class ByteVectorOutputStream : public wxOutputStream {
  public:
    explicit ByteVectorOutputStream(std::vector<unsigned char>& bytes) : bytes_(bytes) {}

  protected:
    std::size_t OnSysWrite(const void* buffer, std::size_t size) override {
        const auto* first = static_cast<const unsigned char*>(buffer);
        bytes_.insert(bytes_.end(), first, first + size);
        return size;
    }
    wxFileOffset OnSysTell() const override { return static_cast<wxFileOffset>(bytes_.size()); }

  private:
    std::vector<unsigned char>& bytes_;
};

// Frees a libdeflate compressor when the save is done with it.
struct CompressorDeleter {
    void operator()(libdeflate_compressor* compressor) const {
        libdeflate_free_compressor(compressor);
    }
};

// The memory a compressed save works in: the whole text, the compressor and the
// compressed bytes. A save writes every byte of it, and memory fresh from the system
// costs a page fault on the first touch of each page, which takes longer than writing
// the page: the last save's workspace is kept for the next save on the same thread,
// unless it is larger than kKeptSaveBytes.
struct SaveWorkspace {
    std::vector<unsigned char> text;
    std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor;
    // Left uninitialised: the compressor writes every byte that is kept.
    std::unique_ptr<unsigned char[]> deflated;
    std::size_t deflatedCapacity = 0;
};

constexpr std::size_t kKeptSaveBytes = std::size_t{32} << 20;

SaveWorkspace& KeptSaveWorkspace() {
    thread_local SaveWorkspace kept;
    return kept;
}

// The kept workspace, or an empty one when none is kept (or a save is already using it).
SaveWorkspace TakeSaveWorkspace() { return std::exchange(KeptSaveWorkspace(), SaveWorkspace{}); }

void KeepSaveWorkspace(SaveWorkspace&& used) {
    if (used.text.capacity() + used.deflatedCapacity > kKeptSaveBytes) return;
    used.text.clear();
    KeptSaveWorkspace() = std::move(used);
}

// The text as one zlib stream (header, deflate data, Adler-32 trailer) at the save's
// level, written to the stream; false when the compressor cannot be made or the stream
// takes less than all of it.
bool WriteDeflated(SaveWorkspace& workspace, wxOutputStream& stream) {
    if (!workspace.compressor) workspace.compressor.reset(libdeflate_alloc_compressor(kSaveCompressionLevel));
    if (!workspace.compressor) return false;
    const std::vector<unsigned char>& text = workspace.text;
    const std::size_t bound = libdeflate_zlib_compress_bound(workspace.compressor.get(), text.size());
    if (workspace.deflatedCapacity < bound) {
        workspace.deflated.reset();
        workspace.deflated.reset(new unsigned char[bound]);
        workspace.deflatedCapacity = bound;
    }
    const std::size_t size = libdeflate_zlib_compress(workspace.compressor.get(), text.data(), text.size(),
                                                      workspace.deflated.get(), bound);
    // The bound always suffices; nothing written is a failure all the same.
    if (size == 0) return false;
    stream.Write(workspace.deflated.get(), size);
    return stream.LastWrite() == size && stream.IsOk();
}

// The size of the last save's text: the next one, usually of a similar document, is
// gathered into that much room at once instead of growing by copies.
std::atomic<std::size_t>& LastSaveTextBytes() {
    static std::atomic<std::size_t> bytes{0};
    return bytes;
}

// The document's own text without byte-order mark, as undo and the clipboard keep it:
// a snapshot is the whole document with its view state, a clipboard copy the selection
// without it.
bool WriteToMemory(const ktDoc& document, bool selectedOnly, bool viewState, std::vector<unsigned char>& bytes) {
    wxMemoryOutputStream memory;
    wxUnicodeOutputStream text(memory, wxMBConvUTF16LE(), false);
    wxXmlOutputStream xml(text, L"1.0", L"UTF-16");
    if (!ktDocFileIO::WriteDocument(document, xml, selectedOnly, false, false, viewState) || !memory.IsOk())
        return false;
    const std::size_t size = static_cast<std::size_t>(memory.GetLength());
    bytes.resize(size);
    if (size != 0) memory.CopyTo(bytes.data(), size);
    return true;
}

}  // namespace

// The measure's own display properties set no line-equation style: it shows its equation
// in its kind's style, which is the program's, not the one the file was saved under.
class ktDocIO::MarkLineDirtyVisitor final : public ktItemVisitor {
  public:
    void VisitEquationMeasure(ktEquationMeasure& item, const ktItemWeakRef& /*self*/) override {
        if (item.GetDisplayProperties().GetPropertyMask().Test(kLineEquationStyleFlag)) return;
        item.SetPending();
        item.SetStale();
    }
};

namespace {

// A file records the per-kind defaults it was saved under; when its measures' kind shows
// line equations in another style than the program does, the measures that follow their
// kind's style are evaluated again in the program's.
void MarkEquationsOfOtherLineStyle(ktDoc& document, const ktDocXmlParser& parser) {
    const ktDisplayProperties program;
    if (!program.LineEquationStyleDiffers(parser.GetKindDefaults(kCalculationDisplayKind))) return;
    ktDocIO::MarkLineDirtyVisitor visitor;
    document.VisitItems(visitor);
}

// Parses the text with the document's element handlers under a load lock; once it is
// in, every view of the document restores its state from the same text, and the first
// that cannot fails the read.
// The elements passed over on the way go to the load report.
// A saved file's text kept as an undo state reads without its settings sections
// (settingsSections false): stepping through the history keeps the present settings.
// A text that a parse checked already is read from that parse's events.
// A pasted text carries no view state of this document (readViewStates false): its
// "document" element names the copied document, which must not rename the pasting one,
// and nothing from another program may move or rescale the views.
bool ParseDocumentText(ktDoc& document, const unsigned char* bytes, std::size_t count, std::vector<wxString>& notes,
                       int pasteMode = 0, bool fromLocalFile = false, bool settingsSections = true,
                       const ktXmlEventLog* events = nullptr, std::vector<wxString>* summary = nullptr,
                       bool readViewStates = true, const wxString& pictureFolder = wxString()) {
    ktDoc::LoadLock lock(&document);
    ktDocXmlParser parser(&document, pasteMode);
    parser.SetFromLocalFile(fromLocalFile);
    parser.ConfinePictureFilesTo(pictureFolder);
    RegisterItemElementHandlers(parser);
    if (!settingsSections) {
        for (const char* element : {"page_settings", "applet_settings", "applet_input", "applet_output",
                                    "html_settings", "html_outputs"})
            parser.RegisterHandler(element, nullptr);
    }
    const bool parsed =
        events != nullptr && !events->IsEmpty() ? parser.ParseRecorded(*events) : parser.ParseMemory(bytes, count);
    notes = parser.GetLoadNotes();
    if (summary != nullptr) *summary = parser.GetLoadSummary();
    if (!parsed) {
        wxLogDebug("Document text not read: %s", parser.ErrorText());
        return false;
    }
    if (readViewStates) {
        for (ktDocViewState* view : document.GetViewStates())
            if (!view->ReadViewState(bytes, count)) return false;
        // A file is read before its document has a view: the view to come reads the text.
        if (fromLocalFile && document.GetViewStates().empty()) document.KeepTextForViewState(bytes, count);
    }
    // Only a file opened from disk carries the settings it was saved under.
    if (fromLocalFile) MarkEquationsOfOtherLineStyle(document, parser);
    return true;
}
}  // namespace

namespace {
std::atomic<std::size_t>& InflateLimitOverride() {
    static std::atomic<std::size_t> limit{0};
    return limit;
}
}  // namespace

std::size_t ktDocFileIO::MaxInflatedBytes() {
    const std::size_t limit = InflateLimitOverride();
    return limit != 0 ? limit : kMaxDocumentBytes;
}

void ktDocFileIO::SetMaxInflatedBytesForTesting(std::size_t limit) { InflateLimitOverride() = limit; }

void ktDocFileIO::SetPlainSaveAllowed(bool allowed) { PlainSaveSwitch() = allowed; }
bool ktDocFileIO::IsPlainSaveAllowed() { return PlainSaveSwitch(); }
void ktDocFileIO::SetConvertOnLoad(bool convert) { ConvertSwitch() = convert; }
bool ktDocFileIO::IsConvertOnLoad() { return ConvertSwitch(); }

bool ktDocFileIO::WriteDocument(const ktDoc& document, wxXmlOutputStream& stream, bool selectedOnly,
                                bool settingsSections, bool embedPictureData, bool viewState) {
    // Writing reads the document only; the visits are the document's non-const service.
    ktDoc& visited = const_cast<ktDoc&>(document);

    stream.StartElement(wxS("kt"));
    stream.WriteAttribute(wxS("app"), wxGetTranslation(wxS("Quillaby")));
    stream.WriteAttribute(wxS("version"), ProgramVersionText());
    stream.StartElement(wxS("document"));
    const wxString fileName = wxFileName(document.GetFilename()).GetFullName();
    stream.WriteAttribute(wxS("name"), fileName);
    stream.WriteAttribute(wxS("id"), static_cast<std::int32_t>(document.GetDocumentId()));
    stream.WriteAttribute(wxS("title"), fileName);

    ktDocXmlOutputVisitor writer(&visited, stream, embedPictureData, selectedOnly);
    writer.WriteItems(visited);
    // A text without some of the document's items would lose them on the next open or
    // undo step: refuse it instead.
    if (!writer.GetUnwrittenKinds().empty()) {
        wxLogDebug("The document holds items that cannot be written yet (%s).", writer.GetUnwrittenKinds().front());
        return false;
    }

    if (selectedOnly)
        WriteSelectionVariablesSection(visited, stream);
    else
        WriteVariablesSection(document, stream);

    if (settingsSections) {
        WriteSettings(stream);
        WritePageSettings(document, stream);
        WriteAppletSettings(document, stream);
        WriteHtmlSettings(document, stream);
    }
    WriteHeaderFooter(document, stream);
    if (viewState) {
        for (ktDocViewState* view : document.GetViewStates())
            if (!view->WriteViewState(stream, embedPictureData)) return false;
    }

    stream.EndElement();  // document
    stream.EndElement();  // kt
    return true;
}

void ktDocFileIO::WriteSettings(wxXmlOutputStream& stream) {
    stream.WriteBanner(wxS("settings"), wxS("*"), 3);
    for (int kind = 0; kind < kDisplayKindCount; ++kind) {
        ktDisplayProperties defaults;
        defaults.Resolve(kind);
        stream.StartElement(wxS("settings"));
        stream.WriteAttribute(wxS("index"), static_cast<std::uint32_t>(kind));
        SaveSettingsVisitor writer(stream);
        writer.WriteDisplayProperties(defaults, kind);
        if (kind == kAxesDisplayKind) writer.WriteAxisProperties(defaults, kind);
        stream.EndElement();
    }
}

void ktDocFileIO::WriteHeaderFooter(const ktDoc& document, wxXmlOutputStream& stream) {
    const auto writeText = [&stream](const wxString& element, const wxString& text) {
        if (text.empty()) return;
        stream.StartElement(element);
        stream.WriteText(text);
        stream.EndElement();
    };
    writeText(wxS("document_header"), document.GetHeaderText());
    writeText(wxS("document_footer"), document.GetFooterText());
}

bool ktDocFileIO::WriteSnapshot(const ktDoc& document, std::vector<unsigned char>& bytes) {
    return WriteToMemory(document, false, true, bytes);
}

bool ktDocFileIO::WriteClipboardData(const ktDoc& document, std::vector<unsigned char>& bytes) {
    return WriteToMemory(document, true, false, bytes);
}

bool ktDocFileIO::PasteData(ktDoc& document, const unsigned char* bytes, std::size_t count, bool pasteMode) {
    if (bytes == nullptr || count == 0) return false;
    // Any program can offer text for pasting: it meets the limits of a file.
    if (ktXmlSizeGuard::Check(bytes, count) != ktXmlLimit::kNone) return false;
    // Pasted items go above the document's own only when it has some; a document that
    // holds only variables is no empty one either: the paste must keep them.
    const bool intoContent = pasteMode && (!document.GetEngine()->HasNoObjects() ||
                                           !document.GetVariables().GetVariables().empty());
    return ParseDocumentText(document, bytes, count, loadNotes_, intoContent ? 1 : 0, false, true, nullptr, nullptr,
                             false);
}

bool ktDocFileIO::LoadSnapshot(ktDoc& document, const unsigned char* bytes, std::size_t count) {
    if (bytes == nullptr || count == 0) return false;
    return ParseDocumentText(document, bytes, count, loadNotes_);
}

bool ktDocFileIO::LoadFileSnapshot(ktDoc& document, const unsigned char* bytes, std::size_t count) {
    if (bytes == nullptr || count == 0) return false;
    return ParseDocumentText(document, bytes, count, loadNotes_, 0, false, false);
}

bool ktDocFileIO::TakeLoadedState(std::vector<unsigned char>& compressed, std::uint32_t& plainCount) {
    if (loadedState_.compressed.empty()) return false;
    compressed = std::move(loadedState_.compressed);
    plainCount = loadedState_.plainCount;
    loadedState_ = LoadedState();
    return true;
}

namespace {
std::function<void(const ktDoc&)>& SaveObserver() {
    static std::function<void(const ktDoc&)> observer;
    return observer;
}
}  // namespace

void ktDocFileIO::SetSaveObserverForTesting(std::function<void(const ktDoc&)> observer) {
    SaveObserver() = std::move(observer);
}

bool ktDocFileIO::WriteFileText(const ktDoc& document, std::vector<unsigned char>& text) {
    text.clear();
    ByteVectorOutputStream memory(text);
    bool written = false;
    {
        wxUnicodeOutputStream unicode(memory, wxMBConvUTF16LE(), true);
        wxXmlOutputStream xml(unicode, L"1.0", L"UTF-16");
        written = WriteDocument(document, xml, false, true, true, true);
    }
    return written && memory.IsOk();
}

bool ktDocFileIO::SaveDocument(const ktDoc& document, wxOutputStream& stream, bool compressed) {
    const bool saved = SaveDocumentText(document, stream, compressed);
    if (saved && SaveObserver()) SaveObserver()(document);
    return saved;
}

bool ktDocFileIO::SaveDocumentText(const ktDoc& document, wxOutputStream& stream, bool compressed) {
    // Refused before a byte is written: the caller then leaves the target as it was.
    if (!compressed && !IsPlainSaveAllowed()) return false;
    DocFileBusyCursor busy(document);
    if (!compressed) {
        wxUnicodeOutputStream text(stream, wxMBConvUTF16LE(), true);
        wxXmlOutputStream xml(text, L"1.0", L"UTF-16");
        return WriteDocument(document, xml, false, true, true, true) && stream.IsOk();
    }
    // The whole text first, then one deflate of it: compressing a whole text is several
    // times faster than feeding a streaming compressor piece by piece, and the file
    // gets the same zlib stream format either way.
    SaveWorkspace workspace = TakeSaveWorkspace();
    std::vector<unsigned char>& text = workspace.text;
    text.reserve(LastSaveTextBytes().load() + LastSaveTextBytes().load() / 8);
    {
        ByteVectorOutputStream memory(text);
        wxUnicodeOutputStream unicode(memory, wxMBConvUTF16LE(), true);
        wxXmlOutputStream xml(unicode, L"1.0", L"UTF-16");
        if (!WriteDocument(document, xml, false, true, true, true) || !memory.IsOk()) return false;
    }
    LastSaveTextBytes().store(text.size());
    const bool written = WriteDeflated(workspace, stream);
    KeepSaveWorkspace(std::move(workspace));
    return written;
}

namespace {
// The first two bytes of a zlib stream (deflate, a window of at most 32 KiB, a header
// checksum) or of a gzip member: what a document written by the program starts with.
bool StartsLikeCompressedStream(const unsigned char (&header)[2]) {
    if (header[0] == 0x1F && header[1] == 0x8B) return true;
    return (header[0] & 0x0F) == 8 && (header[0] >> 4) <= 7 && ((header[0] << 8) | header[1]) % 31 == 0;
}

// Inflates a whole zlib stream or gzip member into text; kDamaged when the data is not
// valid or ends before the stream's checksum, kTooLarge beyond the reader's limit. A
// document inflates to many times its size, by a factor nothing tells in advance: the
// pieces are kept in blocks and joined once at the end, so that no byte of a large
// text is copied again and again while a buffer grows.
ktFileReadFailure InflateInPieces(const std::vector<unsigned char>& raw, ktFileText& text,
                               ktXmlLimit& breach, ktXmlSizeGuard& guard) {
    constexpr std::size_t kBlockBytes = std::size_t{1} << 20;
    const std::size_t limit = ktDocFileIO::MaxInflatedBytes();
    z_stream stream{};
    // 15 + 32: the largest window, and the zlib or gzip header told apart by itself.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return ktFileReadFailure::kDamaged;
    stream.next_in = const_cast<Bytef*>(raw.data());
    stream.avail_in = static_cast<uInt>(raw.size());
    std::vector<std::unique_ptr<unsigned char[]>> blocks;
    std::size_t total = 0;
    std::size_t lastBlockBytes = kBlockBytes;
    ktFileReadFailure failure = ktFileReadFailure::kNone;
    // Each piece is checked as it comes out: a text that passes a limit is refused after
    // the piece that passed it, not after inflating the whole.
    for (;;) {
        if (lastBlockBytes == kBlockBytes) {
            blocks.push_back(std::make_unique_for_overwrite<unsigned char[]>(kBlockBytes));
            lastBlockBytes = 0;
        }
        stream.next_out = blocks.back().get() + lastBlockBytes;
        stream.avail_out = static_cast<uInt>(kBlockBytes - lastBlockBytes);
        const int status = inflate(&stream, Z_NO_FLUSH);
        const std::size_t got = kBlockBytes - lastBlockBytes - stream.avail_out;
        breach = guard.Feed(blocks.back().get() + lastBlockBytes, got);
        lastBlockBytes += got;
        total += got;
        if (total > limit && breach == ktXmlLimit::kNone) breach = ktXmlLimit::kDocumentSize;
        if (breach != ktXmlLimit::kNone) {
            failure = ktFileReadFailure::kTooLarge;
            break;
        }
        if (status == Z_STREAM_END) break;
        // No progress: the input ended before the stream did.
        if (status != Z_OK) {
            failure = ktFileReadFailure::kDamaged;
            break;
        }
    }
    inflateEnd(&stream);
    if (failure != ktFileReadFailure::kNone) return failure;
    text.clear();
    text.reserve(total);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const std::size_t bytes = i + 1 < blocks.size() ? kBlockBytes : lastBlockBytes;
        text.insert(text.end(), blocks[i].get(), blocks[i].get() + bytes);
    }
    return failure;
}

// Frees a libdeflate decompressor when the read is done with it.
struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* decompressor) const { libdeflate_free_decompressor(decompressor); }
};

// The room a one-call inflate tries, as multiples of the compressed size: a saved
// document's UTF-16 text inflates to some 15 to 60 times its file. A text that needs
// more (or a stream that expands without bound) goes through the pieces, which check
// each one as it comes.
constexpr std::size_t kOneCallRatios[] = {32, 128};
constexpr std::size_t kOneCallMostBytes = std::size_t{32} << 20;

// The whole stream inflated in one call into one buffer, when it fits in the room tried:
// libdeflate inflates a whole buffer in well under half the time of zlib's stream. Only
// a complete, valid stream is taken here; every other case (damaged, cut short, too
// large for the room) is left to the pieces, which tell them apart as they always have,
// so that a file gets the same answer either way. The text is checked once it is whole:
// the guard's answer does not depend on how the text is cut.
bool InflateInOneCall(const std::vector<unsigned char>& raw, ktFileText& text,
                      ktFileReadFailure& failure, ktXmlLimit& breach, ktXmlSizeGuard& guard) {
    const std::size_t limit = std::min(ktDocFileIO::MaxInflatedBytes(), kOneCallMostBytes);
    const std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor(libdeflate_alloc_decompressor());
    if (!decompressor) return false;
    const bool gzip = raw.size() >= 2 && raw[0] == 0x1F && raw[1] == 0x8B;
    for (const std::size_t ratio : kOneCallRatios) {
        const std::size_t room = std::min(limit, std::max<std::size_t>(raw.size() * ratio, std::size_t{1} << 16));
        // The text's own storage, which the inflate writes over: it is left as it was
        // rather than zeroed (ktFileText), and holds the text once inflated, without a
        // copy. A larger room tried next starts afresh, not copying this one. Without the
        // memory for it, the pieces need far less.
        ktFileText().swap(text);
        try {
            text.resize(room);
        } catch (const std::bad_alloc&) {
            ktFileText().swap(text);
            return false;
        }
        std::size_t used = 0;
        std::size_t written = 0;
        const libdeflate_result result =
            gzip ? libdeflate_gzip_decompress_ex(decompressor.get(), raw.data(), raw.size(), text.data(), room,
                                                 &used, &written)
                 : libdeflate_zlib_decompress_ex(decompressor.get(), raw.data(), raw.size(), text.data(), room,
                                                 &used, &written);
        // Bytes left after the stream (a second gzip member, trailing junk) are for the
        // pieces to judge, as they always have.
        if (result == LIBDEFLATE_SUCCESS && used != raw.size()) break;
        if (result == LIBDEFLATE_SUCCESS) {
            text.resize(written);
            breach = guard.Feed(text.data(), text.size());
            failure = breach == ktXmlLimit::kNone ? ktFileReadFailure::kNone : ktFileReadFailure::kTooLarge;
            return true;
        }
        if (result != LIBDEFLATE_INSUFFICIENT_SPACE || room == limit) break;
    }
    ktFileText().swap(text);
    return false;
}

ktFileReadFailure InflateWhole(const std::vector<unsigned char>& raw, ktFileText& text,
                               ktXmlLimit& breach, ktXmlSizeGuard& guard) {
    ktFileReadFailure failure = ktFileReadFailure::kNone;
    if (InflateInOneCall(raw, text, failure, breach, guard)) return failure;
    return InflateInPieces(raw, text, breach, guard);
}
}  // namespace

ktFileReadFailure ktDocFileIO::ReadFileText(const wxString& path, bool compressed, std::vector<unsigned char>& text) {
    std::vector<unsigned char> raw;
    ktFileText read;
    const ktFileReadFailure failure = ReadFileBytes(path, compressed, raw, read);
    text.assign(read.begin(), read.end());
    return failure;
}

namespace {
// A plain file read in pieces, each checked before the next is read.
ktFileReadFailure ReadPlainText(wxFFile& file, std::size_t length, ktFileText& text,
                                ktXmlLimit& breach, ktXmlSizeGuard& guard) {
    constexpr std::size_t kPieceBytes = std::size_t{1} << 20;
    text.resize(length);
    for (std::size_t at = 0; at < length; at += kPieceBytes) {
        const std::size_t piece = std::min(kPieceBytes, length - at);
        if (file.Read(text.data() + at, piece) != piece || file.Error()) {
            text.clear();
            return ktFileReadFailure::kUnreadable;
        }
        breach = guard.Feed(text.data() + at, piece);
        if (breach != ktXmlLimit::kNone) {
            text.clear();
            return ktFileReadFailure::kTooLarge;
        }
    }
    return ktFileReadFailure::kNone;
}
}  // namespace

ktFileReadFailure ktDocFileIO::ReadFileBytes(const wxString& path, bool compressed, std::vector<unsigned char>& raw,
                                             ktFileText& text, ktXmlLimit* limit,
                                             ktXmlMarkupCounts* counts) {
    text.clear();
    raw.clear();
    ktXmlLimit breach = ktXmlLimit::kNone;
    ktXmlSizeGuard guard;
    const ktFileReadFailure failure = ReadFileBytesChecked(path, compressed, raw, text, breach, guard);
    if (counts != nullptr) *counts = guard.Counts();
    if (limit != nullptr) *limit = failure == ktFileReadFailure::kTooLarge && breach == ktXmlLimit::kNone
                                       ? ktXmlLimit::kDocumentSize
                                       : breach;
    return failure;
}

ktFileReadFailure ktDocFileIO::ReadFileBytesChecked(const wxString& path, bool compressed,
                                                    std::vector<unsigned char>& raw, ktFileText& text,
                                                    ktXmlLimit& breach, ktXmlSizeGuard& guard) {
    // The toolkit reports files it cannot open through its log, which a GUI shows as
    // message boxes of library text; the user gets one sentence of the program's instead.
    wxLogNull quiet;
    if (wxFileName::DirExists(path)) return ktFileReadFailure::kFolder;
    if (!wxFileName::FileExists(path)) return ktFileReadFailure::kMissing;
    wxFFile file(path, wxS("rb"));
    if (!file.IsOpened()) return ktFileReadFailure::kUnreadable;
    const wxFileOffset length = file.Length();
    if (length < 0) return ktFileReadFailure::kUnreadable;
    if (length == 0) return ktFileReadFailure::kEmpty;
    if (static_cast<unsigned long long>(length) > MaxInflatedBytes()) return ktFileReadFailure::kTooLarge;
    if (!compressed) return ReadPlainText(file, static_cast<std::size_t>(length), text, breach, guard);
    // The whole file in one read: a compressed one is kept as it is, to serve as the
    // undo state of the open (TakeLoadedState).
    raw.resize(static_cast<std::size_t>(length));
    if (file.Read(raw.data(), raw.size()) != raw.size() || file.Error()) {
        raw.clear();
        return ktFileReadFailure::kUnreadable;
    }
    // A file of another kind is told apart from a damaged document before inflating.
    const unsigned char header[2] = {raw[0], raw.size() > 1 ? raw[1] : static_cast<unsigned char>(0)};
    if (raw.size() < 2 || !StartsLikeCompressedStream(header)) {
        raw.clear();
        return ktFileReadFailure::kNotCompressed;
    }
    ktFileReadFailure failure = InflateWhole(raw, text, breach, guard);
    if (failure == ktFileReadFailure::kNone && text.empty()) failure = ktFileReadFailure::kEmpty;
    if (failure != ktFileReadFailure::kNone) {
        text.clear();
        raw.clear();
    }
    return failure;
}

bool ktDocFileIO::ReadFileText(const wxString& path, bool compressed, std::vector<unsigned char>& text,
                               wxString& error) {
    const ktFileReadFailure failure = ReadFileText(path, compressed, text);
    if (failure == ktFileReadFailure::kNone) return true;
    error = DescribeReadFailure(failure, path);
    return false;
}

wxString ktDocFileIO::DescribeReadFailure(ktFileReadFailure failure, const wxString& path, ktXmlLimit limit,
                                          const wxString& detail) {
    const wxString name = wxFileName(path).GetFullName();
    switch (failure) {
        case ktFileReadFailure::kNone:
            return wxString();
        case ktFileReadFailure::kMissing:
            return wxString::Format(_("The file \"%s\" does not exist."), name);
        case ktFileReadFailure::kFolder:
            return wxString::Format(_("\"%s\" is a folder, not a file."), name);
        case ktFileReadFailure::kUnreadable:
            return wxString::Format(_("The file \"%s\" cannot be read; you may not be allowed to read it."), name);
        case ktFileReadFailure::kEmpty:
            return wxString::Format(_("The file \"%s\" is empty."), name);
        case ktFileReadFailure::kTooLarge:
            return wxString::Format(_("The file \"%s\" is too large to open: %s."), name,
                                    DescribeXmlLimit(limit == ktXmlLimit::kNone ? ktXmlLimit::kDocumentSize : limit));
        case ktFileReadFailure::kNotCompressed:
            return wxString::Format(
                _("The file \"%s\" is not a Quillaby document: it is not compressed the way Quillaby saves documents."),
                name);
        case ktFileReadFailure::kDamaged:
            return wxString::Format(_("The file \"%s\" is damaged: its compressed content is cut short or corrupted."),
                                    name);
        case ktFileReadFailure::kNotXml:
            return wxString::Format(
                _("The file \"%s\" is damaged or is not a Quillaby document: its content is not well-formed XML."),
                name);
        case ktFileReadFailure::kRefused:
            return wxString::Format(_("The file \"%s\" was refused: it holds XML that Quillaby documents never hold "
                                      "(a document type declaration, or elements nested too deeply)."),
                                    name);
        case ktFileReadFailure::kExternalReference:
            return wxString::Format(_("The file \"%s\" was refused: it declares a document type, which can refer to "
                                      "other files and define entities; external references are not allowed in "
                                      "Quillaby documents."),
                                    name);
        case ktFileReadFailure::kUnsupportedEncoding:
            return wxString::Format(_("The file \"%s\" cannot be opened: its text is in the encoding \"%s\", which "
                                      "Quillaby does not read."),
                                    name, detail);
        case ktFileReadFailure::kNotDocument:
            return wxString::Format(_("The file \"%s\" is not a Quillaby document: it holds XML of another kind."),
                                    name);
        case ktFileReadFailure::kUnreadableContent:
            return wxString::Format(_("The file \"%s\" holds content that this version of Quillaby cannot read."),
                                    name);
    }
    return wxString();
}

bool ktDocFileIO::FailOpen(ktFileReadFailure failure, const wxString& path, ktXmlLimit limit,
                           const wxString& detail) {
    openFailure_ = DescribeReadFailure(failure, path, limit, detail);
    return false;
}

bool ktDocFileIO::StampFile(const wxString& path, long long& size, long long& modified) {
    // A file that is missing is the reader's to report, in its own words.
    wxLogNull quiet;
    const wxFileName name(path);
    const wxULongLong bytes = name.GetSize();
    if (bytes == wxInvalidSize) return false;
    const wxDateTime time = name.GetModificationTime();
    if (!time.IsValid()) return false;
    size = static_cast<long long>(bytes.GetValue());
    modified = time.GetValue().GetValue();
    return true;
}

bool ktDocFileIO::TakeScannedText(const wxString& path, bool compressed, std::vector<unsigned char>& raw,
                                  ktFileText& text, ktXmlEventLog& events) {
    ScannedText scanned = std::move(scanned_);
    scanned_ = ScannedText();
    long long size = -1;
    long long modified = 0;
    if (scanned.path.empty() || scanned.path != path || scanned.compressed != compressed ||
        !StampFile(path, size, modified) || size != scanned.fileSize || modified != scanned.modified)
        return false;
    text = std::move(scanned.text);
    raw = std::move(scanned.raw);
    events = std::move(scanned.events);
    return !text.empty();
}

namespace {
// The folder a file from elsewhere may take pictures from: its own. A figure of the online
// collection arrives as a file of ours, but what it names was chosen by its author, not by
// the user; a file the user opened may name pictures anywhere (empty: not confined).
wxString UntrustedFileFolder(const ktDoc& document, const wxString& path) {
    return document.IsCollectionImport() ? wxFileName(path).GetPath() : wxString();
}
}  // namespace

bool ktDocFileIO::LoadDocument(ktDoc& document, const wxString& path, bool compressed) {
    DocFileBusyCursor busy(document);
    openFailure_.clear();
    loadedState_ = LoadedState();
    std::vector<unsigned char> raw;
    ktFileText text;
    ktXmlEventLog events;
    if (!TakeScannedText(path, compressed, raw, text, events)) {
        events.Clear();
        ktXmlLimit limit = ktXmlLimit::kNone;
        const ktFileReadFailure failure = ReadFileBytes(path, compressed, raw, text, &limit);
        if (failure != ktFileReadFailure::kNone) return FailOpen(failure, path, limit);
    }
    if (compressed && IsConvertOnLoad()) {
        // Only a text that inflated completely is written out.
        wxFFile converted(path + wxS(".xml"), wxS("wb"));
        if (!converted.IsOpened() || converted.Write(text.data(), text.size()) != text.size() || !converted.Close())
            wxLogDebug("The inflated text of %s was not written.", path);
    }
    loadSummary_.clear();
    const bool read =
        ParseDocumentText(document, text.data(), text.size(), loadNotes_, 0, true, true, &events, &loadSummary_, true,
                          UntrustedFileFolder(document, path));
    if (!read) FailOpen(ktFileReadFailure::kUnreadableContent, path);
    // The undo state of the open: a zlib stream (not a gzip member) expands the way a
    // snapshot does.
    if (read && raw.size() >= 2 && raw[0] != 0x1F && text.size() <= UINT32_MAX) {
        loadedState_.compressed = std::move(raw);
        loadedState_.plainCount = static_cast<std::uint32_t>(text.size());
    }
    // The user reads the summary (GetLoadSummary, shown by the document's open); the
    // element by element notes are for whoever looks into the file.
    for (const wxString& note : loadNotes_) wxLogDebug("%s: %s", path, note);
    return read;
}

bool ktDocFileIO::PreScanAngleMode(ktDoc&, const wxString& path, bool compressed, bool& keepExpressions) {
    keepExpressions = true;
    scanned_ = ScannedText();
    openFailure_.clear();
    ScannedText scanned;
    // Stamped before reading: a file that changes while it is read fails the check later.
    if (!StampFile(path, scanned.fileSize, scanned.modified)) scanned.fileSize = -1;
    ktXmlLimit limit = ktXmlLimit::kNone;
    ktXmlMarkupCounts markup;
    const ktFileReadFailure failure = ReadFileBytes(path, compressed, scanned.raw, scanned.text, &limit, &markup);
    if (failure != ktFileReadFailure::kNone) return FailOpen(failure, path, limit);
    // No handlers: only whether the whole text is well-formed and is a document. What
    // the parse meets is kept for the load, which then need not parse the text again.
    ktXMLParser check;
    check.SetRecorder(&scanned.events);
    // The file's angle mode is read on the way.
    auto angleMode = std::make_shared<ktAngleModeScanHandler>();
    check.RegisterHandler(wxS("settings"), angleMode);
    check.RegisterHandler(wxS("math_properties"), angleMode);
    // About as many units as the text holds, and room for the markup the size check
    // counted while the text was read.
    scanned.events.Reserve(scanned.text.size() / 2, markup.openings, markup.attributes);
    if (!check.ParseMemory(scanned.text.data(), scanned.text.size())) {
        wxLogDebug("Document text not read: %s", check.ErrorText());
        if (check.RefusedDocumentType()) return FailOpen(ktFileReadFailure::kExternalReference, path);
        if (check.WasRefused()) return FailOpen(ktFileReadFailure::kTooLarge, path, ktXmlLimit::kDepth);
        const wxString encoding = ktXMLParser::UnsupportedEncoding(scanned.text.data(), scanned.text.size());
        if (!encoding.empty())
            return FailOpen(ktFileReadFailure::kUnsupportedEncoding, path, ktXmlLimit::kNone, encoding);
        return FailOpen(ktFileReadFailure::kNotXml, path);
    }
    if (check.RootName() != wxS("kt")) return FailOpen(ktFileReadFailure::kNotDocument, path);
    // A file made in the other mode: the user decides (or the remembered choice does);
    // keeping the current mode has the file's expressions evaluated again after the load.
    if (angleMode->found) {
        bool changeToFile = true;
        ktFileAngleModeResolver::Run(angleMode->degrees ? kDegreesAngleMode : kRadiansAngleMode, changeToFile);
        keepExpressions = changeToFile;
    }
    if (scanned.fileSize >= 0) {
        scanned.path = path;
        scanned.compressed = compressed;
        scanned_ = std::move(scanned);
    }
    return true;
}

void InstallDocumentFileFormat() { ktDocIO::SetDefault(std::make_shared<ktDocFileIO>()); }

wxString ProgramVersionText() {
    return wxString::Format("%d.%d.%d", kVersionMajor, kVersionMinor, kVersionBuild);
}

}  // namespace qb
