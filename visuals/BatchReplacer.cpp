/*
 * Plans and plays the change from one parent's children to another's. BuildSteps pairs the
 * children by world position and stores the plan in Steps; ShowRoutine walks through that plan,
 * pausing between batches. OnEnable sets the starting look, with old children visible and new ones
 * hidden. Steps must be filled before Show, since an empty plan ends the routine without changing
 * anything.
 */
#include "visuals/BatchReplacer.h"

#include "engine/anim/Tween.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/routine/Wait.h"
#include "visuals/BatchPops.h"
#include "visuals/Billboard.h"
#include "visuals/TweenScaleMulti.h"

REGISTER_CLASS(BatchReplacer, BatchAnimatorBase)

void BatchReplacer::Describe(engine::ClassBuilder<BatchReplacer>& c) {
    c.Field("Source", &BatchReplacer::Source)
        .Field("Target", &BatchReplacer::Target)
        .Field("Time", &BatchReplacer::Time)
        .Field("PausePer", &BatchReplacer::PausePer)
        .Operation("BuildSteps", &BatchReplacer::BuildSteps);
}

TweenScaleMulti* BatchReplacer::DoScaling(engine::Transform* target, float time,
                                          const std::vector<engine::Vector2>& sizes) {
    if (!target) return nullptr;
    return BatchPops::Scale(*target, target->Owner().GetComponentInChildren<Billboard>(), time, sizes);
}

void BatchReplacer::BuildSteps() {
    Steps.clear();
    if (!Source || !Target) return;
    // A working copy of the list: a matched child is erased from it, so no new child is paired
    // with two old ones.
    std::vector<engine::Object*> remaining(Target->Children().begin(), Target->Children().end());
    for (engine::Object* old : Source->Children()) {
        const engine::Vector3 place = old->GetTransform().Position();
        auto match = remaining.begin();
        // The distance is compared squared: children 0.1 apart give 0.01 and match, children 0.2
        // apart give 0.04 and do not.
        while (match != remaining.end() && (place - (*match)->GetTransform().Position()).SqrMagnitude() > kSamePlace)
            ++match;
        if (match == remaining.end()) {
            Steps.push_back({StepKind::Disable, old, nullptr});
        } else {
            Steps.push_back({StepKind::Replace, old, *match});
            remaining.erase(match);
        }
    }
    // The new children left without a partner come last, so every pop-out and replacement is
    // started before the first pop-in.
    for (engine::Object* added : remaining)
        Steps.push_back({StepKind::Enable, added, nullptr});
}

void BatchReplacer::OnEnable() {
    if (Source) Source->SetActive(true);
    if (Target) Target->SetActive(true);
    for (const auto& [parent, shown] : {std::pair{Source.Get(), true}, std::pair{Target.Get(), false}}) {
        if (!parent) continue;
        for (engine::Object* child : parent->Children()) {
            child->SetActive(shown);
            // A pop-out ends at scale zero, so a child shrunk by an earlier show would stay
            // invisible without this.
            child->GetTransform().SetLocalScale(engine::Vector3::One());
        }
    }
}

engine::RoutineHandle BatchReplacer::Show() {
    return StartRoutine(ShowRoutine());
}

engine::Routine BatchReplacer::ShowRoutine() {
    const engine::Wait pause = engine::Wait::Seconds(Time);
    int counted = 0;
    // A copy, so that steps built anew while the show runs change only later shows.
    const std::vector<Step> steps = Steps;
    for (const Step& step : steps) {
        engine::Object* a = step.TargetA.Get();
        switch (step.Kind) {
            case StepKind::Disable:
                if (a) {
                    TweenScaleMulti* tween =
                        DoScaling(&a->GetTransform(), BatchPops::kPopOutTime, BatchPops::PopOutSizes());
                    if (tween) {
                        // The object to hide is the one that was scaled: the billboard's when one
                        // was found, otherwise the step's own child. It is held as a Ref and
                        // tested again when the tween finishes.
                        const engine::Ref<engine::Object> scaled = &tween->Owner();
                        tween->AddOneShotOnFinished([scaled](engine::Tween&, engine::Tween::Direction) {
                            if (scaled) scaled->SetActive(false);
                        });
                    }
                }
                // Counts even when the object is gone, so the rhythm of the batches does not
                // depend on it.
                ++counted;
                break;
            case StepKind::Enable:
                if (a) {
                    // Activation comes before the billboard lookup, because a billboard on a
                    // hidden object would not be found and the object would pop as a plain one.
                    a->SetActive(true);
                    BatchPops::PopIn(a->GetTransform(), a->GetComponentInChildren<Billboard>());
                }
                ++counted;
                break;
            case StepKind::Replace:
                if (a) a->SetActive(false);
                if (engine::Object* b = step.TargetB.Get()) b->SetActive(true);
                // Replacements count towards a batch only when every step pauses.
                if (PausePer > 0) continue;
                ++counted;
                break;
        }
        // With PausePer 5 the wait follows the 5th and the 10th counted step. Replacements must
        // skip this test then: they leave the count unchanged, so one coming first would pause at
        // 0, and one right after the 5th pop would pause a second time.
        if (BatchPops::PauseDue(counted, PausePer)) co_await pause;
    }
}
