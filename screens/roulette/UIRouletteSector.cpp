/*
 * Fills one wheel sector with a prize: Init keeps the pointer in myItem, then passes the prize's
 * picture and caption to whichever widgets are bound.
 */
#include "screens/roulette/UIRouletteSector.h"

#include "engine/reflect/ClassRegistry.h"
#include "engine/render/RenderAssets.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "player/RouletteReward.h"

REGISTER_CLASS(UIRouletteSector, engine::Behaviour)

void UIRouletteSector::Describe(engine::ClassBuilder<UIRouletteSector>& c) {
    c.Field("icon", &UIRouletteSector::icon).Field("text", &UIRouletteSector::text);
}

void UIRouletteSector::Init(RouletteReward* reward) {
    myItem = reward;
    // With no prize, the old picture and caption stay.
    if (!reward) return;
    if (engine::UIImage* image = icon.Get()) image->SetSprite(engine::RenderAssets::SpriteAt(reward->Icon));
    if (engine::Text* label = text.Get()) label->SetText(reward->Text);
}
