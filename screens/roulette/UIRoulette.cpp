/*
 * Runs a prize wheel: a motor spins a physics body, braking slows it, and the sector under the
 * pointer gives the prize. DoRoll is the entry for a spin: it notes the price in ItemToRemove and
 * starts RollRoutine, which ends in StopRolling, where the prize becomes currentReward and is
 * stored with its price in the settings. The price is charged later, in TakeReward. The class-wide
 * rolling flag blocks closing, drives LookDown and tells RollRoutine when to give up. OnOpen
 * restores an untaken prize and turns the wheel to it.
 */
#include "screens/roulette/UIRoulette.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/RenderAssets.h"
#include "engine/routine/Wait.h"
#include "engine/time/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "foundation/Extensions.h"
#include "gui/Language.h"
#include "gui/text/UILocale.h"
#include "gui/windows/ItemPrefab.h"
#include "player/DisplayType.h"
#include "player/Payment.h"
#include "player/Player.h"
#include "player/PlayerItems.h"
#include "player/RouletteReward.h"
#include "player/RouletteSettings.h"
#include "screens/hud/SoaringText.h"
#include "screens/roulette/LookDown.h"
#include "screens/roulette/UIRouletteSector.h"
#include "services/AdsVelmora.h"
#include "visuals/SoundManager.h"

REGISTER_CLASS(UIRoulette, WindowBase)

namespace {

constexpr float kRadToDeg = 57.29578f;
constexpr double kPi = 3.14159265358979323846;

PlayerItems* CurrentItems() {
    Player* player = Player::Current();
    return player ? player->Items.Get() : nullptr;
}

// Drops the z coordinate, as the wheel's angles are measured in the plane.
engine::Vector2 Flat(const engine::Transform& transform) {
    const engine::Vector3 p = transform.Position();
    return {p.x, p.y};
}

}  // namespace

void UIRoulette::Describe(engine::ClassBuilder<UIRoulette>& c) {
    c.Field("sectors", &UIRoulette::sectors)
        .Field("rouletteBody", &UIRoulette::rouletteBody)
        .Field("rouletteJoint", &UIRoulette::rouletteJoint)
        .Field("rouletteDetector", &UIRoulette::rouletteDetector)
        .Field("pointImage", &UIRoulette::pointImage)
        .Field("pointSprites", &UIRoulette::pointSpriteAssets_)
        .Field("rollButton", &UIRoulette::rollButton)
        .Field("gemPrice", &UIRoulette::gemPrice)
        .Field("ads", &UIRoulette::ads)
        .Field("rollLocale", &UIRoulette::rollLocale)
        .Field("closeButton", &UIRoulette::closeButton)
        .Field("priceItem", &UIRoulette::priceItem)
        .Field("rewardIcon", &UIRoulette::rewardIcon)
        .Field("rewardCount", &UIRoulette::rewardCount);
    c.Operation("DoRollBuy", &UIRoulette::DoRollBuy).Operation("DoRollActivate", &UIRoulette::DoRollActivate);
}

// ---- creation and closing ----

void UIRoulette::Awake() {
    WindowBase::Awake();
    // The button handlers go through a checked reference, so a click that comes after the window
    // is gone does nothing.
    engine::Ref<UIRoulette> self(this);
    if (engine::Button* close = closeButton.Get())
        close->OnClick().AddListener([self] {
            if (UIRoulette* window = self.Get()) window->Close();
        });
    if (engine::Button* roll = rollButton.Get())
        roll->OnClick().AddListener([self] {
            if (UIRoulette* window = self.Get()) window->DoRollBuy();
        });
    // Sprites already present are kept; the authored assets are loaded just to fill an empty list.
    if (pointSprites.empty())
        for (const auto& asset : pointSpriteAssets_)
            if (asset) pointSprites.push_back(engine::RenderAssets::SpriteFrom(*asset));
    InitRouletteMath();
    CreateLights();
}

void UIRoulette::OnDestroy() {
    // The flag is class-wide; a window that goes mid-spin must not leave the icon keepers turning.
    rolling = false;
    WindowBase::OnDestroy();
}

