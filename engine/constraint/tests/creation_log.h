#pragma once

// A creation handler for tests that logs what the engine tells it: "Created <type>" for
// each part it makes, "Notified <type>" for each purged one.

#include <string>
#include <vector>

#include "engine/constraint/constraint_engine.h"

namespace qb {

class LoggingCreationHandler final : public HBObjectCreationHandler {
  public:
    explicit LoggingCreationHandler(std::vector<std::wstring>& log) : log_(log) {}
    void Notified(const HBGObject& object) override {
        log_.push_back(L"Notified " + std::to_wstring(object->type_code()));
    }
    void Created(const HBGObject&, const HBGObject& child) override {
        log_.push_back(L"Created " + std::to_wstring(child->type_code()));
    }

  private:
    std::vector<std::wstring>& log_;
};

}  // namespace qb
