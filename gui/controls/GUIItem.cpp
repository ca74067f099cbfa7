/*
 * Gives list items an appear sound and colours texts together with their outlines. Init plays the
 * sound only while the initialised flag is clear and Deinit clears it, so repeated Init calls stay
 * silent until the item is deinitialised.
 */
#include "gui/controls/GUIItem.h"

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "visuals/SoundAttribute.h"
#include "visuals/SoundManager.h"

REGISTER_CLASS(GUIItem, engine::Behaviour)

namespace {
constexpr engine::Color Rgb(int r, int g, int b) {
    // Channels are divided as floats, since integer division would give 0 for values below 255;
    // 130 becomes about 0.51.
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f, 1.0f};
}
}  // namespace

const engine::Color GUIItem::GoodColor = Rgb(130, 220, 98);
const engine::Color GUIItem::GoodOutlineColor = Rgb(7, 100, 15);
const engine::Color GUIItem::BadColor = Rgb(255, 68, 0);
const engine::Color GUIItem::BadOutlineColor = Rgb(122, 11, 32);
const engine::Color GUIItem::StandartColor = Rgb(255, 255, 255);
const engine::Color GUIItem::StandartOutlineColor = Rgb(0, 19, 31);
const engine::Color GUIItem::WarningColor = Rgb(255, 255, 39);

void GUIItem::Describe(engine::ClassBuilder<GUIItem>& c) {
    c.Field("index", &GUIItem::index).Field("SoundOnAppear", &GUIItem::SoundOnAppear);
    c.Annotate(SoundAttribute{"SoundOnAppear"});
}

void GUIItem::Init() {
    if (!isInitialized && !SoundOnAppear.empty()) SoundManager::Play(SoundOnAppear);
    // Set even when there is no sound, because GUIList::Items also uses the flag to tell which
    // items are in use.
    isInitialized = true;
}

void GUIItem::Deinit() {
    isInitialized = false;
}

void GUIItem::ExtendedChangeColor(engine::Color color, engine::Text* text) {
    if (!text) return;
    text->SetColor(color);
    engine::Color outlineColor = StandartOutlineColor;
    // The outline is picked by comparing with the shared constants, so other colours, WarningColor
    // included, get the standard outline.
    if (color == BadColor)
        outlineColor = BadOutlineColor;
    else if (color == GoodColor)
        outlineColor = GoodOutlineColor;
    // The outline is a kind of shadow: the shadow found may be the outline itself, which then gets its colour twice.
    if (auto* outline = text->Owner().GetComponent<engine::Outline>()) outline->SetEffectColor(outlineColor);
    if (auto* shadow = text->Owner().GetComponent<engine::Shadow>()) shadow->SetEffectColor(outlineColor);
}
