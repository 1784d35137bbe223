#pragma once

// The transform items: a rotation or a dilation about a centre point, a reflection in a
// line, a translation by a vector. Each owns the engine's transform object and remembers
// the pairs it made: which item it mapped (a source) and which item is its image. The
// pairs let the document tie the images to their sources again when a figure is read
// back, and let it drop the transform once none of its pairs is left.
//
//   ktTransform     the base: engine object and the two pair lists
//   ktRotation      about its parent point by an angle (engine type 32)
//   ktDilation      about its parent point by a factor (engine type 33)
//   ktReflection    in its parent line (engine type 31)
//   ktTranslation   by its parent vector (engine type 30)

#include <cstdint>
#include <list>
#include <string>

#include "doc/items/attached_item.h"
#include "doc/model/results/value_object.h"
#include "engine/graph/hb_gobject.h"

namespace qb {

class ktResult;

// One entry of a pair list: the item and the flag the engine reported with the image
// (1: the engine tied the image to its source under the transform; 0: the image follows
// from the images of the objects that define it, as a segment's from its end points').
struct ktTransformEntry {
    ktItemWeakRef item;
    uint8_t flag = 0;
};
using ktTransformEntryList = std::list<ktTransformEntry>;

class ktTransform : public ktAttachedItem {
  public:
    int GetDisplayKind() const override;
    int GetCategory() const override;
    HBGObject GetEngineObject() const override { return object_; }
    int GetConstraintKind() const override;

    // Entry i of the sources belongs with entry i of the images.
    ktTransformEntryList& GetSources() { return sources_; }
    const ktTransformEntryList& GetSources() const { return sources_; }
    ktTransformEntryList& GetImages() { return images_; }
    const ktTransformEntryList& GetImages() const { return images_; }
    void SetPairs(const ktTransformEntryList& sources, const ktTransformEntryList& images);

    // The first parent is a line item (a vector item) whose engine object is this one;
    // false when the parent is gone or of another class.
    bool HasParentLineObject(const HBGObject& object) const;
    bool HasParentVectorObject(const HBGObject& object) const;

  protected:
    ktTransform() = default;
    // Stores the object when it has the given engine type code; false otherwise.
    bool StoreEngineObject(const HBGObject& object, int32_t typeCode);
    // Makes the defining item the first parent and places the label by it.
    void AttachTo(const ktItemWeakRef& definingItem, const s_vector& offset);

  private:
    HBGObject object_;
    ktTransformEntryList sources_;
    ktTransformEntryList images_;
};

// A rotation and a dilation carry a value (the angle or the factor) that the user gave or
// that was read from the engine object, shown symbolically (value mode 0) or as the
// engine's number (1).
class ktCentralTransform : public ktTransform {
  public:
    int GetValueMode() const override { return valueMode_; }
    void SetValueMode(int mode) override { valueMode_ = mode; }
    const ktValuePtr& GetValue() const { return value_; }

    // A complete result: the engine's number in value mode 1, the stored value otherwise.
    void GetValueResult(ktResult& result) const;
    // That result's value in the engine's text form with 15 digits; empty without one.
    std::wstring GetValueText() const;

  protected:
    ktCentralTransform() = default;
    // Whether the value is an angle (set on every value the item takes).
    virtual bool IsAngleValue() const = 0;
    void SetValue(const ktValuePtr& value);
    // The engine's numeric angle or factor; 0 without an engine object.
    HBReal GetEngineParameter() const;
    // Takes the engine's symbolic angle or factor as the value.
    void TakeEngineValue();

  private:
    ktValuePtr value_;
    int valueMode_ = 0;
};

class ktRotation : public ktCentralTransform {
  public:
    // A given value that holds an expression replaces the engine's, marked as an angle.
    ktRotation(const HBGObject& object, const ktItemWeakRef& centre, const ktValuePtr& angle);

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    // An engine rotation is stored with its angle; any other object is ignored. True.
    bool AttachEngineObject(const HBGObject& object) override;
    // "rotation".
    std::wstring GetKindName() const override;
    void GetAngleResult(ktResult& result) const { GetValueResult(result); }
    std::wstring GetAngleText() const { return GetValueText(); }

  protected:
    bool IsAngleValue() const override { return true; }
};

class ktDilation : public ktCentralTransform {
  public:
    // A given value that holds an expression replaces the engine's; its angle flag is
    // left as it comes.
    ktDilation(const HBGObject& object, const ktItemWeakRef& centre, const ktValuePtr& factor);

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    // An engine dilatation is stored with its factor; any other object is ignored. True.
    bool AttachEngineObject(const HBGObject& object) override;
    // "dilation".
    std::wstring GetKindName() const override;
    void GetFactorResult(ktResult& result) const { GetValueResult(result); }
    std::wstring GetFactorText() const { return GetValueText(); }

  protected:
    bool IsAngleValue() const override { return false; }
};

class ktReflection : public ktTransform {
  public:
    ktReflection(const HBGObject& object, const ktItemWeakRef& axis);

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    // Only an engine reflection is taken.
    bool AttachEngineObject(const HBGObject& object) override;
    // "reflection".
    std::wstring GetKindName() const override;
};

class ktTranslation : public ktTransform {
  public:
    ktTranslation(const HBGObject& object, const ktItemWeakRef& vector);

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    // Only an engine translation is taken.
    bool AttachEngineObject(const HBGObject& object) override;
    // "translation".
    std::wstring GetKindName() const override;
};

// Sets (or clears) the selection mark on the engine object of every listed item that is
// alive and has one: the engine makes images of the marked objects.
void MarkTransformSources(const ktItemWeakList& items, bool mark);

}  // namespace qb