void UIRoulette::InitRouletteMath() {
    // An empty wheel gets size 0, which GetCurrentSector takes as a sign that there is no sector
    // to report and which spares it a division by zero.
    sectorSize = sectors.empty() ? 0.0f : 360.0f / static_cast<float>(sectors.size());
}

// Reuses the authored image as the first light and copies it for the rest, 24 in total. Its
// distance from its anchor gives the ring's radius, so that is read before the image is moved.
// Angle zero lies along positive y and grows towards positive x; the first light, n = 31, sits at
// 348.75 degrees and the last, n = 1, at 11.25.
void UIRoulette::CreateLights() {
    engine::UIImage* first = pointImage.Get();
    engine::Rigidbody2D* body = rouletteBody.Get();
    pointImages.clear();
    if (!first || !body) return;
    const engine::RectTransform* authored = first->Owner().GetComponent<engine::RectTransform>();
    const float radius = authored ? authored->AnchoredPosition().Magnitude() : 0.0f;
    engine::Object& wheel = body->Owner();
    // Every 45° is left dark, so the ring reads as eight arcs of three lights.
    for (int n = 32; n >= 1; --n) {
        if (n % 4 == 0) continue;
        engine::UIImage* light = first;
        if (!pointImages.empty()) {
            engine::Object* copy = engine::Object::Instantiate(first->Owner(), &wheel);
            copy->SetActive(true);
            light = copy->GetComponent<engine::UIImage>();
        }
        light->Owner().SetParent(&wheel, false);
        light->GetTransform().SetLocalScale(engine::Vector3::One());
        const double angle = n * kPi / 16.0;
        if (auto* rect = light->Owner().GetComponent<engine::RectTransform>())
            rect->SetAnchoredPosition(
                {static_cast<float>(radius * std::sin(angle)), static_cast<float>(radius * std::cos(angle))});
        pointImages.emplace_back(light);
    }
}

bool UIRoulette::TryClose() {
    // A spin cannot be interrupted by an ordinary closing; StopRolling clears the flag and allows
    // it again.
    return !rolling;
}

void UIRoulette::OnOpen() {
    WindowBase::OnOpen();
    rolling = false;
    RouletteSettings* settings = RouletteSettings::Instance();
    currentReward = settings ? settings->PendingReward() : nullptr;
    // The price is restored along with the prize, because TakeReward charges ItemToRemove before
    // giving anything.
    if (currentReward) ItemToRemove = settings->PendingPrice();
    RefreshPrizes();
    RefreshPrice();
    // The prizes were valued again; the one shown may stay under the pointer.
    RefreshReward();
    int32_t shown = -1;
    if (currentReward) {
        // The prize is found by address, so RefreshPrizes must already have handed the sectors
        // their entries. If no sector holds it, a random sector is chosen below.
        for (size_t i = 0; i < sectors.size() && shown < 0; ++i)
            if (const UIRouletteSector* sector = sectors[i].Get(); sector && sector->myItem == currentReward)
                shown = static_cast<int32_t>(i);
    }
    if (shown < 0) shown = engine::Random::Range(0, static_cast<int>(sectors.size()));
    SetRollAngle(shown);
    // Stopping the old routine first keeps two light animations from running over the same images.
    StopRoutine(animationRoutine);
    animationRoutine = StartRoutine(LightsRoutine());
}

void UIRoulette::OnClose() {
    WindowBase::OnClose();
    StopRoutine(rollRoutine);
    StopRoutine(animationRoutine);
    StopRoutine(initRoutine);
    if (engine::Rigidbody2D* body = rouletteBody.Get()) body->SetAngularVelocity(0.0f);
    // A spin cut off while the motor runs would leave it driving the wheel, so it is switched off
    // here as well as in RollRoutine.
    if (engine::HingeJoint2D* joint = rouletteJoint.Get()) joint->SetUseMotor(false);
    rolling = false;
}

// ---- what the window shows ----

