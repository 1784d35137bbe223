/*
 * Builds the submenus of display properties offered for the selected items and turns a chosen
 * entry back into an edit of them. AddPropertyMenus keeps the flags that all editable items share,
 * and MenuBuilder makes a submenu for what is left, ticking the values of the last item. An
 * entry's menu id is the first reserved id plus its index in choices_, which is how FindChoice
 * gets from a command id back to the recorded choice. EditOf then makes the edit, and
 * ChangesAnything tells whether it would alter at least one item. The choices live in one shared
 * manager and are replaced at the next build, so a choice has to be used or copied before then.
 */
#include "ui/drawview/display_property_menus.h"

#include <wx/dcmemory.h>
#include <wx/intl.h>
#include <wx/pen.h>
#include <wx/menu.h>
#include <wx/windowid.h>

#include <map>
#include <memory>

#include "doc/items/display/display_kinds.h"
#include "doc/items/item.h"
#include "doc/model/doc.h"
#include "ui/dialogs/properties/display_property_rows.h"
#include "ui/widgets/colour_palette.h"

namespace qb {

namespace {

// The size of the colour entries' pictures.
const wxSize kSwatchSize(16, 12);

// Decides with IsYesNoFlag which field of a row value SameValue compares. A colour flag left out
// here would be compared by its number, and its swatches would be ticked by the wrong field.
bool IsColourFlag(int flag) {
    return flag == kFillColorFlag || flag == kLineColorFlag || flag == kPointColorFlag ||
           flag == kTextColorFlag;
}
bool IsYesNoFlag(int flag) {
    return flag == kAxisLabelsFlag || flag == kPinnedFlag || flag == kHideSymbolFlag ||
           flag == kArrowheadVisibleFlag;
}

// The row the value of a flag is read through; the text colour is read with the font.
ktPropertyRowSpec RowOf(int flag) {
    ktPropertyRowSpec row;
    row.flag = flag;
    row.editor = flag == kTextColorFlag ? ktPropertyEditor::kFont : ktPropertyEditor::kChoice;
    return row;
}

// Only the field that belongs to the flag's kind is compared; the others may hold defaults. A flag
// in neither list is taken as a number, such as the line width.
bool SameValue(int flag, const ktPropertyRowValue& a, const ktPropertyRowValue& b) {
    if (IsColourFlag(flag)) return a.colour == b.colour;
    if (IsYesNoFlag(flag)) return a.flag == b.flag;
    return a.number == b.number;
}

using Labelled = std::vector<std::pair<const char*, int>>;

// The picture of a colour entry: the colour in a thin grey frame (so that white shows on a
// white menu), and on the colour the selection has, a tick in black or white, whichever
// stands out on it. A menu entry cannot show both a check mark and a picture.
wxBitmap ColourSwatch(const wxColour& colour, bool current) {
    wxBitmap swatch(kSwatchSize, 24);
    FillBitmapWithColour(swatch, colour);
    wxMemoryDC dc(swatch);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(wxColour(128, 128, 128)));
    dc.DrawRectangle(wxPoint(0, 0), kSwatchSize);
    if (current) {
        // Luminance runs from 0 for black to 1 for white, so a navy swatch gets a white tick and a
        // yellow one a black tick.
        const bool dark = colour.GetLuminance() < 0.5;
        dc.SetPen(wxPen(dark ? *wxWHITE : *wxBLACK, 2));
        const wxPoint tick[] = {{4, 6}, {7, 9}, {12, 3}};
        dc.DrawLines(3, tick);
    }
    // The bitmap has to be released from the drawing context before it is handed on, as a bitmap
    // still selected into one must not be used elsewhere.
    dc.SelectObject(wxNullBitmap);
    return swatch;
}

// Collects one build's submenus; the maps order them by their translated labels.
class MenuBuilder {
  public:
    // The choices and the current properties are held by reference, so both must outlive the
    // builder. The choices must come in empty, because their count gives the next id.
    MenuBuilder(std::vector<ktPropertyMenuChoice>& choices, int firstId,
                const ktDisplayProperties& current, int kind)
        : choices_(choices), firstId_(firstId), current_(current), kind_(kind) {}

