#pragma once

// An entity that wants to know when a tutorial walks it: told when the walk starts and when its walker stops.
class TutorialActionMoveReactor {
public:
    virtual ~TutorialActionMoveReactor() = default;
    virtual void TutorialMoveBegin() = 0;
    virtual void TutorialMoveEnd() = 0;
};
