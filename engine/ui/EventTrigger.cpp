/*
 * Keeps a list of event kinds with their calls, exposes it to content by field and enum name, and
 * invokes the entries whose kind matches an arriving pointer event.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/reflect/ClassRegistry.h"

namespace engine {

ENGINE_REGISTER_CLASS(EventTrigger, Behaviour)

std::optional<int64_t> ReadEnumName(std::type_identity<EventTrigger::EventKind>, std::string_view name) {
    // The position in this table is the enum value, so the order must follow EventKind:
    // "PointerDown" at index 2 yields 2. Unknown names give no value.
    static constexpr std::string_view kNames[] = {"PointerEnter", "PointerExit",  "PointerDown",
                                                  "PointerUp",    "PointerClick", "InitializePotentialDrag",
                                                  "BeginDrag",    "Drag",         "EndDrag"};
    for (size_t i = 0; i < std::size(kNames); ++i) {
        if (kNames[i] == name) return static_cast<int64_t>(i);
    }
    return std::nullopt;
}

void EventTrigger::Describe(ClassBuilder<EventTrigger>& c) {
    c.Field("triggers", &EventTrigger::triggers_);
}

UiEvent<>& EventTrigger::Add(EventKind kind) {
    Entry& e = triggers_.emplace_back();
    e.eventID = kind;
    return e.callback;
}

void EventTrigger::Run(EventKind kind) {
    // By index: a call may add entries.
    for (size_t i = 0; i < triggers_.size(); ++i) {
        if (triggers_[i].eventID == kind) triggers_[i].callback.Invoke();
    }
}

}  // namespace engine