    // A submenu of named values; `translate` for the labels that are words.
    void Choices(const char* label, int flag, const Labelled& entries, bool translate) {
        const wxString title = wxGetTranslation(label);
        auto menu = std::make_unique<wxMenu>();
        const ktPropertyRowValue now = ReadPropertyRow(current_, kind_, RowOf(flag));
        for (const auto& [entry, number] : entries) {
            // Both fields are filled, as the flag decides which one counts: for "No" the number is
            // 0 and the flag false, for a line width of 3 only the number 3 is compared.
            ktPropertyRowValue value;
            value.number = number;
            value.flag = number != 0;
            Add(*menu, title, flag, translate ? wxGetTranslation(entry) : wxString(entry), value,
                SameValue(flag, value, now));
        }
        Keep(title, std::move(menu));
    }
    // The format makes the label only, and the value stays the plain number: with "%d%%", 30 is
    // shown as "30%" and recorded as 30. The labels are not translated.
    void Numbers(const char* label, int flag, const std::vector<int>& numbers,
                 const char* format = "%d") {
        Labelled entries;
        std::vector<std::string> texts;
        texts.reserve(numbers.size());
        for (const int number : numbers)
            texts.push_back(wxString::Format(format, number).ToStdString());
        // The pointers are taken only after all texts are in place: a vector that grows moves its
        // strings, and a short string keeps its characters inside itself. The texts live until
        // Choices returns, which has copied the labels into the menu by then.
        for (std::size_t i = 0; i < numbers.size(); ++i)
            entries.emplace_back(texts[i].c_str(), numbers[i]);
        Choices(label, flag, entries, false);
    }
    void YesNo(const char* label, int flag) { Choices(label, flag, {{"Yes", 1}, {"No", 0}}, true); }
    // "Yes" shows the symbol, which the block keeps as its hiding flag.
    void ShowSymbol(const char* label) {
        const wxString title = wxGetTranslation(label);
        auto menu = std::make_unique<wxMenu>();
        const bool hidden = current_.GetHideSymbol(kind_);
        // The recorded value is the hiding flag, the opposite of the label. With a hidden symbol,
        // "Yes" records false and is unticked (true != true), while "No" records true and is
        // ticked (false != true).
        for (const bool show : {true, false}) {
            ktPropertyRowValue value;
            value.flag = !show;
            Add(*menu, title, kHideSymbolFlag, show ? _("Yes") : _("No"), value, show != hidden);
        }
        Keep(title, std::move(menu));
    }
    void Colours(const char* label, int flag) {
        const wxString title = wxGetTranslation(label);
        auto menu = std::make_unique<wxMenu>();
        const ktPropertyRowValue now = ReadPropertyRow(current_, kind_, RowOf(flag));
        const ColourPalette& palette = GetColourPalette();
        // Every palette colour takes one of the reserved ids in each colour submenu, so a larger
        // palette uses them up sooner.
        for (int i = 0; i < palette.GetCount(); ++i) {
            const wxColour colour = palette.GetColour(i);
            ktPropertyRowValue value;
            value.colour = ktColour(colour.Red(), colour.Green(), colour.Blue(), colour.Alpha());
            const bool current = SameValue(flag, value, now);
            Add(*menu, title, flag,
                wxString::Format(wxS("(%d,%d,%d)"), colour.Red(), colour.Green(), colour.Blue()),
                value, current, ColourSwatch(colour, current));
        }
        Keep(title, std::move(menu));
    }
    // The size of the text's font, set in each item's own font.
    void TextSizes(const char* label) {
        const wxString title = wxGetTranslation(label);
        auto menu = std::make_unique<wxMenu>();
        const ktFontDescription font = current_.GetTextFont(kind_);
        for (const int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72}) {
            // The size goes into the choice just added, and only when Add succeeded: after a
            // refusal, back() would be the entry before it. The row value stays empty because
            // EditOf looks at textSize first. Without a usable font no size is ticked.
            if (Add(*menu, title, kTextFontFlag, wxString::Format(wxS("%d"), size),
                    ktPropertyRowValue(), font.IsOk() && font.pointSize == size))
                choices_.back().textSize = size;
        }
        Keep(title, std::move(menu));
    }
    // Switches of the text's font; each click flips its style in every item's font.
    void TextStyles(const char* label) {
        using enum ktPropertyEdit::FontStyle;
        const wxString title = wxGetTranslation(label);
        auto menu = std::make_unique<wxMenu>();
        const ktFontDescription font = current_.GetTextFont(kind_);
        const std::pair<const char*, ktPropertyEdit::FontStyle> styles[] = {
            {"Bold", kBold}, {"Italic", kItalic}, {"Underline", kUnderline}};
        for (const auto& [entry, style] : styles) {
            // The three styles are independent, so several can be ticked at once, unlike the
            // sizes. The tick shows the last item's font only; the choice records which style to
            // flip, not whether it ends up on or off.
            const bool on =
                font.IsOk() && (style == kBold     ? font.weight == font_code::kWeightBold
                                : style == kItalic ? font.style == font_code::kStyleItalic
                                                   : font.underlined);
            if (Add(*menu, title, kTextFontFlag, wxGetTranslation(entry), ktPropertyRowValue(), on))
                choices_.back().flipTextStyle = style;
        }
        Keep(title, std::move(menu));
    }
    // The caller passes the state to tick, already in the sense of the label. The answer is kept
    // in resultSwitch, and the flag only tells EditOf which option it is for.
    void ResultSwitch(const char* label, int flag, bool on) {
        const wxString title = wxGetTranslation(label);
        auto menu = std::make_unique<wxMenu>();
        for (const bool yes : {true, false}) {
            if (Add(*menu, title, flag, yes ? _("Yes") : _("No"), ktPropertyRowValue(), yes == on))
                choices_.back().resultSwitch = yes;
        }
        Keep(title, std::move(menu));
    }

