#pragma once

// The engine gives a curve's new parameter range to the curve's images under transforms;
// this handler hears of each image it changed and copies the range into the image's item.

#include "engine/graph/graph_engine_services.h"

namespace qb {

class ktDoc;

class CurveDomainUpdatedNotificationHandler final : public HBGObjectNotificationHandler {
  public:
    explicit CurveDomainUpdatedNotificationHandler(ktDoc* document) : document_(document) {}
    // The item of the object (the item set only, no manager is asked), when it is a
    // function-curve item, takes the engine curve's range. Nothing else is refreshed.
    void Notified(const HBGObject& object) override;

  private:
    ktDoc* document_;
};

}  // namespace qb
