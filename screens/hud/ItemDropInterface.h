#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/ui/EventHandlers.h"
#include "foundation/Callback.h"
#include "gui/windows/WindowBase.h"
#include "player/Item.h"

namespace engine {
class Text;
class UIImage;
}  // namespace engine

// One reward waiting for the popup: an item, or a picture with a text, and what to run once it has been shown.
struct ItemDropQueue {
    std::optional<::Item> Item;
    // A picture's asset path; empty for none.
    std::string Sprite;
    std::string Text;
    std::function<void()> Drop;
};

// The small window that presents a reward just received. Rewards that arrive while it is busy wait, one entry per
// item id, and each opens through the window manager's queue so that it never covers another window. On closing
// the shown item drops out of the popup's image towards its counter, and the next entry asks for the window.
// When the queue has run dry, dropClear tells the main interface that it may show again.
class ItemDropInterface : public WindowBase, public engine::IPointerClickHandler {
public:
    // Shows the entry's icon or picture; its object is where the item drops from.
    engine::Ref<engine::UIImage> itemImage;
    engine::Ref<engine::Text> text;
    // Seconds the popup stays open by itself.
    float time = 3.0f;
    // The first entry is the one shown.
    std::vector<ItemDropQueue> queue;
    // What closing the popup runs.
    std::function<void()> drop;

    static inline Callback<void()> dropClear;

    // The scene's popup; none before one woke.
    static ItemDropInterface* instance() { return instance_.Get(); }

    // Queues a reward and asks for the window. Without a popup in the scene nothing can wait, so the drop action
    // runs at once.
    static void Show(const ::Item* item, bool isNew, std::string sprite, std::string text,
                     std::function<void()> onDrop);
    static bool HaveItems();

    // Plays out the first entry and asks for the window for the next one.
    void Drop();
    // Refused while nothing waits; otherwise the first entry decides the look.
    using WindowBase::Open;
    bool Open(EntityBase* entity) override;
    // A press on the map closes the popup at once.
    void OnPreClick();
    void OnPointerClick(engine::PointerEventData& data) override;

    static void Describe(engine::ClassBuilder<ItemDropInterface>& c);

protected:
    void Awake() override;
    void OnOpen() override;
    void OnClose() override;

private:
    void Enqueue(const ::Item* item, bool isNew, std::string sprite, std::string text, std::function<void()> onDrop);
    engine::Routine CloseTimer();

    Callback<void()>::Token preClickToken_;
    engine::RoutineHandle closeTimer_;
    static inline engine::Ref<ItemDropInterface> instance_;
};
