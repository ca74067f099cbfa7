#pragma once

#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/Routine.h"
#include "foundation/Callback.h"

// The game's own small tween: a step run once a frame in a routine on this behaviour, from the end of the frame
// of the play request, until it arrives; then the finish handlers get the direction (true forward). A run lives
// only while its object is active; a play request during a run only turns it.
class Tweener : public engine::Behaviour {
public:
    // Gets the direction in force when a run arrives.
    using EventHandler = Callback<void(bool)>;
    // One step of a run; true once arrived.
    using TweenEventHandler = bool (Tweener::*)();

    // No run is in progress.
    bool Done() const { return done; }
    // True towards the end, false towards the beginning.
    bool Direction() const { return direction; }

    // Turn backwards and end the run, without the finish handlers.
    virtual void ResetToBeginning();
    // Turn forwards and end the run, without the finish handlers.
    virtual void SetToFinished();
    // Only from rest does a play start a run, and only while the object is active; otherwise it turns the run
    // under way (or the next one).
    virtual void PlayForward();
    virtual void PlayReverse();

    EventHandler onFinished;

    static void Describe(engine::ClassBuilder<Tweener>&) {}

protected:
    void Awake() override;
    virtual engine::Routine TweenRoutine();

public:
    // Ends the run without the finish handlers. (Declared after the run to keep the overridable operations in
    // their one order.)
    virtual void Stop();

protected:
    virtual bool TweenForward() = 0;
    virtual bool TweenReverse() = 0;
    virtual void ApplyValue() = 0;

    bool done = true;
    bool direction = false;
    TweenEventHandler tweenFunc = nullptr;

private:
    void Play(bool forward);
};
