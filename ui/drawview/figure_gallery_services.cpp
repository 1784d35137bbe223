/*
 * Holds one shared pointer for the whole program, which Install swaps and Get lends out without
 * ownership.
 */
#include "ui/drawview/figure_gallery_services.h"

#include <utility>

namespace qb {

namespace {

std::shared_ptr<ktFigureGalleryServices>& InstalledServices() {
    // Constructed at the first call, so it is ready even during static initialisation.
    static std::shared_ptr<ktFigureGalleryServices> services;
    return services;
}

}  // namespace

ktFigureGalleryServices* ktFigureGalleryServices::Get() { return InstalledServices().get(); }

std::shared_ptr<ktFigureGalleryServices> ktFigureGalleryServices::Install(
    std::shared_ptr<ktFigureGalleryServices> services) {
    // Dropping the returned pointer may destroy the old services, ending pointers Get gave out.
    return std::exchange(InstalledServices(), std::move(services));
}

}  // namespace qb
