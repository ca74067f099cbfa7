#include "visuals/TentGenerator.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/ClassRegistry.h"
#include "entities/EntityBase.h"
#include "world/EntityView.h"

REGISTER_CLASS(TentGenerator, engine::Behaviour)

TentGenerator::ITent* TentGenerator::Tent() const {
    return dynamic_cast<ITent*>(entity_.Get());
}

void TentGenerator::OnEnable() {
    EntityView* view = Owner().GetComponentInParent<EntityView>(true);
    entity_ = view ? view->Entity.Get() : nullptr;
    ITent* tent = Tent();
    if (!tent) return;
    confirmToken_ = tent->OnConfirmAdd([this](bool confirmed) {
        if (confirmed) ++putUpCount_;
    });
    finalClickToken_ = tent->OnFinalClickAdd([this] { opening_ = true; });
}

void TentGenerator::OnDisable() {
    if (ITent* tent = Tent()) {
        tent->OnConfirmRemove(confirmToken_);
        tent->OnFinalClickRemove(finalClickToken_);
    }
    confirmToken_ = {};
    finalClickToken_ = {};
    entity_ = nullptr;
}

void TentGenerator::FinishOpening() {
    if (!opening_) return;
    opening_ = false;
    // The entity lets go of the tent as it builds, so it is taken before.
    engine::Ref<TentGenerator> self = this;
    if (ITent* tent = Tent()) tent->Build();
    if (TentGenerator* live = self.Get(); live && !live->Owner().IsDestroying()) engine::DestroyNow(&live->Owner());
}
