/*
 * Binds cells to the slots near the visible part of a list and recycles those that fall out.
 * Scrolling, Set, Replace, Add and Remove lead to CheckVisibility, which turns bounds into a slot
 * range, sends slots that left to Push and hands those that entered to Show, directly or through
 * the queue ShowRoutine drains. Show takes cells from Pop, and Release refills the same pool. The
 * range last applied stays in top and bottom. Show and hide callbacks may change the list, so
 * indices and cells are checked again after them. Awake must run first, because it measures the
 * cell size the index arithmetic divides by.
 */
#include "gui/controls/PooledScrollPanel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/reflect/ClassRegistry.h"
#include "engine/routine/Wait.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "foundation/ExtensionsCallbacks.h"

REGISTER_CLASS(PooledScrollPanel, engine::Behaviour)

namespace {

// A window index from a number that may be out of range or not a number (a cell of no size).
int FloorIndex(double v) {
    // NaN comes from 0 / 0, when bound and cell size are both zero. It would pass both range tests
    // below and reach the cast.
    if (std::isnan(v)) return 0;
    const double f = std::floor(v);
    // Casting a double outside the int range is undefined behaviour, so an infinite quotient
    // saturates here and ClampIndex then pulls it to the last slot.
    if (f >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (f <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(f);
}

// Below 0 gives 0 and only then is the top looked at, so an empty list with a negative index gives 0.
int ClampIndex(int v, int n) {
    if (v < 0) return 0;
    if (v > n - 1) return n - 1;
    return v;
}

}  // namespace

IPooledScrollPanelItem* PooledScrollPanel::ItemLink::Cell() const {
    // A cross-cast from the behaviour to the cell interface; an empty reference gives null, which
    // callers read as a slot without a cell.
    return dynamic_cast<IPooledScrollPanelItem*>(Visual.Get());
}

void PooledScrollPanel::Describe(engine::ClassBuilder<PooledScrollPanel>& c) {
    c.Field("ElementPrefab", &PooledScrollPanel::ElementPrefab)
        .Field("IsAsset", &PooledScrollPanel::IsAsset)
        .Field("Scroller", &PooledScrollPanel::Scroller)
        .Field("ShowTimeout", &PooledScrollPanel::ShowTimeout)
        .Field("ViewSizeOffsets", &PooledScrollPanel::ViewSizeOffsets)
        .Field("ContentDirection", &PooledScrollPanel::ContentDirection)
        .Field("ForcedItems", &PooledScrollPanel::ForcedItems)
        .Field("ReverseOrder", &PooledScrollPanel::ReverseOrder)
        .Field("CenterOnSmallContent", &PooledScrollPanel::CenterOnSmallContent);
}

bool PooledScrollPanel::DataEquals(const AnyValue& a, const AnyValue& b) {
    // Two empty values count as different too, which keeps placeholder slots from matching
    // anything in Remove and Replace.
    if (a.IsNone() || b.IsNone()) return false;
    const auto* ra = a.Ref();
    const auto* rb = b.Ref();
    if (ra && rb) return (*ra)->Equals(**rb);
    return a == b;
}

void PooledScrollPanel::Awake() {
    // An authored direction of (0, -1) becomes (0, 1), so sizes projected onto it do not turn
    // negative.
    ContentDirection = {std::fabs(ContentDirection.x), std::fabs(ContentDirection.y)};
    if (engine::ScrollRect* scroller = Scroller.Get()) {
        contentRectTransform = scroller->Content();
        viewTransform = scroller->ViewRect();
    } else {
        engine::Log::Error("the pooled scroll panel has no scroll view", this);
    }
    engine::Object* prefab = ElementPrefab.Get();
    if (auto* rect = prefab ? prefab->GetComponent<engine::RectTransform>() : nullptr) {
        // The dot product picks the extent along the list: a 300 × 80 template with direction (0,
        // 1) gives 80, and a pivot of (0.5, 0.5) gives an offset of 0.5.
        elementHeight = engine::Vector2::Dot(rect->Size(), ContentDirection);
        offset = engine::Vector2::Dot(rect->Pivot(), ContentDirection);
    }
    timeoutRoutine = ShowTimeout > 0.0f ? ShowTimeout : 0.0f;
    bounds[0] = 0.0;
    bounds[1] = ViewSize();
    // A template living in the scene is hidden so it does not show as a stray cell. If it sits
    // under the panel, it also becomes the first spare.
    if (!IsAsset && prefab) {
        prefab->SetActive(false);
        if (prefab->IsChildOf(Owner())) {
            if (auto* cell = dynamic_cast<engine::Behaviour*>(prefab->GetComponent<IPooledScrollPanelItem>()))
                prefabsPool.emplace_back(cell);
        }
    }
}

void PooledScrollPanel::OnEnable() {
    if (engine::ScrollRect* scroller = Scroller.Get())
        viewListener = scroller->OnValueChanged().AddListener([this](engine::Vector2 p) { OnViewMove(p); });
}

void PooledScrollPanel::OnDisable() {
    if (engine::ScrollRect* scroller = Scroller.Get()) scroller->OnValueChanged().RemoveListener(viewListener);
    viewListener = 0;
    // The queued indices stay queued; the routine goes, whether or not the object does.
    StopRoutine(showRoutine);
    showRoutine.Reset();
}

float PooledScrollPanel::ViewSize() const {
    const engine::RectTransform* view = viewTransform.Get();
    return view ? engine::Vector2::Dot(view->Size(), ContentDirection) : 0.0f;
}

// Position 1 is the start of the list and 0 its end. With content 1000, view 400 and position
// 0.75, the window starts at 0.25 × 600 = 150 and ends at 550.
void PooledScrollPanel::OnViewMove(engine::Vector2 position) {
    const double view = ViewSize();
    if (contentHeight > view) {
        const double s = engine::Vector2::Dot(position, ContentDirection);
        const double start = (1.0 - s) * (contentHeight - view);
        bounds[0] = start;
        bounds[1] = start + view;
    } else {
        // Content that fits has no scroll range, so the position is ignored. CheckVisibility adds
        // ViewSizeOffsets.x back, which cancels this term and makes the first computed index 0.
        bounds[0] = -ViewSizeOffsets.x * elementHeight;
        bounds[1] = view + ViewSizeOffsets.y * elementHeight;
    }
    CheckVisibility();
}

// Cells of 100 with bounds 250 to 650 and no margins give slots 2 to 6. Moving on to 4 to 8 pushes
// 2 and 3, then shows 7 and 8, while 4 to 6 keep their cells.
void PooledScrollPanel::CheckVisibility() {
    const int n = static_cast<int>(elements.size());
    int first = ClampIndex(FloorIndex(bounds[0] / elementHeight + ViewSizeOffsets.x), n);
    int last = ClampIndex(FloorIndex(bounds[1] / elementHeight + ViewSizeOffsets.y), n);
    // Mirrors the range for a reversed list: of 10 slots, 0 to 3 becomes 6 to 9. The new first is
    // computed before last is overwritten, since it needs the old last.
    if (ReverseOrder) {
        const int reversedFirst = n - 1 - last;
        last = n - 1 - first;
        first = reversedFirst;
    }
    // An unchanged range does no work, so code that renumbers slots must first set top and bottom
    // to -1, or newly exposed slots would stay without cells.
    if (first == top && last == bottom) return;
    for (int i = top; i < first; ++i)
        Push(i);
    for (int i = bottom; i > last; --i)
        Push(i);
    if (n > 0) {
        for (int i = first; i <= last; ++i) {
            // The size is read afresh on each pass because Show runs callbacks that may shrink the
            // list. Slots that already have a cell are left alone.
            if (i < 0 || i >= static_cast<int>(elements.size()) || elements[i].Cell()) continue;
            // A negative ShowTimeout binds within this call; zero or more spreads the work over
            // later frames.
            if (ShowTimeout < 0.0f)
                Show(i);
            else
                QueueShow(i);
        }
    }
    top = first;
    bottom = last;
}

void PooledScrollPanel::QueueShow(int index) {
    // Each index is queued once, however often the window is recomputed before its turn.
    if (std::find(showElements.begin(), showElements.end(), index) != showElements.end()) return;
    showElements.push_back(index);
    if (!showRoutine.IsRunning()) showRoutine = StartRoutineSafe(this, ShowRoutine());
}

engine::Routine PooledScrollPanel::ShowRoutine() {
    while (!showElements.empty()) {
        if (timeoutRoutine > 0.0f)
            co_await engine::Wait::Seconds(timeoutRoutine);
        else
            co_await engine::Wait::NextFrame();
        // The queue may have been emptied during the wait, by Clear or Push, and front() on an
        // empty vector is undefined.
        if (showElements.empty()) break;
        const int index = showElements.front();
        // Taken off the queue before Show, whose callbacks may edit the queue themselves.
        showElements.erase(showElements.begin());
        Show(index);
    }
    showRoutine.Reset();
}

// Binds a slot to a cell, or just activates the forced object for a forced slot. The cell gets its
// data and place before OnShow, so OnShow can rely on both. Afterwards the data is read back from
// the cell, so changes made while showing survive when the cell is recycled.
void PooledScrollPanel::Show(int index) {
    if (IsForced(index)) {
        if (engine::Object* forced = ForcedItems[index].Get()) forced->SetActive(true);
        return;
    }
    // A queued index can be stale by its turn: the list may have shrunk, or Find may have shown
    // the slot already.
    if (index < 0 || index >= static_cast<int>(elements.size()) || elements[index].Cell()) return;
    IPooledScrollPanelItem* cell = Pop();
    if (!cell) return;
    auto* cellBehaviour = dynamic_cast<engine::Behaviour*>(cell);
    elements[index].Visual = cellBehaviour;
    cell->SetData(elements[index].Data);
    Place(index, *cell);
    // Tells after each callback whether the cell still exists, since OnShow or a handler may
    // destroy it.
    engine::Ref<engine::Behaviour> alive(cellBehaviour);
    cell->OnShow();
    if (alive) ExtensionsCallbacks::Execute(OnItemShow, *cell);
    // A handler may have changed the list; the data goes back only to the slot that still holds this cell.
    if (alive && index < static_cast<int>(elements.size()) && elements[index].Visual.Get() == cellBehaviour)
        elements[index].Data = cell->Data();
}

// Reuses the spare that has waited longest and instantiates the template only when none is left.
// Null means there is no template, no content or no cell behaviour on the template, and Show then
// leaves the slot empty.
IPooledScrollPanelItem* PooledScrollPanel::Pop() {
    while (!prefabsPool.empty()) {
        engine::Behaviour* spare = prefabsPool.front().Get();
        prefabsPool.erase(prefabsPool.begin());
        // A spare destroyed while in the pool yields null here; it has already been erased, so the
        // loop moves on to the next.
        if (auto* cell = dynamic_cast<IPooledScrollPanelItem*>(spare)) {
            spare->Owner().SetActive(true);
            return cell;
        }
    }
    engine::Object* prefab = ElementPrefab.Get();
    engine::RectTransform* content = contentRectTransform.Get();
    if (!prefab || !content) return nullptr;
    engine::Object* copy = engine::Object::Instantiate(*prefab, &content->Owner());
    auto* cell = copy->GetComponent<IPooledScrollPanelItem>();
    if (!cell) {
        engine::Log::Error("the cell template '" + prefab->Name() + "' has no cell behaviour on its root", this);
        return nullptr;
    }
    // The template may be inactive, as Awake leaves a scene template, so the copy is switched on
    // explicitly.
    copy->SetActive(true);
    return cell;
}

void PooledScrollPanel::Push(int index) {
    if (index < 0 || index >= static_cast<int>(elements.size())) return;
    // A slot that leaves the window before its turn must not be shown later.
    std::erase(showElements, index);
    if (IsForced(index)) {
        if (engine::Object* forced = ForcedItems[index].Get()) forced->SetActive(false);
    }
    // Held as a copy because Release runs callbacks that may reshape the list. The slot is cleared
    // only if it still exists and still holds this cell.
    engine::Ref<engine::Behaviour> visual = elements[index].Visual;
    Release(visual);
    if (index < static_cast<int>(elements.size()) && elements[index].Visual == visual) elements[index].Visual = nullptr;
}

void PooledScrollPanel::Release(const engine::Ref<engine::Behaviour>& visual) {
    auto* cell = dynamic_cast<IPooledScrollPanelItem*>(visual.Get());
    if (!cell) return;
    prefabsPool.push_back(visual);
    cell->OnHide();
    if (visual) ExtensionsCallbacks::Execute(OnItemHide, *cell);
    if (visual) {
        // Unbinding comes last, so OnHide and OnItemHide still find the cell's data in place.
        cell->SetData({});
        visual->Owner().SetActive(false);
    }
}

void PooledScrollPanel::Place(int index, IPooledScrollPanelItem& cell) const {
    // With size 100, pivot offset 0.5 and index 2 this is (0.5 - 2 - 1) × 100 = -250, the middle
    // of the span from -200 to -300. Reversed order gives +250.
    const float along = (ReverseOrder ? -1.0f : 1.0f) * (offset - static_cast<float>(index) - 1.0f) * elementHeight;
    const engine::Vector2 at = ContentDirection * along;
    engine::RectTransformUtility::SetLocalPosition(cell.GameObject(), {at.x, at.y, 0.0f});
}

void PooledScrollPanel::PlaceAll() const {
    for (size_t i = 0; i < elements.size(); ++i) {
        if (IPooledScrollPanelItem* cell = elements[i].Cell()) Place(static_cast<int>(i), *cell);
    }
}

void PooledScrollPanel::UpdateContentSize() {
    contentHeight = elementHeight * static_cast<float>(elements.size());
    engine::RectTransform* content = contentRectTransform.Get();
    if (!content) return;
    // The larger component of the direction decides the axis; equal components resolve to
    // horizontal.
    const auto axis = ContentDirection.x < ContentDirection.y ? engine::RectTransform::Axis::Vertical
                                                              : engine::RectTransform::Axis::Horizontal;
    content->SetSizeWithCurrentAnchors(axis, contentHeight);
}

void PooledScrollPanel::SetContentPosition(engine::Vector2 position) const {
    if (engine::RectTransform* content = contentRectTransform.Get())
        engine::RectTransformUtility::SetLocalPosition(content->Owner(), {position.x, position.y, 0.0f});
}

void PooledScrollPanel::FollowContentPosition() {
    const engine::RectTransform* content = contentRectTransform.Get();
    const engine::Vector3 at = content ? content->Owner().GetTransform().LocalPosition() : engine::Vector3{};
    // For an empty list this divides by zero, but the result goes unused: OnViewMove reads the
    // position only when the content is longer than the view.
    const float s = 1.0f - engine::Vector2::Dot({at.x, at.y}, ContentDirection) / contentHeight;
    OnViewMove({0.0f, s});
    // Motion left over from a drag would otherwise carry the content away from the position just
    // set.
    if (engine::ScrollRect* scroller = Scroller.Get()) scroller->StopMovement();
    CheckVisibility();
}

void PooledScrollPanel::ScrollTo(int index) {
    const int n = static_cast<int>(elements.size());
    const float k = static_cast<float>(ReverseOrder ? index : n - index);
    SetContentPosition(ContentDirection * (elementHeight * k));
    FollowContentPosition();
}

void PooledScrollPanel::ScrollTo(const AnyValue& data) {
    if (data.IsNone()) return;
    for (size_t i = 0; i < elements.size(); ++i) {
        if (elements[i].Data == data) {
            ScrollTo(static_cast<int>(i));
            return;
        }
    }
}

void PooledScrollPanel::Clear() {
    showElements.clear();
    // Goes through Push so that cells are hidden, unbound and returned to the pool before the
    // slots vanish.
    for (int i = static_cast<int>(elements.size()) - 1; i >= 0; --i)
        Push(i);
    elements.clear();
    top = bottom = -1;
    // Placeholders take the lowest indices so that slot i matches ForcedItems[i], as IsForced
    // assumes. With two forced items, the first data item lands in slot 2.
    for (size_t i = 0; i < ForcedItems.size(); ++i) {
        elements.push_back({});
        UpdateContentSize();
    }
}

void PooledScrollPanel::Set(const std::vector<AnyValue>& data, bool resetScroll) {
    Clear();
    for (const AnyValue& item : data)
        elements.push_back({item, nullptr});
    UpdateContentSize();
    // An earlier call may have disabled scrolling for small centred content.
    if (engine::ScrollRect* scroller = Scroller.Get()) scroller->SetEnabled(true);
    // Without a reset the previous bounds stay in force, so the new data appears at the same
    // scroll offset.
    if (!resetScroll) {
        CheckVisibility();
        return;
    }
    const float view = ViewSize();
    if (CenterOnSmallContent && contentHeight <= view) {
        if (engine::ScrollRect* scroller = Scroller.Get()) scroller->SetEnabled(false);
        // Half the free space: a view of 600 and content of 200 give 300 - 100 = 200.
        SetContentPosition(ContentDirection * (view / 2.0f - contentHeight / 2.0f));
        FollowContentPosition();
        return;
    }
    ScrollTo(0);
}

// Swaps the data while keeping cells whose item is also in the new list. Such a cell moves to its
// new slot without a further SetData or OnShow, while the others are released through RemoveSlot.
void PooledScrollPanel::Replace(const std::vector<AnyValue>& data) {
    auto inNewList = [&data](const AnyValue& slotData) {
        return std::any_of(data.begin(), data.end(), [&](const AnyValue& item) { return DataEquals(slotData, item); });
    };
    // Kept cells in the order met, from the last slot up.
    std::vector<ItemLink> kept;
    for (int i = static_cast<int>(elements.size()) - 1; i >= 0; --i) {
        // Callbacks run by RemoveSlot can shorten the list by more than one slot.
        if (i >= static_cast<int>(elements.size())) continue;
        if (inNewList(elements[i].Data)) {
            if (elements[i].Cell()) kept.push_back(elements[i]);
            continue;
        }
        RemoveSlot(i);
    }
    elements.clear();
    for (const AnyValue& item : data) {
        ItemLink link{item, nullptr};
        for (auto it = kept.begin(); it != kept.end(); ++it) {
            if (!DataEquals(it->Data, item)) continue;
            link.Visual = it->Visual;
            // Each kept cell is claimed once, so two equal items in the new list cannot share one
            // cell.
            kept.erase(it);
            break;
        }
        elements.push_back(std::move(link));
    }
    // A kept cell no new slot took (its item was in the old list twice) goes back to the spare pool.
    for (const ItemLink& unclaimed : kept)
        Release(unclaimed.Visual);
    UpdateContentSize();
    // Kept cells still stand where their old indices put them.
    PlaceAll();
    top = bottom = -1;
    CheckVisibility();
}

void PooledScrollPanel::Add(AnyValue data) {
    elements.push_back({std::move(data), nullptr});
    UpdateContentSize();
    CheckVisibility();
}

void PooledScrollPanel::Remove(const AnyValue& data) {
    // Searches from the end and stops at the first match, so among equal items only the last one
    // is removed.
    for (int i = static_cast<int>(elements.size()) - 1; i >= 0; --i) {
        if (!DataEquals(elements[i].Data, data)) continue;
        RemoveSlot(i);
        UpdateContentSize();
        // The slots below moved up one: the window is worked out afresh, so the slot that moved into it is shown.
        top = bottom = -1;
        CheckVisibility();
        PlaceAll();
        return;
    }
}

// Push runs while the index is still valid. Queued indices above it then shift with their slots:
// removing 3 turns a queued 5 into 4. Content size and window are left to the caller.
void PooledScrollPanel::RemoveSlot(int index) {
    if (index < 0 || index >= static_cast<int>(elements.size())) return;
    Push(index);
    for (int32_t& queued : showElements) {
        if (queued > index) --queued;
    }
    elements.erase(elements.begin() + index);
}

// Unforced, it returns the first match that currently has a cell and passes over matches without
// one. Forced, it scrolls to the first match and binds it if needed.
IPooledScrollPanelItem* PooledScrollPanel::Find(const std::function<bool(const AnyValue&)>& match, bool forced) {
    for (size_t i = 0; i < elements.size(); ++i) {
        if (!match(elements[i].Data)) continue;
        if (IPooledScrollPanelItem* cell = elements[i].Cell()) {
            if (forced) ScrollTo(static_cast<int>(i));
            // Scrolling may have given the slot a different cell, so the current one is preferred.
            return elements[i].Cell() ? elements[i].Cell() : cell;
        }
        if (!forced) continue;
        ScrollTo(static_cast<int>(i));
        // ScrollTo may only have queued the slot; calling Show directly gives the caller a cell
        // now.
        Show(static_cast<int>(i));
        return i < elements.size() ? elements[i].Cell() : nullptr;
    }
    return nullptr;
}

// Follows slot order and includes the empty values of placeholder slots.
std::vector<AnyValue> PooledScrollPanel::GetDataList() const {
    std::vector<AnyValue> list;
    list.reserve(elements.size());
    for (const ItemLink& link : elements)
        list.push_back(link.Data);
    return list;
}
