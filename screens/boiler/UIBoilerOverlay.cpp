/*
 * Runs the timed tap game from opening to result. OnOpen switches the town to boiler mode, counts
 * the farms, starts the Timer routine and sets out the first bubble; a tap on the bubble's farm
 * goes through ShowRandomBubbleFarm, which sends a box, moves the bubble and adds a click. Timer
 * turns clicks into progress each frame, lets the bar follow and collects the marks it passes,
 * then closes the overlay and gives multiplier and gems to UIBoiler::ShowSuccess. OnClose takes
 * back what OnOpen set up. The farm lists must be filled before Timer and the first bubble use
 * them.
 */
#include "screens/boiler/UIBoilerOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/anim/NameHash.h"
#include "engine/anim/SpawnPool.h"
#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/RenderAssets.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/Wait.h"
#include "engine/time/FrameTime.h"
#include "engine/time/Random.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "entities/EntitiesController.h"
#include "entities/farms/EntityFarm.h"
#include "foundation/Clocks.h"
#include "foundation/EntityData.h"
#include "foundation/ExtensionsCallbacks.h"
#include "foundation/ItemData.h"
#include "gui/GUIManager.h"
#include "gui/controls/AnchorSlider.h"
#include "gui/controls/GUIList.h"
#include "gui/windows/ItemPrefab.h"
#include "player/Item.h"
#include "player/Player.h"
#include "screens/boiler/BubbleDropForBoiler.h"
#include "screens/boiler/UIBoiler.h"
#include "screens/drop/DropAnimator.h"
#include "screens/hud/CounterTextAnimated.h"
#include "visuals/AnimatorResetter.h"
#include "visuals/AttractedParticles.h"
#include "visuals/MobPrefabPool.h"
#include "visuals/SoundManager.h"
#include "world/EntityView.h"
#include "world/views/EntityFarmView.h"

REGISTER_CLASS(UIBoilerOverlay, WindowBase)

namespace {

constexpr int32_t kAppear = engine::NameHash::Of("appear");
constexpr int32_t kPulse = engine::NameHash::Of("pulse");

}  // namespace

// A mark on the bar. progress is the bar value at which it is reached; effect replaces the
// multiplier when itemType is the coin, and for another type is added to the gems.
void BoilerProgressPoint::Describe(engine::ClassBuilder<BoilerProgressPoint>& c) {
    c.Field("progress", &BoilerProgressPoint::progress)
        .Field("itemType", &BoilerProgressPoint::itemType)
        .Field("effect", &BoilerProgressPoint::effect);
}

void UIBoilerOverlay::Describe(engine::ClassBuilder<UIBoilerOverlay>& c) {
    // The authored name boxSprite fills boxSpriteAsset_; the member boxSprite is the sprite Awake
    // makes from it.
    c.Field("TimerText", &UIBoilerOverlay::TimerText)
        .Field("Animations", &UIBoilerOverlay::Animations)
        .Field("AmbientSound", &UIBoilerOverlay::AmbientSound)
        .Field("MusicPitchOffset", &UIBoilerOverlay::MusicPitchOffset)
        .Field("progress", &UIBoilerOverlay::progress)
        .Field("rewardNodes", &UIBoilerOverlay::rewardNodes)
        .Field("progressPoints", &UIBoilerOverlay::progressPoints)
        .Field("totalIncome", &UIBoilerOverlay::totalIncome)
        .Field("totalIncomeEffect", &UIBoilerOverlay::totalIncomeEffect)
        .Field("badgeText", &UIBoilerOverlay::badgeText)
        .Field("badgeEffect", &UIBoilerOverlay::badgeEffect)
        .Field("clickToYeild", &UIBoilerOverlay::clickToYeild)
        .Field("boxSprite", &UIBoilerOverlay::boxSpriteAsset_)
        .Field("carEntityData", &UIBoilerOverlay::carEntityData);
    c.Operation("ModifyTarget", &UIBoilerOverlay::ModifyTarget);
}

UIBoilerOverlay* UIBoilerOverlay::Instance() {
    if (!instance_) instance_ = GUIManager::GetWindow<UIBoilerOverlay>();
    return instance_.Get();
}