bool UIRoulette::adsEnabled() const {
    return RouletteSettings::AdsEnabled() && AdsVelmora::RewardVideoReady(kVideoTag);
}

// Keeps the index and UIRouletteSector::CurrentlySelected together. RefreshReward reads the
// latter, so it has to be called after this. An index outside the sectors, such as -1, selects
// none.
void UIRoulette::currentSector(int32_t value) {
    if (value == _currentSector) return;
    _currentSector = value;
    UIRouletteSector::CurrentlySelected =
        value >= 0 && static_cast<size_t>(value) < sectors.size() ? sectors[static_cast<size_t>(value)].Get() : nullptr;
}

UIRoulette::RouletteState UIRoulette::State() const {
    // A waiting prize outranks the spin, so the button offers to take it.
    if (currentReward) return RouletteState::getprize;
    // Both conditions matter: StopRolling runs inside rollRoutine, and clearing the flag there
    // lets RefreshButton show the button before the routine has ended.
    if (rolling && rollRoutine.IsRunning()) return RouletteState::rolling;
    return RouletteState::roll;
}

void UIRoulette::RefreshPrizes() {
    RouletteSettings* settings = RouletteSettings::Instance();
    if (settings) settings->UpdateReward();
    for (size_t i = 0; i < sectors.size(); ++i) {
        UIRouletteSector* sector = sectors[i].Get();
        if (!sector) continue;
        // The sector receives the address of the settings' own entry, not a copy, and OnOpen
        // relies on that to find a waiting prize. Sectors beyond the end of the prize list get
        // null.
        sector->Init(settings && i < settings->RouletteReward.size() ? &settings->RouletteReward[i] : nullptr);
    }
    RefreshButton();
}

void UIRoulette::RefreshPrice() {
    const RouletteSettings* settings = RouletteSettings::Instance();
    PlayerItems* items = CurrentItems();
    const double chips = settings && items ? items->ItemCount(settings->_chipsItemData) : 0.0;
    // Fractions of a chip are not shown: 2.7 chips read as 2.
    currentCount = static_cast<int32_t>(std::floor(chips));
    // A spin unlocked by a video spends its chip when its prize is taken; the counter shows it spent already.
    if (currentReward || rollRoutine.IsRunning())
        currentCount = std::max(0, static_cast<int32_t>(std::floor(chips - RouletteSettings::AdsPrice().Count())));
    if (engine::Text* label = priceItem.Get()) label->SetText(std::to_string(currentCount));
}

// Chooses among three looks: take the waiting prize, spin for a video, or spin for the price. Each
// look also hides the marks of the others, since the same button passes from one to another.
void UIRoulette::RefreshButton() {
    if (engine::Button* roll = rollButton.Get()) roll->Owner().SetActive(State() != RouletteState::rolling);
    engine::Object* priceCell = gemPrice ? &gemPrice->Owner() : nullptr;
    engine::Object* videoMark = ads.Get();
    UILocale* caption = rollLocale.Get();
    if (currentReward) {
        if (caption) caption->Localize("take_reward");
        if (priceCell) priceCell->SetActive(false);
        if (videoMark) videoMark->SetActive(false);
    } else if (adsEnabled()) {
        if (caption) caption->Localize("spin_for_ads");
        if (videoMark) videoMark->SetActive(true);
        if (priceCell) priceCell->SetActive(false);
    } else {
        if (caption) caption->Localize("roulete_roll");
        if (ItemPrefab* cell = gemPrice.Get()) {
            const Item price = RouletteSettings::Price();
            cell->Init(&price, false, true);
            cell->Owner().SetActive(true);
        }
        if (videoMark) videoMark->SetActive(false);
    }
}

void UIRoulette::RefreshReward() {
    const UIRouletteSector* selected = UIRouletteSector::CurrentlySelected.Get();
    const RouletteReward* reward = selected ? selected->myItem : nullptr;
    if (!reward) return;
    // The sector's icon already holds the prize's picture, so no lookup by name while the wheel ticks.
    if (engine::UIImage* image = rewardIcon.Get()) {
        const engine::UIImage* shown = selected->icon.Get();
        image->SetSprite(shown ? shown->GetSprite() : nullptr);
    }
    if (engine::Text* label = rewardCount.Get()) label->SetText(reward->Text);
}

