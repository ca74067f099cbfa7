#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/io/Asset.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "foundation/Callback.h"
#include "gui/windows/WindowBase.h"
#include "player/Item.h"

class ItemPrefab;
class RouletteReward;
class UILocale;
class UIRouletteSector;
namespace engine {
class Button;
class HingeJoint2D;
class Object;
class RectTransform;
class Rigidbody2D;
class Text;
class UIImage;
}  // namespace engine

// The prize wheel. The wheel is a physical body on a motorised axle: a spin drives the motor at a random speed for
// one second of physics time, lets the wheel coast on its drag, brakes it gently at the end and reads the prize
// under the pointer from where the sectors stand. A spin is paid with a chip and a video, or with gems; the price
// is taken only when the prize is. The prize won and its price wait in the roulette settings until taken, so they
// outlive the window and the run.
//
// The wheel's geometry: a sector's number follows from the angle between the sector objects and the pointer seen
// from the wheel's centre, so the sector objects stand at the edge of their wedges, in clockwise order, and the
// pointer at 0° (to the right of the centre).
class UIRoulette : public WindowBase {
public:
    enum class RouletteState { roll = 0, rolling = 1, getprize = 2 };

    // ---- authored ----
    // Sector i shows prize i of the settings.
    std::vector<engine::Ref<UIRouletteSector>> sectors;
    engine::Ref<engine::Rigidbody2D> rouletteBody;
    engine::Ref<engine::HingeJoint2D> rouletteJoint;
    // The pointer.
    engine::Ref<engine::RectTransform> rouletteDetector;
    // The first light of the ring; its distance from its anchor is the ring's radius.
    engine::Ref<engine::UIImage> pointImage;
    std::vector<std::shared_ptr<engine::Sprite>> pointSprites;
    engine::Ref<engine::Button> rollButton;
    engine::Ref<ItemPrefab> gemPrice;
    // The video mark on the roll button.
    engine::Ref<engine::Object> ads;
    engine::Ref<UILocale> rollLocale;
    engine::Ref<engine::Button> closeButton;
    // The chips held, or the time to the next one.
    engine::Ref<engine::Text> priceItem;
    engine::Ref<engine::UIImage> rewardIcon;
    engine::Ref<engine::Text> rewardCount;

    // ---- state ----
    // A spin runs; the icon keepers read it.
    static inline bool rolling = false;
    // A spin stopped.
    static inline Callback<void()> OnRolled;
    // The prize waiting to be taken, the settings' pending one.
    RouletteReward* currentReward = nullptr;
    int32_t _currentSector = -1;
    float sectorSize = 0.0f;
    engine::RoutineHandle animationRoutine;
    engine::RoutineHandle initRoutine;
    engine::RoutineHandle rollRoutine;
    // The ring of lights, the authored one first.
    std::vector<engine::Ref<engine::UIImage>> pointImages;
    int32_t currentCount = 0;
    // The price of the pending prize, taken when it is taken.
    Item ItemToRemove;

    static constexpr int kLights = 24;
    static constexpr float kLightStep = 0.25f;
    static constexpr float kMotorSeconds = 1.0f;
    static constexpr float kSettleSeconds = 1.0f;
    static constexpr float kMinMotorSpeed = 600.0f;
    static constexpr float kMaxMotorSpeed = 1300.0f;
    static constexpr float kBrakeBelow = 5.0f;
    static constexpr float kBrake = 0.9f;
    static constexpr float kStopAt = 0.05f;
    static constexpr const char* kVideoTag = "roulette";
    static constexpr const char* kVideoAction = "ads_roulette";
    static constexpr const char* kTickSound = "RouletteTick";
    static constexpr const char* kTakeSound = "RouletteTakeReward";

    static UIRoulette* instance() { return GetElement<UIRoulette>(); }

    // ---- what the window shows ----
    bool adsEnabled() const;
    int32_t currentSector() const { return _currentSector; }
    void currentSector(int32_t value);
    RouletteState State() const;

    // ---- spinning ----
    // The roll button: spin, paid, or take the prize waiting.
    void DoRollBuy() { DoRoll(true); }
    // A spin that costs nothing, for authored events.
    void DoRollActivate() { DoRoll(false); }
    void DoRoll(bool pay);
    // Takes the price and hands out the prize; false when nothing was handed out. The flag is not read.
    bool TakeReward(bool forced = false);
    void StopRolling();
    // The tick's pitch factor at that angular velocity.
    static float TickPitch(float angularVelocity);

    // ---- redrawing ----
    void RefreshPrizes();
    void RefreshPrice();
    void RefreshButton();
    void RefreshReward();

    // ---- the wheel's geometry ----
    int32_t GetCurrentSector() const;
    float GetSectorAngle(int32_t index) const;
    // Degrees from `from` to `to`, in [0, 360).
    static float GetAngle(engine::Vector2 from, engine::Vector2 to);
    // The same in (-180, 180].
    static float GetAngle180(engine::Vector2 from, engine::Vector2 to);
    // The prize of the sector under the pointer; none outside the sectors.
    RouletteReward* GetCurrentItem() const;
    // Turns the wheel so that the sector stands under the pointer.
    void SetRollAngle(int32_t index);
    void SetRollAngle(float angle);
    void InitRouletteMath();

    static void Describe(engine::ClassBuilder<UIRoulette>& c);

protected:
    void Awake() override;
    void OnDestroy() override;
    bool TryClose() override;
    void OnOpen() override;
    void OnClose() override;

private:
    void CreateLights();
    engine::Routine LightsRoutine();
    engine::Routine RollRoutine();
    engine::Routine SettleRoutine();
    void OnVideo(bool watched);
    // Forgets the prize waiting, here and in the settings, and closes.
    void DropReward();
    // The sector index wrapped into the sectors, -1 without sectors.
    int32_t Wrapped(int32_t index) const;
    engine::Vector2 WheelCentre() const;

    // The light pictures as authored; they become pointSprites once, at creation.
    std::vector<std::shared_ptr<const engine::Asset>> pointSpriteAssets_;
};
