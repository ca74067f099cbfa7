/*
 * Shows the total farm income and limits how often its text is rebuilt. Farm events go through the
 * overload that takes a farm, which schedules one delayed update, while enabling and player loads
 * call the plain UpdateIncome at once. The updateRoutine handle links the two: set means an update
 * is waiting, and the plain overload empties it.
 */
#include "screens/hud/UIIncomeIndicator.h"

#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/Text.h"
#include "entities/farms/EntityFarm.h"
#include "entities/farms/EntityFarmSettings.h"
#include "foundation/DoubleShortenedHelper.h"
#include "foundation/ExtensionsRoutines.h"
#include "player/Player.h"

REGISTER_CLASS(UIIncomeIndicator, engine::Behaviour)

void UIIncomeIndicator::Describe(engine::ClassBuilder<UIIncomeIndicator>& c) {
    c.Field("text", &UIIncomeIndicator::text);
}

void UIIncomeIndicator::OnEnable() {
    engine::Ref<UIIncomeIndicator> self(this);
    auto onFarm = [self](EntityFarm* farm) {
        if (UIIncomeIndicator* indicator = self.Get()) indicator->UpdateIncome(farm);
    };
    incomeToken_ = EntityFarm::OnTotalIncomeChangedGlobal.Subscribe(onFarm);
    beginToken_ = EntityFarm::OnGlobalProduceBegin.Subscribe(onFarm);
    finishToken_ = EntityFarm::OnGlobalProduceFinish.Subscribe(onFarm);
    loadedToken_ = Player::OnAfterLoaded.Subscribe([self](Player* player, bool firstLoad) {
        if (UIIncomeIndicator* indicator = self.Get()) indicator->OnLoaded(player, firstLoad);
    });
    // Reports sent while disabled were missed, so the text is written straight away.
    UpdateIncome();
}

void UIIncomeIndicator::OnDisable() {
    EntityFarm::OnTotalIncomeChangedGlobal.Unsubscribe(incomeToken_);
    EntityFarm::OnGlobalProduceBegin.Unsubscribe(beginToken_);
    EntityFarm::OnGlobalProduceFinish.Unsubscribe(finishToken_);
    Player::OnAfterLoaded.Unsubscribe(loadedToken_);
    incomeToken_ = beginToken_ = finishToken_ = {};
    loadedToken_ = {};
    ExtensionsRoutines::StopCoroutine(*this, updateRoutine);
}

void UIIncomeIndicator::UpdateIncome() {
    if (engine::Text* label = text.Get())
        label->SetText(DoubleShortenedHelper::ToStringShortened(EntityFarmSettings::TotalIncome()));
    // Without this the handle would stay set after the first delayed update and later farm reports
    // would all be turned away.
    updateRoutine = {};
}

void UIIncomeIndicator::UpdateIncome(EntityFarm* /*farm*/) {
    // Reports during the wait can be dropped because the total is read only when the timer fires:
    // 40 farms reporting within 0.05 seconds cause one update. The wait is not restarted, so a
    // steady stream cannot put it off.
    if (updateRoutine) return;
    engine::Ref<UIIncomeIndicator> self(this);
    updateRoutine = ExtensionsRoutines::CallTimeout(
        engine::Ref<engine::Behaviour>(this),
        [self] {
            if (UIIncomeIndicator* indicator = self.Get()) indicator->UpdateIncome();
        },
        kGatherSeconds);
}

void UIIncomeIndicator::OnLoaded(Player* /*player*/, bool /*firstLoad*/) {
    UpdateIncome();
}
