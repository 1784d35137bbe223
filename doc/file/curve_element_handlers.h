#pragma once

// Readers of the elements of items drawn along other curves and of curve equations: loci,
// arcs, envelopes and equation measures. Each replays the
// action a user would have run, so the engine objects are those of drawing.

#include "doc/file/doc_xml_parser.h"
#include "engine/numeric/s_vector.h"

namespace qb {

// Registers the handlers of this file on the parser.
void RegisterCurveElementHandlers(ktDocXmlParser& parser);

// "arc": a new arc of the item "curve" between the points "pt1" and "pt2"; an end that
// cannot be found gets a new point on the curve. Nothing without the curve.
class DXH_Arc final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
};

// "locus": the locus of the item "object" over "start" to "end" (0 and 1 when absent) in
// the variable of its "symscalar" child "t", on the circle-envelope side named by
// "circle_envelope_position". Built at the element's end; without a scalar "t" nothing
// is built and the id stays unknown.
class DXH_Locus final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
    void EndElement(const XmlChString& name, wxString text) override;

  private:
    wxString id_;
    int index_ = -1;
    int drawIndex_ = -1;
    ktItemWeakRef traced_;
    HBReal start_ = HBReal(0.0);
    HBReal end_ = HBReal(1.0);
    int side_ = -1;
};

// "envelope": the trace of the items its "envelope_item" children name, in the variable of
// its "symscalar" child "var", from "start_val" to "end_val" (0 and 1 when absent) in
// "step_count" steps (10). Built at the element's end; without traced items or a scalar
// variable nothing is built and the id stays unknown.
class DXH_Envelope final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
    void EndElement(const XmlChString& name, wxString text) override;

  private:
    wxString id_;
    int index_ = -1;
    int drawIndex_ = -1;
    HBReal start_ = HBReal(0.0);
    HBReal end_ = HBReal(1.0);
    HBReal steps_ = HBReal(10.0);
};

// "envelope_item": one traced item of the enclosing envelope.
class DXH_EnvelopeItem final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
};

// "equation_measure": the equation of the "parent" curve in the form "type" and the value
// mode "part", with its stored value, output name, label position ("X", "Y") and
// line-equation style (from its display properties). Dropped unless it has one parent.
// Older files stored the equation as two values of their own, one for x and one for y.
class DXH_EquationMeasure final : public ktDocXmlParser::ktDocXmlHandler {
  public:
    using ktDocXmlHandler::ktDocXmlHandler;
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
    void EndElement(const XmlChString& name, wxString text) override;

  private:
    wxString id_;
    wxString name_;
    s_point position_;
    int drawIndex_ = -1;
    int form_ = 0;
    int valueMode_ = 0;
    int valueIsValid_ = 0;
    int valueNumber_ = -1;
    // "T", "x_offset" and "y_offset": where the label of a function curve's equation hangs.
    bool hasCurveParameter_ = false;
    HBReal curveParameter_{0.0};
    bool hasCurveOffset_ = false;
    s_vector curveOffset_;
    // The older form: the x and the y part stored as two values of their own, "value_x"
    // and "value_y", each with its name and validity.
    bool olderForm_ = false;
    wxString nameX_;
    int valueXIsValid_ = 0;
    int valueYIsValid_ = 0;
    // The stored value of the older form: the x part, or the vector of both parts when a
    // parametric equation carries two scalars.
    ktValuePtr OlderFormValue() const;
};

}  // namespace qb
