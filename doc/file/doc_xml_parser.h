#pragma once

// The document reader: the event-driven reader with the parse context that the
// element handlers of the document format share, and the base of those handlers.
//
// The handlers do not build items themselves: they replay the document's own actions
// and enter what those return in the context, under the "id" the file gives it, so
// that later elements can refer to it. After a successful parse the context puts the
// engine objects back in the order the file recorded ("index") and the items in their
// drawing order ("draw_index").
//
// The context also holds what child elements leave for the element that encloses
// them: the display properties and result options read for the item being built, the
// stored expressions of "symscalar" children (by name), the typeset values of
// "annotation" children, keyed lists of child values (such as the "parent" ids of a
// transform) and the sides of a polygon. Registering an item (RegisterItem) starts a
// new item: it drops all of that, so that an element never picks up what an earlier
// one left behind.
//
// One parser per read, on the caller's stack; it is not reentrant. The caller holds
// the document's load lock while it runs, so the replayed actions neither solve nor
// redraw after each item.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>
#include <wx/string.h>

#include "doc/file/xml_parser.h"
#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/item_reference.h"
#include "engine/constraint/address_map.h"
#include "doc/model/results/result_options.h"
#include "doc/model/results/value_object.h"
#include "engine/expr/sym_expression.h"
#include "engine/notation/layout/mui_object.h"
#include "engine/numeric/s_point.h"

namespace qb {

class ktDoc;

// One side of a polygon as a "polygon_segment" child leaves it for its "polygon".
struct ktPendingPolygonSegment {
    // Segment kinds.
    static constexpr int kStraight = 0;
    static constexpr int kAlongCurveApproximation = 1;
    static constexpr int kAlongNgon = 2;

    ktItemWeakRef firstPoint;
    ktItemWeakRef secondPoint;
    // The curve approximation or n-gon the side runs along.
    ktItemWeakRef segmentObject;
    int kind = kStraight;
};

class ktDocXmlParser : public ktXMLParser {
  public:
    // The base of every element handler of the document format.
    class ktDocXmlHandler : public ktXMLHandler {
      public:
        explicit ktDocXmlHandler(ktDocXmlParser& parser) : parser_(&parser) {}

        // Every element starts without a pending attach mode.
        void BeginElement() override { pendingAttachMode_ = -1; }

        // "attach_mode": 1 when absent or "constant_clearance", 0 for any other text
        // (letter case counts). Also kept as the pending attach mode.
        int ReadAttachMode(XmlAttributeMap& attributes);
        int ReadAttachMode(XmlAttributeMap& attributes, XmlAttributeMap::Hint& hint);
        int PendingAttachMode() const noexcept { return pendingAttachMode_; }

        // The point of the two named coordinate attributes as ReadPoint reads them. A
        // coordinate that is missing, or that the element carries as no finite number
        // (NaN, 1e400, "1.0abc", ""), reads as 0 and goes to the load report: the writer
        // always writes both, so either way the file lost the place. Read from the map, not from texts: only the map knows an attribute
        // written empty from a missing one.
        s_point ReadPoint(XmlAttributeMap& attributes, std::wstring_view x, std::wstring_view y) const;
        // The same through hints kept for the two names (see XmlAttributeMap::Hint), for
        // the handlers of the elements a document has thousands of.
        s_point ReadPoint(XmlAttributeMap& attributes, std::wstring_view x, std::wstring_view y,
                          XmlAttributeMap::Hint& xHint, XmlAttributeMap::Hint& yHint) const;
        // A whole decimal real or integer attribute, the fallback when it is missing; a
        // value the element carries that is no such number reads as the fallback too and
        // goes to the load report.
        double ReadRealOr(XmlAttributeMap& attributes, std::wstring_view name, double fallback) const;
        // True with the value when the element carries the attribute as a whole decimal
        // integer; false when it is missing, or (reported) when it is no such number.
        bool ReadGivenInteger(XmlAttributeMap& attributes, std::wstring_view name, int& value) const;
        int ReadIntegerOr(XmlAttributeMap& attributes, std::wstring_view name, int fallback) const;
        // A colour text (hexadecimal red, green and blue); one that is no such number reads
        // as black and goes to the load report.
        ktColour ReadColourNoted(const wxString& text) const;
        // A value the element carries that is no number, given its default by the caller.
        void NoteValueNotANumber() const;