void UIBoilerOverlay::ResetForTests() {
    IsCouldronMode = false;
    instance_ = nullptr;
}

void UIBoilerOverlay::Awake() {
    instance_ = this;
    _boxesPool = &engine::SpawnPool::FindOrCreate(kPoolName);
    if (boxSpriteAsset_) boxSprite = engine::RenderAssets::SpriteFrom(*boxSpriteAsset_);
    WindowBase::Awake();
}

void UIBoilerOverlay::OnDestroy() {
    if (particleSubscribed_) AttractedParticles::OnParticleHit.Unsubscribe(std::exchange(particleToken_, {}));
    particleSubscribed_ = false;
    WindowBase::OnDestroy();
}

// ---- the game begins ----

void UIBoilerOverlay::OnOpen() {
    WindowBase::OnOpen();
    IsCouldronMode = true;
    ExtensionsCallbacks::Execute(OnBoilerStart, true);
    EntityFarmView::CurrentMode(EntityFarmView::Mode::Boiler);
    FindCar();
    if (!particleSubscribed_) {
        engine::Ref<UIBoilerOverlay> self(this);
        particleToken_ = AttractedParticles::OnParticleHit.Subscribe([self](int id) {
            if (UIBoilerOverlay* overlay = self.Get()) overlay->OnParticleHit(id);
        });
        particleSubscribed_ = true;
    }
    if (auto* bar = progress.Get()) bar->SetValue(kStartProgress);
    PlaceMarks();
    // Has to come before Timer, which ends the game at once when producedFarms is empty, and
    // before the first bubble, which is drawn from that list.
    CountTargetClicks();
    StopRoutine(timer_);
    timer_ = StartRoutine(Timer());
    lastAnimChanged = Clocks::time;
    if (!AmbientSound.empty()) ambient_ = SoundManager::Play(AmbientSound);
    if (const engine::SoundHandle music = engine::AudioSystem::Main().Music(); music) {
        musicPitch = engine::AudioSystem::Main().Pitch(music);
        StartPitch(musicPitch + MusicPitchOffset);
    }
    // The null stands for no tapped farm; it passes the check there because OnClose left tempFarm
    // empty.
    ShowRandomBubbleFarm(nullptr);
}

// Looks for the place the boxes start from and keeps it for later games. When a step finds
// nothing, _car stays empty and SendBox starts at the farm itself.
void UIBoilerOverlay::FindCar() {
    if (_car) return;
    Player* own = Player::Current();
    EntitiesController* town = own ? own->Entities.Get() : nullptr;
    EntityBase* car = town ? town->GetEntity(carEntityData.Get()) : nullptr;
    EntityView* view = car ? car->ViewObject.Get() : nullptr;
    if (!view) return;
    if (auto* resetter = view->Owner().GetComponentInChildren<AnimatorResetter>(true)) _car = &resetter->Owner();
}

// Lays the marks along the bar: on a list 400 wide a mark with progress 0.5 sits at x = 200. The
// list is cleared first, so a new game does not keep old cells.
void UIBoilerOverlay::PlaceMarks() {
    GUIList* list = rewardNodes.Get();
    if (!list) return;
    list->Clear();
    const engine::RectTransform* rect = list->Owner().GetComponent<engine::RectTransform>();
    const float width = rect ? rect->GetRect().width : 0.0f;
    for (size_t i = 0; i < progressPoints.size(); ++i) {
        const BoilerProgressPoint& point = progressPoints[i];
        auto* cell = list->GetItem<ItemPrefab>(static_cast<int>(i), true);
        if (!cell) continue;
        const std::string text =
            point.itemType == Item::CoinID() ? "x" + std::to_string(point.effect) : std::to_string(point.effect);
        cell->Init(Item::Get(point.itemType), text, true);
        if (auto* cellRect = cell->Owner().GetComponent<engine::RectTransform>())
            cellRect->SetAnchoredPosition({width * point.progress, kMarkHeight});
    }
}

