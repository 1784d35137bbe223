#pragma once

// Readers of the transform elements: "rotation", "dilation", "reflection", "translation"
// and their "transformed_child" children. A transform is made again in the engine from its
// defining item and value, and its pairs are tied again through the document
// (ktDoc::AddTransformItem). An element that names no defining item of the right kind, or
// no pair that can be tied, is dropped with a note in the parser's load report; its
// engine transform does not stay behind.

#include <wx/string.h>

#include "doc/file/doc_xml_parser.h"
#include "doc/items/transforms.h"

namespace qb {

void RegisterTransformElementHandlers(ktDocXmlParser& parser);

// "transformed_child": its "id" and "explicit_transform" texts join the lists of its "type".
class DXH_TransformChild final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;

    // The child-list keys of an entry type ("source" or "transformed").
    static wxString IdKey(const wxString& type) { return wxS("transformed_child") + type + wxS("id"); }
    static wxString FlagKey(const wxString& type) { return wxS("transformed_child") + type + wxS("explicit_transform"); }
};

class DXH_Transform : public ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
    void EndElement(const XmlChString& name, wxString text) override;

    // The two lists from the children; false (both empty) when either has no entry. An
    // entry is explicit exactly when its flag text is "1".
    bool ReadTransformedChildren(ktTransformEntryList& sources, ktTransformEntryList& images) const;

  protected:
    // The attribute that names the defining item.
    virtual const wchar_t* ReferenceAttribute() const = 0;
    // Whether the defining item's engine object can define this transform.
    virtual bool AcceptsDefiningObject(const HBGObject& object) const = 0;
    // Makes the engine transform and its item; an empty item when the engine refused.
    virtual std::shared_ptr<ktTransform> MakeTransform(ktDoc& document, const ktItemWeakRef& defining,
                                                       const HBGObject& definingObject) = 0;
    // On the entered item, before its display properties and place.
    virtual void RestoreKindState(ktTransform& item);
    // The element's name for the load report.
    virtual const wchar_t* ElementName() const = 0;

    const s_point& LabelPosition() const { return position_; }

  private:
    wxString id_;
    wxString reference_;
    s_point position_;
    bool hasPosition_ = false;
};

// A rotation or dilation: the value (its "value" child, both forms) and value mode.
class DXH_CentralTransform : public DXH_Transform {
  public:
    using DXH_Transform::DXH_Transform;
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;

  protected:
    const wchar_t* ReferenceAttribute() const override { return L"point"; }
    bool AcceptsDefiningObject(const HBGObject& object) const override;
    void RestoreKindState(ktTransform& item) override;
    // The stored value and the scalar handed to the engine (0 when the value is missing
    // or no scalar).
    ktValuePtr StoredValue() const;
    SymScalar EngineScalar(const ktValuePtr& value) const;

  private:
    int valueMode_ = 0;
};

class DXH_Rotation final : public DXH_CentralTransform {
  public:
    using DXH_CentralTransform::DXH_CentralTransform;

  protected:
    std::shared_ptr<ktTransform> MakeTransform(ktDoc& document, const ktItemWeakRef& defining,
                                               const HBGObject& definingObject) override;
    const wchar_t* ElementName() const override { return L"rotation"; }
};

class DXH_Dilation final : public DXH_CentralTransform {
  public:
    using DXH_CentralTransform::DXH_CentralTransform;

  protected:
    std::shared_ptr<ktTransform> MakeTransform(ktDoc& document, const ktItemWeakRef& defining,
                                               const HBGObject& definingObject) override;
    const wchar_t* ElementName() const override { return L"dilation"; }
};

class DXH_Reflection final : public DXH_Transform {
  public:
    using DXH_Transform::DXH_Transform;

  protected:
    const wchar_t* ReferenceAttribute() const override { return L"line"; }
    bool AcceptsDefiningObject(const HBGObject& object) const override;
    std::shared_ptr<ktTransform> MakeTransform(ktDoc& document, const ktItemWeakRef& defining,
                                               const HBGObject& definingObject) override;
    const wchar_t* ElementName() const override { return L"reflection"; }
};

class DXH_Translation final : public DXH_Transform {
  public:
    using DXH_Transform::DXH_Transform;

  protected:
    const wchar_t* ReferenceAttribute() const override { return L"vector"; }
    bool AcceptsDefiningObject(const HBGObject& object) const override;
    std::shared_ptr<ktTransform> MakeTransform(ktDoc& document, const ktItemWeakRef& defining,
                                               const HBGObject& definingObject) override;
    const wchar_t* ElementName() const override { return L"translation"; }
};

}  // namespace qb