        // --- Pending state applied to an item once it exists ------------------------------
        // Each does nothing for an empty reference or an item of another kind.
        // The pending attach mode, when this element read one, on an attached item (only
        // the mode is stored: the item is placed afterwards).
        void ApplyAttachMode(const ktItemWeakRef& item) const;
        // Moves an attached item to the point through its behaviour, as a drag does, and
        // has the document place it there again after the solve that ends the read.
        void ApplyPosition(const ktItemWeakRef& item, const s_point& position) const;
        // Sets the whole block as the item's display properties.
        static void ApplyDisplayProperties(const ktItemWeakRef& item,
                                           const ktDisplayProperties& properties);
        // Hands a copy of the pending result options, with the item's own output name,
        // to the item, when a "result_settings" element of this item left some.
        void ApplyResultOptions(const ktItemWeakRef& item) const;

      protected:
        ktDocXmlParser* Parser() const noexcept { return parser_; }

      private:
        int pendingAttachMode_ = -1;
        ktDocXmlParser* parser_;
    };

    // The document receives the items; without one every parse answers false.
    // pasteMode 1: the text is pasted into a document that has objects of its own.
    explicit ktDocXmlParser(ktDoc* document, int pasteMode = 0);
    ktDocXmlParser(const ktDocXmlParser&) = delete;
    ktDocXmlParser& operator=(const ktDocXmlParser&) = delete;
    ~ktDocXmlParser() override;

    ktDoc* GetDocument() const noexcept { return document_; }
    bool GetPasteMode() const noexcept { return pasteMode_ == 1; }
    // Whether the text is a document file the user opened from this machine (not a
    // snapshot or pasted data): only such a text may make the reader open the local
    // files it names (a picture's source file).
    void SetFromLocalFile(bool fromLocalFile) noexcept { fromLocalFile_ = fromLocalFile; }
    bool IsFromLocalFile() const noexcept { return fromLocalFile_; }
    // A file that came from elsewhere (a figure of the online collection) is read as
    // untrusted: the picture files it names are read only inside this folder, its own.
    void ConfinePictureFilesTo(const wxString& folder) { pictureFolder_ = folder; }
    // The file a picture's stored path lets the reader open, or empty when it may open
    // none: a pasted text or snapshot names no file to read, and a confined file none
    // outside its folder (relative paths are taken from that folder, links are followed
    // before the check).
    wxString PictureFileToRead(const wxString& path) const;

    // --- Parsing ----------------------------------------------------------------------------
    // Each answers false without a document, or when the text was refused or malformed
    // (ErrorText says why); what the handlers did before that stays done. Only a
    // successful parse puts the engine objects in the recorded order (ApplyIndexes) and
    // the items in their drawing order (ApplyDrawOrder). The texts in memory are
    // snapshots and clipboard data: their parse first notes the variable and function
    // names the document already has (CollectExistingNames).
    bool ParseFile(const wxString& path);
    bool ParseMemory(const void* bytes, std::size_t byteCount);
    bool ParseString(const wxString& text);
    // The events a parse of a text in memory kept (ktXMLParser::Replay), read as
    // ParseMemory reads that text.
    bool ParseRecorded(const ktXmlEventLog& log);

