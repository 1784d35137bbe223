#pragma once

// ktDoc: one open figure. It owns the items (through its item set), the constraint
// engine that realises them, the undo history and the machinery that turns engine
// results into displayed values. Views, modes, dialogs and the file reader reach the
// figure only through it.
//
// The document model needs no window library: what the toolkit's document class
// supplies elsewhere (file name, modified flag, command processor, view updates) is
// kept here, and the GUI's document class wraps a ktDoc.
//
// Faces of the class, each in its own source file:
//   doc.cpp           construction, the item set, the engine, lookups and small services
//   doc_updates.cpp   update holds, solving and refresh
//   doc_commands.cpp  undoable steps and snapshot undo and redo
//   doc_files.cpp     opening and saving files
// Everything here runs on the GUI thread.

#include "doc/items/item.h"
#include "doc/items/variables.h"
#include "doc/model/doc_frame_services.h"
#include "doc/model/doc_io.h"
#include "doc/model/doc_xml_command_processor.h"
#include "doc/model/item_manager.h"
#include "doc/model/item_set.h"
#include "engine/numeric/s_point.h"

#include <wx/string.h>

#include <list>
#include <map>
#include <memory>

namespace qb {

class constraint_engine;
class SymScalar;
class HBReal;

class ktDoc {
public:
    using ItemSet = ktDocItemSet;
    class ItemLookup;
    class UpdateLock;
    class LoadLock;
    class CommandScope;

    ktDoc();
    ktDoc(const ktDoc&) = delete;
    ktDoc& operator=(const ktDoc&) = delete;
    virtual ~ktDoc();

    // --- Items -----------------------------------------------------------------------
    ItemSet* GetItemSet() { return itemSet_.get(); }
    const ItemSet* GetItemSet() const { return itemSet_.get(); }
    // All items by category (the order nearly every broadcast uses), or in drawing order.
    virtual void VisitItems(ktItemVisitor& visitor, bool inDrawOrder = false);
    // Mode 0 by category, 1 drawing order, 2 top down (hit-testing).
    virtual void VisitItemsInOrder(ktItemVisitor& visitor, int mode);
    // The item of an engine object; the item managers are asked when the item set knows
    // none and askManagers is set.
    std::weak_ptr<ktItem> FindItemForObject(const HBGObject& object, bool askManagers) const;
    std::shared_ptr<ItemLookup> CreateItemLookup() const;
    // Each item's position in the drawing order, 0 for the first.
    void GetDrawOrderPositions(std::map<std::shared_ptr<ktItem>, int>& positions) const;
    // The position of the item's engine object in the engine's object list; -1 when it
    // has none or the object is not listed.
    int GetEngineOrder(const ktItem& item) const;
    // Puts the item's engine object at that position of the engine's object list (by
    // exchanging entries); false for a negative position.
    bool SetEngineOrder(const ktItem& item, int position);
    HBGObject GetEngineObject(const std::weak_ptr<ktItem>& item) const;
    // Names an engine object; unless forced, fails when the name is taken.
    bool RenameObject(const HBGObject& object, const wxString& name, bool force);

    // The managers are asked, in list order, for items the item set does not know and
    // told about selection changes and removals. The document owns them.
    void AddItemManager(std::unique_ptr<ktItemManager> manager);
    const std::list<std::unique_ptr<ktItemManager>>& GetItemManagers() const { return managers_; }

    // Empties the item set and deletes the engine; variables, functions, settings, the
    // selection object and the result cache stay.
    void Clear();

    // --- Engine ----------------------------------------------------------------------
    // Made on first use, with its name spaces.
    constraint_engine* GetEngine();
    bool HasEngine() const { return engine_ != nullptr; }

    // --- Update holds, solving and refresh ------------------------------------------
    void SuspendUpdates();
    void ResumeUpdates();
    void SolveAndRefresh(bool force);
    bool Recompute(bool force);
    bool CheckEngine();
    void MarkSymbolicResultsPending();
    bool AreSymbolicResultsPending() const { return symbolicResultsPending_; }
    bool UpdateSymbolicResults(bool force);
    bool HasStaleSymbolicResults();
    bool UpdateSymbolicResult(const std::weak_ptr<ktItem>& item, bool force);
    void RefreshViews();
    // After a variable's value changed (the engine has re-evaluated the figure already).
    void OnVariableValueChanged();
    bool GetSymbolicHold() const { return symbolicHold_; }
    void SetSymbolicHold(bool hold) { symbolicHold_ = hold; }
    int GetUpdateHolds() const { return updateHolds_; }
    bool IsLoading() const { return loadDepth_ > 0; }
    // Counts of solves and view updates, for tests and diagnostics.
    int GetSolveCount() const { return solveCount_; }
    int GetViewUpdateCount() const { return viewUpdateCount_; }

    // --- Undoable steps -------------------------------------------------------------
    void BeginCommand(const wxString& name);
    void EndCommand(bool discard);
    void RestoreCurrentCommand();
    bool StoreCommand(std::unique_ptr<ktDocXmlCommand> command);
    void ClearUndoHistory();
    ktDocXmlCommandProcessor* GetCommandProcessor() { return processor_.get(); }
    bool Undo();
    bool Redo();
    int GetCommandDepth() const { return commandDepth_; }
    void SetRevertOnEnd() { revertOnEnd_ = true; }
    // Rebuilds the document from a command's snapshot; false (and the document as it
    // was) when the snapshot is missing or damaged.
    bool RestoreSnapshot(ktDocXmlCommand& command);
    // Writes the document's snapshot into the command; false when the writer failed.
    bool WriteSnapshot(ktDocXmlCommand& command) const;