// Moves the sprites along the lights by one place per step. With four sprites, light 5 at shift 3
// shows sprite (5 + 3) % 4 = 0. The routine has no end of its own; OnClose stops it.
engine::Routine UIRoulette::LightsRoutine() {
    int shift = 0;
    for (;;) {
        if (!pointSprites.empty()) {
            const size_t count = pointSprites.size();
            for (size_t i = 0; i < pointImages.size(); ++i)
                if (engine::UIImage* light = pointImages[i].Get())
                    light->SetSprite(pointSprites[(i + static_cast<size_t>(shift)) % count]);
        }
        shift = (shift + 1) % 4;
        // At zero chips the label shows the text from SecToAddChips in place of the number,
        // renewed with each light step.
        if (currentCount == 0)
            if (engine::Text* label = priceItem.Get()) label->SetText(RouletteSettings::SecToAddChips());
        co_await engine::Wait::Seconds(kLightStep);
    }
}

// ---- spinning ----

void UIRoulette::DoRoll(bool pay) {
    if (rolling) return;
    if (currentReward) {
        TakeReward(false);
        Close();
        return;
    }
    if (!rollRoutine.IsRunning()) {
        if (pay) {
            if (adsEnabled()) {
                engine::Ref<UIRoulette> self(this);
                AdsVelmora::ShowRewardVideo(
                    [self](bool watched) {
                        if (UIRoulette* window = self.Get()) window->OnVideo(watched);
                    },
                    kVideoAction);
                // No spin starts yet; OnVideo calls back with pay false once the video has been
                // watched.
                return;
            }
            const Item price = RouletteSettings::Price();
            PlayerItems* items = CurrentItems();
            // This only checks that the price can be paid. It is removed in TakeReward, which
            // checks again because the player's items may have changed by then.
            if (items && items->CanRemoveItem(&price)) {
                ItemToRemove = price;
            } else {
                Payment::ShowBank(price.id());
                Close();
                return;
            }
        }
        RefreshPrice();
        rollRoutine = StartRoutine(RollRoutine());
    }
    RefreshButton();
    // RefreshPrice lowers the counter while the spin routine runs, so it is called again after the
    // start.
    RefreshPrice();
}

void UIRoulette::OnVideo(bool watched) {
    if (!watched) {
        SoaringText::Show(Language::Get("ads_skipped"), 1.0f);
        Close();
        return;
    }
    // The answer may come after the window was closed; the chip is charged only with a prize, so nothing is lost.
    if (!IsOpened()) return;
    ItemToRemove = RouletteSettings::AdsPrice();
    DoRoll(false);
}

float UIRoulette::TickPitch(float angularVelocity) {
    // Maps speed to pitch within limits: 500 or less gives 0.9, 700 gives 1.1, and 900 or more
    // gives 1.3.
    return std::clamp((std::fabs(angularVelocity) + 400.0f) / 1000.0f, 0.9f, 1.3f);
}

