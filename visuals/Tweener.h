#pragma once

#include "engine/core/Behaviour.h"
#include "engine/routine/Routine.h"
#include "foundation/Callback.h"

// The game's own small tween: a step run once a frame in a routine on this behaviour, from the end of the frame
// of the play request, until it arrives; then the finish handlers get the direction (true forward). A run lives
// only while its object is active; a play request during a run only turns it.
class Tweener : public engine::Behaviour {
public:
    // No run is in progress.
    bool Done() const { return done; }
    // True towards the end, false towards the beginning.
    bool Direction() const { return direction; }

    virtual void ResetToBeginning();
    virtual void SetToFinished();
    virtual void PlayForward();
    virtual void PlayReverse();
    // Ends the run without the finish handlers.
    virtual void Stop();

    Callback<void(bool)> onFinished;

protected:
    void Awake() override;
    virtual engine::Routine TweenRoutine();
    // One step; true once arrived.
    virtual bool TweenForward() = 0;
    virtual bool TweenReverse() = 0;
    virtual void ApplyValue() = 0;

    bool done = true;
    bool direction = false;
    bool (Tweener::*tweenFunc)() = nullptr;

private:
    void Play(bool forward);
};
