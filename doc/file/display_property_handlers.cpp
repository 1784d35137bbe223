/*
 * Turns the attributes of formatting elements into display-property blocks, plot and table
 * records, per-kind defaults and result options. The state the handlers share sits in the parser:
 * a pending block, the current item and lists of child values. A group element copies a block,
 * lets its Apply change the copy and stores it back, so the order of the elements in the text
 * decides what a later group builds on. Plot and table records start from their kind's defaults
 * instead and reach an item only while one is current. Registration has to come before parsing,
 * and each registered handler object serves all elements of its name.
 */
#include "doc/file/display_property_handlers.h"

#include "doc/file/xml_attribute_map.h"
#include "doc/items/item.h"

namespace qb {

namespace {
// The attribute as text; empty when the element does not carry it.
wxString AttributeText(XmlAttributeMap& attributes, const wchar_t* name) { return wxString(attributes[name]); }

// An attribute that is present but empty counts as absent, so the helpers below treat both alike.
bool HasAttribute(XmlAttributeMap& attributes, const wchar_t* name) { return !attributes[name].empty(); }

using Handler = ktDocXmlParser::ktDocXmlHandler;

// Calls `set` with the attribute read as a whole decimal integer; nothing when it is
// absent or does not convert (which goes to the load report).
template <typename Setter>
void WithInteger(const Handler& handler, XmlAttributeMap& attributes, const wchar_t* name, Setter set) {
    // The 0 is only a placeholder: `set` runs just when the read succeeds, so a bad number never
    // overwrites a value with 0.
    int value = 0;
    if (handler.ReadGivenInteger(attributes, name, value)) set(value);
}

// Takes no handler, unlike its two neighbours: ReadBool gets the text alone, so nothing is noted
// from here.
template <typename Setter>
void WithBool(XmlAttributeMap& attributes, const wchar_t* name, Setter set) {
    if (HasAttribute(attributes, name)) set(ktXMLHandler::ReadBool(AttributeText(attributes, name)));
}

// A colour that is no hexadecimal number is black, and goes to the load report.
template <typename Setter>
void WithColour(const Handler& handler, XmlAttributeMap& attributes, const wchar_t* name, Setter set) {
    // The check keeps an absent colour from being read out of an empty text and set over the one
    // the block already has.
    if (HasAttribute(attributes, name)) set(handler.ReadColourNoted(AttributeText(attributes, name)));
}

// The six font attributes after `prefix`, as ReadFont reads them; a number that is no
// number goes to the load report.
ktFontDescription ReadPrefixedFont(const Handler& handler, XmlAttributeMap& attributes, const wxString& prefix) {
    // Joins prefix and suffix into the attribute's name: "title_font_" and "size" give
    // "title_font_size", an empty prefix gives plain "size". The fallback for a number is 0.
    const auto number = [&](const wchar_t* suffix) {
        return handler.ReadIntegerOr(attributes, (prefix + suffix).ToStdWstring(), 0);
    };
    // Only the name goes through ReadFont. The five other texts are passed empty because their
    // fields are filled below by `number`, which reads through the handler and so can report a bad
    // value.
    ktFontDescription font = ktXMLHandler::ReadFont(wxString(), wxString(), wxString(), wxString(), wxString(),
                                                    wxString(attributes[(prefix + wxS("name")).ToStdWstring()]));
    font.pointSize = number(L"size");
    font.family = number(L"family");
    font.style = number(L"style");
    font.weight = number(L"weight");
    // Underlining is stored as a number in the text; every value but 0 turns it on.
    font.underlined = number(L"underline") != 0;
    return font;
}

// The size alone decides whether a font is given. An element with a font name but no size counts
// as having none, and the caller then keeps the old font or takes a default one.
bool HasPrefixedFont(XmlAttributeMap& attributes, const wxString& prefix) {
    return !attributes[(prefix + wxS("size")).ToStdWstring()].empty();
}

// Layer 3 gives "plot_layer_properties_3". The result must match the key DXH_PlotLayerProperties
// builds from the "id" text, or the layer's values are not found.
wxString PlotLayerKey(int layer) { return wxString::Format("%s_%d", "plot_layer_properties", layer); }

// Sets `block` as the current item's display properties and as the pending block, so
// that the groups that follow build on it. Nothing without a current item.
void SetOnCurrentItem(ktDocXmlParser& parser, const ktDisplayProperties& block) {
    // The parser hands out a weak reference; the locked pointer keeps the item alive until both
    // stores are done.
    const ktItemPtr item = parser.GetCurrentItem().lock();
    if (!item) return;
    // The group elements have stored this block already, but the plot and table handlers call here
    // directly and rely on this line to make their block the pending one.
    parser.SetPendingDisplayProperties(block);
    item->SetDisplayProperties(block);
}

// The current item's own block, or the pending block between items.
ktDisplayProperties CurrentItemBlockOrPending(const ktDocXmlParser& parser) {
    if (const ktItemPtr item = parser.GetCurrentItem().lock()) return item->GetDisplayProperties();
    return parser.GetPendingDisplayProperties();
}
}  // namespace

// One object per element name is created here, so members such as the plot record and the settings
// index outlive a single element. A handler that must start afresh has to reset them in its
// StartElement.
void RegisterDisplayPropertyHandlers(ktDocXmlParser& parser) {
    parser.RegisterHandler("fill_properties", std::make_shared<DXH_FillProperties>(parser));
    parser.RegisterHandler("line_properties", std::make_shared<DXH_LineProperties>(parser));
    parser.RegisterHandler("arrow_properties", std::make_shared<DXH_ArrowProperties>(parser));
    parser.RegisterHandler("point_properties", std::make_shared<DXH_PointProperties>(parser));
    parser.RegisterHandler("text_properties", std::make_shared<DXH_TextProperties>(parser));
    parser.RegisterHandler("visible_properties", std::make_shared<DXH_VisibleProperties>(parser));
    parser.RegisterHandler("misc_properties", std::make_shared<DXH_MiscProperties>(parser));
    parser.RegisterHandler("envelope_properties", std::make_shared<DXH_EnvelopeProperties>(parser));
    parser.RegisterHandler("math_properties", std::make_shared<DXH_MathProperties>(parser));
    parser.RegisterHandler("axis_properties", std::make_shared<DXH_AxisProperties>(parser));
    parser.RegisterHandler("plot_properties", std::make_shared<DXH_PlotProperties>(parser));
    parser.RegisterHandler("plot_layer_properties", std::make_shared<DXH_PlotLayerProperties>(parser));
    parser.RegisterHandler("table_properties", std::make_shared<DXH_TableProperties>(parser));
    parser.RegisterHandler("settings", std::make_shared<DXH_Settings>(parser));
    parser.RegisterHandler("result_settings", std::make_shared<DXH_ResultSettings>(parser));
}

// --- The group elements --------------------------------------------------------------------

void DXH_DisplayPropertyGroup::StartElement(const XmlChString&, XmlAttributeMap& attributes) {
    ktDocXmlParser* parser = Parser();
    if (parser == nullptr) return;
    // Starting from the item's own block leaves out what is pending, while starting from the
    // pending block carries what earlier groups left there over to the item.
    ktDisplayProperties block = source_ == Source::kCurrentItemBlock ? CurrentItemBlockOrPending(*parser)
                                                                     : parser->GetPendingDisplayProperties();
    Apply(block, attributes);
    // Needed besides the call below, which stores nothing when no item is current: this line is
    // what lets groups accumulate between items and inside a settings section.
    parser->SetPendingDisplayProperties(block);
    // A pending-only group stops here. Its values reach the item if the next group starts from the
    // pending block; a group that starts from the item's own block replaces them.
    if (source_ != Source::kPendingBlockOnly) SetOnCurrentItem(*parser, block);
}

void DXH_FillProperties::Apply(ktDisplayProperties& block, XmlAttributeMap& attributes) const {
    WithColour(*this, attributes, L"color", [&](const ktColour& c) { block.SetFillColor(c); });
    WithInteger(*this, attributes, L"style", [&](int v) { block.SetFillStyle(v); });
}

void DXH_LineProperties::Apply(ktDisplayProperties& block, XmlAttributeMap& attributes) const {
    WithColour(*this, attributes, L"color", [&](const ktColour& c) { block.SetLineColor(c); });
    // Older files packed the width into the style's upper bits.
    WithInteger(*this, attributes, L"style", [&](int v) {
        // The low twelve bits are the style and the rest is the width: 12290 is 3 * 4096 + 2, so
        // the width is 3 and the style 2. A plain style such as 2 shifts to 0 and leaves the width
        // alone.
        const int packedWidth = v >> 12;
        if (packedWidth == 0) {
            block.SetLineStyle(v);
        } else {
            // 4095 is the mask of the low twelve bits, the part the shift above drops.
            block.SetLineStyle(v & 4095);
            block.SetLineWidth(packedWidth);
        }
    });
    // After the style, so that an explicit width wins over a packed one.
    WithInteger(*this, attributes, L"width", [&](int v) { block.SetLineWidth(v < 1 ? 1 : v); });
}

void DXH_ArrowProperties::Apply(ktDisplayProperties& block, XmlAttributeMap& attributes) const {
    // The number in "arrow_placement" is stored as the arrowhead size.
    WithInteger(*this, attributes, L"arrow_placement", [&](int v) { block.SetArrowheadSize(v); });
    WithBool(attributes, L"show_arrowheads", [&](bool v) { block.SetArrowheadVisible(v); });
}

void DXH_PointProperties::Apply(ktDisplayProperties& block, XmlAttributeMap& attributes) const {
    WithColour(*this, attributes, L"color", [&](const ktColour& c) { block.SetPointColor(c); });
    WithInteger(*this, attributes, L"size", [&](int v) { block.SetPointSize(v); });
}

void DXH_TextProperties::Apply(ktDisplayProperties& block, XmlAttributeMap& attributes) const {
    WithColour(*this, attributes, L"color", [&](const ktColour& c) { block.SetTextColor(c); });
    // The font is replaced as a whole: with a size given, a missing "weight" becomes 0 and is not
    // taken from the block's old font.
    if (HasPrefixedFont(attributes, wxString())) block.SetTextFont(ReadPrefixedFont(*this, attributes, wxString()));
}

void DXH_VisibleProperties::Apply(ktDisplayProperties& block, XmlAttributeMap& attributes) const {
    WithBool(attributes, L"visible", [&](bool v) { block.SetVisible(v); });
}

void DXH_MiscProperties::Apply(ktDisplayProperties& block, XmlAttributeMap& attributes) const {
    const wxString style = AttributeText(attributes, L"line_eq_style");
    // Any other text, or none, sets no style and the block keeps what it had.
    // ktDocIO::MarkLineDirtyVisitor depends on this to tell measures with a style of their own
    // from those that follow their kind.
    if (style == wxS("homogeneous")) block.SetLineEquationStyle(0);
    else if (style == wxS("slope_intercept")) block.SetLineEquationStyle(1);
    WithBool(attributes, L"pinned", [&](bool v) { block.SetPinned(v); });
    WithBool(attributes, L"permanent", [&](bool v) { block.SetPermanent(v); });
    WithInteger(*this, attributes, L"angle_degrees", [&](int v) { block.SetAngleDegrees(v); });
    WithInteger(*this, attributes, L"transparency", [&](int v) { block.SetTransparency(v); });
    WithBool(attributes, L"smartboard", [&](bool v) { block.SetSmartBoardMode(v); });
    WithInteger(*this, attributes, L"tic_count", [&](int v) { block.SetTicCount(v); });
    WithBool(attributes, L"hide_symbol", [&](bool v) { block.SetHideSymbol(v); });
    WithInteger(*this, attributes, L"angle_congruence_style", [&](int v) { block.SetAngleCongruenceStyle(v); });
}

void DXH_EnvelopeProperties::Apply(ktDisplayProperties& block, XmlAttributeMap& attributes) const {
    // Sets the same value as "transparency" in "misc_properties"; when an item carries both, the
    // later element wins.
    WithInteger(*this, attributes, L"transparency", [&](int v) { block.SetTransparency(v); });
    WithBool(attributes, L"hide_during_drag", [&](bool v) { block.SetHideDuringDrag(v); });
}

void DXH_MathProperties::Apply(ktDisplayProperties& block, XmlAttributeMap& attributes) const {
    // The comparison is exact: "Degrees" is no angle mode.
    const wxString mode = AttributeText(attributes, L"angle_mode");
    // An absent or unknown mode leaves the block's mode as it was.
    if (mode == wxS("degrees")) block.SetAngleMode(1);
    else if (mode == wxS("radians")) block.SetAngleMode(0);
    WithInteger(*this, attributes, L"iv_complexity", [&](int v) { block.SetIntVarComplexity(v); });
    WithInteger(*this, attributes, L"decimal_digits", [&](int v) { block.SetDecimalDigits(v); });
}

void DXH_AxisProperties::Apply(ktDisplayProperties& block, XmlAttributeMap& attributes) const {
    const wxString units = AttributeText(attributes, L"units");
    // These codes are not those of the angle mode: radians are 2 here and 0 there, degrees are 1
    // in both. An unknown unit changes nothing.
    if (units == wxS("decimal")) block.SetAxisUnits(0);
    else if (units == wxS("degrees")) block.SetAxisUnits(1);
    else if (units == wxS("radians")) block.SetAxisUnits(2);
    WithInteger(*this, attributes, L"subdivisions", [&](int v) { block.SetAxisSubdivisions(v); });
    // Every number but 0 turns the labels on, whereas the table's "show_labels" accepts only 1.
    WithInteger(*this, attributes, L"labels", [&](int v) { block.SetAxisLabels(v != 0); });
}

// --- Plot and table properties -------------------------------------------------------------

void DXH_PlotProperties::StartElement(const XmlChString&, XmlAttributeMap& attributes) {
    // The record is a member that the previous plot has filled, so it is reset to the plot kind's
    // defaults; otherwise that plot's values would show through wherever this element has no
    // attribute.
    properties_ = ktDisplayProperties().GetPlotProperties(kPlotDisplayKind);
    WithColour(*this, attributes, L"axes_color", [&](const ktColour& c) { properties_.SetAxesColour(c); });
    WithColour(*this, attributes, L"axes_font_color", [&](const ktColour& c) { properties_.SetAxesTextColour(c); });
    // The axes font is taken from the attributes whether or not a size is given, unlike the title
    // font below.
    properties_.SetAxesFont(ReadPrefixedFont(*this, attributes, wxString()));
    WithInteger(*this, attributes, L"axes_style", [&](int v) { properties_.SetAxesStyle(v); });
    WithInteger(*this, attributes, L"axes_width", [&](int v) { properties_.SetAxesWidth(v); });
    // Set without a check, so an element with no "title" gets an empty title.
    properties_.SetTitle(AttributeText(attributes, L"title"));
    WithColour(*this, attributes, L"title_color", [&](const ktColour& c) { properties_.SetTitleColour(c); });
    properties_.SetTitleFont(HasPrefixedFont(attributes, wxS("title_font_"))
                                 ? ReadPrefixedFont(*this, attributes, wxS("title_font_"))
                                 : ktFontDescription());
}

// Runs once the layer children have left their values in the parser, merges them into the record
// begun by StartElement and gives the result to the item.
void DXH_PlotProperties::EndElement(const XmlChString&, wxString) {
    ktDocXmlParser& parser = *Parser();
    for (int layer = 0; layer < ktPlotProperties::kLayerCount; ++layer) {
        const wxString key = PlotLayerKey(layer);
        // A layer without a complete list of three values keeps its defaults.
        if (parser.ChildValueCount(key) != 3) continue;
        int width = 0;
        int style = 0;
        // A text that is no integer keeps the layer's value; one the element carried goes
        // to the load report (a missing one is no fault of the file).
        const wxString widthText = parser.GetChildValue(key, 1);
        const wxString styleText = parser.GetChildValue(key, 2);
        // The positions follow the order in which DXH_PlotLayerProperties adds the values: colour
        // 0, width 1, style 2.
        const wxString colourText = parser.GetChildValue(key, 0);
        if (!ReadInteger(widthText, width)) {
            width = properties_.GetLayerWidth(layer);
            if (!widthText.empty()) NoteValueNotANumber();
        }
        if (!ReadInteger(styleText, style)) {
            style = properties_.GetLayerStyle(layer);
            if (!styleText.empty()) NoteValueNotANumber();
        }
        // An empty colour is read without an entry in the load report. Unlike width and style, the
        // layer's former colour is not kept: the result of the read replaces it.
        properties_.SetLayer(layer, colourText.empty() ? ReadColour(colourText) : ReadColourNoted(colourText), width,
                             style);
    }
    const ktItemPtr item = parser.GetCurrentItem().lock();
    if (!item) return;
    // Starting from the item's own block changes only the plot record and keeps the item's other
    // properties.
    ktDisplayProperties block = item->GetDisplayProperties();
    block.SetPlotProperties(properties_);
    SetOnCurrentItem(parser, block);
}

void DXH_PlotLayerProperties::StartElement(const XmlChString&, XmlAttributeMap& attributes) {
    ktDocXmlParser& parser = *Parser();
    const wxString key = wxString::Format("%s_%s", "plot_layer_properties", AttributeText(attributes, L"id"));
    // Without the clearing, a second element with the same id would bring the list to six values,
    // and the plot would skip the layer. As it is, the last one wins.
    parser.ClearChildValues(key);
    // All three values are added even when empty. An absent width thus holds its place, and the
    // style cannot slip into position 1.
    parser.AddChildValue(key, AttributeText(attributes, L"layer_color"));
    parser.AddChildValue(key, AttributeText(attributes, L"layer_width"));
    parser.AddChildValue(key, AttributeText(attributes, L"layer_style"));
}

void DXH_TableProperties::StartElement(const XmlChString&, XmlAttributeMap& attributes) {
    // A local record is enough here, as everything comes from this one element's attributes; the
    // plot has to wait for its children.
    ktTableProperties table = ktDisplayProperties().GetTableProperties(kTableDisplayKind);
    WithColour(*this, attributes, L"title_color", [&](const ktColour& c) { table.SetTitleColour(c); });
    table.SetTitle(AttributeText(attributes, L"title"));
    table.SetTitleFont(HasPrefixedFont(attributes, wxS("title_font_")) ? ReadPrefixedFont(*this, attributes, wxS("title_font_"))
                                                                        : ktFontDescription());
    WithColour(*this, attributes, L"table_font_color", [&](const ktColour& c) { table.SetFontColour(c); });
    table.SetFont(ReadPrefixedFont(*this, attributes, wxString()));
    WithInteger(*this, attributes, L"horz_alignment", [&](int v) { table.SetHorizontalAlignment(v); });
    WithInteger(*this, attributes, L"vert_alignment", [&](int v) { table.SetVerticalAlignment(v); });
    // Only 1 shows the row labels and any other number hides them; an absent attribute keeps the
    // kind's default.
    WithInteger(*this, attributes, L"show_labels", [&](int v) { table.SetShowRowLabels(v == 1); });

    ktDocXmlParser& parser = *Parser();
    // Checked after the attributes are read, so values that are no numbers reach the load report
    // even when there is no item to take the table.
    const ktItemPtr item = parser.GetCurrentItem().lock();
    if (!item) return;
    ktDisplayProperties block = item->GetDisplayProperties();
    block.SetTableProperties(table);
    SetOnCurrentItem(parser, block);
}

// --- Settings and result options -----------------------------------------------------------

void DXH_Settings::StartElement(const XmlChString&, XmlAttributeMap& attributes) {
    // The index is a display kind, counted from 0 as ktDocFileIO::WriteSettings writes it.
    ReadGivenInteger(attributes, L"index", index_);
    // No current item: the display-property children fill only the pending block, and
    // registering starts that block with an empty mask.
    Parser()->RegisterItem(wxString(), ktItemWeakRef(), -1);
}

// By now the child groups have gathered their values in the pending block, which becomes the
// defaults of the kind read at the start.
void DXH_Settings::EndElement(const XmlChString&, wxString) {
    // SetKindDefaults ignores a number that is no display kind.
    Parser()->SetKindDefaults(index_, Parser()->GetPendingDisplayProperties());
}

void DXH_ResultSettings::StartElement(const XmlChString&, XmlAttributeMap& attributes) {
    // Starts from the type's own defaults and not from the options already pending, so each
    // element replaces the whole set and an absent attribute means the default.
    ktResultOptions options;
    WithBool(attributes, L"diagram", [&](bool v) { options.ShowInDiagram = v; });
    WithBool(attributes, L"output", [&](bool v) { options.ShowInOutput = v; });
    WithBool(attributes, L"output_if_too_big", [&](bool v) { options.ShowInOutputIfTooBig = v; });
    WithBool(attributes, L"name", [&](bool v) { options.ShowName = v; });
    WithBool(attributes, L"intermediate", [&](bool v) { options.ShowIntermediate = v; });
    WithBool(attributes, L"assumptions", [&](bool v) { options.UseAssumptions = v; });
    WithBool(attributes, L"substitute", [&](bool v) { options.SubIntermediate = v; });
    Parser()->SetPendingResultOptions(options);
}

}  // namespace qb