// Advances once per physics step through two phases: the motor drives for kMotorSeconds, then the
// wheel coasts, is braked below kBrakeBelow and stops at kStopAt. The random motor speed is what
// varies the result.
engine::Routine UIRoulette::RollRoutine() {
    rolling = true;
    if (engine::HingeJoint2D* joint = rouletteJoint.Get()) {
        joint->SetMotorSpeed(engine::Random::Range(kMinMotorSpeed, kMaxMotorSpeed));
        joint->SetUseMotor(true);
    }
    float motorTime = kMotorSeconds;
    engine::AudioSystem& audio = engine::AudioSystem::Main();
    for (;;) {
        co_await engine::Wait::On(engine::Physics2D::Stepped());
        engine::Rigidbody2D* body = rouletteBody.Get();
        // OnClose clears the flag, and a missing body leaves nothing to measure; either way the
        // spin ends without a prize.
        if (!rolling || !body) co_return;
        const float speed = std::fabs(body->AngularVelocity());
        const int32_t sector = GetCurrentSector();
        // The tick and the prize display change on crossing into another sector, not on each step.
        if (sector != currentSector()) {
            currentSector(sector);
            const engine::SoundHandle tick = SoundManager::Play(kTickSound);
            // The factor multiplies the sound's own pitch, so a pitch already given to it is kept
            // in proportion.
            audio.SetPitch(tick, audio.Pitch(tick) * TickPitch(speed));
            RefreshReward();
        }
        if (motorTime > 0.0f) {
            motorTime -= engine::Physics2D::FixedDeltaTime();
            // Fifty steps of 0.02 s leave a rounding error, not a step, of the second.
            if (motorTime <= kMotorSeconds * 1e-4f)
                if (engine::HingeJoint2D* joint = rouletteJoint.Get()) joint->SetUseMotor(false);
            // Until the motor phase is over, the stopping test is skipped; otherwise a wheel still
            // gathering speed would count as finished.
            continue;
        }
        // Braking scales the signed velocity and so keeps the direction of turning, while the
        // tests use its absolute value, read before this step's braking.
        if (speed < kBrakeBelow) body->SetAngularVelocity(body->AngularVelocity() * kBrake);
        if (speed <= kStopAt) {
            StopRolling();
            co_return;
        }
    }
}

void UIRoulette::StopRolling() {
    rolling = false;
    if (engine::Rigidbody2D* body = rouletteBody.Get()) body->SetAngularVelocity(0.0f);
    // The sector is read once more at rest, because GetCurrentItem takes the prize from the stored
    // index.
    currentSector(GetCurrentSector());
    RefreshReward();
    currentReward = GetCurrentItem();
    if (RouletteSettings* settings = RouletteSettings::Instance()) {
        if (currentReward)
            settings->SetPendingReward(currentReward, ItemToRemove);
        else
            settings->ClearPendingReward();
    }
    RefreshButton();
    Extensions::Execute(OnRolled);
}

bool UIRoulette::TakeReward(bool /*forced*/) {
    if (!currentReward) return false;
    PlayerItems* items = CurrentItems();
    // A prize is given only for a price paid: one that can no longer be paid is lost, whatever a video offers now.
    if (!items || !items->CanRemoveItem(&ItemToRemove) ||
        !items->RemoveItem(&ItemToRemove, &Owner(), DisplayType::Normal)) {
        DropReward();
        return false;
    }
    RouletteSettings* settings = RouletteSettings::Instance();
    if (!settings || !settings->GiveReward(currentReward)) {
        // The storage refused (the prize waits in the settings) or the prize was dropped: the price goes back.
        items->AddItem(&ItemToRemove, &Owner(), PlayerItems::ProcessMethod::NoCheck, DisplayType::Normal);
        // Takes over whatever the settings still hold: a prize that is waiting can be tried again,
        // and null means it is gone.
        currentReward = settings ? settings->PendingReward() : nullptr;
        return false;
    }
    SoundManager::Play(kTakeSound);
    currentReward = nullptr;
    return true;
}

void UIRoulette::DropReward() {
    currentReward = nullptr;
    // The pending record is cleared too, or the next OnOpen would bring the prize back.
    if (RouletteSettings* settings = RouletteSettings::Instance()) settings->ClearPendingReward();
    if (IsOpened()) Close();
}

// ---- the wheel's geometry ----

float UIRoulette::GetAngle180(engine::Vector2 from, engine::Vector2 to) {
    return std::atan2(to.y - from.y, to.x - from.x) * kRadToDeg;
}

float UIRoulette::GetAngle(engine::Vector2 from, engine::Vector2 to) {
    const float angle = GetAngle180(from, to);
    // Moves the range from -180..180 to 0..360, so a point straight below, at -90, becomes 270.
    return angle < 0.0f ? angle + 360.0f : angle;
}

engine::Vector2 UIRoulette::WheelCentre() const {
    const engine::Rigidbody2D* body = rouletteBody.Get();
    return body ? Flat(body->GetTransform()) : engine::Vector2();
}