void UIBoilerOverlay::CountTargetClicks() {
    targetClicks = 0.0001f;
    currentClicks = 0.0f;
    farms.clear();
    producedFarms.clear();
    Player* own = Player::Current();
    if (EntitiesController* town = own ? own->Entities.Get() : nullptr) {
        for (const engine::Ref<EntityBase>& entity : town->GetEntities()) {
            auto* farm = dynamic_cast<EntityFarm*>(entity.Get());
            if (!farm) continue;
            farms.emplace_back(farm);
            if (farm->ActiveRecipe()) {
                producedFarms.emplace_back(farm);
                targetClicks += 1.0f;
            }
        }
    }
    // Three taps per producing farm plus nine: four farms give about 21, none about 9. The sum is
    // therefore above zero, and currentProgress can divide by it.
    targetClicks = targetClicks * 3.0f + 9.0f;
}

// ---- the taps ----

void UIBoilerOverlay::ShowRandomBubbleFarm(EntityFarm* farm) {
    // A tap on a farm without the bubble is ignored.
    if (farm != tempFarm.Get()) return;
    // The tapped farm sits out the draw when another can take the bubble, so the bubble always moves on.
    bool removed = false;
    if (farm) {
        if (producedFarms.size() > 1) {
            const auto at = std::find_if(producedFarms.begin(), producedFarms.end(),
                                         [farm](const engine::Ref<EntityFarm>& f) { return f.Get() == farm; });
            if (at != producedFarms.end()) {
                producedFarms.erase(at);
                removed = true;
            }
        }
        SendBox(*farm);
    }
    tempFarm =
        producedFarms.empty()
            ? nullptr
            : producedFarms[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(producedFarms.size())))]
                  .Get();
    if (removed) producedFarms.emplace_back(farm);
    // The old bubble goes first, because SpawnBubble overwrites tempBox.
    ReturnBubble(false);
    // Without a producing farm there is nothing to tap: no bubble and no hit, and the timer ends the game.
    if (!tempFarm) return;
    SpawnBubble();
    // Counted when a bubble appears, so the first one, set out at the opening, already makes one
    // click.
    currentClicks += 1.0f;
}

// The farm is pumped when the box lands, not at the tap, and a farm gone by then is skipped.
void UIBoilerOverlay::SendBox(EntityFarm& farm) {
    const engine::Vector3 from = _car ? _car->GetTransform().Position() : farm.ViewObjectWorldPosition();
    engine::Ref<EntityFarm> target(&farm);
    DropAnimator::TargetParticle(boxSprite, from, 1.0, farm.ViewObjectTransform(), [target] {
        if (EntityFarm* landed = target.Get()) landed->Pump();
    });
}

// tempBox is emptied whatever follows, so a bubble is returned once. A bubble that moves on stays
// spawned for kBubbleOffSeconds while its closing animation plays; with atOnce it goes without
// one.
void UIBoilerOverlay::ReturnBubble(bool atOnce) {
    BubbleDropForBoiler* bubble = tempBox.Get();
    tempBox = nullptr;
    engine::SpawnPool* pool = _boxesPool.Get();
    if (!bubble || !pool || !pool->IsSpawned(bubble->Owner())) return;
    if (atOnce) {
        pool->Despawn(bubble->Owner());
        return;
    }
    pool->Despawn(bubble->Owner(), kBubbleOffSeconds);
    bubble->PlayClose();
}

void UIBoilerOverlay::SpawnBubble() {
    engine::SpawnPool* pool = _boxesPool.Get();
    EntityFarm* farm = tempFarm.Get();
    if (!pool || !farm) return;
    engine::Object* box = pool->Spawn(kBoxTemplate, farm->ViewObjectWorldPosition());
    tempBox = box ? box->GetComponent<BubbleDropForBoiler>() : nullptr;
    if (box) box->SetActive(true);
}

// clickToYeild is the share of progress that must be tapped; the rest is given from the start.
// With 0.5 and 10 of 20 clicks it is 0.5 * 0.5 + 0.5 * 1.1 = 0.8. The ratio is cut at 1.1 and the
// sum at 1. The result is at least the bar's value, so progress does not fall back.
float UIBoilerOverlay::currentProgress() const {
    const float bar = progress ? progress->Value() : 0.0f;
    const float earned = std::min(1.1f, currentClicks / targetClicks) * clickToYeild + (1.0f - clickToYeild) * 1.1f;
    return std::max(bar, std::min(1.0f, earned));
}

