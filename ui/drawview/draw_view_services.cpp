#include "ui/drawview/draw_view_services.h"

#include <stdexcept>

#include "ui/draw/view_transform.h"

namespace qb {

HBReal ktDrawViewServices::GetViewScale(const ViewTransform& view) const { return view.GetZoom(); }

void ktDrawViewServices::DrawAxisTicks(dvDC&, const ViewTransform&, const ktDisplayProperties&, int) {
    throw std::logic_error("ktDrawViewServices::DrawAxisTicks: drawing the axes' ticks is not built yet");
}

bool ktDrawViewServices::OpenEditDialog(ktEditDialogKind, ktDoc*, const ktItemWeakRef&) {
    throw std::logic_error("ktDrawViewServices::OpenEditDialog: the item edit dialogs are not built yet");
}

}  // namespace qb
