#pragma once

#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"

// The chest of one lootbox kind in the opening window: closed, open or empty by its state machine, with a badge of
// the cards still inside. Its clips call PlayOpenEffect and PlayLandEffect at the burst and at the landing.
class UILootboxChest : public engine::Behaviour {
public:
    static constexpr std::string_view kOpened = "Opened";
    static constexpr std::string_view kEmpty = "Empty";
    static constexpr std::string_view kClickSound = "lootboxClick";

    engine::Ref<engine::Animator> _anim;
    engine::Ref<engine::UIImage> _count;
    engine::Ref<engine::Text> _countText;
    engine::Ref<engine::ParticleSystem> _openEffect;
    engine::Ref<engine::ParticleSystem> _landEffect;

    // The look for an opened (or still closed) chest with that many cards left in it.
    void UpdateBox(bool isOpened, double remaining);
    void Click();
    void PlaySound(std::string_view name);
    void PlayOpenEffect();
    void PlayLandEffect();

    static void Describe(engine::ClassBuilder<UILootboxChest>& c);

protected:
    void Awake() override;
    void OnEnable() override;
};
