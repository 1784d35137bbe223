/*
 * Works out what the properties dialog can offer for the selected items and writes the user's
 * changes back to them. DisabledReason and Prepare decide whether there is anything to edit, and
 * Prepare gathers the starting values and the common mask. Once the dialog has filled a
 * ktPropertyEdit, Apply looks the selection up again and treats display properties and result
 * options as two separate steps per item. It reports what needs refreshing and leaves the
 * redrawing to its caller.
 */
#include "ui/dialogs/properties/selection_properties.h"

#include <wx/intl.h>

#include "doc/items/item.h"
#include "doc/items/line_items.h"
#include "doc/model/doc.h"
#include "ui/dialogs/properties/output_rows.h"

namespace qb {

namespace {

bool IsBoxKind(int kind) { return kind == kPlotDisplayKind || kind == kTableDisplayKind; }

}  // namespace

// No value means the row was not touched, which differs from false, where the user cleared it.
std::optional<bool> ktPropertyEdit::TooBigForDiagram() const {
    const auto found = outputRows.find(kTooBigForDiagramRow);
    if (found == outputRows.end()) return std::nullopt;
    return found->second;
}

// The size row is skipped because it changes no item. An edit holding only that row or sizeLevel
// therefore counts as empty and Apply returns at once, so the caller must handle both itself.
bool ktPropertyEdit::ChangesResultOptions() const {
    if (showName || useAssumptions || substituteIntermediates) return true;
    for (const auto& [bit, value] : outputRows)
        if (bit != kTooBigForDiagramRow) return true;
    return false;
}

int ktSelectionProperties::OutputFlagsFor(const ktResultOptions& options, bool hasResult) {
    if (!hasResult) return 0;
    return options.SymbolicMode ? kAllOutputRows : kNumericResultOutputRows;
}

// Allowed starts full, so an item that restricts nothing loses nothing. It is applied last and
// wins over what the item adds: kind 0110, added 1000 and allowed 1010 give 1110 & 1010 = 1010.
ktPropertyMask ktSelectionProperties::ItemApplicableMask(const ktItem& item) {
    ktPropertyMask added;
    ktPropertyMask allowed = ktPropertyMask::All();
    item.GetPropertyMask(added, allowed);
    return (GetDisplayPropertyMask(item.GetDisplayKind()) | added) & allowed;
}

std::vector<ktItemPtr> ktSelectionProperties::EditableItems(ktDoc& document) {
    std::vector<ktItemPtr> items;
    for (const ktItemWeakRef& reference : document.GetSelectedItems()) {
        // Locking gives a shared pointer, which keeps the item alive for as long as the returned
        // list exists; references to deleted items lock to null and drop out.
        ktItemPtr item = reference.lock();
        if (item && !IsBoxKind(item->GetDisplayKind())) items.push_back(std::move(item));
    }
    return items;
}

wxString ktSelectionProperties::DisabledReason(ktDoc* document) {
    if (document == nullptr) return wxString();
    int kind = -1;
    bool any = false;
    bool boxes = false;
    for (const ktItemWeakRef& reference : document->GetSelectedItems()) {
        const ktItemPtr item = reference.lock();
        if (!item) continue;
        const int itemKind = item->GetDisplayKind();
        // Boxes count in this comparison, so a plot selected beside a text item gives this
        // message; the one about boxes appears only when the whole selection is of one box kind.
        if (any && itemKind != kind) return _("Select items of one kind to set their properties together.");
        any = true;
        kind = itemKind;
        boxes = boxes || IsBoxKind(itemKind);
    }
    if (!any) return _("Select the items whose properties you want to set.");
    if (boxes) return _("Plot and table boxes keep their properties in their own windows.");
    if (!Prepare(*document)) return _("The selected items have no properties to set.");
    return wxString();
}

std::optional<ktPropertyTarget> ktSelectionProperties::Prepare(ktDoc& document) {
    const std::vector<ktItemPtr> items = EditableItems(document);
    if (items.empty()) return std::nullopt;
    const ktItem& first = *items.front();
    ktPropertyTarget target;
    target.kind = first.GetDisplayKind();
    target.applicable = ItemApplicableMask(first);
    for (const ktItemPtr& item : items) {
        // One dialog for items of several kinds would show rows that mean nothing to some.
        if (item->GetDisplayKind() != target.kind) return std::nullopt;
        // The mask can only shrink, so a property that a single item lacks disappears from the
        // dialog.
        target.applicable &= ItemApplicableMask(*item);
    }
    target.properties = first.GetDisplayProperties();
    target.hasResult = first.GetOutputName(target.options);
    target.outputFlags = OutputFlagsFor(target.options, target.hasResult);
    // An item without property rows is still worth opening the dialog for if it has a result,
    // since the Output rows then apply.
    if (BuildPropertyRows(target.kind, target.applicable).empty() && !target.hasResult) return std::nullopt;
    return target;
}

std::optional<ktFontDescription> ktSelectionProperties::EditedFont(const ktDisplayProperties& properties, int kind,
                                                                  const ktPropertyEdit& edit) {
    if (!edit.textSize && !edit.flipTextStyle) return std::nullopt;
    const ktFontDescription before = properties.GetTextFont(kind);
    if (!before.IsOk()) return std::nullopt;
    ktFontDescription font = before;
    if (edit.textSize) font.pointSize = *edit.textSize;
    if (edit.flipTextStyle) {
        using enum ktPropertyEdit::FontStyle;
        switch (*edit.flipTextStyle) {
            case kBold:
                // Any weight other than bold turns bold, so a light font flipped twice ends up
                // normal, not light.
                font.weight = font.weight == font_code::kWeightBold ? font_code::kWeightNormal : font_code::kWeightBold;
                break;
            case kItalic:
                font.style = font.style == font_code::kStyleItalic ? font_code::kStyleNormal : font_code::kStyleItalic;
                break;
            case kUnderline:
                font.underlined = !font.underlined;
                break;
        }
    }
    // Asking for the size the item already has, such as 12 on a 12-point font, gives nothing, so
    // no font is written into the item's block.
    if (font == before) return std::nullopt;
    return font;
}

ktPropertyEditOutcome ktSelectionProperties::Apply(ktDoc& document, const ktPropertyEdit& edit) {
    ktPropertyEditOutcome outcome;
    if (edit.IsEmpty()) return outcome;
    for (const ktItemPtr& item : EditableItems(document)) {
        bool changed = false;
        if (!edit.changes.empty() || edit.textSize || edit.flipTextStyle) {
            const ktDisplayProperties before = item->GetDisplayProperties();
            ktDisplayProperties after = before;
            bool written = ApplyPropertyChanges(after, edit.changes);
            // The font is derived from the block after the row changes, so a size or style edit
            // builds on a font set in the same edit instead of undoing it.
            if (const auto font = EditedFont(after, item->GetDisplayKind(), edit)) {
                after.SetTextFont(*font);
                written = true;
            }
            if (written) {
                item->SetDisplayProperties(after);
                item->ApplyDrawingStyle(after);
                changed = true;
                outcome.resultsNeedUpdate = outcome.resultsNeedUpdate || after.LineEquationStyleDiffers(before);
                outcome.axesChanged = outcome.axesChanged || dynamic_cast<ktLineAxis*>(item.get()) != nullptr;
            }
        }
        ktResultOptions options;
        if (edit.ChangesResultOptions() && item->GetOutputName(options)) {
            ktResultOptions after = options;
            if (edit.showName) after.ShowName = *edit.showName;
            if (edit.useAssumptions) after.UseAssumptions = *edit.useAssumptions;
            if (edit.substituteIntermediates) after.SubIntermediate = *edit.substituteIntermediates;
            // These rows are applied after the three switches above, so an entry in the map wins
            // if both name the same option.
            for (const auto& [bit, value] : edit.outputRows)
                if (bit != kTooBigForDiagramRow) ChangeOutputRow(after, bit, value);
            // The comparison decides only whether results need updating; equal options are still
            // stored and the item still counts as changed.
            if (!(after == options)) outcome.resultsNeedUpdate = true;
            item->SetOutputName(after);
            changed = true;
        }
        if (changed) ++outcome.itemsChanged;
    }
    // The document is marked modified once, after the loop, and stays unmarked when no item took a
    // change.
    if (outcome.itemsChanged > 0) document.Modify(true);
    return outcome;
}

}  // namespace qb
