#pragma once

// The document reader: the event-driven reader with the parse context that the
// element handlers of the document format share, and the base of those handlers.
//
// The context holds what child elements leave for the element that encloses them:
// the stored expressions of "symscalar" children (by name) and keyed lists of child
// values (such as the "parent" ids of a transform). Item elements clear them when they
// start (ClearPendingValues), so that an element never picks up what an earlier one
// left behind.
//
// One parser per read, on the caller's stack; it is not reentrant.

#include <cstddef>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>
#include <wx/string.h>

#include "doc/file/xml_parser.h"
#include "engine/expr/sym_expression.h"

namespace qb {

// A stored value in its two forms: the plain one (stored under a name N) and the one
// in degrees (stored under N + "_in_degrees"); either may be empty.
struct ktStoredValueForms {
    SymExpression plain;
    SymExpression inDegrees;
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
        int PendingAttachMode() const noexcept { return pendingAttachMode_; }

      protected:
        ktDocXmlParser* Parser() const noexcept { return parser_; }

      private:
        int pendingAttachMode_ = -1;
        ktDocXmlParser* parser_;
    };

    // pasteMode 1: the text is pasted into a document that has objects of its own.
    explicit ktDocXmlParser(int pasteMode = 0);
    ktDocXmlParser(const ktDocXmlParser&) = delete;
    ktDocXmlParser& operator=(const ktDocXmlParser&) = delete;
    ~ktDocXmlParser() override;

    bool GetPasteMode() const noexcept { return pasteMode_ == 1; }

    // --- Stored expressions ("symscalar" children) ---------------------------------------
    // Stores under the name, replacing an earlier expression of that name.
    void StoreExpression(const wxString& name, SymExpression expression);
    // A copy of the stored expression; empty when none was stored under the name.
    SymExpression GetExpression(const wxString& name) const;
    // The expressions stored under name and name + "_in_degrees".
    ktStoredValueForms GetValue(const wxString& name) const;
    void ClearExpressions() { expressions_.clear(); }

    // --- Child value lists ---------------------------------------------------------------
    void AddChildValue(const wxString& key, const wxString& value);
    void ClearChildValues(const wxString& key);
    int ChildValueCount(const wxString& key) const;
    // Empty when i is out of range.
    wxString GetChildValue(const wxString& key, int i) const;
    void ClearChildLists() { childLists_.clear(); }
    // "parent" and "child" elements both add their ids to the list "parent".
    wxString GetParentId(int i) const { return GetChildValue("parent", i); }

    // What child elements left for an enclosing element: the stored expressions and
    // the child lists. Called at the start of every item element.
    void ClearPendingValues();

  private:
    int pasteMode_;
    std::unordered_map<std::wstring, SymExpression> expressions_;
    std::map<wxString, std::vector<wxString>> childLists_;
};

}  // namespace qb
