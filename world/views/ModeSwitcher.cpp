/*
 * Applies one of several authored looks on top of a default state computed from all of them. After
 * loading, OnAfterDeserialize reads the looks' sprites and builds that default state; the images'
 * own sprites are read again at waking or at the first full switch. Mode then chooses between a
 * full refresh, default first and look second, and a soft one that touches only texts. All of this
 * relies on the default state covering whatever a look may change.
 */
#include "world/views/ModeSwitcher.h"

#include <algorithm>
#include <ranges>

#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/RenderAssets.h"
#include "gui/text/UILocale.h"

REGISTER_CLASS(ModeSwitcher, engine::Behaviour)

void ModeSwitcher::LocaleSwap::Describe(engine::ClassBuilder<LocaleSwap>& c) {
    c.Field("Target", &LocaleSwap::Target).Field("Text", &LocaleSwap::Text);
}

void ModeSwitcher::SpriteSwap::Describe(engine::ClassBuilder<SpriteSwap>& c) {
    // The authored field "Sprite" fills SpriteAsset; the Sprite member, which is what gets
    // applied, is set from it in OnAfterDeserialize.
    c.Field("Target", &SpriteSwap::Target).Field("Sprite", &SpriteSwap::SpriteAsset);
}

void ModeSwitcher::ColorSwap::Describe(engine::ClassBuilder<ColorSwap>& c) {
    c.Field("Target", &ColorSwap::Target).Field("Color", &ColorSwap::Color);
}

void ModeSwitcher::MaterialSwap::Describe(engine::ClassBuilder<MaterialSwap>& c) {
    c.Field("Target", &MaterialSwap::Target).Field("Material", &MaterialSwap::Material);
}

void ModeSwitcher::ObjectArray::Describe(engine::ClassBuilder<ObjectArray>& c) {
    c.Field("ModeName", &ObjectArray::ModeName)
        .Field("Objects", &ObjectArray::Objects)
        .Field("Locale", &ObjectArray::Locale)
        .Field("Sprites", &ObjectArray::Sprites)
        .Field("Colors", &ObjectArray::Colors)
        .Field("Material", &ObjectArray::Material);
}

void ModeSwitcher::Describe(engine::ClassBuilder<ModeSwitcher>& c) {
    c.Field("mode", &ModeSwitcher::mode)
        .Field("ModeObjects", &ModeSwitcher::ModeObjects)
        .Field("DefaultState", &ModeSwitcher::DefaultState);
}

namespace {

// Every step walks its entries from the last to the first.
void ApplyObjects(const ModeSwitcher::ObjectArray& set, bool on) {
    for (const engine::Ref<engine::Object>& entry : std::views::reverse(set.Objects))
        if (engine::Object* object = entry.Get()) object->SetActive(on);
}

void ApplyTexts(const ModeSwitcher::ObjectArray& set) {
    // A text key that yields nothing empties the label instead of keeping the text of the look
    // before.
    for (const ModeSwitcher::LocaleSwap& swap : std::views::reverse(set.Locale))
        if (engine::Text* text = swap.Target.Get()) text->SetText(swap.Text.Text().value_or(""));
}

void ApplySprites(const ModeSwitcher::ObjectArray& set) {
    for (const ModeSwitcher::SpriteSwap& swap : std::views::reverse(set.Sprites))
        if (engine::UIImage* image = swap.Target.Get()) image->SetSprite(swap.Sprite);
}

void ApplyColors(const ModeSwitcher::ObjectArray& set) {
    for (const ModeSwitcher::ColorSwap& swap : std::views::reverse(set.Colors))
        if (engine::Graphic* graphic = swap.Target.Get()) graphic->SetColor(swap.Color);
}

// A scene without the shared material table keeps its materials.
void ApplyMaterials(const ModeSwitcher::ObjectArray& set) {
    if (!Materials::instance()) return;
    for (const ModeSwitcher::MaterialSwap& swap : std::views::reverse(set.Material))
        if (engine::Graphic* graphic = swap.Target.Get()) graphic->SetMaterial(Materials::Get(swap.Material));
}

// Adds the target unless an earlier entry already has it.
template <class Swap, class Target>
bool AddOnce(std::vector<Swap>& list, Target* target) {
    if (!target) return false;
    if (std::ranges::any_of(list, [&](const Swap& s) { return s.Target.Get() == target; })) return false;
    list.emplace_back().Target = target;
    return true;
}

}  // namespace

// The comparison needs the old number, so it precedes the store. As mode is itself an authored
// field, a first call with the authored number renders only texts; a caller that wants everything
// applied has to pass through another number, as EntityMarketView does with -1.
void ModeSwitcher::Mode(int32_t value) {
    const bool same = value == mode;
    mode = value;
    if (same) {
        SoftRefresh();
    } else {
        FullRefresh();
    }
}

