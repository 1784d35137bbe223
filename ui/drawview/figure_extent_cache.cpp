// ktFigureExtentCache: the figure's extent kept until the figure or the view changes.

#include "ui/drawview/figure_extent_cache.h"

#include "doc/model/doc.h"
#include "ui/draw/view_transform.h"

namespace qb {

namespace {

// The first two rows of the matrix: the third is always (0, 0, 1).
void CopyRows(const transform& mapping, double* out) {
    const transform::Matrix& m = mapping.GetMatrix();
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column) *out++ = m[row][column].GetValue();
}

}  // namespace

ktFigureExtentKey ktFigureExtentKey::Of(const ktDoc& document, const ViewTransform& transform, const wxSize& canvas,
                                        const wxRect& page, bool clipToWindow) {
    ktFigureExtentKey key;
    key.document = &document;
    key.generation = document.GetGeneration();
    CopyRows(transform.GetWorldToDevice(), key.mappings.data());
    CopyRows(transform.GetPageToDevice(), key.mappings.data() + 6);
    key.canvas = canvas;
    key.page = page;
    key.clipToWindow = clipToWindow;
    return key;
}

bool ktFigureExtentKey::operator==(const ktFigureExtentKey& other) const {
    // The mappings compare exactly: the smallest pan or zoom measures afresh.
    return document == other.document && generation == other.generation && mappings == other.mappings &&
           canvas == other.canvas && page == other.page && clipToWindow == other.clipToWindow;
}

wxRect ktFigureExtentCache::Get(const ktFigureExtentKey& key, const std::function<wxRect()>& measure, bool keep) {
    ++asks_;
    std::optional<Entry>& entry = entries_[key.clipToWindow ? 1 : 0];
    if (entry && entry->key == key) return entry->extent;
    ++measures_;
    const wxRect extent = measure();
    if (keep) entry = Entry{key, extent};
    else entry.reset();
    return extent;
}

void ktFigureExtentCache::Clear() {
    for (std::optional<Entry>& entry : entries_) entry.reset();
}

}  // namespace qb
