#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/Callback.h"

// The singer's copy in the boiler window's rain look: it sings while the rain runs, like the singer in the town.
class UIBoilerCroonerAnimReseter : public engine::Behaviour {
public:
    static constexpr const char* kSinging = "IsSinging";

    std::string rainBonusName = "bRain";

    UIBoilerCroonerAnimReseter() = default;
    UIBoilerCroonerAnimReseter(const UIBoilerCroonerAnimReseter& other);
    ~UIBoilerCroonerAnimReseter() override;

    // The singer's state machine, looked up again among the descendants once the cached one is gone.
    engine::Animator* Crooner();
    void SetActive(bool singing);

    static void Describe(engine::ClassBuilder<UIBoilerCroonerAnimReseter>& c);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Animator> crooner_;
    Callback<void(bool)>::Token rainToken_;
};
