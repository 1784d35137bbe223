#pragma once

// Structural editing of typeset trees: inserting an object at a cursor and deleting
// a selection. A functional walks the tree through ApplyToChildren, finds the object
// the cursor or selection refers to and replaces the handle that holds it by a new
// object spliced together with Head, Tail and Concatenate. This is the one place
// where a child handle inside an existing object is overwritten.
//
// The formula editor drives a tree with these calls: it keeps the root handle, a
// cursor and a selection, inserts or deletes, measures again and places the caret
// where the cursor now points.

#include "engine/notation/layout/mui_object.h"

namespace qb {

class MUIFunctional {
  public:
    MUIFunctional() = default;
    MUIFunctional(const MUIFunctional&) = delete;
    MUIFunctional& operator=(const MUIFunctional&) = delete;
    virtual ~MUIFunctional() = default;

    // The traversal; the base visits the given handle only.
    virtual void Apply(MUIRef& handle) { Visit(handle); }
    // The action on one handle.
    virtual void Visit(MUIRef& handle) = 0;
};

// Visits the children (depth first, in child order) before the handle itself.
class RecurseFirstMUIFunctional : public MUIFunctional {
  public:
    void Apply(MUIRef& handle) override;
};

// Replaces the cursor's object by the object with the insertion spliced in at the
// cursor's position, and moves the cursor just after the inserted object.
class InsertObjectFunctional : public RecurseFirstMUIFunctional {
  public:
    InsertObjectFunctional(MUIRef object, MUICursor& cursor)
        : object_(std::move(object)), cursor_(&cursor) {}
    void Visit(MUIRef& handle) override;

  private:
    MUIRef object_;
    MUICursor* cursor_;
};

// Replaces the selection's object by the object without the selected positions and
// puts the cursor where they were. An object shared at several places of one tree is
// cut at the first place the walk meets it only.
class DeleteSelectionFunctional : public RecurseFirstMUIFunctional {
  public:
    DeleteSelectionFunctional(const MUISelection& selection, MUICursor& cursor)
        : selection_(&selection), cursor_(&cursor) {}
    void Visit(MUIRef& handle) override;

  private:
    const MUISelection* selection_;
    MUICursor* cursor_;
    bool done_ = false;
};

// Inserts the object at the cursor of the tree held by root (root itself is replaced
// when the cursor is on the root object); the cursor ends just after the object.
void InsertObject(MUIRef& root, const MUIRef& object, MUICursor& cursor);
// Deletes the selected positions from the tree held by root; the cursor ends where
// they were.
void DeleteSelection(MUIRef& root, const MUISelection& selection, MUICursor& cursor);

// The splices: object o with x inserted at position p, and o without positions s to e.
// Both answer the new object and set the cursor in its positions.
MUIRef InsertAt(const MUIRef& o, int32_t position, const MUIRef& x, MUICursor& cursor);
MUIRef DeleteRange(const MUIRef& o, int32_t start, int32_t end, MUICursor& cursor);

}  // namespace qb
