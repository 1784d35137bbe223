/*
 * Keeps a linear history of snapshot commands and moves current_ through it. Undo and Redo restore
 * a neighbouring command's snapshot, while Store drops whatever follows current_ and appends.
 * savedCommand_ and savedAtEmptyHistory_ record the saved position, which IsDirty compares with
 * the current one. Changes of position end in SetMenuStrings, so the labels can be read again.
 */
#include "doc/model/doc_xml_command_processor.h"

#include <wx/intl.h>

namespace qb {

ktDocXmlCommandProcessor::ktDocXmlCommandProcessor(int maxCommands)
    : maxCommands_(maxCommands), current_(commands_.end()) {}

void ktDocXmlCommandProcessor::Erase(CommandList::iterator first, CommandList::iterator last) {
    // The saved mark is a bare pointer: left in place, it could match a later command allocated at
    // the same address.
    for (auto it = first; it != last; ++it)
        if (it->get() == savedCommand_) savedCommand_ = nullptr;
    commands_.erase(first, last);
}

void ktDocXmlCommandProcessor::Store(std::unique_ptr<ktDocXmlCommand> command) {
    if (!command) return;
    if (maxCommands_ >= 0 && commands_.size() == static_cast<std::size_t>(maxCommands_) &&
        !commands_.empty()) {
        // Asked before the erase, which invalidates an iterator to the oldest command. With a
        // limit of 3 and A, B, C stored, storing D while C is current leaves B, C, D; while B is
        // current, B, D; while A is current, only D.
        const bool wasCurrent = current_ == commands_.begin();
        Erase(commands_.begin(), std::next(commands_.begin()));
        if (wasCurrent) current_ = commands_.end();
    }
    if (current_ != commands_.end())
        Erase(std::next(current_), commands_.end());
    else
        Erase(commands_.begin(), commands_.end());
    commands_.push_back(std::move(command));
    current_ = std::prev(commands_.end());
    SetMenuStrings();
}

bool ktDocXmlCommandProcessor::CanUndo() const {
    // The first command has no earlier state to return to, so undoing takes at least two.
    return current_ != commands_.end() && current_ != commands_.begin() &&
           (*std::prev(current_))->CanUndo();
}

bool ktDocXmlCommandProcessor::Undo() {
    if (!CanUndo()) return false;
    const auto previous = std::prev(current_);
    if (!(*previous)->Do()) return false;
    // Moved only after the restore succeeded; a failed one leaves the history position as it was.
    current_ = previous;
    SetMenuStrings();
    return true;
}

bool ktDocXmlCommandProcessor::CanRedo() const {
    if (current_ == commands_.end()) return !commands_.empty();
    return std::next(current_) != commands_.end();
}

bool ktDocXmlCommandProcessor::Redo() {
    if (!CanRedo()) return false;
    const auto next = current_ == commands_.end() ? commands_.begin() : std::next(current_);
    if (!(*next)->Do()) return false;
    current_ = next;
    SetMenuStrings();
    return true;
}

void ktDocXmlCommandProcessor::ClearCommands() {
    Erase(commands_.begin(), commands_.end());
    current_ = commands_.end();
    // The emptied history counts as saved, so IsDirty answers false until a command is stored.
    savedAtEmptyHistory_ = true;
    SetMenuStrings();
}

ktDocXmlCommand* ktDocXmlCommandProcessor::GetCurrentCommand() const {
    return current_ == commands_.end() ? nullptr : current_->get();
}

ktDocXmlCommand* ktDocXmlCommandProcessor::GetCommand(std::size_t index) const {
    if (index >= commands_.size()) return nullptr;
    return std::next(commands_.begin(), static_cast<std::ptrdiff_t>(index))->get();
}

std::vector<wxString> ktDocXmlCommandProcessor::GetNames() const {
    std::vector<wxString> names;
    for (const auto& command : commands_) names.push_back(command->GetName());
    return names;
}

void ktDocXmlCommandProcessor::MarkAsSaved() {
    savedCommand_ = GetCurrentCommand();
    savedAtEmptyHistory_ = savedCommand_ == nullptr;
}

bool ktDocXmlCommandProcessor::IsDirty() const {
    const ktDocXmlCommand* current = GetCurrentCommand();
    if (current == nullptr) return !savedAtEmptyHistory_;
    // With the saved command erased the mark is null, so every remaining position counts as
    // changed.
    return current != savedCommand_;
}

wxString ktDocXmlCommandProcessor::GetUndoLabel() const {
    if (!CanUndo()) return _("&Undo");
    // Names the step being undone, the current command, although Undo runs the one before it.
    return _("&Undo") + wxS(" ") + (*current_)->GetName();
}

wxString ktDocXmlCommandProcessor::GetRedoLabel() const {
    if (!CanRedo()) return _("&Redo");
    const auto next = current_ == commands_.end() ? commands_.begin() : std::next(current_);
    return _("&Redo") + wxS(" ") + (*next)->GetName();
}

void ktDocXmlCommandProcessor::SetMenuStrings() const {
    // Calling an empty std::function would throw, and the callback is optional.
    if (onMenuStrings_) onMenuStrings_();
}

}  // namespace qb
