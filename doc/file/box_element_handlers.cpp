#include "doc/file/box_element_handlers.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "doc/file/xml_attribute_map.h"
#include "doc/items/boxes/picture.h"
#include "doc/model/doc.h"

namespace qb {

void RegisterBoxElementHandlers(ktDocXmlParser& parser) {
    parser.RegisterHandler("picture", std::make_shared<DXH_Picture>(parser));
}

void DXH_Picture::StartElement(const XmlChString&, XmlAttributeMap& attributes) {
    item_.reset();
    ktDocXmlParser& parser = *Parser();
    ktDoc* document = parser.GetDocument();
    if (document == nullptr) return;
    const s_point corner = ReadPoint(attributes, L"x", L"y");
    const ktBoxRect rect{corner.x.GetValue(), corner.y.GetValue(), ReadRealOr(attributes, L"width", 0.0),
                         ReadRealOr(attributes, L"height", 0.0)};
    item_ = document->AddPicture(rect);
    parser.RegisterItem(wxString(), item_, -1);
    parser.SetDrawIndex(ReadIndex(attributes[L"draw_index"]));
    sourceWidth_ = ReadIntegerOr(attributes, L"source_width", 0);
    sourceHeight_ = ReadIntegerOr(attributes, L"source_height", 0);
    path_ = attributes[L"path"];
    key_ = attributes[L"key"];
    const wxString mask = attributes[L"mask"];
    hasMask_ = !mask.empty();
    if (hasMask_) maskColour_ = ReadColour(mask);
}

void DXH_Picture::EndElement(const XmlChString&, wxString text) {
    const ktItemLock<ktPicture> picture(item_);
    if (!picture || sourceWidth_ <= 0 || sourceHeight_ <= 0) return;
    ktImageManager& cache = ktImageManager::Get();
    text.Trim(true).Trim(false);
    if (text.empty()) {
        wxString key = key_;
        // Keys are only unique within one session: an image cached under the key with
        // another size than the element's is some other picture's, not this one.
        const ktCachedImagePtr cached = cache.GetImage(key);
        if (cached && (cached->GetWidth() != sourceWidth_ || cached->GetHeight() != sourceHeight_)) key.clear();
        // A document from a file may name its picture's file; pasted data must not make
        // the program read (and later embed) whatever local file it names, nor a figure
        // from the online collection one outside its own folder.
        if (!cache.Contains(key)) {
            const wxString file = Parser()->PictureFileToRead(path_);
            if (!file.empty() && wxFileName::FileExists(file)) key = cache.AddFile(file);
        }
        // The blank stand-in keeps the file's key where it is free, so that the file
        // opened and saved again writes the same text.
        if (!cache.Contains(key)) key = cache.AddBlank(sourceWidth_, sourceHeight_, key.empty() ? key : key_);
        picture->SetKey(key);
    } else if (!picture->SetImageFromData(text, path_, key_)) {
        wxLogWarning(wxGetTranslation(wxS("A picture stored in the document could not be read (%s) and is "
                                          "shown empty.")),
                     cache.GetLastError());
    }
    if (hasMask_) picture->SetMaskColour(maskColour_);
}

}  // namespace qb
