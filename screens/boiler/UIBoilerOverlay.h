#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Ref.h"
#include "engine/io/Asset.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "foundation/Callback.h"
#include "foundation/StringHashed.h"
#include "gui/windows/WindowBase.h"

namespace engine {
class Animator;
class Behaviour;
class Object;
class SpawnPool;
class Text;
class Transform;
}  // namespace engine
namespace Velmora::SDK::GUI {
class AnchorSlider;
}
class BubbleDropForBoiler;
class CounterTextAnimated;
class EntityData;
class EntityFarm;
class GUIList;
class MobPrefabPool;

// One mark on the boiler bar: reached once the bar is at `progress`. A coin mark sets the multiplier to `effect`;
// any other item adds `effect` of it (gems).
struct BoilerProgressPoint {
    float progress = 0.0f;
    int32_t itemType = 0;
    int32_t effect = 0;

    static void Describe(engine::ClassBuilder<BoilerProgressPoint>& c);
};

// The boiler's tap game over the town: for the boiler's duration the player chases a box bubble from one producing
// farm to the next; every hit fills the bar, and the marks passed raise the coin multiplier and add gems. When the
// time is up the overlay closes and hands the result to the boiler window's success screen.
class UIBoilerOverlay : public WindowBase {
public:
    // Whole seconds left.
    engine::Ref<engine::Text> TimerText;
    // The character; its animator (states "min" and "max") is taken from the copy shown.
    engine::Ref<MobPrefabPool> Animations;
    // Loops while the overlay is open.
    std::string AmbientSound;
    // Added to the music's pitch while the game runs.
    float MusicPitchOffset = 0.2f;
    engine::Ref<Velmora::SDK::GUI::AnchorSlider> progress;
    // The marks on the bar, one cell per point.
    engine::Ref<GUIList> rewardNodes;
    // In rising order of progress.
    std::vector<BoilerProgressPoint> progressPoints;
    // The farms' stored coins times the multiplier.
    engine::Ref<CounterTextAnimated> totalIncome;
    engine::Ref<engine::Animator> totalIncomeEffect;
    engine::Ref<engine::Text> badgeText;
    engine::Ref<engine::Animator> badgeEffect;
    // The multiplier shown and the last one announced on the badge; both outlive a game, so the badge is announced
    // again only when the multiplier changes.
    int32_t currenrMult = 1;
    int32_t prevMult = 1;
    // Weight of the taps in the progress; the rest is a full bar.
    float clickToYeild = 1.0f;
    int64_t lastAnimChanged = 0;
    // The music's pitch before the game.
    float musicPitch = 1.0f;
    float targetClicks = 0.0f;
    float currentClicks = 0.0f;
    engine::Ref<engine::Animator> anim;
    std::shared_ptr<engine::Sprite> boxSprite;
    // The delivery car the boxes fly from.
    engine::Ref<EntityData> carEntityData;
    // The car's moving part, found once.
    engine::Ref<engine::Object> _car;
    std::vector<engine::Ref<EntityFarm>> farms;
    // The farms with an active recipe, each once.
    std::vector<engine::Ref<EntityFarm>> producedFarms;
    // The farm that carries the bubble.
    engine::Ref<EntityFarm> tempFarm;
    engine::Ref<engine::SpawnPool> _boxesPool;
    engine::Ref<BubbleDropForBoiler> tempBox;

    static constexpr const char* kPoolName = "item_box";
    static constexpr const char* kBoxTemplate = "item_box";
    static constexpr float kStartProgress = 0.083f;
    static constexpr float kMarkHeight = 15.0f;
    static constexpr float kCrossFadeSeconds = 0.3f;
    static constexpr float kBubbleOffSeconds = 2.0f;
    static constexpr float kPitchSeconds = 1.0f;
    // Each rise of the earned progress plays out on the bar at twice its size per second for half a second.
    static constexpr float kRiseSeconds = 0.5f;

    // True while the game runs: the farms hand their taps and swipes to ShowRandomBubbleFarm.
    static inline bool IsCouldronMode = false;
    // Raised with true as the game begins (before the farms switch to it) and with false as it ends.
    static inline Callback<void(bool)> OnBoilerStart;
    static inline const StringHashed minHash{"min"};
    static inline const StringHashed maxHash{"max"};

    // The overlay; looked up among the registered windows when unset.
    static UIBoilerOverlay* Instance();

    // The tap of the game: only the farm with the bubble counts; none places the first bubble.
    void ShowRandomBubbleFarm(EntityFarm* farm);
    // The progress the hits have earned.
    float currentProgress() const;
    // One more hit, for authored events.
    void ModifyTarget();
    void OnParticleHit(int itemId);
    static void ResetForTests();

    static void Describe(engine::ClassBuilder<UIBoilerOverlay>& c);

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnOpen() override;
    void OnClose() override;

private:
    void FindCar();
    void PlaceMarks();
    void CountTargetClicks();
    void SendBox(EntityFarm& farm);
    void ReturnBubble(bool atOnce);
    void SpawnBubble();
    void StartPitch(float to);
    double TotalIncome() const;

    engine::Routine Timer();
    static engine::Routine Pitch(engine::SoundHandle music, float from, float to);

    // The authored picture of the box, read into boxSprite at creation.
    std::shared_ptr<const engine::Asset> boxSpriteAsset_;

    static inline engine::Ref<UIBoilerOverlay> instance_;
    Callback<void(int)>::Token particleToken_;
    bool particleSubscribed_ = false;
    engine::SoundHandle ambient_;
    engine::RoutineHandle timer_;
    static inline engine::RoutineHandle pitch_;
};