bool ModeSwitcher::SetMode(std::string_view name) {
    const int32_t index = ModeIndex(name);
    if (index < 0) return false;
    Mode(index);
    return true;
}

int32_t ModeSwitcher::ModeIndex(std::string_view name) const {
    for (size_t i = 0; i < ModeObjects.size(); ++i)
        if (ModeObjects[i].ModeName == name) return static_cast<int32_t>(i);
    return -1;
}

void ModeSwitcher::FullRefresh() {
    // A number without a look leaves the screen as it was, silently, but it is already stored, so
    // the next valid number counts as a change.
    if (!HasLook()) return;
    // This must precede any sprite change, or a look's sprite would be recorded as the default.
    TakeLoadedSprites();
    // Default first, look second: if look 0 lists A and B and look 1 lists B and C, switching to 1
    // turns all three off and then B and C on.
    ApplyObjects(DefaultState, false);
    ApplyTexts(DefaultState);
    ApplySprites(DefaultState);
    ApplyColors(DefaultState);
    ApplyMaterials(DefaultState);
    const ObjectArray& look = ModeObjects[static_cast<size_t>(mode)];
    ApplyObjects(look, true);
    ApplySprites(look);
    ApplyTexts(look);
    ApplyColors(look);
    ApplyMaterials(look);
}

void ModeSwitcher::SoftRefresh() {
    if (!HasLook()) {
        engine::Log::Warning("Mode " + std::to_string(mode) + " is not specified.", this);
        return;
    }
    // The defaults go first here too, so both the labels the look leaves alone and those it sets
    // are rendered again.
    ApplyTexts(DefaultState);
    ApplyTexts(ModeObjects[static_cast<size_t>(mode)]);
}

void ModeSwitcher::OnAfterDeserialize() {
    // The asset is released once its sprite is made, so a second call skips entries already
    // converted.
    for (ObjectArray& look : ModeObjects)
        for (SpriteSwap& swap : look.Sprites)
            if (swap.SpriteAsset) {
                swap.Sprite = engine::RenderAssets::SpriteFrom(*swap.SpriteAsset);
                swap.SpriteAsset.reset();
            }
    RebuildDefaultState();
}

void ModeSwitcher::TakeLoadedSprites() {
    if (spritesTaken_) return;
    // Later full switches must not read the images again, since by then they show the sprites of a
    // look.
    spritesTaken_ = true;
    for (SpriteSwap& swap : DefaultState.Sprites)
        if (engine::UIImage* image = swap.Target.Get()) swap.Sprite = image->GetSprite();
}

// Collects each target once across all looks into a fresh state, keeping only the old ModeName.
// The images' current sprites become the defaults, so call it while no look's sprites are showing.
void ModeSwitcher::RebuildDefaultState() {
    ObjectArray state;
    state.ModeName = DefaultState.ModeName;
    for (const ObjectArray& look : std::views::reverse(ModeObjects)) {
        for (const engine::Ref<engine::Object>& entry : std::views::reverse(look.Objects)) {
            engine::Object* object = entry.Get();
            if (object && std::ranges::find(state.Objects, entry) == state.Objects.end())
                state.Objects.push_back(entry);
        }
        // A text goes back to the key of its own label; a text without one is left as the look made it.
        for (const LocaleSwap& swap : std::views::reverse(look.Locale)) {
            engine::Text* text = swap.Target.Get();
            const UILocale* label = text ? text->Owner().GetComponent<UILocale>() : nullptr;
            // The label is tested first, so a text without one is never added. Calling back() is
            // valid only because AddOnce has just appended an entry.
            if (label && AddOnce(state.Locale, text)) state.Locale.back().Text = StringLocale(label->LocaleTag());
        }
        for (const SpriteSwap& swap : std::views::reverse(look.Sprites)) {
            engine::UIImage* image = swap.Target.Get();
            if (AddOnce(state.Sprites, image)) state.Sprites.back().Sprite = image->GetSprite();
        }
        // Only the target is needed for colours and materials: a new record already holds white
        // and the normal interface material.
        for (const ColorSwap& swap : std::views::reverse(look.Colors))
            AddOnce(state.Colors, swap.Target.Get());
        for (const MaterialSwap& swap : std::views::reverse(look.Material))
            AddOnce(state.Material, swap.Target.Get());
    }
    DefaultState = std::move(state);
    // The sprites just read may predate the images' own loading, so the next chance to take them
    // is opened again.
    spritesTaken_ = false;
}
