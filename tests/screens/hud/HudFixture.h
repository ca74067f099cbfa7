#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "../../player/ItemsFixture.h"
// The slider's inline parts need the whole rectangle class.
#include "engine/ui/RectTransform.h"

#include "engine/anim/TweenColor.h"
#include "engine/anim/TweenScale.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "player/PlayerExperience.h"
#include "screens/hud/ResourceIndicator.h"
#include "screens/hud/UIExpSlider.h"
#include "screens/hud/UIValueSlider.h"

// The own player with goods in a first storage, a level table, and HUD parts under a canvas.
class HudFixture : public ItemsFixture {
protected:
    HudFixture() {
        canvas = engine::Object::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        table = engine::Object::Create("Levels")->AddComponent<PlayerExperience>();
        DB::LevelData = table;
    }
    ~HudFixture() override {
        DB::LevelData = nullptr;
        UIExpSlider::OnAnimationEnd.Clear();
        PlayerExperience::LevelUpEvent.Clear();
    }

    // The experience each level needs, from level 1.
    void Levels(const std::vector<int32_t>& needs) {
        table->levels.clear();
        for (int32_t need : needs)
            table->levels.push_back({need, {}});
    }

    // A bar of class B with its fill and number, on an object that the setup may prepare before the bar wakes.
    template <class B>
    B* MakeBar(engine::Object* object = nullptr) {
        if (!object) object = engine::Object::Create("Bar", canvas);
        auto* fill = engine::Object::Create("Fill", object)->AddComponent<engine::Slider>();
        auto* count = engine::Object::Create("Count", object)->AddComponent<engine::Text>();
        B* bar = object->AddComponent<B>();
        bar->Slider = fill;
        bar->Count = count;
        return bar;
    }

    // A counter with its icon and both icon tweens.
    template <class C>
    C* MakeCounter(const std::string& name = "Counter") {
        engine::Object* object = engine::Object::Create(name, canvas);
        object->SetActive(false);
        engine::Object* iconObject = engine::Object::Create("Icon", object);
        auto* image = iconObject->AddComponent<engine::UIImage>();
        auto* scale = iconObject->AddComponent<engine::TweenScale>();
        auto* color = iconObject->AddComponent<engine::TweenColor>();
        scale->SetEnabled(false);
        color->SetEnabled(false);
        auto* label = engine::Object::Create("Label", object)->AddComponent<engine::Text>();
        C* counter = object->AddComponent<C>();
        counter->icon = image;
        counter->iconScaleTweener = scale;
        counter->iconColorTweener = color;
        counter->label = label;
        object->SetActive(true);
        return counter;
    }

    void Step(float delta, int count = 1) {
        for (int i = 0; i < count; ++i)
            runtime->Step(delta);
    }

    static std::string TextOf(const engine::Ref<engine::Text>& text) { return text ? text->GetText() : "(none)"; }

    engine::Object* canvas = nullptr;
    PlayerExperience* table = nullptr;
};
