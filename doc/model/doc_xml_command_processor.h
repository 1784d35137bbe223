#pragma once

// The undo history of one document: its snapshot commands in order and the current
// one, the state after the last step done. Stepping back re-runs the command before
// the current one (the state after the previous step); stepping forward re-runs the
// one after it. Storing a new command cuts off the steps that were undone.
//
// This is the toolkit's command-processor policy, kept in the document model so the
// model needs no window library; the GUI shows GetUndoLabel / GetRedoLabel in its
// Edit menu and is told through the menu-strings callback when they change.

#include "doc/model/doc_xml_command.h"

#include <wx/string.h>

#include <functional>
#include <list>
#include <memory>

namespace qb {

class ktDocXmlCommandProcessor {
public:
    // maxCommands -1: no limit.
    explicit ktDocXmlCommandProcessor(int maxCommands = -1);

    // Stores a command without running it; it becomes the current command.
    void Store(std::unique_ptr<ktDocXmlCommand> command);
    bool Undo();
    bool Redo();
    bool CanUndo() const;
    bool CanRedo() const;
    void ClearCommands();

    // The current command (the state the document is in), or null.
    ktDocXmlCommand* GetCurrentCommand() const;
    std::size_t GetCount() const { return commands_.size(); }
    // The command at that place in the history, oldest first; null past the end.
    ktDocXmlCommand* GetCommand(std::size_t index) const;
    // The names of the stored commands, oldest first (for tests and the history view).
    std::vector<wxString> GetNames() const;

    // The saved mark: the command current when the document was last saved.
    void MarkAsSaved();
    bool IsDirty() const;

    // "&Undo <name>" for the current command, "&Redo <name>" for the next one; the plain
    // words when there is nothing to undo or redo.
    wxString GetUndoLabel() const;
    wxString GetRedoLabel() const;
    void SetMenuStringsCallback(std::function<void()> callback) { onMenuStrings_ = std::move(callback); }

private:
    using CommandList = std::list<std::unique_ptr<ktDocXmlCommand>>;

    void SetMenuStrings() const;
    void Erase(CommandList::iterator first, CommandList::iterator last);

    int maxCommands_;
    CommandList commands_;
    // end() stands for "no current command" (before the first, or an empty history).
    CommandList::iterator current_;
    const ktDocXmlCommand* savedCommand_ = nullptr;
    bool savedAtEmptyHistory_ = true;
    std::function<void()> onMenuStrings_;
};

}  // namespace qb
