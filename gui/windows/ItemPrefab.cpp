/*
 * Draws one cell of goods and handles its touches. The Init forms for entries and items reduce
 * their input to an entry, a colour and a text and end in the virtual four-argument core; the
 * sprite forms set the picture directly. Pressing swells the icon through a scale tween made on
 * demand; releasing shrinks it and, for a real tap, runs the custom handlers or the hint. With
 * UseAnimDelay, enabling the cell starts Appear, which holds the animation back by the cell's
 * index. The _active flag gates the touches and spares needless material changes.
 */
#include "gui/windows/ItemPrefab.h"

#include "engine/reflect/ClassRegistry.h"
#include "engine/render/RenderAssets.h"
#include "engine/routine/Wait.h"
#include "engine/ui/PointerEventData.h"
#include "foundation/DoubleShortenedHelper.h"
#include "foundation/ExtensionsCallbacks.h"
#include "foundation/ExtensionsRoutines.h"
#include "foundation/ItemData.h"
#include "gui/controls/GUIItemAnimDelay.h"
#include "player/Item.h"
#include "player/Player.h"
#include "player/PlayerItems.h"
#include "visuals/Materials.h"
#include "visuals/SoundManager.h"

REGISTER_CLASS(ItemPrefab, GUIItem)

void ItemPrefab::Describe(engine::ClassBuilder<ItemPrefab>& c) {
    c.Field("CountText", &ItemPrefab::CountText)
        .Field("Image", &ItemPrefab::Image)
        .Field("ClickTarget", &ItemPrefab::ClickTarget)
        .Field("CountPanel", &ItemPrefab::CountPanel)
        .Field("Anim", &ItemPrefab::Anim)
        .Field("UseAnimDelay", &ItemPrefab::UseAnimDelay)
        .Field("UseScaling", &ItemPrefab::UseScaling);
}

namespace {

// No entry, or an entry without an icon, gives a null sprite, which still replaces the picture of
// a reused cell.
std::shared_ptr<engine::Sprite> IconOf(const DatabaseEntry<>* entry) {
    if (!entry || entry->Icon().empty()) return nullptr;
    return engine::RenderAssets::SpriteAt(entry->Icon());
}

// Without a current player nothing counts as owned.
double OwnedCount(const ItemData* data) {
    const Player* player = Player::Current();
    PlayerItems* items = player ? player->Items.Get() : nullptr;
    return items && data ? items->ItemCount(data->id) : 0.0;
}

}  // namespace

void ItemPrefab::Awake() {
    GUIItem::Awake();
    if (!CountPanel && CountText) CountPanel = &CountText->Owner();
    if (!ClickTarget && Image) ClickTarget = &Image->Owner();
    // Read before SetActive below, which puts defaultMaterial on the image.
    if (!defaultMaterial && Image) defaultMaterial = Image->GetMaterial();
    SetActive(true);
}

void ItemPrefab::OnEnable() {
    GUIItem::OnEnable();
    if (UseAnimDelay) ExtensionsRoutines::StartCoroutine(*this, Appear(), appear_);
}

void ItemPrefab::OnDisable() {
    // A cell disabled while pressed would otherwise come back swollen.
    if (engine::TweenScale* swell = _iconScaleTweener.Get()) swell->ResetToBeginning();
    GUIItem::OnDisable();
}

engine::Routine ItemPrefab::Appear() {
    // Frozen until its turn. The index is read a frame later, so one assigned just after enabling
    // still counts.
    SetAnimSpeed(0.0f);
    co_await engine::Wait::NextFrame();
    const float delay = GUIItemAnimDelay::GetDelayForIndex(index);
    if (delay > 0.0f) co_await engine::Wait::Seconds(delay);
    SetAnimSpeed(1.0f);
    if (!SoundOnAppear.empty()) SoundManager::Play(SoundOnAppear);
}

void ItemPrefab::Active(bool value) {
    if (value == _active) return;
    SetActive(value);
    _active = value;
}

int ItemPrefab::CountTextSize() const {
    return CountText ? CountText->Settings().size : 0;
}

void ItemPrefab::CountTextSize(int size) {
    if (CountText && CountText->Settings().size != size) CountText->SetFontSize(size);
}

void ItemPrefab::SetImage(std::shared_ptr<engine::Sprite> sprite) {
    if (Image) Image->SetSprite(std::move(sprite));
}

void ItemPrefab::SetAnimSpeed(float speed) {
    if (Anim) Anim->SetSpeed(speed);
}

// Swaps the icon's material only. The _active flag is left to the callers, so a direct call does
// not change how touches are handled.
void ItemPrefab::SetActive(bool isActive) {
    if (!Image) return;
    Image->SetMaterial(isActive ? defaultMaterial : Materials::Get(MaterialType::Grayscale));
}

// Staggered cells skip GUIItem::Init, as their sound comes from Appear; only the flag is set for
// them.
void ItemPrefab::InitAppearance(bool playSound) {
    if (playSound)
        GUIItem::Init();
    else
        isInitialized = true;
}

