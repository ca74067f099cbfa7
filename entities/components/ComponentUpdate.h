#pragma once

#include "entities/components/UpdateEvent.h"

// The update declaration of a component kind class, attached in its Describe with
// `c.Annotate(ComponentUpdate{UpdateEvent::PerSecond})`. The kind looks it up on its own class and the classes
// above it; a kind without one runs no initialisation hook and its data join no update list.
struct ComponentUpdate {
    UpdateEvent events = UpdateEvent::Noone;

    explicit constexpr ComponentUpdate(UpdateEvent events_) : events(events_) {}
};
