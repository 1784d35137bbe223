// The document writer's display-property and result-option elements. A block is
// written group by group; within a group only the properties the block sets itself
// (or, with the force switch, every property that applies to the item's kind), each
// with the value the item shows.

#include <atomic>

#include "doc/file/doc_xml_output_visitor.h"
#include "doc/file/xml_output_stream.h"
#include "doc/items/display/display_properties.h"
#include "doc/model/results/result_options.h"

namespace qb {

namespace {
// Turns an item's display-property block, and a result's options, into child elements of the
// element the caller has open. EndItemElement or a visitor calls WriteDisplayProperties, which
// runs the group writers in a fixed order; most of these open their element once IsPropertyWritten
// accepts the group's mask, then ask again for each property. The only state shared between
// writers is the force switch, a function-local static that outlives them all. It is read afresh
// at each test, so set it before writing starts: a change midway would affect just the groups
// still to come.
std::atomic<bool>& ForceDisplayPropertiesSwitch() {
    static std::atomic<bool> force{false};
    return force;
}

// Flags go out as the numbers 1 and 0, not as words. The std::int32_t result matches the casts on
// the other integer attributes.
std::int32_t BoolAttribute(bool value) { return value ? 1 : 0; }

// The enumerated texts of the format; empty for a value that has none (then no
// attribute is written).
wxString LineEquationStyleText(int style) {
    // A number outside the table, such as 2, falls through to the empty string, and
    // WriteMiscProperties then leaves out line_eq_style while still writing the rest of its group.
    if (style == 0) return wxS("homogeneous");
    if (style == 1) return wxS("slope_intercept");
    return wxString();
}

// The numbering is not that of AxisUnitsText: here 0 is radians and 1 is degrees, there 1 is
// degrees and 2 is radians. The two tables cannot be merged.
wxString AngleModeText(int mode) {
    if (mode == 0) return wxS("radians");
    if (mode == 1) return wxS("degrees");
    return wxString();
}

wxString AxisUnitsText(int units) {
    switch (units) {
        case 0: return wxS("decimal");
        case 1: return wxS("degrees");
        case 2: return wxS("radians");
        // For units 3, say, WriteAxisProperties drops the units attribute but keeps subdivisions
        // and labels. A new unit needs its own case here, or it is silently missing from the
        // document.
        default: return wxString();
    }
}
}  // namespace

// The assignment is an atomic store, so other threads may read the switch meanwhile without a data
// race. It does not keep the value steady for the length of a document.
void ktDocXmlOutputVisitor::SetForceDisplayProperties(bool force) { ForceDisplayPropertiesSwitch() = force; }
bool ktDocXmlOutputVisitor::IsForceDisplayProperties() { return ForceDisplayPropertiesSwitch(); }

bool ktDocXmlOutputVisitor::IsPropertyWritten(const ktDisplayProperties& properties, int kind,
                                              const ktPropertyMask& flags) {
    // Under force the block's own settings play no part: what counts is whether the item's kind
    // has at least one of the flags.
    if (IsForceDisplayProperties()) return GetDisplayPropertyMask(kind).Intersects(flags);
    // Without force the kind is not consulted, so a property the block sets is written even if the
    // kind's mask lacks it. One flag in common is enough, which lets the same test serve a whole
    // group mask and a single flag.
    return properties.HasAnyOf(flags);
}

void ktDocXmlOutputVisitor::WriteColour(const ktColour& colour, const wxString& name) {
    // Packs the channels as red, green, blue from the high byte down. Red 255, green 128, blue 0
    // gives 16711680 + 32768 + 0 = 16744448, written as ff8000.
    const unsigned long rgb = static_cast<unsigned long>(colour.Red()) * 65536ul +
                              static_cast<unsigned long>(colour.Green()) * 256ul + colour.Blue();
    // Padding to six digits keeps the leading zeros of dark reds: pure blue 255 becomes 0000ff,
    // not ff. The digits are lower case and have no leading sign.
    stream_->WriteAttribute(name, wxString::Format("%06lx", rgb));
}

// The prefix keeps two fonts apart within one element. With title_font_ the first attribute is
// title_font_size, with an empty prefix plain size; two fonts under the same prefix would repeat
// attribute names, which XML forbids.
void ktDocXmlOutputVisitor::WriteFont(const ktFontDescription& font, const wxString& prefix) {
    stream_->WriteAttribute(prefix + wxS("size"), static_cast<std::int32_t>(font.pointSize));
    stream_->WriteAttribute(prefix + wxS("family"), static_cast<std::int32_t>(font.family));
    stream_->WriteAttribute(prefix + wxS("style"), static_cast<std::int32_t>(font.style));
    stream_->WriteAttribute(prefix + wxS("weight"), static_cast<std::int32_t>(font.weight));
    stream_->WriteAttribute(prefix + wxS("underline"), BoolAttribute(font.underlined));
    stream_->WriteAttribute(prefix + wxS("name"), font.faceName);
}

// Common ending of an item's element: the display groups become its last children, then it is
// closed. The caller must have written all its attributes and closed its other children, since
// EndElement is meant here for the item's own element.
void ktDocXmlOutputVisitor::EndItemElement(ktItem& item) {
    WriteDisplayProperties(item.GetDisplayProperties(), item.GetDisplayKind());
    stream_->EndElement();
}

void ktDocXmlOutputVisitor::WriteDisplayProperties(const ktDisplayProperties& properties, int kind) {
    // A block that sets nothing adds no elements, but under force it must go on, because the
    // groups are then chosen by kind. The axis group is not among the calls below;
    // WriteAxisProperties is called separately.
    if (properties.GetPropertyMask().IsEmpty() && !IsForceDisplayProperties()) return;
    WriteFillProperties(properties, kind);
    WriteLineProperties(properties, kind);
    WriteArrowProperties(properties, kind);
    WritePointProperties(properties, kind);
    WriteTextProperties(properties, kind);
    WriteVisibleProperties(properties, kind);
    WriteMiscProperties(properties, kind);
    WriteEnvelopeProperties(properties, kind);
    WriteMathProperties(properties, kind);
    WritePlotProperties(properties, kind);
    WriteTableProperties(properties, kind);
}

void ktDocXmlOutputVisitor::WriteFillProperties(const ktDisplayProperties& p, int kind) {
    // One flag of the mask opens the element and the tests below choose the attributes: a block
    // that sets just the fill style gets a style and no color.
    if (!IsPropertyWritten(p, kind, kFillPropertiesMask)) return;
    stream_->StartElement(wxS("fill_properties"));
    if (IsPropertyWritten(p, kind, PropertyFlag(kFillColorFlag))) WriteColour(p.GetFillColor(kind), wxS("color"));
    if (IsPropertyWritten(p, kind, PropertyFlag(kFillStyleFlag)))
        stream_->WriteAttribute(wxS("style"), static_cast<std::int32_t>(p.GetFillStyle(kind)));
    // The transparency belongs to the group (it decides the brush) but is written in
    // the misc and envelope groups.
    stream_->EndElement();
}

void ktDocXmlOutputVisitor::WriteLineProperties(const ktDisplayProperties& p, int kind) {
    if (!IsPropertyWritten(p, kind, kLinePropertiesMask)) return;
    stream_->StartElement(wxS("line_properties"));
    // Colours go through WriteColour as hexadecimal text, whereas style and width are plain
    // decimal numbers, so the reader has to parse them differently.
    if (IsPropertyWritten(p, kind, PropertyFlag(kLineColorFlag))) WriteColour(p.GetLineColor(kind), wxS("color"));
    if (IsPropertyWritten(p, kind, PropertyFlag(kLineStyleFlag)))
        stream_->WriteAttribute(wxS("style"), static_cast<std::int32_t>(p.GetLineStyle(kind)));
    if (IsPropertyWritten(p, kind, PropertyFlag(kLineWidthFlag)))
        stream_->WriteAttribute(wxS("width"), static_cast<std::int32_t>(p.GetLineWidth(kind)));
    stream_->EndElement();
}

void ktDocXmlOutputVisitor::WriteArrowProperties(const ktDisplayProperties& p, int kind) {
    if (!IsPropertyWritten(p, kind, kArrowPropertiesMask)) return;
    stream_->StartElement(wxS("arrow_properties"));
    if (IsPropertyWritten(p, kind, PropertyFlag(kArrowheadSizeFlag)))
        stream_->WriteAttribute(wxS("arrow_placement"), static_cast<std::int32_t>(p.GetArrowheadSize(kind)));
    if (IsPropertyWritten(p, kind, PropertyFlag(kArrowheadVisibleFlag)))
        stream_->WriteAttribute(wxS("show_arrowheads"), BoolAttribute(p.GetArrowheadVisible(kind)));
    stream_->EndElement();
}

void ktDocXmlOutputVisitor::WritePointProperties(const ktDisplayProperties& p, int kind) {
    if (!IsPropertyWritten(p, kind, kPointPropertiesMask)) return;
    stream_->StartElement(wxS("point_properties"));
    if (IsPropertyWritten(p, kind, PropertyFlag(kPointColorFlag))) WriteColour(p.GetPointColor(kind), wxS("color"));
    if (IsPropertyWritten(p, kind, PropertyFlag(kPointSizeFlag)))
        stream_->WriteAttribute(wxS("size"), static_cast<std::int32_t>(p.GetPointSize(kind)));
    stream_->EndElement();
}

void ktDocXmlOutputVisitor::WriteTextProperties(const ktDisplayProperties& p, int kind) {
    if (!IsPropertyWritten(p, kind, kTextPropertiesMask)) return;
    stream_->StartElement(wxS("text_properties"));
    if (IsPropertyWritten(p, kind, PropertyFlag(kTextColorFlag))) WriteColour(p.GetTextColor(kind), wxS("color"));
    // The empty prefix gives plain names such as size and name. None of them clashes with color,
    // the other attribute of this element.
    if (IsPropertyWritten(p, kind, PropertyFlag(kTextFontFlag))) WriteFont(p.GetTextFont(kind), wxString());
    stream_->EndElement();
}

void ktDocXmlOutputVisitor::WriteVisibleProperties(const ktDisplayProperties& p, int kind) {
    // The group has a single property, so this one test decides both the element and its
    // attribute. An item that is explicitly shown still writes visible as 1; a missing element
    // means that the block does not set it.
    if (!IsPropertyWritten(p, kind, PropertyFlag(kVisibleFlag))) return;
    stream_->StartElement(wxS("visible_properties"));
    stream_->WriteAttribute(wxS("visible"), BoolAttribute(p.GetVisible(kind)));
    stream_->EndElement();
}

void ktDocXmlOutputVisitor::WriteMiscProperties(const ktDisplayProperties& p, int kind) {
    if (!IsPropertyWritten(p, kind, kMiscPropertiesMask)) return;
    stream_->StartElement(wxS("misc_properties"));
    // Both helpers are local shorthands for the long list below: the first repeats the
    // per-property test with this block and kind, the second does the cast that WriteAttribute is
    // given for integers.
    const auto written = [&](int flag) { return IsPropertyWritten(p, kind, PropertyFlag(flag)); };
    const auto integer = [this](const wxChar* name, int value) {
        stream_->WriteAttribute(name, static_cast<std::int32_t>(value));
    };
    if (written(kLineEquationStyleFlag)) {
        const wxString style = LineEquationStyleText(p.GetLineEquationStyle(kind));
        if (!style.empty()) stream_->WriteAttribute(wxS("line_eq_style"), style);
    }
    if (written(kPinnedFlag)) integer(wxS("pinned"), BoolAttribute(p.GetPinned(kind)));
    if (written(kPermanentFlag)) integer(wxS("permanent"), BoolAttribute(p.GetPermanent(kind)));
    // Passed on as the number it is, without BoolAttribute, unlike the flags around it; tic_count
    // and angle_congruence_style are treated the same way.
    if (written(kAngleDegreesFlag)) integer(wxS("angle_degrees"), p.GetAngleDegrees(kind));
    // The same flag is tested in WriteEnvelopeProperties. When both groups are written, the value
    // appears in both elements, so a change to its format has to be made in both places.
    if (written(kTransparencyFlag)) integer(wxS("transparency"), p.GetTransparency(kind));
    if (written(kSmartBoardModeFlag)) integer(wxS("smartboard"), BoolAttribute(p.GetSmartBoardMode(kind)));
    if (written(kTicCountFlag)) integer(wxS("tic_count"), p.GetTicCount(kind));
    if (written(kHideSymbolFlag)) integer(wxS("hide_symbol"), BoolAttribute(p.GetHideSymbol(kind)));
    if (written(kAngleCongruenceStyleFlag)) integer(wxS("angle_congruence_style"), p.GetAngleCongruenceStyle(kind));
    stream_->EndElement();
}

void ktDocXmlOutputVisitor::WriteEnvelopeProperties(const ktDisplayProperties& p, int kind) {
    if (!IsPropertyWritten(p, kind, kEnvelopePropertiesMask)) return;
    stream_->StartElement(wxS("envelope_properties"));
    if (IsPropertyWritten(p, kind, PropertyFlag(kTransparencyFlag)))
        stream_->WriteAttribute(wxS("transparency"), static_cast<std::int32_t>(p.GetTransparency(kind)));
    if (IsPropertyWritten(p, kind, PropertyFlag(kHideDuringDragFlag)))
        stream_->WriteAttribute(wxS("hide_during_drag"), BoolAttribute(p.GetHideDuringDrag(kind)));
    stream_->EndElement();
}

void ktDocXmlOutputVisitor::WriteMathProperties(const ktDisplayProperties& p, int kind) {
    if (!IsPropertyWritten(p, kind, kMathPropertiesMask)) return;
    stream_->StartElement(wxS("math_properties"));
    if (IsPropertyWritten(p, kind, PropertyFlag(kAngleModeFlag))) {
        // The text is fetched before the attribute is started, so that an unlisted mode leaves the
        // attribute out instead of writing it empty.
        const wxString mode = AngleModeText(p.GetAngleMode(kind));
        if (!mode.empty()) stream_->WriteAttribute(wxS("angle_mode"), mode);
    }
    if (IsPropertyWritten(p, kind, PropertyFlag(kIntVarComplexityFlag)))
        stream_->WriteAttribute(wxS("iv_complexity"), static_cast<std::int32_t>(p.GetIntVarComplexity(kind)));
    if (IsPropertyWritten(p, kind, PropertyFlag(kDecimalDigitsFlag)))
        stream_->WriteAttribute(wxS("decimal_digits"), static_cast<std::int32_t>(p.GetDecimalDigits(kind)));
    stream_->EndElement();
}

void ktDocXmlOutputVisitor::WriteAxisProperties(const ktDisplayProperties& p, int kind) {
    // Repeats the early exit of WriteDisplayProperties, because this method is not reached through
    // it and has to reject an empty block itself.
    if (p.GetPropertyMask().IsEmpty() && !IsForceDisplayProperties()) return;
    if (!IsPropertyWritten(p, kind, kAxisPropertiesMask)) return;
    stream_->StartElement(wxS("axis_properties"));
    if (IsPropertyWritten(p, kind, PropertyFlag(kAxisUnitsFlag))) {
        const wxString units = AxisUnitsText(p.GetAxisUnits(kind));
        if (!units.empty()) stream_->WriteAttribute(wxS("units"), units);
    }
    if (IsPropertyWritten(p, kind, PropertyFlag(kAxisSubdivisionsFlag)))
        stream_->WriteAttribute(wxS("subdivisions"), static_cast<std::int32_t>(p.GetAxisSubdivisions(kind)));
    if (IsPropertyWritten(p, kind, PropertyFlag(kAxisLabelsFlag)))
        stream_->WriteAttribute(wxS("labels"), BoolAttribute(p.GetAxisLabels(kind)));
    stream_->EndElement();
}

// Plot and table properties are whole records that only a block owning them writes;
// the force switch does not apply to them.
void ktDocXmlOutputVisitor::WritePlotProperties(const ktDisplayProperties& p, int kind) {
    // Asks the block directly instead of IsPropertyWritten; that is what keeps the force switch
    // out of this group.
    if (!p.HasAnyOf(PropertyFlag(kPlotPropertiesFlag))) return;
    const ktPlotProperties plot = p.GetPlotProperties(kind);
    stream_->StartElement(wxS("plot_properties"));
    WriteColour(plot.GetAxesColour(), wxS("axes_color"));
    WriteColour(plot.GetAxesTextColour(), wxS("axes_font_color"));
    stream_->WriteAttribute(wxS("axes_style"), static_cast<std::int32_t>(plot.GetAxesStyle()));
    stream_->WriteAttribute(wxS("axes_width"), static_cast<std::int32_t>(plot.GetAxesWidth()));
    stream_->WriteAttribute(wxS("title"), plot.GetTitle());
    WriteColour(plot.GetTitleColour(), wxS("title_color"));
    // An unset title font leaves out all six title_font_ attributes. The axes font below has no
    // such test and is always written, under plain names.
    if (plot.GetTitleFont().IsOk()) WriteFont(plot.GetTitleFont(), wxS("title_font_"));
    WriteFont(plot.GetAxesFont(), wxString());
    // The layers are child elements, so they come after all attributes of plot_properties, which
    // XML keeps in the start tag. The id is the zero-based layer number and ties each record to
    // its layer.
    for (int layer = 0; layer < ktPlotProperties::kLayerCount; ++layer) {
        stream_->StartElement(wxS("plot_layer_properties"));
        stream_->WriteAttribute(wxS("id"), static_cast<std::int32_t>(layer));
        WriteColour(plot.GetLayerColour(layer), wxS("layer_color"));
        stream_->WriteAttribute(wxS("layer_style"), static_cast<std::int32_t>(plot.GetLayerStyle(layer)));
        stream_->WriteAttribute(wxS("layer_width"), static_cast<std::int32_t>(plot.GetLayerWidth(layer)));
        stream_->EndElement();
    }
    stream_->EndElement();
}

void ktDocXmlOutputVisitor::WriteTableProperties(const ktDisplayProperties& p, int kind) {
    if (!p.HasAnyOf(PropertyFlag(kTablePropertiesFlag))) return;
    const ktTableProperties table = p.GetTableProperties(kind);
    stream_->StartElement(wxS("table_properties"));
    WriteFont(table.GetFont(), wxString());
    // The colour has a longer name than in text_properties, where it is just color; the font
    // beside it still uses the plain names.
    WriteColour(table.GetFontColour(), wxS("table_font_color"));
    stream_->WriteAttribute(wxS("show_labels"), BoolAttribute(table.GetShowRowLabels()));
    stream_->WriteAttribute(wxS("horz_alignment"), static_cast<std::int32_t>(table.GetHorizontalAlignment()));
    stream_->WriteAttribute(wxS("vert_alignment"), static_cast<std::int32_t>(table.GetVerticalAlignment()));
    stream_->WriteAttribute(wxS("title"), table.GetTitle());
    WriteColour(table.GetTitleColour(), wxS("title_color"));
    if (table.GetTitleFont().IsOk()) WriteFont(table.GetTitleFont(), wxS("title_font_"));
    stream_->EndElement();
}

// Independent of the display block and the force switch: all seven flags are written each time.
// The name attribute is a 1 or 0 for showing the name, not the name itself, which the visitors
// write on the parent element.
void ktDocXmlOutputVisitor::WriteResultSettings(const ktResultOptions& source) {
    const ktResultOptions options = source;
    stream_->StartElement(wxS("result_settings"));
    stream_->WriteAttribute(wxS("diagram"), BoolAttribute(options.ShowInDiagram));
    stream_->WriteAttribute(wxS("output"), BoolAttribute(options.ShowInOutput));
    stream_->WriteAttribute(wxS("output_if_too_big"), BoolAttribute(options.ShowInOutputIfTooBig));
    stream_->WriteAttribute(wxS("name"), BoolAttribute(options.ShowName));
    stream_->WriteAttribute(wxS("intermediate"), BoolAttribute(options.ShowIntermediate));
    stream_->WriteAttribute(wxS("assumptions"), BoolAttribute(options.UseAssumptions));
    stream_->WriteAttribute(wxS("substitute"), BoolAttribute(options.SubIntermediate));
    stream_->EndElement();
}

}  // namespace qb