    // --- Items by the file's ids ---------------------------------------------------------
    // Enters the item under the id (replacing an earlier entry; an empty item is
    // entered too, so that later references to the id find nothing), notes its engine
    // index (-1: none) and makes it the current item. Starts a new item: the pending
    // display properties set nothing any more (their values stay), the pending result
    // options are dropped, and so are the stored expressions, the child lists and the
    // annotation values left by earlier elements.
    void RegisterItem(const wxString& id, const ktItemWeakRef& item, int index) {
        RegisterItem(std::wstring_view(id.wc_str(), id.length()), item, index);
    }
    // label: the name label the document made with the item, when the caller has it;
    // FindLabelOfSingleParent then takes it without a search.
    void RegisterItem(std::wstring_view id, const ktItemWeakRef& item, int index,
                      const ktItemWeakRef& label = ktItemWeakRef());
    void RegisterItem(const std::wstring& id, const ktItemWeakRef& item, int index,
                      const ktItemWeakRef& label = ktItemWeakRef()) {
        RegisterItem(std::wstring_view(id), item, index, label);
    }
    void RegisterItem(const wchar_t* id, const ktItemWeakRef& item, int index) {
        RegisterItem(std::wstring_view(id), item, index);
    }
    // The options a measure read from the text is made with: the defaults and the name
    // the text gives it, to be kept as it is when the engine takes it (so that making
    // the measure does not search for a fresh name only to give it up for this one).
    // False, and the options untouched, for an empty name and in paste mode, where the
    // target's own results may hold the names and the engine chooses.
    bool RequestedNameOptions(const wxString& name, ktResultOptions& options) const;
    // The item registered most recently; empty between items.
    const ktItemWeakRef& GetCurrentItem() const noexcept { return currentItem_; }
    // The item registered under the id; empty when the id was never registered (ids
    // refer back only: an element later in the text cannot be reached).
    ktItemWeakRef FindItem(const wxString& id) const { return FindItem(std::wstring_view(id.wc_str(), id.length())); }
    ktItemWeakRef FindItem(std::wstring_view id) const;
    ktItemWeakRef FindItem(const std::wstring& id) const { return FindItem(std::wstring_view(id)); }
    ktItemWeakRef FindItem(const wchar_t* id) const { return FindItem(std::wstring_view(id)); }

    // --- Drawing order --------------------------------------------------------------------
    // Gives the current item its draw key: the draw index read from the file, or, when
    // it is -1 (absent), minus the item's draw category, so that such items are drawn
    // first, the higher categories earlier. Nothing without a current item.
    void SetDrawIndex(int drawIndex);
    // The same for an item that is not (yet) the current one.
    void SetDrawIndex(const ktItemWeakRef& item, int drawIndex);
    // The draw key given to the item; false when it has none.
    bool GetDrawKey(const ktItemWeakRef& item, int& key) const;

    // --- Pending display properties, kind defaults, result options -----------------------
    // What the display-property elements read for the item being built.
    const ktDisplayProperties& GetPendingDisplayProperties() const { return pendingDisplayProperties_; }
    void SetPendingDisplayProperties(const ktDisplayProperties& properties) {
        pendingDisplayProperties_ = properties;
    }
    // The per-kind defaults of the file's settings section. A number that is no display
    // kind is ignored when set and reads as a default-constructed block.
    void SetKindDefaults(int kind, const ktDisplayProperties& properties);
    ktDisplayProperties GetKindDefaults(int kind) const;
    // What a "result_settings" element read for the item being built; pending until
    // the item takes it or the next item is registered.
    void SetPendingResultOptions(const ktResultOptions& options);
    bool HasPendingResultOptions() const noexcept { return resultOptionsPending_; }
    const ktResultOptions& GetPendingResultOptions() const noexcept { return pendingResultOptions_; }

    // --- Stored expressions ("symscalar" children) ---------------------------------------
    // Stores under the name, replacing an earlier expression of that name.
    void StoreExpression(const wxString& name, SymExpression expression);
    // A copy of the stored expression; empty when none was stored under the name.
    SymExpression GetExpression(const wxString& name) const;
    // A new value (plain, not an angle) whose first form is the expression stored under
    // name and whose second (degree) form is the one stored under name +
    // "_in_degrees"; either may be missing, and a value with neither holds no
    // expression (HasExpression is false).
    ktValuePtr GetValue(const wxString& name) const;
    void ClearExpressions() { expressions_.clear(); }

    // --- Typeset values ("annotation" children) ------------------------------------------
    // Stores the value and the angle mode it was written in under the name, replacing an
    // earlier entry of that name.
    void StoreAnnotation(const wxString& name, const MUIRef& value, int angleMode);
    // The value and its angle mode stored under the name; false (and both left as they
    // were) when there is none.
    bool FindAnnotation(const wxString& name, MUIRef& value, int& angleMode) const;
    void ClearAnnotations() { annotations_.clear(); }

