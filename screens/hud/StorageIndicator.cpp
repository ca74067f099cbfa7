/*
 * Shows how full the storage named by StorageTag is, following storage updates and player loads.
 * Loading resolves the tag to a storage and sets the icon and bar; later updates refresh only the
 * bar. The number changes when the drop animation calls SetValue or steps the counter, and it is
 * read from the storage each time. AnimationStart, the pulses and AnimationEnd show the icon; a
 * timer or the end of the final pulse's colour tween hides it.
 */
#include "screens/hud/StorageIndicator.h"

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/RenderAssets.h"
#include "engine/ui/UIImage.h"
#include "foundation/ExtensionsRoutines.h"
#include "player/Player.h"
#include "screens/hud/UIValueSlider.h"

REGISTER_CLASS(StorageIndicator, ResourceIndicator)

namespace {
constexpr float HideDelay = 2.5f;
constexpr float FinalPulseTime = 0.8f;

bool IsLoaded(const Player* player) {
    return player && player->LoadingPhase == Player::LoadPhase::Success;
}
}  // namespace

void StorageIndicator::Describe(engine::ClassBuilder<StorageIndicator>& c) {
    c.Field("StorageTag", &StorageIndicator::StorageTag);
}

// Only the tag and the base part are copied. The copy starts without a storage or subscriptions,
// so destroying it leaves the other's subscriptions alone, and it finds its storage through its
// own Awake or Init.
StorageIndicator::StorageIndicator(const StorageIndicator& other)
    : ResourceIndicator(other), StorageTag(other.StorageTag) {}

StorageIndicator::~StorageIndicator() {
    // The callbacks capture a bare this, so they must be gone before the object is. After
    // OnDestroy this is a second call, which finds the tokens already reset.
    Unsubscribe();
}

void StorageIndicator::Awake() {
    // The tweens keep their authored settings: the counters' shared set-up is not run here.
    storageToken_ = PlayerItems::Storage::OnStorageUpdate.Subscribe(
        [this](PlayerItems::Storage* storage, MapObject* source) { OnStorageUpdate(storage, source); });
    loadedToken_ =
        Player::OnLoaded.Subscribe([this](Player* player, bool firstLoad) { OnPlayerLoaded(player, firstLoad); });
    // The bar starts empty before it takes a loaded player's storage, or it would hide that storage until the
    // storage next changes.
    if (UIValueSlider* slider = expSlider.Get()) slider->Set(0.0, 0.0, false);
    // A player who loaded before this counter woke has already been announced, so the storage is
    // fetched directly.
    if (Player* player = Player::Current(); IsLoaded(player)) OnPlayerLoaded(player, false);
}

void StorageIndicator::OnDestroy() {
    Unsubscribe();
}

void StorageIndicator::Unsubscribe() {
    PlayerItems::Storage::OnStorageUpdate.Unsubscribe(storageToken_);
    Player::OnLoaded.Unsubscribe(loadedToken_);
    storageToken_ = {};
    loadedToken_ = {};
}

void StorageIndicator::Init(const std::string& tag) {
    StorageTag = tag;
    // Before a player has loaded, only the tag is kept; OnPlayerLoaded uses it later.
    if (Player* player = Player::Current(); IsLoaded(player)) OnPlayerLoaded(player, false);
}

void StorageIndicator::OnPlayerLoaded(Player* player, bool /*firstLoad*/) {
    if (!player || player != Player::Current()) return;
    PlayerItems* items = player->Items.Get();
    targetStorage = items ? items->GetStorage(std::string_view(StorageTag)) : nullptr;
    // targetStorage is a bare pointer into these items, so it is read only while this Ref still
    // resolves.
    storageOwner_ = items;
    if (!targetStorage) return;
    if (engine::UIImage* image = icon.Get())
        image->SetSprite(
            targetStorage->StorageIcon.empty() ? nullptr : engine::RenderAssets::SpriteAt(targetStorage->StorageIcon));
    OnStorageUpdate(targetStorage, nullptr);
}

void StorageIndicator::OnStorageUpdate(PlayerItems::Storage* storage, MapObject* /*source*/) {
    // The event covers all storages, so updates for others are dropped here.
    if (!storage || storage != targetStorage || !storageOwner_) return;
    if (UIValueSlider* slider = expSlider.Get()) slider->Set(storage->currentAmount, storage->Size.Value(), false);
}

double StorageIndicator::StoredAmount() const {
    return targetStorage && storageOwner_ ? targetStorage->currentAmount : 0.0;
}

void StorageIndicator::SetValue(double /*value*/) {
    ResourceIndicator::SetValue(StoredAmount());
}

void StorageIndicator::SetTargetValue(double /*target*/, int32_t steps) {
    // The steps still count down as in the base, but the target is the amount held at this moment.
    ResourceIndicator::SetTargetValue(StoredAmount(), steps);
}

void StorageIndicator::StopPendingHide() {
    ExtensionsRoutines::StopCoroutine(*this, closeTimeoutRoutine);
}

void StorageIndicator::AnimationStart() {
    // A hide still pending from an earlier batch would blank the icon while new particles arrive.
    StopPendingHide();
    IconEnable(true);
}

void StorageIndicator::AnimationEnd() {
    StopPendingHide();
    Pulse();
    // The timer starts anew at each end, so the icon goes 2.5 seconds after the last one unless
    // the final pulse hides it sooner.
    closeTimeoutRoutine = ExtensionsRoutines::CallTimeout(
        engine::Ref<engine::Behaviour>(this), [this] { IconEnable(false); }, HideDelay);
}

void StorageIndicator::Pulse() {
    IconEnable(true);
    ResourceIndicator::Pulse();
}

void StorageIndicator::FinalPulse() {
    IconEnable(true);
    FinalPulseAnimation(FinalPulseTime);
}

void StorageIndicator::ColorTweenerOnFinished() {
    // The base first restores the icon's normal mode and white colour, so it is ready for its next
    // showing.
    ResourceIndicator::ColorTweenerOnFinished();
    IconEnable(false);
}