    // The submenus collected since the last group go into one group menu.
    void Group(const char* label) {
        // Without this return, a selection to which none of the group's properties apply would
        // still go through the building of a group.
        if (loose_.empty()) return;
        auto group = std::make_unique<wxMenu>();
        // The group menu takes ownership of each submenu, hence release(). Clearing loose_
        // afterwards drops the emptied pointers, so the next group starts with its own submenus
        // only.
        for (auto& [title, menu] : loose_) group->AppendSubMenu(menu.release(), title);
        loose_.clear();
        // The finished group goes into groups_ rather than loose_, otherwise the next call of
        // Group would swallow it.
        Keep(wxGetTranslation(label), std::move(group), groups_);
    }

    // Meant to be called once, at the end: it hands all menus over to the target menu and leaves
    // the builder without them. The result is the number of entries inserted, so position 3 with
    // two submenus fills positions 3 and 4 and returns 2.
    std::size_t InsertInto(wxMenu& menu, std::size_t position) {
        // Groups and ungrouped submenus are merged into one map so that they are sorted together
        // by title rather than groups first.
        for (auto& [title, group] : groups_) loose_[title] = std::move(group);
        std::size_t inserted = 0;
        for (auto& [title, submenu] : loose_) {
            if (submenu->GetMenuItemCount() == 0) continue;
            menu.Insert(position + inserted, wxID_ANY, title, submenu.release());
            ++inserted;
        }
        loose_.clear();
        return inserted;
    }

  private:
    using Menus = std::map<wxString, std::unique_ptr<wxMenu>>;

    // False when the reserved ids are used up and the entry was left out.
    // A check item; with a picture, a plain item that shows its state in the picture (the
    // toolkit draws no picture beside a check mark).
    bool Add(wxMenu& menu, const wxString& title, int flag, const wxString& entry,
             const ktPropertyRowValue& value, bool checked, const wxBitmap& picture = wxNullBitmap) {
        // Keeps the ids inside the reserved block. A submenu whose entries were all refused stays
        // empty and is dropped by Keep, and callers must not touch choices_.back() after a false
        // result.
        if (choices_.size() >= static_cast<std::size_t>(ktDisplayPropertiesMenuManager::kIdCount))
            return false;
        // Taken before the choice is appended, so that id and index agree: the first entry gets
        // firstId_, the third firstId_ + 2. FindChoice relies on this, so an entry must not be
        // recorded without its menu item or in another order.
        const int id = firstId_ + static_cast<int>(choices_.size());
        choices_.push_back({title, flag, value, std::nullopt, std::nullopt, std::nullopt});
        // Check items rather than radio ones: a radio group would mark its first entry
        // when the selection's value is none of the offered ones.
        if (!picture.IsOk()) {
            menu.AppendCheckItem(id, entry)->Check(checked);
            return true;
        }
        // The picture is given before the entry joins the menu, which builds its look then.
        auto* item = new wxMenuItem(&menu, id, entry);
        item->SetBitmap(picture);
        menu.Append(item);
        return true;
    }
    void Keep(const wxString& title, std::unique_ptr<wxMenu> menu) {
        Keep(title, std::move(menu), loose_);
    }
    // Menus without entries are destroyed here, so no submenu opens onto nothing. The translated
    // title is the key, so titles collected in the same map have to differ.
    static void Keep(const wxString& title, std::unique_ptr<wxMenu> menu, Menus& into) {
        if (menu->GetMenuItemCount() > 0) into[title] = std::move(menu);
    }

    // Owned by the manager and still needed after the builder is gone, when the user's click is
    // looked up.
    std::vector<ktPropertyMenuChoice>& choices_;
    int firstId_;
    const ktDisplayProperties& current_;
    int kind_;
    // Submenus made since the last call of Group; those left at the end go to the top level.
    Menus loose_;
    Menus groups_;
};

}  // namespace