    // --- Child value lists ---------------------------------------------------------------
    void AddChildValue(const wxString& key, const wxString& value);
    void ClearChildValues(const wxString& key);
    int ChildValueCount(const wxString& key) const;
    // Empty when i is out of range.
    wxString GetChildValue(const wxString& key, int i) const;
    // The handlers name their lists by ASCII literals, found without a string made of them.
    void AddChildValue(const char* key, const wxString& value);
    int ChildValueCount(const char* key) const;
    wxString GetChildValue(const char* key, int i) const;
    void ClearChildLists();
    // "parent" and "child" elements both add their ids to the list "parent".
    wxString GetParentId(int i) const { return GetChildValue("parent", i); }
    // When the list "parent" holds exactly one id: the label the document already has
    // for the item of that id. Empty otherwise.
    ktItemWeakRef FindLabelOfSingleParent() const;

    // --- Polygon sides ("polygon_segment" children) --------------------------------------
    // Appends a side; "curve" and "arc" run along a curve approximation, "ngon" along
    // an n-gon, any other type text is a straight side.
    void AddPolygonSegment(const ktItemWeakRef& firstPoint, const ktItemWeakRef& secondPoint,
                           const ktItemWeakRef& segmentObject, const wxString& type);
    const std::vector<ktPendingPolygonSegment>& GetPolygonSegments() const noexcept {
        return polygonSegments_;
    }
    void ClearPolygonSegments() { polygonSegments_.clear(); }

    // --- Names the document had before a parse from memory --------------------------------
    bool IsExistingVariableName(const wxString& name) const;
    bool IsExistingFunctionVariableName(const wxString& name) const;

    // What child elements left for an enclosing element: the stored expressions, the
    // typeset values and the child lists. RegisterItem calls it.
    void ClearPendingValues();

    // --- Load report ----------------------------------------------------------------------
    // An element that built nothing (its references name no earlier item, it lists the
    // wrong number of items, or the document refused what it describes) is passed over
    // so that the rest of the document still loads; the note says which and why.
    void NoteDroppedElement(const wxString& element, const wxString& reason);
    // The reason for an element whose references resolved as given (id, item): the first
    // id that names no earlier item, else that the document refused the items.
    static wxString DroppedReason(const std::vector<std::pair<wxString, ktItemWeakRef>>& references);
    const std::vector<wxString>& GetLoadNotes() const noexcept { return loadNotes_; }
    // What the user reads after opening: one sentence per kind of change, with how many
    // elements it touched ("3 items referred to objects that do not exist and were left
    // out"). Empty when the text was read as written.
    std::vector<wxString> GetLoadSummary() const;
    // A coordinate that was no number and was read as 0.
    void NoteCoordinateNotANumber() { ++summary_.coordinates; }
    // A coordinate the element did not carry, read as 0.
    void NoteCoordinateMissing() { ++summary_.missingCoordinates; }
    // Any other number attribute (a size, a scale, a range end, a kind code) that was no
    // number and was read as its default.
    void NoteValueNotANumber() { ++summary_.values; }

  private:
    // The kinds of change the summary counts, each element counted once.
    struct LoadSummaryCounts {
        int missingReferences = 0;
        int selfReferences = 0;
        int repeatedIds = 0;
        int notBuilt = 0;
        int missingCoordinates = 0;
        int coordinates = 0;
        int values = 0;
    };
    // Counts the running element once, under the first kind of change it met.
    void CountRunningElement(int LoadSummaryCounts::*kind) const;
    mutable LoadSummaryCounts summary_;
    mutable std::uint64_t countedElement_ = 0;

    // A number the reader keeps for an item (its draw key, its engine index), with the
    // item it was given for: an entry whose item has gone counts as none.
    struct ItemNumber {
        ktItemWeakRef item;
        int number = 0;
    };

