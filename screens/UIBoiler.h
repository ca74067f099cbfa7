#pragma once

#include <cstdint>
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

    static constexpr int32_t BoilerDurationDefault = 60;
    // Seconds a boiler run lasts.
    int32_t boilerDuration = BoilerDurationDefault;
    // The registered window's, looked up on first use; the default without a window.
    static int32_t BoilerDuration();

    using WindowBase::Open;
    bool Open(EntityBase* entity) override;

    // The entities it was opened for, oldest first; a gone one reads as none.
    const std::vector<engine::Ref<EntityBase>>& Opened() const { return opened_; }
    void ResetForTests();

    static void Describe(engine::ClassBuilder<UIBoiler>& c);

private:
    std::vector<engine::Ref<EntityBase>> opened_;
};
