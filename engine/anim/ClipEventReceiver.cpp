#include "engine/anim/ClipEventReceiver.h"

#include <vector>

#include "engine/core/Object.h"

namespace engine {

void ClipEventReceiver::Deliver(Object& object, std::string_view operation, std::string_view argument) {
    // Handles, since a receiver may destroy another component (or the object) while it takes the event.
    std::vector<Ref<Behaviour>> receivers;
    for (Behaviour* b : object.Components())
        if (dynamic_cast<ClipEventReceiver*>(b)) receivers.emplace_back(b);
    for (const auto& r : receivers)
        if (auto* receiver = dynamic_cast<ClipEventReceiver*>(r.Get())) receiver->OnClipEvent(operation, argument);
}

}  // namespace engine
