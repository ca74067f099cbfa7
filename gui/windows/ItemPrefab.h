#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/anim/TweenScale.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "foundation/Callback.h"
#include "foundation/DatabaseEntry.h"
#include "gui/controls/GUIItem.h"

class Item;
class ItemData;

// A cell that shows goods: an icon, a count or owned/needed in the colour that tells whether there is enough, a
// grey icon while inactive, a swell of the icon while pressed and, in a list, an appearance staggered by index.
// Every Init sets all that the cell shows, so a list can hand the same cell out again.
class ItemPrefab : public GUIItem, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    static constexpr float kSwellScale = 1.2f;
    static constexpr float kSwellSeconds = 0.15f;
    // Once needed and owned together reach this, owned/needed no longer fits: the needed count stands alone.
    static constexpr double kPairedTextLimit = 200.0;

    engine::Ref<engine::Text> CountText;
    engine::Ref<engine::UIImage> Image;
    // What swells when pressed; the icon's object when not authored.
    engine::Ref<engine::Object> ClickTarget;
    // What holds the count; the count label's object when not authored.
    engine::Ref<engine::Object> CountPanel;
    engine::Ref<engine::Animator> Anim;
    bool UseAnimDelay = false;
    bool UseScaling = true;
    // The icon's own material, used while active.
    std::shared_ptr<engine::Material> defaultMaterial;

    const DatabaseEntry<>* Entry() const { return entry_.Get(); }
    int32_t EntryID() const { return entry_ ? entry_->id : -1; }

    bool Active() const { return _active; }
    void Active(bool value);
    int CountTextSize() const;
    void CountTextSize(int size);
    void SetImage(std::shared_ptr<engine::Sprite> sprite);
    virtual void SetAnimSpeed(float speed);

    using TapHandler = Callback<void(ItemPrefab*)>;
    // Handlers run on a tap in place of the hint.
    TapHandler::Token AddOnTapCustom(TapHandler::Function handler) { return onTapCustom.Subscribe(std::move(handler)); }
    void RemoveOnTapCustom(TapHandler::Token token) { onTapCustom.Unsubscribe(token); }

    // The core: every other form ends here.
    virtual void Init(const DatabaseEntry<>* entry, engine::Color color, std::string_view text, bool isActive);
    void Init(const DatabaseEntry<>* entry, std::string_view text, bool isActive);
    // Coloured by whether owned covers needed.
    virtual void Init(const ItemData* entryData, double needed, double owned, bool isActive);
    void Init(const Item* item, bool showWithOwnedCount, bool isActive);
    void Init(const ItemData* itemData, double count, bool showWithOwnedCount, bool isActive);
    void Init(int32_t itemId, std::string_view text);
    virtual void Init(std::shared_ptr<engine::Sprite> sprite, std::string_view text);
    void Init(std::shared_ptr<engine::Sprite> sprite, engine::Color color, std::string_view text);
    using GUIItem::Init;

    virtual void SetActive(bool isActive);
    virtual void ShowHint() {}
    virtual void HideHint() {}

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;

    // The press swell; none without scaling or a target. Made on first use.
    engine::TweenScale* iconScaleTweener();

    static void Describe(engine::ClassBuilder<ItemPrefab>& c);

protected:
    void Awake() override;
    virtual void Reset() {}
    void OnEnable() override;
    void OnDisable() override;

    void PlayForward(bool instant);
    void PlayReverse(bool instant);
    // The appearance of a set-up: the appear sound, unless the staggered appearance plays it.
    void InitAppearance(bool playSound);

    bool _active = true;
    TapHandler onTapCustom;

private:
    void Play(bool forward, bool instant);
    engine::Routine Appear();

    engine::Ref<DatabaseEntry<>> entry_;
    engine::Ref<engine::TweenScale> _iconScaleTweener;
    engine::RoutineHandle appear_;
};
