#pragma once

#include "engine/core/Behaviour.h"
#include "foundation/Callback.h"
#include "world/input/IClickable.h"

// Hands a tap on its object to whoever listens.
class OnTapListener : public engine::Behaviour, public IClickable {
public:
    Callback<void()> onTap;

    void OnTap() override;
};