void UIBoilerOverlay::ModifyTarget() {
    currentClicks += 1.0f;
}

void UIBoilerOverlay::OnParticleHit(int itemId) {
    // Clocks::time counts whole seconds, so the cross-fade is started once a second at most,
    // however many coins land.
    if (itemId != Item::CoinID() || lastAnimChanged >= Clocks::time) return;
    lastAnimChanged = Clocks::time;
    if (engine::Animator* animator = anim.Get()) animator->CrossFadeInFixedTime(maxHash.Hash(), kCrossFadeSeconds);
}

// ---- the timer ----

double UIBoilerOverlay::TotalIncome() const {
    // The farms the game took at its start, which are the current player's farms, so nothing is gathered anew
    // in every frame.
    double total = 0.0;
    for (const engine::Ref<EntityFarm>& farm : farms)
        if (const EntityFarm* f = farm.Get()) total += f->CoinsStored;
    return total;
}

// The game's loop, one pass a frame: show the state, wait, then turn new progress into bar
// movement and marks. t is the time left in seconds. realProgress is what the clicks have earned,
// the bar trails behind it, and the marks follow the bar.
engine::Routine UIBoilerOverlay::Timer() {
    engine::Object* copy = Animations ? Animations->CurrentPrefab() : nullptr;
    anim = copy ? copy->GetComponentInChildren<engine::Animator>(true) : nullptr;
    if (engine::Animator* animator = anim.Get()) animator->Play(minHash.Hash());
    if (engine::Animator* badge = badgeEffect.Get()) badge->Owner().SetActive(false);
    float t = static_cast<float>(UIBoiler::BoilerDuration());
    float realProgress = 0.0f;
    size_t nextMark = 0;
    // Each rise of the earned progress, keyed by the time left at which it stops playing, with its rate.
    std::vector<std::pair<float, float>> deltas;
    int32_t multiplier = 1;
    int32_t gems = 0;
    double income = TotalIncome() * currenrMult;
    if (CounterTextAnimated* counter = totalIncome.Get()) counter->SetWithoutAnimation(income);
    int64_t shownSeconds = -1;

    while (true) {
        // The display step.
        currenrMult = multiplier;
        // Texts and animations are touched when their value changes, not in each frame; this keeps
        // the pulse from starting over all the time.
        if (currenrMult != prevMult) {
            prevMult = currenrMult;
            if (engine::Animator* badge = badgeEffect.Get()) {
                if (!badge->Owner().ActiveSelf()) {
                    badge->Owner().SetActive(true);
                    badge->Play(kAppear);
                }
                badge->Play(kPulse);
            }
            if (engine::Text* text = badgeText.Get()) text->SetText("x" + std::to_string(currenrMult));
            if (engine::Animator* effect = totalIncomeEffect.Get()) effect->Play(kPulse);
        }
        // Rounded up: with 19.2 seconds left it reads 20, and with 0.2 left still 1.
        if (const auto seconds = static_cast<int64_t>(std::ceil(t)); seconds != shownSeconds) {
            shownSeconds = seconds;
            if (engine::Text* text = TimerText.Get()) text->SetText(std::to_string(seconds));
        }
        if (const double now = TotalIncome() * currenrMult; now != income) {
            income = now;
            if (CounterTextAnimated* counter = totalIncome.Get()) counter->Set(income, nullptr);
        }
        co_await engine::Wait::NextFrame();

        const float dt = engine::FrameTime::Current().Delta();
        const float p = currentProgress();
        if (p > realProgress) {
            const float d = p - realProgress;
            // A rise d is played at the rate 2d, which makes up d in half a second: 0.1 runs at
            // 0.2 a second. The key is the time left at which it stops; with t at 15 it is 15 -
            // kRiseSeconds.
            if (t >= kRiseSeconds) {
                const float key = t - kRiseSeconds;
                const auto at =
                    std::find_if(deltas.begin(), deltas.end(), [key](const auto& e) { return e.first == key; });
                if (at != deltas.end())
                    at->second = 2.0f * d;
                else
                    deltas.emplace_back(key, 2.0f * d);
            } else {
                // Too little time is left for a full kRiseSeconds, so the rise plays to the end of
                // the game. These rises share the key 0 and their rates are added.
                const auto at =
                    std::find_if(deltas.begin(), deltas.end(), [](const auto& e) { return e.first == 0.0f; });
                if (at != deltas.end())
                    at->second += 2.0f * d;
                else
                    deltas.emplace_back(0.0f, 2.0f * d);
            }
            realProgress = p;
        }
        std::erase_if(deltas, [t](const auto& e) { return e.first >= t; });
        float sum = 0.0f;
        for (const auto& entry : deltas)
            sum += entry.second;
        t -= dt;
        // Nothing to tap: the game is over as soon as it began.
        if (producedFarms.empty()) t = 0.0f;
        if (auto* bar = progress.Get(); bar && realProgress > bar->Value())
            bar->SetValue(std::clamp(bar->Value() + sum * dt, 0.0f, 1.0f));
        const float barValue = progress ? progress->Value() : realProgress;
        // One frame can pass several marks, hence the loop. It stops at the first mark not
        // reached, so progressPoints has to be sorted by rising progress. Marks of x2, 5 gems and
        // x3 give multiplier 3 and 5 gems: a coin mark replaces, others add.
        while (nextMark < progressPoints.size() && progressPoints[nextMark].progress <= barValue) {
            const BoilerProgressPoint& mark = progressPoints[nextMark];
            if (mark.itemType == Item::CoinID())
                multiplier = mark.effect;
            else
                gems += mark.effect;
            ++nextMark;
        }
        // Checked after the marks, so one reached in the last frame still counts.
        if (t <= 0.0f) break;
    }

    Close(true);
    anim = nullptr;
    // Set before ShowSuccess, which multiplies the farms' stored coins; afterwards the product
    // would hold the multiplier twice.
    if (CounterTextAnimated* counter = totalIncome.Get()) counter->SetWithoutAnimation(TotalIncome() * currenrMult);
    if (UIBoiler* boiler = UIBoiler::Window()) boiler->ShowSuccess(static_cast<float>(multiplier), gems);
}

