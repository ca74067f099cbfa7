#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "gui/windows/WindowBase.h"

class EntityBase;

// The boiler screen, opened bound to the rain building. Until the boiler game arrives it opens as a plain window
// and keeps the entities it was opened for.
class UIBoiler : public WindowBase {
public:
    // The registered window, or none.
    static UIBoiler* instance() { return GetElement<UIBoiler>(); }

    using WindowBase::Open;
    bool Open(EntityBase* entity) override;

    // The entities it was opened for, oldest first; a gone one reads as none.
    const std::vector<engine::Ref<EntityBase>>& Opened() const { return opened_; }
    void ResetForTests();

private:
    std::vector<engine::Ref<EntityBase>> opened_;
};