void ItemPrefab::Init(const DatabaseEntry<>* entry, engine::Color color, std::string_view text, bool isActive) {
    InitAppearance(!UseAnimDelay);
    // A reused cell may still be swollen from a press.
    PlayReverse(false);
    if (isActive != _active) {
        SetActive(isActive);
        _active = isActive;
    }
    // The Ref member needs a non-const pointer; Entry() hands it out as const again.
    entry_ = const_cast<DatabaseEntry<>*>(entry);
    SetImage(IconOf(entry));
    if (!CountPanel && CountText) CountPanel = &CountText->Owner();
    if (CountPanel) CountPanel->SetActive(!text.empty());
    if (CountText) {
        CountText->SetText(std::string(text));
        ExtendedChangeColor(color, CountText.Get());
    }
}

void ItemPrefab::Init(const DatabaseEntry<>* entry, std::string_view text, bool isActive) {
    Init(entry, engine::Color::White(), text, isActive);
}

void ItemPrefab::Init(const ItemData* entryData, double needed, double owned, bool isActive) {
    // Equal counts are enough. With 5 needed and 3 owned both counts show, owned first, in
    // BadColor; 120 needed and 80 owned add up to 200, so only the 120 shows, still in BadColor.
    const engine::Color color = owned >= needed ? GoodColor : BadColor;
    const std::string text =
        needed + owned >= kPairedTextLimit
            ? DoubleShortenedHelper::ToStringShortened(needed)
            : DoubleShortenedHelper::ToStringShortened(owned) + "/" + DoubleShortenedHelper::ToStringShortened(needed);
    Init(entryData, color, text, isActive);
}

void ItemPrefab::Init(const Item* item, bool showWithOwnedCount, bool isActive) {
    if (!item) {
        Init(static_cast<const DatabaseEntry<>*>(nullptr), engine::Color::White(), "?", isActive);
        return;
    }
    Init(item->Data(), item->Count(), showWithOwnedCount, isActive);
}

void ItemPrefab::Init(const ItemData* itemData, double count, bool showWithOwnedCount, bool isActive) {
    if (!itemData) {
        Init(static_cast<const DatabaseEntry<>*>(nullptr), engine::Color::White(), "?", isActive);
    } else if (showWithOwnedCount) {
        // OwnedCount returns a double, which picks the needed/owned overload rather than this one
        // with its bool.
        Init(itemData, count, OwnedCount(itemData), isActive);
    } else {
        Init(itemData, engine::Color::White(), DoubleShortenedHelper::ToStringShortened(count), isActive);
    }
}

void ItemPrefab::Init(int32_t itemId, std::string_view text) {
    Init(Item::Get(itemId), text, true);
}

void ItemPrefab::Init(std::shared_ptr<engine::Sprite> sprite, std::string_view text) {
    InitAppearance(!UseAnimDelay);
    SetImage(std::move(sprite));
    // An empty text leaves the label as it is; neither the entry nor the active state is touched
    // in this form.
    if (CountText && !text.empty()) CountText->SetText(std::string(text));
}

void ItemPrefab::Init(std::shared_ptr<engine::Sprite> sprite, engine::Color color, std::string_view text) {
    Init(std::move(sprite), text);
    if (CountText) ExtendedChangeColor(color, CountText.Get());
}

engine::TweenScale* ItemPrefab::iconScaleTweener() {
    if (!UseScaling || !ClickTarget) return nullptr;
    if (engine::TweenScale* swell = _iconScaleTweener.Get()) return swell;
    // A tween already on the target keeps its own settings; only one added here gets the values
    // below.
    engine::TweenScale* swell = ClickTarget->GetComponent<engine::TweenScale>();
    if (!swell) {
        swell = ClickTarget->AddComponent<engine::TweenScale>();
        swell->SetEnabled(false);
        swell->SetMethod(engine::Tween::Method::EaseInOut);
        swell->from = engine::Vector3::One();
        swell->to = engine::Vector3::One() * kSwellScale;
        swell->SetDuration(kSwellSeconds);
        swell->SetStyle(engine::Tween::Style::Once);
    }
    _iconScaleTweener = swell;
    return swell;
}

void ItemPrefab::Play(bool forward, bool instant) {
    engine::TweenScale* swell = iconScaleTweener();
    if (!swell) return;
    if (!instant) {
        swell->Play(forward ? engine::Tween::Direction::Forward : engine::Tween::Direction::Reverse);
        return;
    }
    // The instant form jumps to the end. Factor and scale are set together so that they agree: 1
    // and swell->to going forward, 0 and swell->from going back.
    swell->SetFactor(forward ? 1.0f : 0.0f);
    swell->SetValue(forward ? swell->to : swell->from);
    swell->SetEnabled(false);
}

void ItemPrefab::PlayForward(bool instant) {
    Play(true, instant);
}

void ItemPrefab::PlayReverse(bool instant) {
    Play(false, instant);
}

void ItemPrefab::OnPointerDown(engine::PointerEventData&) {
    if (_active) PlayForward(false);
}

void ItemPrefab::OnPointerUp(engine::PointerEventData& data) {
    if (!_active) return;
    // Done before the tap test, so the icon shrinks back even when the release is no tap.
    PlayReverse(false);
    const engine::Object* under = data.pointerCurrentRaycast.gameObject.Get();
    const engine::Object* pressed = data.PointerPress();
    // A tap needs a release without dragging, over an object that passes IsChildOf for the pressed
    // one.
    if (data.dragging || !under || !pressed || !under->IsChildOf(*pressed)) return;
    if (onTapCustom)
        ExtensionsCallbacks::Execute(onTapCustom, this);
    else
        ShowHint();
}
