#pragma once

// The cache of typeset value bitmaps that a view lends to the drawing contexts of its
// paints: one image per value object, keyed by the object's serial number. A value object
// never changes its content under the same serial, so an image stays right for as long as
// its value lives; the set drops it when the value object goes. A zoom makes every image
// stale: a set made over a view transform hears of zooms and drops its images then (pans
// and unit-scale changes keep them).
//
// A drag makes a new value object at every step, though what it shows rarely changes (a
// length held by a constraint, a number shown to three digits). So the images are also
// filed under a description of what they show (dvMathBox::DescribeValue): a new value
// that looks like one already typeset takes that image, and several values may share
// one. Images whose values are all gone stay under their description for a while, so
// that the next step's values find them.

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <wx/gdicmn.h>

#include "doc/model/results/value_object.h"
#include "ui/draw/view_transform.h"

namespace qb {

class ktImageBuffer;

// The picture of a plain text: the image, the size of the text's box (what measuring the
// text gives) and the room the image leaves around that box on every side.
struct ktTextPicture {
    std::shared_ptr<ktImageBuffer> image;
    wxSize extent;
    int margin = 0;
};

class ktValueBufferSet {
public:
    // Over the transform whose zooms make the images stale (null: the owner clears the set
    // itself). The transform holds the set's zoom listener weakly, so either may go first.
    explicit ktValueBufferSet(ViewTransform* transform = nullptr);
    ktValueBufferSet(const ktValueBufferSet&) = delete;
    ktValueBufferSet& operator=(const ktValueBufferSet&) = delete;

    // The image stored under the value's serial; empty when none.
    std::shared_ptr<ktImageBuffer> Find(const ktValuePtr& value) const;
    // Stores the image under the value's serial unless one is stored there already (that
    // one stays), and asks the value to tell the set when it dies. A null value stores
    // nothing.
    void Store(std::shared_ptr<ktImageBuffer> image, const ktValuePtr& value);
    // Puts another image under the value's serial (stored already).
    void Replace(std::shared_ptr<ktImageBuffer> image, const ktValuePtr& value);
    // Whether the image is stored under more than one value.
    bool IsShared(const ktImageBuffer* image) const;

    // The images filed under a description of what they show; empty when none.
    std::vector<std::shared_ptr<ktImageBuffer>> FindDescribed(const std::wstring& description) const;
    // Files the image under the description, which must stay true of it.
    void StoreDescribed(const std::wstring& description, std::shared_ptr<ktImageBuffer> image);
    // Takes the image out of the descriptions: it is about to show something else.
    void ForgetDescription(const ktImageBuffer* image);
    std::size_t DescribedCount() const { return described_.size(); }
    // Images of result names with their relation sign ("m₀ = "), under a key the caller makes
    // from everything that changes how the name looks. They are drawn as often as the values
    // and cost as much to typeset; unlike values they have no owner to tell the set when they
    // are gone, so the table is emptied when it grows beyond what any figure shows.
    std::shared_ptr<ktImageBuffer> FindName(const std::wstring& key) const;
    void StoreName(const std::wstring& key, std::shared_ptr<ktImageBuffer> image);
    // Pictures of plain texts (the labels of points and lines), kept the same way under a
    // key of the text, its font and its colour. A found picture stays valid until the next
    // change of the set.
    const ktTextPicture* FindText(const std::wstring& key) const;
    const ktTextPicture& StoreText(const std::wstring& key, ktTextPicture picture);

    // Drops every image.
    void Clear() {
        images_.clear();
        holders_.clear();
        described_.clear();
        names_.clear();
        texts_.clear();
    }
    std::size_t Size() const { return images_.size(); }
    std::size_t NameCount() const { return names_.size(); }
    std::size_t TextCount() const { return texts_.size(); }

private:
    // Told by a dying value object; holds a plain pointer back to the set, which owns it
    // (the value objects only hold it weakly).
    class ValueHandler : public ktValueListener {
    public:
        explicit ValueHandler(ktValueBufferSet* set) : set_(set) {}
        void OnValueDestroyed(int serial) override { set_->Drop(serial); }

    private:
        ktValueBufferSet* set_;
    };

    // Told by the transform after it changed: a zoom changes the size values are drawn at.
    class ZoomHandler : public ktZoom::Handler {
    public:
        explicit ZoomHandler(ktValueBufferSet* set) : set_(set) {}
        void OnZoomChanged(int flags) override {
            if ((flags & ViewTransform::kZoomChanged) != 0) set_->Clear();
        }

    private:
        ktValueBufferSet* set_;
    };

    // Erases the serial's entry.
    void Drop(int serial);
    void Hold(const ktImageBuffer* image, int change);
    // Drops the described images that no value holds once they outnumber the live ones.
    void PruneDescribed();

    std::shared_ptr<ZoomHandler> zoomHandler_;
    std::shared_ptr<ValueHandler> valueHandler_;
    // Hashed: every value, name and label drawn at every paint is looked up here, and the
    // keys of names and texts share their first characters.
    std::unordered_map<int, std::shared_ptr<ktImageBuffer>> images_;
    // How many serials hold each image.
    std::map<const ktImageBuffer*, int> holders_;
    // The images by description; one image has at most one description.
    std::multimap<std::wstring, std::shared_ptr<ktImageBuffer>> described_;
    std::unordered_map<std::wstring, std::shared_ptr<ktImageBuffer>> names_;
    std::unordered_map<std::wstring, ktTextPicture> texts_;
};

}  // namespace qb
