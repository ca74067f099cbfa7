#pragma once

#include <string_view>

namespace engine {

class Object;

// A behaviour that takes a clip's events: each event names an operation and an optional argument, and every
// receiver on the animated object is handed it; a receiver does what it knows by that name and ignores the rest.
class ClipEventReceiver {
public:
    virtual ~ClipEventReceiver() = default;
    virtual void OnClipEvent(std::string_view operation, std::string_view argument) = 0;

    // Hands the event to every receiver on the object, in component order.
    static void Deliver(Object& object, std::string_view operation, std::string_view argument);
};

}  // namespace engine
