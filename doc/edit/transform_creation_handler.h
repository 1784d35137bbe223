#pragma once

// TransformObjectCreationHandler: hears of every image the engine makes while a transform
// is applied and turns it into a document item of the right class, styled like its
// source, placed in the draw order and recorded with its source in the transform item.

#include "doc/items/transforms.h"
#include "engine/graph/graph_engine_services.h"

namespace qb {

class ktDoc;

class TransformObjectCreationHandler : public HBObjectCreationHandler {
  public:
    // Neither is owned; both outlive the handler (it lives for one application).
    TransformObjectCreationHandler(ktDoc* document, ktTransform* transform)
        : document_(document), transform_(transform) {}

    // Nothing to do: the images are new, nothing of the document goes.
    void Notified(const HBGObject&) override {}
    // The engine's announcement: the flag says whether the engine tied the image to its
    // source under the transform.
    void Created(const HBGObject& source, const HBGObject& image) override;

    // Records the pair and makes the image's item (Created computes the flag).
    void OnObjectCreated(const HBGObject& source, const HBGObject& image, uint8_t flag);

  private:
    // The item made for the image, entered into the document; empty for a kind that has
    // no item.
    ktItemWeakRef MakeImageItem(const HBGObject& source, const ktItemPtr& sourceItem, const HBGObject& image);

    ktDoc* document_;
    ktTransform* transform_;
};

}  // namespace qb