// Made on first use and shared by all callers, so the ids are reserved once, and a build for one
// menu replaces the choices of the one before.
ktDisplayPropertiesMenuManager& ktDisplayPropertiesMenuManager::Get() {
    static ktDisplayPropertiesMenuManager manager;
    return manager;
}

ktDisplayPropertiesMenuManager::ktDisplayPropertiesMenuManager()
    : firstId_(wxIdManager::ReserveId(kIdCount)) {}

// Null for an id outside the reserved block and for a reserved one that the last build did not
// use. The pointer goes into choices_ and is valid only until the next AddPropertyMenus.
const ktPropertyMenuChoice* ktDisplayPropertiesMenuManager::FindChoice(int id) const {
    if (id < firstId_ || id > LastId()) return nullptr;
    const auto index = static_cast<std::size_t>(id - firstId_);
    return index < choices_.size() ? &choices_[index] : nullptr;
}

std::size_t ktDisplayPropertiesMenuManager::AddPropertyMenus(wxMenu& menu, std::size_t position,
                                                             ktDoc& document) {
    // Cleared before the early return, so that with nothing editable selected the ids of an
    // earlier menu no longer find a choice.
    choices_.clear();
    const std::vector<ktItemPtr> items = ktSelectionProperties::EditableItems(document);
    if (items.empty()) return 0;
    // Starts with everything and loses what an item cannot take: a line and a point selected
    // together are offered only the properties that both have.
    ktPropertyMask applicable = ktPropertyMask::All();
    for (const ktItemPtr& item : items)
        applicable &= ktSelectionProperties::ItemApplicableMask(*item);
    // The values shown are those of the last selected item, for its own kind.
    const ktItem& last = *items.back();
    const int kind = last.GetDisplayKind();
    // A local copy that the builder refers to until the end of this function.
    const ktDisplayProperties current = last.GetDisplayProperties();
    const auto has = [&applicable](int flag) { return applicable.Test(flag); };

    // Where a submenu lands depends on the order of these calls: Group gathers what was built
    // since the previous Group, and what follows the last one stays at the top level. The order on
    // screen does not, as it comes from the sorted titles.
    MenuBuilder build(choices_, firstId_, current, kind);
    if (has(kLineWidthFlag)) build.Numbers("Line Thickness", kLineWidthFlag, {1, 2, 3, 4, 5});
    if (has(kLineStyleFlag))
        build.Choices("Line Style", kLineStyleFlag,
                      {{"Solid", 100},
                       {"Dot", 101},
                       {"Long Dash", 102},
                       {"Short Dash", 103},
                       {"Dot Dash", 104}},
                      true);
    if (has(kLineColorFlag)) build.Colours("Line Color", kLineColorFlag);
    build.Group("Line Properties");
    if (has(kFillStyleFlag))
        build.Choices("Fill Style", kFillStyleFlag, FillStyleChoices(), true);
    if (has(kFillColorFlag)) build.Colours("Fill Color", kFillColorFlag);
    if (has(kTransparencyFlag))
        build.Numbers("Transparency", kTransparencyFlag,
                      {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}, "%d%%");
    build.Group("Fill Properties");
    if (has(kPointColorFlag)) build.Colours("Point Color", kPointColorFlag);
    if (has(kPointSizeFlag)) build.Numbers("Point Size", kPointSizeFlag, {1, 2, 3, 4, 5});
    build.Group("Point Properties");
    if (has(kTextColorFlag)) build.Colours("Text Color", kTextColorFlag);
    if (has(kTextFontFlag)) {
        build.TextSizes("Text Size");
        build.TextStyles("Text Style");
    }
    build.Group("Text Properties");
    if (has(kAxisLabelsFlag)) build.YesNo("Show Labels", kAxisLabelsFlag);
    if (has(kAxisSubdivisionsFlag))
        build.Choices("Subdivisions", kAxisSubdivisionsFlag,
                      {{"Auto", 999}, {"None", 0}, {"2", 2}, {"5", 5}, {"10", 10}}, true);
    if (has(kAxisUnitsFlag))
        build.Choices("Units", kAxisUnitsFlag, {{"Decimal", 0}, {"Degrees", 1}, {"Radians", 2}},
                      true);
    build.Group("Axis Properties");
    // The results' switches, read from the single selected result (on when there is none
    // to read).
    if (kind == kCalculationDisplayKind) {
        ktResultOptions options;
        // Options are read only for a lone item that has them. With two results selected, read is
        // false and all three switches are ticked at "Yes", whatever the results hold.
        const bool read = items.size() == 1 && last.GetOutputName(options);
        build.ResultSwitch("Use Assumptions", kUseAssumptionsFlag, !read || options.UseAssumptions);
        // The option is the opposite of the label: a result that substitutes its intermediate
        // variables shows "No". EditOf turns the answer round in the same way, so the two must
        // change together.
        build.ResultSwitch("Use Intermediate Variables", kUseIntermediateVariablesFlag,
                           !read || !options.SubIntermediate);
        build.ResultSwitch("Show Name", kShowNameFlag, !read || options.GetShowNameEffective());
        build.Group("Output Properties");
    }
    if (has(kArrowheadSizeFlag))
        build.Choices("Arrow Heads", kArrowheadSizeFlag,
                      {{"None", 0},
                       {"Start Point", 1},
                       {"End Point", 2},
                       {"Mid Point", 3},
                       {"Start And End Points", 4}},
                      true);
    if (has(kTicCountFlag)) build.Numbers("Tic/Arc Count", kTicCountFlag, {1, 2, 3, 4, 5});
    if (has(kArrowheadVisibleFlag)) build.YesNo("Show Arrowheads", kArrowheadVisibleFlag);
    if (has(kPinnedFlag)) build.YesNo("Pinned", kPinnedFlag);
    // The last item's kind picks the label; the flag and its values are the same for both.
    if (has(kHideSymbolFlag))
        build.ShowSymbol(kind == kExpressionDisplayKind ? "Show Expression" : "Show Symbol");
    if (has(kAngleCongruenceStyleFlag))
        build.Choices("Congruence Style", kAngleCongruenceStyleFlag, {{"Arcs", 0}, {"Tics", 1}},
                      true);
    return build.InsertInto(menu, position);
}

