#pragma once

// Readers of the measure elements beyond the distance: "angle_measure", "area_measure",
// "perimeter_measure" and "radius_measure". Each replays the document's own add action
// for its kind and then restores the label's place, the output name, the display properties and the result
// options. A measure carries its completed result as a "value" child (or, while its
// evaluation ran, the evaluation's number, under which the document's result cache may
// hold it by now), so that reading gives the measure its value back without a new run.

#include <vector>

#include <wx/string.h>

#include "doc/file/doc_xml_parser.h"

namespace qb {

class ktAreaMeasure;
class ktCircleRadiusMeasure;
class ktDoc;
class ktPerimeterMeasure;

// Registers the handlers of this file on the parser.
void RegisterMeasureElementHandlers(ktDocXmlParser& parser);

// What every measure element reads and does; each kind says how many "parent" children
// it takes, which action makes it and what it adds.
class DXH_Measure : public ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
    void EndElement(const XmlChString& name, wxString text) override;

  protected:
    // The kind's own attributes, read after the common ones.
    virtual void ReadKindAttributes(XmlAttributeMap& attributes);
    virtual int ParentCount() const { return 1; }
    // The measured items: exactly ParentCount "parent" children, in order; false (the
    // element is dropped) for another count.
    virtual bool ReadMeasuredItems(ktDocXmlParser& parser, std::vector<ktItemWeakRef>& items) const;
    // The stored value as the kind hands it on (an angle marks it as an angle).
    virtual void PrepareStoredValue(ktValuePtr& value) const;
    // Replays the kind's add action.
    virtual ktItemWeakRef AddMeasure(ktDoc& document, const std::vector<ktItemWeakRef>& items,
                                     int valueMode, const ktValuePtr* stored,
                                     const ktResultOptions* options, bool paste) = 0;
    // The item is a measure of the element's own kind (not an equivalent of another).
    virtual bool IsOwnKind(const ktItem& item) const = 0;
    // After the attach mode, and after the display properties, for the kind's own state.
    virtual void RestoreKindState(const ktItemWeakRef& item);
    virtual void RestoreLateKindState(const ktItemWeakRef& item);
    // The value the element stores: its "value" child when "value_is_valid" is set, else
    // the document's cached complete result of "value_id"; empty when there is none.
    virtual ktValuePtr FindStoredValue(ktDocXmlParser& parser, ktDoc& document) const;
    int GetValueMode() const { return valueMode_; }
    int GetValueIsValid() const { return valueIsValid_; }
    int GetValueNumber() const { return valueNumber_; }

  private:
    int drawIndex_ = -1;
    wxString id_;
    wxString name_;
    s_point position_;
    int valueMode_ = 0;
    int valueIsValid_ = 0;
    int valueNumber_ = -1;
};

// A measure kind of one measured item that reads nothing of its own: its item class
// (Item) and its add action, given when it is registered, are all that set it apart.
template <class Item>
class DXH_PlainMeasure final : public DXH_Measure {
  public:
    using AddAction = ktItemWeakRef (ktDoc::*)(const ktItemWeakRef& measured, int valueMode,
                                               const ktValuePtr* stored,
                                               const ktResultOptions* options, bool stale);
    DXH_PlainMeasure(ktDocXmlParser& parser, AddAction add) : DXH_Measure(parser), add_(add) {}

  protected:
    ktItemWeakRef AddMeasure(ktDoc& document, const std::vector<ktItemWeakRef>& items,
                             int valueMode, const ktValuePtr* stored,
                             const ktResultOptions* options, bool paste) override {
        return (document.*add_)(items[0], valueMode, stored, options, paste);
    }
    bool IsOwnKind(const ktItem& item) const override {
        return dynamic_cast<const Item*>(&item) != nullptr;
    }

  private:
    AddAction add_;
};

using DXH_AreaMeasure = DXH_PlainMeasure<ktAreaMeasure>;
using DXH_PerimeterMeasure = DXH_PlainMeasure<ktPerimeterMeasure>;
using DXH_CircleRadiusMeasure = DXH_PlainMeasure<ktCircleRadiusMeasure>;

// "angle_measure" adds the quadrant (bits 0 and 1), the two line sides and the arc
// radius the user gave.
class DXH_AngleMeasure final : public DXH_Measure {
  public:
    using DXH_Measure::DXH_Measure;

  protected:
    void ReadKindAttributes(XmlAttributeMap& attributes) override;
    int ParentCount() const override { return 2; }
    void PrepareStoredValue(ktValuePtr& value) const override;
    ktItemWeakRef AddMeasure(ktDoc& document, const std::vector<ktItemWeakRef>& items,
                             int valueMode, const ktValuePtr* stored,
                             const ktResultOptions* options, bool paste) override;
    bool IsOwnKind(const ktItem& item) const override;
    void RestoreKindState(const ktItemWeakRef& item) override;
    void RestoreLateKindState(const ktItemWeakRef& item) override;

  private:
    int quadrant_ = 3;
    int firstSide_ = 0;
    int secondSide_ = 0;
    bool hasRadius_ = false;
    double radius_ = 0.0;
};

}  // namespace qb
