/*
 * Runs the demo as one routine: it waits until the town and the button are there, prepares the
 * tutorial whose key matches, begins it, then completes its stages on a timer. The targets stage
 * and the event handler must both be in place before the tutorial begins. The handler's token is
 * kept so that destruction can take it off the shared event.
 */
#include "app/DemoTutorialPointers.h"

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/routine/Wait.h"
#include "engine/time/FrameTime.h"
#include "entities/EntitiesController.h"
#include "entities/EntityBase.h"
#include "player/Player.h"
#include "scripting/tutorial/Tutorial.h"
#include "scripting/tutorial/TutorialActionExecute.h"
#include "scripting/tutorial/TutorialActionPause.h"
#include "scripting/tutorial/TutorialStage.h"

REGISTER_CLASS(DemoTutorialPointers, engine::Behaviour)

void DemoTutorialPointers::Describe(engine::ClassBuilder<DemoTutorialPointers>& c) {
    c.Field("SavegameKey", &DemoTutorialPointers::SavegameKey)
        .Field("Buildings", &DemoTutorialPointers::Buildings)
        .Field("Button", &DemoTutorialPointers::Button)
        .Field("StepSeconds", &DemoTutorialPointers::StepSeconds);
}

void DemoTutorialPointers::Start() {
    StartRoutine(Drive());
}

// The event is shared by all tutorials, so without this the handler would stay subscribed after
// the driver is gone.
void DemoTutorialPointers::OnDestroy() {
    TutorialBase::OnGlobalContinueEvent.Unsubscribe(moved_);
}

// The buildings' views come a few a frame after the load; a pointer needs them on screen.
bool DemoTutorialPointers::TownShown() const {
    Player* own = Player::Current();
    if (!own || !own->Loaded() || !own->Entities) return false;
    for (const std::string& name : Buildings) {
        EntityBase* building = own->Entities->GetEntity(name);
        if (!building || !building->ViewObjectTransform()) return false;
    }
    // An empty Button keeps this false, so Drive would go on waiting; an empty Buildings list
    // passes at once.
    return !Button.empty() && Owner().GetRuntime().Find(Button);
}

Tutorial* DemoTutorialPointers::FindTutorial() const {
    for (const engine::Ref<Tutorial>& tutorial : Tutorial::Existing()) {
        if (tutorial && tutorial->SavegameKey == SavegameKey) return tutorial.Get();
    }
    return nullptr;
}

// The tutorial clears its targets as it begins, so a stage of its own, put first, hands them over.
void DemoTutorialPointers::HandTargets(Tutorial& tutorial) {
    auto* hand = engine::Object::Create("Demo Targets", &tutorial.Owner())->AddComponent<TutorialActionExecute>();
    // The action runs after this method has returned, so it holds Refs and gives up if either
    // object is gone by then.
    engine::Ref<Tutorial> target(&tutorial);
    engine::Ref<DemoTutorialPointers> self(this);
    hand->Action = [target, self] {
        Tutorial* run = target.Get();
        DemoTutorialPointers* driver = self.Get();
        Player* own = Player::Current();
        if (!run || !driver || !own || !own->Entities) return;
        for (const std::string& name : driver->Buildings) {
            // A name without an entity leaves no gap: for A, B, C with B missing, C is added right
            // after A.
            if (EntityBase* building = own->Entities->GetEntity(name)) run->targets.emplace_back(building);
        }
        run->uiTargets.clear();
        if (engine::Object* button = driver->Owner().GetRuntime().Find(driver->Button))
            run->uiTargets.emplace_back(button);
    };
    hand->SetOwner(&tutorial);
    tutorial.Stages.insert(tutorial.Stages.begin(), engine::Ref<TutorialStage>(hand));
}

engine::Routine DemoTutorialPointers::Drive() {
    co_await engine::Wait::Until([this] { return TownShown(); });
    Tutorial* tutorial = FindTutorial();
    if (!tutorial) {
        engine::Log::Error("No scene tutorial " + SavegameKey + " to show", this);
        co_return;
    }
    // The town's own tutorials (the first steps of a new player) would talk over the demo.
    for (const engine::Ref<Tutorial>& other : Tutorial::Existing()) {
        if (other && other.Get() != tutorial && other->IsPlaying()) other->Stop();
    }
    HandTargets(*tutorial);
    engine::Ref<Tutorial> watched(tutorial);
    // The event reports other tutorials too, so only the watched one's stages are logged.
    moved_ = TutorialBase::OnGlobalContinueEvent.Subscribe([watched](TutorialBase* controller, int32_t) {
        TutorialStage* stage = controller == watched.Get() ? controller->currentStage() : nullptr;
        if (stage) engine::Log::Info("Tutorial demo: " + stage->name());
    });
    tutorial->Begin();
    while (true) {
        Tutorial* run = watched.Get();
        TutorialStage* waiting = run && run->IsPlaying() ? run->currentStage() : nullptr;
        // Ends when the tutorial is gone, no longer playing or at a pause, which is left for the
        // player to complete.
        if (!waiting || dynamic_cast<TutorialActionPause*>(waiting)) co_return;
        // A player who moves on first starts the wait again.
        float waited = 0.0f;
        // The captured locals live in the routine's frame, which outlasts each suspension. With
        // StepSeconds 4 and frames of 0.5 s, the eighth check ends the wait.
        co_await engine::Wait::Until([&] {
            waited += engine::FrameTime::Current().Delta();
            Tutorial* now = watched.Get();
            return !now || now->currentStage() != waiting || waited >= StepSeconds;
        });
        run = watched.Get();
        // Completes the stage only if it is still current; otherwise the stage the player had just
        // reached would be skipped.
        if (run && run->currentStage() == waiting) waiting->Complete();
    }
}