int32_t UIRoulette::Wrapped(int32_t index) const {
    const auto count = static_cast<int32_t>(sectors.size());
    if (count == 0) return -1;
    // Far below zero too, where adding the count once would still index before the sectors.
    return ((index % count) + count) % count;
}

// Finds the index from the angle between the first sector and the pointer, counted in sector
// widths with half a width added. With 8 sectors of 45 degrees, the first at 10 and the pointer at
// 90, (10 + 22.5 - 90) / 45 is about -1.28, which rounds to -1 and wraps to 7.
int32_t UIRoulette::GetCurrentSector() const {
    const auto count = static_cast<int32_t>(sectors.size());
    const UIRouletteSector* first = count > 0 ? sectors[0].Get() : nullptr;
    const engine::RectTransform* pointer = rouletteDetector.Get();
    if (!first || !pointer || sectorSize <= 0.0f) return -1;
    const engine::Vector2 centre = WheelCentre();
    const float a = GetAngle(centre, Flat(first->GetTransform()));
    const float b = GetAngle(centre, Flat(pointer->GetTransform()));
    // Rounded half to even, as the default rounding mode does.
    auto k = static_cast<int32_t>(std::nearbyint((a + sectorSize * 0.5f - b) / sectorSize));
    // One addition is enough, as both angles lie within a single turn. The remainder below turns a
    // result equal to the count into 0.
    if (k < 0) k += count;
    return k % count;
}

// Gives the body rotation that brings a sector round to the zero direction, less half a sector.
// With the body at 30, the sector at 50 and a width of 45, it is 30 - 72.5 = -42.5. The result
// keeps its sign and stays within one turn; a missing sector or body gives 0.
float UIRoulette::GetSectorAngle(int32_t index) const {
    const int32_t i = Wrapped(index);
    const UIRouletteSector* sector = i >= 0 ? sectors[static_cast<size_t>(i)].Get() : nullptr;
    const engine::Rigidbody2D* body = rouletteBody.Get();
    if (!sector || !body) return 0.0f;
    const float a = GetAngle(WheelCentre(), Flat(sector->GetTransform()));
    return std::fmod(body->Rotation() - (a + sectorSize * 0.5f), 360.0f);
}

RouletteReward* UIRoulette::GetCurrentItem() const {
    if (_currentSector < 0 || static_cast<size_t>(_currentSector) >= sectors.size()) return nullptr;
    const UIRouletteSector* sector = sectors[static_cast<size_t>(_currentSector)].Get();
    return sector ? sector->myItem : nullptr;
}

void UIRoulette::SetRollAngle(int32_t index) {
    SetRollAngle(GetSectorAngle(index));
}

void UIRoulette::SetRollAngle(float angle) {
    if (engine::Rigidbody2D* body = rouletteBody.Get()) body->MoveRotation(angle);
    // An earlier settling is replaced, so two of them do not update the selection at once.
    StopRoutine(initRoutine);
    initRoutine = StartRoutine(SettleRoutine());
}

// After the wheel is set to an angle, follows it for kSettleSeconds of physics time and updates
// the selected sector and shown prize as they change.
engine::Routine UIRoulette::SettleRoutine() {
    float elapsed = 0.0f;
    // The small margin keeps a rounding error in the summed steps from costing one more step.
    while (elapsed < kSettleSeconds * (1.0f - 1e-4f)) {
        co_await engine::Wait::On(engine::Physics2D::Stepped());
        elapsed += engine::Physics2D::FixedDeltaTime();
        const int32_t sector = GetCurrentSector();
        if (sector != currentSector()) {
            currentSector(sector);
            RefreshReward();
        }
        // LookDown acts only while rolling is set, which it is not on opening, so the icons are
        // turned upright here.
        for (const engine::Ref<UIRouletteSector>& each : sectors)
            if (const UIRouletteSector* s = each.Get())
                if (engine::UIImage* icon = s->icon.Get()) LookDown::Apply(icon->GetTransform());
    }
    initRoutine.Reset();
}
