#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "entities/EntityBase.h"
#include "foundation/Callback.h"

// The town's singer: it sings while the rain bonus runs.
class EntityCrooner : public EntityBase {
public:
    // The view's state machine, found when the view is enabled; none otherwise.
    engine::Ref<engine::Animator> animator;

    ~EntityCrooner() override;

    void SetActive(bool isEnabled);

protected:
    void OnViewEnable() override;
    void OnViewDisable() override;

private:
    Callback<void(bool)>::Token rainToken_;
};