// ---- the music ----

void UIBoilerOverlay::StartPitch(float to) {
    engine::AudioSystem& audio = engine::AudioSystem::Main();
    const engine::SoundHandle music = audio.Music();
    if (!music) return;
    // The pitch outlives the overlay, which hides as the game ends, so the sound manager carries the glide; one
    // glide at a time, the newer taking over from where the older left the pitch.
    engine::Behaviour* host = SoundManager::instance();
    if (!host) host = this;
    engine::RoutineScheduler::Stop(pitch_);
    pitch_ = engine::Behaviour::StartRoutineSafe(host, Pitch(music, audio.Pitch(music), to));
}

engine::Routine UIBoilerOverlay::Pitch(engine::SoundHandle music, float from, float to) {
    engine::AudioSystem& audio = engine::AudioSystem::Main();
    float t = 0.0f;
    while (t < kPitchSeconds) {
        audio.SetPitch(music, from + (to - from) * (t / kPitchSeconds));
        co_await engine::Wait::NextFrame();
        t += engine::FrameTime::Current().Delta();
    }
    // The loop ends short of the target, so the exact value is set once more.
    audio.SetPitch(music, to);
}

// ---- the game ends ----

void UIBoilerOverlay::OnClose() {
    WindowBase::OnClose();
    IsCouldronMode = false;
    if (particleSubscribed_) AttractedParticles::OnParticleHit.Unsubscribe(std::exchange(particleToken_, {}));
    particleSubscribed_ = false;
    SoundManager::Stop(std::exchange(ambient_, {}));
    // UIBoiler::Open refuses buildings until the town is back in this mode.
    EntityFarmView::CurrentMode(EntityFarmView::Mode::Normal);
    ExtensionsCallbacks::Execute(OnBoilerStart, false);
    if (engine::Animator* badge = badgeEffect.Get()) badge->Owner().SetActive(false);
    StartPitch(musicPitch);
    // The bubble goes without its closing animation. tempFarm is emptied after it, which the next
    // opening's first bubble relies on.
    ReturnBubble(true);
    tempFarm = nullptr;
}
