/*
 * Runs a step function once a frame until it reports arrival, then calls the finish handlers. Play
 * picks the step for the direction and starts the routine only when done is set.
 */
#include "visuals/Tweener.h"

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/routine/Wait.h"
#include "foundation/Extensions.h"

REGISTER_CLASS(Tweener, engine::Behaviour)

void Tweener::Awake() {
    done = true;
    direction = false;
}

void Tweener::PlayForward() {
    Play(true);
}

void Tweener::PlayReverse() {
    Play(false);
}

void Tweener::Play(bool forward) {
    direction = forward;
    tweenFunc = forward ? &Tweener::TweenForward : &Tweener::TweenReverse;
    // A run under way goes on with the new step; an inactive object starts none.
    if (done && Owner().ActiveInHierarchy()) StartRoutine(TweenRoutine());
}

void Tweener::Stop() {
    // A stopped routine never reaches its own done = true, and without it Play would start no
    // further run.
    done = true;
    StopAllRoutines();
}

void Tweener::ResetToBeginning() {
    direction = false;
    Stop();
}

void Tweener::SetToFinished() {
    direction = true;
    Stop();
}

engine::Routine Tweener::TweenRoutine() {
    done = false;
    // done is cleared before this wait, so a play request that comes during it swaps the step
    // without starting a second run.
    co_await engine::Wait::EndOfFrame();
    while (!done) {
        if ((this->*tweenFunc)()) {
            // Set before the handlers are called, so one of them can start a new run.
            done = true;
            Extensions::Execute(onFinished, direction);
            co_return;
        }
        co_await engine::Wait::NextFrame();
    }
}