    // --- Files -----------------------------------------------------------------------
    bool OnOpenDocument(const wxString& path);
    bool OnSaveDocument(const wxString& path);
    // Plain XML for names whose extension is "xml" in any case; compressed otherwise.
    static bool IsCompressedFileName(const wxString& name);
    const wxString& GetFilename() const { return fileName_; }
    void SetFilename(const wxString& name, bool notifyViews);
    bool IsModified() const { return modified_; }
    void Modify(bool modified) { modified_ = modified; }
    bool IsSavedYet() const { return savedYet_; }
    bool IsOpeningFile() const { return openingFile_; }

    // --- Collaborators ---------------------------------------------------------------
    void SetDocIO(std::shared_ptr<ktDocIO> io) { io_ = std::move(io); }
    ktDocIO* GetDocIO() const { return io_.get(); }
    void SetFrameServices(std::shared_ptr<ktDocFrameServices> services);
    ktDocFrameServices& GetFrameServices() const { return *frame_; }
    void UpdateAllViews();

    // --- Small services and document data -------------------------------------------
    void SetPointerPosition(const s_point& position) { pointerPosition_ = position; }
    const s_point& GetPointerPosition() const { return pointerPosition_; }
    // The document's variables; the container knows its document.
    ktVariableContainer& GetVariables() { return variables_; }
    const ktVariableContainer& GetVariables() const { return variables_; }
    const wxString& GetHeaderText() const { return headerText_; }
    const wxString& GetFooterText() const { return footerText_; }
    void SetHeaderText(const wxString& text) { headerText_ = text; }
    void SetFooterText(const wxString& text) { footerText_ = text; }
    // How large a result may grow before it leaves the canvas (0 to 6). Every new
    // document starts from the program-wide level, read once per run from the
    // configuration; setting a new level makes it the program-wide level too and saves it.
    int GetResultSizeLevel() const { return resultSizeLevel_; }
    void SetResultSizeLevel(int level);
    // Forgets the level read from the configuration (tests that read it again).
    static void ResetResultSizeLevelForTesting();
    int GetDocumentId() const { return documentId_; }
    void SetDocumentId(int id) { documentId_ = id; }

    // The algebra input language over the whole text: a number, any expression, or a
    // bare name. False when the text does not parse to one expression of that kind.
    static bool ParseNumber(const wxString& text, HBReal& value);
    static bool ParseExpression(const wxString& text, SymScalar& value, int mode);
    static bool ParseVariableName(const wxString& text, SymScalar& name);

private:
    friend class LoadLock;

    std::unique_ptr<ItemSet> itemSet_;
    std::unique_ptr<constraint_engine> engine_;
    int loadDepth_ = 0;
    int commandDepth_ = 0;
    bool initialStateStored_ = false;
    wxString actionName_;
    bool revertOnEnd_ = false;
    int updateHolds_ = 0;
    bool symbolicResultsPending_ = false;
    bool symbolicHold_ = false;
    bool openingFile_ = false;
    ktVariableContainer variables_;
    std::unique_ptr<ktDocXmlCommandProcessor> processor_;
    std::list<std::unique_ptr<ktItemManager>> managers_;
    std::shared_ptr<ktDocIO> io_;
    std::shared_ptr<ktDocFrameServices> frame_;
    s_point pointerPosition_;
    wxString fileName_;
    bool modified_ = false;
    bool savedYet_ = false;
    int documentId_ = 0;
    int resultSizeLevel_ = 4;
    wxString headerText_;
    wxString footerText_;
    int solveCount_ = 0;
    int viewUpdateCount_ = 0;
};

// Resolves engine objects to the document's items (the items' own lookup service).
class ktDoc::ItemLookup : public ktItem::ItemLookup {
public:
    explicit ItemLookup(const ktDoc* document) : document_(document) {}
    std::weak_ptr<ktItem> FindItem(const HBGObject& object) const override;

private:
    const ktDoc* document_;
};

// Holds solving and view updates back while it lives; the last hold released solves
// the figure once and updates the views.
class ktDoc::UpdateLock {
public:
    explicit UpdateLock(ktDoc* document);
    ~UpdateLock();
    UpdateLock(const UpdateLock&) = delete;
    UpdateLock& operator=(const UpdateLock&) = delete;

private:
    ktDoc* document_;
};

// Blocks solving and result updates altogether while a file or snapshot is read.
class ktDoc::LoadLock {
public:
    explicit LoadLock(ktDoc* document);
    ~LoadLock();
    LoadLock(const LoadLock&) = delete;
    LoadLock& operator=(const LoadLock&) = delete;

private:
    ktDoc* document_;
};

// The scope of one undoable step. It starts discarded: the action clears the flag as
// soon as it has changed the document, and only then does the step leave an entry.
class ktDoc::CommandScope {
public:
    CommandScope(ktDoc* document, const wxString& action);
    ~CommandScope();
    CommandScope(const CommandScope&) = delete;
    CommandScope& operator=(const CommandScope&) = delete;

    void SetDiscard(bool discard) { discard_ = discard; }
    bool GetDiscard() const { return discard_; }
    // The outermost step restores the last stored state instead of storing a new one.
    void MarkRevert();

private:
    ktDoc* document_;
    bool discard_ = true;
};

}  // namespace qb
