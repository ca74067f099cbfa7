#pragma once

#include <span>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/RoutineHandle.h"
#include "foundation/Callback.h"

class EntityBase;
class WindowBase;
class iComponentData;

// A marker inside a window that can speed something up: listeners learn when one shows and hides, and ask whether
// the window it stands in works on the entities they care about.
class UISpeedUpButton : public engine::Behaviour {
public:
    using Targets = std::span<const engine::Ref<EntityBase>>;

    // The enabled markers, in the order they were enabled.
    static std::vector<engine::Ref<UISpeedUpButton>>& Visible();
    static inline Callback<void()> OnShow;
    static inline Callback<void()> OnHide;
    static constexpr Targets nullList{};

    // Every window among the marker's parents, inactive ones too, nearest last; filled when the content loads.
    std::vector<engine::Ref<WindowBase>> TargetWindows;

    // The marker enabled most recently that is still enabled; none when none is.
    static UISpeedUpButton* Current();
    // The targets of the nearest open targeted window that has any; nullList otherwise.
    Targets GetTargets() const;
    static bool GotTarget(std::span<EntityBase* const> entities);
    static bool GotTarget(std::span<iComponentData* const> data);

    // Finds the windows among the parents.
    void FillTargetWindows();
    void OnAfterDeserialize() { FillTargetWindows(); }

    static void Describe(engine::ClassBuilder<UISpeedUpButton>&) {}

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::RoutineHandle show_;
};
