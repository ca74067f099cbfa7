#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// Calls bindings (authored in content, or listeners added in code) when its object takes a pointer event: a list of
// entries, each an event kind and its calls, run in list order for every entry of that kind.
class EventTrigger : public UIBehaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    enum class EventKind {
        PointerEnter,
        PointerExit,
        PointerDown,
        PointerUp,
        PointerClick,
        InitializePotentialDrag,
        BeginDrag,
        Drag,
        EndDrag
    };
    struct Entry {
        EventKind eventID = EventKind::PointerClick;
        UiEvent<> callback;
        static void Describe(ClassBuilder<Entry>& c) {
            c.Field("eventID", &Entry::eventID).Field("callback", &Entry::callback);
        }
    };

    std::vector<Entry>& Triggers() { return triggers_; }
    // A new entry at the end of the list; the reference holds until the list changes again.
    UiEvent<>& Add(EventKind kind);

    void OnPointerEnter(PointerEventData&) override { Run(EventKind::PointerEnter); }
    void OnPointerExit(PointerEventData&) override { Run(EventKind::PointerExit); }
    void OnPointerDown(PointerEventData&) override { Run(EventKind::PointerDown); }
    void OnPointerUp(PointerEventData&) override { Run(EventKind::PointerUp); }
    void OnPointerClick(PointerEventData&) override { Run(EventKind::PointerClick); }
    void OnInitializePotentialDrag(PointerEventData&) override { Run(EventKind::InitializePotentialDrag); }
    void OnBeginDrag(PointerEventData&) override { Run(EventKind::BeginDrag); }
    void OnDrag(PointerEventData&) override { Run(EventKind::Drag); }
    void OnEndDrag(PointerEventData&) override { Run(EventKind::EndDrag); }

    static void Describe(ClassBuilder<EventTrigger>& c);

private:
    void Run(EventKind kind);

    std::vector<Entry> triggers_;
};

std::optional<int64_t> ReadEnumName(std::type_identity<EventTrigger::EventKind>, std::string_view name);

}  // namespace engine
