#pragma once

#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/AnyValue.h"
#include "foundation/Callback.h"
#include "gui/controls/IPooledScrollPanelItem.h"

namespace engine {
class RectTransform;
}

// A long list of data items in a scroll view that keeps cells only for the slots inside the visible window
// (widened by margins). Cells leaving the window go to a spare pool and come back for slots entering it, at once
// or one after another with a pause between. Every cell has the same size along the list's axis. The panel is
// vertical: its scrolling and centring read the vertical position only.
//
// A data item is a loose value; records are matched by their own equality where they define one (Remove,
// Replace), and ScrollTo(data) looks for that very object. A placeholder slot (one per forced item) holds none and
// matches nothing.
class PooledScrollPanel : public engine::Behaviour {
public:
    struct ItemLink {
        AnyValue Data;  // none for a placeholder slot
        engine::Ref<engine::Behaviour> Visual;

        // The cell, none while the slot has none.
        IPooledScrollPanelItem* Cell() const;
    };

    engine::Ref<engine::Object> ElementPrefab;
    bool IsAsset = false;
    engine::Ref<engine::ScrollRect> Scroller;
    float ShowTimeout = -1.0f;
    engine::Vector2 ViewSizeOffsets;
    engine::Vector2 ContentDirection{0.0f, 1.0f};
    std::vector<engine::Ref<engine::Object>> ForcedItems;
    bool ReverseOrder = false;
    bool CenterOnSmallContent = false;
    Callback<void(IPooledScrollPanelItem&)> OnItemShow;
    Callback<void(IPooledScrollPanelItem&)> OnItemHide;

    void Set(const std::vector<AnyValue>& data, bool resetScroll);
    void Replace(const std::vector<AnyValue>& data);
    void Add(AnyValue data);
    void Remove(const AnyValue& data);
    void Clear();
    IPooledScrollPanelItem* Find(const std::function<bool(const AnyValue&)>& match, bool forced);
    void ScrollTo(int index);
    // The first slot holding that very object; nothing when none does.
    void ScrollTo(const AnyValue& data);
    // The first slot whose test passes; a slot of another type (or a placeholder) is tested with none.
    template <class T>
    void ScrollTo(const std::function<bool(const T*)>& match) {
        for (size_t i = 0; i < elements.size(); ++i) {
            if (match(As<T>(elements[i].Data))) {
                ScrollTo(static_cast<int>(i));
                return;
            }
        }
    }
    std::vector<AnyValue> GetDataList() const;

    // The scroll view moved to a normalised position.
    void OnViewMove(engine::Vector2 position);
    // Hides the cells that left the window and shows (or queues) the slots that entered it.
    void CheckVisibility();

    const std::vector<ItemLink>& Elements() const { return elements; }
    size_t SpareCount() const { return prefabsPool.size(); }
    const std::vector<int32_t>& QueuedIndices() const { return showElements; }
    engine::Vector2 Bounds() const { return {static_cast<float>(bounds[0]), static_cast<float>(bounds[1])}; }
    float ContentHeight() const { return contentHeight; }
    int32_t Top() const { return top; }
    int32_t Bottom() const { return bottom; }

    static void Describe(engine::ClassBuilder<PooledScrollPanel>& c);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    template <class T>
    static const T* As(const AnyValue& data) {
        if constexpr (std::is_base_of_v<RefValue, T>)
            return data.RefAs<T>().get();
        else
            return data.Get<T>();
    }
    static bool DataEquals(const AnyValue& a, const AnyValue& b);

    float ViewSize() const;
    bool IsForced(int index) const { return index >= 0 && static_cast<size_t>(index) < ForcedItems.size(); }
    void Show(int index);
    IPooledScrollPanelItem* Pop();
    void Push(int index);
    // Sends a cell to the spare pool, unbound and hidden.
    void Release(const engine::Ref<engine::Behaviour>& visual);
    void Place(int index, IPooledScrollPanelItem& cell) const;
    void PlaceAll() const;
    void UpdateContentSize();
    void SetContentPosition(engine::Vector2 position) const;
    // Scrolls the window to where the content now stands, stops the view's motion and binds the window.
    void FollowContentPosition();
    void RemoveSlot(int index);
    void QueueShow(int index);
    engine::Routine ShowRoutine();

    std::vector<ItemLink> elements;
    std::vector<engine::Ref<engine::Behaviour>> prefabsPool;
    engine::Ref<engine::RectTransform> contentRectTransform;
    engine::Ref<engine::RectTransform> viewTransform;
    float elementHeight = 0.0f;
    float contentHeight = 0.0f;
    // Start and end of the visible window along the axis, in content units. Kept in double: far down a long list
    // a float cannot hold both ends to the same fraction, and the window would widen by a row.
    double bounds[2] = {0.0, 0.0};
    float offset = 0.0f;
    int32_t top = -1;
    int32_t bottom = -1;
    // The pause between shown cells, fixed at creation; 0 waits one frame.
    float timeoutRoutine = 0.0f;
    std::vector<int32_t> showElements;
    engine::RoutineHandle showRoutine;
    engine::UiEvent<engine::Vector2>::Handle viewListener = 0;
};
