#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "gui/markers/BubbleButton.h"

// A bubble of coins or goods to collect, which can shine.
class CoinsBubble : public BubbleButton {
public:
    engine::Ref<engine::Animator> animator;
    // The shine once made.
    engine::Ref<engine::Object> _shine;

    // Shows the shine, made from the bubbles' template on first use.
    void ShowShine();

    static void Describe(engine::ClassBuilder<CoinsBubble>& c) {
        c.Field("animator", &CoinsBubble::animator);
        c.Operation("ShowShine", &CoinsBubble::ShowShine);
    }
};
