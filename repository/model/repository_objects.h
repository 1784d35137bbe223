#pragma once

// The entries of the figure repository and the interface both sources share. The local
// gallery (a database beside the program) and the remote service deliver categories and
// figures as the same entry objects; the figure browser shows them and imports a chosen
// figure, the save dialog builds one from the drawing and stores it.
//
// Pictures are kept as toolkit images, which need no display; the dialogs turn them into
// bitmaps. A figure's content is the data of the program's "XML" clipboard format.

#include <cstdint>
#include <memory>
#include <vector>

#include <wx/image.h>
#include <wx/string.h>

namespace qb {

class ktRepositoryObject {
public:
    virtual ~ktRepositoryObject() = default;

    std::int32_t localId = -1;     // row id in the local gallery
    std::int32_t remoteId = -1;    // id on the remote service
    std::int32_t categoryId = -1;  // the category that holds a figure
    std::int32_t otherId = -1;     // set by the browser when it pairs a local with a remote category
    wxString name;
    // "/" at the top level, else the enclosing categories' names each followed by "/"
    // after a leading "/": a figure in Right inside Triangles lives in "/Triangles/Right/".
    wxString fullPath;
    wxImage image;
};

class ktRepositoryFigure : public ktRepositoryObject {
public:
    wxString header;
    wxString footer;
    // The figure as the clipboard's "XML" data; empty when the entry carries none.
    std::vector<unsigned char> clipboardData;
    wxString hashCode;  // 32 lower-case hexadecimal digits naming the content
    bool userCreated = false;
    // The encoded picture (PNG) the entry was made from, where storing needs the bytes.
    std::vector<unsigned char> imageBytes;

    bool HasClipboardData() const noexcept { return !clipboardData.empty(); }
    void SetClipboardData(const void* bytes, std::size_t length);
};

class ktRepositoryCategory : public ktRepositoryObject {
public:
    struct Subcategory {
        wxString name;
        std::int32_t id = -1;
    };
    std::int32_t numFigures = -1;  // as the source reports it; -1 when unknown
    std::vector<Subcategory> subcategories;
};

using ktRepositoryEntries = std::vector<std::unique_ptr<ktRepositoryObject>>;

class ktAbstractFigureRepository {
public:
    virtual ~ktAbstractFigureRepository() = default;
    // The categories whose parent has the id (0: the top level).
    virtual bool GetCategories(ktRepositoryEntries& /*entries*/, std::int32_t /*parentId*/) { return false; }
    // The figures of a category.
    virtual bool GetFigures(ktRepositoryEntries& /*entries*/, std::int32_t /*categoryId*/) { return false; }
    // One figure in full (full picture and clipboard data).
    virtual bool GetFigureWithId(std::unique_ptr<ktRepositoryFigure>& /*figure*/, std::int32_t /*id*/) {
        return false;
    }
    // The figures that match the text.
    virtual bool Search(ktRepositoryEntries& /*entries*/, const wxString& /*text*/) { return false; }
};

// Replaces each seven-character reference "&#x" + three hexadecimal digits + ";" by its
// character. References to control characters (below U+0020 other than tab, line feed
// and carriage return) are left as they are: they would break the texts' later writers.
// A reference whose digits are not hexadecimal is dropped, and `badReference` is set so
// the caller can say so once.
wxString DecodeCharacterReferences(const wxString& text, bool* badReference = nullptr);

// What the user is told, once per figure, when a figure's texts held a reference whose
// digits are not hexadecimal (caption "Message").
inline const wxChar* const kHexConversionFailedMessage = wxS("hex conversion failed on import to local repository");

// Decodes the figure's name, header and footer in place; false when any of them held a
// reference that is not hexadecimal (dropped from the text).
bool DecodeFigureTexts(ktRepositoryFigure& figure);

// The width and height a PNG's header declares; false when the bytes are no PNG.
bool ReadPngSize(const std::vector<unsigned char>& bytes, int& width, int& height);
// The PNG as an image; an empty image when the bytes are no PNG, cannot be decoded, or
// declare a side above kMaxPictureSide (checked before decoding).
inline constexpr int kMaxPictureSide = 8192;
wxImage DecodePng(const std::vector<unsigned char>& bytes);
// The image as PNG bytes; empty when it cannot be encoded.
std::vector<unsigned char> EncodePng(const wxImage& image);

}  // namespace qb
