#pragma once

// Readers of the item elements: each replays the document action a user would have
// run for the element and enters the result under the element's "id".

#include <wx/string.h>

#include "doc/file/doc_xml_parser.h"
#include "doc/file/xml_attribute_map.h"

namespace qb {

// Registers the handlers of the document format on the parser: the item elements, the
// header and footer, and the display-property, settings and result-option elements.
void RegisterItemElementHandlers(ktDocXmlParser& parser);

// "parent" (and "child"): adds its "id" to the list of parent ids the enclosing
// element reads.
class DXH_Parent final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;

  private:
    XmlAttributeMap::Hint idHint_;
};

// "document_header" and "document_footer": the page texts, without surrounding
// white space.
class DXH_DocumentHeader final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;
    void StartElement(const XmlChString&, XmlAttributeMap&) override {}
    void EndElement(const XmlChString& name, wxString text) override;
};

class DXH_DocumentFooter final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;
    void StartElement(const XmlChString&, XmlAttributeMap&) override {}
    void EndElement(const XmlChString& name, wxString text) override;
};

// The handlers of the elements a document has thousands of look their attributes up
// through hints of their own.
class DXH_Point final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;

  private:
    XmlAttributeMap::Hint nameHint_;
    XmlAttributeMap::Hint idHint_;
    XmlAttributeMap::Hint indexHint_;
    XmlAttributeMap::Hint xHint_;
    XmlAttributeMap::Hint yHint_;
    XmlAttributeMap::Hint drawIndexHint_;
};

class DXH_LineSegment final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;

  private:
    XmlAttributeMap::Hint idHint_;
    XmlAttributeMap::Hint indexHint_;
    XmlAttributeMap::Hint firstHint_;
    XmlAttributeMap::Hint secondHint_;
    XmlAttributeMap::Hint drawIndexHint_;
};

// "label": places the label the document already has for the one parent; the label
// itself comes with its point.
class DXH_Label final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
    void EndElement(const XmlChString& name, wxString text) override;

  private:
    int drawIndex_ = -1;
    s_point position_;
    XmlAttributeMap::Hint xHint_;
    XmlAttributeMap::Hint yHint_;
    XmlAttributeMap::Hint attachModeHint_;
    XmlAttributeMap::Hint drawIndexHint_;
};

class DXH_DistanceMeasure final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
    void EndElement(const XmlChString& name, wxString text) override;

  private:
    // What the start tag read, used once the children are in.
    int drawIndex_ = -1;
    wxString id_;
    wxString name_;
    s_point position_;
    int valueMode_ = 0;
    int valueIsValid_ = 0;
    int valueNumber_ = -1;
};

}  // namespace qb
