#pragma once

// The draw view as the select mode's window tests drive it: it draws, picks and selects by
// rectangle as the program's view does; edits are recorded instead of opening an editor,
// so that the select mode's own part of an edit start is seen alone.

#include <memory>
#include <vector>

#include <wx/event.h>

#include "doc/items/item_reference.h"
#include "ui/drawview/draw_view.h"

namespace qb {
namespace select_window_test {

class SelectTestView : public ktDrawView {
public:
    struct Edit {
        ktItemWeakRef item;
        wxChar character;
    };

    bool HasInPlaceEditing() const override { return hasEditing; }
    bool StartEditRequest(const std::shared_ptr<ktEditRequest>& /*request*/, const wxKeyEvent* /*key*/,
                          bool /*overSelect*/) override {
        edits.push_back({ktItemWeakRef(), 0});
        return true;
    }
    bool BeginEditNewItem(const ktItemWeakRef& item, const wxKeyEvent* key, bool /*overSelect*/) override {
        edits.push_back({item, key ? key->GetUnicodeKey() : wxChar(0)});
        return editsStart;
    }

    std::vector<Edit> edits;
    bool editsStart = true;
    bool hasEditing = true;
};

}  // namespace select_window_test
}  // namespace qb
