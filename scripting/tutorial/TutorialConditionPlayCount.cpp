/*
 * Completes a tutorial stage once another tutorial's play count satisfies a chosen comparison.
 * Begin tests the stored count right away and, failing that, listens to Tutorials::OnEnd, judging
 * each ending of the target by the count it announces. End and destruction both drop the
 * subscription.
 */
#include "scripting/tutorial/TutorialConditionPlayCount.h"

#include "engine/reflect/ClassRegistry.h"
#include "scripting/tutorial/Tutorial.h"
#include "scripting/tutorial/Tutorials.h"

REGISTER_CLASS(TutorialConditionPlayCount, TutorialCondition)

void TutorialConditionPlayCount::Describe(engine::ClassBuilder<TutorialConditionPlayCount>& c) {
    c.Constant("Name", "Conditions/TutorialPlayCount")
        .Constant("Description", "Waits until another tutorial has been played as often as the rule asks.")
        .Field("Target", &TutorialConditionPlayCount::Target)
        .Field("Type", &TutorialConditionPlayCount::Type)
        .Field("Count", &TutorialConditionPlayCount::Count);
}

// Count matters only to the last three rules: with Count 3, MoreThan first holds at 4 and LessThan
// last holds at 2.
bool TutorialConditionPlayCount::CheckCondition(int32_t count) const {
    switch (Type) {
        case ConditionType::NotPlayed:
            return count == 0;
        case ConditionType::Played:
            return count > 0;
        case ConditionType::ExactValue:
            return count == Count;
        case ConditionType::MoreThan:
            return count > Count;
        case ConditionType::LessThan:
            return count < Count;
    }
    return false;
}

void TutorialConditionPlayCount::Begin() {
    // Without a target the count reads 0, so NotPlayed completes here at once, while Played goes
    // on to wait.
    if (!Tutorials::IsPlaying(Target.Get()) && CheckCondition(Tutorials::PlayCount(Target.Get()))) {
        Complete();
        return;
    }
    // A repeated Begin replaces the earlier subscription, so one ending is not handled twice.
    Tutorials::OnEnd.Unsubscribe(endToken_);
    // The stage may be destroyed while it waits (a quest script torn down); the handler then does nothing more.
    engine::Ref<TutorialConditionPlayCount> self(this);
    endToken_ = Tutorials::OnEnd.Subscribe([self](Tutorial* tutorial, int32_t count) {
        if (self) self->OnTutorialEnd(tutorial, count);
    });
}

void TutorialConditionPlayCount::OnTutorialEnd(Tutorial* tutorial, int32_t count) {
    if (tutorial && tutorial == Target.Get() && CheckCondition(count)) Complete();
}

void TutorialConditionPlayCount::End() {
    Tutorials::OnEnd.Unsubscribe(endToken_);
    endToken_ = {};
}

void TutorialConditionPlayCount::OnStageDestroy() {
    End();
}