    // The parse of the base reader, with what comes before and after it.
    // items: about how many items the text holds (0 when unknown).
    bool ParseAndApply(const std::function<bool()>& parse, bool fromMemory, std::size_t items = 0);
    // Fills the two name lists from the variables and functions of the document's engine.
    void CollectExistingNames();
    // Puts each item's engine object at the position the file recorded for it.
    void ApplyIndexes();
    // Sorts the document's drawing order by the draw keys.
    void ApplyDrawOrder();
    // Each living item's last draw key.
    ktAddressMap<const ktItem*, int> DrawKeysByItem() const;

    struct StoredAnnotation {
        MUIRef value;
        int angleMode = 0;
    };

    ktDoc* document_;
    int pasteMode_;
    bool fromLocalFile_ = false;
    wxString pictureFolder_;
    // Looked up by a view of the id's own characters: every reference of every element
    // finds its item without a copy of the id.
    struct IdHash {
        using is_transparent = void;
        std::size_t operator()(std::wstring_view id) const noexcept {
            return std::hash<std::wstring_view>{}(id);
        }
    };
    // What an id stands for: the item, and the name label the document made with it
    // (empty unless the registration gave one).
    struct IdItem {
        ktItemWeakRef item;
        ktItemWeakRef label;
    };
    // The entry for the id, made empty when there is none yet; good until the next entry.
    IdItem& IdEntry(std::wstring_view id);
    // The entry of the id; null when the id was never registered.
    const IdItem* FindIdEntry(std::wstring_view id) const;
    // FindItem's answer with the entry it was found in (null when none).
    ktItemWeakRef FindItem(std::wstring_view id, const IdItem*& entry) const;
    // The program writes every id as a decimal number: those ids are kept by their value
    // (one text, one number), so that neither entering nor finding one makes a string.
    // Any other id text is kept as text. The writer numbers the items of a document from
    // 1 up: such ids index a list directly, without a probe of a table; only numbers far
    // beyond the items of the text (a hand-written or damaged file) go to the table.
    std::vector<IdItem> denseItems_;
    // Ids below it go to the list (which grows to it at most).
    std::uint64_t denseLimit_ = 0;
    ktAddressMap<std::uint64_t, IdItem> numberedItems_;
    std::unordered_map<std::wstring, IdItem, IdHash, std::equal_to<>> namedItems_;
    // The draw keys in the order they were given; the last key given to an item counts.
    // A list rather than a table by item: a read gives thousands of keys one by one and
    // looks them up only once, when it sorts the drawing order.
    std::vector<ItemNumber> drawKeys_;
    ktItemWeakRef currentItem_;
    ktDisplayProperties pendingDisplayProperties_;
    std::array<ktDisplayProperties, kDisplayKindCount> kindDefaults_;
    ktResultOptions pendingResultOptions_;
    bool resultOptionsPending_ = false;
    // Item -> engine index, in the order the items were registered (the last entry of
    // an item counts).
    std::vector<ItemNumber> indexes_;
    std::unordered_map<std::wstring, SymExpression> expressions_;
    std::unordered_map<std::wstring, StoredAnnotation> annotations_;
    // The child lists by key. A cleared list keeps its place (an empty list reads as
    // none), so that the lists of every element after the first are kept in the storage
    // of the earlier ones; elements use a handful of keys.
    struct ChildList {
        std::wstring key;
        std::vector<wxString> values;
    };
    std::vector<ChildList> childLists_;
    // The list of the key; null when there is none.
    const ChildList* FindChildList(std::wstring_view key) const;
    const ChildList* FindChildList(const char* key) const;
    ChildList* FindChildList(std::wstring_view key);
    ChildList* FindChildList(const char* key);
    // The list of the key, made empty when there is none.
    ChildList& ChildListOf(std::wstring_view key);
    std::vector<wxString> existingFunctionNames_;
    std::vector<wxString> existingVariableNames_;
    std::vector<ktPendingPolygonSegment> polygonSegments_;
    std::vector<wxString> loadNotes_;
    // In paste mode, the items the document had before the parse: they keep their
    // drawing order, and the pasted items are drawn above them.
    std::set<ktItemWeakRef, std::owner_less<ktItemWeakRef>> itemsBeforePaste_;
};

}  // namespace qb
