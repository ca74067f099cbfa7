/*
 * Plays experience gains as a chain of glides, one per level the bar still has to pass. Init takes
 * the player's level and sets the range, and SetTargetValue works out how far there is to go.
 * SetValue draws each step and calls LevelUp once the bar is full. LevelUp then starts the next
 * level from zero. The bar's own level is compared with the player's throughout: while they differ
 * the chain goes on, and once they match it ends.
 */
#include "screens/hud/UIExpSlider.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/Text.h"
#include "foundation/DoubleShortenedHelper.h"
#include "foundation/Extensions.h"
#include "gui/windows/WindowBase.h"
#include "player/Item.h"
#include "player/Player.h"
#include "player/PlayerExperience.h"
#include "player/PlayerItems.h"
#include "screens/hud/ResourceIndicator.h"

REGISTER_CLASS(UIExpSlider, UIValueSlider)

namespace {
int32_t PlayerLevel() {
    const Player* player = Player::Current();
    return player ? player->level() : Player::LevelDefault;
}

double PlayerExperienceCount() {
    Player* player = Player::Current();
    PlayerItems* items = player ? player->Items.Get() : nullptr;
    return items ? items->ItemCount(Item::ExperienceID()) : 0.0;
}

void ShowObject(engine::Text* text, bool shown) {
    if (text) text->Owner().SetActive(shown);
}
}  // namespace

void UIExpSlider::Describe(engine::ClassBuilder<UIExpSlider>& c) {
    c.Field("levelText", &UIExpSlider::levelText)
        .Field("maxText", &UIExpSlider::maxText)
        .Field("level", &UIExpSlider::level);
}

// The token is not copied, so destroying a copy cannot end the original's subscription.
UIExpSlider::UIExpSlider(const UIExpSlider& other)
    : UIValueSlider(other), levelText(other.levelText), maxText(other.maxText), level(other.level) {}

UIExpSlider::~UIExpSlider() {
    WindowBase::OnClosed.Unsubscribe(closedToken_);
    // Cleared only when it still points here, so an older bar going away does not drop a newer one
    // that has already woken.
    if (instance == this) instance = nullptr;
}

void UIExpSlider::Awake() {
    instance = this;
}

void UIExpSlider::OnDestroy() {
    WindowBase::OnClosed.Unsubscribe(closedToken_);
    closedToken_ = {};
    if (instance == this) instance = nullptr;
}

void UIExpSlider::Init(double value) {
    ++run_;
    StopAllRoutines();
    level = PlayerLevel();
    Set(value, PlayerExperience::maxExp(), true);
    RefreshMaxIndicator();
    // Init may run again on the same bar, and dropping the old token first keeps one subscription.
    // The handler captures a bare this, so OnDestroy and the destructor must both end it.
    WindowBase::OnClosed.Unsubscribe(closedToken_);
    closedToken_ = WindowBase::OnClosed.Subscribe([this](WindowBase* window) { RefreshMaxIndicator(window); });
}

void UIExpSlider::SetTargetValue(double /*ignored*/) {
    double target = PlayerExperienceCount();
    // With the bar at level 3 and a player at level 5 holding 20 points, the target is 20 plus the
    // needs of levels 3 and 4. When the levels match, nothing is added.
    for (int32_t i = level, top = PlayerLevel(); i < top; ++i)
        target += PlayerExperience::ExpAtLevel(i);
    valueTarget = target;
}

void UIExpSlider::AnimationFinish() {
    UIValueSlider::AnimationFinish();
    if (level == PlayerLevel()) Extensions::Execute(OnAnimationEnd);
}

void UIExpSlider::SetValue(double value) {
    // A negative maximum shows the plain number on a full bar and returns before the level-up
    // check.
    if (maxValue < 0.0) {
        SetFill(1.0);
        SetCountText(DoubleShortenedHelper::ToStringShortened(value));
        return;
    }
    // A level outside the table needs 0: its bar is full rather than a division by 0.
    SetFill(maxValue > 0.0 ? value / maxValue : 1.0);
    SetCountText(DoubleShortenedHelper::ToStringShortened(value) + "/" +
                 DoubleShortenedHelper::ToStringShortened(maxValue));
    if (value >= maxValue) LevelUp();
}

void UIExpSlider::RefreshMaxIndicator() {
    const bool maxed = PlayerExperience::maxExp() <= 0;
    ShowObject(maxText.Get(), maxed);
    // Tied to the label's real state, so a bar without maxText keeps its number even at the top
    // level.
    ShowObject(Count.Get(), !(maxText && maxText->Owner().ActiveSelf()));
    if (engine::Text* text = levelText.Get()) text->SetText(std::to_string(level));
}

void UIExpSlider::RefreshMaxIndicator(WindowBase* /*window*/) {
    RefreshMaxIndicator();
}

void UIExpSlider::LevelUp() {
    if (level == PlayerLevel()) {
        RefreshMaxIndicator();
        return;
    }
    // The level is raised before Set, because the new range, the text and the event all read it.
    // Passing from 3 to 5 therefore raises the event with 4 and then with 5.
    valueCurrent = 0.0;
    ++level;
    Set(PlayerExperienceCount(), PlayerExperience::ExpAtLevel(level), false);
    RefreshMaxIndicator();
    Extensions::Execute(PlayerExperience::LevelUpEvent, level);
    if (ResourceIndicator* counter = GetComponent<ResourceIndicator>()) counter->FinalPulseAnimation(1.0f);
}

void UIExpSlider::Refresh() {
    // When the levels already match this only redraws the labels; otherwise it moves the bar on by
    // one level.
    if (instance) instance->LevelUp();
}

bool UIExpSlider::IsMaxed() {
    return instance && instance->maxValue <= instance->valueCurrent;
}
