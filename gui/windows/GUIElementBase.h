#pragma once

#include "engine/core/Behaviour.h"
#include "foundation/Callback.h"

// An interface element that can be opened and closed; anyone may listen to one element's openings and closings.
class GUIElementBase : public engine::Behaviour {
public:
    Callback<void()>& OnThisOpened() { return onThisOpened; }
    Callback<void()>& OnThisClosed() { return onThisClosed; }

protected:
    Callback<void()> onThisOpened;
    Callback<void()> onThisClosed;
};
