#pragma once

// Readers of the display-property elements, the settings section and the result
// options. Every display-property element adds what it carries to the parse context's
// pending block, so the groups of one item accumulate element by element; when an item
// is being read already (the current item) the block is also set on it at once, and an
// item that its element creates only at the end takes the pending block then.

#include "doc/file/doc_xml_parser.h"

namespace qb {

// Registers the handlers of this file on the parser.
void RegisterDisplayPropertyHandlers(ktDocXmlParser& parser);

// The common frame of the group elements: start from the pending block (or from the
// current item's own block, for the groups that do), apply the attributes, store the
// result as the pending block and, where the group does, set it on the current item.
class DXH_DisplayPropertyGroup : public ktDocXmlParser::ktDocXmlHandler {
  public:
    enum class Source { kPendingBlock, kCurrentItemBlock, kPendingBlockOnly };

    DXH_DisplayPropertyGroup(ktDocXmlParser& parser, Source source)
        : ktDocXmlHandler(parser), source_(source) {}
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) final;

  protected:
    // Sets what the element's attributes give; an absent or empty attribute changes
    // nothing.
    virtual void Apply(ktDisplayProperties& block, XmlAttributeMap& attributes) const = 0;

  private:
    Source source_;
};

// "fill_properties", "line_properties" and "arrow_properties" start from the pending
// block even when an item is current; "math_properties" never touches the item.
class DXH_FillProperties final : public DXH_DisplayPropertyGroup {
  public:
    explicit DXH_FillProperties(ktDocXmlParser& parser) : DXH_DisplayPropertyGroup(parser, Source::kPendingBlock) {}

  protected:
    void Apply(ktDisplayProperties& block, XmlAttributeMap& attributes) const override;
};

class DXH_LineProperties final : public DXH_DisplayPropertyGroup {
  public:
    explicit DXH_LineProperties(ktDocXmlParser& parser) : DXH_DisplayPropertyGroup(parser, Source::kPendingBlock) {}

  protected:
    void Apply(ktDisplayProperties& block, XmlAttributeMap& attributes) const override;
};

class DXH_ArrowProperties final : public DXH_DisplayPropertyGroup {
  public:
    explicit DXH_ArrowProperties(ktDocXmlParser& parser) : DXH_DisplayPropertyGroup(parser, Source::kPendingBlock) {}

  protected:
    void Apply(ktDisplayProperties& block, XmlAttributeMap& attributes) const override;
};

class DXH_PointProperties final : public DXH_DisplayPropertyGroup {
  public:
    explicit DXH_PointProperties(ktDocXmlParser& parser) : DXH_DisplayPropertyGroup(parser, Source::kCurrentItemBlock) {}

  protected:
    void Apply(ktDisplayProperties& block, XmlAttributeMap& attributes) const override;
};

class DXH_TextProperties final : public DXH_DisplayPropertyGroup {
  public:
    explicit DXH_TextProperties(ktDocXmlParser& parser) : DXH_DisplayPropertyGroup(parser, Source::kCurrentItemBlock) {}

  protected:
    void Apply(ktDisplayProperties& block, XmlAttributeMap& attributes) const override;
};

class DXH_VisibleProperties final : public DXH_DisplayPropertyGroup {
  public:
    explicit DXH_VisibleProperties(ktDocXmlParser& parser) : DXH_DisplayPropertyGroup(parser, Source::kCurrentItemBlock) {}

  protected:
    void Apply(ktDisplayProperties& block, XmlAttributeMap& attributes) const override;
};

class DXH_MiscProperties final : public DXH_DisplayPropertyGroup {
  public:
    explicit DXH_MiscProperties(ktDocXmlParser& parser) : DXH_DisplayPropertyGroup(parser, Source::kCurrentItemBlock) {}

  protected:
    void Apply(ktDisplayProperties& block, XmlAttributeMap& attributes) const override;
};

class DXH_EnvelopeProperties final : public DXH_DisplayPropertyGroup {
  public:
    explicit DXH_EnvelopeProperties(ktDocXmlParser& parser) : DXH_DisplayPropertyGroup(parser, Source::kCurrentItemBlock) {}

  protected:
    void Apply(ktDisplayProperties& block, XmlAttributeMap& attributes) const override;
};

class DXH_AxisProperties final : public DXH_DisplayPropertyGroup {
  public:
    explicit DXH_AxisProperties(ktDocXmlParser& parser) : DXH_DisplayPropertyGroup(parser, Source::kCurrentItemBlock) {}

  protected:
    void Apply(ktDisplayProperties& block, XmlAttributeMap& attributes) const override;
};

class DXH_MathProperties final : public DXH_DisplayPropertyGroup {
  public:
    explicit DXH_MathProperties(ktDocXmlParser& parser) : DXH_DisplayPropertyGroup(parser, Source::kPendingBlockOnly) {}

  protected:
    void Apply(ktDisplayProperties& block, XmlAttributeMap& attributes) const override;
};

// "plot_properties" with its ten "plot_layer_properties" children: the whole record,
// set on the current item at the end. Outside an item (the per-kind defaults of the
// settings section) it changes nothing.
class DXH_PlotProperties final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
    void EndElement(const XmlChString& name, wxString text) override;

  private:
    ktPlotProperties properties_;
};

// Each child leaves its colour, width and style in the child list
// "plot_layer_properties_<id>".
class DXH_PlotLayerProperties final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
};

class DXH_TableProperties final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
};

// One "settings" element: the per-kind defaults the file was saved with, kept in the
// parse context (they do not replace the program's own defaults).
class DXH_Settings final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
    void EndElement(const XmlChString& name, wxString text) override;

  private:
    // Kept from element to element: a "settings" without a valid "index" reuses the
    // previous one's (and the first such element kind 0).
    int index_ = 0;
};

// "result_settings": the result options of the enclosing item, pending until the item
// takes them.
class DXH_ResultSettings final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
};

}  // namespace qb