// A choice carries one kind of answer, tested in this order, and the plain row value is used only
// when the three optional ones are empty. Size 14 thus sets textSize alone and leaves changes
// empty, and "No" for the intermediate variables sets substituteIntermediates to true.
ktPropertyEdit ktDisplayPropertiesMenuManager::EditOf(const ktPropertyMenuChoice& choice) {
    ktPropertyEdit edit;
    if (choice.resultSwitch) {
        const bool yes = *choice.resultSwitch;
        if (choice.flag == kShowNameFlag) edit.showName = yes;
        if (choice.flag == kUseAssumptionsFlag) edit.useAssumptions = yes;
        if (choice.flag == kUseIntermediateVariablesFlag) edit.substituteIntermediates = !yes;
    } else if (choice.textSize)
        edit.textSize = choice.textSize;
    else if (choice.flipTextStyle)
        edit.flipTextStyle = choice.flipTextStyle;
    else
        edit.changes[choice.flag] = choice.value;
    return edit;
}

// Stops at the first item the choice would alter. Choosing a ticked entry can still be a change,
// since the tick shows the last item only: with widths 3 and 2 selected, 2 is ticked, but the
// first item differs.
bool ktDisplayPropertiesMenuManager::ChangesAnything(ktDoc& document,
                                                     const ktPropertyMenuChoice& choice) {
    for (const ktItemPtr& item : ktSelectionProperties::EditableItems(document)) {
        if (choice.resultSwitch) {
            const ktPropertyEdit edit = EditOf(choice);
            ktResultOptions options;
            // Items without result options are passed over, as the switch has nothing to change in
            // them.
            if (!item->GetOutputName(options)) continue;
            // Only the option that the edit sets is compared. ShowName is compared as stored,
            // whereas the menu's tick comes from GetShowNameEffective.
            if ((edit.showName && options.ShowName != *edit.showName) ||
                (edit.useAssumptions && options.UseAssumptions != *edit.useAssumptions) ||
                (edit.substituteIntermediates &&
                 options.SubIntermediate != *edit.substituteIntermediates))
                return true;
            continue;
        }
        if (choice.textSize || choice.flipTextStyle) {
            // The edit is tried on the item's own font, because a flip has no fixed value to
            // compare with.
            if (ktSelectionProperties::EditedFont(item->GetDisplayProperties(),
                                                  item->GetDisplayKind(), EditOf(choice)))
                return true;
            continue;
        }
        // Read for the item's own kind, not that of the last item, through the same row as the
        // menu's tick.
        const ktPropertyRowValue now = ReadPropertyRow(item->GetDisplayProperties(),
                                                       item->GetDisplayKind(), RowOf(choice.flag));
        if (!SameValue(choice.flag, now, choice.value)) return true;
    }
    // Reached also when nothing editable is selected.
    return false;
}

}  // namespace qb
